// PlayerCraft: the script component on the player's craft. The world controller binds it to a
// loaded world (Setup); from then on its frame ends with the flight step: a hover spring over the
// ground, forward drive toward a region-raised speed limit, strafing with its own acceleration,
// limit and friction, model and camera banking, barrel rolls from sharp steering reversals, and
// obstacle contacts heard through OnControllerColliderHit while the controller moves.
// Power, chase camera and effects are in PlayerCraftPower.cpp and PlayerCraftCamera.cpp; the run
// flow (reset, frame order, score, pickups, messages) in PlayerCraftRun.cpp and
// PlayerCraftMessages.cpp. The region is regionIndex, which the world controller sets
// as each stage starts.
// Main thread only.
#pragma once
#include <string>
#include "Game/GameScript.h"
#include "Game/World/CraftSettings.h"
#include "Game/World/Craft/PlayerCraftItems.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Ray.h"
#include "ScriptApi/Math/Vector2.h"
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
// The flight's hint: sent once a run past this distance while the in-run display is hidden, with
// the first-run hint while at most one run was ever started (goal event 6).
constexpr double kCraftHintDistance = 500.0;
constexpr int32_t kCraftRunStartedEvent = 6;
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

// The names the craft's frames pass to the engine, made once (CraftName) and held here, where the
// collector sees them: a frame of flight makes no texts of its own.
struct PlayerCraft_Statics
{
    int32_t streakLength;  // 5
    ManagedString* jumpButtonName;
    ManagedString* viewButtonName;
    ManagedString* glowPropertyName;
    ManagedString* mainColorPropertyName;
    ManagedString* gaugePropertyName;
    ManagedString* rollPropertyName;
    ManagedString* groundColorPropertyName;
    ManagedString* groundTexturePropertyName;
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
    // Beyond the craft's own data: the ray the sky last tested toward the sun, the region (set by the
    // world controller as each stage starts; the debug keys step it), and whether the fall below the world was already reported.
    VexelEngine::Ray sunRay;
    int32_t regionIndex;
    ManagedBool fallReported;
    // The score label's text and the score it shows: a new text only when the score changes.
    ManagedString* scoreLabel;
    int64_t shownScore;
};

extern ManagedClassRecord PlayerCraft_Class;
extern ManagedClassRecord SpeedStep_Class;

PlayerCraft_Statics* PlayerCraftStatics();
// The managed text of the fixed name in the slot of the craft's statics, made on first use.
ManagedString* CraftName(ManagedString* PlayerCraft_Statics::*slot, const char* text);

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
constexpr const char* kCraftBlinkRoutine = "BlinkMessage";
constexpr const char* kCraftJumpButton = "CraftAction";
constexpr const char* kCraftViewButton = "CraftSecond";
constexpr const char* kCraftBoostEvent = "CraftBoost";
constexpr const char* kCraftSlowEvent = "CraftSlow";
constexpr const char* kCraftJumpEvent = "CraftJump";
constexpr const char* kCraftRegionEvent = "CraftRegion";
constexpr const char* kCraftRegionKey = "region";
constexpr const char* kCraftBoostHintText = "Boost! Keep it going";
constexpr const char* kCraftMultiplierLostText = "Scraped: multiplier lost";
constexpr const char* kCraftRegionBonusText = "Clean stage: +1000";
constexpr const char* kCraftNoHudMessage = "PlayerCraft: there is no run display for the message.";
constexpr const char* kCraftNoBodyMessage = "PlayerCraft: the craft has no hull renderer.";
constexpr const char* kCraftNoHandlingMessage = "PlayerCraft: the craft has no handling visual.";
constexpr const char* kCraftWarpDebugMessage = "PlayerCraft: warp pickup.";
constexpr const char* kCraftJumpAnalyticsEvent = "Jump";
constexpr int32_t kCraftStreakItem = 2;
constexpr int32_t kCraftRegionBonusPoints = 1000;
constexpr int32_t kCraftCoinPoints = 100;

