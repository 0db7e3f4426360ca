// TiltShiftEffect: a lens blur away from a sharp band (mode 0) or circle (mode 1) in three quality
// levels, optionally blurred at a reduced size and composited back.
#pragma once
#include "Game/Effects/CameraEffectBase.h"

struct TiltShiftEffect_Instance : CameraEffectBase_Instance
{
    int32_t mode;
    int32_t quality;  // 0, 1 or 2
    float blurZone;
    float blurLimit;    // negative is sent as 0
    int32_t sizeShift;  // above 0: the blur at the source size shifted right by this many bits
    VexelEngine::Object_Instance* lensShader;
    VexelEngine::Object_Instance* lensMaterial;
};

constexpr const char* kTiltBlurSizeProperty = "_BlurSize";
constexpr const char* kTiltBlurAreaProperty = "_BlurArea";
constexpr const char* kTiltBlurredProperty = "_Blurred";
constexpr int32_t kTiltCompositePass = 6;

extern ManagedClassRecord TiltShiftEffect_Class;

// The blur pass: quality x 2, plus 1 for any mode but 0.
int32_t TiltShiftBlurPass(int32_t mode, int32_t quality);

void DefineTiltShiftEffectClass(ManagedImage* image);
