// The shadow keywords of the global keyword set that the lit passes switch between draws.
#pragma once

struct ShaderKeywordSet;

enum ShadowKeyword : int
{
    kShadowsOffKeyword = 5,
    kShadowsDepthKeyword = 6,
    kShadowsScreenKeyword = 7,
    kShadowsCubeKeyword = 8,
    kShadowsSoftKeyword = 9,
    kShadowsSplitSpheresKeyword = 10,
    kShadowsNativeKeyword = 11,
    kShadowsSingleCascadeKeyword = 12
};

// Clears every shadow keyword and sets "SHADOWS_OFF".
void SetNoShadowsKeywords(ShaderKeywordSet& keywords);
