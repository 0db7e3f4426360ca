#include "Game/World/Steps/StepRunner.h"
#include <array>
#include "Game/Core/GameSession.h"
#include "Game/World/WorldFiles.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"

using namespace VexelEngine;

ManagedClassRecord StepRunner_Class;

namespace
{
    ManagedClassRecord* s_CacheClass;
    ManagedClassRecord* s_DepthsClass;
    ManagedClassRecord* s_PathsClass;
    ManagedClassRecord s_After_Class;

    // StartEventAfter: waits the delay on the piece, then starts the event.
    struct AfterRoutine : ManagedObjectHeader
    {
        StepRunner_Instance* runner;
        Step_Instance* event;
        SpawnedObject_Instance* piece;
        ManagedObjectHeader* current;
        float delay;
        int32_t state;
    };

    ManagedBool After_MoveNext(AfterRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state == 0)
        {
            self->state = 1;
            auto* wait = static_cast<WaitForSeconds_Instance*>(NewManagedObject(&WaitForSeconds_Class));
            wait->m_WaitSeconds = self->delay;
            self->current = wait;
            return 1;
        }
        if (self->state == 1)
        {
            self->state = 2;
            self->current = nullptr;
            StepRunner_StartEvent(self->runner, self->event, self->piece, -1, nullptr);
        }
        return 0;
    }
    ManagedObjectHeader* After_get_Current(AfterRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }
    void After_Reset(AfterRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    ManagedDictionary* NewCache()
    {
        auto* cache = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_CacheClass));
        Dictionary_Resize<ManagedString*, ManagedObjectHeader*>(cache, kStepRunnerCacheCapacity);
        return cache;
    }

    // The walk from a world's root event along the path's parts (empty parts kept).
    Step_Instance* Walk(WorldData_Instance* world, const std::string& path)
    {
        if (world == nullptr || world->steps == nullptr || world->steps->root == nullptr)
            return nullptr;
        Step_Instance* node = world->steps->root;
        size_t start = 0;
        for (;;)
        {
            const size_t dot = path.find('.', start);
            const std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            node = Step_FindChild(node, Game::Text(part));
            if (node == nullptr)
                return nullptr;
            if (dot == std::string::npos)
                return node;
            start = dot + 1;
        }
    }

    void ResetNesting(StepRunner_Instance* self)
    {
        self->contextDepths = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_DepthsClass));
        self->tooDeepPaths = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_PathsClass));
    }

    // A start runs the event's first part at once; the count covers starts made inside it.
    struct StartNesting
    {
        explicit StartNesting(StepRunner_Instance* runner) : m_Runner(runner) { ++m_Runner->startNesting; }
        ~StartNesting() { --m_Runner->startNesting; }
        StepRunner_Instance* m_Runner;
    };

    // Starts the event in the context (a new one for -1) at the nesting depth.
    void Start(StepRunner_Instance* self, Step_Instance* event, SpawnedObject_Instance* owner, int32_t contextId, int32_t depth)
    {
        NullCheck(event);
        const bool fresh = contextId == -1;
        if (fresh)
            contextId = self->nextContextId++;
        if (Step_ConditionsMet(event, nullptr) == 0)
            return;
        NullCheck(owner);
        if (fresh && depth > 0)
            Dictionary_set_Item<int32_t, int32_t>(self->contextDepths, contextId, depth);
        StartNesting nesting(self);
        MonoBehaviour_StartCoroutine(owner, Step_Execute(event, owner, contextId), nullptr);
    }

    void StepRunner_ctor(StepRunner_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->eventCache = NewCache();
        ResetNesting(self);
    }
    void StepRunner_OnDestroy(StepRunner_Instance* self, const MethodRecord*)
    {
        if (StepRunnerStatics()->instance == self)
            StepRunnerStatics()->instance = nullptr;
    }

    constexpr uint32_t kStatic = kMethodStatic;
    ManagedClassRecord* const s_World[] = {&WorldData_Class};
    ManagedClassRecord* const s_String[] = {&::String_Class};
    ManagedClassRecord* const s_Start[] = {&Step_Class, &SpawnedObject_Class, &::Int32_Class};
    ManagedClassRecord* const s_Trigger[] = {&::String_Class, &SpawnedObject_Class, &::Int32_Class, &::Boolean_Class};
    ManagedClassRecord* const s_Nested[] = {&::String_Class, &SpawnedObject_Class, &::Int32_Class, &::Int32_Class, &::Boolean_Class, &::Boolean_Class};
    ManagedClassRecord* const s_Piece[] = {&SpawnedObject_Class, &WorldObjectDef_Class, &::Single_Class};
    MethodRecord s_Methods[] = {
        MakeMethod<&StepRunner_ctor>(".ctor"),
        MakeMethod<&StepRunner_OnDestroy>("OnDestroy"),
        MakeMethod<&StepRunner_GetInstance>("GetInstance", kStatic, &StepRunner_Class),
        MakeMethod<&StepRunner_LoadLibraryEvents>("LoadLibraryEvents", kStatic),
        WithParameterClasses(MakeMethod<&StepRunner_SetWorld>("SetWorld"), s_World),
        WithParameterClasses(MakeMethod<&StepRunner_FindEvent>("FindEvent", 0, &Step_Class), s_String),
        WithParameterClasses(MakeMethod<&StepRunner_StartEvent>("StartEvent"), s_Start),
        WithParameterClasses(MakeMethod<&StepRunner_TriggerEvent>("TriggerEvent", 0, &::Boolean_Class), s_Trigger),
        WithParameterClasses(MakeMethod<&StepRunner_StartEventForPiece>("StartEventForPiece"), s_Piece),
        WithParameterClasses(MakeMethod<&StepRunner_TriggerNestedEvent>("TriggerNestedEvent", 0, &::Boolean_Class), s_Nested),
    };
    MethodRecord s_AfterMoveNext = MakeMethod<&After_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_AfterCurrent = MakeMethod<&After_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_AfterReset = MakeMethod<&After_Reset>("Reset", kMethodVirtual);
}

