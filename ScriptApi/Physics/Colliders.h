// VexelEngine.Collider and its kinds (BoxCollider, SphereCollider, CapsuleCollider, MeshCollider)
// and VexelEngine.CharacterController: component wrappers whose members are internal calls; value
// types cross through locals.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/Math/Bounds.h"
#include "ScriptApi/Math/Vector3.h"

namespace VexelEngine
{
    struct Collider_Instance : Component_Instance
    {
    };
    struct BoxCollider_Instance : Collider_Instance
    {
    };
    struct SphereCollider_Instance : Collider_Instance
    {
    };
    struct CapsuleCollider_Instance : Collider_Instance
    {
    };
    struct MeshCollider_Instance : Collider_Instance
    {
    };
    struct CharacterController_Instance : Collider_Instance
    {
    };
    static_assert(sizeof(CharacterController_Instance) == sizeof(Object_Instance));

    extern ManagedClassRecord Collider_Class;
    extern ManagedClassRecord BoxCollider_Class;
    extern ManagedClassRecord SphereCollider_Class;
    extern ManagedClassRecord CapsuleCollider_Class;
    extern ManagedClassRecord MeshCollider_Class;
    extern ManagedClassRecord CharacterController_Class;

    ManagedBool Collider_get_enabled(Collider_Instance* self, const MethodRecord* method);
    void Collider_set_enabled(Collider_Instance* self, ManagedBool value, const MethodRecord* method);
    // The rigid body the collider belongs to, or null.
    Component_Instance* Collider_get_attachedRigidbody(Collider_Instance* self, const MethodRecord* method);
    void Collider_set_isTrigger(Collider_Instance* self, ManagedBool value, const MethodRecord* method);
    Bounds Collider_get_bounds(Collider_Instance* self, const MethodRecord* method);

    Vector3 BoxCollider_get_center(BoxCollider_Instance* self, const MethodRecord* method);
    void BoxCollider_set_center(BoxCollider_Instance* self, Vector3 value, const MethodRecord* method);
    void BoxCollider_set_size(BoxCollider_Instance* self, Vector3 value, const MethodRecord* method);
    Vector3 BoxCollider_get_size(BoxCollider_Instance* self, const MethodRecord* method);
    float SphereCollider_get_radius(SphereCollider_Instance* self, const MethodRecord* method);
    void SphereCollider_set_radius(SphereCollider_Instance* self, float value, const MethodRecord* method);
    float CapsuleCollider_get_radius(CapsuleCollider_Instance* self, const MethodRecord* method);
    void CapsuleCollider_set_radius(CapsuleCollider_Instance* self, float value, const MethodRecord* method);
    // A VexelEngine.Mesh, or null.
    void MeshCollider_set_sharedMesh(MeshCollider_Instance* self, Object_Instance* value, const MethodRecord* method);
    void MeshCollider_set_convex(MeshCollider_Instance* self, ManagedBool value, const MethodRecord* method);

    // The collision flags of the engine's move, unchanged: 1 sides, 2 above, 4 below.
    int32_t CharacterController_Move(CharacterController_Instance* self, Vector3 motion, const MethodRecord* method);
    Vector3 CharacterController_get_velocity(CharacterController_Instance* self, const MethodRecord* method);
    float CharacterController_get_radius(CharacterController_Instance* self, const MethodRecord* method);
    void CharacterController_set_radius(CharacterController_Instance* self, float value, const MethodRecord* method);
    float CharacterController_get_height(CharacterController_Instance* self, const MethodRecord* method);
    void CharacterController_set_height(CharacterController_Instance* self, float value, const MethodRecord* method);
    Vector3 CharacterController_get_center(CharacterController_Instance* self, const MethodRecord* method);
    void CharacterController_set_detectCollisions(CharacterController_Instance* self, ManagedBool value, const MethodRecord* method);

    void DefineColliderClasses(ManagedImage* image);
}
