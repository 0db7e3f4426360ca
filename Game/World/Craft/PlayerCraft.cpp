#include "Game/World/Craft/PlayerCraft.h"
#include <algorithm>
#include <cmath>
#include "Game/Core/SoundPlayer.h"
#include "Game/Core/SpawnedObject.h"
#include "Game/Core/TextTable.h"
#include "Game/Menus/RunHudScreen.h"
#include "Game/Core/AnalyticsTracker.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/HintMessages.h"
#include "Game/Core/Input/ControlActions.h"
#include "Game/Core/Input/ControlsManager.h"
#include "Game/Core/Input/TouchJoystick.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/PlanarShadow.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/ScreenController.h"
#include "Game/World/Craft/PlayerCraftRunParts.h"
#include "Game/World/Craft/RunStats.h"
#include "Game/Core/SkyController.h"
#include "Game/World/AmbientBehaviour.h"
#include "Game/World/WorldController.h"
#include "Game/World/WorldData.h"
#include "Game/World/WorldObjectDef.h"
#include "Game/Core/ProgressionRecords.h"
#include "Game/World/Steps/StepRunner.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/PhysicsReports.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Texture.h"

using namespace VexelEngine;

ManagedClassRecord PlayerCraft_Class;
ManagedClassRecord SpeedStep_Class;

namespace
{
    using Craft = PlayerCraft_Instance;