StepRunner_Statics* StepRunnerStatics() { return WidgetKit::StaticsOf<StepRunner_Statics>(StepRunner_Class); }

StepRunner_Instance* StepRunner_GetInstance(void*, const MethodRecord*)
{
    StepRunner_Statics* statics = StepRunnerStatics();
    if (!WidgetKit::Alive(statics->instance) && Application_get_isPlaying(nullptr, nullptr) != 0)
    {
        auto* holder = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(holder, Game::Text(kStepRunnerObjectName), nullptr);
        statics->instance = static_cast<StepRunner_Instance*>(GameObject_AddComponent(holder, TypeFromHandle(&StepRunner_Class), nullptr));
        if (!WidgetKit::Alive(statics->instance))
            Game::LogError(kStepRunnerNotAliveMessage);
    }
    return WidgetKit::Alive(statics->instance) ? statics->instance : nullptr;
}

void StepRunner_LoadLibraryEvents(void*, const MethodRecord*)
{
    StepRunner_Instance* runner = StepRunner_GetInstance(nullptr, nullptr);
    if (runner == nullptr)
        return;
    WorldDocument_Instance* document =
        WorldFiles_LoadWorldFile(nullptr, Game::Text(kLibraryWorldName), 0, Game::Text(kBuiltInWorldsFolder), 1, nullptr);
    if (document != nullptr)
        runner->libraryWorld = document->world;
}

void StepRunner_SetWorld(StepRunner_Instance* self, WorldData_Instance* world, const MethodRecord*)
{
    NullCheck(self);
    self->nextContextId = 0;
    // Context ids start again: their depths and the warnings go with them.
    ResetNesting(self);
    if (self->libraryWorld == nullptr)
        Game::LogWarning(kStepRunnerNoLibraryMessage);
    MonoBehaviour_StopAllCoroutines(self, nullptr);
    if (world == self->currentWorld)
        return;
    self->currentWorld = world;
    self->eventCache = NewCache();
    if (world == nullptr || world->objects == nullptr)
        return;
    const int32_t count = List_get_Count(world->objects);
    for (int32_t i = 0; i < count; ++i)
    {
        auto* definition = static_cast<WorldObjectDef_Instance*>(List_get_Item<ManagedObjectHeader*>(world->objects, i));
        if (definition == nullptr)
        {
            Game::LogError(kStepRunnerNullDefinitionMessage + std::to_string(i));
            continue;
        }
        if (definition->EventName == nullptr || definition->EventName->length == 0)
            continue;
        definition->resolvedEvent = StepRunner_FindEvent(self, definition->EventName, nullptr);
        if (definition->resolvedEvent == nullptr)
            Game::LogWarning(kStepRunnerUnknownEventMessage + Game::Utf8(definition->EventName));
    }
}

