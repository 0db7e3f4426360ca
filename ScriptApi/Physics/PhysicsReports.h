// The report objects the engine hands to physics messages: VexelEngine.Collision (one per collision
// message) with its VexelEngine.ContactPoint values, and VexelEngine.ControllerColliderHit (one per
// hit of a character controller's move). The engine fills their fields; the script side only reads
// them (and sets push).
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Physics/Colliders.h"

namespace VexelEngine
{
    // One contact of a collision, seen from the side that receives the message.
    struct ContactPoint
    {
        Vector3 m_Point;
        Vector3 m_Normal;
        int32_t m_ThisColliderInstanceID;
        int32_t m_OtherColliderInstanceID;
    };
    static_assert(offsetof(ContactPoint, m_Normal) == 12);
    static_assert(offsetof(ContactPoint, m_ThisColliderInstanceID) == 24);
    static_assert(sizeof(ContactPoint) == 32);

    struct Collision_Instance : ManagedObjectHeader
    {
        Vector3 m_Impulse;
        Vector3 m_RelativeVelocity;
        Component_Instance* m_Rigidbody; // null when the other object has no rigid body
        Collider_Instance* m_Collider;
        ManagedArray* m_Contacts;
    };
    static_assert(offsetof(Collision_Instance, m_Impulse) == 16);
    static_assert(offsetof(Collision_Instance, m_Rigidbody) == 40);
    static_assert(offsetof(Collision_Instance, m_Collider) == 48);
    static_assert(offsetof(Collision_Instance, m_Contacts) == 56);

    struct ControllerColliderHit_Instance : ManagedObjectHeader
    {
        CharacterController_Instance* m_Controller;
        Collider_Instance* m_Collider;
        Vector3 m_Point;
        Vector3 m_Normal;
        Vector3 m_MoveDirection;
        float m_MoveLength;
        int32_t m_Push;
    };
    static_assert(offsetof(ControllerColliderHit_Instance, m_Controller) == 16);
    static_assert(offsetof(ControllerColliderHit_Instance, m_Collider) == 24);
    static_assert(offsetof(ControllerColliderHit_Instance, m_Point) == 32);
    static_assert(offsetof(ControllerColliderHit_Instance, m_Normal) == 44);
    static_assert(offsetof(ControllerColliderHit_Instance, m_MoveDirection) == 56);
    static_assert(offsetof(ControllerColliderHit_Instance, m_MoveLength) == 68);
    static_assert(offsetof(ControllerColliderHit_Instance, m_Push) == 72);

    extern ManagedClassRecord ContactPoint_Class;
    extern ManagedClassRecord Collision_Class;
    extern ManagedClassRecord ControllerColliderHit_Class;

    Vector3 ContactPoint_get_point(ContactPoint* self, const MethodRecord* method);
    Vector3 ContactPoint_get_normal(ContactPoint* self, const MethodRecord* method);

    void Collision_ctor(Collision_Instance* self, const MethodRecord* method);
    Vector3 Collision_get_relativeVelocity(Collision_Instance* self, const MethodRecord* method);
    Vector3 Collision_get_impulse(Collision_Instance* self, const MethodRecord* method);
    Component_Instance* Collision_get_rigidbody(Collision_Instance* self, const MethodRecord* method);
    Collider_Instance* Collision_get_collider(Collision_Instance* self, const MethodRecord* method);
    ManagedArray* Collision_get_contacts(Collision_Instance* self, const MethodRecord* method);
    // The rigid body's when it is a live object, else the collider's (null raises).
    Component_Instance* Collision_get_transform(Collision_Instance* self, const MethodRecord* method);
    GameObject_Instance* Collision_get_gameObject(Collision_Instance* self, const MethodRecord* method);
    Vector3 Collision_get_impactSum(Collision_Instance* self, const MethodRecord* method);
    Vector3 Collision_get_frictionSum(Collision_Instance* self, const MethodRecord* method);
    Component_Instance* Collision_get_other(Collision_Instance* self, const MethodRecord* method);

    void ControllerColliderHit_ctor(ControllerColliderHit_Instance* self, const MethodRecord* method);
    CharacterController_Instance* ControllerColliderHit_get_controller(ControllerColliderHit_Instance* self, const MethodRecord* method);
    Collider_Instance* ControllerColliderHit_get_collider(ControllerColliderHit_Instance* self, const MethodRecord* method);
    // The hit collider's attached rigid body; a hit without collider raises NullReferenceException.
    Component_Instance* ControllerColliderHit_get_rigidbody(ControllerColliderHit_Instance* self, const MethodRecord* method);
    GameObject_Instance* ControllerColliderHit_get_gameObject(ControllerColliderHit_Instance* self, const MethodRecord* method);
    Component_Instance* ControllerColliderHit_get_transform(ControllerColliderHit_Instance* self, const MethodRecord* method);
    Vector3 ControllerColliderHit_get_point(ControllerColliderHit_Instance* self, const MethodRecord* method);
    Vector3 ControllerColliderHit_get_normal(ControllerColliderHit_Instance* self, const MethodRecord* method);
    Vector3 ControllerColliderHit_get_moveDirection(ControllerColliderHit_Instance* self, const MethodRecord* method);
    float ControllerColliderHit_get_moveLength(ControllerColliderHit_Instance* self, const MethodRecord* method);
    ManagedBool ControllerColliderHit_get_push(ControllerColliderHit_Instance* self, const MethodRecord* method);
    void ControllerColliderHit_set_push(ControllerColliderHit_Instance* self, ManagedBool value, const MethodRecord* method);

    // The reports hold references, so they never cross by value: to native and from native raise
    // MarshalDirectiveException naming the first reference field (m_Rigidbody, m_Controller);
    // clean-up has nothing to free.
    [[noreturn]] void Collision_MarshalToNative(const Collision_Instance* managed, void* native);
    [[noreturn]] void Collision_MarshalFromNative(const void* native, Collision_Instance* managed);
    void Collision_MarshalCleanup(void* native);
    [[noreturn]] void ControllerColliderHit_MarshalToNative(const ControllerColliderHit_Instance* managed, void* native);
    [[noreturn]] void ControllerColliderHit_MarshalFromNative(const void* native, ControllerColliderHit_Instance* managed);
    void ControllerColliderHit_MarshalCleanup(void* native);

    void DefinePhysicsReportClasses(ManagedImage* image);
}
