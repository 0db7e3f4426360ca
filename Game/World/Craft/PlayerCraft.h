// PlayerCraft: the script component on the player's craft. The world controller binds it to a
// loaded world (Setup); from then on its frame ends with the flight step: a hover spring over the
// ground, forward drive toward a region-raised speed limit, strafing with its own acceleration,
// limit and friction, model and camera banking, barrel rolls from sharp steering reversals, and
// obstacle contacts heard through OnControllerColliderHit while the controller moves.
// Still recorded for the sky until the run flow and power come: SetTargetPower and ScaleTimeScale
// (StandInCalls.h); the region comes from regionIndex until the world controller answers it.
// Main thread only.
#pragma once
#include "Game/GameScript.h"
#include "Game/World/CraftSettings.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Ray.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Audio/AudioClasses.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Rendering/Projector.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Transforms/Transform.h"

namespace VexelEngine
{
    struct ControllerColliderHit_Instance;
}

// The fixed names and literals of the craft.
constexpr const char* kCraftObstacleTag = "Obstacle";
constexpr const char* kCraftModelChildName = "CraftModel";
constexpr const char* kCraftCameraMountName = "CameraMount";
constexpr float kCraftFallLimit = -200.0f;
// The cosine of 40 degrees: contacts with surfaces flatter than that are ground, not obstacles.
constexpr float kCraftFlatContactCosine = 0.76604444f;
constexpr float kCraftBankEffectAngle = 40.5f;
constexpr int32_t kCraftHoverLayers = (1 << 10) | (1 << 12);
constexpr int32_t kCraftCrashLayers = 1 << 10;
constexpr int32_t kCraftHandlingItem = 14;
constexpr int32_t kCraftLeftShiftKey = 304;
constexpr const char* kCraftScrapeEvent = "CraftScrape";
constexpr const char* kCraftDestroyedScrapeEvent = "CraftScrapeDestroyed";
constexpr const char* kCraftSettingReplacedMessage = "PlayerCraft: the world's craft setting is unusable, its default is used: ";
constexpr const char* kCraftSetupMessage = "PlayerCraft: set up for a world.";
constexpr const char* kCraftNoCatalogMessage = "PlayerCraft: there is no progression catalog.";
constexpr const char* kCraftNoProgressMessage = "PlayerCraft: there is no player progress.";
constexpr const char* kCraftAnalyticsCategory = "Controls";
constexpr const char* kCraftAnalogSteerEvent = "AnalogSteer";
constexpr const char* kCraftStallMessage = "PlayerCraft: stalled.";
constexpr const char* kCraftBounceCappedMessage = "PlayerCraft: the bounce's climb was capped.";

// One entry of the craft's speed steps: the power level picks one, the flight reads its factor.
struct SpeedStep_Instance : ManagedObjectHeader
{
    float speedFactor;
};

struct PlayerCraft_Statics
{
    int32_t streakLength;  // 5
};

