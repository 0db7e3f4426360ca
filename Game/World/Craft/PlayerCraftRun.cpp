// The craft's side of a run: its reset, the frame's order of work, distance and score, pickups,
// the multiplier and its streak, stage bonuses and per-stage goals, jumps, pause, stop, the item
// levels and capacities, the display rows and the accessors. The message queue is in
// PlayerCraftMessages.cpp.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "Game/Core/GameSession.h"
#include "Game/Core/ColorOverride.h"
#include "Game/Core/GoalTrigger.h"
#include "Game/Core/HintMessages.h"
#include "Game/Core/PatternGrid.h"
#include "Game/Core/Input/InputBinder.h"
#include "Game/Core/Input/TouchJoystick.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/ProgressionRecords.h"
#include "Game/Core/ScoreFormat.h"
#include "Game/Core/SkyController.h"
#include "Game/Core/PickupSpawner.h"
#include "Game/World/WorldController.h"
#include "Game/Core/SoundPlayer.h"
#include "Game/Core/SpawnedObject.h"
#include "Game/Core/AnalyticsTracker.h"
#include "Game/Menus/RunHudScreen.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/Core/DecalPicker.h"
#include "Game/World/Craft/PlayerCraftRunParts.h"
#include "Game/World/Craft/RunStats.h"
#include "Game/World/Vector3Data.h"
#include "Game/World/WorldData.h"
#include "Game/World/Steps/StepRunner.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/Material.h"

using namespace VexelEngine;

namespace
{
    using Craft = PlayerCraft_Instance;

    // The debug keys' codes.
    constexpr int32_t kKeyT = 116, kKeyU = 117, kKeyS = 115, kKeyG = 103, kKeyJ = 106, kKeyD = 100, kKeyC = 99, kKeyE = 101, kKeyW = 119,
                      kKeyL = 108, kKeyO = 111;

    GameSession_Instance* Session() { return GameSession_GetInstance(nullptr, nullptr); }

    RunStats_Instance* StatsOf(Craft* self)
    {
        NullCheck(self->stats);
        return self->stats;
    }

    RunHudScreen_Instance* Hud(Craft* self) { return WidgetKit::Alive(self->hud) ? static_cast<RunHudScreen_Instance*>(self->hud) : nullptr; }

