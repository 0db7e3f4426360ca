#include "Game/Core/PickupSpawner.h"
#include <array>
#include "Game/Core/GameSession.h"
#include "Game/Core/Pickup.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/World/Steps/GameRandom.h"
#include "Game/World/WorldController.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Objects/Object.h"

using namespace VexelEngine;

ManagedClassRecord PickupDefinition_Class;
ManagedClassRecord PickupSpawner_Class;

namespace
{
    using Spawner = PickupSpawner_Instance;
    ManagedClassRecord* s_LastSpawnMapClass;
    ManagedClassRecord* s_IndexListClass;

    void PickupSpawner_cctor(void*, const MethodRecord*)
    {
        PickupSpawner_Statics* statics = static_cast<PickupSpawner_Statics*>(PickupSpawner_Class.staticFields);
        statics->parkPosition = Vector3{kPickupParkX, 0.0f, kPickupParkZ};
        statics->controller = nullptr;
        statics->lastSpawnX = nullptr;
        statics->lastWarpPickupTime = 0.0f;
        statics->lateDayDefinition = -1;
        statics->pools = nullptr;
        statics->candidates = nullptr;
    }

    PickupSpawner_Statics* Guarded()
    {
        StaticConstructorGuard(&PickupSpawner_Class);
        return PickupSpawnerStatics();
    }

    int32_t DefinitionCount()
    {
        ManagedArray* definitions = PickupSpawner_Definitions();
        return definitions != nullptr ? definitions->GetLength() : 0;
    }

    Pickup_Instance* PickupOf(GameObject_Instance* object) { return WidgetKit::FindComponent<Pickup_Instance>(object, &Pickup_Class); }

    ManagedList* PoolAt(int32_t index)
    {
        ManagedArray* pools = Guarded()->pools;
        if (pools == nullptr || index < 0 || index >= pools->GetLength())
            return nullptr;
        return pools->At<ManagedList*>(uint32_t(index));
    }

    void SetTag(GameObject_Instance* object, const char* tag) { GameObject_set_tag(object, Game::Text(tag), nullptr); }

    bool IsUnlocked(int32_t item)
    {
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        if (session == nullptr || !WidgetKit::Alive(session->progression) || session->progress == nullptr)
            return false;
        return ProgressionCatalog_IsUnlocked(session->progression, session->progress, item, nullptr) != 0;
    }

    float SunProgress()
    {
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        return session != nullptr ? GameSession_GetSunProgress(session, nullptr) : 0.0f;
    }

    // round(y) wrapped into 0..20, upward for negative values.
    int32_t WrappedRow(float y)
    {
        const int32_t row = Mathf_RoundToInt(nullptr, y, nullptr);
        return ((row % kPickupSeedRows) + kPickupSeedRows) % kPickupSeedRows;
    }

    // The spawner's placement needs a running, prepared world in a run.
    bool PlacementAllowed(WorldController_Instance* controller)
    {
        if (Application_get_isPlaying(nullptr, nullptr) == 0 || !WidgetKit::Alive(controller))
            return false;
        if (controller->world == nullptr || controller->world->prepared == 0)
            return false;
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        return session != nullptr && session->state == kPickupRunState;
    }

    ManagedBool Spawner_HasData(Spawner*, const MethodRecord*) { return 1; }

