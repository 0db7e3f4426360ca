// The camera effects that run one blit: the colour adjustments GrayscaleEffect and SepiaToneEffect,
// the texture overlay ScreenOverlayEffect and the two distortions around a centre, TwirlEffect and
// VortexEffect.
#pragma once
#include "Game/Effects/CameraEffectBase.h"
#include "Game/Effects/SingleShaderEffectBase.h"
#include "ScriptApi/Math/Vector2.h"

struct GrayscaleEffect_Instance : SingleShaderEffectBase_Instance
{
    VexelEngine::Object_Instance* rampTexture;  // Texture
    float rampShift;
};

// ScreenOverlayEffect.mixMode: the overlay shader's pass of each blend.
enum ScreenOverlayBlendMode : int32_t
{
    kOverlayAdditive = 0,
    kOverlayScreen = 1,
    kOverlayMultiply = 2,
    kOverlayOverlay = 3,
    kOverlayAlphaBlend = 4
};

struct ScreenOverlayEffect_Instance : CameraEffectBase_Instance
{
    int32_t mixMode;
    float intensity;
    VexelEngine::Object_Instance* overlayImage;  // Texture2D
    VexelEngine::Object_Instance* overlayBlendShader;
    VexelEngine::Object_Instance* overlayBlendMaterial;
};

// TwirlEffect and VortexEffect share the layout; only their defaults and shaders differ.
struct RotationEffect_Instance : SingleShaderEffectBase_Instance
{
    VexelEngine::Vector2 radius;
    float angle;  // degrees at the centre
    VexelEngine::Vector2 center;
};

// The shaders' property names.
constexpr const char* kRampTextureProperty = "_RampTex";
constexpr const char* kRampOffsetProperty = "_RampOffset";
constexpr const char* kOverlayTextureProperty = "_Overlay";
constexpr const char* kOverlayIntensityProperty = "_Intensity";
constexpr const char* kOverlayTransformProperty = "_UV_Transform";

extern ManagedClassRecord GrayscaleEffect_Class;
extern ManagedClassRecord SepiaToneEffect_Class;
extern ManagedClassRecord ScreenOverlayBlendMode_Class;
extern ManagedClassRecord ScreenOverlayEffect_Class;
extern ManagedClassRecord TwirlEffect_Class;
extern ManagedClassRecord VortexEffect_Class;

void DefineOneBlitEffectClasses(ManagedImage* image);
