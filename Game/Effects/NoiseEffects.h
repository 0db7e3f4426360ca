// The film-noise effects. NoiseAndGrainEffect tiles a noise texture over the image in 64-pixel cells,
// each at a random texel-aligned offset every frame, weighted by the image's luminance (dark, mid and
// bright strengths), optionally through a reduced grain texture (softness); devices with compute
// support may take a second shader path. NoiseAndScratchesEffect blends a grain and a scratch texture
// at random offsets and strengths, the scratches jumping at a rate with a small jitter.
#pragma once
#include "Game/Effects/CameraEffectBase.h"
#include "ScriptApi/Math/Vector3.h"

struct NoiseAndGrainEffect_Instance : CameraEffectBase_Instance
{
    float overallStrength;
    float midStrength;
    float darkStrength;
    float brightStrength;
    float toneSplit;
    ManagedBool useComputeGrain;
    float grainSoftness;  // 0 .. 0.99, limited every frame
    ManagedBool greyGrain;
    VexelEngine::Vector3 channelStrengths;
    VexelEngine::Vector3 channelTiling;
    float greyTiling;
    int32_t grainFilterMode;
    VexelEngine::Object_Instance* grainSource;  // Texture2D
    VexelEngine::Object_Instance* grainShader;
    VexelEngine::Object_Instance* grainMaterial;
    VexelEngine::Object_Instance* computeGrainShader;
    VexelEngine::Object_Instance* computeGrainMaterial;
};

struct NoiseAndScratchesEffect_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedBool greyOnly;
    ManagedBool yuvUnavailable;
    float grainStrengthLow;
    float grainStrengthHigh;
    float grainScale;
    float scratchStrengthLow;
    float scratchStrengthHigh;
    float scratchRate;
    float scratchWobble;
    VexelEngine::Object_Instance* grainImage;
    VexelEngine::Object_Instance* scratchImage;
    VexelEngine::Object_Instance* rgbShader;
    VexelEngine::Object_Instance* yuvShader;
    VexelEngine::Object_Instance* rgbMaterial;
    VexelEngine::Object_Instance* yuvMaterial;
    float scratchHold;  // seconds until the next scratch position
    float scratchPosX;
    float scratchPosY;
};

constexpr float kGrainTileSize = 64.0f;
constexpr const char* kGrainNoiseProperty = "_GrainTex";
constexpr const char* kGrainFrameProperty = "_FrameNumber";
constexpr const char* kGrainChannelProperty = "_ChannelIntensity";
constexpr const char* kGrainTilingProperty = "_GrainTiling";
constexpr const char* kGrainMidGreyProperty = "_MidGrey";
constexpr const char* kGrainIntensityProperty = "_Intensity";
constexpr const char* kGrainMissingTexture = "The noise and grain effect has no grain texture; the image passes unchanged.";
enum : int32_t { kGrainDirectPass = 0, kGrainCompositePass = 1, kGrainReducedPass = 2, kComputeGrainCompositePass = 4 };
constexpr const char* kScratchGrainProperty = "_GrainTex";
constexpr const char* kScratchTextureProperty = "_ScratchTex";
constexpr const char* kScratchGrainVectorProperty = "_GrainOffsetScale";
constexpr const char* kScratchVectorProperty = "_ScratchOffsetScale";
constexpr const char* kScratchIntensityProperty = "_Intensity";
constexpr const char* kScratchMissingShader = "The noise and scratches effect needs its RGB and YUV shaders; it switches itself off.";

extern ManagedClassRecord NoiseAndGrainEffect_Class;
extern ManagedClassRecord NoiseAndScratchesEffect_Class;

void NoiseAndGrainEffect_DrawGrainCells(void*, VexelEngine::Object_Instance* source, VexelEngine::Object_Instance* target,
                                        VexelEngine::Object_Instance* material, VexelEngine::Object_Instance* noise, int32_t pass,
                                        const MethodRecord* method);
void NoiseAndScratchesEffect_ClampSettings(NoiseAndScratchesEffect_Instance* self, const MethodRecord* method);
VexelEngine::Object_Instance* NoiseAndScratchesEffect_GetMaterial(NoiseAndScratchesEffect_Instance* self, const MethodRecord* method);

void DefineNoiseEffectClasses(ManagedImage* image);
