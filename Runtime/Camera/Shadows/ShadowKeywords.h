// The shadow keywords of the global keyword set that the lit passes switch between draws.
#pragma once
#include <cstdint>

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
// The keywords of passes that read (or, for casters, write) a light's shadows: "SHADOWS_SOFT" for
// soft shadows (type 2) when allowed, "SHADOWS_SPLIT_SPHERES" for a shadowed directional light under
// the quality level's stable fit, then "SHADOWS_SCREEN" (screenSpace), "SHADOWS_CUBE" (point light)
// or "SHADOWS_DEPTH", with "SHADOWS_NATIVE" where the device compares shadow maps itself.
// lightType is a LightType; "SHADOWS_SINGLE_CASCADE" is left alone.
void SetShadowKeywords(ShaderKeywordSet& keywords, int32_t lightType, int32_t shadowType, bool screenSpace, bool softAllowed);
