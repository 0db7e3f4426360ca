// World loading and the run flow of the session: starting a load, the run's start and end, replay,
// the way back to the menus, the world editor's opening and closing, the detour and its return,
// the daily world and the world title. The coroutines live in GameSessionRunRoutines.cpp.
#include <string>
#include "Game/Core/GameSessionRunParts.h"
#include "Game/World/Editor/WorldEditor.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/ScreenController.h"
#include "Game/Core/SkyController.h"
#include "Game/Core/SoundPlayer.h"
#include "Game/Core/SpawnedObject.h"
#include "Game/Menus/WorldSelectScreen.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Craft/PlayerCraftItems.h"
#include "Game/World/Craft/RunStats.h"
#include "Game/World/PrebuiltWorld.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Game/World/Steps/StepRunner.h"
#include "Game/World/WorldController.h"
#include "Game/World/WorldData.h"
#include "Game/World/WorldEntry.h"
#include "Platform/ManagedRuntime/ClassLibrary/ProcessEnvironment.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Audio/AudioClasses.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/QualitySettings.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

namespace
{
    bool DebugBuild() { return Debug_get_isDebugBuild(nullptr, nullptr) != 0; }

    PlayRequest_Instance* NewRequestFrom(int32_t stage)
    {
        auto* request = static_cast<PlayRequest_Instance*>(NewManagedObject(&PlayRequest_Class));
        PlayRequest_ctor(request, nullptr);
        request->stage = stage;
        return request;
    }

    SkyController_Instance* Sky(GameSession_Instance* self)
    {
        return WidgetKit::Alive(self->sky) ? IsInst<SkyController_Instance>(self->sky, &SkyController_Class) : nullptr;
    }
    SoundPlayer_Instance* Sound(GameSession_Instance* self)
    {
        return WidgetKit::Alive(self->soundPlayer) ? IsInst<SoundPlayer_Instance>(self->soundPlayer, &SoundPlayer_Class) : nullptr;
    }
    PlayerCraft_Instance* Craft(GameSession_Instance* self)
    {
        return WidgetKit::Alive(self->craft) ? IsInst<PlayerCraft_Instance>(self->craft, &PlayerCraft_Class) : nullptr;
    }
    bool HasProgress(GameSession_Instance* self) { return WidgetKit::Alive(self->progression) && self->progress != nullptr; }

    void ReportStat(GameSession_Instance* self, int32_t stat, int32_t value)
    {
        if (HasProgress(self))
            ProgressionCatalog_ReportGoalEvent(self->progression, self->progress, stat, value, nullptr);
    }

    void DestroyNow(Component_Instance* component)
    {
        if (WidgetKit::Alive(component))
            Object_DestroyImmediate(nullptr, WidgetKit::GameObjectOf(component), nullptr);
    }

    // A UiCallback running one of the session's own operations.
    ManagedDelegate* SessionCallback(GameSession_Instance* self, MethodRecord& method) { return NewDelegate(&UiCallback_Class, self, &method); }

    void ShowTitleCallback(GameSession_Instance* self, const MethodRecord*) { GameSession_ShowWorldTitle(self, nullptr); }
    void DetourFailedCallback(GameSession_Instance* self, const MethodRecord*)
    {
        GameSession_PlayDailyWorld(self, Game::Text(kDetourFailedReason), nullptr);
    }
    void ReturnLoadedCallback(GameSession_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->returnPoint = nullptr;
        self->pendingRequest = nullptr;
        self->returningFromDetour = 0;
        if (DebugBuild())
            Game::Log(kReturnedMessage);
    }
    void DailyFailedCallback(void*, const MethodRecord*) { Game::LogWarning(kDailyLoadFailedMessage); }
    void ReturnFailedCallback(void*, const MethodRecord*) { Game::LogError(kReturnFailedMessage); }

    MethodRecord s_ShowTitle = MakeMethod<&ShowTitleCallback>("OnDetourWorldLoaded");
    MethodRecord s_DetourFailed = MakeMethod<&DetourFailedCallback>("OnDetourWorldFailed");
    MethodRecord s_ReturnLoaded = MakeMethod<&ReturnLoadedCallback>("OnReturnWorldLoaded");
    MethodRecord s_DailyFailed = MakeMethod<&DailyFailedCallback>("OnDailyWorldFailed", kMethodStatic);
    MethodRecord s_ReturnFailed = MakeMethod<&ReturnFailedCallback>("OnReturnWorldFailed", kMethodStatic);
}