    std::string Number(float value)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%g", double(value));
        return text;
    }

    bool Unlocked(int32_t item)
    {
        ProgressionCatalog_Instance* catalog = PlayerCraft_GetProgressionCatalog(nullptr, nullptr);
        PlayerProgress_Instance* progress = PlayerCraft_GetPlayerProgress(nullptr, nullptr);
        return catalog != nullptr && progress != nullptr && ProgressionCatalog_IsUnlocked(catalog, progress, item, nullptr) != 0;
    }

    bool Equipped(int32_t item)
    {
        ProgressionCatalog_Instance* catalog = PlayerCraft_GetProgressionCatalog(nullptr, nullptr);
        PlayerProgress_Instance* progress = PlayerCraft_GetPlayerProgress(nullptr, nullptr);
        return catalog != nullptr && progress != nullptr && ProgressionCatalog_IsItemEquipped(catalog, progress, item, nullptr) != 0;
    }

    void Indicate(Renderer_Instance* indicator, bool on)
    {
        if (WidgetKit::Alive(indicator))
            Renderer_set_enabled(indicator, on ? 1 : 0, nullptr);
    }

    SkyController_Instance* Sky()
    {
        GameSession_Instance* session = Session();
        return session != nullptr && WidgetKit::Alive(session->sky) ? static_cast<SkyController_Instance*>(session->sky) : nullptr;
    }

    void OnPickupType(Craft* self, int32_t type, float& pitch)
    {
        RunStats_Instance* stats = StatsOf(self);
        CraftSettings_Instance* settings = self->settings;
        switch (type)
        {
            case 0:
            {
                NullCheck(settings);
                self->boostTimer = self->boostDuration;
                PlayerCraft_ZoomFieldOfView(self, self->baseFieldOfView + 10.0f, 0.4f, nullptr);
                CraftFireStepEvent(self, kCraftBoostEvent, true);
                self->targetSpeed = settings->max_speed * self->boostSpeedFactor;
                ProgressionCatalog_Instance* catalog = PlayerCraft_GetProgressionCatalog(nullptr, nullptr);
                PlayerProgress_Instance* progress = PlayerCraft_GetPlayerProgress(nullptr, nullptr);
                if (catalog != nullptr && progress != nullptr && ProgressionCatalog_GetStat(catalog, progress, 8, 1, nullptr) <= 4)
                    PlayerCraft_ShowMessage(self, Game::Text(kCraftBoostHintText), 0, 1, 2.0f, nullptr);
                if (SkyController_Instance* sky = Sky())
                    SkyController_RewindSun(sky, nullptr);
                CraftReportGoal(8, 1);
                CraftReportGoal(13, 1);
                stats->regionBoosts += 1;
                if (self->airborne != 0)
                    CraftReportGoal(14, 1);
                if (SkyController_Instance* sky = Sky())
                {
                    ColorOverride_Instance* request = NewColorOverride();
                    request->override_skycolor = 1;
                    request->skycolor = NewColorData(0, 0, 255, 255);
                    request->duration = 5.0f;
                    request->blendweight = 0.03f;
                    request->blendintime = 0.5f;
                    request->blendouttime = 1.0f;
                    SkyController_PushOverride(sky, request, nullptr);
                }
                break;
            }
            case 1:
                Indicate(self->jumpIndicator, true);
                stats->jumps += 1;
                if (IsTouchPlatform())
                    PlayerCraft_ShowMessage(self, nullptr, 0, 0, -1.0f, nullptr);
                else
                    HintMessages_Show(nullptr, 1, nullptr);
                PlayerCraft_RefreshJumpRow(self, nullptr);
                break;
            case 2:
                pitch = 1.0f + float(stats->streak) / 12.0f;
                PlayerCraft_AddScore(self, kCraftCoinPoints, nullptr);
                CraftReportGoal(1, 1);
                stats->coins += 1;
                CraftReportGoal(11, 1);
                stats->regionCoins += 1;
                if (self->airborne != 0)
                {
                    stats->airborneCoins += 1;
                    CraftReportGoal(12, 1);
                }
                if (Unlocked(kCraftStreakItem))
                {
                    stats->streak += 1;
                    if (RunHudScreen_Instance* hud = Hud(self))
                        RunHudScreen_StepCoroutine(hud, nullptr);
                    if (stats->streak == PlayerCraftStatics()->streakLength)
                        PlayerCraft_AwardStreakBonus(self, nullptr);
                }
                break;
            case 3:
                self->velocity = Vector3{self->velocity.x * 0.25f, self->velocity.y * 0.25f, self->velocity.z * 0.25f};
                if (SkyController_Instance* sky = Sky())
                    SkyController_AdvanceSun(sky, nullptr);
                PlayerCraft_StartFieldOfViewPunch(self, nullptr);
                CraftFireStepEvent(self, kCraftSlowEvent, true);
                CraftReportGoal(4, 1);
                PlayerCraft_ResetMultiplier(self, 1, nullptr);
                break;
            case 4:
                if (Debug_get_isDebugBuild(nullptr, nullptr) != 0)
                    Game::Log(kCraftWarpDebugMessage);
                PickupSpawnerStatics()->lastWarpPickupTime = VEXEL_ICALL(Time_get_time)();
                PlayerCraft_StartWarpSequence(self, nullptr);
                break;
            case 5:
                stats->shields += 1;
                Indicate(self->shieldIndicator, true);
                PlayerCraft_RefreshShieldRow(self, nullptr);
                break;
            default:
                break;
        }
    }
}

WorldController_Instance* CraftWorldController()
{
    WorldController_Instance* current = WorldControllerStatics()->current;
    return WidgetKit::Alive(current) ? current : nullptr;
}

WorldController_Instance* CraftOwnWorldController()
{
    GameSession_Instance* session = Session();
    if (session != nullptr && WidgetKit::Alive(session->worldController))
        return session->worldController;
    return CraftWorldController();
}

WorldData_Instance* CraftCurrentWorld()
{
    WorldController_Instance* controller = CraftOwnWorldController();
    return controller != nullptr ? controller->world : nullptr;
}

void CraftAddLooseObject(GameObject_Instance* object)
{
    if (WorldController_Instance* controller = CraftWorldController())
        WorldController_AddLooseObject(controller, object, nullptr);
}

void CraftReportGoal(int32_t kind, int32_t count)
{
    ProgressionCatalog_Instance* catalog = PlayerCraft_GetProgressionCatalog(nullptr, nullptr);
    if (catalog != nullptr)
        ProgressionCatalog_ReportGoalEvent(catalog, PlayerCraft_GetPlayerProgress(nullptr, nullptr), kind, count, nullptr);
}

void CraftFireStepEvent(Craft* self, const char* name, bool warn)
{
    StepRunner_Instance* runner = StepRunner_GetInstance(nullptr, nullptr);
    if (runner != nullptr)
        StepRunner_TriggerEvent(runner, Game::Text(name), self->stepEventOwner, -1, warn ? 1 : 0, nullptr);
}

AudioSource_Instance* CraftCameraSource()
{
    Camera_Instance* camera = Camera_get_main(nullptr, nullptr);
    if (!WidgetKit::Alive(camera))
        return nullptr;
    return WidgetKit::FindComponent<AudioSource_Instance>(WidgetKit::GameObjectOf(camera), &AudioSource_Class);
}

