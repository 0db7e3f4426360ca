#include "Runtime/Physics/PhysicsInternalCalls.h"
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Foundation/Math/Ray.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsScriptClasses.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"

static_assert(sizeof(AABB) == 24);

namespace PhysicsScriptBindings
{
    namespace
    {
        constexpr float kSmallestDirection = 0.00001f;

        Vector3f& V(Vector3* value) { return ScriptingValue<Vector3f>(value); }
        ScriptingRaycastHit& Hit(VexelEngine::RaycastHit* hit) { return ScriptingValue<ScriptingRaycastHit>(hit); }
        bool B(ManagedBool value) { return value != 0; }

        // The unit direction, or false for one too short to query along.
        bool UnitDirection(const Vector3f& direction, Vector3f& unit)
        {
            const float length = Magnitude(direction);
            if (!(length > kSmallestDirection))
                return false;
            unit = direction / length;
            return true;
        }

        void CopyHit(const ::RaycastHit& in, ScriptingRaycastHit& out)
        {
            out.point = in.point;
            out.normal = in.normal;
            out.faceID = in.faceID;
            out.distance = in.distance;
            out.uv = in.uv;
            out.collider = GetManagedWrapper(in.collider);
        }
    }

    void BoxCollider_INTERNAL_get_center(BoxCollider_Instance* self, Vector3* value) { V(value) = ScriptingObjectToNative<BoxCollider>(self).GetCenter(); }
    void BoxCollider_INTERNAL_set_center(BoxCollider_Instance* self, Vector3* value) { ScriptingObjectToNative<BoxCollider>(self).SetCenter(V(value)); }
    void BoxCollider_INTERNAL_set_size(BoxCollider_Instance* self, Vector3* value) { ScriptingObjectToNative<BoxCollider>(self).SetSize(V(value)); }
    void BoxCollider_INTERNAL_get_size(BoxCollider_Instance* self, Vector3* value) { V(value) = ScriptingObjectToNative<BoxCollider>(self).GetSize(); }
    float CapsuleCollider_get_radius(CapsuleCollider_Instance* self) { return ScriptingObjectToNative<CapsuleCollider>(self).GetRadius(); }
    void CapsuleCollider_set_radius(CapsuleCollider_Instance* self, float value) { ScriptingObjectToNative<CapsuleCollider>(self).SetRadius(value); }

    int32_t CharacterController_INTERNAL_CALL_Move(CharacterController_Instance* self, Vector3* motion)
    {
        return int32_t(ScriptingObjectToNative<CharacterController>(self).Move(V(motion)));
    }

    void CharacterController_INTERNAL_get_velocity(CharacterController_Instance* self, Vector3* value)
    {
        V(value) = ScriptingObjectToNative<CharacterController>(self).GetVelocity();
    }

    float CharacterController_get_radius(CharacterController_Instance* self) { return ScriptingObjectToNative<CharacterController>(self).GetRadius(); }
    void CharacterController_set_radius(CharacterController_Instance* self, float value) { ScriptingObjectToNative<CharacterController>(self).SetRadius(value); }
    float CharacterController_get_height(CharacterController_Instance* self) { return ScriptingObjectToNative<CharacterController>(self).GetHeight(); }
    void CharacterController_set_height(CharacterController_Instance* self, float value) { ScriptingObjectToNative<CharacterController>(self).SetHeight(value); }

    void CharacterController_INTERNAL_get_center(CharacterController_Instance* self, Vector3* value)
    {
        V(value) = ScriptingObjectToNative<CharacterController>(self).GetCenter();
    }

    void CharacterController_set_detectCollisions(CharacterController_Instance* self, ManagedBool value)
    {
        ScriptingObjectToNative<CharacterController>(self).SetDetectCollisions(B(value));
    }

