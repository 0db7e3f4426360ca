// The edge effects from the camera's depth. CreaseShadingEffect compares the full-size depth with a
// blurred half-size copy and darkens the creases where they differ. EdgeDetectionEffect draws edges
// with one of five filters (depth and normals, depth, luminance), optionally over a flat colour; its
// OnRenderImage runs among the opaque-stage effects. Each filter asks the camera for the depth bits
// it reads, adding bits and never removing any.
#pragma once
#include "Game/Effects/CameraEffectBase.h"
#include "ScriptApi/Math/Color.h"

struct CreaseShadingEffect_Instance : CameraEffectBase_Instance
{
    float creaseIntensity;
    int32_t softness;  // blur steps of the half-size depth
    float spread;
    VexelEngine::Object_Instance* blurShader;
    VexelEngine::Object_Instance* blurMaterial;
    VexelEngine::Object_Instance* depthFetchShader;
    VexelEngine::Object_Instance* depthFetchMaterial;
    VexelEngine::Object_Instance* creaseApplyShader;
    VexelEngine::Object_Instance* creaseApplyMaterial;
};

struct EdgeDetectionEffect_Instance : CameraEffectBase_Instance
{
    int32_t edgeMode;  // 0..4, also the pass
    float depthSensitivity;
    float normalSensitivity;
    float luminanceThreshold;
    float edgeExponent;
    float sampleDistance;
    float edgesOnly;
    VexelEngine::Color edgesOnlyColor;
    VexelEngine::Object_Instance* edgeShader;
    VexelEngine::Object_Instance* edgeMaterial;
    int32_t lastEdgeMode;
};

constexpr const char* kCreaseOffsetsProperty = "_Offsets";
constexpr const char* kCreaseHighDepthProperty = "_HighDepthTex";
constexpr const char* kCreaseLowDepthProperty = "_LowDepthTex";
constexpr const char* kCreaseIntensityProperty = "_Intensity";
constexpr const char* kEdgeSensitivityProperty = "_Sensitivity";
constexpr const char* kEdgeBackgroundFadeProperty = "_BackgroundFade";
constexpr const char* kEdgeSampleDistanceProperty = "_SampleDistance";
constexpr const char* kEdgeBackgroundColorProperty = "_BackgroundColor";
constexpr const char* kEdgeExponentProperty = "_Exponent";
constexpr const char* kEdgeThresholdProperty = "_Threshold";

extern ManagedClassRecord CreaseShadingEffect_Class;
extern ManagedClassRecord EdgeDetectionEffect_Class;

// The depth-texture bit an edge mode reads: 2 for modes 0 and 1, 1 for 2 and 3, none otherwise.
int32_t EdgeModeDepthBit(int32_t edgeMode);

void DefineEdgeEffectClasses(ManagedImage* image);