    constexpr uint32_t kStatic = kMethodStatic;
    ManagedClassRecord* const s_Controller[] = {&WorldController_Class};
    ManagedClassRecord* const s_IndexPosition[] = {&::Int32_Class, &::Single_Class, &::Single_Class, &::Single_Class};
    ManagedClassRecord* const s_PrefabPosition[] = {&GameObject_Class, &::Single_Class, &::Single_Class, &::Single_Class};
    ManagedClassRecord* const s_IndexObject[] = {&::Int32_Class, &GameObject_Class};
    ManagedClassRecord* const s_Choose[] = {&::Int32_Class, &::Int32_Class, &::Single_Class, &::Single_Class, &::Single_Class, &::Single_Class};
    ManagedClassRecord* const s_ChooseDefinition[] = {&::Int32_Class, &::Single_Class, &::Single_Class, &::Single_Class};
    ManagedClassRecord* const s_CanSpawn[] = {&PickupDefinition_Class, &::Int32_Class, &::Single_Class};
    MethodRecord s_Cctor = MakeMethod<&PickupSpawner_cctor>(".cctor", kStatic);
    MethodRecord s_OnSpawned = MakeMethod<&PickupSpawner_OnSpawned>("OnBuilt", kMethodVirtual);
    MethodRecord s_Release = MakeMethod<&PickupSpawner_Release>("ReleaseAttached", kMethodVirtual);
    MethodRecord s_HasData = MakeMethod<&Spawner_HasData>("HasData", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Methods[] = {
        MakeMethod<&PickupSpawner_ctor>(".ctor"),
        WithParameterClasses(MakeMethod<&PickupSpawner_Setup>("Setup", kStatic), s_Controller),
        MakeMethod<&PickupSpawner_ClearPools>("ClearPools", kStatic),
        WithParameterClasses(MakeMethod<&PickupSpawner_SpawnFromPool>("SpawnFromPool", kStatic, &GameObject_Class), s_IndexPosition),
        WithParameterClasses(MakeMethod<&PickupSpawner_InstantiatePickup>("InstantiatePickup", kStatic, &GameObject_Class), s_PrefabPosition),
        WithParameterClasses(MakeMethod<&PickupSpawner_ReturnToPool>("ReturnToPool", kStatic), s_IndexObject),
        WithParameterClasses(MakeMethod<&PickupSpawner_ChooseDefinition>("ChooseDefinition", 0, &::Int32_Class), s_ChooseDefinition),
        WithParameterClasses(MakeMethod<&PickupSpawner_ChooseAndSpawn>("ChooseAndSpawn", 0, &GameObject_Class), s_Choose),
        WithParameterClasses(MakeMethod<&PickupSpawner_CanSpawn>("CanSpawn", 0, &::Boolean_Class), s_CanSpawn),
        MakeMethod<&PickupSpawner_GetCraft>("GetCraft", kStatic, &PlayerCraft_Class),
    };
}

PickupSpawner_Statics* PickupSpawnerStatics() { return WidgetKit::StaticsOf<PickupSpawner_Statics>(PickupSpawner_Class); }

void ResetPickupSpawnerStatics()
{
    StaticConstructorGuard(&PickupSpawner_Class);
    PickupSpawner_cctor(nullptr, nullptr);
}

ManagedArray* PickupSpawner_Definitions()
{
    WorldController_Instance* controller = Guarded()->controller;
    return WidgetKit::Alive(controller) ? controller->pickupDefinitions : nullptr;
}

PickupDefinition_Instance* PickupSpawner_Definition(int32_t index)
{
    ManagedArray* definitions = PickupSpawner_Definitions();
    if (definitions == nullptr || index < 0 || index >= definitions->GetLength())
        return nullptr;
    return definitions->At<PickupDefinition_Instance*>(uint32_t(index));
}

void PickupSpawner_Setup(void*, WorldController_Instance* controller, const MethodRecord*)
{
    PickupSpawner_Statics* statics = Guarded();
    statics->controller = controller;
    StaticConstructorGuard(&Pickup_Class);
    PickupStatics()->controller = controller;
    statics->lastSpawnX = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_LastSpawnMapClass));
    const int32_t count = DefinitionCount();
    // The pools are kept across worlds; a longer list than the last world's gets its extra slots.
    if (statics->pools == nullptr || statics->pools->GetLength() < count)
    {
        ManagedArray* pools = NewManagedArray(ArrayClassOf(&::Stack_Class), count);
        for (int32_t i = 0; statics->pools != nullptr && i < statics->pools->GetLength(); ++i)
            pools->At<ManagedList*>(uint32_t(i)) = statics->pools->At<ManagedList*>(uint32_t(i));
        statics->pools = pools;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        ManagedList*& pool = statics->pools->At<ManagedList*>(uint32_t(i));
        if (pool == nullptr)
            pool = static_cast<ManagedList*>(NewManagedObject(&::Stack_Class));
        PickupDefinition_Instance* definition = PickupSpawner_Definition(i);
        if (definition == nullptr || !WidgetKit::Alive(definition->prefab))
        {
            Game::LogError(std::string(kPickupNoPrefabMessage) + kPickupDefinitionLabel + std::to_string(i));
            continue;
        }
        while (Stack_get_Count(pool, nullptr) < kPickupPoolSize)
        {
            const Vector3 park = statics->parkPosition;
            GameObject_Instance* instance = PickupSpawner_InstantiatePickup(nullptr, definition->prefab, park.x, park.y, park.z, nullptr);
            if (instance == nullptr)
                break;
            GameObject_SetActive(instance, 0, nullptr);
            Stack_Push(pool, instance, nullptr);
        }
    }
    statics->candidates = WidgetKit::NewList(&::Int32_Class);
    if (statics->lateDayDefinition == -1)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            PickupDefinition_Instance* definition = PickupSpawner_Definition(i);
            Pickup_Instance* pickup = definition != nullptr ? PickupOf(definition->prefab) : nullptr;
            if (pickup != nullptr && pickup->kind == kPickupLateDayKind)
            {
                statics->lateDayDefinition = i;
                break;
            }
        }
    }
}

