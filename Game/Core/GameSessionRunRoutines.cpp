// The run flow's coroutines on the session: world loading, the detour, the return from it, the
// world title, the run tick and the sun-set watch. One routine class; its kind picks the steps.
#include <string>
#include "Game/Core/GameSessionRunParts.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/Pickup.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/ScreenController.h"
#include "Game/Core/SkyController.h"
#include "Game/Menus/WorldSelectScreen.h"
#include "Game/World/WorldListView.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Craft/RunStats.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Game/World/WorldEntry.h"
#include "Game/World/WorldFiles.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

namespace
{
    enum RoutineKind : int32_t
    {
        kLoadWorld,
        kDetour,
        kReturnFromDetour,
        kWorldTitle,
        kRunTick,
        kSunSetWatch,
    };

    // The one load that runs: the session's instance id and the frame of its last step. A load
    // whose coroutine was stopped from outside stops counting after two frames without a step.
    int32_t s_LoadingSession = 0;
    int32_t s_LoadingFrame = 0;

    ManagedClassRecord s_Routine_Class;

    struct RunRoutine : ManagedObjectHeader
    {
        GameSession_Instance* session;
        int32_t kind;
        int32_t state;
        ManagedObjectHeader* current;
        // The load's own: the entry, the request, the callbacks, the played key, the built-in
        // flag, the loaded document, the start time.
        WorldEntry_Instance* entry;
        PlayRequest_Instance* request;
        ManagedDelegate* onSuccess;
        ManagedDelegate* onFailure;
        ManagedString* playedKey;
        ManagedBool builtIn;
        WorldDocument_Instance* document;
        float startTime;
    };

    bool DebugBuild() { return Debug_get_isDebugBuild(nullptr, nullptr) != 0; }
    int32_t Frame() { return VEXEL_ICALL(Time_get_frameCount)(); }
    int32_t IdOf(GameSession_Instance* session) { return Object_GetInstanceID(session, nullptr); }

    MenuHub_Instance* Hub(GameSession_Instance* session) { return WidgetKit::Alive(session->menuHub) ? session->menuHub : nullptr; }
    PlayerCraft_Instance* Craft(GameSession_Instance* session)
    {
        return WidgetKit::Alive(session->craft) ? IsInst<PlayerCraft_Instance>(session->craft, &PlayerCraft_Class) : nullptr;
    }
    void SetHudShown(GameSession_Instance* session, bool shown)
    {
        PlayerCraft_Instance* craft = Craft(session);
        if (craft != nullptr && WidgetKit::Alive(craft->hud))
            GameObject_SetActive(WidgetKit::GameObjectOf(craft->hud), shown ? 1 : 0, nullptr);
    }

    ManagedObjectHeader* Seconds(float seconds)
    {
        auto* wait = static_cast<WaitForSeconds_Instance*>(NewManagedObject(&WaitForSeconds_Class));
        wait->m_WaitSeconds = seconds;
        return wait;
    }
    void White(ManagedString* tag, float blendIn, float duration, float blendOut)
    {
        ScreenController_FlashScreen(nullptr, tag, 1.0f, 1.0f, 1.0f, 1.0f, blendIn, duration, blendOut, nullptr);
    }

    RunRoutine* NewRoutine(GameSession_Instance* session, int32_t kind)
    {
        NullCheck(session);
        auto* routine = static_cast<RunRoutine*>(NewManagedObject(&s_Routine_Class));
        routine->session = session;
        routine->kind = kind;
        return routine;
    }

    void Invoke(ManagedDelegate* callback)
    {
        if (callback != nullptr)
            UiCallback_Invoke(callback, nullptr);
    }

    bool NeedsBuilding(WorldData_Instance* world)
    {
        if (world->prepared == 0)
            return true;
        // A world whose objects a clean-up released is built again.
        const int32_t count = world->objects != nullptr ? List_get_Count(world->objects) : 0;
        for (int32_t i = 0; i < count; ++i)
            if (auto* definition = List_get_Item<WorldObjectDef_Instance*>(world->objects, i))
                return definition->isBuilt == 0;
        return false;
    }

    void BuildIfNeeded(WorldData_Instance* world)
    {
        if (world != nullptr && NeedsBuilding(world))
            WorldFiles_BuildWorldObjects(nullptr, world, 0, nullptr);
    }

    void EndLoad(RunRoutine* self)
    {
        if (s_LoadingSession == IdOf(self->session))
            s_LoadingSession = 0;
    }