void CraftPlayOnCamera(Craft* self, Object_Instance* clip)
{
    AudioSource_Instance* source = CraftCameraSource();
    if (WidgetKit::Alive(clip) && WidgetKit::Alive(self->soundPlayer) && source != nullptr)
        SoundPlayer_PlayOneShotScaled(self->soundPlayer, static_cast<AudioClip_Instance*>(clip), source, 1.0f, nullptr);
}

void CraftSendToMenu(const char* message)
{
    GameSession_Instance* session = Session();
    if (session != nullptr && WidgetKit::Alive(session->menuRootObject))
        GameObject_SendMessage(session->menuRootObject, Game::Text(message), nullptr, SendMessageOptions_ReceiverOptional, nullptr);
}

// The progression reads and item levels are PlayerCraftItems.cpp's.

void PlayerCraft_Reset(Craft* self, RunStats_Instance* stats, CraftSettings_Instance* settings, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(stats);
    NullCheck(settings);
    GameSession_Instance* session = Session();
    NullCheck(session);
    // 1.
    MonoBehaviour_StopCoroutine_Name(self, Game::Text(kCraftFinishCameraRoutine), nullptr);
    self->stats = stats;
    self->hintSent = 0;
    // 2. The spawn pose; the model level.
    Transform_Instance* own = WidgetKit::TransformOf(self);
    Vector3 position;
    Quaternion rotation;
    GameSession_GetStartPose(session, &position, &rotation, nullptr);
    Transform_set_position(own, position, nullptr);
    Transform_set_rotation(own, rotation, nullptr);
    if (WidgetKit::Alive(self->model))
        Transform_set_localRotation(self->model, Quaternion_get_identity(nullptr, nullptr), nullptr);
    // 3. A world that skips its intro starts two patterns further on.
    if (WorldData_Instance* world = CraftCurrentWorld(); world != nullptr && world->skip_intro != 0)
    {
        position.x += 2.0f * kPatternWidth;
        Transform_set_position(own, position, nullptr);
    }
    // 4. Camera at rest; its mount from the settings.
    if (WidgetKit::Alive(self->cameraTransform))
    {
        Transform_set_position(self->cameraTransform, self->cameraRestPosition, nullptr);
        Transform_set_rotation(self->cameraTransform, self->cameraRestRotation, nullptr);
    }
    if (Transform_Find(own, Game::Text(kCraftCameraMountName), nullptr) != nullptr && settings->cameraOffset != nullptr && settings->cameraAngles != nullptr)
    {
        const Vector3Data_Instance* angles = settings->cameraAngles;
        PlayerCraft_SetCameraMount(self, Vector3Data_ToVector3(settings->cameraOffset, nullptr), Quaternion_Euler(nullptr, angles->x, angles->y, angles->z, nullptr), nullptr);
    }
    // 5. The indicators switched on and back: their renderers refresh.
    for (Renderer_Instance* indicator : {self->jumpIndicator, self->shieldIndicator})
        if (WidgetKit::Alive(indicator))
        {
            const ManagedBool was = Renderer_get_enabled(indicator, nullptr);
            Renderer_set_enabled(indicator, 1, nullptr);
            Renderer_set_enabled(indicator, was, nullptr);
        }
    // 6.
    Transform_set_position(own, Vector3{position.x, position.y + self->controllerGrowth, position.z}, nullptr);
    stats->lastX = Transform_get_position(own, nullptr).x;
    // 7. Each item projector its own material, given the chosen decal through the picker's texture
    // operation.
    auto copyOf = [](Object_Instance* material) -> Object_Instance* {
        if (!WidgetKit::Alive(material))
            return nullptr;
        auto* copy = static_cast<Object_Instance*>(NewManagedObject(&Material_Class));
        Material_ctor_Material(copy, material, nullptr);
        return copy;
    };
    PlayerProgress_Instance* progress = PlayerCraft_GetPlayerProgress(nullptr, nullptr);
    const int32_t selected[2] = {progress != nullptr ? progress->selectionA : -1, progress != nullptr ? progress->selectionB : -1};
    Projector_Instance* projectors[2] = {self->itemProjectorA, self->itemProjectorB};
    Object_Instance** copies[2] = {&self->itemProjectorMaterialA, &self->itemProjectorMaterialB};
    for (int32_t i = 0; i < 2; ++i)
    {
        if (!WidgetKit::Alive(projectors[i]))
            continue;
        *copies[i] = copyOf(Projector_get_material(projectors[i], nullptr));
        Projector_set_material(projectors[i], *copies[i], nullptr);
        if (*copies[i] != nullptr)
            DecalPicker_ApplyTexture(nullptr, *copies[i], PlayerCraft_GetItemTexture(self, selected[i], nullptr), nullptr);
    }
    // 8. The hull's own material, shared with the first two of group B.
    if (WidgetKit::Alive(self->bodyRenderer))
    {
        self->bodyMaterial = copyOf(Renderer_get_material(self->bodyRenderer, nullptr));
        Renderer_set_material(self->bodyRenderer, self->bodyMaterial, nullptr);
        NullCheck(self->rendererGroupB);
        for (int32_t i = 0; i < 2; ++i)
        {
            // Fewer than two entries raise the index error.
            auto* renderer = ArrayElement<Renderer_Instance*>(self->rendererGroupB, i);
            if (WidgetKit::Alive(renderer))
                Renderer_set_material(renderer, self->bodyMaterial, nullptr);
        }
    }
    else
        Game::Log(kCraftNoBodyMessage);
    // 9. The roll receiver is found by the roll visual, which knows its class.
    if (WidgetKit::Alive(self->rollRenderer))
        self->rollMaterial = Renderer_get_material(self->rollRenderer, nullptr);
    // 10.
    if (WidgetKit::Alive(self->handlingVisual))
        GameObject_SetActive(self->handlingVisual, Equipped(kCraftHandlingItem) ? 1 : 0, nullptr);
    else
        Game::Log(kCraftNoHandlingMessage);
    // 11.
    self->controlsEnabled = 1;
    self->targetSpeed = settings->max_speed;
    // 12. The display's flag object shows while the world counts toward the second world's goal.
    if (RunHudScreen_Instance* hud = Hud(self); hud != nullptr && WidgetKit::Alive(hud->sessionFlagObject))
        GameObject_SetActive(hud->sessionFlagObject, session->secondWorldGoal != 0 ? 1 : 0, nullptr);
    // 13.
    Indicate(self->shieldIndicator, stats->shields > 0);
    Indicate(self->jumpIndicator, stats->jumps > 0);
    stats->steeredLeft = 0;
    stats->steeredRight = 0;
    // 14.
    self->speedStepIndex = self->speedSteps != nullptr ? int32_t(self->speedSteps->length) - 1 : 0;
    self->targetPower = 1.0f;
    self->lowPowerTime = 0.0f;
    PlayerCraft_UpdatePower(self, 0.0f, nullptr);
    PlayerCraft_SetModelVisible(self, 1, nullptr);
    Physics_IgnoreLayerCollision(nullptr, 10, 11, 0, nullptr);
    // A new run may fall below the world again and ask once more.
    self->fallReported = 0;
    // 15.
    MonoBehaviour_StopCoroutine_Name(self, Game::Text(kCraftZoomRoutine), nullptr);
    MonoBehaviour_StopCoroutine_Name(self, Game::Text(kCraftFurtherRoutine), nullptr);
    self->steer = 0.0f;
    self->velocity = Vector3{0.0f, 0.0f, 0.0f};
    self->boostTimer = 0.0f;
    stats->frameDistance = 0.0;
    MonoBehaviour_StopCoroutine_Name(self, Game::Text(kCraftIntroRoutine), nullptr);
    self->nightReported = 0;
    PlayerCraft_ResetCamera(self, nullptr);
    self->destroyed = 0;
    self->cameraRollOffset = 0.0f;
    // 16.
    PlayerCraft_ShowMessage(self, nullptr, 0, 0, -1.0f, nullptr);
    PlayerCraft_RefreshJumpRow(self, nullptr);
    PlayerCraft_RefreshShieldRow(self, nullptr);
    PlayerCraft_StartIntro(self, nullptr);
    // 17. Full cruise speed from the first frame.
    self->cruiseSpeed = settings->max_speed;
    self->settings = settings;
    self->velocity = Vector3{PlayerCraft_GetCruiseLimit(self, nullptr), 0.0f, 0.0f};
}