    std::string Number(float value)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%g", double(value));
        return text;
    }

    void PlayerCraft_cctor(void*, const MethodRecord*) { PlayerCraftStatics()->streakLength = 5; }

    void PlayerCraft_ctor(Craft* self, const MethodRecord*)
    {
        NullCheck(self);
        self->counterSteerFactor = 1.0f;
        self->bankEffects = NewManagedArray(ArrayClassOf(&GameObject_Class), 2);
        self->bankEffectOn = NewManagedArray(ArrayClassOf(&::Boolean_Class), 2);
        self->jumpSpeed = 100.0f;
        self->handlingSteerFactor = 1.25f;
        self->debugStepEvent = Game::Text("");
        self->power = 1.0f;
        self->targetPower = 1.0f;
        self->hoverStiffness = 50.0f;
        self->deathCause = Game::Text("");
    }

    ManagedClassRecord* const s_Float[] = {&::Single_Class};
    MethodRecord s_Cctor = MakeMethod<&PlayerCraft_cctor>(".cctor", kMethodStatic);
    MethodRecord s_Ctor = MakeMethod<&PlayerCraft_ctor>(".ctor");
    ManagedClassRecord* const s_SettingsParameter[] = {&CraftSettings_Class};
    ManagedClassRecord* const s_HitParameter[] = {&ControllerColliderHit_Class};
    ManagedClassRecord* const s_MoveTowardsParameters[] = {&::Single_Class, &::Single_Class, &::Single_Class};
    ManagedClassRecord* const s_MountParameters[] = {&Vector3_Class, &Quaternion_Class};
    ManagedClassRecord* const s_BankParameters[] = {&::Int32_Class, &::Boolean_Class};
    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
    ManagedClassRecord* const s_ResetParameters[] = {&RunStats_Class, &CraftSettings_Class};
    ManagedClassRecord* const s_PickupParameters[] = {&::Int32_Class, &AudioClip_Class};
    ManagedClassRecord* const s_MessageParameters[] = {&::String_Class, &::Int32_Class, &::Boolean_Class, &::Single_Class};
    ManagedClassRecord* const s_TwoFloats[] = {&::Single_Class, &::Single_Class};
    ManagedClassRecord* const s_Vector2[] = {&Vector2_Class};
    ManagedClassRecord* const s_OverrideParameters[] = {&::String_Class, &::Single_Class, &::Single_Class, &::Single_Class, &::Single_Class,
                                                        &::Single_Class, &::Single_Class, &::Single_Class};
    ManagedClassRecord* const s_FloatingTextParameters[] = {&::String_Class, &::Boolean_Class, &Vector3_Class, &GameObject_Class,
                                                            &::Single_Class, &::Single_Class, &::Single_Class};
    ManagedClassRecord* const s_Text[] = {&::String_Class};
    ManagedClassRecord* const s_Long[] = {&::Int64_Class};
    MethodRecord s_Methods[] = {
        WithParameterClasses(MakeMethod<&PlayerCraft_Setup>("Setup"), s_SettingsParameter),
        MakeMethod<&PlayerCraft_Update>("Update"),
        MakeMethod<&PlayerCraft_PhysicsStep>("PhysicsStep"),
        MakeMethod<&PlayerCraft_Drive>("Drive"),
        WithParameterClasses(MakeMethod<&PlayerCraft_OnControllerColliderHit>("OnControllerColliderHit"), s_HitParameter),
        MakeMethod<&PlayerCraft_GetMaxForwardSpeed>("GetMaxForwardSpeed", 0, &::Single_Class),
        MakeMethod<&PlayerCraft_GetCruiseLimit>("GetCruiseLimit", 0, &::Single_Class),
        MakeMethod<&PlayerCraft_GetStallSpeed>("GetStallSpeed", 0, &::Single_Class),
        WithParameterClasses(MakeMethod<&PlayerCraft_MoveTowards>("MoveTowards", kMethodStatic, &::Single_Class), s_MoveTowardsParameters),
        WithParameterClasses(MakeMethod<&PlayerCraft_WrapAngle>("WrapAngle", kMethodStatic, &::Single_Class), s_Float),
        MakeMethod<&PlayerCraft_GetControllerVelocity>("GetControllerVelocity", 0, &Vector3_Class),
        MakeMethod<&PlayerCraft_GetTouchSteer>("GetTouchSteer", kMethodStatic, &::Single_Class),
        WithParameterClasses(MakeMethod<&PlayerCraft_SetCameraMount>("SetCameraMount"), s_MountParameters),
        WithParameterClasses(MakeMethod<&PlayerCraft_ApplyModelScale>("ApplyModelScale"), s_Float),
        MakeMethod<&PlayerCraft_SelectBankEffectSet>("SelectBankEffectSet"),
        WithParameterClasses(MakeMethod<&PlayerCraft_SetBankEffect>("SetBankEffect"), s_BankParameters),
        WithParameterClasses(MakeMethod<&PlayerCraft_SetTargetPower>("SetTargetPower"), s_Float),
        MakeMethod<&PlayerCraft_IsFrozen>("IsFrozen", 0, &::Boolean_Class),
        MakeMethod<&PlayerCraft_IsPowerOut>("IsPowerOut", 0, &::Boolean_Class),
        MakeMethod<&PlayerCraft_GetRegionIndex>("GetRegionIndex", 0, &::Int32_Class),
        WithParameterClasses(MakeMethod<&PlayerCraft_ScaleTimeScale>("ScaleTimeScale"), s_Float),
        // Run flow, scoring, messages
        WithParameterClasses(MakeMethod<&PlayerCraft_Reset>("Reset"), s_ResetParameters),
        MakeMethod<&PlayerCraft_UpdateDistance>("UpdateDistance"),
        WithParameterClasses(MakeMethod<&PlayerCraft_AddScore>("AddScore"), s_Int),
        WithParameterClasses(MakeMethod<&PlayerCraft_AddScoreFraction>("AddScoreFraction"), s_Float),
        WithParameterClasses(MakeMethod<&PlayerCraft_OnPickup>("OnPickup"), s_PickupParameters),
        MakeMethod<&PlayerCraft_AwardStreakBonus>("AwardStreakBonus"),
        WithParameterClasses(MakeMethod<&PlayerCraft_ResetMultiplier>("ResetMultiplier"), s_Bool),
        MakeMethod<&PlayerCraft_AwardRegionBonus>("AwardRegionBonus"),
        MakeMethod<&PlayerCraft_Jump>("Jump"),
        MakeMethod<&PlayerCraft_EndBoost>("EndBoost"),
        WithParameterClasses(MakeMethod<&PlayerCraft_OnRegionReached>("OnRegionReached"), s_Int),
        WithParameterClasses(MakeMethod<&PlayerCraft_ShowMessage>("ShowMessage"), s_MessageParameters),
        MakeMethod<&PlayerCraft_BlinkMessage>(kCraftBlinkRoutine, 0, &IEnumerator_Class),
        MakeMethod<&PlayerCraft_HideMessagePanel>("HideMessagePanel"),
        MakeMethod<&PlayerCraft_StartHitRecover>("StartHitRecover"),
        WithParameterClasses(MakeMethod<&PlayerCraft_OnPauseChanged>("OnPauseChanged"), s_Bool),
        MakeMethod<&PlayerCraft_Stop>("Stop"),
        MakeMethod<&PlayerCraft_ReportTriggerGoal>("ReportTriggerGoal", kMethodStatic),
        WithParameterClasses(MakeMethod<&PlayerCraft_CanCollectPickup>("CanCollectPickup", 0, &::Boolean_Class), s_Int),
        MakeMethod<&PlayerCraft_RunDebugKeys>("RunDebugKeys"),
        MakeMethod<&PlayerCraft_RefreshJumpRow>("RefreshJumpRow"),
        MakeMethod<&PlayerCraft_RefreshShieldRow>("RefreshShieldRow"),
        MakeMethod<&PlayerCraft_RefreshMultiplierText>("RefreshMultiplierText"),
        MakeMethod<&PlayerCraft_RefreshHud>("RefreshHud"),
        MakeMethod<&PlayerCraft_GetProgressionCatalog>("GetProgressionCatalog", kMethodStatic, &ProgressionCatalog_Class),
        MakeMethod<&PlayerCraft_GetPlayerProgress>("GetPlayerProgress", kMethodStatic, &PlayerProgress_Class),
        MakeMethod<&PlayerCraft_GetJumpLevel>("GetJumpLevel", kMethodStatic, &::Int32_Class),
        MakeMethod<&PlayerCraft_GetShieldLevel>("GetShieldLevel", kMethodStatic, &::Int32_Class),
        MakeMethod<&PlayerCraft_GetCraftTier>("GetCraftTier", kMethodStatic, &::Int32_Class),
        MakeMethod<&PlayerCraft_GetJumpCount>("GetJumpCount", 0, &::Int32_Class),
        WithParameterClasses(MakeMethod<&PlayerCraft_SetJumpCount>("SetJumpCount"), s_Int),
        MakeMethod<&PlayerCraft_GetShieldCount>("GetShieldCount", 0, &::Int32_Class),
        WithParameterClasses(MakeMethod<&PlayerCraft_SetShieldCount>("SetShieldCount"), s_Int),
        MakeMethod<&PlayerCraft_GetDistance>("GetDistance", 0, &::Double_Class),
        MakeMethod<&PlayerCraft_GetScoreKeeperValue>("GetScoreKeeperValue", 0, &::Int64_Class),
        MakeMethod<&PlayerCraft_GetStreak>("GetStreak", 0, &::Int32_Class),
        MakeMethod<&PlayerCraft_GetMultiplier>("GetMultiplier", 0, &::Int32_Class),
        MakeMethod<&PlayerCraft_GetRegionCoins>("GetRegionCoins", 0, &::Int32_Class),
        MakeMethod<&PlayerCraft_GetCoins>("GetCoins", 0, &::Int32_Class),
        MakeMethod<&PlayerCraft_GetBestMultiplier>("GetBestMultiplier", 0, &::Int32_Class),
        MakeMethod<&PlayerCraft_GetBonusPoints>("GetBonusPoints", 0, &::Int32_Class),
        MakeMethod<&PlayerCraft_GetFrameDistance>("GetFrameDistance", 0, &::Double_Class),
        MakeMethod<&PlayerCraft_GetMaxSpeed>("GetMaxSpeed", 0, &::Single_Class),
        MakeMethod<&PlayerCraft_GetSoundPlayer>("GetSoundPlayer", 0, &SoundPlayer_Class),
        MakeMethod<&PlayerCraft_GetRunDuration>("GetRunDuration", 0, &::Int32_Class),
        MakeMethod<&PlayerCraft_IsAirborne>("IsAirborne", 0, &::Boolean_Class),
        MakeMethod<&PlayerCraft_IsDestroyed>("IsDestroyed", 0, &::Boolean_Class),
        MakeMethod<&PlayerCraft_GetScoreScale>("GetScoreScale", 0, &::Single_Class),
        // Power, camera and effects
        WithParameterClasses(MakeMethod<&PlayerCraft_UpdatePower>("UpdatePower"), s_Float),
        MakeMethod<&PlayerCraft_GetTargetPower>("GetTargetPower", 0, &::Single_Class),
        MakeMethod<&PlayerCraft_GetPowerDrainScale>("GetPowerDrainScale", kMethodStatic, &::Single_Class),
        MakeMethod<&PlayerCraft_PowerWarningRoutine>(kCraftPowerWarningRoutine, 0, &IEnumerator_Class),
        WithParameterClasses(MakeMethod<&PlayerCraft_SetViewMode>("SetViewMode"), s_Int),
        MakeMethod<&PlayerCraft_OnActionButton>("OnActionButton"),
        WithParameterClasses(MakeMethod<&PlayerCraft_ZoomFieldOfView>("ZoomFieldOfView"), s_TwoFloats),
        WithParameterClasses(MakeMethod<&PlayerCraft_ZoomRoutine>(kCraftZoomRoutine, 0, &IEnumerator_Class), s_Vector2),
        MakeMethod<&PlayerCraft_StartFieldOfViewPunch>("StartFieldOfViewPunch"),
        MakeMethod<&PlayerCraft_FieldOfViewPunchRoutine>(kCraftPunchRoutine, 0, &IEnumerator_Class),
        MakeMethod<&PlayerCraft_ResetCamera>("ResetCamera"),
        WithParameterClasses(MakeMethod<&PlayerCraft_StartCameraReturn>("StartCameraReturn"), s_Float),
        WithParameterClasses(MakeMethod<&PlayerCraft_CameraReturnRoutine>(kCraftCameraReturnRoutine, 0, &IEnumerator_Class), s_Float),
        MakeMethod<&PlayerCraft_StartIntro>("StartIntro"),
        MakeMethod<&PlayerCraft_IntroRoutine>(kCraftIntroRoutine, 0, &IEnumerator_Class),
        MakeMethod<&PlayerCraft_FinishCameraRoutine>(kCraftFinishCameraRoutine, 0, &IEnumerator_Class),
        MakeMethod<&PlayerCraft_OnRunEnded>("OnRunEnded"),
        WithParameterClasses(MakeMethod<&PlayerCraft_SetModelVisible>("SetModelVisible"), s_Bool),
        WithParameterClasses(MakeMethod<&PlayerCraft_SetRendererGroupAEnabled>("SetRendererGroupAEnabled"), s_Bool),
        WithParameterClasses(MakeMethod<&PlayerCraft_SetRendererGroupBEnabled>("SetRendererGroupBEnabled"), s_Bool),
        MakeMethod<&PlayerCraft_UpdateGroundEffect>("UpdateGroundEffect"),
        WithParameterClasses(MakeMethod<&PlayerCraft_UpdateRollVisual>("UpdateRollVisual"), s_Float),
        WithParameterClasses(MakeMethod<&PlayerCraft_RequestColorOverride>("RequestColorOverride", kMethodStatic), s_OverrideParameters),
        WithParameterClasses(MakeMethod<&PlayerCraft_ShowRegionText>("ShowRegionText"), s_Float),
        WithParameterClasses(MakeMethod<&PlayerCraft_SpawnFloatingText>("SpawnFloatingText", 0, &GameObject_Class), s_FloatingTextParameters),
        MakeMethod<&PlayerCraft_WorldTitleRoutine>(kCraftWorldTitleRoutine, 0, &IEnumerator_Class),
        MakeMethod<&PlayerCraft_DelayedMessageRoutine>(kCraftDelayedMessageRoutine, 0, &IEnumerator_Class),
        MakeMethod<&PlayerCraft_SpawnPickupEffect>("SpawnPickupEffect"),
        WithParameterClasses(MakeMethod<&PlayerCraft_GetItemTexture>("GetItemTexture", 0, &Texture_Class), s_Int),
        // End of a run
        WithParameterClasses(MakeMethod<&PlayerCraft_Crash>("Crash"), s_Text),
        WithParameterClasses(MakeMethod<&PlayerCraft_Die>("Die"), s_Text),
        WithParameterClasses(MakeMethod<&PlayerCraft_Kill>("Kill"), s_Text),
        MakeMethod<&PlayerCraft_PowerOut>("PowerOut"),
        MakeMethod<&PlayerCraft_FallOut>("FallOut"),
        WithParameterClasses(MakeMethod<&PlayerCraft_RecordScore>("RecordScore", kMethodStatic, &::Boolean_Class), s_Long),
        MakeMethod<&PlayerCraft_CaptureScreenshot>("CaptureScreenshot"),
        MakeMethod<&PlayerCraft_SaveScreenshot>("SaveScreenshot"),
        MakeMethod<&PlayerCraft_DiscardScreenshot>("DiscardScreenshot"),
        WithParameterClasses(MakeMethod<&PlayerCraft_ClearJumps>("ClearJumps"), s_Bool),
        WithParameterClasses(MakeMethod<&PlayerCraft_ClearShields>("ClearShields"), s_Bool),
        MakeMethod<&PlayerCraft_GetDeathCause>("GetDeathCause", 0, &::String_Class),
        WithParameterClasses(MakeMethod<&PlayerCraft_GetModeText>("GetModeText", kMethodStatic, &::String_Class), s_Int),
        MakeMethod<&PlayerCraft_OnDisable>("OnDisable"),
        MakeMethod<&PlayerCraft_OnDestroy>("OnDestroy"),
        WithParameterClasses(MakeMethod<&PlayerCraft_CrashRoutine>("CrashRoutine", 0, &IEnumerator_Class), s_Text),
        MakeMethod<&PlayerCraft_ShieldSequence>("ShieldSequence", 0, &IEnumerator_Class),
        MakeMethod<&PlayerCraft_WarpSequence>("WarpSequence", 0, &IEnumerator_Class),
        MakeMethod<&PlayerCraft_StartShieldSequence>("StartShieldSequence"),
        MakeMethod<&PlayerCraft_StartWarpSequence>("StartWarpSequence"),
    };
}

