// The two ambient-occlusion effects, both after the opaque geometry. AmbientOcclusionEffect darkens
// creases from the depth-and-normals texture at 1/sizeDivisor of the image, optionally blurred in two
// separable passes at full size; it is a plain behaviour that decides once in Start whether it can
// run and keeps its own hidden material. AmbientObscuranceEffect works from the depth texture and the
// projection (optionally at half size, upsampled), blurred in blurRounds horizontal-plus-vertical
// rounds at full size.
#pragma once
#include "Game/Effects/CameraEffectBase.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Vector4.h"

struct AmbientOcclusionEffect_Instance : VexelEngine::MonoBehaviour_Instance
{
    float radius;             // 0.05 .. 1
    int32_t sampleQuality;    // 0, 1, 2: also the occlusion pass
    float darkening;          // 0.5 .. 4
    int32_t blurOffset;       // 0 .. 4 source pixels; 0 no blur
    int32_t sizeDivisor;      // 1 .. 6
    float distanceFalloff;    // 0.2 .. 2, sent as its reciprocal
    float minDepthStep;       // 0.00001 .. 0.5
    VexelEngine::Object_Instance* occlusionShader;
    VexelEngine::Object_Instance* occlusionMaterial;
    VexelEngine::Object_Instance* noiseTexture;
    ManagedBool isReady;
};

struct AmbientObscuranceEffect_Instance : CameraEffectBase_Instance
{
    float intensity;
    float radius;
    int32_t blurRounds;
    float blurFilterStep;
    int32_t sizeShift;  // 1 computes the obscurance at half size
    VexelEngine::Object_Instance* directionTexture;
    VexelEngine::Object_Instance* obscuranceShader;
    VexelEngine::Object_Instance* obscuranceMaterial;
};

constexpr const char* kOcclusionFarCornerProperty = "_FarCorner";
constexpr const char* kOcclusionNoiseScaleProperty = "_NoiseScale";
constexpr const char* kOcclusionParamsProperty = "_Params";
constexpr const char* kOcclusionBlurOffsetProperty = "_BlurOffset";
constexpr const char* kOcclusionTextureProperty = "_AOTex";
constexpr const char* kOcclusionNoiseProperty = "_RandomTex";
enum : int32_t { kOcclusionBlurPass = 3, kOcclusionCompositePass = 4, kOcclusionPassCount = 5 };

constexpr const char* kObscuranceProjInfoProperty = "_ProjInfo";
constexpr const char* kObscuranceProjectionInvProperty = "_ProjectionInv";
constexpr const char* kObscuranceRandomProperty = "_Rand";
constexpr const char* kObscuranceRadiusProperty = "_Radius";
constexpr const char* kObscuranceRadius2Property = "_Radius2";
constexpr const char* kObscuranceIntensityProperty = "_Intensity";
constexpr const char* kObscuranceBlurDistanceProperty = "_BlurFilterDistance";
constexpr const char* kObscuranceAxisProperty = "_Axis";
constexpr const char* kObscuranceTextureProperty = "_AOTex";
enum : int32_t { kObscurancePass = 0, kObscuranceBlurPass = 1, kObscuranceCombinePass = 2, kObscuranceUpsamplePass = 4 };

extern ManagedClassRecord AmbientOcclusionEffect_Class;
extern ManagedClassRecord AmbientObscuranceEffect_Class;

// Every field held within its per-frame limits, written back.
void AmbientOcclusionEffect_ApplyLimits(AmbientOcclusionEffect_Instance* self);
// (-2 / (w p00), -2 / (h p11), (1 - p20) / p00, (1 + p21) / p11) of the projection for a screen of w x h.
VexelEngine::Vector4 AmbientObscuranceProjInfo(const VexelEngine::Matrix4x4& projection, float screenWidth, float screenHeight);

void DefineAmbientOcclusionEffectClasses(ManagedImage* image);
