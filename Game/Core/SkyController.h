// SkyController: the look of the sky and the sun during runs and in the world editor. The sun's
// angle about the sky's z axis is the run's time of day; it turns by itself and in eased steps on
// request. From it come the sky, fog and skybox colours (the world's keys), the sun light's colour
// and intensity, the ambient colour, the sun's size and its streak, under a prioritised stack of
// timed colour overrides. The angle is tracked unwrapped (a sun turned past 360 keeps rising); the
// transform carries it wrapped into 0..360. Main thread only.
#pragma once
#include <string>
#include "Game/Core/ColorOverride.h"
#include "Game/World/WorldData.h"
#include "ScriptApi/Rendering/Light.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Rendering/Renderer.h"

constexpr const char* kSunTag = "Sun";
constexpr const char* kSkyRendererName = "SkyDome";
constexpr const char* kSkyBandRendererName = "SkyBand";
constexpr const char* kSkyPivotName = "SkyPivot";
// The sun angle the world editor's preview slider reaches at its top.
constexpr float kSkyEditorTopAngle = 95.0f;
constexpr const char* kSkyTintProperty = "_SkyTint";
constexpr const char* kSkyDomeColorProperty = "_Color";
constexpr const char* kSkyBandColorProperty = "_Color";
constexpr const char* kSkyNoSunLightMessage = "SkyController: the sun-tagged object has no light.";
constexpr const char* kSkyNoDomeMessage = "SkyController: there is no sky dome renderer to colour.";
constexpr const char* kSkyNotTheSkyMessage = "SkyController: this controller is not the game session's sky.";
constexpr float kSkyMinFogDensity = 0.001f;
constexpr float kSkyMaxFogDensity = 0.01f;
constexpr int32_t kSkyShadowLayers = (1 << 10) | (1 << 14);

struct ActiveOverride_Instance : ManagedObjectHeader
{
    ColorOverride_Instance* request;  // shared with the requester
    float remaining;
    float weight;
};

struct SkyController_Statics
{
    float minFogDensity;
    float maxFogDensity;
    int32_t tintProperty;  // property ids, made once
    int32_t domeProperty;
    int32_t bandProperty;
    ManagedBool propertiesKnown;
};

struct SkyController_Instance : VexelEngine::MonoBehaviour_Instance
{
    float startAngle;                          // 60
    VexelEngine::GameObject_Instance* sunObject;  // scene
    VexelEngine::Light_Instance* sunLight;
    VexelEngine::Renderer_Instance* skyRenderer;
    VexelEngine::Vector3 pivotOffset;
    VexelEngine::Renderer_Instance* skyBandRenderer;
    float streakLengthFactor;  // 1
    struct PlayerCraft_Instance* craft;
    float extraSunSpeed;
    ManagedBool inShadow;
    float sunExposure;  // 1
    float turnRemaining;
    float turnDuration;
    float turnFrom;
    float turnTo;
    float baseSunScale;
    float maxSunScaleFactor;  // 2
    VexelEngine::Object_Instance* forwardClip;   // scene
    VexelEngine::Object_Instance* backwardClip;  // scene
    float lastUpdateTime;
    VexelEngine::LineRenderer_Instance* streakLine;
    ManagedList* overrides;  // List<ActiveOverride>, ascending priority
    VexelEngine::Color initialLightColor;
    VexelEngine::Color baseScreenColor;  // (1, 1, 1, 0)
    float smoothedSunSpeed;
    WorldData_Instance* world;
    VexelEngine::Object_Instance* defaultSkybox;
    VexelEngine::GameObject_Instance* pivotObject;
    float sunAngle;  // unwrapped degrees
};

extern ManagedClassRecord SkyController_Class;
extern ManagedClassRecord ActiveOverride_Class;

SkyController_Statics* SkyControllerStatics();

void SkyController_Init(SkyController_Instance* self, const MethodRecord* method);
void SkyController_SetCraft(SkyController_Instance* self, PlayerCraft_Instance* craft, const MethodRecord* method);
void SkyController_SetupFromWorld(SkyController_Instance* self, WorldData_Instance* world, const MethodRecord* method);
void SkyController_Update(SkyController_Instance* self, const MethodRecord* method);
void SkyController_Blend(SkyController_Instance* self, float dt, const MethodRecord* method);
void SkyController_PushOverride(SkyController_Instance* self, ColorOverride_Instance* request, const MethodRecord* method);
void SkyController_RemoveOverride(SkyController_Instance* self, ManagedString* tag, const MethodRecord* method);
void SkyController_RotateSun(SkyController_Instance* self, float delta, float duration, const MethodRecord* method);
void SkyController_SunriseTurn(SkyController_Instance* self, const MethodRecord* method);
void SkyController_AdvanceSun(SkyController_Instance* self, const MethodRecord* method);
void SkyController_RewindSun(SkyController_Instance* self, const MethodRecord* method);
void SkyController_AdvanceSunSlightly(SkyController_Instance* self, const MethodRecord* method);
ManagedObjectHeader* SkyController_BoostSunSpeed(SkyController_Instance* self, float amount, float seconds, const MethodRecord* method);
void SkyController_ResetSunRotation(SkyController_Instance* self, const MethodRecord* method);
void SkyController_UpdateSkyColours(SkyController_Instance* self, const MethodRecord* method);
VexelEngine::Color SkyController_ApplyAmbientOverrides(SkyController_Instance* self, VexelEngine::Color value, const MethodRecord* method);
VexelEngine::Color SkyController_ApplySkyOverrides(SkyController_Instance* self, VexelEngine::Color value, const MethodRecord* method);
VexelEngine::Color SkyController_ApplySunOverrides(SkyController_Instance* self, VexelEngine::Color value, const MethodRecord* method);
VexelEngine::Color SkyController_ApplyScreenOverrides(SkyController_Instance* self, VexelEngine::Color base, const MethodRecord* method);
float SkyController_ComputeIntensity(SkyController_Instance* self, const MethodRecord* method);
ManagedBool SkyController_IsSunDown(SkyController_Instance* self, const MethodRecord* method);
ManagedBool SkyController_IsRunActive(void*, const MethodRecord* method);
ManagedBool SkyController_IsInShadow(SkyController_Instance* self, const MethodRecord* method);
void SkyController_OnRunEnded(SkyController_Instance* self, const MethodRecord* method);
// The sun's angle, unwrapped: past 360 it keeps rising, before 0 it goes negative.
float SkyController_GetSunAngle(SkyController_Instance* self, const MethodRecord* method);
// Sets the unwrapped angle and writes Euler(0, yaw + 180, angle wrapped into 0..360).
void SkyController_SetSunAngle(SkyController_Instance* self, float angle, const MethodRecord* method);

// The light the world is drawn in now, as one line: the direction the sun's light travels, its
// colour and intensity, the ambient, the fog's colour and density, and whether the craft is in
// shade (which halves the sun and the ambient). Empty when the sky has no sun light.
std::string SkyController_DescribeLight(SkyController_Instance* self);

void DefineSkyControllerClasses(ManagedImage* image);
