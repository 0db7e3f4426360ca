// The two whole-image blurs: BlurEffect (self-contained: a four-tap downsample by four, then a
// growing four-tap cone blur with one material shared by every instance) and BlurOptimizedEffect (a
// camera effect that downsamples by a power of two and runs separable passes of one material).
#pragma once
#include "Game/Effects/CameraEffectBase.h"

struct BlurEffect_Instance : VexelEngine::MonoBehaviour_Instance
{
    int32_t blurIterations;
    float blurSpread;
    VexelEngine::Object_Instance* blurShader;
};

struct BlurEffect_Statics
{
    VexelEngine::Object_Instance* sharedMaterial;  // made from the first asking instance's shader
};

struct BlurOptimizedEffect_Instance : CameraEffectBase_Instance
{
    int32_t downsample;
    float blurSize;
    int32_t blurIterations;
    int32_t blurVariant;  // 0: passes 1 and 2; else 3 and 4
    VexelEngine::Object_Instance* blurShader;
    VexelEngine::Object_Instance* blurMaterial;
};

constexpr const char* kBlurParameterProperty = "_Parameter";
enum : int32_t { kBlurDownsamplePass = 0, kBlurVerticalPass = 1, kBlurHorizontalPass = 2, kBlurVariantOffset = 2 };

extern ManagedClassRecord BlurEffect_Class;
extern ManagedClassRecord BlurOptimizedEffect_Class;

BlurEffect_Statics* BlurEffectStatics();
VexelEngine::Object_Instance* BlurEffect_GetMaterial(BlurEffect_Instance* self, const MethodRecord* method);
// The tap offset of cone-blur iteration i: i x spread + 0.5.
float BlurConeOffset(int32_t iteration, float spread);

void DefineBlurEffectClasses(ManagedImage* image);
