// FisheyeEffect: bends the image like a wide-angle lens, with horizontal and vertical strengths
// corrected for the image's aspect ratio; one material pass does the distortion.
#pragma once
#include "Game/Effects/CameraEffectBase.h"
#include "ScriptApi/Math/Vector4.h"

struct FisheyeEffect_Instance : CameraEffectBase_Instance
{
    float strengthX;
    float strengthY;
    VexelEngine::Object_Instance* fisheyeShader;
    VexelEngine::Object_Instance* fisheyeMaterial;
};

constexpr const char* kFisheyeIntensityProperty = "_Intensity";

extern ManagedClassRecord FisheyeEffect_Class;

// The intensity vector sent for a source of the size: (x, y, x, y), x = strengthX x aspect x 80/512.
VexelEngine::Vector4 FisheyeIntensity(float strengthX, float strengthY, int32_t width, int32_t height);

void DefineFisheyeEffectClass(ManagedImage* image);