// Prepares the craft for a run: the given counters, the spawn pose, camera, indicators, materials,
// speed and power, a cleared message, the intro, full cruise speed.
void PlayerCraft_Reset(PlayerCraft_Instance* self, struct RunStats_Instance* stats, CraftSettings_Instance* settings, const MethodRecord* method);
// Distance of the frame along x (none while the intro runs), reported in whole units.
void PlayerCraft_UpdateDistance(PlayerCraft_Instance* self, const MethodRecord* method);
// Points times the multiplier; the multiplied points go to bonusPoints and the display.
void PlayerCraft_AddScore(PlayerCraft_Instance* self, int32_t points, const MethodRecord* method);
// Amount times the multiplier into the fraction; only more than one whole point moves into the score.
void PlayerCraft_AddScoreFraction(PlayerCraft_Instance* self, float amount, const MethodRecord* method);
// Types 0 boost, 1 jump, 2 coin, 3 slow-down, 4 warp, 5 shield; any other type only plays the clips.
void PlayerCraft_OnPickup(PlayerCraft_Instance* self, int32_t type, VexelEngine::AudioClip_Instance* clip, const MethodRecord* method);
void PlayerCraft_AwardStreakBonus(PlayerCraft_Instance* self, const MethodRecord* method);
// Five steps down, never below the craft tier.
void PlayerCraft_ResetMultiplier(PlayerCraft_Instance* self, ManagedBool withMessage, const MethodRecord* method);
void PlayerCraft_AwardRegionBonus(PlayerCraft_Instance* self, const MethodRecord* method);
void PlayerCraft_Jump(PlayerCraft_Instance* self, const MethodRecord* method);
void PlayerCraft_EndBoost(PlayerCraft_Instance* self, const MethodRecord* method);
// Each stage's start, 0 for the first: the stage bonus and the per-stage goals, then the music.
void PlayerCraft_OnRegionReached(PlayerCraft_Instance* self, int32_t region, const MethodRecord* method);
// The display's one message: a lower priority than the shown one is dropped; only the newest
// message's own expiry clears it. Null text with duration <= 0 clears at once.
void PlayerCraft_ShowMessage(PlayerCraft_Instance* self, ManagedString* text, int32_t priority, ManagedBool blink, float duration, const MethodRecord* method);
ManagedObjectHeader* PlayerCraft_BlinkMessage(PlayerCraft_Instance* self, const MethodRecord* method);
void PlayerCraft_HideMessagePanel(PlayerCraft_Instance* self, const MethodRecord* method);
// A tenth of a second after a scrape, unless the shield caught the craft, the multiplier goes
// (with its message while the craft is not destroyed).
void PlayerCraft_StartHitRecover(PlayerCraft_Instance* self, const MethodRecord* method);
void PlayerCraft_OnPauseChanged(PlayerCraft_Instance* self, ManagedBool paused, const MethodRecord* method);
void PlayerCraft_Stop(PlayerCraft_Instance* self, const MethodRecord* method);
// Static: goal event 23 with 1, the report of a goal trigger the craft passed through.
void PlayerCraft_ReportTriggerGoal(void*, const MethodRecord* method);
// Whether a pickup of the type may be spawned: never while destroyed; jumps and shields up to
// their item capacity; every other type, in range or not.
ManagedBool PlayerCraft_CanCollectPickup(PlayerCraft_Instance* self, int32_t type, const MethodRecord* method);
void PlayerCraft_RunDebugKeys(PlayerCraft_Instance* self, const MethodRecord* method);
void PlayerCraft_RefreshJumpRow(PlayerCraft_Instance* self, const MethodRecord* method);
void PlayerCraft_RefreshShieldRow(PlayerCraft_Instance* self, const MethodRecord* method);
void PlayerCraft_RefreshMultiplierText(PlayerCraft_Instance* self, const MethodRecord* method);
void PlayerCraft_RefreshHud(PlayerCraft_Instance* self, const MethodRecord* method);
int32_t PlayerCraft_GetJumpCount(PlayerCraft_Instance* self, const MethodRecord* method);
void PlayerCraft_SetJumpCount(PlayerCraft_Instance* self, int32_t value, const MethodRecord* method);
int32_t PlayerCraft_GetShieldCount(PlayerCraft_Instance* self, const MethodRecord* method);
void PlayerCraft_SetShieldCount(PlayerCraft_Instance* self, int32_t value, const MethodRecord* method);
double PlayerCraft_GetDistance(PlayerCraft_Instance* self, const MethodRecord* method);
int64_t PlayerCraft_GetScoreKeeperValue(PlayerCraft_Instance* self, const MethodRecord* method);
int32_t PlayerCraft_GetStreak(PlayerCraft_Instance* self, const MethodRecord* method);
int32_t PlayerCraft_GetMultiplier(PlayerCraft_Instance* self, const MethodRecord* method);
int32_t PlayerCraft_GetRegionCoins(PlayerCraft_Instance* self, const MethodRecord* method);
int32_t PlayerCraft_GetCoins(PlayerCraft_Instance* self, const MethodRecord* method);
int32_t PlayerCraft_GetBestMultiplier(PlayerCraft_Instance* self, const MethodRecord* method);
int32_t PlayerCraft_GetBonusPoints(PlayerCraft_Instance* self, const MethodRecord* method);
double PlayerCraft_GetFrameDistance(PlayerCraft_Instance* self, const MethodRecord* method);
float PlayerCraft_GetMaxSpeed(PlayerCraft_Instance* self, const MethodRecord* method);
struct SoundPlayer_Instance* PlayerCraft_GetSoundPlayer(PlayerCraft_Instance* self, const MethodRecord* method);
int32_t PlayerCraft_GetRunDuration(PlayerCraft_Instance* self, const MethodRecord* method);
ManagedBool PlayerCraft_IsAirborne(PlayerCraft_Instance* self, const MethodRecord* method);
ManagedBool PlayerCraft_IsDestroyed(PlayerCraft_Instance* self, const MethodRecord* method);
float PlayerCraft_GetScoreScale(PlayerCraft_Instance* self, const MethodRecord* method);
void DefinePlayerCraftRunRoutines(ManagedImage* image);
// Power, camera and effects
// Fixed names of the power, camera and effect side: shader properties, routines (started by name
// so that a reset or a new run can stop them by name), step event and text-table keys.
constexpr const char* kCraftGlowProperty = "_HullGlow";
// The material's main colour (Material.color's property), named here so that it is made once.
constexpr const char* kCraftMainColorProperty = "_Color";
constexpr const char* kCraftGaugeProperty = "_GaugeLevel";
constexpr const char* kCraftGroundColorProperty = "_WakeTint";
constexpr const char* kCraftGroundTextureProperty = "_WakeTex";
constexpr const char* kCraftRollProperty = "_RollAngle";
constexpr const char* kCraftPowerWarningRoutine = "PowerWarningRoutine";
constexpr const char* kCraftZoomRoutine = "ZoomRoutine";
constexpr const char* kCraftPunchRoutine = "FieldOfViewPunchRoutine";
constexpr const char* kCraftCameraReturnRoutine = "CameraReturnRoutine";
constexpr const char* kCraftIntroRoutine = "IntroRoutine";
constexpr const char* kCraftFinishCameraRoutine = "FinishCameraRoutine";
constexpr const char* kCraftWorldTitleRoutine = "WorldTitleRoutine";
constexpr const char* kCraftDelayedMessageRoutine = "DelayedMessageRoutine";
// The named routine that the run's reset and the finish camera stop beside their own: the world
// title, so that a title due after a run has ended or restarted never appears.
constexpr const char* kCraftFurtherRoutine = kCraftWorldTitleRoutine;
constexpr const char* kCraftIntroEvent = "CraftIntro";
constexpr const char* kCraftPowerOutTextKey = "PowerOut";
constexpr const char* kCraftRegionTextKey = "RegionReached";
constexpr const char* kCraftDelayedMessage = "OnCraftDelayedMessage";
constexpr const char* kCraftDelayedMessageTarget = "MenuRoot";
constexpr const char* kCraftRunAnalyticsCategory = "Run";
constexpr int32_t kCraftPowerDrainItemA = 15;
constexpr int32_t kCraftPowerDrainItemB = 16;
constexpr float kCraftPowerOutLevel = 0.01f;
constexpr float kCraftWorldTitleX = 316.0f;
constexpr float kCraftWorldTitleY = 178.0f;
constexpr float kCraftWorldTitleZ = 228.0f;