PlayerCraft_Statics* PlayerCraftStatics() { return WidgetKit::StaticsOf<PlayerCraft_Statics>(PlayerCraft_Class); }

ManagedString* CraftName(ManagedString* PlayerCraft_Statics::*slot, const char* text)
{
    ManagedString*& name = PlayerCraftStatics()->*slot;
    if (name == nullptr)
        name = Game::Text(text);
    return name;
}

ManagedBool PlayerCraft_IsFrozen(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    return self->stopped != 0 || self->frozenByShield != 0 || self->frozenByWarp != 0 ? 1 : 0;
}

ManagedBool PlayerCraft_IsPowerOut(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    return self->power <= kCraftPowerOutLevel ? 1 : 0;
}

int32_t PlayerCraft_GetRegionIndex(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    return self->regionIndex;
}

namespace
{
    Vector3 Add(Vector3 a, Vector3 b) { return Vector3_op_Addition(nullptr, a, b, nullptr); }
    Vector3 Sub(Vector3 a, Vector3 b) { return Vector3_op_Subtraction(nullptr, a, b, nullptr); }
    Vector3 Scale(Vector3 a, float d) { return Vector3_op_Multiply(nullptr, a, d, nullptr); }
    float Dot(Vector3 a, Vector3 b) { return Vector3_Dot(nullptr, a, b, nullptr); }
    float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    // Sign of 0 counts as +1, as the steering rules want.
    float Sign(float v) { return Mathf_Sign(nullptr, v, nullptr); }

    RunStats_Instance* Stats(Craft* self) { return self->stats; }
    double RunDistance(Craft* self) { return self->stats != nullptr ? self->stats->distance : 0.0; }

    GameSession_Instance* Session() { return GameSession_GetInstance(nullptr, nullptr); }

    void ReportGoal(int32_t stat, int32_t amount)
    {
        GameSession_Instance* session = Session();
        if (session != nullptr && WidgetKit::Alive(session->progression))
            ProgressionCatalog_ReportGoalEvent(session->progression, session->progress, stat, amount, nullptr);
    }

    ManagedBool HandlingEquipped()
    {
        GameSession_Instance* session = Session();
        if (session == nullptr || !WidgetKit::Alive(session->progression) || session->progress == nullptr)
            return 0;
        return ProgressionCatalog_IsItemEquipped(session->progression, session->progress, kCraftHandlingItem, nullptr);
    }

    // A world-file value the flight divides by or scales with: 0 or not finite goes back to its
    // default, named in a warning.
    void Sanitise(float& value, float fallback, const char* field)
    {
        if (value != 0.0f && std::isfinite(value))
            return;
        Game::LogWarning(std::string(kCraftSettingReplacedMessage) + field + " " + Number(value) + " -> " + Number(fallback));
        value = fallback;
    }

    Transform_Instance* ChildNamed(Craft* self, const char* name)
    {
        return Transform_Find(WidgetKit::TransformOf(self), Game::Text(name), nullptr);
    }

    void SendHitSpark(Craft* self, Vector3 point, Vector3 dir)
    {
        if (!WidgetKit::Alive(self->hitSparkPrefab))
            return;
        const Quaternion facing = Quaternion_LookRotation_Forward(nullptr, Scale(dir, -1.0f), nullptr);
        Object_Instance* spark = Object_Instantiate_PositionRotation(nullptr, self->hitSparkPrefab, point, facing, nullptr);
        auto* sparkObject = IsInst<GameObject_Instance>(spark, &GameObject_Class);
        if (sparkObject == nullptr)
            return;
        Transform_set_parent(WidgetKit::TransformOf(sparkObject), self->craftTransform, nullptr);
        Object_Destroy_Delay(nullptr, sparkObject, 4.0f, nullptr);
    }
}


namespace
{
    // On the main camera's source: the sound player needs one.
    void PlayClip(Craft* self, Object_Instance* clip) { CraftPlayOnCamera(self, clip); }

    void FireStepEvent(Craft* self, const char* name)
    {
        StepRunner_Instance* runner = StepRunner_GetInstance(nullptr, nullptr);
        if (runner != nullptr)
            StepRunner_TriggerEvent(runner, Game::Text(name), self->stepEventOwner, -1, 1, nullptr);
    }