    ManagedBool Collider_get_enabled(Collider_Instance* self) { return ScriptingBool(ScriptingObjectToNative<Collider>(self).GetEnabled()); }
    void Collider_set_enabled(Collider_Instance* self, ManagedBool value) { ScriptingObjectToNative<Collider>(self).SetEnabled(B(value)); }

    Component_Instance* Collider_get_attachedRigidbody(Collider_Instance* self)
    {
        return reinterpret_cast<Component_Instance*>(GetManagedWrapper(ScriptingObjectToNative<Collider>(self).GetAttachedRigidbody()));
    }

    void Collider_set_isTrigger(Collider_Instance* self, ManagedBool value) { ScriptingObjectToNative<Collider>(self).SetIsTrigger(B(value)); }

    void Collider_INTERNAL_get_bounds(Collider_Instance* self, Bounds* value)
    {
        ScriptingValue<AABB>(value) = ScriptingObjectToNative<Collider>(self).GetBounds();
    }

    void MeshCollider_set_sharedMesh(MeshCollider_Instance* self, ManagedObjectHeader* value)
    {
        MeshCollider& collider = ScriptingObjectToNative<MeshCollider>(self);
        collider.SetSharedMesh(value != nullptr ? ScriptingObjectGetInstanceID(value) : 0);
    }

    void MeshCollider_set_convex(MeshCollider_Instance* self, ManagedBool value) { ScriptingObjectToNative<MeshCollider>(self).SetConvex(B(value)); }

    void Physics_INTERNAL_get_gravity(Vector3* value)
    {
        PhysicsManager* manager = GetPhysicsManagerPtr();
        V(value) = manager != nullptr ? manager->GetGravity() : Vector3f(0, 0, 0);
    }

    ManagedArray* Physics_INTERNAL_CALL_RaycastAll(Vector3* origin, Vector3* direction, float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction)
    {
        ScriptingClassPtr hitClass = PhysicsScriptClasses::Get().raycastHit;
        if (hitClass == nullptr)
            return nullptr;
        Vector3f unit;
        PhysicsManager* manager = GetPhysicsManagerPtr();
        if (manager == nullptr || !UnitDirection(V(direction), unit))
            return ScriptingArrayNew(hitClass, sizeof(ScriptingRaycastHit), 0);
        const std::vector<::RaycastHit>& hits = manager->RaycastAll(::Ray(V(origin), unit), uint32_t(layerMask), queryTriggerInteraction, maxDistance);
        // The manager's buffer is read before any wrapper is made: wrappers run no physics.
        ManagedArray* array = ScriptingArrayNew(hitClass, sizeof(ScriptingRaycastHit), int32_t(hits.size()));
        for (size_t i = 0; i < hits.size(); ++i)
            CopyHit(hits[i], *static_cast<ScriptingRaycastHit*>(ScriptingArrayElementPtr(array, int32_t(i), sizeof(ScriptingRaycastHit))));
        return array;
    }

    void Physics_IgnoreLayerCollision(int32_t layer1, int32_t layer2, ManagedBool ignore)
    {
        if (PhysicsManager* manager = GetPhysicsManagerPtr())
            manager->IgnoreCollision(layer1, layer2, B(ignore));
    }

    ManagedBool Physics_INTERNAL_CALL_Internal_Raycast(Vector3* origin, Vector3* direction, VexelEngine::RaycastHit* hit, float maxDistance, int32_t layerMask,
                                                       int32_t queryTriggerInteraction)
    {
        Hit(hit).collider = nullptr;
        Vector3f unit;
        PhysicsManager* manager = GetPhysicsManagerPtr();
        if (manager == nullptr || !UnitDirection(V(direction), unit))
            return ScriptingBool(false);
        ::RaycastHit found;
        if (!manager->Raycast(::Ray(V(origin), unit), found, uint32_t(layerMask), queryTriggerInteraction, maxDistance))
            return ScriptingBool(false);
        CopyHit(found, Hit(hit));
        return ScriptingBool(true);
    }