// One power step toward targetPower: the speed step, the gauge and the hull glow; at 0.01 or less
// the power is out (black glow, warning colour, the power-out message and the warning routine, on
// the crossing frame only). A missing gauge or roll material raises the null-reference error.
void PlayerCraft_UpdatePower(PlayerCraft_Instance* self, float dt, const MethodRecord* method);
float PlayerCraft_GetTargetPower(PlayerCraft_Instance* self, const MethodRecord* method);
// 1; 3 with item 15 unlocked and equipped; plus 2 with item 16 (1, 3, 3 or 5).
float PlayerCraft_GetPowerDrainScale(void*, const MethodRecord* method);
ManagedObjectHeader* PlayerCraft_PowerWarningRoutine(PlayerCraft_Instance* self, const MethodRecord* method);
// 0 chase (the world's camera offset and angles, model shown), 1 cockpit ((0, 2, 4), model
// hidden), other values the mount's origin; the session keeps the mode.
// The main camera's world pose, its field of view and the frame, as kCraftEndCameraMessage
// describes it; empty without a main camera.
std::string PlayerCraft_DescribeCameraPose();
void PlayerCraft_SetViewMode(PlayerCraft_Instance* self, int32_t mode, const MethodRecord* method);
void PlayerCraft_OnActionButton(PlayerCraft_Instance* self, const MethodRecord* method);
// Restarts the zoom routine toward fov over time seconds; time 0 or less changes nothing.
void PlayerCraft_ZoomFieldOfView(PlayerCraft_Instance* self, float fov, float time, const MethodRecord* method);
ManagedObjectHeader* PlayerCraft_ZoomRoutine(PlayerCraft_Instance* self, VexelEngine::Vector2 fovAndTime, const MethodRecord* method);
// The slow-down's punch: 5 degrees narrower over 0.1 s, held 0.5 s, back over 0.5 s.
void PlayerCraft_StartFieldOfViewPunch(PlayerCraft_Instance* self, const MethodRecord* method);
ManagedObjectHeader* PlayerCraft_FieldOfViewPunchRoutine(PlayerCraft_Instance* self, const MethodRecord* method);
// The camera's base field of view; the camera leaves the craft (so that destroying the craft
// keeps it); the stored screenshot is discarded.
void PlayerCraft_ResetCamera(PlayerCraft_Instance* self, const MethodRecord* method);
// Eases the camera onto cameraAnchor over the duration and parents it there (at once for 0 or less).
void PlayerCraft_StartCameraReturn(PlayerCraft_Instance* self, float duration, const MethodRecord* method);
ManagedObjectHeader* PlayerCraft_CameraReturnRoutine(PlayerCraft_Instance* self, float duration, const MethodRecord* method);
// The run's fly-in: waits until the craft is 10 units ahead of the camera, then returns the camera
// over 1 s (0.01 s when the world skips its intro) while the model levels out from its bank.
void PlayerCraft_StartIntro(PlayerCraft_Instance* self, const MethodRecord* method);
ManagedObjectHeader* PlayerCraft_IntroRoutine(PlayerCraft_Instance* self, const MethodRecord* method);
ManagedObjectHeader* PlayerCraft_FinishCameraRoutine(PlayerCraft_Instance* self, const MethodRecord* method);
// The run is over: controls off, the run's figures to analytics, the finish orbit, the platform's
// run boundary.
void PlayerCraft_OnRunEnded(PlayerCraft_Instance* self, const MethodRecord* method);
void PlayerCraft_SetModelVisible(PlayerCraft_Instance* self, ManagedBool visible, const MethodRecord* method);
void PlayerCraft_SetRendererGroupAEnabled(PlayerCraft_Instance* self, ManagedBool enabled, const MethodRecord* method);
void PlayerCraft_SetRendererGroupBEnabled(PlayerCraft_Instance* self, ManagedBool enabled, const MethodRecord* method);
void PlayerCraft_UpdateGroundEffect(PlayerCraft_Instance* self, const MethodRecord* method);
void PlayerCraft_UpdateRollVisual(PlayerCraft_Instance* self, float rate, const MethodRecord* method);
// A screen-colour override for the sky (tag may be null); nothing without a sky.
void PlayerCraft_RequestColorOverride(void*, ManagedString* tag, float r, float g, float b, float a, float blendIn, float duration, float blendOut,
                                      const MethodRecord* method);
