// The contrast effects. ContrastEnhanceEffect sharpens by an unsharp mask: a quarter-size copy
// blurred in two directions, its difference to the image added back. ContrastStretchEffect measures
// the image's luminance range each frame by reducing it to one pixel, lets a one-pixel adaptation
// follow that range (frame-rate independent) in two ping-pong textures, and stretches the image to it.
#pragma once
#include "Game/Effects/CameraEffectBase.h"
#include <utility>

struct ContrastEnhanceEffect_Instance : CameraEffectBase_Instance
{
    float sharpenIntensity;
    float sharpenThreshold;
    VexelEngine::Object_Instance* blurMaterial;
    VexelEngine::Object_Instance* compositeMaterial;
    float blurSpread;  // in texels of the quarter-size image
    VexelEngine::Object_Instance* blurShader;
    VexelEngine::Object_Instance* compositeShader;
};

struct ContrastStretchEffect_Instance : VexelEngine::MonoBehaviour_Instance
{
    float adaptationSpeed;  // share of the way per 1/30 s
    float limitMinimum;
    float limitMaximum;
    ManagedArray* adaptTextures;  // two 1 x 1 render textures
    int32_t adaptIndex;           // the slot of the newest adaptation
    VexelEngine::Object_Instance* luminanceShader;
    VexelEngine::Object_Instance* luminanceMaterial;
    VexelEngine::Object_Instance* reduceShader;
    VexelEngine::Object_Instance* reduceMaterial;
    VexelEngine::Object_Instance* adaptShader;
    VexelEngine::Object_Instance* adaptMaterial;
    VexelEngine::Object_Instance* applyShader;
    VexelEngine::Object_Instance* applyMaterial;
};

constexpr const char* kContrastOffsetsProperty = "_Offsets";
constexpr const char* kContrastBlurredProperty = "_MainTexBlurred";
constexpr const char* kContrastIntensityProperty = "_Intensity";
constexpr const char* kContrastThresholdProperty = "_Threshold";
constexpr const char* kStretchCurrentProperty = "_CurTex";
constexpr const char* kStretchParametersProperty = "_AdaptParams";
constexpr const char* kStretchAdaptationProperty = "_AdaptTex";

extern ManagedClassRecord ContrastEnhanceEffect_Class;
extern ManagedClassRecord ContrastStretchEffect_Class;

// The size after one 2 x 2 reduction step (never below 1).
std::pair<int32_t, int32_t> ContrastReduceStep(int32_t width, int32_t height);
// The adaptation's share this frame: 1 - (1 - speed)^(30 dt), within [0.01, 1].
float ContrastAdaptationLerp(float adaptationSpeed, float deltaTime);
VexelEngine::Object_Instance* ContrastStretchEffect_GetLuminanceMaterial(ContrastStretchEffect_Instance* self, const MethodRecord* method);
VexelEngine::Object_Instance* ContrastStretchEffect_GetReduceMaterial(ContrastStretchEffect_Instance* self, const MethodRecord* method);
VexelEngine::Object_Instance* ContrastStretchEffect_GetAdaptMaterial(ContrastStretchEffect_Instance* self, const MethodRecord* method);
VexelEngine::Object_Instance* ContrastStretchEffect_GetApplyMaterial(ContrastStretchEffect_Instance* self, const MethodRecord* method);
void ContrastStretchEffect_UpdateAdaptation(ContrastStretchEffect_Instance* self, VexelEngine::Object_Instance* measured, const MethodRecord* method);

void DefineContrastEffectClasses(ManagedImage* image);