void PlayerCraft_Update(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = Session();
    if (self->settings == nullptr || (session != nullptr && session->state == 3) || self->stopped != 0 || self->frozenByShield != 0 ||
        self->frozenByWarp != 0)
        return;
    const int32_t state = session != nullptr ? session->state : 0;
    const bool paused = session != nullptr && session->paused != 0;
    const float now = VEXEL_ICALL(Time_get_time)();
    if (!paused && self->stats != nullptr && self->stats->jumps >= 1 && now > self->jumpBlockedUntil &&
        InputBinder_GetButtonDown(nullptr, CraftName(&PlayerCraft_Statics::jumpButtonName, kCraftJumpButton), nullptr) != 0)
        self->jumpRequested = 1;
    if (!paused && self->destroyed == 0 && InputBinder_GetButtonDown(nullptr, CraftName(&PlayerCraft_Statics::viewButtonName, kCraftViewButton), nullptr) != 0)
        PlayerCraft_OnActionButton(self, nullptr);
    if (WidgetKit::Alive(self->engineSource))
        AudioSource_set_pitch(self->engineSource, std::clamp(self->velocity.x / self->settings->max_speed, 0.25f, 1.5f), nullptr);
    if (state == 2)
        return;
    if (state == 1 && self->stats != nullptr)
    {
        RunStats_Instance* stats = self->stats;
        PlayerCraft_UpdatePower(self, VEXEL_ICALL(Time_get_deltaTime)(), nullptr);
        if (self->targetPower == 0.0f && self->velocity.x < PlayerCraft_GetStallSpeed(self, nullptr))
            PlayerCraft_PowerOut(self, nullptr);
        const double before = stats->distance;
        PlayerCraft_UpdateDistance(self, nullptr);
        const bool moving = self->velocity.x != 0.0f || self->velocity.y != 0.0f || self->velocity.z != 0.0f;
        stats->frameDistance = self->destroyed == 0 && moving && self->controlsEnabled != 0 ? std::max(0.0, stats->distance - before) : 0.0;
        if (self->frozenByShield == 0)
            PlayerCraft_AddScoreFraction(self, float(stats->frameDistance) * self->distanceScoreFactor, nullptr);
        if (VEXEL_ICALL(Time_get_frameCount)() % 2 == 0)
            if (RunHudScreen_Instance* hud = Hud(self))
            {
                if (self->scoreLabel == nullptr || self->shownScore != stats->score)
                {
                    self->scoreLabel = Game::Text(GroupedScoreText(stats->score));
                    self->shownScore = stats->score;
                }
                if (WidgetKit::Alive(hud->scoreLabel))
                    UILabel_set_text(hud->scoreLabel, self->scoreLabel, nullptr);
            }
    }
    if (Debug_get_isDebugBuild(nullptr, nullptr) != 0)
        PlayerCraft_RunDebugKeys(self, nullptr);
    PlayerCraft_PhysicsStep(self, nullptr);
    // The session's base object and ground plane stay under the camera.
    if (session != nullptr && WidgetKit::Alive(self->cameraTransform))
    {
        const Vector3 camera = Transform_get_position(self->cameraTransform, nullptr);
        for (GameObject_Instance* object : {session->baseObject, session->groundPlaneObject})
            if (WidgetKit::Alive(object))
                Transform_set_position(WidgetKit::TransformOf(object), Vector3{camera.x, 0.0f, camera.z}, nullptr);
    }
}

