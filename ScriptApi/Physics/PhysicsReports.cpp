#include "ScriptApi/Physics/PhysicsReports.h"
#include <cstring>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "ScriptApi/Math/VectorClasses.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Objects/ReferenceFieldMarshaling.h"
#include "ScriptApi/Physics/Rigidbody.h"

namespace VexelEngine
{
    ManagedClassRecord ContactPoint_Class;
    ManagedClassRecord Collision_Class;
    ManagedClassRecord ControllerColliderHit_Class;

    namespace
    {
        // The rigid body when it is a live engine object, else the collider.
        Component_Instance* BodyOrCollider(Collision_Instance* self)
        {
            if (Object_op_Inequality(nullptr, self->m_Rigidbody, nullptr, nullptr) != 0)
                return self->m_Rigidbody;
            return self->m_Collider;
        }
    }

    Vector3 ContactPoint_get_point(ContactPoint* self, const MethodRecord*) { return self->m_Point; }
    Vector3 ContactPoint_get_normal(ContactPoint* self, const MethodRecord*) { return self->m_Normal; }

    void Collision_ctor(Collision_Instance*, const MethodRecord*) {}
    Vector3 Collision_get_relativeVelocity(Collision_Instance* self, const MethodRecord*) { return self->m_RelativeVelocity; }
    Vector3 Collision_get_impulse(Collision_Instance* self, const MethodRecord*) { return self->m_Impulse; }
    Component_Instance* Collision_get_rigidbody(Collision_Instance* self, const MethodRecord*) { return self->m_Rigidbody; }
    Collider_Instance* Collision_get_collider(Collision_Instance* self, const MethodRecord*) { return self->m_Collider; }
    ManagedArray* Collision_get_contacts(Collision_Instance* self, const MethodRecord*) { return self->m_Contacts; }

    Component_Instance* Collision_get_transform(Collision_Instance* self, const MethodRecord*)
    {
        Component_Instance* source = BodyOrCollider(self);
        NullCheck(source);
        return Component_get_transform(source, nullptr);
    }

    GameObject_Instance* Collision_get_gameObject(Collision_Instance* self, const MethodRecord*)
    {
        Component_Instance* source = BodyOrCollider(self);
        NullCheck(source);
        return Component_get_gameObject(source, nullptr);
    }

    Vector3 Collision_get_impactSum(Collision_Instance* self, const MethodRecord*) { return self->m_RelativeVelocity; }
    Vector3 Collision_get_frictionSum(Collision_Instance*, const MethodRecord*) { return Vector3{0, 0, 0}; }
    Component_Instance* Collision_get_other(Collision_Instance* self, const MethodRecord*) { return BodyOrCollider(self); }

    void ControllerColliderHit_ctor(ControllerColliderHit_Instance*, const MethodRecord*) {}
    CharacterController_Instance* ControllerColliderHit_get_controller(ControllerColliderHit_Instance* self, const MethodRecord*) { return self->m_Controller; }
    Collider_Instance* ControllerColliderHit_get_collider(ControllerColliderHit_Instance* self, const MethodRecord*) { return self->m_Collider; }

    Component_Instance* ControllerColliderHit_get_rigidbody(ControllerColliderHit_Instance* self, const MethodRecord*)
    {
        NullCheck(self->m_Collider);
        return Collider_get_attachedRigidbody(self->m_Collider, nullptr);
    }

    GameObject_Instance* ControllerColliderHit_get_gameObject(ControllerColliderHit_Instance* self, const MethodRecord*)
    {
        NullCheck(self->m_Collider);
        return Component_get_gameObject(self->m_Collider, nullptr);
    }

    Component_Instance* ControllerColliderHit_get_transform(ControllerColliderHit_Instance* self, const MethodRecord*)
    {
        NullCheck(self->m_Collider);
        return Component_get_transform(self->m_Collider, nullptr);
    }

