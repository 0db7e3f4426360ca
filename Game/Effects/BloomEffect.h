// BloomEffect: bright parts of the image glow. The pixels above a threshold are taken at quarter
// size, blurred in widening steps, optionally given lens flares (streaks, four-colour flares or
// both) and composited over the image with a screen-blend material; in high dynamic range when the
// camera and the device allow.
#pragma once
#include "Game/Effects/CameraEffectBase.h"
#include "ScriptApi/Math/Color.h"

struct BloomEffect_Instance : CameraEffectBase_Instance
{
    int32_t blendPass;   // final pass when HDR is off
    int32_t hdrMode;     // 0 automatic, 1 always, else never
    ManagedBool hdrActive;
    float blurSpread;
    int32_t quality;     // 0 cheap, else high
    float bloomIntensity;
    float bloomThreshold;
    VexelEngine::Color thresholdColor;
    int32_t blurIterations;  // kept within 1..10
    int32_t flareBlurIterations;
    float flareRotation;     // radians
    int32_t flareMode;       // 0 four-colour flares, 1 streaks, else both
    float flareStretch;
    float flareIntensity;
    float flareThreshold;
    float flareSaturation;
    VexelEngine::Color flareColorA, flareColorB, flareColorC, flareColorD;
    VexelEngine::Object_Instance* flareMask;
    VexelEngine::Object_Instance* lensFlareShader;
    VexelEngine::Object_Instance* lensFlareMaterial;
    VexelEngine::Object_Instance* screenBlendShader;
    VexelEngine::Object_Instance* screenBlendMaterial;
    VexelEngine::Object_Instance* blurAndFlaresShader;
    VexelEngine::Object_Instance* blurAndFlaresMaterial;
    VexelEngine::Object_Instance* brightPassShader;
    VexelEngine::Object_Instance* brightPassMaterial;
};

// The shaders' property names, shared by both blooms.
constexpr const char* kBloomIntensityProperty = "_Intensity";
constexpr const char* kBloomSourceProperty = "_ColorBuffer";
constexpr const char* kBloomOffsetsProperty = "_Offsets";
constexpr const char* kBloomThresholdProperty = "_Threshold";
constexpr const char* kBloomTintProperty = "_Tint";
constexpr const char* kBloomSaturationProperty = "_Saturation";
constexpr const char* kBloomStretchProperty = "_Stretch";
constexpr const char* kBloomFactorProperty = "_Factor";
constexpr const char* const kBloomFlareColorProperties[4] = {"_FlareTint0", "_FlareTint1", "_FlareTint2", "_FlareTint3"};

// Screen-blend passes by role.
enum : int32_t
{
    kBlendHdrFinalPass = 1,
    kBlendDownsamplePass = 2,
    kBlendMaskCopyPass = 3,
    kBlendLastDownsamplePass = 6,
    kBlendMaskInPlacePass = 7,
    kBlendAddScaledPass = 9,
    kBlendAccumulatePass = 10
};
// Blur-and-flares passes by role; the bright pass's two.
enum : int32_t { kFlareStretchPass = 1, kFlareStreakPrePass = 2, kFlareStreakPostPass = 3, kFlareBlurPass = 4 };
enum : int32_t { kBrightScalarPass = 0, kBrightColorPass = 1 };
// The working formats: four-channel half float, the device default.
enum : int32_t { kBloomHdrFormat = 2, kBloomDefaultFormat = 7 };

// The frame's dynamic-range decision both blooms make: HDR when asked for (or, automatically, when
// the source is half float and the camera renders HDR) and the device has half-float textures.
struct BloomRange
{
    bool hdrActive;
    int32_t format;     // of the temporaries
    int32_t finalPass;  // of the screen-blend composite
};
BloomRange BloomDecideRange(int32_t hdrMode, int32_t sourceFormat, bool cameraHdr, bool supportsHdrTextures, int32_t blendPass);

extern ManagedClassRecord BloomEffect_Class;

void DefineBloomEffectClass(ManagedImage* image);
