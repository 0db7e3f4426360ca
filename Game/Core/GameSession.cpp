#include "Game/Core/GameSession.h"
#include "Game/Services/Plugins/ShareSheet.h"
#include "Game/World/WorldEntry.h"
#include "Game/World/WorldController.h"
#include "Game/World/WorldData.h"
#include <array>
#include "Game/Core/AnalyticsTracker.h"
#include "Game/Core/GameVersion.h"
#include "Game/Core/Input/ControlsManager.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/ScreenController.h"
#include "Game/Core/SkyController.h"
#include "Game/Core/SoundPlayer.h"
#include "Game/Core/TextTable.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Game/World/Steps/StepRegistry.h"
#include "ScriptApi/Coroutines/Coroutine.h"
#include "Game/Menus/ProgressPanel.h"
#include "Game/World/Craft/CraftDefinition.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Craft/RunStats.h"
#include "Game/Services/PlatformServices.h"
#include "Platform/ManagedRuntime/ClassLibrary/ProcessEnvironment.h"
#include "Game/Menus/RunHudScreen.h"
#include "Platform/WidgetKit/UICamera.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/Audio/AudioClasses.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Rendering/Camera.h"

using namespace VexelEngine;

ManagedClassRecord GameSession_Class;

namespace
{
    ManagedClassRecord* s_RunValuesClass;
    ManagedClassRecord* s_BuiltInWorldsClass;
    GameLocalClock s_LocalClock = nullptr;

    constexpr const char* kApplicationPauseMessage = "GameSession: application pause ";
    constexpr const char* kHideMenusMessage = "GameSession: debug key: the menus are shown or hidden.";
    constexpr const char* kAnalyticsOnMessage = "GameSession: analytics on.";
    constexpr const char* kAnalyticsOffMessage = "GameSession: analytics off.";

    GameSession_Statics* Guarded()
    {
        StaticConstructorGuard(&GameSession_Class);
        return GameSessionStatics();
    }

    ManagedDateTime LocalNow() { return s_LocalClock != nullptr ? s_LocalClock() : DateTime_get_Now(nullptr, nullptr); }

    void GameSession_cctor(void*, const MethodRecord*)
    {
        GameSession_Statics* statics = GameSessionStatics();
        statics->worldLayer = kWorldLayer;
        statics->worldLayer2 = kWorldLayer2;
        statics->skyLayer = kSkyLayer;
        statics->previewLayer = kPreviewLayer;
        statics->versionText = Game::Text(kGameVersionText);
        statics->dailySeed = -1;
        statics->builtInWorldsFolder = Game::Text(kBuiltInWorldsFolder);
        statics->worldFileSuffix = Game::Text(kWorldFileExtension);
        statics->worldsFolder = Game::Text("");
        statics->worldsFolderCopy = nullptr;
        statics->isReady = 0;
        statics->instance = nullptr;
        statics->mainWorldIndex = nullptr;
    }