void PlayerCraft_ShowRegionText(PlayerCraft_Instance* self, float lead, const MethodRecord* method);
// A text in the world ahead of the craft (at position when hasPosition is set); null without a prefab.
VexelEngine::GameObject_Instance* PlayerCraft_SpawnFloatingText(PlayerCraft_Instance* self, ManagedString* text, ManagedBool hasPosition,
                                                                VexelEngine::Vector3 position, VexelEngine::GameObject_Instance* prefab, float lead,
                                                                float angle, float colorWeight, const MethodRecord* method);
ManagedObjectHeader* PlayerCraft_WorldTitleRoutine(PlayerCraft_Instance* self, const MethodRecord* method);
ManagedObjectHeader* PlayerCraft_DelayedMessageRoutine(PlayerCraft_Instance* self, const MethodRecord* method);
void PlayerCraft_SpawnPickupEffect(PlayerCraft_Instance* self, const MethodRecord* method);
// defaultItemTexture for -1; else the item definition's texture, null when the catalog has none.
VexelEngine::Object_Instance* PlayerCraft_GetItemTexture(PlayerCraft_Instance* self, int32_t item, const MethodRecord* method);
// The routine classes of the power and camera side, defined with the craft.
void DefinePlayerCraftPowerRoutines(ManagedImage* image);
void DefinePlayerCraftCameraRoutines(ManagedImage* image);