    // Steps 3 of the load: the request, the pickups, the played key and the entry's kind.
    ManagedBool LoadSelect(RunRoutine* self)
    {
        GameSession_Instance* session = self->session;
        WorldEntry_Instance* entry = self->entry;
        if (session->progress == nullptr)
            Game::LogWarning(kLoadingNoProgressMessage);
        session->pendingRequest = self->request;
        Pickup_ClearRegistry(nullptr, nullptr);
        if (DebugBuild() && self->request != nullptr)
            Game::Log(kLoadingRequestMessage + std::to_string(self->request->stage));
        ManagedString* worldId = WorldEntry_GetFileName(entry, nullptr);
        // The key the world list reads for its new-world badges.
        self->playedKey = WorldListView_GetPlayedKey(nullptr, entry, nullptr);
        if (SaveData_GetInt(nullptr, self->playedKey, 0, nullptr) == 0)
        {
            if (WorldSelectScreen_Instance* screen = WorldSelectScreen_OfHub())
                WorldSelectScreen_SetListFlags(screen, 0, 1, nullptr);
            SaveData_SetInt(nullptr, self->playedKey, 1, nullptr);
        }
        session->secondWorldGoal = WorldEntry_IsMainCategory(nullptr, entry, nullptr) != 0 && worldId != nullptr &&
                                           String_Contains(worldId, Game::Text(kScoredWorldIds[1]), nullptr) != 0
                                       ? 1
                                       : 0;
        self->builtIn = entry->isBuiltIn;
        if (self->builtIn != 0)
        {
            WorldData_Instance* world = nullptr;
            if (session->builtInWorlds != nullptr && worldId != nullptr)
                Dictionary_TryGetValue<ManagedString*, WorldData_Instance*>(session->builtInWorlds, worldId, &world);
            session->currentWorld = world;
            if (world == nullptr)
            {
                // Nothing would take the buttonless box down: it goes, and the caller hears of it.
                if (MenuHub_Instance* hub = Hub(session))
                    MenuHub_HideMessageBoxes(hub, nullptr);
                Game::LogError(kLoadingNoBuiltInMessage + (worldId != nullptr ? Game::Utf8(worldId) : std::string("<none>")));
                EndLoad(self);
                Invoke(self->onFailure);
                return 0;
            }
            // The level named by the world id holds the world's templates: it comes with the
            // next frame, and step 5 hands them to the world.
            Game::Log(kLoadingBuiltInMessage + Game::Utf8(worldId));
            Application_LoadLevelAdditive(nullptr, worldId, nullptr);
            self->state = 5;
            return 1;
        }
        self->document = entry->cachedFile != nullptr ? IsInst<WorldDocument_Instance>(entry->cachedFile, &WorldDocument_Class) : nullptr;
        if (self->document == nullptr)
            self->document = WorldFiles_LoadWorldFile(nullptr, worldId, 0, entry->location != nullptr ? entry->location->folder : nullptr, 0, nullptr);
        if (MenuHub_Instance* hub = Hub(session))
            MenuHub_ShowMessageBox(hub, Game::Text(kLoadingBoxTitle), Game::Text(kLoadingBoxBuildText), kLoadingBoxKind, nullptr, nullptr, nullptr, nullptr);
        self->state = 3;
        return 1;
    }

    // Step 6: the boxes go; the run starts, or the failure callback runs.
    ManagedBool LoadFinish(RunRoutine* self)
    {
        GameSession_Instance* session = self->session;
        if (MenuHub_Instance* hub = Hub(session))
            MenuHub_HideMessageBoxes(hub, nullptr);
        EndLoad(self);
        self->state = 7;
        if (session->currentWorld == nullptr)
        {
            Invoke(self->onFailure);
            return 0;
        }
        if (session->inDetour == 0)
            session->currentEntry = self->entry;
        GameSession_StartRun(session, nullptr);
        const float seconds = VEXEL_ICALL(Time_get_realtimeSinceStartup)() - self->startTime;
        Game::Log(kLoadedMessage + std::to_string(seconds));
        Invoke(self->onSuccess);
        if (session->inDetour != 0 || PlatformServices_IsAvailable(nullptr, nullptr) == 0 ||
            PlatformServices_IsActivityReportEnabled(nullptr, nullptr) == 0)
            return 0;
        ManagedString* worldId = WorldEntry_GetFileName(self->entry, nullptr);
        if (worldId == nullptr)
            return 0;
        self->current = MonoBehaviour_StartCoroutine(session, PlatformServices_CreateReportActivityRoutine(nullptr, worldId, nullptr), nullptr);
        return 1;
    }