void GameSession_StartRun(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->worldTitleText);
    NullCheck(self->currentWorld);
    WorldData_Instance* world = self->currentWorld;
    TextMesh_set_text(self->worldTitleText, world->world_name, nullptr);
    NullCheck(self->runValues);
    self->runValues = static_cast<ManagedDictionary*>(CreateInstanceOfClass(self->runValues->klass));
    QualitySettings_set_shadowDistance(nullptr, self->savedShadowDistance, nullptr);
    const bool fresh = self->inDetour == 0 && self->returningFromDetour == 0;
    if (fresh)
    {
        self->runRecord = NewRunStats();
        if (DebugBuild())
            Game::Log(kRunRecordMessage);
        self->runRecord->startTime = VEXEL_ICALL(Time_get_time)();
    }
    if (!WidgetKit::Alive(self->worldController))
    {
        Object_Instance* prefab = WidgetKit::Alive(self->worldControllerPrefab) ? WidgetKit::GameObjectOf(self->worldControllerPrefab) : nullptr;
        NullCheck(prefab);
        Object_Instance* made = Object_Instantiate_PositionRotation(nullptr, prefab, Vector3{0.0f, 0.0f, 0.0f}, Quaternion{0.0f, 0.0f, 0.0f, 1.0f}, nullptr);
        auto* copy = static_cast<GameObject_Instance*>(CastClass(made, &GameObject_Class));
        self->worldController = WidgetKit::FindComponent<WorldController_Instance>(copy, &WorldController_Class);
    }
    NullCheck(self->worldController);
    if (StepRunner_Instance* runner = StepRunner_GetInstance(nullptr, nullptr))
        StepRunner_SetWorld(runner, world, nullptr);
    WorldController_Setup(self->worldController, world, nullptr);
    self->craft = WorldController_get_Craft(self->worldController, nullptr);
    PlayerCraft_Instance* craft = Craft(self);
    SkyController_Instance* sky = Sky(self);
    if (sky != nullptr)
        SkyController_SetCraft(sky, craft, nullptr);
    if (fresh)
    {
        if (HasProgress(self))
            ProgressionCatalog_ResetRunStats(self->progression, self->progress, nullptr);
        const int32_t tier = PlayerCraft_GetCraftTier(nullptr, nullptr);
        self->runRecord->multiplier = tier;
        self->runRecord->bestMultiplier = tier;
        ReportStat(self, kRunTierStat, tier);
    }
    if (sky != nullptr)
        SkyController_SetupFromWorld(sky, world, nullptr);
    if (craft != nullptr)
        PlayerCraft_RefreshHud(craft, nullptr);
    ReportStat(self, kRunStartedStat, 1);
    ScreenController_WhiteFlash(nullptr, nullptr);
    GC_Collect(nullptr, nullptr);
    if (WidgetKit::Alive(self->cameraRoot))
        if (auto* source = WidgetKit::FindComponent<AudioSource_Instance>(self->cameraRoot, &AudioSource_Class))
            AudioSource_Stop(source, nullptr);
    if (SoundPlayer_Instance* sound = Sound(self))
        SoundPlayer_StartRunMusic(sound, nullptr);
    if (StepRunner_Instance* runner = StepRunner_GetInstance(nullptr, nullptr))
        StepRunner_TriggerEvent(runner, Game::Text(kRunStartEventName), IsInst<SpawnedObject_Instance>(self->stepOwner, &SpawnedObject_Class), -1, 0,
                                nullptr);
    GameSession_SetState(self, 1, nullptr);
    if (fresh)
        ++self->runCount;
    if (sky != nullptr)
        SkyController_SunriseTurn(sky, nullptr);
    GameObject_SetActive(WidgetKit::GameObjectOf(self->worldTitleText), WorldController_get_RegionIndex(self->worldController, nullptr) == 0 ? 1 : 0,
                         nullptr);
    MonoBehaviour_StartCoroutine_Name(self, Game::Text(kRunTickRoutineName), nullptr);
    MonoBehaviour_StartCoroutine_Name(self, Game::Text(kSunSetWatchRoutineName), nullptr);
}

