// The 3D physics library's rows of the internal-call list (its binding block in InternalCallList.h):
// the engine side of VexelEngine.Physics, Rigidbody, Collider, BoxCollider, SphereCollider,
// MeshCollider, CapsuleCollider and CharacterController. Each is a thin adapter over the component or the manager; a null or
// destroyed receiver raises the script's NullReferenceException before anything else happens.
// The player registers them at start-up, before any managed code runs.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

namespace PhysicsScriptBindings
{
    using namespace VexelEngine;

    void BoxCollider_INTERNAL_get_center(BoxCollider_Instance* self, Vector3* value);
    void BoxCollider_INTERNAL_set_center(BoxCollider_Instance* self, Vector3* value);
    void BoxCollider_INTERNAL_set_size(BoxCollider_Instance* self, Vector3* value);
    void BoxCollider_INTERNAL_get_size(BoxCollider_Instance* self, Vector3* value);
    float CapsuleCollider_get_radius(CapsuleCollider_Instance* self);
    void CapsuleCollider_set_radius(CapsuleCollider_Instance* self, float value);
    int32_t CharacterController_INTERNAL_CALL_Move(CharacterController_Instance* self, Vector3* motion);
    void CharacterController_INTERNAL_get_velocity(CharacterController_Instance* self, Vector3* value);
    float CharacterController_get_radius(CharacterController_Instance* self);
    void CharacterController_set_radius(CharacterController_Instance* self, float value);
    float CharacterController_get_height(CharacterController_Instance* self);
    void CharacterController_set_height(CharacterController_Instance* self, float value);
    void CharacterController_INTERNAL_get_center(CharacterController_Instance* self, Vector3* value);
    void CharacterController_set_detectCollisions(CharacterController_Instance* self, ManagedBool value);
    ManagedBool Collider_get_enabled(Collider_Instance* self);
    void Collider_set_enabled(Collider_Instance* self, ManagedBool value);
    Component_Instance* Collider_get_attachedRigidbody(Collider_Instance* self);
    void Collider_set_isTrigger(Collider_Instance* self, ManagedBool value);
    void Collider_INTERNAL_get_bounds(Collider_Instance* self, Bounds* value);
    // A null mesh stores instance id 0: the collider is left without a shape.
    void MeshCollider_set_sharedMesh(MeshCollider_Instance* self, ManagedObjectHeader* value);
    void MeshCollider_set_convex(MeshCollider_Instance* self, ManagedBool value);
    void Physics_INTERNAL_get_gravity(Vector3* value);
    // Queries: a direction not longer than 0.00001 answers at once (false, or an empty array);
    // otherwise the unit direction goes to the manager's query.
    ManagedArray* Physics_INTERNAL_CALL_RaycastAll(Vector3* origin, Vector3* direction, float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction);
    void Physics_IgnoreLayerCollision(int32_t layer1, int32_t layer2, ManagedBool ignore);
    ManagedBool Physics_INTERNAL_CALL_Internal_Raycast(Vector3* origin, Vector3* direction, VexelEngine::RaycastHit* hit, float maxDistance, int32_t layerMask,
                                                       int32_t queryTriggerInteraction);
    ManagedBool Physics_INTERNAL_CALL_Internal_CapsuleCast(Vector3* point1, Vector3* point2, float radius, Vector3* direction, VexelEngine::RaycastHit* hit,
                                                           float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction);
    ManagedBool Physics_INTERNAL_CALL_Internal_RaycastTest(Vector3* origin, Vector3* direction, float maxDistance, int32_t layerMask,
                                                           int32_t queryTriggerInteraction);
    void Rigidbody_INTERNAL_get_velocity(Rigidbody_Instance* self, Vector3* value);
    void Rigidbody_INTERNAL_set_velocity(Rigidbody_Instance* self, Vector3* value);
    void Rigidbody_INTERNAL_get_angularVelocity(Rigidbody_Instance* self, Vector3* value);
    void Rigidbody_INTERNAL_set_angularVelocity(Rigidbody_Instance* self, Vector3* value);
    float Rigidbody_get_mass(Rigidbody_Instance* self);
    void Rigidbody_set_useGravity(Rigidbody_Instance* self, ManagedBool value);
    void Rigidbody_set_isKinematic(Rigidbody_Instance* self, ManagedBool value);
    void Rigidbody_set_freezeRotation(Rigidbody_Instance* self, ManagedBool value);
    void Rigidbody_INTERNAL_CALL_AddForce(Rigidbody_Instance* self, Vector3* force, int32_t mode);
    void Rigidbody_set_detectCollisions(Rigidbody_Instance* self, ManagedBool value);
    float SphereCollider_get_radius(SphereCollider_Instance* self);
    void SphereCollider_set_radius(SphereCollider_Instance* self, float value);
}

void RegisterPhysicsInternalCalls();