    ManagedBool LoadStep(RunRoutine* self)
    {
        GameSession_Instance* session = self->session;
        if (self->state < 7)
            s_LoadingFrame = Frame();
        switch (self->state)
        {
            case 0:
                self->startTime = VEXEL_ICALL(Time_get_realtimeSinceStartup)();
                if (MenuHub_Instance* hub = Hub(session))
                    MenuHub_ShowMessageBox(hub, Game::Text(kLoadingBoxTitle), Game::Text(kLoadingBoxText), kLoadingBoxKind, nullptr, nullptr, nullptr, nullptr);
                self->state = 1;
                return 1;
            case 1:
                self->state = 2;
                return 1;
            case 2: return LoadSelect(self);
            case 3:
                self->state = 4;
                return 1;
            case 4:
            {
                // The user world: its patterns and objects built, then played.
                WorldData_Instance* world = self->document != nullptr ? self->document->world : nullptr;
                BuildIfNeeded(world);
                session->currentWorld = world;
                return LoadFinish(self);
            }
            case 5:
                // The built-in world takes the templates of its added level; without one (the files
                // warn) it is built from its data, so the run still starts.
                if (session->currentWorld != nullptr && WorldFiles_AdoptSceneObjects(nullptr, session->currentWorld, nullptr) == nullptr)
                    BuildIfNeeded(session->currentWorld);
                return LoadFinish(self);
            default: return 0;
        }
    }

    ManagedBool DetourStep(RunRoutine* self)
    {
        GameSession_Instance* session = self->session;
        if (self->state++ != 0)
        {
            GameSessionDetourLoad(session);
            return 0;
        }
        PlayerCraft_Instance* craft = Craft(session);
        NullCheck(craft);
        auto* point = static_cast<ReturnPoint_Instance*>(NewManagedObject(&ReturnPoint_Class));
        point->region = PlayerCraft_GetRegionIndex(craft, nullptr);
        point->entry = session->currentEntry;
        session->returnPoint = point;
        White(Game::Text(kDetourFlashTag), 1.0f, 20.0f, 0.0f);
        if (WidgetKit::Alive(session->cameraRoot))
            Transform_set_parent(WidgetKit::TransformOf(session->cameraRoot), nullptr, nullptr);
        self->current = Seconds(1.0f);
        return 1;
    }

    ManagedBool ReturnStep(RunRoutine* self)
    {
        GameSession_Instance* session = self->session;
        if (self->state++ != 0)
        {
            GameSessionReturnLoad(session);
            return 0;
        }
        session->returningFromDetour = 1;
        White(nullptr, 1.0f, 2.0f, 1.0f);
        self->current = Seconds(1.0f);
        return 1;
    }

    ManagedBool TitleStep(RunRoutine* self)
    {
        GameSession_Instance* session = self->session;
        MenuHub_Instance* hub = Hub(session);
        switch (self->state++)
        {
            case 0:
            {
                Game::Log(kWorldTitleMessage);
                if (session->runRecord != nullptr)
                    session->runRecord->titleShown = 1;
                ScreenController_ClearFlash(nullptr, Game::Text(kDetourFlashTag), nullptr);
                ManagedString* name = session->currentWorld != nullptr ? session->currentWorld->world_name : nullptr;
                if (name == nullptr || String_get_Length(name, nullptr) == 0)
                    name = Game::Text(kWorldTitleDefault);
                if (hub != nullptr)
                    MenuHub_ShowNotice(hub, name, nullptr, nullptr);
                self->current = Seconds(3.0f);
                return 1;
            }
            case 1:
                White(nullptr, 0.25f, 0.25f, 0.5f);
                self->current = Seconds(0.25f);
                return 1;
            default:
                if (hub != nullptr)
                    MenuHub_EndNotice(nullptr, nullptr);
                SetHudShown(session, true);
                return 0;
        }
    }

    ManagedBool TickStep(RunRoutine* self)
    {
        GameSession_Instance* session = self->session;
        if (self->state != 0 && WidgetKit::Alive(session->progression) && session->progress != nullptr)
            ProgressionCatalog_ReportGoalEvent(session->progression, session->progress, kPlayingTimeStat, 1, nullptr);
        self->state = 1;
        if (session->state != 1)
            return 0;
        self->current = Seconds(1.0f);
        return 1;
    }

