// The shadow keywords of a keyword set: the lit passes switch them per light between draws.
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
// The keywords a receiver samples a light's shadow with: "SHADOWS_SOFT" for soft shadows when
// allowed, "SHADOWS_SPLIT_SPHERES" for a shadowed directional light under stable fit, and then
// "SHADOWS_SCREEN" for the screen-space texture (with "SHADOWS_NATIVE" when the device compares
// natively and the map is not collected), "SHADOWS_CUBE" for a point light or "SHADOWS_DEPTH"
// (with "SHADOWS_NATIVE" on native shadow maps). "SHADOWS_SINGLE_CASCADE" is left as it is.
void SetShadowKeywords(ShaderKeywordSet& keywords, int32_t lightType, int32_t shadowType, bool screenSpace, bool softAllowed);
