#include "Game/Core/Pickup.h"
#include <algorithm>
#include "Game/Core/GameSession.h"
#include "Game/Core/PickupSpawner.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/World/WorldController.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/Audio/AudioClasses.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/Math/Bounds.h"
#include "ScriptApi/Math/RaycastHit.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Rendering/ParticleSystem.h"

using namespace VexelEngine;

ManagedClassRecord Pickup_Class;

namespace
{
    ManagedClassRecord s_Attraction_Class;
    ManagedClassRecord* s_RegistryClass;

    // The attraction routine: pulls the pickup toward a point just ahead of the craft over a quarter
    // of a second, then collects it when the craft accepts the kind.
    struct AttractionRoutine : ManagedObjectHeader
    {
        Pickup_Instance* pickup;
        PlayerCraft_Instance* craft;
        int32_t state;
        float duration;
        float timeLeft;
        Transform_Instance* pickupTransform;
        Transform_Instance* craftTransform;
    };

    void Pickup_cctor(void*, const MethodRecord*)
    {
        auto* statics = static_cast<Pickup_Statics*>(Pickup_Class.staticFields);
        statics->controller = nullptr;
        statics->registry = static_cast<ManagedList*>(CreateInstanceOfClass(s_RegistryClass));
    }

    Pickup_Statics* Guarded()
    {
        StaticConstructorGuard(&Pickup_Class);
        return PickupStatics();
    }

    GameObject_Instance* ObjectOf(Component_Instance* component) { return Component_get_gameObject(component, nullptr); }

    Collider_Instance* ColliderOf(GameObject_Instance* object)
    {
        return WidgetKit::FindComponent<Collider_Instance>(object, &Collider_Class);
    }

    // The craft's own collider: the one that counts for a pickup.
    Collider_Instance* CraftCollider(PlayerCraft_Instance* craft) { return WidgetKit::Alive(craft) ? ColliderOf(ObjectOf(craft)) : nullptr; }

    bool ItemEquipped(int32_t item)
    {
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        if (session == nullptr || !WidgetKit::Alive(session->progression) || session->progress == nullptr)
            return false;
        return ProgressionCatalog_IsItemEquipped(session->progression, session->progress, item, nullptr) != 0;
    }

    // A wall of the world layer between the pickup's and the craft's collider centres.
    bool SightBlocked(Collider_Instance* own, Collider_Instance* craft)
    {
        if (own == nullptr || craft == nullptr)
            return false;
        const Vector3 from = Collider_get_bounds(own, nullptr).center;
        const Vector3 to = Collider_get_bounds(craft, nullptr).center;
        const Vector3 delta = Vector3_op_Subtraction(nullptr, to, from, nullptr);
        const float distance = Vector3_Distance(nullptr, from, to, nullptr);
        if (distance <= 0.0f)
            return false;
        const int32_t layer = GameSessionStatics()->worldLayer;
        if (layer < 0 || layer > 31)
            return false;
        RaycastHit hit{};
        return Physics_Raycast_Hit(nullptr, from, Vector3_op_Multiply(nullptr, delta, 1.0f / distance, nullptr), &hit, distance, int32_t(1u << layer), nullptr) !=
               0;
    }

