// The 2D physics classes of "VexelEngine.dll": the static VexelEngine.Physics2D (point overlaps),
// the components VexelEngine.Rigidbody2D, Collider2D and BoxCollider2D, and the report objects the
// engine fills for 2D collision messages: VexelEngine.Collision2D with its 32-byte
// VexelEngine.ContactPoint2D values.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Math/Vector2.h"

namespace VexelEngine
{
    struct Rigidbody2D_Instance : Component_Instance
    {
    };
    struct Collider2D_Instance : Behaviour_Instance
    {
    };
    struct BoxCollider2D_Instance : Collider2D_Instance
    {
    };
    static_assert(sizeof(BoxCollider2D_Instance) == sizeof(Object_Instance));

    // One contact of a 2D collision, seen from the receiving side.
    struct ContactPoint2D
    {
        Vector2 m_Point;
        Vector2 m_Normal;
        Collider2D_Instance* m_Collider;      // the other side's
        Collider2D_Instance* m_OtherCollider; // the receiving side's
    };
    static_assert(offsetof(ContactPoint2D, m_Normal) == 8 && offsetof(ContactPoint2D, m_Collider) == 16 && offsetof(ContactPoint2D, m_OtherCollider) == 24);
    static_assert(sizeof(ContactPoint2D) == 32);

    struct Collision2D_Instance : ManagedObjectHeader
    {
        Rigidbody2D_Instance* m_Rigidbody; // null when the other side has no rigid body
        Collider2D_Instance* m_Collider;
        ManagedArray* m_Contacts;
        Vector2 m_RelativeVelocity;
        ManagedBool m_Enabled;
    };
    static_assert(offsetof(Collision2D_Instance, m_Rigidbody) == 16 && offsetof(Collision2D_Instance, m_Collider) == 24);
    static_assert(offsetof(Collision2D_Instance, m_Contacts) == 32 && offsetof(Collision2D_Instance, m_RelativeVelocity) == 40);
    static_assert(offsetof(Collision2D_Instance, m_Enabled) == 48);

    extern ManagedClassRecord Physics2D_Class;
    extern ManagedClassRecord Rigidbody2D_Class;
    extern ManagedClassRecord Collider2D_Class;
    extern ManagedClassRecord BoxCollider2D_Class;
    extern ManagedClassRecord ContactPoint2D_Class;
    extern ManagedClassRecord Collision2D_Class;

    // Every depth, negative to positive infinity.
    Collider2D_Instance* Physics2D_OverlapPoint(void*, Vector2 point, int32_t layerMask, const MethodRecord* method);
    // The engine's array, empty (not null) when nothing is found.
    ManagedArray* Physics2D_OverlapPointAll(void*, Vector2 point, int32_t layerMask, const MethodRecord* method);

    void Collider2D_set_isTrigger(Collider2D_Instance* self, ManagedBool value, const MethodRecord* method);
    void Collider2D_set_offset(Collider2D_Instance* self, Vector2 value, const MethodRecord* method);
    void BoxCollider2D_set_size(BoxCollider2D_Instance* self, Vector2 value, const MethodRecord* method);

    Vector2 ContactPoint2D_get_point(ContactPoint2D* self, const MethodRecord* method);
    Vector2 ContactPoint2D_get_normal(ContactPoint2D* self, const MethodRecord* method);
    Collider2D_Instance* ContactPoint2D_get_collider(ContactPoint2D* self, const MethodRecord* method);
    Collider2D_Instance* ContactPoint2D_get_otherCollider(ContactPoint2D* self, const MethodRecord* method);

    void Collision2D_ctor(Collision2D_Instance* self, const MethodRecord* method);
    ManagedBool Collision2D_get_enabled(Collision2D_Instance* self, const MethodRecord* method);
    Rigidbody2D_Instance* Collision2D_get_rigidbody(Collision2D_Instance* self, const MethodRecord* method);
    Collider2D_Instance* Collision2D_get_collider(Collision2D_Instance* self, const MethodRecord* method);
    ManagedArray* Collision2D_get_contacts(Collision2D_Instance* self, const MethodRecord* method);
    Vector2 Collision2D_get_relativeVelocity(Collision2D_Instance* self, const MethodRecord* method);
    // The rigid body's when it is a live object, else the collider's (both unusable raises).
    Component_Instance* Collision2D_get_transform(Collision2D_Instance* self, const MethodRecord* method);
    GameObject_Instance* Collision2D_get_gameObject(Collision2D_Instance* self, const MethodRecord* method);
    // The report holds references: to native and from native raise MarshalDirectiveException
    // naming m_Rigidbody; clean-up has nothing to free.
    [[noreturn]] void Collision2D_MarshalToNative(const Collision2D_Instance* managed, void* native);
    [[noreturn]] void Collision2D_MarshalFromNative(const void* native, Collision2D_Instance* managed);
    void Collision2D_MarshalCleanup(void* native);

    void DefinePhysics2DClasses(ManagedImage* image);
}