struct PlayerCraft_Instance : VexelEngine::MonoBehaviour_Instance
{
    float forwardAcceleration;  // scene
    float hoverHeight;
    ManagedBool airborne;
    float speedCap;  // scene
    float cruiseSpeed;
    float targetSpeed;
    float distanceScoreFactor;  // scene
    float counterSteerFactor;   // 1
    VexelEngine::Transform_Instance* model;             // scene
    ManagedObjectHeader* effectTarget;                  // scene
    VexelEngine::Renderer_Instance* powerGauge;         // scene
    VexelEngine::Renderer_Instance* bodyRenderer;       // scene
    VexelEngine::GameObject_Instance* handlingVisual;   // scene
    VexelEngine::Object_Instance* bodyMaterial;
    VexelEngine::Object_Instance* powerWarningClip;  // scene
    VexelEngine::Object_Instance* shieldClip;        // scene
    VexelEngine::Object_Instance* streakBonusClip;   // scene
    VexelEngine::Object_Instance* pickupClipA;       // scene
    VexelEngine::Object_Instance* pickupClipB;       // scene
    int32_t pickupClipIndex;
    VexelEngine::AudioSource_Instance* engineSource;  // scene
    VexelEngine::Color powerOutColor;
    VexelEngine::Component_Instance* rollReceiver;
    VexelEngine::Renderer_Instance* rollRenderer;  // scene
    VexelEngine::Object_Instance* rollMaterial;
    float smoothedRoll;
    VexelEngine::Transform_Instance* craftTransform;
    VexelEngine::Transform_Instance* cameraTransform;
    VexelEngine::Transform_Instance* cameraAnchor;         // scene
    VexelEngine::GameObject_Instance* hitSparkPrefab;      // scene
    VexelEngine::GameObject_Instance* pickupEffectPrefab;  // scene
    VexelEngine::MonoBehaviour_Instance* hud;              // RunHudScreen
    VexelEngine::GameObject_Instance* groundEffectPrefab;  // scene
    VexelEngine::GameObject_Instance* groundEffect;
    ManagedArray* bankEffectsA;  // GameObject[2], scene
    ManagedArray* bankEffectsB;  // GameObject[2], scene
    ManagedArray* bankEffects;   // GameObject[2]
    ManagedArray* bankEffectOn;  // bool[2]
    CraftSettings_Instance* settings;
    float controllerGrowth;
    float impactHeat;
    ManagedArray* rendererGroupA;  // Renderer[], scene
    ManagedArray* rendererGroupB;  // Renderer[], scene
    VexelEngine::Renderer_Instance* jumpIndicator;        // scene
    VexelEngine::Renderer_Instance* shieldIndicator;      // scene
    VexelEngine::GameObject_Instance* shieldEffectPrefab;  // scene
    ManagedBool frozenByShield;
    ManagedBool frozenByWarp;
    VexelEngine::GameObject_Instance* warpEffectPrefab;  // scene
    float boostDuration;     // scene
    float boostSpeedFactor;  // scene
    float boostAccelFactor;  // scene
    float boostTimer;
    float jumpSpeed;  // 100
    VexelEngine::GameObject_Instance* floatingTextPrefab;  // scene
    VexelEngine::GameObject_Instance* worldTitlePrefab;    // scene
    VexelEngine::GameObject_Instance* crashEffectPrefab;   // scene
    VexelEngine::GameObject_Instance* crashSmokePrefab;    // scene
    VexelEngine::GameObject_Instance* crashEffect;
    ManagedBool invulnerable;  // scene
    struct RandomTextPicker_Instance* worldTitleSource;  // scene
    VexelEngine::Vector3 cameraRestPosition;
    VexelEngine::Quaternion cameraRestRotation;
    float handlingSteerFactor;  // 1.25
    float rollProgress;
    ManagedBool rolling;
    float rollDirection;
    float lastModelRoll;
    float baseFieldOfView;
    float baseAspect;
    ManagedString* debugStepEvent;  // ""
    struct RunStats_Instance* stats;  // given by the run's reset
    struct SoundPlayer_Instance* soundPlayer;
    VexelEngine::Object_Instance* hitClip;    // scene
    VexelEngine::Object_Instance* crashClip;  // scene
    VexelEngine::Object_Instance* jumpClip;   // scene
    VexelEngine::AudioSource_Instance* pickupSource;
    VexelEngine::CharacterController_Instance* controller;
    VexelEngine::Vector3 velocity;
    ManagedBool nightReported;
    ManagedArray* speedSteps;  // SpeedStep[], scene
    float power;               // 1
    int32_t speedStepIndex;
    float targetPower;  // 1
    float lowPowerTime;
    ManagedBool jumpRequested;
    int32_t messageSerial;
    ManagedBool controlsEnabled;
    ManagedBool delayedMessageSent;
    ManagedBool destroyed;
    ManagedBool stopped;
    float jumpBlockedUntil;
    ManagedBool introActive;
    ManagedBool hintSent;
    float cameraRollOffset;
    float steer;
    ManagedString* currentMessage;
    int32_t messagePriority;
    float lastHitTime;
    ManagedBool analogSteerLogged;
    VexelEngine::Projector_Instance* itemProjectorA;  // scene
    VexelEngine::Projector_Instance* itemProjectorB;  // scene
    VexelEngine::Object_Instance* itemProjectorMaterialA;
    VexelEngine::Object_Instance* itemProjectorMaterialB;
    VexelEngine::Object_Instance* defaultItemTexture;  // scene
    struct SpawnedObject_Instance* stepEventOwner;
    int32_t runDuration;
    float hoverStiffness;  // 50
    VexelEngine::Object_Instance* screenshot;  // Texture2D
    ManagedString* deathCause;                 // ""
    // Beyond the craft's own data: the ray the sky last tested toward the sun, the region until the
    // world controller answers it, and whether the fall below the world was already reported.
    VexelEngine::Ray sunRay;
    int32_t regionIndex;
    ManagedBool fallReported;
};