    void GameSession_ctor(GameSession_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->seedOverride = -1;
        self->challengeEndMs = -1;
        self->settings = static_cast<GameSettings_Instance*>(NewManagedObject(&GameSettings_Class));
        GameSettings_ctor(self->settings, nullptr);
        self->runValues = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_RunValuesClass));
        self->keySequence = NewManagedArray(ArrayClassOf(&::Int32_Class), kKeySequenceLength);
        for (int32_t i = 0; i < kKeySequenceLength; ++i)
            ArrayElement<int32_t>(self->keySequence, i) = kKeySequence[i];
    }

    MonoBehaviour_Instance* AliveBehaviour(MonoBehaviour_Instance* behaviour) { return WidgetKit::Alive(behaviour) ? behaviour : nullptr; }

    // The menu root's component, when the root and the component are there.
    MenuHub_Instance* Hub(GameSession_Instance* self) { return WidgetKit::Alive(self->menuHub) ? self->menuHub : nullptr; }

    void ToggleMenuCamera(GameSession_Instance* self)
    {
        Game::Log(kHideMenusMessage);
        auto* camera = WidgetKit::FindComponent<Behaviour_Instance>(self->menuRootObject, &Camera_Class);
        if (camera != nullptr)
            Behaviour_set_enabled(camera, Behaviour_get_enabled(camera, nullptr) != 0 ? 0 : 1, nullptr);
    }

    constexpr uint32_t kStatic = kMethodStatic;
    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
    ManagedClassRecord* const s_Text[] = {&::String_Class};
    ManagedClassRecord* const s_NameValue[] = {&::String_Class, &::Object_Class};
    ManagedClassRecord* const s_Challenge[] = {&DailyChallengeInfo_Class};
    ManagedClassRecord* const s_TwoTexts[] = {&::String_Class, &::String_Class};
    ManagedClassRecord* const s_PlayParams[] = {&WorldEntry_Class, &PlayRequest_Class, &UiCallback_Class, &UiCallback_Class};
    ManagedClassRecord* const s_TextBool[] = {&::String_Class, &::Boolean_Class};
    ManagedClassRecord* const s_Callback[] = {&Action1_Class};
    ManagedClassRecord* const s_Entry[] = {&WorldEntry_Class};
    MethodRecord s_Cctor = MakeMethod<&GameSession_cctor>(".cctor", kStatic);
    MethodRecord s_Methods[] = {
        MakeMethod<&GameSession_ctor>(".ctor"),
        MakeMethod<&GameSession_GetInstance>("GetInstance", kStatic, &GameSession_Class),
        MakeMethod<&GameSession_Start>("Start"),
        MakeMethod<&GameSession_Update>("Update"),
        WithParameterClasses(MakeMethod<&GameSession_SetState>("SetState"), s_Int),
        WithParameterClasses(MakeMethod<&GameSession_SetPaused>("SetPaused"), s_Bool),
        MakeMethod<&GameSession_TogglePause>("TogglePause"),
        MakeMethod<&GameSession_IsPaused>("IsPaused", 0, &::Boolean_Class),
        WithParameterClasses(MakeMethod<&GameSession_OnApplicationPause>("OnApplicationPause"), s_Bool),
        MakeMethod<&GameSession_CheckKeySequence>("CheckKeySequence"),
        MakeMethod<&GameSession_OnKeySequence>("OnKeySequence"),
        MakeMethod<&GameSession_GetDataFilePath>("GetDataFilePath", 0, &::String_Class),
        MakeMethod<&GameSession_GetSecondDataFilePath>("GetSecondDataFilePath", 0, &::String_Class),
        MakeMethod<&GameSession_GetSunProgress>("GetSunProgress", 0, &::Single_Class),
        MakeMethod<&GameSession_GetDailySeed>("GetDailySeed", 0, &::Int32_Class),
        MakeMethod<&GameSession_TryReturnFromDetour>("TryReturnFromDetour", 0, &::Boolean_Class),
        MakeMethod<&GameSession_IsLeaderboardWorldCurrent>("IsLeaderboardWorldCurrent", 0, &::Boolean_Class),
        WithParameterClasses(MakeMethod<&GameSession_FindMainWorld>("FindMainWorld", 0, &WorldEntry_Class), s_Text),
        MakeMethod<&GameSession_IsMainWorldCurrent>("IsMainWorldCurrent", 0, &::Boolean_Class),
        WithParameterClasses(MakeMethod<&GameSession_SetRunValue>("SetRunValue"), s_NameValue),
        WithParameterClasses(MakeMethod<&GameSession_TryGetRunValue>("TryGetRunValue", 0, &::Object_Class), s_Text),
        MakeMethod<&GameSession_CountsForSecondWorldGoal>("CountsForSecondWorldGoal", 0, &::Boolean_Class),
        MakeMethod<&GameSession_GetStepRegistry>("GetStepRegistry", 0, &StepRegistry_Class),
        WithParameterClasses(MakeMethod<&GameSession_WorldListRefreshRoutine>("WorldListRefreshRoutine", 0, &IEnumerator_Class), s_Int),
        WithParameterClasses(MakeMethod<&GameSession_SetAnalyticsEnabled>("SetAnalyticsEnabled"), s_Bool),
        MakeMethod<&GameSession_ApplyAnalyticsSetting>(kSaveAttachedMessage),
        MakeMethod<&GameSession_GetBuildTag>("GetBuildTag", 0, &::String_Class),
        MakeMethod<&GameSession_GetNewsFormValue>("GetNewsFormValue", 0, &::String_Class),
        MakeMethod<&GameSession_ToggleSetting>("ToggleSetting"),
        WithParameterClasses(MakeMethod<&GameSession_SyncVolumeSettings>("SyncVolumeSettings"), s_Bool),
        MakeMethod<&GameSession_Quit>("Quit"),
        // The start-up sequence.
        MakeMethod<&GameSession_Awake>("Awake"),
        MakeMethod<&GameSession_ApplyCommandLine>("ApplyCommandLine"),
        MakeMethod<&GameSession_SetupRoutine>("SetupRoutine", 0, &::Object_Class),
        MakeMethod<&GameSession_GetGameRootFolder>("GetGameRootFolder", kStatic, &::String_Class),
        MakeMethod<&GameSession_BuildWorldFolders>("BuildWorldFolders", kStatic),
        MakeMethod<&GameSession_LoadTextTable>("LoadTextTable", kStatic),
        MakeMethod<&GameSession_GrowHeap>("GrowHeap", kStatic),
        MakeMethod<&GameSession_SetupScene>("SetupScene"),
        MakeMethod<&GameSession_ApplyDeviceQuality>("ApplyDeviceQuality"),
        MakeMethod<&GameSession_BuildWorldLists>("BuildWorldLists"),
        MakeMethod<&GameSession_LoadBuiltInWorlds>("LoadBuiltInWorlds"),
        MakeMethod<&GameSession_LogSpeakerMode>("LogSpeakerMode", kStatic),
        MakeMethod<&GameSession_CreateSoundPlayer>("CreateSoundPlayer"),
        MakeMethod<&GameSession_CreateNamedObject>("CreateNamedObject"),
        MakeMethod<&GameSession_CheckForUpdateRoutine>("CheckForUpdateRoutine", 0, &::Object_Class),
        WithParameterClasses(MakeMethod<&GameSession_ApplyUpdateReply>("ApplyUpdateReply"), s_TwoTexts),
        // Scores and the daily challenge.
        MakeMethod<&GameSession_GetScoreKeys>("GetScoreKeys", 0, &::Boolean_Class),
        WithParameterClasses(MakeMethod<&GameSession_SyncMainWorldScores>("SyncMainWorldScores", 0, &IEnumerator_Class), s_Bool),
        WithParameterClasses(MakeMethod<&GameSession_SyncWorldScore>("SyncWorldScore", 0, &IEnumerator_Class), s_TextBool),
        WithParameterClasses(MakeMethod<&GameSession_LoadScoreList>("LoadScoreList", 0, &IEnumerator_Class), s_Callback),
        WithParameterClasses(MakeMethod<&GameSession_ShowLeaderboard>("ShowLeaderboard"), s_Entry),
        WithParameterClasses(MakeMethod<&GameSession_OnChallengeReceived>("OnChallengeReceived"), s_Challenge),
        WithParameterClasses(MakeMethod<&GameSession_OnChallengeFailed>("OnChallengeFailed"), s_Text),
        MakeMethod<&GameSession_GetChallengeTimeLeft>("GetChallengeTimeLeft", 0, &::Int64_Class),
        MakeMethod<&GameSession_ChallengeTimerRoutine>(kChallengeTimerRoutineName, 0, &IEnumerator_Class),
        MakeMethod<&GameSession_GetDayLength>("GetDayLength", 0, &::Int32_Class),
        // World loading and the run flow.
        WithParameterClasses(MakeMethod<&GameSession_PlayWorld>("PlayWorld", 0, &Coroutine_Class), s_PlayParams),
        WithParameterClasses(MakeMethod<&GameSession_LoadWorldRoutine>("LoadWorldRoutine", 0, &IEnumerator_Class), s_PlayParams),
        MakeMethod<&GameSession_StartRun>("StartRun"),
        MakeMethod<&GameSession_EndRun>("EndRun"),
        MakeMethod<&GameSession_OnCraftDestroyed>("OnCraftDestroyed"),
        MakeMethod<&GameSession_Replay>("Replay"),
        WithParameterClasses(MakeMethod<&GameSession_ReturnToMenu>("ReturnToMenu"), s_Bool),
        MakeMethod<&GameSession_CleanupRun>("CleanupRun"),
        MakeMethod<&GameSession_OpenWorldEditor>("OpenWorldEditor", 0, &::Boolean_Class),
        MakeMethod<&GameSession_EnsureWorldEditor>("EnsureWorldEditor"),
        WithParameterClasses(MakeMethod<&GameSession_CloseWorldEditor>("CloseWorldEditor"), s_Bool),
        MakeMethod<&GameSession_StartDetour>("StartDetour"),
        MakeMethod<&GameSession_DetourRoutine>("DetourRoutine", 0, &IEnumerator_Class),
        MakeMethod<&GameSession_ReturnFromDetourRoutine>("ReturnFromDetourRoutine", 0, &IEnumerator_Class),
        WithParameterClasses(MakeMethod<&GameSession_PlayDailyWorld>("PlayDailyWorld"), s_Text),
        MakeMethod<&GameSession_ShowWorldTitle>("ShowWorldTitle"),
        MakeMethod<&GameSession_WorldTitleRoutine>("WorldTitleRoutine", 0, &IEnumerator_Class),
        MakeMethod<&GameSession_RunTickRoutine>(kRunTickRoutineName, 0, &IEnumerator_Class),
        MakeMethod<&GameSession_SunSetWatchRoutine>(kSunSetWatchRoutineName, 0, &IEnumerator_Class),
    };
}