// End of a run
// The fixed texts of a run's end.
constexpr const char* kCraftDefaultCause = "The craft was destroyed.";
constexpr const char* kCraftCausePrefix = "Destroyed by ";
constexpr const char* kCraftPowerOutCause = "The craft ran out of power.";
constexpr const char* kCraftDeathMessage = "PlayerCraft: destroyed.";
constexpr const char* kCraftModeTexts[2] = {"Touch steering: tap", "Touch steering: pressure"};
constexpr const char* kCraftPowerOutEvent = "PowerOut";
// The shield probe climbs at most this far above the crash point; with no free height below it
// the run ends as a crash.
constexpr float kCraftShieldClimbLimit = 1000.0f;
constexpr const char* kCraftNoFreeHeightMessage = "PlayerCraft: the shield found no free height; the run ends.";
// The chase camera's pose on the frame the run ends, before the finish orbit moves it: world
// position, world rotation (x, y, z, w) and vertical field of view in degrees, then the frame.
constexpr const char* kCraftEndCameraMessage = "PlayerCraft: the run ends with the camera at ";
constexpr const char* kCraftEndSunMessage = "PlayerCraft: the run ends under the sun along ";
// The chase camera's pose as the crash meets the craft, before the move that met it: the pose the
// frame before the crash's was drawn from, in the same form.
constexpr const char* kCraftCrashCameraMessage = "PlayerCraft: the crash meets the craft with the camera at ";
constexpr const char* kCraftScreenshotFailedMessage = "PlayerCraft: the screenshot could not be written to ";
// The score's stat is reported in 32 bits.
constexpr int64_t kCraftReportedScoreLimit = 2147483647;
// The craft's own layer: while it goes down after a crash it passes through the world layer.
constexpr int32_t kCraftOwnLayer = 11;
// Texture2D's 24-bit RGB format.
constexpr int32_t kCraftScreenshotFormat = 3;