    // Model banking, the bank effects, the camera's bank, a requested jump and the stall test.
    void BankAndCheck(Craft* self, float dt, Vector3 measured)
    {
        Transform_Instance* model = self->model;
        NullCheck(model);
        float z = PlayerCraft_WrapAngle(nullptr, Transform_get_localEulerAngles(model, nullptr).z, nullptr);
        PlayerCraft_UpdateRollVisual(self, (z - self->lastModelRoll) / dt, nullptr);
        self->lastModelRoll = z;
        const float ease = Clamp(std::fabs(z) / 60.0f, 0.0f, 1.0f);
        const float t = Clamp(dt * 5.0f, 0.0f, 1.0f);
        const float wanted = Clamp(-45.0f * self->steer * t + z * (1.0f - t), -45.0f, 45.0f);
        if (self->rolling != 0)
        {
            self->rollProgress += 2.0f * dt;
            if (self->rollProgress >= 1.0f)
            {
                // The roll ends whole, in the frame its turns add up to one: a full turn, back level.
                self->rollProgress = 1.0f;
                self->rolling = 0;
            }
            const float y = Transform_get_localEulerAngles(model, nullptr).y;
            Transform_set_localEulerAngles(model, Vector3{0.0f, y, self->rollDirection * 360.0f * self->rollProgress}, nullptr);
        }
        else
        {
            float turn = wanted - z;
            if (self->steer != 0.0f && Sign(self->steer) != Sign(turn))
                turn = (1.0f - ease) * turn;
            Transform_Rotate_XYZ(model, 0.0f, 0.0f, turn, nullptr);
        }
        const Vector3 euler = Transform_get_localEulerAngles(model, nullptr);
        Transform_set_localEulerAngles(model, Vector3{0.0f, euler.y, euler.z}, nullptr);
        z = PlayerCraft_WrapAngle(nullptr, Transform_get_localEulerAngles(model, nullptr).z, nullptr);
        const bool level = self->airborne == 0 && self->rolling == 0;
        PlayerCraft_SetBankEffect(self, 1, level && z < -kCraftBankEffectAngle ? 1 : 0, nullptr);
        PlayerCraft_SetBankEffect(self, 0, level && z > kCraftBankEffectAngle ? 1 : 0, nullptr);

        if (WidgetKit::Alive(self->cameraTransform))
        {
            const float bank = PlayerCraft_WrapAngle(nullptr, measured.z / self->settings->strafe_max_speed * 5.0f, nullptr);
            const float current = PlayerCraft_WrapAngle(nullptr, Transform_get_localEulerAngles(self->cameraTransform, nullptr).z, nullptr);
            Transform_Rotate_XYZ(self->cameraTransform, 0.0f, 0.0f, PlayerCraft_WrapAngle(nullptr, bank - self->cameraRollOffset - current, nullptr), nullptr);
        }

        RunStats_Instance* stats = self->stats;
        if (stats != nullptr && stats->jumps >= 1 && self->jumpRequested != 0)
        {
            PlayerCraft_Jump(self, nullptr);
            self->jumpRequested = 0;
        }

        // The hint, once a run, when the in-run display stays hidden past 500 units: sent every
        // step it would keep restarting the display's message and never let it expire.
        if (self->hintSent == 0 && RunDistance(self) > kCraftHintDistance && WidgetKit::Alive(self->hud) &&
            GameObject_get_activeInHierarchy(WidgetKit::GameObjectOf(self->hud), nullptr) == 0)
        {
            CraftSendToMenu(kRunHudPauseHintMessage);
            ProgressionCatalog_Instance* catalog = PlayerCraft_GetProgressionCatalog(nullptr, nullptr);
            PlayerProgress_Instance* progress = PlayerCraft_GetPlayerProgress(nullptr, nullptr);
            if (catalog != nullptr && progress != nullptr && ProgressionCatalog_GetStat(catalog, progress, kCraftRunStartedEvent, 1, nullptr) <= 1)
                HintMessages_Show(nullptr, 0, nullptr);
            self->hintSent = 1;
        }

        if (RunDistance(self) > 5.0 && CharacterController_get_velocity(self->controller, nullptr).x < PlayerCraft_GetStallSpeed(self, nullptr) &&
            self->invulnerable == 0 && self->frozenByShield == 0 && self->destroyed == 0 && self->targetPower > 0.0f)
        {
            if (stats != nullptr && stats->shields >= 1)
                PlayerCraft_StartShieldSequence(self, nullptr);
            else
            {
                Game::Log(kCraftStallMessage);
                self->velocity = Vector3{0.0f, 0.0f, 0.0f};
                PlayerCraft_Crash(self, nullptr, nullptr);
            }
        }
    }
}

void PlayerCraft_Setup(Craft* self, CraftSettings_Instance* settings, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = Session();
    if (Debug_get_isDebugBuild(nullptr, nullptr) != 0)
        Game::Log(kCraftSetupMessage);
    if (session == nullptr || !WidgetKit::Alive(session->progression))
        Game::Log(kCraftNoCatalogMessage);
    if (session == nullptr || session->progress == nullptr)
        Game::Log(kCraftNoProgressMessage);
    NullCheck(settings);
    Sanitise(settings->max_speed, kCraftDefaultMaxSpeed, "max_speed");
    Sanitise(settings->strafe_max_speed, kCraftDefaultStrafeMaxSpeed, "strafe_max_speed");
    Sanitise(settings->player_scale, kCraftDefaultPlayerScale, "player_scale");

    self->craftTransform = WidgetKit::TransformOf(self);
    NullCheck(session);
    session->craft = self;
    self->controller = WidgetKit::FindComponent<CharacterController_Instance>(WidgetKit::GameObjectOf(self), &CharacterController_Class);
    NullCheck(self->controller);
    self->stepEventOwner = static_cast<SpawnedObject_Instance*>(
        GameObject_AddComponent(WidgetKit::GameObjectOf(self), TypeFromHandle(&SpawnedObject_Class), nullptr));
    self->settings = settings;

    self->hud = session->menuHub != nullptr ? session->menuHub->runHud : nullptr;
    // The flight banks a camera only when there is one; a scene without one still flies.
    Camera_Instance* camera = Camera_get_main(nullptr, nullptr);
    if (WidgetKit::Alive(camera))
    {
        self->baseFieldOfView = Camera_get_fieldOfView(camera, nullptr);
        self->baseAspect = Camera_get_aspect(camera, nullptr);
        self->cameraTransform = WidgetKit::TransformOf(camera);
    }
    self->hoverHeight = settings->float_height;

    GameSession_GetStartPose(session, &self->cameraRestPosition, &self->cameraRestRotation, nullptr);

    self->pickupSource = static_cast<AudioSource_Instance*>(
        GameObject_AddComponent(WidgetKit::GameObjectOf(self), TypeFromHandle(&AudioSource_Class), nullptr));
    self->soundPlayer = IsInst<SoundPlayer_Instance>(session->soundPlayer, &SoundPlayer_Class);
    if (ScreenController_Instance* screen = ScreenController_GetInstance(nullptr, nullptr))
        screen->craft = self;

    if (WidgetKit::Alive(self->groundEffectPrefab))
        self->groundEffect = IsInst<GameObject_Instance>(Object_Instantiate(nullptr, self->groundEffectPrefab, nullptr), &GameObject_Class);

    // 7. The craft's ambient behaviour, pointed at the scene or switched off by graphics tier.
    WorldData_Instance* world = CraftCurrentWorld();
    if (world != nullptr && world->showBaseObject != 0)
        if (WorldController_Instance* controller = CraftOwnWorldController())
            WorldController_ConfigureAmbient(controller, WidgetKit::FindComponent<MonoBehaviour_Instance>(WidgetKit::GameObjectOf(self), &AmbientBehaviour_Class),
                                             IsInst<GameObject_Instance>(self->effectTarget, &GameObject_Class), nullptr);

    const float height = CharacterController_get_height(self->controller, nullptr);
    self->controllerGrowth = settings->player_scale * height * 0.5f - height * 0.5f;
    PlayerCraft_ApplyModelScale(self, settings->player_scale, nullptr);
    CharacterController_set_height(self->controller, height * settings->player_scale, nullptr);
    CharacterController_set_radius(self->controller, CharacterController_get_radius(self->controller, nullptr) * settings->player_scale, nullptr);

    PlayerCraft_SelectBankEffectSet(self, nullptr);

    int32_t mode = SaveData_GetInt(nullptr, Game::Text(kSaveKeyPressureTouch), 1, nullptr);
    if (Input_get_touchPressureSupported(nullptr, nullptr) == 0)
        mode = 0;
    session->pressureTouchOption = mode;

    // The planar shadow the craft carries falls from the sky's own sun (the start-up makes the sky
    // from its prefab, so the craft's prefab cannot name it) onto the session's ground plane, for
    // the main camera; without any of the three it stays as it is.
    if (auto* shadow = WidgetKit::FindComponent<PlanarShadow_Instance>(WidgetKit::GameObjectOf(self), &PlanarShadow_Class))
    {
        auto* sky = IsInst<SkyController_Instance>(session->sky, &SkyController_Class);
        if (sky != nullptr && WidgetKit::Alive(sky->sunLight) && WidgetKit::Alive(session->groundPlaneObject) && WidgetKit::Alive(camera))
        {
            shadow->light = sky->sunLight;
            shadow->plane = WidgetKit::TransformOf(session->groundPlaneObject);
            shadow->camera = camera;
        }
    }
}

