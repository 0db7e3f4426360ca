// BloomAndFlaresEffect: the older bloom over seven materials. A bright pass at quarter size, a
// separable blur that widens with each step, optional lens flares (streaks, four-colour flares or
// both) and a screen-blend composite over the image.
#pragma once
#include "Game/Effects/BloomEffect.h"

struct BloomAndFlaresEffect_Instance : CameraEffectBase_Instance
{
    int32_t blendPass;
    int32_t hdrMode;
    ManagedBool hdrActive;
    float blurSpread;
    float brightPassFactor;
    float bloomIntensity;
    float bloomThreshold;
    int32_t blurIterations;  // at least 1
    ManagedBool flaresEnabled;
    int32_t flareBlurIterations;
    int32_t flareMode;  // 0 four-colour flares, 1 streaks, else both
    float flareStretch;
    float flareIntensity;
    float flareThreshold;
    VexelEngine::Color flareColorA, flareColorB, flareColorC, flareColorD;
    VexelEngine::Object_Instance* flareMask;
    VexelEngine::Object_Instance* lensFlareShader;
    VexelEngine::Object_Instance* lensFlareMaterial;
    VexelEngine::Object_Instance* vignetteShader;
    VexelEngine::Object_Instance* vignetteMaterial;
    VexelEngine::Object_Instance* separableBlurShader;
    VexelEngine::Object_Instance* separableBlurMaterial;
    VexelEngine::Object_Instance* addShader;
    VexelEngine::Object_Instance* addMaterial;
    VexelEngine::Object_Instance* screenBlendShader;
    VexelEngine::Object_Instance* screenBlendMaterial;
    VexelEngine::Object_Instance* streakShader;
    VexelEngine::Object_Instance* streakMaterial;
    VexelEngine::Object_Instance* brightPassShader;
    VexelEngine::Object_Instance* brightPassMaterial;
};

// The vignette amounts of the four-colour flares and of the combined path.
constexpr float kFlareVignetteAmount = 0.975f;
constexpr float kCombinedVignetteAmount = 1.0f;

// The bright pass's threshold vector: (t, 1 in HDR else 1 / (1 - t), 0, 0); t = 1 gives infinity.
VexelEngine::Vector4 BloomAndFlaresThreshold(float threshold, bool hdrActive);

extern ManagedClassRecord BloomAndFlaresEffect_Class;

void DefineBloomAndFlaresEffectClass(ManagedImage* image);
