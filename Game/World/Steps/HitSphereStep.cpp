#include "Game/World/Steps/HitSphereStep.h"
#include <algorithm>
#include "Game/World/Steps/StepEditorPanel.h"
#include <algorithm>
#include <cmath>
#include "Game/Core/SpawnedObject.h"
#include "Game/World/StoredRecord.h"
#include "Game/World/Steps/StepRegistry.h"
#include "Game/World/Steps/StepRoutine.h"
#include "Game/World/Steps/StepRunner.h"
#include "Game/World/WorldController.h"
#include "Game/World/WorldXmlNames.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord HitSphereStep_Class;

namespace
{
    template<class T>
    T* NewRun(ManagedClassRecord& klass, Step_Instance* step, MonoBehaviour_Instance* owner, int32_t contextId)
    {
        return static_cast<T*>(NewStepRoutine(klass, step, owner, contextId));
    }

    ManagedClassRecord s_Run_Class;
    ManagedClassRecord s_Sphere_Class;

    // The sphere's life on its own object.
    struct SphereRoutine : StepRoutine
    {
        Transform_Instance* craft;
        SpawnedObject_Instance* sphere;
        Transform_Instance* drawn;  // the drawn instance, or null
        Vector3 baseScale;
        Vector3 centre;
        Vector3 previous;
        float remaining;
        int32_t ownerSlot;
        ManagedBool hit;
    };

    struct HitSphereRun : StepRoutine
    {
        GameObject_Instance* sphereObject;
    };

    void AddLoose(GameObject_Instance* object)
    {
        WorldController_Instance* controller = WorldControllerStatics()->current;
        if (WidgetKit::Alive(controller))
            WorldController_AddLooseObject(controller, object, nullptr);
    }

    ManagedBool Sphere_MoveNext(SphereRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        auto* step = static_cast<HitSphereStep_Instance*>(self->step);
        self->current = nullptr;
        if (!WidgetKit::Alive(self->sphere))
            return 0;
        // The sphere's object goes with its life (as the step's end does), so a run whose owner went
        // first, which stops the step's own routine, leaves nothing behind.
        if (!(self->remaining >= 0.0f) || !WidgetKit::Alive(self->craft))
        {
            Object_Destroy(nullptr, Component_get_gameObject(self->sphere, nullptr), nullptr);
            return 0;
        }
        const float t = std::clamp((step->duration - self->remaining) / step->duration, 0.0f, 1.0f);
        const float radius = step->startRadius + (step->endRadius - step->startRadius) * t;
        if (WidgetKit::Alive(self->drawn))
            Transform_set_localScale(self->drawn, StepScale(self->baseScale, radius), nullptr);
        const Vector3 position = Transform_get_position(self->craft, nullptr);
        if (self->hit == 0 && step->hitPlayerEventID != nullptr && step->hitPlayerEventID->length > 0)
        {
            const Vector3 toCentre = StepSub(position, self->centre);
            if (std::sqrt(StepDot(toCentre, toCentre)) < radius + kHitSphereTestMargin &&
                HitSphereSegmentHits(self->previous, position, self->centre, radius))
            {
                self->hit = 1;
                // The step's owner while it still holds the same placement, else the sphere itself.
                auto* owner = static_cast<SpawnedObject_Instance*>(IsInst(self->owner, &SpawnedObject_Class));
                SpawnedObject_Instance* hitOwner = WidgetKit::Alive(owner) && owner->placementIndex == self->ownerSlot ? owner : self->sphere;
                StepRunner_Instance* runner = StepRunner_GetInstance(nullptr, nullptr);
                if (runner != nullptr)
                    StepRunner_TriggerEvent(runner, step->hitPlayerEventID, hitOwner, self->contextId, 1, nullptr);
            }
        }
        self->previous = position;
        self->remaining -= VEXEL_ICALL(Time_get_deltaTime)();
        return 1;
    }

