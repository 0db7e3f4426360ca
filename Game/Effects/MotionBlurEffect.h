// MotionBlurEffect: motion blur by accumulation. A render texture of the source's size keeps the
// blended history of earlier frames; each frame enters it with the weight 1 - historyShare and the
// history is shown. An option blurs the history itself through a quarter-size copy every frame.
#pragma once
#include "Game/Effects/SingleShaderEffectBase.h"

struct MotionBlurEffect_Instance : SingleShaderEffectBase_Instance
{
    float historyShare;   // limited to 0 .. kMaxHistoryShare every frame and written back
    ManagedBool blurHistory;
    VexelEngine::Object_Instance* historyTexture;  // RenderTexture, made at run time
};

constexpr float kMaxHistoryShare = 0.92f;
constexpr const char* kMotionSourceProperty = "_MainTex";
constexpr const char* kMotionWeightProperty = "_AccumOrig";

extern ManagedClassRecord MotionBlurEffect_Class;

void DefineMotionBlurEffectClass(ManagedImage* image);
