// BloomOptimizedEffect: the light bloom. One six-pass material downsamples and thresholds the image,
// blurs it in a few separable passes that widen by a texel each, and adds it back over the image.
#pragma once
#include "Game/Effects/CameraEffectBase.h"

struct BloomOptimizedEffect_Instance : CameraEffectBase_Instance
{
    float bloomThreshold;
    float bloomIntensity;
    float blurSize;
    int32_t highResolution;  // 0: quarter size; else half size
    int32_t blurIterations;
    int32_t blurVariant;     // 0: passes 2 and 3; else 4 and 5
    VexelEngine::Object_Instance* fastBloomShader;
    VexelEngine::Object_Instance* fastBloomMaterial;
};

// The shader's property names and passes.
constexpr const char* kBloomParameterProperty = "_Parameter";
constexpr const char* kBloomTextureProperty = "_Bloom";
enum : int32_t { kBloomCompositePass = 0, kBloomDownsamplePass = 1, kBloomVerticalPass = 2, kBloomHorizontalPass = 3, kBloomVariantOffset = 2 };

extern ManagedClassRecord BloomOptimizedEffect_Class;

void DefineBloomOptimizedEffectClass(ManagedImage* image);
