// The colour corrections: ColorCorrectionCurvesEffect remaps each channel through curves baked into
// 256-texel lookups (a second set for far pixels, blended by a depth curve), sets the saturation and
// can replace one colour in a second pass; ColorCorrectionLookupEffect maps colours through a cube
// (the identity, or converted from a strip of slices); ColorCorrectionRampEffect maps each channel
// through a ramp texture.
#pragma once
#include "Game/Effects/CameraEffectBase.h"
#include "Game/Effects/SingleShaderEffectBase.h"
#include "ScriptApi/Math/AnimationCurve.h"
#include "ScriptApi/Math/Color.h"

struct ColorCorrectionCurvesEffect_Instance : CameraEffectBase_Instance
{
    VexelEngine::AnimationCurve_Instance* redCurve;
    VexelEngine::AnimationCurve_Instance* greenCurve;
    VexelEngine::AnimationCurve_Instance* blueCurve;
    ManagedBool depthCorrection;
    VexelEngine::AnimationCurve_Instance* depthBlendCurve;
    VexelEngine::AnimationCurve_Instance* depthRedCurve;
    VexelEngine::AnimationCurve_Instance* depthGreenCurve;
    VexelEngine::AnimationCurve_Instance* depthBlueCurve;
    VexelEngine::Object_Instance* simpleMaterial;
    VexelEngine::Object_Instance* depthMaterial;
    VexelEngine::Object_Instance* selectiveMaterial;
    VexelEngine::Object_Instance* channelTexture;       // 256 x 4: rows 0..2 red, green, blue
    VexelEngine::Object_Instance* depthChannelTexture;  // 256 x 4: the far curves
    VexelEngine::Object_Instance* depthBlendTexture;    // 256 x 1
    float saturation;
    ManagedBool selectiveReplace;
    VexelEngine::Color selectiveFromColor;
    VexelEngine::Color selectiveToColor;
    int32_t correctionMode;  // 1: the support check asks for depth textures
    VexelEngine::Object_Instance* depthShader;
    VexelEngine::Object_Instance* simpleShader;
    VexelEngine::Object_Instance* selectiveShader;
    ManagedBool rebakePending;
};

struct ColorCorrectionLookupEffect_Instance : CameraEffectBase_Instance
{
    VexelEngine::Object_Instance* lookupShader;
    VexelEngine::Object_Instance* lookupMaterial;
    VexelEngine::Object_Instance* lookupTexture;  // a Texture3D of n x n x n
    ManagedString* lookupSourceName;
};

struct ColorCorrectionRampEffect_Instance : SingleShaderEffectBase_Instance
{
    VexelEngine::Object_Instance* rampTexture;
};

// Property names of the shaders.
constexpr const char* kCurvesChannelProperty = "_RgbTex";
constexpr const char* kCurvesDepthChannelProperty = "_RgbDepthTex";
constexpr const char* kCurvesDepthBlendProperty = "_ZCurve";
constexpr const char* kCurvesSaturationProperty = "_Saturation";
constexpr const char* kSelectiveFromProperty = "_FromColor";
constexpr const char* kSelectiveToProperty = "_ToColor";
constexpr const char* kLookupScaleProperty = "_Scale";
constexpr const char* kLookupOffsetProperty = "_Offset";
constexpr const char* kLookupTextureProperty = "_ClutTex";
constexpr const char* kColorRampProperty = "_RampTex";
// The refusal of a strip whose height is not the square root of its width.
constexpr const char* kLookupStripRefusedStart = "The lookup strip ";
constexpr const char* kLookupStripRefusedEnd = " is not n slices of n x n (height n, width n x n); the cube is left as it was.";
constexpr const char* kLookupStripMissing = "No lookup strip to convert.";

extern ManagedClassRecord ColorCorrectionCurvesEffect_Class;
extern ManagedClassRecord ColorCorrectionLookupEffect_Class;
extern ManagedClassRecord ColorCorrectionRampEffect_Class;

void ColorCorrectionCurvesEffect_BakeCurves(ColorCorrectionCurvesEffect_Instance* self, const MethodRecord* method);
void ColorCorrectionCurvesEffect_RebakeNow(ColorCorrectionCurvesEffect_Instance* self, const MethodRecord* method);
void ColorCorrectionLookupEffect_SetIdentityLookup(ColorCorrectionLookupEffect_Instance* self, const MethodRecord* method);
ManagedBool ColorCorrectionLookupEffect_HasValidDimensions(ColorCorrectionLookupEffect_Instance* self, VexelEngine::Object_Instance* strip,
                                                           const MethodRecord* method);
void ColorCorrectionLookupEffect_ConvertStrip(ColorCorrectionLookupEffect_Instance* self, VexelEngine::Object_Instance* strip, ManagedString* name,
                                              const MethodRecord* method);
// The cube's sampling: scale (s - 1) / s and offset 1 / (2 s) for a cube of edge s.
float LookupScale(int32_t size);
float LookupOffset(int32_t size);

void DefineColorCorrectionEffectClasses(ManagedImage* image);