void PlayerCraft_UpdateDistance(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->introActive != 0)
        return;
    RunStats_Instance* stats = StatsOf(self);
    const float x = Transform_get_position(WidgetKit::TransformOf(self), nullptr).x;
    const float gained = std::max(0.0f, x - stats->lastX);
    stats->distance += double(gained);
    const int32_t whole = int32_t(std::floor(stats->distance));
    if (whole != stats->wholeDistance)
    {
        CraftReportGoal(16, whole - stats->wholeDistance);
        stats->wholeDistance = whole;
    }
    if (self->airborne != 0)
    {
        stats->airDistance += gained;
        const int32_t air = int32_t(std::floor(stats->airDistance));
        if (air != stats->wholeAirDistance)
        {
            CraftReportGoal(17, air - stats->wholeAirDistance);
            stats->wholeAirDistance = air;
        }
    }
    stats->lastX = x;
}

void PlayerCraft_AddScoreFraction(Craft* self, float amount, const MethodRecord*)
{
    NullCheck(self);
    RunStats_Instance* stats = StatsOf(self);
    stats->scoreFraction += float(stats->multiplier) * amount;
    if (stats->scoreFraction > 1.0f)
    {
        const float whole = std::floor(stats->scoreFraction);
        const int32_t w = int32_t(whole);
        stats->score += w;
        stats->regionScore += w;
        stats->scoreFraction -= whole;
        CraftReportGoal(2, w);
        CraftReportGoal(19, w);
        ProgressionCatalog_Instance* catalog = PlayerCraft_GetProgressionCatalog(nullptr, nullptr);
        PlayerProgress_Instance* progress = PlayerCraft_GetPlayerProgress(nullptr, nullptr);
        if (catalog != nullptr && progress != nullptr && ProgressionCatalog_HasAnyEquipped(catalog, progress, nullptr) == 0)
            CraftReportGoal(20, w);
    }
}

void PlayerCraft_AddScore(Craft* self, int32_t points, const MethodRecord*)
{
    NullCheck(self);
    RunStats_Instance* stats = StatsOf(self);
    const int32_t bonus = int32_t(std::floor(float(points) * float(stats->multiplier)));
    stats->bonusPoints += bonus;
    PlayerCraft_AddScoreFraction(self, float(points), nullptr);
    if (RunHudScreen_Instance* hud = Hud(self))
        RunHudScreen_ShowValuePopup(hud, bonus, nullptr);
}