void GameSession_EndRun(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->state == 2)
        return;
    GameSession_SetState(self, 2, nullptr);
    if (PlayerCraft_Instance* craft = Craft(self))
        PlayerCraft_OnRunEnded(craft, nullptr);
    if (SkyController_Instance* sky = Sky(self))
        SkyController_OnRunEnded(sky, nullptr);
    // The run tick is the run's coroutine; the sun-set watch ends by itself.
    MonoBehaviour_StopCoroutine_Name(self, Game::Text(kRunTickRoutineName), nullptr);
}

void GameSession_OnCraftDestroyed(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    MonoBehaviour_StopCoroutine_Name(self, Game::Text(kRunTickRoutineName), nullptr);
    GameSession_EndRun(self, nullptr);
}

void GameSession_Replay(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->state != 2)
        return;
    if (DebugBuild() && self->pendingRequest != nullptr)
        Game::Log(kReplayRequestMessage + std::to_string(self->pendingRequest->stage));
    if (self->returnPoint == nullptr)
    {
        GameSession_StartRun(self, nullptr);
        return;
    }
    WorldEntry_Instance* entry = self->returnPoint->entry;
    if (DebugBuild())
        Game::Log(kReplayReturnMessage + (entry != nullptr && entry->title != nullptr ? Game::Utf8(entry->title) : std::string("<none>")));
    self->inDetour = 0;
    GameSession_CleanupRun(self, nullptr);
    self->pendingRequest = nullptr;
    self->returnPoint = nullptr;
    GameSession_PlayWorld(self, entry, nullptr, nullptr, nullptr, nullptr);
}

void GameSession_ReturnToMenu(GameSession_Instance* self, ManagedBool fade, const MethodRecord*)
{
    NullCheck(self);
    self->returnPoint = nullptr;
    self->inDetour = 0;
    GameSession_CleanupRun(self, nullptr);
    if (SoundPlayer_Instance* sound = Sound(self))
        SoundPlayer_StopMusic(sound, nullptr);
    if (self->pendingRequest != nullptr && self->pendingRequest->worldName != nullptr)
    {
        GameSession_OpenWorldEditor(self, nullptr);
        self->pendingRequest = nullptr;
    }
    else
    {
        GameSession_SetState(self, 0, nullptr);
        if (fade != 0)
            ScreenController_WhiteFlash(nullptr, nullptr);
    }
    if (PlatformServices_IsAvailable(nullptr, nullptr) != 0 && PlatformServices_IsActivityReportEnabled(nullptr, nullptr) != 0)
        MonoBehaviour_StartCoroutine(self, PlatformServices_CreateReportActivityRoutine(nullptr, Game::Text(kMenuActivityText), nullptr), nullptr);
}

void GameSession_CleanupRun(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    Object_Instance* level = Object_FindObjectOfType(nullptr, TypeFromHandle(&PrebuiltWorld_Class), nullptr);
    if (WidgetKit::Alive(level))
        DestroyNow(static_cast<Component_Instance*>(level));
    if (WidgetKit::Alive(self->worldController))
    {
        WorldController_UnloadUnused(self->worldController, 1, nullptr);
        DestroyNow(self->worldController);
    }
    self->worldController = nullptr;
    if (self->currentWorld != nullptr)
    {
        WorldData_DestroyAllObjects(self->currentWorld, nullptr);
        self->currentWorld = nullptr;
    }
}

ManagedBool GameSession_OpenWorldEditor(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    Game::Log(kOpenEditorMessage);
    WorldEditor_Instance* editor = nullptr;
    if (WidgetKit::Alive(self->worldEditorPrefab))
    {
        Object_Instance* made = Object_Instantiate(nullptr, WidgetKit::GameObjectOf(self->worldEditorPrefab), nullptr);
        auto* copy = static_cast<GameObject_Instance*>(CastClass(made, &GameObject_Class));
        editor = WidgetKit::FindComponent<WorldEditor_Instance>(copy, &WorldEditor_Class);
    }
    self->worldEditor = editor;
    if (editor != nullptr)
        WorldEditor_Init(editor, nullptr);
    // Back from a test play: the editor reopens the world it was playing, in the mode it left.
    PlayRequest_Instance* request = self->pendingRequest;
    if (editor != nullptr && request != nullptr && request->worldName != nullptr &&
        WorldEditor_OpenWorld(editor, request->worldName, request->worldFolder, request, nullptr) == 0)
    {
        // A world that does not open ends the period at once, without saving.
        WorldEditor_CloseEditor(editor, 0, 0, nullptr);
        return 0;
    }
    GameSession_SetState(self, 3, nullptr);
    return 1;
}