    ManagedBool Attraction_MoveNext(AttractionRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        Pickup_Instance* pickup = self->pickup;
        if (!WidgetKit::Alive(pickup) || !WidgetKit::Alive(self->craft))
            return 0;
        if (self->state == 0)
        {
            if (Collider_Instance* collider = ColliderOf(ObjectOf(pickup)))
                Collider_set_enabled(collider, 0, nullptr);
            self->duration = kPickupAttractionSeconds;
            self->timeLeft = kPickupAttractionSeconds;
            self->pickupTransform = WidgetKit::TransformOf(pickup);
            self->craftTransform = WidgetKit::TransformOf(self->craft);
            self->state = 1;
        }
        if (self->state == 1)
        {
            while (self->timeLeft > 0.0f)
            {
                const float delta = VEXEL_ICALL(Time_get_deltaTime)();
                if (delta <= 0.0f)
                    return 1;
                self->timeLeft -= delta;
                float t = std::clamp((self->duration - self->timeLeft) / self->duration, 0.0f, 1.0f);
                t *= t;
                const Vector3 position = Transform_get_position(self->pickupTransform, nullptr);
                const Vector3 craft = Transform_get_position(self->craftTransform, nullptr);
                const Vector3 motion = self->craft->velocity;
                const Vector3 target{craft.x + kPickupAttractionLeadX + kPickupAttractionMotionShare * motion.x, position.y,
                                     craft.z + kPickupAttractionMotionShare * motion.z};
                const Vector3 moved = Vector3_Lerp(nullptr, position, target, t, nullptr);
                Transform_set_position(self->pickupTransform, moved, nullptr);
                const Vector3 left = Vector3_op_Subtraction(nullptr, moved, target, nullptr);
                if (left.x * left.x + left.y * left.y + left.z * left.z < kPickupAttractionArrivedSquared)
                    break;
                return 1;
            }
            self->state = 2;
            if (PlayerCraft_CanCollectPickup(self->craft, pickup->kind, nullptr) != 0)
                Pickup_Collect(pickup, self->craft, nullptr);
        }
        return 0;
    }
    ManagedObjectHeader* Attraction_get_Current(AttractionRoutine*, const MethodRecord*) { return nullptr; }
    void Attraction_Reset(AttractionRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    // The collectables' side of the world controller's popup pools: a pickup prefab's kind and
    // collect effect, and any behaviour of an effect copy as its handle.
    bool ReadPickupPrefab(GameObject_Instance* prefab, int32_t* kind, GameObject_Instance** effectPrefab)
    {
        auto* pickup = WidgetKit::FindComponent<Pickup_Instance>(prefab, &Pickup_Class);
        if (pickup == nullptr || !WidgetKit::Alive(pickup->collectEffect))
            return false;
        *kind = pickup->kind;
        *effectPrefab = pickup->collectEffect;
        return true;
    }
    MonoBehaviour_Instance* EffectHandleOf(GameObject_Instance* copy) { return WidgetKit::FindComponent<MonoBehaviour_Instance>(copy, &MonoBehaviour_Class); }
    const WorldPopupSource s_PopupSource = {kPickupKindCount, &ReadPickupPrefab, &EffectHandleOf};

    ManagedBool Pickup_HasData(Pickup_Instance*, const MethodRecord*) { return 1; }

    constexpr uint32_t kStatic = kMethodStatic;
    ManagedClassRecord* const s_Craft[] = {&PlayerCraft_Class};
    ManagedClassRecord* const s_Bind[] = {&PickupSpawner_Class, &::Int32_Class};
    ManagedClassRecord* const s_Self[] = {&Pickup_Class};
    ManagedClassRecord* const s_Collider[] = {&Collider_Class};
    MethodRecord s_Cctor = MakeMethod<&Pickup_cctor>(".cctor", kStatic);
    MethodRecord s_OnSpawned = MakeMethod<&Pickup_OnSpawned>("OnBuilt", kMethodVirtual);
    MethodRecord s_HasData = MakeMethod<&Pickup_HasData>("HasData", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_MoveNext = MakeMethod<&Attraction_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Current = MakeMethod<&Attraction_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset = MakeMethod<&Attraction_Reset>("Reset", kMethodVirtual);
    MethodRecord s_Methods[] = {
        MakeMethod<&Pickup_ctor>(".ctor"),
        MakeMethod<&Pickup_ApplyRadius>("ApplyRadius"),
        WithParameterClasses(MakeMethod<&Pickup_Collect>("Collect"), s_Craft),
        MakeMethod<&Pickup_Despawn>("Despawn"),
        WithParameterClasses(MakeMethod<&Pickup_Bind>("Bind"), s_Bind),
        WithParameterClasses(MakeMethod<&Pickup_StartAttraction>("StartAttraction", 0, &::Object_Class), s_Craft),
        WithParameterClasses(MakeMethod<&Pickup_Register>("Register", kStatic), s_Self),
        MakeMethod<&Pickup_ClearRegistry>("ClearRegistry", kStatic),
        MakeMethod<&Pickup_ApplyRadiusToRegistered>("ApplyRadiusToRegistered", kStatic, &::Int32_Class),
        MakeMethod<&Pickup_Start>("Start"),
        WithParameterClasses(MakeMethod<&Pickup_OnTriggerEnter>("OnTriggerEnter"), s_Collider),
    };
}

Pickup_Statics* PickupStatics() { return WidgetKit::StaticsOf<Pickup_Statics>(Pickup_Class); }

void ResetPickupStatics()
{
    StaticConstructorGuard(&Pickup_Class);
    Pickup_cctor(nullptr, nullptr);
    SetWorldPopupSource(&s_PopupSource);
}

void Pickup_ctor(Pickup_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    SpawnedObject_ctor(self, nullptr);
    self->radiusScale = kPickupRadiusScale;
    self->definitionIndex = -1;
}

void Pickup_ApplyRadius(Pickup_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->kind != kPickupWarpKind)
    {
        const float radius = self->radiusScale * WorldControllerStatics()->SpawnDensity;
        GameObject_Instance* object = ObjectOf(self);
        if (auto* capsule = WidgetKit::FindComponent<CapsuleCollider_Instance>(object, &CapsuleCollider_Class))
        {
            if (CapsuleCollider_get_radius(capsule, nullptr) != radius)
                CapsuleCollider_set_radius(capsule, radius, nullptr);
        }
        else if (auto* sphere = WidgetKit::FindComponent<SphereCollider_Instance>(object, &SphereCollider_Class))
        {
            if (SphereCollider_get_radius(sphere, nullptr) != radius)
                SphereCollider_set_radius(sphere, radius, nullptr);
        }
    }
    self->radiusApplied = 1;
}

void Pickup_Collect(Pickup_Instance* self, PlayerCraft_Instance* craft, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(craft);
    // The payload is the pickup's sound; anything else plays nothing.
    PlayerCraft_OnPickup(craft, self->kind, IsInst<AudioClip_Instance>(self->payload, &AudioClip_Class), nullptr);
    WorldController_Instance* controller = Guarded()->controller;
    if (WidgetKit::Alive(self->collectEffect) && WidgetKit::Alive(controller))
    {
        // The effect carries this pickup's id as its name, so the controller's delayed return leaves
        // it alone once another pickup has taken it meanwhile. Its particle system starts again from
        // time 0 at the pickup's place; the object shows for the controller's popup time and is
        // returned.
        const int32_t id = Object_GetInstanceID(ObjectOf(self), nullptr);
        if (MonoBehaviour_Instance* effect = WorldController_ShowPopup(controller, self->kind, id, nullptr))
        {
            const Vector3 at = Transform_get_position(WidgetKit::TransformOf(self), nullptr);
            Transform_set_position(WidgetKit::TransformOf(effect), Vector3{at.x + kPickupEffectLeadX, at.y, at.z}, nullptr);
            // The system may stand on a child of the effect's object (the data raises it off the ground).
            if (auto* system = static_cast<ParticleSystem_Instance*>(
                    IsInst(GameObject_GetComponentInChildren(ObjectOf(effect), TypeFromHandle(&ParticleSystem_Class), 0, nullptr), &ParticleSystem_Class)))
            {
                ParticleSystem_set_time(system, 0.0f, nullptr);
                ParticleSystem_Play(system, nullptr);
            }
            MonoBehaviour_StartCoroutine(controller, WorldController_HidePopupLater(controller, effect, id, nullptr), nullptr);
        }
    }
    Pickup_Despawn(self, nullptr);
}

void Pickup_Despawn(Pickup_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->placementIndex = -1;
    if (self->poolIndex == -1)
    {
        if (WidgetKit::Alive(self->spawner))
            PickupSpawner_ReturnToPool(nullptr, self->definitionIndex, ObjectOf(self), nullptr);
        else if (Debug_get_isDebugBuild(nullptr, nullptr) != 0 && Application_get_isEditor(nullptr, nullptr) != 0)
        {
            GameObject_Instance* object = ObjectOf(self);
            Transform_Instance* parent = Transform_get_parent(WidgetKit::TransformOf(object), nullptr);
            Game::LogWarning(kPickupStrandedMessage + Game::Utf8(Object_get_name(object, nullptr)) + ", parent " +
                             (parent != nullptr ? Game::Utf8(Object_get_name(parent, nullptr)) : std::string()) + ", kind " + std::to_string(self->kind) +
                             ", definition " + std::to_string(self->definitionIndex) + ", pool " + std::to_string(self->poolIndex));
        }
        return;
    }
    WorldController_Instance* controller = Guarded()->controller;
    if (self->recycled == 0 && WidgetKit::Alive(controller))
        WorldController_Recycle(controller, self, self->poolIndex, 1, 0, nullptr);
}

void Pickup_Bind(Pickup_Instance* self, PickupSpawner_Instance* spawner, int32_t index, const MethodRecord*)
{
    NullCheck(self);
    self->spawner = spawner;
    self->definitionIndex = index;
    self->collected = 0;
}

ManagedObjectHeader* Pickup_StartAttraction(Pickup_Instance* self, PlayerCraft_Instance* craft, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<AttractionRoutine*>(NewManagedObject(&s_Attraction_Class));
    routine->pickup = self;
    routine->craft = craft;
    return routine;
}

void Pickup_Register(void*, Pickup_Instance* pickup, const MethodRecord*)
{
    if (pickup == nullptr)
        return;
    Pickup_Statics* statics = Guarded();
    WidgetKit::RegistryPrune(statics->registry);
    WidgetKit::RegistryAdd(statics->registry, pickup);
}

void Pickup_ClearRegistry(void*, const MethodRecord*) { List_Clear<ManagedObjectHeader*>(Guarded()->registry); }

int32_t Pickup_ApplyRadiusToRegistered(void*, const MethodRecord*)
{
    ManagedList* registry = Guarded()->registry;
    int32_t applied = 0;
    for (int32_t i = 0; i < List_get_Count(registry); ++i)
    {
        auto* pickup = static_cast<Pickup_Instance*>(List_get_Item<ManagedObjectHeader*>(registry, i));
        if (!WidgetKit::Alive(pickup))
            continue;
        Pickup_ApplyRadius(pickup, nullptr);
        ++applied;
    }
    return applied;
}

void Pickup_Start(Pickup_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    if (session == nullptr || Application_get_isPlaying(nullptr, nullptr) == 0)
        return;
    Pickup_Register(nullptr, self, nullptr);
    if (self->radiusApplied != 0)
        Debug_LogWarning_Context(nullptr, Game::Text(kPickupRadiusTwiceMessage), ObjectOf(self), nullptr);
    if (session->state != kPickupEditorState)
        Pickup_ApplyRadius(self, nullptr);
}

void Pickup_OnSpawned(Pickup_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (Debug_get_isDebugBuild(nullptr, nullptr) != 0 && self->poolIndex == -1)
        Game::LogWarning(kPickupNoWorldPoolMessage);
    self->collected = 0;
    Pickup_Register(nullptr, self, nullptr);
    SpawnedObject_OnBuiltBase(self, nullptr);
}

void Pickup_OnTriggerEnter(Pickup_Instance* self, Component_Instance* other, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(other) || self->collected != 0)
        return;
    PlayerCraft_Instance* craft = PickupSpawner_GetCraft(nullptr, nullptr);
    Collider_Instance* craftCollider = CraftCollider(craft);
    if (craftCollider == nullptr || craftCollider != other)
        return;
    self->collected = 1;
    if (SightBlocked(ColliderOf(ObjectOf(self)), craftCollider))
        return;
    if (PlayerCraft_CanCollectPickup(craft, self->kind, nullptr) == 0)
        return;
    if (ItemEquipped(kPickupBurstItemA) || ItemEquipped(kPickupBurstItemB))
        PlayerCraft_SpawnPickupEffect(craft, nullptr);
    Pickup_Collect(self, craft, nullptr);
}

