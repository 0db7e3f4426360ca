// DepthOfFieldDeprecatedEffect: the older depth of field. It writes a circle of confusion into the
// source's alpha, blurs downsampled copies with a hexagon-like pattern of one-dimensional blurs and
// merges them with the sharp image; with qualityMode 2 it repeats that for the objects in front of
// the focal plane, and with bokeh (bokehTarget bit 2) it splats sprites over QuadMeshBuilder grids.
#pragma once
#include "Game/Effects/CameraEffectBase.h"

struct DepthOfFieldDeprecatedEffect_Instance : CameraEffectBase_Instance
{
    int32_t qualityMode;     // 1 background only; 2 and more also the foreground
    int32_t resolutionMode;  // 2 high, 3 medium, 4 low
    ManagedBool simpleMode;
    float focusPoint;
    float smoothness;        // raised to 0.1
    float focusZDistance;
    float focusZStartCurve;
    float focusZEndCurve;
    float focusStartCurve;
    float focusEndCurve;
    float focusDepth01;
    VexelEngine::Object_Instance* focusTarget;
    float focusSize;
    int32_t blurriness;
    float blurSpreadLimit;
    float foregroundExtrude;
    VexelEngine::Object_Instance* blurShader;
    VexelEngine::Object_Instance* blurMaterial;
    VexelEngine::Object_Instance* depthOfFieldShader;
    VexelEngine::Object_Instance* depthOfFieldMaterial;
    ManagedBool showFocus;
    int32_t bokehTarget;     // bokeh runs only with bit 2
    float aspectRatio;
    float texelStep;
    ManagedBool bokehEnabled;
    ManagedBool bokehAvailable;
    VexelEngine::Object_Instance* bokehShader;
    VexelEngine::Object_Instance* bokehTexture;
    float bokehScale;
    float bokehIntensity;
    float bokehContrastThreshold;
    float bokehLuminanceThreshold;
    int32_t bokehDownsample;
    VexelEngine::Object_Instance* bokehMaterial;
    VexelEngine::Object_Instance* cameraRef;
    VexelEngine::Object_Instance* foregroundTexture;
    VexelEngine::Object_Instance* mediumTexture;
    VexelEngine::Object_Instance* finalTexture;
    VexelEngine::Object_Instance* lowTexture;
    VexelEngine::Object_Instance* bokehSourceA;
    VexelEngine::Object_Instance* bokehSourceB;
};

constexpr int32_t kClassicSmoothDownsamplePass = 6;
constexpr float kClassicBokehExtraBlur = 2.0f;
constexpr const char* kClassicExtrudeProperty = "_ForegroundBlurExtrude";
constexpr const char* kClassicCurveProperty = "_CurveParams";
constexpr const char* kClassicInvSizeProperty = "_InvRenderTargetSize";
constexpr const char* kClassicBackgroundProperty = "_TapLowBackground";
constexpr const char* kClassicForegroundProperty = "_TapLowForeground";
constexpr const char* kClassicMediumProperty = "_TapMedium";
constexpr const char* kClassicThresholdProperty = "_Threshold";
constexpr const char* kClassicOffsetsProperty = "_Offsets";
constexpr const char* kClassicLowProperty = "_TapLow";
constexpr const char* kClassicHighProperty = "_TapHigh";
constexpr const char* kClassicSourceProperty = "_Source";
constexpr const char* kClassicArScaleProperty = "_ArScale";
constexpr const char* kClassicIntensityProperty = "_Intensity";
enum : int32_t
{
    kClassicBackgroundPass = 0,
    kClassicForegroundFocusPass = 1,
    kClassicBackgroundFocusPass = 2,
    kClassicCirclePass = 3,
    kClassicForegroundPass = 4,
    kClassicForegroundMaskPass = 5,
    kClassicAddBokehPass = 8,
    kClassicBokehPointsPass = 11,
    kClassicBlurMergePass = 3,
};

extern ManagedClassRecord DepthOfFieldDeprecatedEffect_Class;

// The base divider (2 for modes 3 and 4, else 1) and the low divider (2, 2 and 4 for modes 2, 3, 4).
int32_t DepthOfFieldDeprecatedDivider(int32_t resolutionMode);
int32_t DepthOfFieldDeprecatedLowDivider(int32_t resolutionMode);

void DefineDepthOfFieldDeprecatedEffectClass(ManagedImage* image);