float PlayerCraft_MoveTowards(void*, float current, float target, float maxDelta, const MethodRecord*)
{
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

float PlayerCraft_WrapAngle(void*, float angle, const MethodRecord*)
{
    // Bounded: an angle of any size comes back in one step.
    if (!std::isfinite(angle))
        return angle;
    if (angle < -180.0f || angle > 180.0f)
    {
        angle = std::fmod(angle, 360.0f);
        if (angle > 180.0f)
            angle -= 360.0f;
        else if (angle < -180.0f)
            angle += 360.0f;
    }
    return angle;
}

float PlayerCraft_GetMaxForwardSpeed(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->settings);
    const float region = float(PlayerCraft_GetRegionIndex(self, nullptr));
    return std::min(self->speedCap, self->settings->max_speed * (region * self->settings->speed_increase_per_region + 1.0f));
}

float PlayerCraft_GetCruiseLimit(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->settings);
    const float region = float(PlayerCraft_GetRegionIndex(self, nullptr));
    return std::min(self->speedCap, self->cruiseSpeed * (region * self->settings->speed_increase_per_region + 1.0f));
}

float PlayerCraft_GetStallSpeed(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->settings);
    return self->settings->max_speed * 0.1f;
}

Vector3 PlayerCraft_GetControllerVelocity(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    return CharacterController_get_velocity(self->controller, nullptr);
}

float PlayerCraft_GetTouchSteer(void*, const MethodRecord*)
{
    GameSession_Instance* session = Session();
    const float width = float(VEXEL_ICALL(Screen_get_width)());
    if (width <= 0.0f)
        return 0.0f;
    auto sideOf = [width](float x) { return Clamp((x / width - 0.5f) * 2.0f, -1.0f, 1.0f); };
    if (session != nullptr && session->pressureTouchOption == 1)
    {
        const int32_t count = Input_get_touchCount(nullptr, nullptr);
        if (count <= 0)
            return 0.0f;
        float sum = 0.0f;
        for (int32_t i = 0; i < count; ++i)
        {
            Touch touch = Input_GetTouch(nullptr, i, nullptr);
            const float most = Touch_get_maximumPossiblePressure(&touch, nullptr) * 0.75f;
            float p = most > 0.0f ? std::min(Touch_get_pressure(&touch, nullptr) / most, 1.0f) : 1.0f;
            if (sideOf(Touch_get_position(&touch, nullptr).x) < 0.0f)
                p = -p;
            sum += p;
        }
        return sum / float(count);
    }
    if (Input_GetMouseButton(nullptr, 0, nullptr) == 0)
        return 0.0f;
    const float side = sideOf(Input_get_mousePosition(nullptr, nullptr).x);
    return side > 0.0f ? std::min(side / 0.6f, 1.0f) : std::max(side / 0.6f, -1.0f);
}

void PlayerCraft_SetCameraMount(Craft* self, Vector3 position, Quaternion rotation, const MethodRecord*)
{
    NullCheck(self);
    Transform_Instance* mount = ChildNamed(self, kCraftCameraMountName);
    NullCheck(mount);
    Transform_set_localPosition(mount, position, nullptr);
    Transform_set_localRotation(mount, rotation, nullptr);
}

void PlayerCraft_ApplyModelScale(Craft* self, float scale, const MethodRecord*)
{
    NullCheck(self);
    Transform_Instance* model = ChildNamed(self, kCraftModelChildName);
    NullCheck(model);
    const float s = 2.0f * Clamp(scale, 0.05f, 5.0f);
    Transform_set_localScale(model, Vector3{s, s, s}, nullptr);
}

void PlayerCraft_SelectBankEffectSet(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    // Set B when the world controller's current world uses its alternate base, else set A.
    WorldData_Instance* world = CraftCurrentWorld();
    ManagedArray* from = world != nullptr && world->useAlternateBase != 0 ? self->bankEffectsB : self->bankEffectsA;
    NullCheck(from);
    NullCheck(self->bankEffects);
    for (int32_t i = 0; i < 2; ++i)
        ArrayStoreReference(self->bankEffects, i, ArrayElement<GameObject_Instance*>(from, i));
}

void PlayerCraft_SetBankEffect(Craft* self, int32_t side, ManagedBool on, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->bankEffectOn);
    if ((ArrayElement<ManagedBool>(self->bankEffectOn, side) != 0) == (on != 0))
        return;
    GameObject_Instance* effect = ArrayElement<GameObject_Instance*>(self->bankEffects, side);
    if (WidgetKit::Alive(effect))
        GameObject_SetActive(effect, on, nullptr);
    ArrayElement<ManagedBool>(self->bankEffectOn, side) = on != 0 ? 1 : 0;
}

void PlayerCraft_Drive(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    CraftSettings_Instance* settings = self->settings;
    NullCheck(settings);
    const float dt = VEXEL_ICALL(Time_get_deltaTime)();
    float accel = self->forwardAcceleration;
    const float cruise = PlayerCraft_GetCruiseLimit(self, nullptr);
    float sa = settings->strafe_acceleration;
    const float smax = settings->strafe_max_speed;
    const float sf = settings->strafe_friction;
    Transform_Instance* own = self->craftTransform;
    NullCheck(own);
    const Vector3 forward = Transform_get_forward(own, nullptr);
    const Vector3 right = Transform_get_right(own, nullptr);
    const float fwd = Dot(self->velocity, forward);
    const float ratio = fwd / settings->max_speed;

    if (self->boostTimer > 0.0f)
    {
        self->boostTimer -= dt;
        accel *= self->boostAccelFactor;
        if (self->boostTimer <= 0.0f)
            PlayerCraft_EndBoost(self, nullptr);
    }
    const float maxFactor = ratio <= 1.0f ? ratio : 1.0f + 0.5f * (ratio - 1.0f);
    const float accelFactor = ratio <= 1.0f ? ratio : 1.0f + 0.2f * (ratio - 1.0f);
    sa *= accelFactor;
    if (Debug_get_isDebugBuild(nullptr, nullptr) != 0 && Input_GetKeyInt(nullptr, kCraftLeftShiftKey, nullptr) != 0)
        sa *= 2.0f;

    float s = 0.0f;
    if (IsTouchPlatform())
        s = PlayerCraft_GetTouchSteer(nullptr, nullptr);
    if (s == 0.0f)
    {
        s = Clamp(ControlsManager_GetAxis(nullptr, MenuHubSteerAxisName(), nullptr) / 0.95f, -1.0f, 1.0f);
        if (RunStats_Instance* stats = Stats(self))
        {
            if (s > 0.05f)
                stats->steeredRight = 1;
            if (s < -0.05f)
                stats->steeredLeft = 1;
        }
        if (s != 0.0f && std::fabs(s) < 1.0f && self->analogSteerLogged == 0)
        {
            AnalyticsTracker_LogEvent(nullptr, Game::Text(kCraftAnalyticsCategory), Game::Text(kCraftAnalogSteerEvent), Game::Text(""), 0, nullptr);
            self->analogSteerLogged = 1;
        }
    }

    const float lat = -CharacterController_get_velocity(self->controller, nullptr).z / smax;
    if (self->rolling == 0 && Sign(s) != Sign(lat) && std::fabs(lat - s) > 1.8f)
    {
        self->rolling = 1;
        self->rollProgress = 0.0f;
        self->rollDirection = -Sign(s);
        if (RunStats_Instance* stats = Stats(self))
            stats->regionRolls += 1;
        ReportGoal(24, 1);
        ReportGoal(29, 1);
    }

    if (RunDistance(self) < 10.0 || self->introActive != 0)
        s = 0.0f;

    const float newFwd = std::min(fwd + accel * dt, cruise);
    float latSpeed = Dot(self->velocity, right);
    self->steer = s;
    if (HandlingEquipped() != 0)
        self->steer = s * self->handlingSteerFactor;
    const float damping = 1.0f - dt * (sf * ratio * (1.0f - std::min(std::fabs(s), 1.0f)));
    latSpeed *= damping;
    const float limit = smax * maxFactor;
    const float r = limit != 0.0f ? std::min(std::fabs(latSpeed / limit), 1.0f) : 1.0f;
    float factor = 1.0f;
    if (std::fabs(self->steer) > 0.05f && std::fabs(latSpeed) > 0.01f && Sign(self->steer) != Sign(latSpeed))
        factor = 1.0f + r * self->counterSteerFactor;
    else if (r > 0.01f)
        factor = std::sqrt(1.0f - r * r);
    latSpeed += self->steer * factor * sa * dt;
    latSpeed = Clamp(latSpeed, -std::fabs(limit), std::fabs(limit));
    self->velocity = Add(Add(Scale(forward, newFwd), Scale(right, latSpeed)), Vector3{0.0f, self->velocity.y, 0.0f});
}