void DefinePickupClasses(ManagedImage* image)
{
    s_RegistryClass = WidgetKit::ListClassOf(&MonoBehaviour_Class);
    using T = Pickup_Instance;
    using S = Pickup_Statics;
    constexpr uint32_t kPrivate = kFieldAttrPrivate;
    ManagedClassBuilder builder(image, Pickup_Class, "", "Pickup", &SpawnedObject_Class, sizeof(T));
    builder.Field("kind", offsetof(T, kind), kTypeI4, &::Int32_Class)
        .Field("payload", offsetof(T, payload), kTypeClass, &VexelEngine::Object_Class)
        .Field("collectEffect", offsetof(T, collectEffect), kTypeClass, &GameObject_Class)
        .Field("radiusApplied", offsetof(T, radiusApplied), kTypeBoolean, &::Boolean_Class, kPrivate)
        .Field("radiusScale", offsetof(T, radiusScale), kTypeR4, &::Single_Class)
        .Field("spawner", offsetof(T, spawner), kTypeClass, &PickupSpawner_Class, kPrivate)
        .Field("definitionIndex", offsetof(T, definitionIndex), kTypeI4, &::Int32_Class, kPrivate)
        .Field("collected", offsetof(T, collected), kTypeBoolean, &::Boolean_Class, kPrivate)
        .StaticField("controller", offsetof(S, controller), kTypeClass, &WorldController_Class, kPrivate)
        .StaticField("registry", offsetof(S, registry), kTypeGenericInst, s_RegistryClass, kPrivate)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_Cctor)
        .Virtual(kSlotSpawnedOnBuilt, s_OnSpawned)
        .Virtual(kSlotSpawnedHasData, s_HasData);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);

    using R = AttractionRoutine;
    ManagedClassBuilder(image, s_Attraction_Class, "", "Pickup/<Attraction>", &::Object_Class, sizeof(R))
        .Sealed()
        .Field("pickup", offsetof(R, pickup), kTypeClass, &Pickup_Class, kPrivate)
        .Field("craft", offsetof(R, craft), kTypeClass, &PlayerCraft_Class, kPrivate)
        .Field("state", offsetof(R, state), kTypeI4, &::Int32_Class, kPrivate)
        .Field("duration", offsetof(R, duration), kTypeR4, &::Single_Class, kPrivate)
        .Field("timeLeft", offsetof(R, timeLeft), kTypeR4, &::Single_Class, kPrivate)
        .Field("pickupTransform", offsetof(R, pickupTransform), kTypeClass, &Transform_Class, kPrivate)
        .Field("craftTransform", offsetof(R, craftTransform), kTypeClass, &Transform_Class, kPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_MoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_Current)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_Reset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    SetWorldPopupSource(&s_PopupSource);
}