    Vector3 ControllerColliderHit_get_point(ControllerColliderHit_Instance* self, const MethodRecord*) { return self->m_Point; }
    Vector3 ControllerColliderHit_get_normal(ControllerColliderHit_Instance* self, const MethodRecord*) { return self->m_Normal; }
    Vector3 ControllerColliderHit_get_moveDirection(ControllerColliderHit_Instance* self, const MethodRecord*) { return self->m_MoveDirection; }
    float ControllerColliderHit_get_moveLength(ControllerColliderHit_Instance* self, const MethodRecord*) { return self->m_MoveLength; }
    ManagedBool ControllerColliderHit_get_push(ControllerColliderHit_Instance* self, const MethodRecord*) { return self->m_Push != 0 ? 1 : 0; }
    void ControllerColliderHit_set_push(ControllerColliderHit_Instance* self, ManagedBool value, const MethodRecord*) { self->m_Push = value != 0 ? 1 : 0; }

    namespace
    {
        std::atomic<uint8_t> s_CollisionMarshalMetadata{0};
        std::atomic<uint8_t> s_ControllerColliderHitMarshalMetadata{0};
    }

    void Collision_MarshalToNative(const Collision_Instance*, void*)
    {
        RaiseReferenceFieldMarshaling(s_CollisionMarshalMetadata, kUsage_CollisionMarshal, kSlot_CollisionMarshalMessage);
    }

    void Collision_MarshalFromNative(const void*, Collision_Instance*)
    {
        RaiseReferenceFieldMarshaling(s_CollisionMarshalMetadata, kUsage_CollisionMarshal, kSlot_CollisionMarshalMessage);
    }

    void Collision_MarshalCleanup(void*) {}

    void ControllerColliderHit_MarshalToNative(const ControllerColliderHit_Instance*, void*)
    {
        RaiseReferenceFieldMarshaling(s_ControllerColliderHitMarshalMetadata, kUsage_ControllerColliderHitMarshal,
                                      kSlot_ControllerColliderHitMarshalMessage);
    }

    void ControllerColliderHit_MarshalFromNative(const void*, ControllerColliderHit_Instance*)
    {
        RaiseReferenceFieldMarshaling(s_ControllerColliderHitMarshalMetadata, kUsage_ControllerColliderHitMarshal,
                                      kSlot_ControllerColliderHitMarshalMessage);
    }

    void ControllerColliderHit_MarshalCleanup(void*) {}

    namespace
    {
        MethodRecord s_ContactPoint_get_point = MakeMethod<&ContactPoint_get_point>("get_point", 0, &Vector3_Class);
        MethodRecord s_ContactPoint_get_normal = MakeMethod<&ContactPoint_get_normal>("get_normal", 0, &Vector3_Class);
    }

    namespace
    {
        MethodRecord s_Collision[] = {
            MakeMethod<&Collision_ctor>(".ctor"),
            MakeMethod<&Collision_get_relativeVelocity>("get_relativeVelocity", 0, &Vector3_Class),
            MakeMethod<&Collision_get_impulse>("get_impulse", 0, &Vector3_Class),
            MakeMethod<&Collision_get_rigidbody>("get_rigidbody"),
            MakeMethod<&Collision_get_collider>("get_collider", 0, &Collider_Class),
            MakeMethod<&Collision_get_contacts>("get_contacts"),
            MakeMethod<&Collision_get_transform>("get_transform"),
            MakeMethod<&Collision_get_gameObject>("get_gameObject", 0, &GameObject_Class),
            MakeMethod<&Collision_get_impactSum>("get_impactSum", 0, &Vector3_Class),
            MakeMethod<&Collision_get_frictionSum>("get_frictionSum", 0, &Vector3_Class),
            MakeMethod<&Collision_get_other>("get_other"),
        };
        MethodRecord s_ControllerColliderHit[] = {
            MakeMethod<&ControllerColliderHit_ctor>(".ctor"),
            MakeMethod<&ControllerColliderHit_get_controller>("get_controller", 0, &CharacterController_Class),
            MakeMethod<&ControllerColliderHit_get_collider>("get_collider", 0, &Collider_Class),
            MakeMethod<&ControllerColliderHit_get_rigidbody>("get_rigidbody"),
            MakeMethod<&ControllerColliderHit_get_gameObject>("get_gameObject", 0, &GameObject_Class),
            MakeMethod<&ControllerColliderHit_get_transform>("get_transform"),
            MakeMethod<&ControllerColliderHit_get_point>("get_point", 0, &Vector3_Class),
            MakeMethod<&ControllerColliderHit_get_normal>("get_normal", 0, &Vector3_Class),
            MakeMethod<&ControllerColliderHit_get_moveDirection>("get_moveDirection", 0, &Vector3_Class),
            MakeMethod<&ControllerColliderHit_get_moveLength>("get_moveLength", 0, &Single_Class),
            MakeMethod<&ControllerColliderHit_get_push>("get_push", 0, &Boolean_Class),
            MakeMethod<&ControllerColliderHit_set_push>("set_push"),
        };
    }