    // Makes the sphere's object (drawn or empty) at the centre and starts its life; null without one.
    Coroutine_Instance* StartSphere(HitSphereRun* self, HitSphereStep_Instance* step, Transform_Instance* craft, Vector3 centre)
    {
        const Quaternion identity = Quaternion_get_identity(nullptr, nullptr);
        GameObject_Instance* object = nullptr;
        Transform_Instance* drawn = nullptr;
        Vector3 baseScale{1.0f, 1.0f, 1.0f};
        StepRegistry_Instance* registry = step->drawSphere != 0 ? StepRegistry_FindInScene() : nullptr;
        auto* prefab = registry != nullptr
                           ? static_cast<GameObject_Instance*>(IsInst(StepRegistry_FindAsset(registry, Game::Text(kHitSpherePrefabName), nullptr), &GameObject_Class))
                           : nullptr;
        if (WidgetKit::Alive(prefab))
        {
            object = static_cast<GameObject_Instance*>(IsInst(Object_Instantiate_PositionRotation(nullptr, prefab, centre, identity, nullptr), &GameObject_Class));
            if (object != nullptr)
            {
                ManagedString* material = step->sphereMaterial != nullptr ? step->sphereMaterial->name : nullptr;
                if (material != nullptr && String_op_Inequality(nullptr, material, Game::Text(WorldXml::kDefaultMaterialName), nullptr) != 0)
                {
                    Object_Instance* found = StepRegistry_FindMaterial(registry, material, nullptr);
                    auto* renderer = WidgetKit::FindComponent<Renderer_Instance>(object, &Renderer_Class);
                    if (WidgetKit::Alive(found) && renderer != nullptr)
                        Renderer_set_material(renderer, found, nullptr);
                }
                Object_Destroy_Delay(nullptr, object, step->duration + kHitSphereDestroyDelay, nullptr);
                drawn = WidgetKit::TransformOf(object);
                baseScale = Transform_get_localScale(WidgetKit::TransformOf(prefab), nullptr);
            }
        }
        if (object == nullptr)
        {
            object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Game::Text(kHitSphereObjectName), nullptr);
            Transform_set_position(WidgetKit::TransformOf(object), centre, nullptr);
        }
        AddLoose(object);
        self->sphereObject = object;
        auto* sphere = static_cast<SpawnedObject_Instance*>(GameObject_AddComponent(object, TypeFromHandle(&SpawnedObject_Class), nullptr));
        if (!WidgetKit::Alive(sphere))
            return nullptr;
        auto* routine = NewRun<SphereRoutine>(s_Sphere_Class, step, self->owner, self->contextId);
        routine->craft = craft;
        routine->sphere = sphere;
        routine->drawn = drawn;
        routine->baseScale = baseScale;
        routine->centre = centre;
        routine->previous = Transform_get_position(craft, nullptr);
        routine->remaining = step->duration;
        auto* owner = static_cast<SpawnedObject_Instance*>(IsInst(self->owner, &SpawnedObject_Class));
        routine->ownerSlot = WidgetKit::Alive(owner) ? owner->placementIndex : -1;
        return MonoBehaviour_StartCoroutine(sphere, routine, nullptr);
    }

    ManagedBool Run_MoveNext(HitSphereRun* self, const MethodRecord*)
    {
        NullCheck(self);
        auto* step = static_cast<HitSphereStep_Instance*>(self->step);
        self->current = nullptr;
        if (self->state == 0)
        {
            self->state = 1;
            if (!(step->duration > 0.0f))
            {
                Game::LogError(kHitSphereDurationMessage);
                return 0;
            }
            GameObject_Instance* target = Step_ResolveTarget(nullptr, step->target, StepOwnerObject(self->owner), self->contextId, nullptr);
            GameObject_Instance* craftObject = StepCraftObject();
            if (!WidgetKit::Alive(target))
            {
                Game::LogError(kHitSphereTargetMissingMessage);
                return 0;
            }
            // Without a craft nothing can pass through the sphere.
            if (craftObject == nullptr)
                return 0;
            const Vector3 centre = Transform_get_position(WidgetKit::TransformOf(target), nullptr);
            self->current = StartSphere(self, step, WidgetKit::TransformOf(craftObject), centre);
            return 1;
        }
        if (self->state == 1)
        {
            self->state = 2;
            if (WidgetKit::Alive(self->sphereObject))
                Object_Destroy(nullptr, self->sphereObject, nullptr);
            self->sphereObject = nullptr;
        }
        return 0;
    }

    void HitSphereStep_ctor(HitSphereStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->target = NewStepTarget(kTargetOwner);
        self->duration = 1.0f;
        self->hitPlayerEventID = String_get_Empty(nullptr, nullptr);
        self->sphereMaterial = NewAssetLink(WorldXml::kDefaultMaterialName);
    }
    ManagedObjectHeader* HitSphereStep_Execute(HitSphereStep_Instance* self, MonoBehaviour_Instance* owner, int32_t contextId, const MethodRecord*)
    {
        return NewRun<HitSphereRun>(s_Run_Class, self, owner, contextId);
    }

    ManagedClassRecord* const s_OwnerContext[] = {&MonoBehaviour_Class, &::Int32_Class};
    MethodRecord s_Ctor = MakeMethod<&HitSphereStep_ctor>(".ctor");
    void HitSphereStep_DrawFields(HitSphereStep_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        Step_DrawBaseFields(self);
        StepRows::Heading("Hit sphere");
        StepRows::Target("Centre", self->target);
        StepRows::Float("Start radius", self->startRadius, self);
        StepRows::Float("End radius", self->endRadius, self);
        StepRows::Float("Duration", self->duration, self);
        StepRows::Text("Event on a hit", self->hitPlayerEventID, kStepRowWideText);
        StepRows::Toggle("Draw the sphere", self->drawSphere);
        if (self->drawSphere)
            StepRows::Asset("Sphere material", self->sphereMaterial, 0);
    }
    MethodRecord s_DrawFields = MakeMethod<&HitSphereStep_DrawFields>("DrawFields", kMethodVirtual);
    MethodRecord s_Execute = WithParameterClasses(MakeMethod<&HitSphereStep_Execute>("Execute", kMethodVirtual, &IEnumerator_Class), s_OwnerContext);
    MethodRecord s_Run = MakeMethod<&Run_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Sphere = MakeMethod<&Sphere_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
}