GameSession_Statics* GameSessionStatics() { return WidgetKit::StaticsOf<GameSession_Statics>(GameSession_Class); }

void SetGameLocalClock(GameLocalClock clock) { s_LocalClock = clock; }

GameSession_Instance* GameSession_GetInstance(void*, const MethodRecord*)
{
    GameSession_Statics* statics = Guarded();
    if (WidgetKit::Alive(statics->instance))
        return statics->instance;
    auto* found = static_cast<GameSession_Instance*>(Object_FindObjectOfType(nullptr, TypeFromHandle(&GameSession_Class), nullptr));
    statics->instance = WidgetKit::Alive(found) ? found : nullptr;
    return statics->instance;
}

void GameSession_Update(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    // Until the start-up sequence runs ControlsManager::Init, a poll only remembers the controllers.
    if (VEXEL_ICALL(Time_get_frameCount)() % kControlsPollInterval == 0)
        ControlsManager_PollControllers(nullptr, nullptr);
    StaticConstructorGuard(&UICamera_Class);
    if (Debug_get_isDebugBuild(nullptr, nullptr) != 0 && UICameraStatics()->inputHasFocus == 0)
    {
        if (Input_GetKeyDownInt(nullptr, kDebugWipeKey, nullptr) != 0)
            SaveData_WipeAll(nullptr, nullptr);
        if (Input_GetKeyDownInt(nullptr, kDebugDetourKey, nullptr) != 0 && self->state == 1 && WidgetKit::Alive(self->craft))
        {
            if (auto* craft = IsInst<PlayerCraft_Instance>(self->craft, &PlayerCraft_Class))
                PlayerCraft_OnActionButton(craft, nullptr);
            GameSession_StartDetour(self, nullptr);
        }
        if (Input_GetKeyDownInt(nullptr, kDebugHideMenusKey, nullptr) != 0)
            ToggleMenuCamera(self);
    }
    GameSession_CheckKeySequence(self, nullptr);
}