Step_Instance* StepRunner_FindEvent(StepRunner_Instance* self, ManagedString* path, const MethodRecord*)
{
    NullCheck(self);
    if (path == nullptr)
        return nullptr;
    ManagedObjectHeader* cached = nullptr;
    if (Dictionary_TryGetValue<ManagedString*, ManagedObjectHeader*>(self->eventCache, path, &cached) != 0)
        return static_cast<Step_Instance*>(cached);
    const std::string text = Game::Utf8(path);
    Step_Instance* found = Walk(self->currentWorld, text);
    if (found == nullptr)
        found = Walk(self->libraryWorld, text);
    if (found != nullptr)
        Dictionary_set_Item<ManagedString*, ManagedObjectHeader*>(self->eventCache, path, found);
    return found;
}

void StepRunner_StartEvent(StepRunner_Instance* self, Step_Instance* event, SpawnedObject_Instance* owner, int32_t contextId, const MethodRecord*)
{
    NullCheck(self);
    Start(self, event, owner, contextId, 0);
}

int32_t StepRunner_ContextDepth(StepRunner_Instance* self, int32_t contextId)
{
    NullCheck(self);
    int32_t depth = 0;
    if (Dictionary_TryGetValue<int32_t, int32_t>(self->contextDepths, contextId, &depth) == 0)
        return 0;
    return depth;
}

ManagedBool StepRunner_TriggerNestedEvent(StepRunner_Instance* self, ManagedString* path, SpawnedObject_Instance* owner, int32_t parentContextId,
                                          ManagedBool shareContext, ManagedBool warn, const MethodRecord*)
{
    NullCheck(self);
    Step_Instance* event = StepRunner_FindEvent(self, path, nullptr);
    if (event == nullptr)
    {
        if (warn != 0)
            Game::Log(kStepRunnerPathMissingMessage + Game::Utf8(path));
        return 0;
    }
    // A shared context nests no context of its own; only the starts inside a start limit it.
    const int32_t depth = shareContext != 0 ? StepRunner_ContextDepth(self, parentContextId) : StepRunner_ContextDepth(self, parentContextId) + 1;
    if (depth > kStepRunnerNestingLimit || self->startNesting > kStepRunnerNestingLimit)
    {
        if (Dictionary_ContainsKey<ManagedString*>(self->tooDeepPaths, path) == 0)
        {
            Dictionary_set_Item<ManagedString*, int32_t>(self->tooDeepPaths, path, 1);
            Game::LogWarning(kStepRunnerTooDeepMessage + Game::Utf8(path));
        }
        return 0;
    }
    Start(self, event, owner, shareContext != 0 ? parentContextId : -1, depth);
    return 1;
}

ManagedBool StepRunner_TriggerEvent(StepRunner_Instance* self, ManagedString* path, SpawnedObject_Instance* owner, int32_t contextId, ManagedBool warn,
                                    const MethodRecord*)
{
    Step_Instance* event = StepRunner_FindEvent(self, path, nullptr);
    if (event == nullptr)
    {
        if (warn != 0)
            Game::Log(kStepRunnerPathMissingMessage + Game::Utf8(path));
        return 0;
    }
    StepRunner_StartEvent(self, event, owner, contextId, nullptr);
    return 1;
}