void PickupSpawner_ClearPools(void*, const MethodRecord*)
{
    ManagedArray* pools = Guarded()->pools;
    if (pools == nullptr)
        return;
    for (int32_t i = 0; i < pools->GetLength(); ++i)
    {
        ManagedList* pool = pools->At<ManagedList*>(uint32_t(i));
        while (pool != nullptr && Stack_get_Count(pool, nullptr) > 0)
        {
            auto* object = static_cast<GameObject_Instance*>(Stack_Pop(pool, nullptr));
            if (WidgetKit::Alive(object))
                Object_Destroy(nullptr, object, nullptr);
        }
    }
}

GameObject_Instance* PickupSpawner_InstantiatePickup(void*, GameObject_Instance* prefab, float x, float y, float z, const MethodRecord*)
{
    if (!WidgetKit::Alive(prefab))
        return nullptr;
    auto* instance = IsInst<GameObject_Instance>(
        Object_Instantiate_PositionRotation(nullptr, prefab, Vector3{x, y, z}, Quaternion_get_identity(nullptr, nullptr), nullptr), &GameObject_Class);
    if (instance == nullptr)
        return nullptr;
    if (Pickup_Instance* pickup = PickupOf(instance))
    {
        SpawnedObject_SetData(pickup, SpawnedObject_GetData(pickup));
        Pickup_Register(nullptr, pickup, nullptr);
    }
    if (Debug_get_isDebugBuild(nullptr, nullptr) != 0)
        Object_set_name(instance, Game::Text(Game::Utf8(Object_get_name(instance, nullptr)) + kPickupPooledNameSuffix), nullptr);
    return instance;
}

GameObject_Instance* PickupSpawner_SpawnFromPool(void*, int32_t index, float x, float y, float z, const MethodRecord*)
{
    ManagedList* pool = PoolAt(index);
    while (pool != nullptr && Stack_get_Count(pool, nullptr) > 0)
    {
        auto* object = static_cast<GameObject_Instance*>(Stack_Pop(pool, nullptr));
        // A pooled instance destroyed meanwhile is skipped.
        if (!WidgetKit::Alive(object))
            continue;
        Transform_Instance* transform = WidgetKit::TransformOf(object);
        Transform_set_position(transform, Vector3{x, y, z}, nullptr);
        Transform_set_rotation(transform, Quaternion_get_identity(nullptr, nullptr), nullptr);
        GameObject_SetActive(object, 1, nullptr);
        return object;
    }
    PickupDefinition_Instance* definition = PickupSpawner_Definition(index);
    return definition != nullptr ? PickupSpawner_InstantiatePickup(nullptr, definition->prefab, x, y, z, nullptr) : nullptr;
}

