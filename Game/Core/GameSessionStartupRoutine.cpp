// The session's start-up coroutine, from the first frame to the main menu, and the update check.
// Each step logs kStartupStepMessage with its number; the steps that wait on the platform
// services end only when their routines end.
#include <array>
#include <string>
#include "Game/Core/AnalyticsTracker.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/Input/ControlsManager.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/OnlineScoreService.h"
#include "Game/Core/PatternGrid.h"
#include "Game/Core/PlatformCallbacks.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/SoundPlayer.h"
#include "Game/Core/StepMover.h"
#include "Game/Menus/MainMenuScreen.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/Steps/StepRunner.h"
#include "Game/World/WorldData.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberParsing.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/WidgetKit/UICamera.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/Application/CrashReporting.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/QualitySettings.h"
#include "ScriptApi/Web/WWW.h"
#include "ScriptApi/Web/WWWForm.h"

using namespace VexelEngine;

namespace
{
    ManagedClassRecord s_StartupRoutine_Class;
    ManagedClassRecord s_UpdateRoutine_Class;

    struct StartupRoutine : ManagedObjectHeader
    {
        GameSession_Instance* session;
        float startTime;
        ManagedDictionary* startupSave;  // Dictionary<string, object>, may be null
        ManagedDictionary* cloudSave;
        ManagedString* analyticsUserId;
        float elapsed;
        float remaining;
        int32_t step;
        ManagedObjectHeader* current;
        ManagedBool runGoing;  // a run was already going at step 7: the main menu stays closed
    };

    struct UpdateRoutine : ManagedObjectHeader
    {
        GameSession_Instance* session;
        WWW_Instance* request;
        int32_t step;
        ManagedObjectHeader* current;
    };

    GameSession_Statics* Guarded()
    {
        StaticConstructorGuard(&GameSession_Class);
        return GameSessionStatics();
    }

    float RealTime() { return VEXEL_ICALL(Time_get_realtimeSinceStartup)(); }

    // The real clock reads as a float: a reading this close to the 4 s counts as reaching them.
    constexpr double kStartupClockTolerance = 1e-5;

    std::string FrameText() { return " (frame " + std::to_string(VEXEL_ICALL(Time_get_frameCount)()) + ")"; }

    void LogStep(int32_t step, const std::string& what) { Game::Log(kStartupStepMessage + std::to_string(step) + ": " + what + FrameText()); }

    ManagedObjectHeader* StartOn(GameSession_Instance* session, ManagedObjectHeader* routine)
    {
        return MonoBehaviour_StartCoroutine(session, routine, nullptr);
    }