    void DefinePhysicsReportClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, ContactPoint_Class, "VexelEngine", "ContactPoint", &ValueType_Class, 0)
            .ValueType(sizeof(ContactPoint), alignof(ContactPoint))
            .Field("m_Point", BoxedFieldOffset(offsetof(ContactPoint, m_Point)), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
            .Field("m_Normal", BoxedFieldOffset(offsetof(ContactPoint, m_Normal)), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
            .Field("m_ThisColliderInstanceID", BoxedFieldOffset(offsetof(ContactPoint, m_ThisColliderInstanceID)), kTypeI4, &Int32_Class, kFieldAttrPrivate)
            .Field("m_OtherColliderInstanceID", BoxedFieldOffset(offsetof(ContactPoint, m_OtherColliderInstanceID)), kTypeI4, &Int32_Class,
                   kFieldAttrPrivate)
            .Method(s_ContactPoint_get_point)
            .Method(s_ContactPoint_get_normal);
        {
            ManagedClassBuilder builder(image, Collision_Class, "VexelEngine", "Collision", &Object_Class, sizeof(Collision_Instance));
            builder.Field("m_Impulse", offsetof(Collision_Instance, m_Impulse), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
                .Field("m_RelativeVelocity", offsetof(Collision_Instance, m_RelativeVelocity), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
                .Field("m_Rigidbody", offsetof(Collision_Instance, m_Rigidbody), kTypeClass, &Rigidbody_Class, kFieldAttrPrivate)
                .Field("m_Collider", offsetof(Collision_Instance, m_Collider), kTypeClass, &Collider_Class, kFieldAttrPrivate)
                .Field("m_Contacts", offsetof(Collision_Instance, m_Contacts), kTypeObject, &Object_Class, kFieldAttrPrivate);
            // The obsolete members carry their notes.
            struct ObsoleteNote
            {
                const char* method;
                const char* note;
            };
            static const ObsoleteNote kNotes[] = {
                {"get_impactSum", "Use Collision.relativeVelocity instead."},
                {"get_frictionSum", "Will always return zero."},
                {"get_other", "Please use Collision.rigidbody, Collision.transform or Collision.collider instead"},
            };
            for (MethodRecord& method : s_Collision)
            {
                builder.Method(method);
                for (const ObsoleteNote& note : kNotes)
                    if (std::strcmp(method.name, note.method) == 0)
                        builder.MethodAttribute(&::ObsoleteAttribute_Class, {AttributeString(note.note)});
            }
        }
        ManagedClassBuilder builder(image, ControllerColliderHit_Class, "VexelEngine", "ControllerColliderHit", &Object_Class,
                                    sizeof(ControllerColliderHit_Instance));
        builder.Field("m_Controller", offsetof(ControllerColliderHit_Instance, m_Controller), kTypeClass, &CharacterController_Class, kFieldAttrPrivate)
            .Field("m_Collider", offsetof(ControllerColliderHit_Instance, m_Collider), kTypeClass, &Collider_Class, kFieldAttrPrivate)
            .Field("m_Point", offsetof(ControllerColliderHit_Instance, m_Point), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
            .Field("m_Normal", offsetof(ControllerColliderHit_Instance, m_Normal), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
            .Field("m_MoveDirection", offsetof(ControllerColliderHit_Instance, m_MoveDirection), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
            .Field("m_MoveLength", offsetof(ControllerColliderHit_Instance, m_MoveLength), kTypeR4, &Single_Class, kFieldAttrPrivate)
            .Field("m_Push", offsetof(ControllerColliderHit_Instance, m_Push), kTypeI4, &Int32_Class, kFieldAttrPrivate);
        for (MethodRecord& method : s_ControllerColliderHit)
            builder.Method(method);
    }
}