    ManagedBool Physics_INTERNAL_CALL_Internal_CapsuleCast(Vector3* point1, Vector3* point2, float radius, Vector3* direction, VexelEngine::RaycastHit* hit,
                                                           float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction)
    {
        Hit(hit).collider = nullptr;
        Vector3f unit;
        PhysicsManager* manager = GetPhysicsManagerPtr();
        if (manager == nullptr || !UnitDirection(V(direction), unit))
            return ScriptingBool(false);
        ::RaycastHit found;
        if (!manager->CapsuleCast(V(point1), V(point2), radius, unit, found, uint32_t(layerMask), queryTriggerInteraction, maxDistance))
            return ScriptingBool(false);
        CopyHit(found, Hit(hit));
        return ScriptingBool(true);
    }

    ManagedBool Physics_INTERNAL_CALL_Internal_RaycastTest(Vector3* origin, Vector3* direction, float maxDistance, int32_t layerMask,
                                                           int32_t queryTriggerInteraction)
    {
        Vector3f unit;
        PhysicsManager* manager = GetPhysicsManagerPtr();
        if (manager == nullptr || !UnitDirection(V(direction), unit))
            return ScriptingBool(false);
        return ScriptingBool(manager->RaycastTest(::Ray(V(origin), unit), uint32_t(layerMask), queryTriggerInteraction, maxDistance));
    }

    void Rigidbody_INTERNAL_get_velocity(Rigidbody_Instance* self, Vector3* value) { V(value) = ScriptingObjectToNative<Rigidbody>(self).GetVelocity(); }
    void Rigidbody_INTERNAL_set_velocity(Rigidbody_Instance* self, Vector3* value) { ScriptingObjectToNative<Rigidbody>(self).SetVelocity(V(value)); }
    void Rigidbody_INTERNAL_get_angularVelocity(Rigidbody_Instance* self, Vector3* value)
    {
        V(value) = ScriptingObjectToNative<Rigidbody>(self).GetAngularVelocity();
    }
    void Rigidbody_INTERNAL_set_angularVelocity(Rigidbody_Instance* self, Vector3* value)
    {
        ScriptingObjectToNative<Rigidbody>(self).SetAngularVelocity(V(value));
    }
    float Rigidbody_get_mass(Rigidbody_Instance* self) { return ScriptingObjectToNative<Rigidbody>(self).GetMass(); }
    void Rigidbody_set_useGravity(Rigidbody_Instance* self, ManagedBool value) { ScriptingObjectToNative<Rigidbody>(self).SetUseGravity(B(value)); }
    void Rigidbody_set_isKinematic(Rigidbody_Instance* self, ManagedBool value) { ScriptingObjectToNative<Rigidbody>(self).SetIsKinematic(B(value)); }
    void Rigidbody_set_freezeRotation(Rigidbody_Instance* self, ManagedBool value) { ScriptingObjectToNative<Rigidbody>(self).SetFreezeRotation(B(value)); }
    void Rigidbody_INTERNAL_CALL_AddForce(Rigidbody_Instance* self, Vector3* force, int32_t mode)
    {
        ScriptingObjectToNative<Rigidbody>(self).AddForce(V(force), mode);
    }
    void Rigidbody_set_detectCollisions(Rigidbody_Instance* self, ManagedBool value)
    {
        ScriptingObjectToNative<Rigidbody>(self).SetDetectCollisions(B(value));
    }

    float SphereCollider_get_radius(SphereCollider_Instance* self) { return ScriptingObjectToNative<SphereCollider>(self).GetRadius(); }
    void SphereCollider_set_radius(SphereCollider_Instance* self, float value) { ScriptingObjectToNative<SphereCollider>(self).SetRadius(value); }
}

void RegisterPhysicsInternalCalls()
{
    VEXEL_PHYSICS_INTERNAL_CALL_BINDINGS(VEXEL_REGISTER_INTERNAL_CALL)
}