void PlayerCraft_OnPickup(Craft* self, int32_t type, AudioClip_Instance* clip, const MethodRecord*)
{
    NullCheck(self);
    float pitch = 1.0f;
    OnPickupType(self, type, pitch);
    if (WidgetKit::Alive(clip))
    {
        if (pitch != 1.0f)
        {
            if (WidgetKit::Alive(self->pickupSource))
            {
                AudioSource_set_pitch(self->pickupSource, pitch, nullptr);
                if (WidgetKit::Alive(self->soundPlayer))
                    SoundPlayer_PlayOneShotScaled(self->soundPlayer, clip, self->pickupSource, 1.0f, nullptr);
            }
        }
        else
            CraftPlayOnCamera(self, clip);
    }
    const int32_t old = self->pickupClipIndex;
    self->pickupClipIndex = old == 0 ? 1 : 0;
    CraftPlayOnCamera(self, old == 1 ? self->pickupClipA : self->pickupClipB);
}

void PlayerCraft_AwardStreakBonus(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    RunStats_Instance* stats = StatsOf(self);
    stats->streak = 0;
    const int32_t old = stats->multiplier;
    stats->multiplier = old + 1;
    if (old >= stats->bestMultiplier)
    {
        stats->bestMultiplier = stats->multiplier;
        CraftReportGoal(21, 1);
    }
    PlayerCraft_RefreshMultiplierText(self, nullptr);
    CraftSendToMenu(kRunHudStreakMessage);
    CraftPlayOnCamera(self, self->streakBonusClip);
}

void PlayerCraft_ResetMultiplier(Craft* self, ManagedBool withMessage, const MethodRecord*)
{
    NullCheck(self);
    RunStats_Instance* stats = StatsOf(self);
    stats->multiplier = std::max(stats->multiplier - 5, PlayerCraft_GetCraftTier(nullptr, nullptr));
    if (Unlocked(kCraftStreakItem))
    {
        stats->streak = 0;
        if (RunHudScreen_Instance* hud = Hud(self))
            RunHudScreen_ResetCells(hud, nullptr);
        if (withMessage != 0)
        {
            PlayerCraft_ShowMessage(self, Game::Text(kCraftMultiplierLostText), 5, 1, 3.0f, nullptr);
            CraftSendToMenu(kRunHudMultiplierLostMessage);
        }
    }
    PlayerCraft_RefreshMultiplierText(self, nullptr);
}

void PlayerCraft_AwardRegionBonus(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    PlayerCraft_AddScore(self, kCraftRegionBonusPoints, nullptr);
    PlayerCraft_ShowMessage(self, Game::Text(kCraftRegionBonusText), 0, 0, 3.0f, nullptr);
}

void PlayerCraft_Jump(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    RunStats_Instance* stats = self->stats;
    if (PlayerCraft_IsFrozen(self, nullptr) != 0 || stats == nullptr || stats->jumps < 1)
        return;
    if (self->airborne != 0)
        CraftReportGoal(25, 1);
    self->velocity.y = self->jumpSpeed;
    stats->jumps -= 1;
    if (stats->jumps == 0)
        Indicate(self->jumpIndicator, false);
    CraftPlayOnCamera(self, self->jumpClip);
    if (WidgetKit::Alive(self->soundPlayer))
        SoundPlayer_DuckMusic(self->soundPlayer, nullptr);
    AnalyticsTracker_LogEvent(nullptr, Game::Text(kCraftAnalyticsCategory), Game::Text(kCraftJumpAnalyticsEvent), Game::Text(""), 0, nullptr);
    CraftReportGoal(9, 1);
    CraftFireStepEvent(self, kCraftJumpEvent, true);
    PlayerCraft_RefreshJumpRow(self, nullptr);
}

void PlayerCraft_EndBoost(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->settings);
    self->targetSpeed = self->settings->max_speed;
    if (self->destroyed == 0)
        PlayerCraft_ZoomFieldOfView(self, self->baseFieldOfView, 1.75f, nullptr);
}

void PlayerCraft_OnRegionReached(Craft* self, int32_t region, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = Session();
    NullCheck(session);
    RunStats_Instance* stats = StatsOf(self);
    // 1. The start stage of the play request bounds the stages that give nothing.
    const int32_t limit = session->pendingRequest != nullptr && session->pendingRequest->stage > 0 ? session->pendingRequest->stage : 0;
    int32_t shown = region + 1;
    GameSession_SetRunValue(session, Game::Text(kCraftRegionKey), BoxValue(&::Int32_Class, &shown), nullptr);
    auto music = [&] {
        if (WidgetKit::Alive(self->soundPlayer))
            SoundPlayer_StartRegionMusic(self->soundPlayer, region - 1, nullptr);
    };
    // 2. The session's fields name no start-stage bonus flag: it counts as clear.
    if (limit >= region)
    {
        music();
        return;
    }
    // 3.
    PlayerProgress_Instance* progress = PlayerCraft_GetPlayerProgress(nullptr, nullptr);
    if (Hud(self) != nullptr && (progress == nullptr || progress->scrapedInRegion == 0))
        PlayerCraft_AwardRegionBonus(self, nullptr);
    // 4.
    CraftReportGoal(3, 1);
    CraftReportGoal(11, -stats->regionCoins);
    CraftReportGoal(13, -stats->regionBoosts);
    CraftReportGoal(19, -int32_t(stats->regionScore));
    CraftReportGoal(29, -stats->regionRolls);
    // 5.
    if (stats->regionCoins == 0)
        CraftReportGoal(18, 1);
    if (stats->steeredRight == 0)
        CraftReportGoal(27, 1);
    if (stats->steeredLeft == 0)
        CraftReportGoal(26, 1);
    if (session->secondWorldGoal != 0)
        CraftReportGoal(28, 1);
    // 6.
    stats->regionScore = 0;
    stats->regionCoins = 0;
    stats->regionRolls = 0;
    stats->regionBoosts = 0;
    stats->steeredLeft = 0;
    stats->steeredRight = 0;
    // 7.
    if (PlatformServices_IsAvailable(nullptr, nullptr) != 0)
        PlatformServices_MarkRunBoundary(nullptr, nullptr);
    // No idle routine: its two waits have no effect.
    CraftFireStepEvent(self, kCraftRegionEvent, false);
    music();
}