    ManagedDictionary* BuiltInWorldsMap()
    {
        ManagedClassRecord* klass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::String_Class, &WorldData_Class}.data(), 2);
        return static_cast<ManagedDictionary*>(CreateInstanceOfClass(klass));
    }

    // The start-up copy becomes the live values; without one (the services handed none over) the
    // store keeps what it holds.
    void AttachStartupSave(StartupRoutine* self)
    {
        if (self->startupSave != nullptr)
            SaveData_Attach(nullptr, self->startupSave, nullptr);
        else
            Game::Log("GameSession: no start-up save data; the store keeps its values.");
    }

    // The player's cloud option as the start-up copy holds it (the live store holds only the
    // defaults before that copy is attached), else the store's.
    int32_t CloudOption(StartupRoutine* self)
    {
        ManagedObjectHeader* value = nullptr;
        if (self->startupSave != nullptr &&
            Dictionary_TryGetValue<ManagedString*, ManagedObjectHeader*>(self->startupSave, Game::Text(kSaveKeySkipCloudLoad), &value) != 0 &&
            value != nullptr && value->klass == &::Int32_Class)
            return *static_cast<int32_t*>(UnboxValue(value));
        return SaveData_GetInt(nullptr, Game::Text(kSaveKeySkipCloudLoad), 0, nullptr);
    }

    void Startup_OnStartupSave(StartupRoutine* self, ManagedArray* entries, const MethodRecord*)
    {
        NullCheck(self);
        self->startupSave = SaveData_FromEntries(nullptr, entries, nullptr);
    }

    void Startup_OnCloudSave(StartupRoutine* self, ManagedArray* entries, const MethodRecord*)
    {
        NullCheck(self);
        self->cloudSave = SaveData_FromEntries(nullptr, entries, nullptr);
        ManagedDictionary* merged = SaveData_Merge(nullptr, self->startupSave, self->cloudSave, nullptr);
        ManagedObjectHeader* value = nullptr;
        if (merged != nullptr && Dictionary_TryGetValue<ManagedString*, ManagedObjectHeader*>(merged, Game::Text(kSaveKeySkipCloudLoad), &value) != 0 &&
            value != nullptr && value->klass == &::Int32_Class)
            Game::Log("GameSession: the merged cloud option is " + std::to_string(*static_cast<int32_t*>(UnboxValue(value))));
        SaveData_Attach(nullptr, merged, nullptr);
        Game::Log("GameSession: the cloud copy is merged.");
    }

    void Startup_OnNoCloudCopy(StartupRoutine* self, ManagedString* text, const MethodRecord*)
    {
        NullCheck(self);
        Game::Log("GameSession: the cloud copy was not loaded: " + (text != nullptr ? Game::Utf8(text) : std::string()));
        AttachStartupSave(self);
    }

    ManagedClassRecord* const s_EntriesParameter[] = {&::Object_Class};
    ManagedClassRecord* const s_TextParameter[] = {&::String_Class};
    MethodRecord s_OnStartupSave = WithParameterClasses(MakeMethod<&Startup_OnStartupSave>("OnStartupSave"), s_EntriesParameter);
    MethodRecord s_OnCloudSave = WithParameterClasses(MakeMethod<&Startup_OnCloudSave>("OnCloudSave"), s_EntriesParameter);
    MethodRecord s_OnNoCloudCopy = WithParameterClasses(MakeMethod<&Startup_OnNoCloudCopy>("OnNoCloudCopy"), s_TextParameter);

    // Step 1: version, time scale, crash reporting, the controls, the menu root. False when there is
    // no menu root.
    void FirstStep(StartupRoutine* self)
    {
        GameSession_Instance* session = self->session;
        GameSession_Statics* statics = Guarded();
        self->startTime = RealTime();
        LogStep(1, "version " + Game::Utf8(statics->versionText));
        VEXEL_ICALL(Time_set_timeScale)(1.0f);
        Game::Log("GameSession: crash reporting starts.");
        CrashLog::CrashReporting_Init(nullptr, Game::Text(kCrashReportingProjectId), statics->versionText, Game::Text(""), nullptr);
        ControlsManager_Init(nullptr, nullptr);
        GameSession_LogSpeakerMode(nullptr, nullptr);
        session->menuRootObject = GameObject_Find(nullptr, Game::Text(kMenuRootObjectName), nullptr);
        if (!WidgetKit::Alive(session->menuRootObject))
        {
            session->menuRootObject = nullptr;
            Game::LogWarning(std::string("GameSession: there is no menu root named ") + kMenuRootObjectName);
            return;
        }
        session->menuHub = WidgetKit::FindComponent<MenuHub_Instance>(session->menuRootObject, &MenuHub_Class);
        if (Component_Instance* layoutOnly = GameObject_GetComponent_Name(session->menuRootObject, Game::Text(kMenuRootLayoutOnlyComponent), nullptr))
            Object_Destroy(nullptr, layoutOnly, nullptr);
        if (WidgetKit::Alive(session->menuHub))
            MenuHub_Init(session->menuHub, nullptr);
    }

    // The menu root's main menu, when the data gives one.
    MainMenuScreen_Instance* MainMenu(StartupRoutine* self)
    {
        MenuHub_Instance* hub = self->session->menuHub;
        auto* screen = WidgetKit::Alive(hub) ? static_cast<MainMenuScreen_Instance*>(IsInst(hub->mainMenuScreen, &MainMenuScreen_Class)) : nullptr;
        return WidgetKit::Alive(screen) ? screen : nullptr;
    }

    void LiftInputBlock()
    {
        StaticConstructorGuard(&UICamera_Class);
        UICameraStatics()->inputBlocked = 0;
    }

    void ThirdStep(StartupRoutine* self)
    {
        // The main menu opens in its loading state; data without one leaves no menu to lift the
        // kit's input block that the hub's set-up left (hiding the text-input screen) later.
        if (MainMenuScreen_Instance* menu = MainMenu(self))
            MainMenuScreen_Open(menu, nullptr);
        else
            LiftInputBlock();
        SaveData_Init(nullptr, nullptr);
        LogStep(3, "the save store is ready");
        GameSession_BuildWorldFolders(nullptr, nullptr);
        LogStep(3, "the folders are set");
        GameSession_CreateNamedObject(self->session, nullptr);
        LogStep(3, "the named object is made");
        GameSession_LoadTextTable(nullptr, nullptr);
        LogStep(3, "the texts are loaded");
        GameSession_GrowHeap(nullptr, nullptr);
    }

    // Step 5: the resolution, then the cloud copy merged or the start-up copy attached. True when
    // the cloud routine runs (current holds it).
    bool FifthStep(StartupRoutine* self)
    {
        Resolution resolution = VEXEL_ICALL(Screen_get_currentResolution)();
        LogStep(5, "resolution " + std::to_string(resolution.width) + "x" + std::to_string(resolution.height) + ", screen " +
                       std::to_string(VEXEL_ICALL(Screen_get_width)()) + "x" + std::to_string(VEXEL_ICALL(Screen_get_height)()));
        if (PlatformServices_IsCloudAvailable(nullptr, nullptr) != 0 && CloudOption(self) == 0)
        {
            ManagedDelegate* onData = NewDelegate(&Action1_Class, self, &s_OnCloudSave);
            ManagedDelegate* onFailed = NewDelegate(&PlatformTextCallback_Class, self, &s_OnNoCloudCopy);
            self->current = StartOn(self->session, PlatformServices_CreateLoadCloudSaveRoutine(nullptr, onData, onFailed, nullptr));
            return true;
        }
        AttachStartupSave(self);
        return false;
    }

    void SeventhStep(StartupRoutine* self)
    {
        GameSession_Instance* session = self->session;
        GameSession_Statics* statics = Guarded();
        StepMover_FillPool(nullptr, nullptr);
        // The step runner keeps the shared step world, the library every world's events reach.
        StepRunner_LoadLibraryEvents(nullptr, nullptr);
        if (session->builtInWorlds == nullptr)
            session->builtInWorlds = BuiltInWorldsMap();
        GameSession_LoadBuiltInWorlds(session, nullptr);
        LogStep(7, "the built-in worlds are loaded");
        // A run already going (only a driving tool starts one this early) is not torn down: the
        // main menu's loading state gives way to it and the menu proper is not entered.
        if (session->state != 1)
            GameSession_ReturnToMenu(session, 0, nullptr);
        else
        {
            Game::Log("GameSession: a run is already going; the start-up leaves it.");
            self->runGoing = 1;
            if (MainMenuScreen_Instance* menu = MainMenu(self))
                GameObject_SetActive(WidgetKit::GameObjectOf(menu), 0, nullptr);
            LiftInputBlock();
        }
        LogStep(7, "the menu state is entered");
        session->progress = NewPlayerProgress();
        if (WidgetKit::Alive(session->progression))
            ProgressionCatalog_InitProgress(session->progression, session->progress, nullptr);
        if (session->progress == nullptr)
            Game::LogError(kNoProgressMessage);
        LogStep(7, "the player progress is made");
        (void)statics;
    }

    void EighthStep(StartupRoutine* self)
    {
        GameSession_Instance* session = self->session;
        LogStep(8, "the challenge is requested");
        // Not waited for: its answer comes when the services give it.
        StartOn(session, PlatformServices_CreateLoadDailyChallengeRoutine(nullptr, GameSessionChallengeReceivedCallback(session),
                                                                          GameSessionChallengeFailedCallback(session), nullptr));
        GameSession_SyncVolumeSettings(session, 0, nullptr);
        GameSession_CreateSoundPlayer(session, nullptr);
        if (auto* player = IsInst<SoundPlayer_Instance>(WidgetKit::Alive(session->soundPlayer) ? session->soundPlayer : nullptr, &SoundPlayer_Class))
            SoundPlayer_OnStateChanged(player, 0, nullptr);
        LogStep(8, kStartupSoundStepText);
        self->analyticsUserId = Game::Text(Game::Utf8(Guarded()->versionText) + kAnalyticsUserIdSeparator + Game::Utf8(GameSession_GetBuildTag(session, nullptr)));
        AnalyticsTracker_SetUserId(nullptr, self->analyticsUserId, nullptr);
        StaticConstructorGuard(&PatternGrid_Class);
        ControlsManager_UpdateControlTexts(nullptr, nullptr);
        if (session->progress == nullptr)
            Game::LogError(kNoProgressMessage);
        self->elapsed = RealTime() - self->startTime;
        self->remaining = kStartupMinimumSeconds - self->elapsed;
    }

    void LastStep(StartupRoutine* self)
    {
        if (MainMenuScreen_Instance* menu = MainMenu(self); menu != nullptr && self->runGoing == 0)
            MainMenuScreen_EnterMainMenu(menu, nullptr);
        Guarded()->isReady = 1;
        Game::Log(kReadyMessage + std::to_string(RealTime()) + " s" + FrameText() + kReadyElapsedMessage + std::to_string(self->elapsed) + " s");
    }

    // The steps by number; a step that waits returns true with current set and the next step stored.
    ManagedBool Startup_MoveNext(StartupRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        NullCheck(self->session);
        self->current = nullptr;
        for (;;)
        {
            switch (self->step)
            {
                case 0:
                    FirstStep(self);
                    self->step = 2;
                    return 1;
                case 2:
                    LogStep(2, "a frame");
                    self->step = 3;
                    return 1;
                case 3:
                    ThirdStep(self);
                    self->step = 4;
                    continue;
                case 4:
                {
                    // Services not registered yet count as not ready: the shell registers them
                    // when their object wakes.
                    if (PlatformServices_IsAvailable(nullptr, nullptr) == 0)
                        return 1;
                    NullableBool ready = PlatformServices_GetReadyState(nullptr, nullptr);
                    if (ready.hasValue == 0)
                        return 1;
                    if (Debug_get_isDebugBuild(nullptr, nullptr) != 0)
                        Game::Log(std::string("GameSession: the platform services are ready: ") + (ready.value != 0 ? "True" : "False"));
                    LogStep(4, std::string("the platform services are ready: ") + PlatformServicesImplementation()->klass->name);
                    if (MainMenuScreen_Instance* menu = MainMenu(self))
                        MainMenuScreen_StartRoutine(menu, nullptr);
                    self->startupSave = nullptr;
                    ManagedDelegate* onEntries = NewDelegate(&Action1_Class, self, &s_OnStartupSave);
                    self->current = StartOn(self->session, PlatformServices_CreateLoadLocalSaveRoutine(nullptr, onEntries, nullptr));
                    self->step = 5;
                    return 1;
                }
                case 5:
                    self->step = 6;
                    if (FifthStep(self))
                        return 1;
                    continue;
                case 6:
                    if (SaveData_GetInt(nullptr, Game::Text(kSaveKeyVSyncOff), 0, nullptr) == 1)
                        QualitySettings_set_vSyncCount(nullptr, 0, nullptr);
                    LogStep(6, "the scene is set up");
                    OnlineScoreService_GetInstance(nullptr, nullptr);
                    GameSession_SetupScene(self->session, nullptr);
                    self->current = StartOn(self->session, PlatformServices_CreateRoutine15(nullptr, nullptr));
                    self->step = 7;
                    return 1;
                case 7:
                    SeventhStep(self);
                    // The main worlds' bests, unforced, waited for: step 8 comes once the three
                    // worlds' platform lookups have answered (or the platform gave up on them).
                    self->current = StartOn(self->session, GameSession_SyncMainWorldScores(self->session, 0, nullptr));
                    self->step = 8;
                    return 1;
                case 8:
                    EighthStep(self);
                    self->step = 9;
                    continue;
                case 9:
                    // The rest of the 4 s is waited on the real clock, a frame at a time: a timed
                    // wait counts scaled time from this frame and, with the float rounding of the
                    // remainder, ends a frame after the 4 s are reached.
                    if (self->remaining > 0.0f && double(RealTime()) - double(self->startTime) < double(kStartupMinimumSeconds) - kStartupClockTolerance)
                        return 1;
                    LogStep(9, "the main menu");
                    LastStep(self);
                    self->step = 10;
                    return 0;
                default: return 0;
            }
        }
    }
    ManagedObjectHeader* Startup_get_Current(StartupRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }
    void Routine_Reset(ManagedObjectHeader*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }
    MethodRecord s_StartupMoveNext = MakeMethod<&Startup_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_StartupCurrent = MakeMethod<&Startup_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_StartupReset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);

    const char* PlatformFieldValue(int32_t platform)
    {
        switch (platform)
        {
            case 1: return "desktop";
            case 2: return "windowed";
            default: return "device";
        }
    }

    ManagedBool Update_MoveNext(UpdateRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        NullCheck(self->session);
        self->current = nullptr;
        switch (self->step)
        {
            case 0:
            {
                if (std::string(kVersionServiceAddress).empty())
                    break;
                auto* form = static_cast<WWWForm_Instance*>(NewManagedObject(&WWWForm_Class));
                WWWForm_ctor(form, nullptr);
                WWWForm_AddField(form, Game::Text(kVersionFormField), Game::Text(kVersionFormValue), nullptr);
                WWWForm_AddField(form, Game::Text(kVersionPlatformField), Game::Text(PlatformFieldValue(Application_get_platform(nullptr, nullptr))), nullptr);
                self->request = static_cast<WWW_Instance*>(NewManagedObject(&WWW_Class));
                WWW_ctor_Form(self->request, Game::Text(kVersionServiceAddress), form, nullptr);
                self->step = 1;
                return 1;
            }
            case 1:
                if (WWW_get_isDone(self->request, nullptr) == 0)
                    return 1;
                GameSession_ApplyUpdateReply(self->session, WWW_get_text(self->request, nullptr), WWW_get_error(self->request, nullptr), nullptr);
                self->step = 2;
                return 0;
            default: return 0;
        }
        self->session->updateCheckDone = 1;
        self->step = 2;
        return 0;
    }
    ManagedObjectHeader* Update_get_Current(UpdateRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }
    MethodRecord s_UpdateMoveNext = MakeMethod<&Update_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_UpdateCurrent = MakeMethod<&Update_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_UpdateReset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);

    // The version service's number style: white space around, a leading sign, a decimal point and
    // an exponent, in the invariant culture.
    bool ParseVersion(ManagedString* text, double* value)
    {
        *value = 0.0;
        return text != nullptr &&
               Double_TryParse_Style(nullptr, text, kVersionNumberStyle, CultureInfo_get_InvariantCulture(nullptr, nullptr), value, nullptr) != 0;
    }
}