void PlayerCraft_PhysicsStep(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    const float dt = VEXEL_ICALL(Time_get_deltaTime)();
    CraftSettings_Instance* settings = self->settings;
    if (settings == nullptr || dt == 0.0f)
        return;
    self->impactHeat = std::max(0.0f, self->impactHeat - dt);
    if (self->boostTimer <= 0.0f)
    {
        NullCheck(self->speedSteps);
        auto* step = ArrayElement<SpeedStep_Instance*>(self->speedSteps, self->speedStepIndex);
        NullCheck(step);
        self->targetSpeed = settings->max_speed * step->speedFactor;
    }
    if (PlayerCraft_IsFrozen(self, nullptr) != 0)
        return;
    if (self->targetSpeed != self->cruiseSpeed)
        self->cruiseSpeed = PlayerCraft_MoveTowards(nullptr, self->cruiseSpeed, self->targetSpeed,
                                                    dt * (self->targetSpeed >= self->cruiseSpeed ? 200.0f : 50.0f), nullptr);
    if (self->destroyed == 0 && self->controlsEnabled != 0)
        PlayerCraft_Drive(self, nullptr);

    // The hover spring.
    Transform_Instance* own = self->craftTransform;
    NullCheck(own);
    NullCheck(self->controller);
    Vector3 g = Physics_get_gravity(nullptr, nullptr);
    const float height = CharacterController_get_height(self->controller, nullptr);
    const float reach = self->hoverHeight + height * 0.5f;
    Vector3 position = Transform_get_position(own, nullptr);
    float ground = std::fabs(position.y);
    if (position.y != 0.0f)
    {
        const Vector3 origin{position.x, position.y + CharacterController_get_center(self->controller, nullptr).y, position.z};
        RaycastHit hit{};
        if (Physics_Raycast_Hit(nullptr, origin, Vector3{0.0f, -1.0f, 0.0f}, &hit, std::fabs(position.y), kCraftHoverLayers, nullptr) != 0)
            ground = hit.m_Distance;
    }
    const float gap = ground - reach;
    float lift = gap < 0.0f ? Clamp(-gap * self->hoverStiffness - self->hoverStiffness * self->velocity.y, 0.0f, 100.0f) : 0.0f;
    if (self->introActive != 0 && self->destroyed == 0)
    {
        position.y = reach;
        Transform_set_position(own, position, nullptr);
        g = Vector3{0.0f, 0.0f, 0.0f};
        lift = 0.0f;
    }
    self->airborne = gap > 1.0f ? 1 : 0;
    self->velocity = Add(self->velocity, Scale(Add(g, Vector3{0.0f, lift, 0.0f}), dt));

    // The move: never below 0.65 of the reach.
    Vector3 step = Scale(self->velocity, dt);
    const float under = position.y + step.y - 0.65f * reach;
    if (under < 0.0f)
        step.y -= under;
    const Vector3 before = position;
    CharacterController_Move(self->controller, step, nullptr);
    const Vector3 after = Transform_get_position(own, nullptr);
    const Vector3 measured = Scale(Sub(after, before), 1.0f / dt);
    if (measured.y > self->velocity.y)
        self->velocity.y = measured.y;

    PlayerCraft_UpdateGroundEffect(self, nullptr);

    if (self->controlsEnabled != 0 && self->introActive == 0)
        BankAndCheck(self, dt, measured);

    if (Transform_get_position(own, nullptr).y < kCraftFallLimit)
    {
        PlayerCraft_FallOut(self, nullptr);
    }
    self->jumpRequested = 0;
}

void PlayerCraft_OnControllerColliderHit(Craft* self, ControllerColliderHit_Instance* hit, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(hit);
    const Vector3 normal = ControllerColliderHit_get_normal(hit, nullptr);
    if (Dot(normal, Vector3{0.0f, 1.0f, 0.0f}) > kCraftFlatContactCosine)
        return;
    if (self->destroyed != 0 || self->stopped != 0)
        return;
    // A piece the world controller spawned carries its template tag in place of the prefab's own,
    // so a course piece counts as an obstacle as well as an object tagged as one. The template tag
    // is compared as text: a scene without a world need not define it.
    GameObject_Instance* other = ControllerColliderHit_get_gameObject(hit, nullptr);
    if (!WidgetKit::Alive(other) || (GameObject_CompareTag(other, Game::Text(kCraftObstacleTag), nullptr) == 0 &&
                                     !StringEqualsUtf8(GameObject_get_tag(other, nullptr), kWorldTemplateTag)))
        return;
    if (RunDistance(self) <= 10.0)
        return;
    const float now = VEXEL_ICALL(Time_get_time)();
    Transform_Instance* own = self->craftTransform;
    NullCheck(own);
    NullCheck(self->controller);
    const Vector3 centre = Transform_TransformPoint(own, CharacterController_get_center(self->controller, nullptr), nullptr);
    Vector3 toHit = Sub(ControllerColliderHit_get_point(hit, nullptr), centre);
    toHit.y = 0.0f;
    const Vector3 dir = Vector3_get_normalized(&toHit, nullptr);
    const Vector3 heading = Vector3_get_normalized(&self->velocity, nullptr);
    const float forwardBefore = Dot(self->velocity, Transform_get_forward(own, nullptr));
    bool bounce = true;
    if (Dot(dir, heading) > 0.75f || self->impactHeat > 0.2f)
    {
        const Vector3 forward = Transform_get_forward(own, nullptr);
        const Vector3 low = Sub(Transform_get_position(own, nullptr), Vector3{2.0f, 0.0f, 0.0f});
        const Vector3 high = Add(low, Vector3{0.0f, CharacterController_get_height(self->controller, nullptr) * 0.5f, 0.0f});
        const bool blocked = Physics_Raycast(nullptr, low, forward, 8.0f, kCraftCrashLayers, 0, nullptr) != 0 ||
                             Physics_Raycast(nullptr, high, forward, 8.0f, kCraftCrashLayers, 0, nullptr) != 0;
        if (blocked && self->invulnerable == 0 && self->frozenByShield == 0)
        {
            if (self->stats != nullptr && self->stats->shields >= 1)
                PlayerCraft_StartShieldSequence(self, nullptr);
            else
            {
                // The cause is the name of the obstacle's world definition, when it has one.
                WorldController_Instance* world = CraftWorldController();
                WorldObjectDef_Instance* definition = world != nullptr ? WorldController_FindDefinitionOf(world, other, nullptr) : nullptr;
                // The move that met the obstacle has not yet placed the craft: its camera still
                // stands where the frame before was drawn from.
                const std::string pose = PlayerCraft_DescribeCameraPose();
                if (!pose.empty())
                    Game::Log(std::string(kCraftCrashCameraMessage) + pose);
                PlayerCraft_Crash(self, definition != nullptr ? definition->name : nullptr, nullptr);
                PlayClip(self, self->crashClip);
                // A white flash of the whole screen, fading out over 1.5 s.
                PlayerCraft_RequestColorOverride(nullptr, nullptr, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.5f, nullptr);
                bounce = false;
            }
        }
    }
    if (bounce)
    {
        const Vector3 reflected = Vector3_Reflect(nullptr, self->velocity, Scale(dir, -1.0f), nullptr);
        self->velocity = Add(Scale(reflected, 0.2f), Scale(self->velocity, 0.8f));
        if (self->velocity.y > self->jumpSpeed)
        {
            if (Debug_get_isDebugBuild(nullptr, nullptr) != 0)
                Game::Log(kCraftBounceCappedMessage);
            self->velocity.y = self->jumpSpeed;
        }
    }
    self->impactHeat += 0.1f;
    if (now - self->lastHitTime < 0.1f || self->frozenByShield != 0)
        return;
    self->lastHitTime = now;
    ReportGoal(4, 1);
    if (self->destroyed == 0)
        PlayClip(self, self->hitClip);
    FireStepEvent(self, self->destroyed != 0 ? kCraftDestroyedScrapeEvent : kCraftScrapeEvent);
    if (Dot(self->velocity, Transform_get_forward(own, nullptr)) < 0.8f * forwardBefore)
    {
        GameSession_Instance* session = Session();
        if (session != nullptr && WidgetKit::Alive(session->sky))
            if (auto* sky = IsInst<SkyController_Instance>(session->sky, &SkyController_Class))
                SkyController_AdvanceSunSlightly(sky, nullptr);
    }
    SendHitSpark(self, ControllerColliderHit_get_point(hit, nullptr), dir);
    PlayerCraft_StartHitRecover(self, nullptr);
}

