// TonemappingEffect: maps the camera's high-dynamic-range image into displayable range, by one of
// four fixed curves of an exposure, by a designer curve baked into a 256-texel lookup, or
// adaptively: the image's luminance is reduced to one texel every frame and a persistent 1 x 1
// texture follows it over time. Its image carries ImageEffectTransformsToLDR.
#pragma once
#include "Game/Effects/CameraEffectBase.h"
#include <vector>
#include "ScriptApi/Math/AnimationCurve.h"

struct TonemappingEffect_Instance : CameraEffectBase_Instance
{
    int32_t mode;  // 0..4 fixed curves and the designer curve, else adaptive (5, 6)
    int32_t luminanceTextureSize;
    VexelEngine::AnimationCurve_Instance* toneCurve;
    VexelEngine::Object_Instance* curveTexture;
    float exposure;
    float keyValue;
    float whitePoint;
    float adaptationSpeed;
    VexelEngine::Object_Instance* toneShader;
    VexelEngine::Object_Instance* toneMaterial;
    VexelEngine::Object_Instance* adaptationTexture;
    int32_t adaptationFormat;
};

// The shader's property names.
constexpr const char* kToneExposureProperty = "_Exposure";
constexpr const char* kToneCurveRangeProperty = "_CurveRange";
constexpr const char* kToneCurveProperty = "_CurveTex";
constexpr const char* kToneAdaptSpeedProperty = "_AdaptSpeed";
constexpr const char* kToneAdaptParamsProperty = "_AdaptParams";
constexpr const char* kToneAdaptedProperty = "_AdaptedLum";

// The shader's eleven passes by role.
enum : int32_t
{
    kToneAdaptiveFinalPass = 0,
    kToneLuminancePass = 1,
    kToneAdaptPass = 2,
    kToneFreshPass = 3,
    kToneCurvePass = 4,
    kTonePhotographicPass = 5,  // mode 2
    kToneSimplePass = 6,        // mode 0
    kToneLuminanceCurvePass = 7,  // mode 4, half the exposure
    kToneRationalPass = 8,      // mode 3
    kToneReducePass = 9,        // mode 6's reduction
    kToneAdaptiveWhitePass = 10 // mode 6's final mapping
};
// The adaptive textures' formats: two-channel half float where the device has it.
enum : int32_t { kToneRGHalfFormat = 13, kToneRGBAHalfFormat = 2 };
constexpr float kToneMinimum = 0.001f;

// The fixed curves' pass and the exposure they are sent, for modes 0 to 4 other than the curve (1).
struct TonePass
{
    int32_t pass;
    float exposure;
};
TonePass TonemappingFixedPass(int32_t mode, float exposure);
// The edge lengths of the reduction levels of a luminance texture of the edge: width / 2^(i+1) for
// i below the integer part of log2(edge).
std::vector<int32_t> TonemappingLevels(int32_t edge);

extern ManagedClassRecord TonemappingEffect_Class;

float TonemappingEffect_BakeToneCurve(TonemappingEffect_Instance* self, const MethodRecord* method);
ManagedBool TonemappingEffect_CreateAdaptationTexture(TonemappingEffect_Instance* self, const MethodRecord* method);

void DefineTonemappingEffectClass(ManagedImage* image);