void PlayerCraft_OnPauseChanged(Craft* self, ManagedBool paused, const MethodRecord*)
{
    NullCheck(self);
    if (paused != 0)
    {
        if (self->hintSent == 0)
        {
            CraftSendToMenu(kRunHudPauseHintMessage);
            self->hintSent = 1;
        }
        return;
    }
    // The tap that resumes does not jump.
    self->jumpBlockedUntil = VEXEL_ICALL(Time_get_time)() + 0.05f;
}

void PlayerCraft_Stop(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    CraftReportGoal(30, 1);
    self->velocity = Vector3{0.0f, 0.0f, 0.0f};
    PlayerCraft_SetModelVisible(self, 0, nullptr);
    self->controlsEnabled = 0;
    self->stopped = 1;
}

void PlayerCraft_ReportTriggerGoal(void*, const MethodRecord*) { CraftReportGoal(kGoalTriggerStatistic, 1); }

ManagedBool PlayerCraft_CanCollectPickup(Craft* self, int32_t type, const MethodRecord*)
{
    NullCheck(self);
    if (self->destroyed != 0)
        return 0;
    RunStats_Instance* stats = StatsOf(self);
    if (type == 1)
    {
        const int32_t capacity = Equipped(10) ? 3 : (Equipped(4) ? 2 : 1);
        return stats->jumps < capacity ? 1 : 0;
    }
    if (type == 5)
    {
        const int32_t capacity = Equipped(13) ? 3 : (Equipped(12) ? 2 : 1);
        return stats->shields < capacity ? 1 : 0;
    }
    return 1;
}

void PlayerCraft_RunDebugKeys(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    auto down = [](int32_t key) { return Input_GetKeyDownInt(nullptr, key, nullptr) != 0; };
    if (down(kKeyT) && self->debugStepEvent != nullptr && self->debugStepEvent->length > 0)
        CraftFireStepEvent(self, Game::Utf8(self->debugStepEvent).c_str(), true);
    if (down(kKeyU))
    {
        self->regionIndex += 1;
        PlayerCraft_ShowMessage(self, Game::Text("Stage " + std::to_string(self->regionIndex)), 10, 1, 3.0f, nullptr);
    }
    if (down(kKeyS))
        PlayerCraft_OnPickup(self, 0, nullptr, nullptr);
    if (down(kKeyG))
        PlayerCraft_OnPickup(self, 2, nullptr, nullptr);
    if (down(kKeyJ))
        PlayerCraft_OnPickup(self, 1, nullptr, nullptr);
    if (down(kKeyD))
        PlayerCraft_Crash(self, nullptr, nullptr);
    if (down(kKeyC) && self->stats != nullptr)
        self->stats->score *= 10;
    if (down(kKeyE))
        PlayerCraft_OnPickup(self, 5, nullptr, nullptr);
    if (down(kKeyW))
        PlayerCraft_StartWarpSequence(self, nullptr);
    ProgressionCatalog_Instance* catalog = PlayerCraft_GetProgressionCatalog(nullptr, nullptr);
    PlayerProgress_Instance* progress = PlayerCraft_GetPlayerProgress(nullptr, nullptr);
    if (Input_GetKeyUpInt(nullptr, kKeyL, nullptr) != 0 && catalog != nullptr && progress != nullptr)
    {
        ProgressionCatalog_LevelUp(catalog, progress, nullptr);
        ProgressionCatalog_RecomputeUnlocks(catalog, progress, nullptr);
        PlayerCraft_ShowMessage(self, Game::Text("Level " + std::to_string(progress->level)), 10, 0, 1.0f, nullptr);
    }
    if (Input_GetKeyUpInt(nullptr, kKeyO, nullptr) != 0 && catalog != nullptr && progress != nullptr)
        ProgressionCatalog_CompleteGoal(catalog, progress, -1, nullptr);
}