void GameSession_SetState(GameSession_Instance* self, int32_t state, const MethodRecord*)
{
    NullCheck(self);
    self->state = state;
    if (ScreenController_Instance* screen = ScreenController_GetInstance(nullptr, nullptr))
        ScreenController_OnStateChanged(screen, state, nullptr);
    if (auto* soundPlayer = IsInst<SoundPlayer_Instance>(AliveBehaviour(self->soundPlayer), &SoundPlayer_Class))
        SoundPlayer_OnStateChanged(soundPlayer, state, nullptr);
    if (MenuHub_Instance* hub = Hub(self))
        MenuHub_OnGameStateChanged(hub, state, nullptr);
    MenuScreen_Instance* top = MenuHub_GetTopScreen(nullptr, nullptr);
    Game::Log(kStateMessage + std::to_string(state) + " at " + std::to_string(VEXEL_ICALL(Time_get_realtimeSinceStartup)()) + " s (frame " +
              std::to_string(VEXEL_ICALL(Time_get_frameCount)()) + ")" + kStateTopScreenMessage +
              (WidgetKit::Alive(top) ? Game::Utf8(Object_get_name(WidgetKit::GameObjectOf(top), nullptr)) : std::string("none")));
}

void GameSession_SetPaused(GameSession_Instance* self, ManagedBool paused, const MethodRecord*)
{
    NullCheck(self);
    if ((paused != 0) == (self->paused != 0))
        return;
    self->paused = paused != 0 ? 1 : 0;
    // The craft hears every change: its first pause of a run sends the display its pause hint.
    if (auto* craft = WidgetKit::Alive(self->craft) ? IsInst<PlayerCraft_Instance>(self->craft, &PlayerCraft_Class) : nullptr)
        PlayerCraft_OnPauseChanged(craft, self->paused, nullptr);
    MenuHub_Instance* hub = Hub(self);
    if (paused != 0)
    {
        VEXEL_ICALL(Time_set_timeScale)(0.0f);
        if (self->state == 1 && hub != nullptr)
            if (auto* runHud = static_cast<RunHudScreen_Instance*>(IsInst(AliveBehaviour(hub->runHud), &RunHudScreen_Class)))
                RunHudScreen_Refresh(runHud, nullptr);
        if (WidgetKit::Alive(self->craft) && hub != nullptr)
            if (auto* panel = IsInst<ProgressPanel_Instance>(AliveBehaviour(hub->progressPanel), &ProgressPanel_Class))
                ProgressPanel_ShowItemSlots(panel, self->craft, nullptr);
    }
    else
    {
        VEXEL_ICALL(Time_set_timeScale)(1.0f);
        if (self->state == 1 && hub != nullptr)
            MenuHub_SendMessageToObject(nullptr, Game::Text(kResumeTargetName), nullptr);
    }
    AudioListener_set_pause(nullptr, self->paused, nullptr);
}

void GameSession_TogglePause(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    GameSession_SetPaused(self, self->paused != 0 ? 0 : 1, nullptr);
}

ManagedBool GameSession_IsPaused(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->paused;
}

void GameSession_OnApplicationPause(GameSession_Instance* self, ManagedBool pausing, const MethodRecord*)
{
    NullCheck(self);
    Game::Log(kApplicationPauseMessage + std::string(pausing != 0 ? "True" : "False"));
    MenuHub_Instance* hub = Hub(self);
    const bool keepPaused = self->state == 1 && pausing == 0 && hub != nullptr && MenuHub_IsPromptActive(nullptr, nullptr) != 0;
    if (!keepPaused)
        if (GameSession_Instance* instance = GameSession_GetInstance(nullptr, nullptr))
            GameSession_SetPaused(instance, pausing, nullptr);
    if (hub != nullptr)
    {
        if (pausing != 0)
            MenuHub_OpenOverlay(nullptr, nullptr);
        else
            MenuHub_CloseOverlay(nullptr, nullptr);
    }
}