// Destroys the craft with a cause (null or empty: the default text); nothing when already destroyed.
void PlayerCraft_Crash(PlayerCraft_Instance* self, ManagedString* cause, const MethodRecord* method);
void PlayerCraft_Die(PlayerCraft_Instance* self, ManagedString* cause, const MethodRecord* method);
// A step's kill: the craft's end of run, once; a craft already destroyed has ended its run.
void PlayerCraft_Kill(PlayerCraft_Instance* self, ManagedString* cause, const MethodRecord* method);
// Death by power loss, once: nothing for a craft already destroyed.
void PlayerCraft_PowerOut(PlayerCraft_Instance* self, const MethodRecord* method);
// Below the world: the session abandons the run, asked once until the next reset.
void PlayerCraft_FallOut(PlayerCraft_Instance* self, const MethodRecord* method);
// Keeps the score as the played world's best and as the period best; whether it beat the best
// (a tie does not). Nothing is kept or reported for a world without score keys.
ManagedBool PlayerCraft_RecordScore(void*, int64_t score, const MethodRecord* method);
void PlayerCraft_CaptureScreenshot(PlayerCraft_Instance* self, const MethodRecord* method);
void PlayerCraft_SaveScreenshot(PlayerCraft_Instance* self, const MethodRecord* method);
void PlayerCraft_DiscardScreenshot(PlayerCraft_Instance* self, const MethodRecord* method);
void PlayerCraft_ClearJumps(PlayerCraft_Instance* self, ManagedBool keepCount, const MethodRecord* method);
void PlayerCraft_ClearShields(PlayerCraft_Instance* self, ManagedBool keepCount, const MethodRecord* method);
ManagedString* PlayerCraft_GetDeathCause(PlayerCraft_Instance* self, const MethodRecord* method);
ManagedString* PlayerCraft_GetModeText(void*, int32_t mode, const MethodRecord* method);
void PlayerCraft_OnDisable(PlayerCraft_Instance* self, const MethodRecord* method);
void PlayerCraft_OnDestroy(PlayerCraft_Instance* self, const MethodRecord* method);
// The routines: the crash routine (started by Crash), the shield sequence (the flight's
// would-be destruction with a shield) and the warp sequence (the warp pickup and debug key).
ManagedObjectHeader* PlayerCraft_CrashRoutine(PlayerCraft_Instance* self, ManagedString* text, const MethodRecord* method);
ManagedObjectHeader* PlayerCraft_ShieldSequence(PlayerCraft_Instance* self, const MethodRecord* method);
ManagedObjectHeader* PlayerCraft_WarpSequence(PlayerCraft_Instance* self, const MethodRecord* method);
void PlayerCraft_StartShieldSequence(PlayerCraft_Instance* self, const MethodRecord* method);
void PlayerCraft_StartWarpSequence(PlayerCraft_Instance* self, const MethodRecord* method);
void DefinePlayerCraftEndRoutines(ManagedImage* image);
void DefinePlayerCraftSequenceRoutines(ManagedImage* image);

void DefinePlayerCraftClass(ManagedImage* image);