void PickupSpawner_ReturnToPool(void*, int32_t index, GameObject_Instance* object, const MethodRecord*)
{
    if (!WidgetKit::Alive(object))
        return;
    if (Pickup_Instance* pickup = PickupOf(object))
    {
        MonoBehaviour_StopAllCoroutines(pickup, nullptr);
        SpawnedObject_SetActive(pickup, 0);
        pickup->collected = 0;
        pickup->spawner = nullptr;
        pickup->definitionIndex = -1;
    }
    SetTag(object, kPickupParkedTag);
    Transform_set_parent(WidgetKit::TransformOf(object), nullptr, nullptr);
    ManagedList* pool = PoolAt(index);
    if (pool == nullptr)
    {
        // No pool takes it: it would otherwise wait forever where it was.
        Game::LogWarning(kPickupBadPoolMessage + std::to_string(index));
        Object_Destroy(nullptr, object, nullptr);
        return;
    }
    Stack_Push(pool, object, nullptr);
}

// The runtime runs only a class's own constructor: without this one a spawner would start out
// in pool 0 with placement 0 instead of the pooled object's "not pooled, not placed".
void PickupSpawner_ctor(PickupSpawner_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    SpawnedObject_ctor(self, nullptr);
}

void PickupSpawner_OnSpawned(Spawner* self, const MethodRecord*)
{
    NullCheck(self);
    WorldController_Instance* controller = Guarded()->controller;
    if (!PlacementAllowed(controller))
        return;
    const int32_t region = WidgetKit::Alive(controller) ? WorldController_get_RegionIndex(controller, nullptr) : 0;
    Transform_Instance* transform = WidgetKit::TransformOf(self);
    const Vector3 p = Transform_get_position(transform, nullptr);
    int32_t index = -1;
    GameObject_Instance* pickup = PickupSpawner_ChooseAndSpawn(self, region, &index, p.x, p.x, p.y, p.z, nullptr);
    self->spawnedPickup = pickup;
    if (pickup == nullptr)
    {
        Game::LogError(kPickupNoChoiceMessage);
        SpawnedObject_OnBuiltBase(self, nullptr);
        return;
    }
    Transform_Instance* pickupTransform = WidgetKit::TransformOf(pickup);
    Transform_set_rotation(pickupTransform, Quaternion_get_identity(nullptr, nullptr), nullptr);
    if (Pickup_Instance* component = PickupOf(pickup))
        Pickup_Bind(component, self, index, nullptr);
    SetTag(pickup, kPickupTag);
    Transform_set_parent(pickupTransform, transform, nullptr);
    SpawnedObject_OnBuiltBase(self, nullptr);
}

void PickupSpawner_Release(Spawner* self, const MethodRecord*)
{
    NullCheck(self);
    SpawnedObject_ReleaseAttachedBase(self, nullptr);
    GameObject_Instance* object = self->spawnedPickup;
    self->spawnedPickup = nullptr;
    Pickup_Instance* pickup = WidgetKit::Alive(object) ? PickupOf(object) : nullptr;
    if (pickup != nullptr && pickup->spawner == self)
        PickupSpawner_ReturnToPool(nullptr, pickup->definitionIndex, object, nullptr);
}