    ManagedBool SunSetStep(RunRoutine* self)
    {
        if (self->state != 0)
            return 0;
        GameSession_Instance* session = self->session;
        auto* sky = WidgetKit::Alive(session->sky) ? IsInst<SkyController_Instance>(session->sky, &SkyController_Class) : nullptr;
        if (sky == nullptr || SkyController_IsSunDown(sky, nullptr) != 0)
            self->state = 1;
        return 1;
    }

    ManagedBool Routine_MoveNext(RunRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        self->current = nullptr;
        switch (self->kind)
        {
            case kLoadWorld: return LoadStep(self);
            case kDetour: return DetourStep(self);
            case kReturnFromDetour: return ReturnStep(self);
            case kWorldTitle: return TitleStep(self);
            case kRunTick: return TickStep(self);
            case kSunSetWatch: return SunSetStep(self);
            default: return 0;
        }
    }
    ManagedObjectHeader* Routine_get_Current(RunRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }
    void Routine_Reset(RunRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }
    MethodRecord s_MoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Current = MakeMethod<&Routine_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);

    bool LoadRunning(GameSession_Instance* session)
    {
        return s_LoadingSession != 0 && s_LoadingSession == IdOf(session) && Frame() - s_LoadingFrame <= 2;
    }
}

ManagedObjectHeader* GameSession_LoadWorldRoutine(GameSession_Instance* self, WorldEntry_Instance* entry, PlayRequest_Instance* request,
                                                  ManagedDelegate* onSuccess, ManagedDelegate* onFailure, const MethodRecord*)
{
    NullCheck(entry);
    RunRoutine* routine = NewRoutine(self, kLoadWorld);
    routine->entry = entry;
    routine->request = request;
    routine->onSuccess = onSuccess;
    routine->onFailure = onFailure;
    return routine;
}

ManagedObjectHeader* GameSession_PlayWorld(GameSession_Instance* self, WorldEntry_Instance* entry, PlayRequest_Instance* request, ManagedDelegate* onSuccess,
                                           ManagedDelegate* onFailure, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(entry);
    // Two loads at once would start two runs over one another.
    if (LoadRunning(self))
    {
        Game::LogWarning(kLoadingBusyMessage);
        return nullptr;
    }
    s_LoadingSession = IdOf(self);
    s_LoadingFrame = Frame();
    return MonoBehaviour_StartCoroutine(self, GameSession_LoadWorldRoutine(self, entry, request, onSuccess, onFailure, nullptr), nullptr);
}

ManagedObjectHeader* GameSession_DetourRoutine(GameSession_Instance* self, const MethodRecord*) { return NewRoutine(self, kDetour); }
ManagedObjectHeader* GameSession_ReturnFromDetourRoutine(GameSession_Instance* self, const MethodRecord*) { return NewRoutine(self, kReturnFromDetour); }
ManagedObjectHeader* GameSession_WorldTitleRoutine(GameSession_Instance* self, const MethodRecord*) { return NewRoutine(self, kWorldTitle); }
ManagedObjectHeader* GameSession_RunTickRoutine(GameSession_Instance* self, const MethodRecord*) { return NewRoutine(self, kRunTick); }
ManagedObjectHeader* GameSession_SunSetWatchRoutine(GameSession_Instance* self, const MethodRecord*) { return NewRoutine(self, kSunSetWatch); }

void ResetGameSessionRunState()
{
    s_LoadingSession = 0;
    s_LoadingFrame = 0;
}

void DefineGameSessionRunRoutines(ManagedImage* image)
{
    using R = RunRoutine;
    ManagedClassBuilder(image, s_Routine_Class, "", "GameSession/<RunRoutine>", &::Object_Class, sizeof(R))
        .Sealed()
        .Field("session", offsetof(R, session), kTypeClass, &GameSession_Class, kFieldAttrPrivate)
        .Field("kind", offsetof(R, kind), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("state", offsetof(R, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("current", offsetof(R, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Field("entry", offsetof(R, entry), kTypeClass, &WorldEntry_Class, kFieldAttrPrivate)
        .Field("request", offsetof(R, request), kTypeClass, &PlayRequest_Class, kFieldAttrPrivate)
        .Field("onSuccess", offsetof(R, onSuccess), kTypeClass, &UiCallback_Class, kFieldAttrPrivate)
        .Field("onFailure", offsetof(R, onFailure), kTypeClass, &UiCallback_Class, kFieldAttrPrivate)
        .Field("playedKey", offsetof(R, playedKey), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("builtIn", offsetof(R, builtIn), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("document", offsetof(R, document), kTypeClass, &WorldDocument_Class, kFieldAttrPrivate)
        .Field("startTime", offsetof(R, startTime), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_MoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_Current)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_Reset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
}