bool HitSphereSegmentHits(Vector3 previous, Vector3 current, Vector3 centre, float radius)
{
    const Vector3 d = StepSub(current, previous);
    const float length = StepDot(d, d);
    if (!(length > 0.0f))
        return false;
    const float s = std::clamp(StepDot(StepSub(centre, previous), d) / length, 0.0f, 1.0f);
    const Vector3 nearest = StepSub(StepAdd(previous, StepScale(d, s)), centre);
    return StepDot(nearest, nearest) <= radius * radius;
}

void DefineHitSphereStepClass(ManagedImage* image)
{
    using T = HitSphereStep_Instance;
    using S = SphereRoutine;
    ManagedClassRecord* const real = &::Single_Class;
    DefineStepRoutineClass(image, s_Run_Class, "HitSphereStep/<Execute>", s_Run, sizeof(HitSphereRun), {{"sphereObject", offsetof(HitSphereRun, sphereObject), kTypeClass, &GameObject_Class}});
    DefineStepRoutineClass(image, s_Sphere_Class, "HitSphereStep/<Sphere>", s_Sphere, sizeof(S), {{"craft", offsetof(S, craft), kTypeClass, &Transform_Class},
                            {"sphere", offsetof(S, sphere), kTypeClass, &MonoBehaviour_Class},
                            {"drawn", offsetof(S, drawn), kTypeClass, &Transform_Class},
                            {"remaining", offsetof(S, remaining), kTypeR4, real},
                            {"ownerSlot", offsetof(S, ownerSlot), kTypeI4, &::Int32_Class},
                            {"hit", offsetof(S, hit), kTypeBoolean, &::Boolean_Class}});
    DefineStoredRecord(image, HitSphereStep_Class, "HitSphereStep", &Step_Class, sizeof(T),
                       {{"target", offsetof(T, target), kTypeClass, &StepTarget_Class, kStoredElement},
                        {"startRadius", offsetof(T, startRadius), kTypeR4, real, kStoredAttribute},
                        {"endRadius", offsetof(T, endRadius), kTypeR4, real, kStoredAttribute},
                        {"duration", offsetof(T, duration), kTypeR4, real, kStoredAttribute},
                        {"hitPlayerEventID", offsetof(T, hitPlayerEventID), kTypeString, &::String_Class, kStoredAttribute},
                        {"drawSphere", offsetof(T, drawSphere), kTypeBoolean, &::Boolean_Class, kStoredAttribute},
                        {"sphereMaterial", offsetof(T, sphereMaterial), kTypeClass, &AssetLink_Class, kStoredElement}},
                       s_Ctor, {{kSlotStepExecute, &s_Execute}, {kSlotStepDrawFields, &s_DrawFields}});
}
