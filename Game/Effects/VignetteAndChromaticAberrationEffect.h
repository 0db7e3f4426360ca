// VignetteAndChromaticAberrationEffect: darkens (and optionally blurs) the image towards its corners, then pulls the colour
// channels apart towards the edges (chromatic aberration) in one of two modes.
#pragma once
#include "Game/Effects/CameraEffectBase.h"

struct VignetteAndChromaticAberrationEffect_Instance : CameraEffectBase_Instance
{
    int32_t mode;  // 1: aberration pass 2, else pass 1
    float darkenStrength;
    float lateralShift;
    float axialShift;
    float cornerBlur;      // non-zero: blurred corners
    float cornerBlurStep;  // in 1/512 of the texture
    float lumaWeight;      // sent as its reciprocal
    float aberrationReach;
    VexelEngine::Object_Instance* darkenShader;
    VexelEngine::Object_Instance* blurShader;
    VexelEngine::Object_Instance* aberrationShader;
    VexelEngine::Object_Instance* darkenMaterial;
    VexelEngine::Object_Instance* blurMaterial;
    VexelEngine::Object_Instance* aberrationMaterial;
};

constexpr const char* kVignetteIntensityProperty = "_Intensity";
constexpr const char* kVignetteBlurProperty = "_Blur";
constexpr const char* kVignetteTextureProperty = "_VignetteTex";
constexpr const char* kVignetteOffsetsProperty = "_Offsets";
constexpr const char* kAberrationLateralProperty = "_ChromaticAberration";
constexpr const char* kAberrationAxialProperty = "_AxialAberration";
constexpr const char* kAberrationDistanceProperty = "_BlurDistance";
constexpr const char* kAberrationLuminanceProperty = "_Luminance";
enum : int32_t { kAberrationPreparePass = 0, kAberrationSimplePass = 1, kAberrationAxialPass = 2 };

extern ManagedClassRecord VignetteAndChromaticAberrationEffect_Class;

// 1 / max(float epsilon, weight).
float VignetteLuminanceFactor(float lumaWeight);

void DefineVignetteAndChromaticAberrationEffectClass(ManagedImage* image);