void GameSession_EnsureWorldEditor(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->state != 3)
        GameSession_OpenWorldEditor(self, nullptr);
}

void GameSession_CloseWorldEditor(GameSession_Instance* self, ManagedBool toMenu, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(self->worldEditor))
        Object_Destroy(nullptr, WidgetKit::GameObjectOf(self->worldEditor), nullptr);
    self->worldEditor = nullptr;
    if (toMenu == 0)
        return;
    GameSession_ReturnToMenu(self, 0, nullptr);
    if (WorldSelectScreen_Instance* screen = WorldSelectScreen_OfHub())
        WorldSelectScreen_OpenInMode(screen, 1, nullptr);
}

void GameSession_StartDetour(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    MonoBehaviour_StartCoroutine(self, GameSession_DetourRoutine(self, nullptr), nullptr);
}

ManagedBool GameSession_TryReturnFromDetour(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->returnPoint == nullptr)
        return 1;
    // A stage change asked again while the return runs starts no second return.
    if (self->returningFromDetour == 0)
    {
        self->returningFromDetour = 1;
        MonoBehaviour_StartCoroutine(self, GameSession_ReturnFromDetourRoutine(self, nullptr), nullptr);
    }
    return 0;
}

void GameSession_PlayDailyWorld(GameSession_Instance* self, ManagedString* reason, const MethodRecord*)
{
    NullCheck(self);
    Game::Log(kDailyWorldMessage + (reason != nullptr ? Game::Utf8(reason) : std::string()));
    NullCheck(self->returnPoint);
    const int32_t count = self->dailyWorlds != nullptr ? List_get_Count(self->dailyWorlds) : 0;
    if (count == 0)
    {
        Game::LogError(kNoDailyWorldsMessage);
        return;
    }
    self->pendingRequest = NewRequestFrom(self->returnPoint->region);
    const int32_t seed = GameSession_GetDailySeed(self, nullptr);
    const int32_t index = ((seed % count) + count) % count;
    auto* entry = List_get_Item<WorldEntry_Instance*>(self->dailyWorlds, index);
    GameSession_PlayWorld(self, entry, self->pendingRequest, SessionCallback(self, s_ShowTitle), NewDelegate(&UiCallback_Class, nullptr, &s_DailyFailed),
                          nullptr);
}

void GameSession_ShowWorldTitle(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    MonoBehaviour_StartCoroutine(self, GameSession_WorldTitleRoutine(self, nullptr), nullptr);
}

void GameSessionDetourLoad(GameSession_Instance* self)
{
    self->pendingRequest = NewRequestFrom(self->returnPoint->region);
    GameSession_CleanupRun(self, nullptr);
    self->inDetour = 1;
    if (DebugBuild())
        Game::Log(kDetourMessage);
    ManagedObjectHeader* offered = PlatformServices_IsAvailable(nullptr, nullptr) != 0 ? PlatformServices_Operation54(nullptr, nullptr) : nullptr;
    auto* entry = IsInst<WorldEntry_Instance>(offered, &WorldEntry_Class);
    if (entry == nullptr)
    {
        GameSession_PlayDailyWorld(self, Game::Text(kNoDetourWorldReason), nullptr);
        return;
    }
    if (DebugBuild())
        Game::Log(kDetourWorldMessage + (entry->title != nullptr ? Game::Utf8(entry->title) : std::string("<none>")));
    GameSession_PlayWorld(self, entry, self->pendingRequest, SessionCallback(self, s_ShowTitle), SessionCallback(self, s_DetourFailed), nullptr);
}

void GameSessionReturnLoad(GameSession_Instance* self)
{
    NullCheck(self->returnPoint);
    MonoBehaviour_Instance* hud = Craft(self) != nullptr ? Craft(self)->hud : nullptr;
    GameSession_CleanupRun(self, nullptr);
    PlayRequest_Instance* request = NewRequestFrom(self->returnPoint->region + 1);
    self->inDetour = 0;
    if (WidgetKit::Alive(hud))
        GameObject_SetActive(WidgetKit::GameObjectOf(hud), 0, nullptr);
    GameSession_PlayWorld(self, self->returnPoint->entry, request, SessionCallback(self, s_ReturnLoaded), NewDelegate(&UiCallback_Class, nullptr, &s_ReturnFailed),
                          nullptr);
}