void PlayerCraft_ScaleTimeScale(Craft* self, float factor, const MethodRecord*)
{
    NullCheck(self);
    const float scale = std::clamp(VEXEL_ICALL(Time_get_timeScale)() * factor, 0.25f, 2.0f);
    VEXEL_ICALL(Time_set_timeScale)(scale);
    PlayerCraft_ShowMessage(self, Game::Text("Time x" + Number(scale)), 10, 0, 1.0f, nullptr);
}

void PlayerCraft_RefreshJumpRow(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    RunHudScreen_Instance* hud = Hud(self);
    if (hud == nullptr)
        return;
    RunHudScreen_SetRow(hud, 0, StatsOf(self)->jumps, PlayerCraft_GetJumpLevel(nullptr, nullptr), nullptr);
    RunHudScreen_UpdateUseItemButton(hud, nullptr);
    if (IsTouchPlatform())
        RunHudScreen_ShowMobileHints(hud, nullptr);
}

void PlayerCraft_RefreshShieldRow(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    if (RunHudScreen_Instance* hud = Hud(self))
        RunHudScreen_SetRow(hud, 1, StatsOf(self)->shields, PlayerCraft_GetShieldLevel(nullptr, nullptr), nullptr);
}

void PlayerCraft_RefreshMultiplierText(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    if (RunHudScreen_Instance* hud = Hud(self); hud != nullptr && WidgetKit::Alive(hud->setCountLabel))
        UILabel_set_text(hud->setCountLabel, Game::Text("x" + std::to_string(StatsOf(self)->multiplier)), nullptr);
}

void PlayerCraft_RefreshHud(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    PlayerCraft_RefreshMultiplierText(self, nullptr);
    if (RunHudScreen_Instance* hud = Hud(self))
    {
        RunHudScreen_FillGoalRows(hud, nullptr);
        RunHudScreen_Restore(hud, nullptr);
    }
}

int32_t PlayerCraft_GetJumpCount(Craft* self, const MethodRecord*) { NullCheck(self); return StatsOf(self)->jumps; }
void PlayerCraft_SetJumpCount(Craft* self, int32_t value, const MethodRecord*) { NullCheck(self); StatsOf(self)->jumps = value; }
int32_t PlayerCraft_GetShieldCount(Craft* self, const MethodRecord*) { NullCheck(self); return StatsOf(self)->shields; }
void PlayerCraft_SetShieldCount(Craft* self, int32_t value, const MethodRecord*) { NullCheck(self); StatsOf(self)->shields = value; }
double PlayerCraft_GetDistance(Craft* self, const MethodRecord*) { NullCheck(self); return StatsOf(self)->distance; }
int64_t PlayerCraft_GetScoreKeeperValue(Craft* self, const MethodRecord*) { NullCheck(self); return StatsOf(self)->score; }
int32_t PlayerCraft_GetStreak(Craft* self, const MethodRecord*) { NullCheck(self); return StatsOf(self)->streak; }
int32_t PlayerCraft_GetMultiplier(Craft* self, const MethodRecord*) { NullCheck(self); return StatsOf(self)->multiplier; }
int32_t PlayerCraft_GetRegionCoins(Craft* self, const MethodRecord*) { NullCheck(self); return StatsOf(self)->regionCoins; }
int32_t PlayerCraft_GetCoins(Craft* self, const MethodRecord*) { NullCheck(self); return StatsOf(self)->coins; }
int32_t PlayerCraft_GetBestMultiplier(Craft* self, const MethodRecord*) { NullCheck(self); return StatsOf(self)->bestMultiplier; }
int32_t PlayerCraft_GetBonusPoints(Craft* self, const MethodRecord*) { NullCheck(self); return StatsOf(self)->bonusPoints; }
// The world controller reads it every tick, also before a run has handed the craft its counters.
double PlayerCraft_GetFrameDistance(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    return self->stats != nullptr ? self->stats->frameDistance : 0.0;
}
float PlayerCraft_GetMaxSpeed(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->settings);
    return self->settings->max_speed;
}
SoundPlayer_Instance* PlayerCraft_GetSoundPlayer(Craft* self, const MethodRecord*) { NullCheck(self); return self->soundPlayer; }
int32_t PlayerCraft_GetRunDuration(Craft* self, const MethodRecord*) { NullCheck(self); return self->runDuration; }
ManagedBool PlayerCraft_IsAirborne(Craft* self, const MethodRecord*) { NullCheck(self); return self->airborne; }
ManagedBool PlayerCraft_IsDestroyed(Craft* self, const MethodRecord*) { NullCheck(self); return self->destroyed; }
float PlayerCraft_GetScoreScale(Craft* self, const MethodRecord*) { NullCheck(self); return 1.0f; }