int32_t PickupSpawner_ChooseDefinition(Spawner* self, int32_t region, float trackX, float x, float y, const MethodRecord*)
{
    NullCheck(self);
    PickupSpawner_Statics* statics = Guarded();
    const float sun = SunProgress();
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    const int32_t day = session != nullptr ? GameSession_GetDailySeed(session, nullptr) : 0;
    // Wrapping sums: a far place changes the seed, never the behaviour.
    const uint32_t seed = uint32_t(day) + uint32_t(Mathf_RoundToInt(nullptr, x, nullptr)) * uint32_t(kPickupSeedXFactor) + uint32_t(WrappedRow(y));
    GameRandom_Seed(nullptr, int32_t(seed), nullptr);
    if (statics->candidates == nullptr)
        statics->candidates = WidgetKit::NewList(&::Int32_Class);
    ManagedList* candidates = statics->candidates;
    List_Clear<int32_t>(candidates);
    if (sun > kPickupLateDaySun && IsUnlocked(kPickupLateDayItem) && GameRandom_Range(nullptr, 0.0f, 1.0f, nullptr) < kPickupLateDayChance &&
        statics->lateDayDefinition != -1)
        return statics->lateDayDefinition;
    float sum = 0.0f;
    const int32_t count = DefinitionCount();
    for (int32_t i = 0; i < count; ++i)
    {
        PickupDefinition_Instance* definition = PickupSpawner_Definition(i);
        if (definition != nullptr && PickupSpawner_CanSpawn(self, definition, region, trackX, nullptr) != 0)
        {
            sum += definition->weight;
            List_Add<int32_t>(candidates, i);
        }
    }
    const int32_t found = List_get_Count(candidates);
    if (sum <= 0.0f || found == 0)
    {
        Game::LogError(kPickupNoCandidatesMessage);
        return -1;
    }
    for (int32_t k = 0; k < found; ++k)
    {
        const int32_t candidate = List_get_Item<int32_t>(candidates, k);
        if (k == found - 1)
            return candidate;
        if (GameRandom_Range(nullptr, 0.0f, 1.0f, nullptr) < PickupSpawner_Definition(candidate)->weight / sum)
            return candidate;
    }
    return -1;
}

GameObject_Instance* PickupSpawner_ChooseAndSpawn(Spawner* self, int32_t region, int32_t* index, float trackX, float x, float y, float z,
                                                  const MethodRecord*)
{
    NullCheck(self);
    *index = PickupSpawner_ChooseDefinition(self, region, trackX, x, y, nullptr);
    PickupDefinition_Instance* definition = PickupSpawner_Definition(*index);
    if (definition == nullptr || !WidgetKit::Alive(definition->prefab))
    {
        *index = -1;
        return nullptr;
    }
    const float spawnerX = Transform_get_position(WidgetKit::TransformOf(self), nullptr).x;
    Dictionary_set_Item<ManagedObjectHeader*, float>(Guarded()->lastSpawnX, definition->prefab, spawnerX);
    self->definitionIndex = *index;
    GameObject_Instance* object = PickupSpawner_SpawnFromPool(nullptr, *index, x, y, z, nullptr);
    Pickup_Instance* pickup = PickupOf(object);
    if (pickup == nullptr)
        return object;
    Pickup_Register(nullptr, pickup, nullptr);
    SpawnedObject_SetActive(pickup, 1);
    return object;
}

ManagedBool PickupSpawner_CanSpawn(Spawner* self, PickupDefinition_Instance* definition, int32_t region, float trackX, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(definition);
    PickupSpawner_Statics* statics = Guarded();
    const float sun = SunProgress();
    PlayerCraft_Instance* craft = PickupSpawner_GetCraft(nullptr, nullptr);
    if (!WidgetKit::Alive(definition->prefab))
    {
        Game::LogError(kPickupNoPrefabMessage);
        return 0;
    }
    Pickup_Instance* pickup = PickupOf(definition->prefab);
    const int32_t kind = pickup != nullptr ? pickup->kind : -1;
    if (kind == kPickupLateDayKind && sun < kPickupEarliestLateDaySun)
        return 0;
    if (kind == kPickupWarpKind)
    {
        WorldController_Instance* controller = statics->controller;
        // Without a controller no stage can be told apart: no warp is offered.
        if (!WidgetKit::Alive(controller) || controller->blocksLeft < kPickupWarpMinBlocksLeft ||
            controller->stageBlockCounter < kPickupWarpMinStageBlocks)
            return 0;
        const float last = statics->lastWarpPickupTime;
        if (last > 0.0f && VEXEL_ICALL(Time_get_time)() - last < kPickupWarpSpacingSeconds)
            return 0;
    }
    if (craft != nullptr)
    {
        if (definition->item != 0 && !IsUnlocked(definition->item))
            return 0;
        float lastX = 0.0f;
        if (kind != kPickupUnspacedKind && statics->lastSpawnX != nullptr &&
            Dictionary_TryGetValue<ManagedObjectHeader*, float>(statics->lastSpawnX, definition->prefab, &lastX) != 0 &&
            trackX - lastX < definition->spacing)
            return 0;
    }
    if (region < definition->firstRegion)
        return 0;
    return definition->lastRegion == -1 || definition->lastRegion >= region ? 1 : 0;
}