void StepRunner_StartEventForPiece(StepRunner_Instance* self, SpawnedObject_Instance* piece, WorldObjectDef_Instance* definition, float delay,
                                   const MethodRecord*)
{
    NullCheck(self);
    NullCheck(piece);
    NullCheck(definition);
    const int32_t pieces = piece->children != nullptr ? piece->children->GetLength() : 0;
    const int32_t placements = definition->children != nullptr ? List_get_Count(definition->children) : 0;
    if (pieces != placements)
    {
        Game::Log(kStepRunnerChildCountMessage + std::to_string(pieces) + " and " + std::to_string(placements));
        return;
    }
    for (int32_t i = 0; i < placements; ++i)
    {
        auto* placement = static_cast<ChildPlacement_Instance*>(List_get_Item<ManagedObjectHeader*>(definition->children, i));
        auto* childDefinition = placement != nullptr ? placement->definition : nullptr;
        if (childDefinition == nullptr)
        {
            Game::LogWarning(kStepRunnerNoChildDefinitionMessage + Game::Utf8(definition->id));
            continue;
        }
        auto* childPiece = piece->children->At<SpawnedObject_Instance*>(uint32_t(i));
        if (WidgetKit::Alive(childPiece) && childDefinition->isDynamic != 0)
            StepRunner_StartEventForPiece(self, childPiece, childDefinition, delay + placement->event_delay, nullptr);
    }
    GameObject_Instance* object = Component_get_gameObject(piece, nullptr);
    if (Debug_get_isDebugBuild(nullptr, nullptr) != 0 && GameObject_get_activeInHierarchy(object, nullptr) == 0)
        Game::LogError(kStepRunnerInactivePieceMessage + Game::Utf8(definition->id) + " on " + Game::Utf8(Object_get_name(piece, nullptr)) + " after " +
                       std::to_string(delay) + " s (self active " + (GameObject_get_activeSelf(object, nullptr) != 0 ? "true" : "false") + ")");
    if (definition->resolvedEvent == nullptr)
        return;
    if (delay == 0.0f)
    {
        StepRunner_StartEvent(self, definition->resolvedEvent, piece, -1, nullptr);
        return;
    }
    auto* routine = static_cast<AfterRoutine*>(NewManagedObject(&s_After_Class));
    routine->runner = self;
    routine->event = definition->resolvedEvent;
    routine->piece = piece;
    routine->delay = delay;
    MonoBehaviour_StartCoroutine(piece, routine, nullptr);
}

void DefineStepRunnerClass(ManagedImage* image)
{
    using T = StepRunner_Instance;
    using R = AfterRoutine;
    s_CacheClass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::String_Class, &Step_Class}.data(), 2);
    s_DepthsClass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::Int32_Class, &::Int32_Class}.data(), 2);
    s_PathsClass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::String_Class, &::Int32_Class}.data(), 2);
    ManagedClassBuilder(image, s_After_Class, "", "StepRunner/<StartEventAfter>", &::Object_Class, sizeof(R))
        .Sealed()
        .Field("runner", offsetof(R, runner), kTypeClass, &StepRunner_Class, kFieldAttrPrivate)
        .Field("event", offsetof(R, event), kTypeClass, &Step_Class, kFieldAttrPrivate)
        .Field("piece", offsetof(R, piece), kTypeClass, &SpawnedObject_Class, kFieldAttrPrivate)
        .Field("current", offsetof(R, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_AfterMoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_AfterCurrent)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_AfterReset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    ManagedClassBuilder builder(image, StepRunner_Class, "", "StepRunner", &MonoBehaviour_Class, sizeof(T));
    builder.Field("nextContextId", offsetof(T, nextContextId), kTypeI4, &::Int32_Class)
        .Field("libraryWorld", offsetof(T, libraryWorld), kTypeClass, &WorldData_Class)
        .Field("currentWorld", offsetof(T, currentWorld), kTypeClass, &WorldData_Class)
        .Field("eventCache", offsetof(T, eventCache), kTypeGenericInst, s_CacheClass)
        .Field("contextDepths", offsetof(T, contextDepths), kTypeGenericInst, s_DepthsClass, kFieldAttrPrivate)
        .Field("tooDeepPaths", offsetof(T, tooDeepPaths), kTypeGenericInst, s_PathsClass, kFieldAttrPrivate)
        .Field("startNesting", offsetof(T, startNesting), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .StaticField("instance", offsetof(StepRunner_Statics, instance), kTypeClass, &StepRunner_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(StepRunner_Statics));
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