void GameSession_CheckKeySequence(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (Input_get_anyKeyDown(nullptr, nullptr) == 0)
        return;
    NullCheck(self->keySequence);
    const int32_t length = int32_t(self->keySequence->GetLength());
    if (self->keySequenceIndex < 0 || self->keySequenceIndex >= length)
        self->keySequenceIndex = 0;
    if (Input_GetKeyDownInt(nullptr, ArrayElement<int32_t>(self->keySequence, self->keySequenceIndex), nullptr) != 0)
        ++self->keySequenceIndex;
    else
        self->keySequenceIndex = 0;
    if (self->keySequenceIndex == length)
    {
        GameSession_OnKeySequence(self, nullptr);
        self->keySequenceIndex = 0;
    }
}

void GameSession_OnKeySequence(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->state == 1)
    {
        Game::Log(kKeySequenceRunMessage);
        if (WidgetKit::Alive(self->progression) && self->progress != nullptr)
            ProgressionCatalog_CompleteGoal(self->progression, self->progress, -1, nullptr);
    }
    else
    {
        if (!WidgetKit::Alive(self->menuRootObject))
            return;
        auto* screen = static_cast<Transform_Instance*>(Transform_Find(WidgetKit::TransformOf(self->menuRootObject), Game::Text(kLevelUpScreenName), nullptr));
        if (!WidgetKit::Alive(screen) || GameObject_get_activeInHierarchy(WidgetKit::GameObjectOf(screen), nullptr) == 0)
            return;
        Game::Log(kKeySequenceMenuMessage);
        if (WidgetKit::Alive(self->progression) && self->progress != nullptr)
            ProgressionCatalog_LevelUp(self->progression, self->progress, nullptr);
    }
    // The selected craft's special sound, a one-shot on the main camera's source at the effects volume.
    const int32_t craftIndex = SaveData_GetInt(nullptr, Game::Text(kSaveKeySelectedCraft), 0, nullptr);
    if (self->craftCatalog == nullptr || craftIndex < 0 || craftIndex >= int32_t(self->craftCatalog->GetLength()))
        return;
    auto* craft = ArrayElement<CraftDefinition_Instance*>(self->craftCatalog, craftIndex);
    Camera_Instance* camera = Camera_get_main(nullptr, nullptr);
    GameObject_Instance* holder = WidgetKit::Alive(camera) ? WidgetKit::GameObjectOf(camera) : self->cameraRoot;
    auto* source = WidgetKit::FindComponent<AudioSource_Instance>(holder, &AudioSource_Class);
    auto* sound = IsInst<SoundPlayer_Instance>(AliveBehaviour(self->soundPlayer), &SoundPlayer_Class);
    if (craft != nullptr && WidgetKit::Alive(craft->specialSound) && WidgetKit::Alive(source) && sound != nullptr)
        SoundPlayer_PlayOneShotScaled(sound, craft->specialSound, source, 1.0f, nullptr);
}

ManagedString* GameSession_GetDataFilePath(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return String_Concat(nullptr, Application_get_persistentDataPath(nullptr, nullptr), Game::Text(kResultsImageFileName), nullptr);
}

ManagedString* GameSession_GetSecondDataFilePath(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return String_Concat(nullptr, Application_get_persistentDataPath(nullptr, nullptr), Game::Text(kShareImageFileName), nullptr);
}

void GameSession_GetStartPose(GameSession_Instance* self, Vector3* position, Quaternion* rotation, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(position);
    NullCheck(rotation);
    *position = self->startPosition;
    *rotation = self->startRotation;
}

float GameSession_GetSunProgress(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(self->sky))
        return 0.0f;
    // The sky's unwrapped angle, so a sun turned past 360 keeps its progress rising.
    float angle = 0.0f;
    if (auto* sky = IsInst<SkyController_Instance>(self->sky, &SkyController_Class))
        angle = SkyController_GetSunAngle(sky, nullptr);
    else
        angle = Transform_get_eulerAngles(WidgetKit::TransformOf(self->sky), nullptr).z;
    return (angle - self->sunStartAngle) / (self->sunEndAngle - self->sunStartAngle);
}

int32_t GameSession_GetDailySeed(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->seedOverride >= 0)
        return self->seedOverride;
    GameSession_Statics* statics = Guarded();
    if (statics->dailySeed == -1)
    {
        ManagedDateTime now = LocalNow();
        statics->dailySeed = DateTime_get_DayOfYear(&now, nullptr);
    }
    return int32_t(uint32_t(uint64_t(statics->dailySeed)));
}

ManagedBool GameSession_IsLeaderboardWorldCurrent(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->currentEntry != nullptr && self->currentEntry->hasLeaderboard != 0 ? 1 : 0;
}