void DefinePlayerCraftClass(ManagedImage* image)
{
    ManagedClassBuilder(image, SpeedStep_Class, "", "SpeedStep", &::Object_Class, sizeof(SpeedStep_Instance))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("speedFactor", offsetof(SpeedStep_Instance, speedFactor), kTypeR4, &::Single_Class);
    using T = PlayerCraft_Instance;
    using S = PlayerCraft_Statics;
    ManagedClassBuilder builder(image, PlayerCraft_Class, "", "PlayerCraft", &MonoBehaviour_Class, sizeof(T));
    builder
        .Field("forwardAcceleration", offsetof(T, forwardAcceleration), kTypeR4, &::Single_Class)
        .Field("hoverHeight", offsetof(T, hoverHeight), kTypeR4, &::Single_Class)
        .Field("airborne", offsetof(T, airborne), kTypeBoolean, &::Boolean_Class)
        .Field("speedCap", offsetof(T, speedCap), kTypeR4, &::Single_Class)
        .Field("cruiseSpeed", offsetof(T, cruiseSpeed), kTypeR4, &::Single_Class)
        .Field("targetSpeed", offsetof(T, targetSpeed), kTypeR4, &::Single_Class)
        .Field("distanceScoreFactor", offsetof(T, distanceScoreFactor), kTypeR4, &::Single_Class)
        .Field("counterSteerFactor", offsetof(T, counterSteerFactor), kTypeR4, &::Single_Class)
        .Field("model", offsetof(T, model), kTypeClass, &Transform_Class)
        .Field("effectTarget", offsetof(T, effectTarget), kTypeClass, &::Object_Class)
        .Field("powerGauge", offsetof(T, powerGauge), kTypeClass, &Renderer_Class)
        .Field("bodyRenderer", offsetof(T, bodyRenderer), kTypeClass, &Renderer_Class)
        .Field("handlingVisual", offsetof(T, handlingVisual), kTypeClass, &GameObject_Class)
        .Field("bodyMaterial", offsetof(T, bodyMaterial), kTypeClass, &Material_Class)
        .Field("powerWarningClip", offsetof(T, powerWarningClip), kTypeClass, &AudioClip_Class)
        .Field("shieldClip", offsetof(T, shieldClip), kTypeClass, &AudioClip_Class)
        .Field("streakBonusClip", offsetof(T, streakBonusClip), kTypeClass, &AudioClip_Class)
        .Field("pickupClipA", offsetof(T, pickupClipA), kTypeClass, &AudioClip_Class)
        .Field("pickupClipB", offsetof(T, pickupClipB), kTypeClass, &AudioClip_Class)
        .Field("pickupClipIndex", offsetof(T, pickupClipIndex), kTypeI4, &::Int32_Class)
        .Field("engineSource", offsetof(T, engineSource), kTypeClass, &AudioSource_Class)
        .Field("powerOutColor", offsetof(T, powerOutColor), kTypeValueType, &Color_Class)
        .Field("rollReceiver", offsetof(T, rollReceiver), kTypeClass, &Component_Class)
        .Field("rollRenderer", offsetof(T, rollRenderer), kTypeClass, &Renderer_Class)
        .Field("rollMaterial", offsetof(T, rollMaterial), kTypeClass, &Material_Class)
        .Field("smoothedRoll", offsetof(T, smoothedRoll), kTypeR4, &::Single_Class)
        .Field("craftTransform", offsetof(T, craftTransform), kTypeClass, &Transform_Class)
        .Field("cameraTransform", offsetof(T, cameraTransform), kTypeClass, &Transform_Class)
        .Field("cameraAnchor", offsetof(T, cameraAnchor), kTypeClass, &Transform_Class)
        .Field("hitSparkPrefab", offsetof(T, hitSparkPrefab), kTypeClass, &GameObject_Class)
        .Field("pickupEffectPrefab", offsetof(T, pickupEffectPrefab), kTypeClass, &GameObject_Class)
        .Field("hud", offsetof(T, hud), kTypeClass, &RunHudScreen_Class)
        .Field("groundEffectPrefab", offsetof(T, groundEffectPrefab), kTypeClass, &GameObject_Class)
        .Field("groundEffect", offsetof(T, groundEffect), kTypeClass, &GameObject_Class)
        .Field("bankEffectsA", offsetof(T, bankEffectsA), kTypeSzArray, ArrayClassOf(&GameObject_Class))
        .Field("bankEffectsB", offsetof(T, bankEffectsB), kTypeSzArray, ArrayClassOf(&GameObject_Class))
        .Field("bankEffects", offsetof(T, bankEffects), kTypeSzArray, ArrayClassOf(&GameObject_Class))
        .Field("bankEffectOn", offsetof(T, bankEffectOn), kTypeSzArray, ArrayClassOf(&::Boolean_Class))
        .Field("settings", offsetof(T, settings), kTypeClass, &CraftSettings_Class)
        .Field("controllerGrowth", offsetof(T, controllerGrowth), kTypeR4, &::Single_Class)
        .Field("impactHeat", offsetof(T, impactHeat), kTypeR4, &::Single_Class)
        .Field("rendererGroupA", offsetof(T, rendererGroupA), kTypeSzArray, ArrayClassOf(&Renderer_Class))
        .Field("rendererGroupB", offsetof(T, rendererGroupB), kTypeSzArray, ArrayClassOf(&Renderer_Class))
        .Field("jumpIndicator", offsetof(T, jumpIndicator), kTypeClass, &Renderer_Class)
        .Field("shieldIndicator", offsetof(T, shieldIndicator), kTypeClass, &Renderer_Class)
        .Field("shieldEffectPrefab", offsetof(T, shieldEffectPrefab), kTypeClass, &GameObject_Class)
        .Field("frozenByShield", offsetof(T, frozenByShield), kTypeBoolean, &::Boolean_Class)
        .Field("frozenByWarp", offsetof(T, frozenByWarp), kTypeBoolean, &::Boolean_Class)
        .Field("warpEffectPrefab", offsetof(T, warpEffectPrefab), kTypeClass, &GameObject_Class)
        .Field("boostDuration", offsetof(T, boostDuration), kTypeR4, &::Single_Class)
        .Field("boostSpeedFactor", offsetof(T, boostSpeedFactor), kTypeR4, &::Single_Class)
        .Field("boostAccelFactor", offsetof(T, boostAccelFactor), kTypeR4, &::Single_Class)
        .Field("boostTimer", offsetof(T, boostTimer), kTypeR4, &::Single_Class)
        .Field("jumpSpeed", offsetof(T, jumpSpeed), kTypeR4, &::Single_Class)
        .Field("floatingTextPrefab", offsetof(T, floatingTextPrefab), kTypeClass, &GameObject_Class)
        .Field("worldTitlePrefab", offsetof(T, worldTitlePrefab), kTypeClass, &GameObject_Class)
        .Field("crashEffectPrefab", offsetof(T, crashEffectPrefab), kTypeClass, &GameObject_Class)
        .Field("crashSmokePrefab", offsetof(T, crashSmokePrefab), kTypeClass, &GameObject_Class)
        .Field("crashEffect", offsetof(T, crashEffect), kTypeClass, &GameObject_Class)
        .Field("invulnerable", offsetof(T, invulnerable), kTypeBoolean, &::Boolean_Class)
        .Field("worldTitleSource", offsetof(T, worldTitleSource), kTypeClass, &RandomTextPicker_Class)
        .Field("cameraRestPosition", offsetof(T, cameraRestPosition), kTypeValueType, &Vector3_Class)
        .Field("cameraRestRotation", offsetof(T, cameraRestRotation), kTypeValueType, &Quaternion_Class)
        .Field("handlingSteerFactor", offsetof(T, handlingSteerFactor), kTypeR4, &::Single_Class)
        .Field("rollProgress", offsetof(T, rollProgress), kTypeR4, &::Single_Class)
        .Field("rolling", offsetof(T, rolling), kTypeBoolean, &::Boolean_Class)
        .Field("rollDirection", offsetof(T, rollDirection), kTypeR4, &::Single_Class)
        .Field("lastModelRoll", offsetof(T, lastModelRoll), kTypeR4, &::Single_Class)
        .Field("baseFieldOfView", offsetof(T, baseFieldOfView), kTypeR4, &::Single_Class)
        .Field("baseAspect", offsetof(T, baseAspect), kTypeR4, &::Single_Class)
        .Field("debugStepEvent", offsetof(T, debugStepEvent), kTypeString, &::String_Class)
        .Field("stats", offsetof(T, stats), kTypeClass, &RunStats_Class)
        .Field("soundPlayer", offsetof(T, soundPlayer), kTypeClass, &SoundPlayer_Class)
        .Field("hitClip", offsetof(T, hitClip), kTypeClass, &AudioClip_Class)
        .Field("crashClip", offsetof(T, crashClip), kTypeClass, &AudioClip_Class)
        .Field("jumpClip", offsetof(T, jumpClip), kTypeClass, &AudioClip_Class)
        .Field("pickupSource", offsetof(T, pickupSource), kTypeClass, &AudioSource_Class)
        .Field("controller", offsetof(T, controller), kTypeClass, &CharacterController_Class)
        .Field("velocity", offsetof(T, velocity), kTypeValueType, &Vector3_Class)
        .Field("nightReported", offsetof(T, nightReported), kTypeBoolean, &::Boolean_Class)
        .Field("speedSteps", offsetof(T, speedSteps), kTypeSzArray, ArrayClassOf(&SpeedStep_Class))
        .Field("power", offsetof(T, power), kTypeR4, &::Single_Class)
        .Field("speedStepIndex", offsetof(T, speedStepIndex), kTypeI4, &::Int32_Class)
        .Field("targetPower", offsetof(T, targetPower), kTypeR4, &::Single_Class)
        .Field("lowPowerTime", offsetof(T, lowPowerTime), kTypeR4, &::Single_Class)
        .Field("jumpRequested", offsetof(T, jumpRequested), kTypeBoolean, &::Boolean_Class)
        .Field("messageSerial", offsetof(T, messageSerial), kTypeI4, &::Int32_Class)
        .Field("controlsEnabled", offsetof(T, controlsEnabled), kTypeBoolean, &::Boolean_Class)
        .Field("delayedMessageSent", offsetof(T, delayedMessageSent), kTypeBoolean, &::Boolean_Class)
        .Field("destroyed", offsetof(T, destroyed), kTypeBoolean, &::Boolean_Class)
        .Field("stopped", offsetof(T, stopped), kTypeBoolean, &::Boolean_Class)
        .Field("jumpBlockedUntil", offsetof(T, jumpBlockedUntil), kTypeR4, &::Single_Class)
        .Field("introActive", offsetof(T, introActive), kTypeBoolean, &::Boolean_Class)
        .Field("hintSent", offsetof(T, hintSent), kTypeBoolean, &::Boolean_Class)
        .Field("cameraRollOffset", offsetof(T, cameraRollOffset), kTypeR4, &::Single_Class)
        .Field("steer", offsetof(T, steer), kTypeR4, &::Single_Class)
        .Field("currentMessage", offsetof(T, currentMessage), kTypeString, &::String_Class)
        .Field("messagePriority", offsetof(T, messagePriority), kTypeI4, &::Int32_Class)
        .Field("lastHitTime", offsetof(T, lastHitTime), kTypeR4, &::Single_Class)
        .Field("analogSteerLogged", offsetof(T, analogSteerLogged), kTypeBoolean, &::Boolean_Class)
        .Field("itemProjectorA", offsetof(T, itemProjectorA), kTypeClass, &Projector_Class)
        .Field("itemProjectorB", offsetof(T, itemProjectorB), kTypeClass, &Projector_Class)
        .Field("itemProjectorMaterialA", offsetof(T, itemProjectorMaterialA), kTypeClass, &Material_Class)
        .Field("itemProjectorMaterialB", offsetof(T, itemProjectorMaterialB), kTypeClass, &Material_Class)
        .Field("defaultItemTexture", offsetof(T, defaultItemTexture), kTypeClass, &Texture_Class)
        .Field("stepEventOwner", offsetof(T, stepEventOwner), kTypeClass, &SpawnedObject_Class)
        .Field("runDuration", offsetof(T, runDuration), kTypeI4, &::Int32_Class)
        .Field("hoverStiffness", offsetof(T, hoverStiffness), kTypeR4, &::Single_Class)
        .Field("screenshot", offsetof(T, screenshot), kTypeClass, &Texture2D_Class)
        .Field("deathCause", offsetof(T, deathCause), kTypeString, &::String_Class)
        .Field("sunRay", offsetof(T, sunRay), kTypeValueType, &Ray_Class)
        .Field("regionIndex", offsetof(T, regionIndex), kTypeI4, &::Int32_Class)
        .Field("fallReported", offsetof(T, fallReported), kTypeBoolean, &::Boolean_Class)
        .Field("scoreLabel", offsetof(T, scoreLabel), kTypeString, &::String_Class)
        .Field("shownScore", offsetof(T, shownScore), kTypeI8, &::Int64_Class)
        .StaticField("streakLength", offsetof(S, streakLength), kTypeI4, &::Int32_Class)
        // Held names are references the collector must trace: each is a field of the static block.
        .StaticField("jumpButtonName", offsetof(S, jumpButtonName), kTypeString, &::String_Class, kFieldAttrPrivate)
        .StaticField("viewButtonName", offsetof(S, viewButtonName), kTypeString, &::String_Class, kFieldAttrPrivate)
        .StaticField("glowPropertyName", offsetof(S, glowPropertyName), kTypeString, &::String_Class, kFieldAttrPrivate)
        .StaticField("mainColorPropertyName", offsetof(S, mainColorPropertyName), kTypeString, &::String_Class, kFieldAttrPrivate)
        .StaticField("gaugePropertyName", offsetof(S, gaugePropertyName), kTypeString, &::String_Class, kFieldAttrPrivate)
        .StaticField("rollPropertyName", offsetof(S, rollPropertyName), kTypeString, &::String_Class, kFieldAttrPrivate)
        .StaticField("groundColorPropertyName", offsetof(S, groundColorPropertyName), kTypeString, &::String_Class, kFieldAttrPrivate)
        .StaticField("groundTexturePropertyName", offsetof(S, groundTexturePropertyName), kTypeString, &::String_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_Cctor)
        .Method(s_Ctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    DefinePlayerCraftRunRoutines(image);
    DefinePlayerCraftPowerRoutines(image);
    DefinePlayerCraftCameraRoutines(image);
    DefinePlayerCraftEndRoutines(image);
    DefinePlayerCraftSequenceRoutines(image);
}