extern ManagedClassRecord PlayerCraft_Class;
extern ManagedClassRecord SpeedStep_Class;

PlayerCraft_Statics* PlayerCraftStatics();

// Binds the craft to a loaded world. A max_speed, strafe_max_speed or player_scale of 0 or not
// finite would reach the transforms and the physics kit as NaN or a zero-size controller: each is
// put back to its world-file default, with a warning naming it.
void PlayerCraft_Setup(PlayerCraft_Instance* self, CraftSettings_Instance* settings, const MethodRecord* method);
// Without settings the craft does nothing; else its frame ends with the flight step.
void PlayerCraft_Update(PlayerCraft_Instance* self, const MethodRecord* method);
// The frame's flight: once per frame, at the end of the craft's Update.
void PlayerCraft_PhysicsStep(PlayerCraft_Instance* self, const MethodRecord* method);
void PlayerCraft_Drive(PlayerCraft_Instance* self, const MethodRecord* method);
void PlayerCraft_OnControllerColliderHit(PlayerCraft_Instance* self, VexelEngine::ControllerColliderHit_Instance* hit, const MethodRecord* method);
float PlayerCraft_GetMaxForwardSpeed(PlayerCraft_Instance* self, const MethodRecord* method);
float PlayerCraft_GetCruiseLimit(PlayerCraft_Instance* self, const MethodRecord* method);
float PlayerCraft_GetStallSpeed(PlayerCraft_Instance* self, const MethodRecord* method);
float PlayerCraft_MoveTowards(void*, float current, float target, float maxDelta, const MethodRecord* method);
// Into [-180, 180].
float PlayerCraft_WrapAngle(void*, float angle, const MethodRecord* method);
VexelEngine::Vector3 PlayerCraft_GetControllerVelocity(PlayerCraft_Instance* self, const MethodRecord* method);
float PlayerCraft_GetTouchSteer(void*, const MethodRecord* method);
void PlayerCraft_SetCameraMount(PlayerCraft_Instance* self, VexelEngine::Vector3 position, VexelEngine::Quaternion rotation, const MethodRecord* method);
void PlayerCraft_ApplyModelScale(PlayerCraft_Instance* self, float scale, const MethodRecord* method);
void PlayerCraft_SelectBankEffectSet(PlayerCraft_Instance* self, const MethodRecord* method);
// Side 0: the effect of a roll above +40.5 degrees; side 1: below -40.5.
void PlayerCraft_SetBankEffect(PlayerCraft_Instance* self, int32_t side, ManagedBool on, const MethodRecord* method);

void PlayerCraft_SetTargetPower(PlayerCraft_Instance* self, float exposure, const MethodRecord* method);
ManagedBool PlayerCraft_IsFrozen(PlayerCraft_Instance* self, const MethodRecord* method);
ManagedBool PlayerCraft_IsPowerOut(PlayerCraft_Instance* self, const MethodRecord* method);
int32_t PlayerCraft_GetRegionIndex(PlayerCraft_Instance* self, const MethodRecord* method);
void PlayerCraft_ScaleTimeScale(PlayerCraft_Instance* self, float factor, const MethodRecord* method);

// Run flow, scoring, messages
// The start of every run: the run's counters and the world's settings.
void PlayerCraft_Reset(PlayerCraft_Instance* self, struct RunStats_Instance* stats, CraftSettings_Instance* settings, const MethodRecord* method);
// The world controller's new region.
void PlayerCraft_OnRegionReached(PlayerCraft_Instance* self, int32_t region, const MethodRecord* method);
// The distance gained this frame (the run's counters; 0 without a run).
double PlayerCraft_GetFrameDistance(PlayerCraft_Instance* self, const MethodRecord* method);

// Pickups (recorded in PlayerCraftPickupStandIn.cpp until the run flow and effects define them):
// a collected pickup of the type with its clip (or null), whether a pickup of the type may be
// collected, the collect burst on the model.
void PlayerCraft_OnPickup(PlayerCraft_Instance* self, int32_t type, VexelEngine::Object_Instance* clip, const MethodRecord* method);
ManagedBool PlayerCraft_CanCollectPickup(PlayerCraft_Instance* self, int32_t type, const MethodRecord* method);
void PlayerCraft_SpawnPickupEffect(PlayerCraft_Instance* self, const MethodRecord* method);

void DefinePlayerCraftClass(ManagedImage* image);