WorldEntry_Instance* GameSession_FindMainWorld(GameSession_Instance* self, ManagedString* worldId, const MethodRecord*)
{
    NullCheck(self);
    if (self->mainWorlds == nullptr || worldId == nullptr)
        return nullptr;
    const int32_t count = List_get_Count(self->mainWorlds);
    for (int32_t i = 0; i < count; ++i)
    {
        WorldEntry_Instance* entry = List_get_Item<WorldEntry_Instance*>(self->mainWorlds, i);
        if (entry == nullptr || entry->location == nullptr)
            continue;
        ManagedString* id = WorldEntry_GetFileName(entry, nullptr);
        if (id != nullptr && String_op_Equality(nullptr, id, worldId, nullptr) != 0)
            return entry;
    }
    return nullptr;
}

ManagedBool GameSession_IsMainWorldCurrent(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->currentEntry != nullptr && WorldEntry_IsMainCategory(nullptr, self->currentEntry, nullptr) != 0 ? 1 : 0;
}

void GameSession_SetRunValue(GameSession_Instance* self, ManagedString* name, ManagedObjectHeader* value, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(name);
    Dictionary_set_Item<ManagedString*, ManagedObjectHeader*>(self->runValues, name, value);
}

ManagedObjectHeader* GameSession_TryGetRunValue(GameSession_Instance* self, ManagedString* name, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(name);
    ManagedObjectHeader* value = nullptr;
    Dictionary_TryGetValue<ManagedString*, ManagedObjectHeader*>(self->runValues, name, &value);
    return value;
}

StepRegistry_Instance* GameSession_GetStepRegistry(GameSession_Instance* self, const MethodRecord*)
{
    if (self != nullptr && WidgetKit::Alive(self->stepRegistry))
        return self->stepRegistry;
    return StepRegistry_FindInScene();
}

ManagedBool GameSession_CountsForSecondWorldGoal(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->secondWorldGoal;
}

void GameSession_SetAnalyticsEnabled(GameSession_Instance* self, ManagedBool on, const MethodRecord*)
{
    NullCheck(self);
    StaticConstructorGuard(&AnalyticsTracker_Class);
    AnalyticsTracker_Statics* tracker = AnalyticsTrackerStatics();
    if (on != 0 && tracker->enabled == 0 && WidgetKit::Alive(self->analyticsPrefab))
    {
        self->analyticsObject = static_cast<GameObject_Instance*>(Object_Instantiate(nullptr, self->analyticsPrefab, nullptr));
        if (WidgetKit::Alive(self->rootTransform))
            Transform_set_parent(WidgetKit::TransformOf(self->analyticsObject), self->rootTransform, nullptr);
        Game::Log(kAnalyticsOnMessage);
    }
    else if (on == 0 && tracker->enabled != 0)
    {
        if (WidgetKit::Alive(self->analyticsObject))
            Object_Destroy(nullptr, self->analyticsObject, nullptr);
        self->analyticsObject = nullptr;
        Game::Log(kAnalyticsOffMessage);
    }
    tracker->enabled = on != 0 ? 1 : 0;
}

void GameSession_ApplyAnalyticsSetting(GameSession_Instance* self, const MethodRecord*)
{
    GameSession_SetAnalyticsEnabled(self, SaveData_GetInt(nullptr, Game::Text(kSaveKeyAnalytics), 0, nullptr) == 1 ? 1 : 0, nullptr);
}

ManagedString* GameSession_GetBuildTag(GameSession_Instance*, const MethodRecord*) { return Game::Text(kGameBuildTag); }
ManagedString* GameSession_GetNewsFormValue(GameSession_Instance*, const MethodRecord*) { return Game::Text(kNewsFormValue); }

void GameSession_ToggleSetting(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->pressureTouchOption == 0 || self->pressureTouchOption == 1)
        self->pressureTouchOption = 1 - self->pressureTouchOption;
    SaveData_SetInt(nullptr, Game::Text(kSaveKeyPressureTouch), self->pressureTouchOption, nullptr);
    SaveData_StartSave(nullptr, 0, 0, 0, nullptr);
}

void GameSession_SyncVolumeSettings(GameSession_Instance* self, ManagedBool save, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->settings);
    int32_t music = int32_t(self->settings->musicVolume * 100.0f);
    int32_t effects = int32_t(self->settings->effectsVolume * 100.0f);
    SaveData_SyncInt(nullptr, &music, Game::Text(kSaveKeyMusicVolume), save, 100, nullptr);
    SaveData_SyncInt(nullptr, &effects, Game::Text(kSaveKeyEffectsVolume), save, 100, nullptr);
    if (save != 0)
    {
        SaveData_StartSave(nullptr, 0, 0, 0, nullptr);
        return;
    }
    self->settings->musicVolume = float(double(music) / 100.0);
    self->settings->effectsVolume = float(double(effects) / 100.0);
}

void GameSession_Quit(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    Game::Log(kQuitMessage);
    // A build without platform services quits all the same.
    if (PlatformServices_IsAvailable(nullptr, nullptr) != 0)
        PlatformServices_Shutdown(nullptr, nullptr);
    if (Application_get_isEditor(nullptr, nullptr) != 0)
        return;
    Process_Kill(Process_GetCurrentProcess(nullptr, nullptr), nullptr);
}

