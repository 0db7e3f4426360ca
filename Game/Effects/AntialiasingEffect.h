// AntialiasingEffect: smooths edges in the camera image with one of seven interchangeable modes, each
// with its own shader (set in the scene) and material.
#pragma once
#include "Game/Effects/CameraEffectBase.h"

struct AntialiasingEffect_Instance : CameraEffectBase_Instance
{
    int32_t mode;  // 0 .. 6
    ManagedBool modeFourAltPass;
    float modeFourParamA;
    float modeFourParamB;
    float modeOneParamA;
    float modeOneParamB;
    float modeOneParamC;
    ManagedBool modeSixAltPass;
    // Shader and material pairs in the order modes 5, 6, 4, 2, 3, 0, 1.
    VexelEngine::Object_Instance* shaderMode5;
    VexelEngine::Object_Instance* materialMode5;
    VexelEngine::Object_Instance* shaderMode6;
    VexelEngine::Object_Instance* materialMode6;
    VexelEngine::Object_Instance* shaderMode4;
    VexelEngine::Object_Instance* materialMode4;
    VexelEngine::Object_Instance* shaderMode2;
    VexelEngine::Object_Instance* materialMode2;
    VexelEngine::Object_Instance* shaderMode3;
    VexelEngine::Object_Instance* materialMode3;
    VexelEngine::Object_Instance* shaderMode0;
    VexelEngine::Object_Instance* materialMode0;
    VexelEngine::Object_Instance* shaderMode1;
    VexelEngine::Object_Instance* materialMode1;
};

// The float properties of modes 1 (all three) and 4 (the first two).
constexpr const char* kAntialiasPropertyA = "_EdgeA";
constexpr const char* kAntialiasPropertyB = "_EdgeB";
constexpr const char* kAntialiasPropertyC = "_EdgeC";
constexpr int32_t kAntialiasModeCount = 7;

extern ManagedClassRecord AntialiasingEffect_Class;

// The shader and material fields of a mode; null outside 0 .. 6.
VexelEngine::Object_Instance** AntialiasingShaderField(AntialiasingEffect_Instance* self, int32_t mode);
VexelEngine::Object_Instance** AntialiasingMaterialField(AntialiasingEffect_Instance* self, int32_t mode);
VexelEngine::Object_Instance* AntialiasingEffect_CurrentModeMaterial(AntialiasingEffect_Instance* self, const MethodRecord* method);

void DefineAntialiasingEffectClass(ManagedImage* image);