PlayerCraft_Instance* PickupSpawner_GetCraft(void*, const MethodRecord*)
{
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    if (session == nullptr || !WidgetKit::Alive(session->craft))
        return nullptr;
    return static_cast<PlayerCraft_Instance*>(IsInst(session->craft, &PlayerCraft_Class));
}

void DefinePickupDefinitionClass(ManagedImage* image)
{
    using D = PickupDefinition_Instance;
    ManagedClassBuilder(image, PickupDefinition_Class, "", "PickupDefinition", &::Object_Class, sizeof(D))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("prefab", offsetof(D, prefab), kTypeClass, &GameObject_Class)
        .Field("weight", offsetof(D, weight), kTypeR4, &::Single_Class)
        .Field("firstRegion", offsetof(D, firstRegion), kTypeI4, &::Int32_Class)
        .Field("lastRegion", offsetof(D, lastRegion), kTypeI4, &::Int32_Class)
        .Field("item", offsetof(D, item), kTypeI4, &::Int32_Class)
        .Field("spacing", offsetof(D, spacing), kTypeR4, &::Single_Class);
}

void DefinePickupSpawnerClasses(ManagedImage* image)
{
    s_LastSpawnMapClass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&GameObject_Class, &::Single_Class}.data(), 2);
    s_IndexListClass = WidgetKit::ListClassOf(&::Int32_Class);
    using T = Spawner;
    using S = PickupSpawner_Statics;
    constexpr uint32_t kPrivate = kFieldAttrPrivate;
    ManagedClassBuilder builder(image, PickupSpawner_Class, "", "PickupSpawner", &SpawnedObject_Class, sizeof(T));
    builder.Field("spawnedPickup", offsetof(T, spawnedPickup), kTypeClass, &GameObject_Class, kPrivate)
        .Field("definitionIndex", offsetof(T, definitionIndex), kTypeI4, &::Int32_Class, kPrivate)
        .StaticField("parkPosition", offsetof(S, parkPosition), kTypeValueType, &Vector3_Class, kPrivate)
        .StaticField("controller", offsetof(S, controller), kTypeClass, &WorldController_Class, kPrivate)
        .StaticField("lastSpawnX", offsetof(S, lastSpawnX), kTypeGenericInst, s_LastSpawnMapClass, kPrivate)
        .StaticField("lastWarpPickupTime", offsetof(S, lastWarpPickupTime), kTypeR4, &::Single_Class)
        .StaticField("lateDayDefinition", offsetof(S, lateDayDefinition), kTypeI4, &::Int32_Class, kPrivate)
        .StaticField("pools", offsetof(S, pools), kTypeSzArray, ArrayClassOf(&::Stack_Class), kPrivate)
        .StaticField("candidates", offsetof(S, candidates), kTypeGenericInst, s_IndexListClass, kPrivate)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_Cctor)
        .Virtual(kSlotSpawnedOnBuilt, s_OnSpawned)
        .Virtual(kSlotSpawnedHasData, s_HasData)
        .Virtual(kSlotSpawnedReleaseAttached, s_Release);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