void ResetGameSessionStatics()
{
    StaticConstructorGuard(&GameSession_Class);
    GameSession_cctor(nullptr, nullptr);
    s_LocalClock = nullptr;
    ResetGameSessionRunState();
    ResetGameSessionScoreStatics();
}

void DefineGameSessionClass(ManagedImage* image)
{
    s_RunValuesClass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::String_Class, &::Object_Class}.data(), 2);
    s_BuiltInWorldsClass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::String_Class, &WorldData_Class}.data(), 2);
    using T = GameSession_Instance;
    using S = GameSession_Statics;
    ManagedClassBuilder builder(image, GameSession_Class, "", "GameSession", &MonoBehaviour_Class, sizeof(T));
    builder.Field("craftStartPoint", offsetof(T, craftStartPoint), kTypeClass, &Transform_Class)
        .Field("craft", offsetof(T, craft), kTypeClass, &Component_Class, kFieldAttrPrivate)
        .Field("runRecord", offsetof(T, runRecord), kTypeClass, &RunStats_Class, kFieldAttrPrivate)
        .Field("viewMode", offsetof(T, viewMode), kTypeI4, &::Int32_Class)
        .Field("pressureTouchOption", offsetof(T, pressureTouchOption), kTypeI4, &::Int32_Class)
        .Field("analyticsPrefab", offsetof(T, analyticsPrefab), kTypeClass, &GameObject_Class)
        .Field("analyticsObject", offsetof(T, analyticsObject), kTypeClass, &GameObject_Class, kFieldAttrPrivate)
        .Field("sunEndAngle", offsetof(T, sunEndAngle), kTypeR4, &::Single_Class)
        .Field("sunStartAngle", offsetof(T, sunStartAngle), kTypeR4, &::Single_Class)
        .Field("secondWorldGoal", offsetof(T, secondWorldGoal), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("seedOverride", offsetof(T, seedOverride), kTypeI4, &::Int32_Class)
        .Field("state", offsetof(T, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("sky", offsetof(T, sky), kTypeClass, &Component_Class, kFieldAttrPrivate)
        .Field("menuRootObject", offsetof(T, menuRootObject), kTypeClass, &GameObject_Class, kFieldAttrPrivate)
        .Field("runCount", offsetof(T, runCount), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("soundPlayer", offsetof(T, soundPlayer), kTypeClass, &SoundPlayer_Class, kFieldAttrPrivate)
        .Field("challengeEndMs", offsetof(T, challengeEndMs), kTypeI8, &::Int64_Class, kFieldAttrPrivate)
        .Field("challengeReceivedAt", offsetof(T, challengeReceivedAt), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("rootTransform", offsetof(T, rootTransform), kTypeClass, &Transform_Class, kFieldAttrPrivate)
        .Field("menuHub", offsetof(T, menuHub), kTypeClass, &MenuHub_Class, kFieldAttrPrivate)
        .Field("settings", offsetof(T, settings), kTypeClass, &GameSettings_Class)
        .Field("updateAvailable", offsetof(T, updateAvailable), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("updateCheckDone", offsetof(T, updateCheckDone), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("startPosition", offsetof(T, startPosition), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("startRotation", offsetof(T, startRotation), kTypeValueType, &Quaternion_Class, kFieldAttrPrivate)
        .Field("startMarker", offsetof(T, startMarker), kTypeClass, &Transform_Class)
        .Field("savedShadowDistance", offsetof(T, savedShadowDistance), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("pendingRequest", offsetof(T, pendingRequest), kTypeClass, &PlayRequest_Class, kFieldAttrPrivate)
        .Field("runValues", offsetof(T, runValues), kTypeClass, s_RunValuesClass, kFieldAttrPrivate)
        .Field("challenge", offsetof(T, challenge), kTypeClass, &DailyChallengeInfo_Class, kFieldAttrPrivate)
        .Field("inDetour", offsetof(T, inDetour), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("returningFromDetour", offsetof(T, returningFromDetour), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("paused", offsetof(T, paused), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("keySequenceIndex", offsetof(T, keySequenceIndex), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("keySequence", offsetof(T, keySequence), kTypeSzArray, ArrayClassOf(&::Int32_Class), kFieldAttrPrivate)
        .Field("shareSheet", offsetof(T, shareSheet), kTypeClass, &ShareSheet_Class)
        .Field("progression", offsetof(T, progression), kTypeClass, &ProgressionCatalog_Class)
        .Field("progress", offsetof(T, progress), kTypeClass, &PlayerProgress_Class, kFieldAttrPrivate)
        .Field("mainWorlds", offsetof(T, mainWorlds), kTypeGenericInst, WidgetKit::ListClassOf(&WorldEntry_Class), kFieldAttrPrivate)
        .Field("craftPrefabs", offsetof(T, craftPrefabs), kTypeSzArray, ArrayClassOf(&GameObject_Class))
        .Field("craftCatalog", offsetof(T, craftCatalog), kTypeSzArray, ArrayClassOf(&CraftDefinition_Class))
        .Field("worldControllerPrefab", offsetof(T, worldControllerPrefab), kTypeClass, &Component_Class)
        .Field("worldController", offsetof(T, worldController), kTypeClass, &WorldController_Class, kFieldAttrPrivate)
        .Field("worldEditorPrefab", offsetof(T, worldEditorPrefab), kTypeClass, &Component_Class)
        .Field("worldEditor", offsetof(T, worldEditor), kTypeClass, &MonoBehaviour_Class, kFieldAttrPrivate)
        .Field("skyPrefab", offsetof(T, skyPrefab), kTypeClass, &Component_Class)
        .Field("soundPlayerPrefab", offsetof(T, soundPlayerPrefab), kTypeClass, &Component_Class)
        .Field("menuMusicClip", offsetof(T, menuMusicClip), kTypeClass, &AudioClip_Class)
        .Field("startupPrefab", offsetof(T, startupPrefab), kTypeClass, &Component_Class)
        .Field("cameraRoot", offsetof(T, cameraRoot), kTypeClass, &GameObject_Class)
        .Field("worldTitleText", offsetof(T, worldTitleText), kTypeClass, &TextMesh_Class)
        .Field("namedWorldObject", offsetof(T, namedWorldObject), kTypeClass, &GameObject_Class, kFieldAttrPrivate)
        .Field("stepOwner", offsetof(T, stepOwner), kTypeClass, &Component_Class, kFieldAttrPrivate)
        .Field("stepRegistry", offsetof(T, stepRegistry), kTypeClass, &StepRegistry_Class)
        .Field("builtInWorlds", offsetof(T, builtInWorlds), kTypeGenericInst, s_BuiltInWorldsClass, kFieldAttrPrivate)
        .Field("currentWorld", offsetof(T, currentWorld), kTypeClass, &WorldData_Class, kFieldAttrPrivate)
        .Field("currentEntry", offsetof(T, currentEntry), kTypeClass, &WorldEntry_Class, kFieldAttrPrivate)
        .Field("dailyWorlds", offsetof(T, dailyWorlds), kTypeGenericInst, WidgetKit::ListClassOf(&WorldEntry_Class), kFieldAttrPrivate)
        .Field("returnPoint", offsetof(T, returnPoint), kTypeClass, &ReturnPoint_Class, kFieldAttrPrivate)
        .Field("editorBoardPrefab", offsetof(T, editorBoardPrefab), kTypeClass, &GameObject_Class)
        .Field("markerPrefab", offsetof(T, markerPrefab), kTypeClass, &GameObject_Class)
        .Field("editorFallbackObject", offsetof(T, editorFallbackObject), kTypeClass, &GameObject_Class)
        .Field("playWorldObject", offsetof(T, playWorldObject), kTypeClass, &GameObject_Class)
        .Field("cameraRigPrefab", offsetof(T, cameraRigPrefab), kTypeClass, &GameObject_Class)
        .Field("baseObject", offsetof(T, baseObject), kTypeClass, &GameObject_Class)
        .Field("secondObject", offsetof(T, secondObject), kTypeClass, &GameObject_Class)
        .Field("groundPlaneObject", offsetof(T, groundPlaneObject), kTypeClass, &GameObject_Class)
        .StaticField("worldLayer", offsetof(S, worldLayer), kTypeI4, &::Int32_Class)
        .StaticField("worldLayer2", offsetof(S, worldLayer2), kTypeI4, &::Int32_Class)
        .StaticField("skyLayer", offsetof(S, skyLayer), kTypeI4, &::Int32_Class)
        .StaticField("previewLayer", offsetof(S, previewLayer), kTypeI4, &::Int32_Class)
        .StaticField("versionText", offsetof(S, versionText), kTypeString, &::String_Class)
        .StaticField("dailySeed", offsetof(S, dailySeed), kTypeI8, &::Int64_Class, kFieldAttrPrivate)
        .StaticField("builtInWorldsFolder", offsetof(S, builtInWorldsFolder), kTypeString, &::String_Class)
        .StaticField("worldFileSuffix", offsetof(S, worldFileSuffix), kTypeString, &::String_Class)
        .StaticField("worldsFolder", offsetof(S, worldsFolder), kTypeString, &::String_Class)
        .StaticField("worldsFolderCopy", offsetof(S, worldsFolderCopy), kTypeString, &::String_Class)
        .StaticField("isReady", offsetof(S, isReady), kTypeBoolean, &::Boolean_Class)
        .StaticField("instance", offsetof(S, instance), kTypeClass, &GameSession_Class, kFieldAttrPrivate)
        // Scores and the daily challenge.
        .StaticField("mainWorldIndex", offsetof(S, mainWorldIndex), kTypeGenericInst, GameSessionMainWorldIndexClass(), kFieldAttrPrivate)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_Cctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    DefineGameSessionStartupRoutines(image);
    DefineGameSessionRunRoutines(image);
    DefineGameSessionScoreRoutines(image);
    DefineGameSessionWorldListRefresh(image);
}