ManagedObjectHeader* GameSession_SetupRoutine(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<StartupRoutine*>(NewManagedObject(&s_StartupRoutine_Class));
    routine->session = self;
    return routine;
}

ManagedObjectHeader* GameSession_CheckForUpdateRoutine(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<UpdateRoutine*>(NewManagedObject(&s_UpdateRoutine_Class));
    routine->session = self;
    return routine;
}

void GameSession_ApplyUpdateReply(GameSession_Instance* self, ManagedString* reply, ManagedString* error, const MethodRecord*)
{
    NullCheck(self);
    double offered = 0.0;
    if ((error == nullptr || Game::Utf8(error).empty()) && ParseVersion(reply, &offered))
    {
        double running = 0.0;
        ParseVersion(Guarded()->versionText, &running);
        if (running < offered)
        {
            Game::Log(kUpdateAvailableMessage);
            self->updateAvailable = 1;
        }
        else
            Game::Log(kUpToDateMessage + Game::Utf8(Guarded()->versionText));
    }
    self->updateCheckDone = 1;
}

void DefineGameSessionStartupRoutines(ManagedImage* image)
{
    {
        using R = StartupRoutine;
        ManagedClassBuilder(image, s_StartupRoutine_Class, "", "GameSession/<StartupRoutine>", &::Object_Class, sizeof(R))
            .Sealed()
            .Field("session", offsetof(R, session), kTypeClass, &GameSession_Class, kFieldAttrPrivate)
            .Field("startTime", offsetof(R, startTime), kTypeR4, &::Single_Class, kFieldAttrPrivate)
            .Field("startupSave", offsetof(R, startupSave), kTypeClass, SaveValueMapClass(), kFieldAttrPrivate)
            .Field("cloudSave", offsetof(R, cloudSave), kTypeClass, SaveValueMapClass(), kFieldAttrPrivate)
            .Field("analyticsUserId", offsetof(R, analyticsUserId), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("elapsed", offsetof(R, elapsed), kTypeR4, &::Single_Class, kFieldAttrPrivate)
            .Field("remaining", offsetof(R, remaining), kTypeR4, &::Single_Class, kFieldAttrPrivate)
            .Field("step", offsetof(R, step), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("current", offsetof(R, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
            .Field("runGoing", offsetof(R, runGoing), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
            .Method(s_OnStartupSave)
            .Method(s_OnCloudSave)
            .Method(s_OnNoCloudCopy)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_StartupMoveNext)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_StartupCurrent)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_StartupReset)
            .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    }
    using R = UpdateRoutine;
    ManagedClassBuilder(image, s_UpdateRoutine_Class, "", "GameSession/<CheckForUpdateRoutine>", &::Object_Class, sizeof(R))
        .Sealed()
        .Field("session", offsetof(R, session), kTypeClass, &GameSession_Class, kFieldAttrPrivate)
        .Field("request", offsetof(R, request), kTypeClass, &WWW_Class, kFieldAttrPrivate)
        .Field("step", offsetof(R, step), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("current", offsetof(R, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_UpdateMoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_UpdateCurrent)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_UpdateReset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
}
