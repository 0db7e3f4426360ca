#include "ScriptApi/Physics/Physics2D.h"
#include <limits>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Math/VectorClasses.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Objects/ReferenceFieldMarshaling.h"

namespace VexelEngine
{
    ManagedClassRecord Physics2D_Class;
    ManagedClassRecord Rigidbody2D_Class;
    ManagedClassRecord Collider2D_Class;
    ManagedClassRecord BoxCollider2D_Class;
    ManagedClassRecord ContactPoint2D_Class;
    ManagedClassRecord Collision2D_Class;

    namespace
    {
        constexpr float kInfinity = std::numeric_limits<float>::infinity();

        // The rigid body when it is a live engine object, else the collider.
        Component_Instance* BodyOrCollider(Collision2D_Instance* self)
        {
            if (Object_op_Inequality(nullptr, self->m_Rigidbody, nullptr, nullptr) != 0)
                return self->m_Rigidbody;
            return self->m_Collider;
        }
    }

    Collider2D_Instance* Physics2D_OverlapPoint(void*, Vector2 point, int32_t layerMask, const MethodRecord*)
    {
        return VEXEL_ICALL(Physics2D_INTERNAL_CALL_OverlapPoint)(&point, layerMask, -kInfinity, kInfinity);
    }

    ManagedArray* Physics2D_OverlapPointAll(void*, Vector2 point, int32_t layerMask, const MethodRecord*)
    {
        return VEXEL_ICALL(Physics2D_INTERNAL_CALL_OverlapPointAll)(&point, layerMask, -kInfinity, kInfinity);
    }

    void Collider2D_set_isTrigger(Collider2D_Instance* self, ManagedBool value, const MethodRecord*) { VEXEL_ICALL(Collider2D_set_isTrigger)(self, value); }
    void Collider2D_set_offset(Collider2D_Instance* self, Vector2 value, const MethodRecord*) { VEXEL_ICALL(Collider2D_INTERNAL_set_offset)(self, &value); }
    void BoxCollider2D_set_size(BoxCollider2D_Instance* self, Vector2 value, const MethodRecord*) { VEXEL_ICALL(BoxCollider2D_INTERNAL_set_size)(self, &value); }

    Vector2 ContactPoint2D_get_point(ContactPoint2D* self, const MethodRecord*) { return self->m_Point; }
    Vector2 ContactPoint2D_get_normal(ContactPoint2D* self, const MethodRecord*) { return self->m_Normal; }
    Collider2D_Instance* ContactPoint2D_get_collider(ContactPoint2D* self, const MethodRecord*) { return self->m_Collider; }
    Collider2D_Instance* ContactPoint2D_get_otherCollider(ContactPoint2D* self, const MethodRecord*) { return self->m_OtherCollider; }

    void Collision2D_ctor(Collision2D_Instance*, const MethodRecord*) {}
    ManagedBool Collision2D_get_enabled(Collision2D_Instance* self, const MethodRecord*) { return self->m_Enabled; }
    Rigidbody2D_Instance* Collision2D_get_rigidbody(Collision2D_Instance* self, const MethodRecord*) { return self->m_Rigidbody; }
    Collider2D_Instance* Collision2D_get_collider(Collision2D_Instance* self, const MethodRecord*) { return self->m_Collider; }
    ManagedArray* Collision2D_get_contacts(Collision2D_Instance* self, const MethodRecord*) { return self->m_Contacts; }
    Vector2 Collision2D_get_relativeVelocity(Collision2D_Instance* self, const MethodRecord*) { return self->m_RelativeVelocity; }

    Component_Instance* Collision2D_get_transform(Collision2D_Instance* self, const MethodRecord*)
    {
        Component_Instance* source = BodyOrCollider(self);
        NullCheck(source);
        return Component_get_transform(source, nullptr);
    }

    GameObject_Instance* Collision2D_get_gameObject(Collision2D_Instance* self, const MethodRecord*)
    {
        Component_Instance* source = BodyOrCollider(self);
        NullCheck(source);
        return Component_get_gameObject(source, nullptr);
    }

    namespace
    {
        std::atomic<uint8_t> s_Collision2DMarshalMetadata{0};
    }

    void Collision2D_MarshalToNative(const Collision2D_Instance*, void*)
    {
        RaiseReferenceFieldMarshaling(s_Collision2DMarshalMetadata, kUsage_Collision2DMarshal, kSlot_Collision2DMarshalMessage);
    }

    void Collision2D_MarshalFromNative(const void*, Collision2D_Instance*)
    {
        RaiseReferenceFieldMarshaling(s_Collision2DMarshalMetadata, kUsage_Collision2DMarshal, kSlot_Collision2DMarshalMessage);
    }

    void Collision2D_MarshalCleanup(void*) {}

    namespace
    {
        MethodRecord s_Physics2D[] = {
            MakeMethod<&Physics2D_OverlapPoint>("OverlapPoint", kMethodStatic, &Collider2D_Class),
            MakeMethod<&Physics2D_OverlapPointAll>("OverlapPointAll", kMethodStatic),
        };
        MethodRecord s_Collider2D[] = {
            MakeMethod<&Collider2D_set_isTrigger>("set_isTrigger"),
            MakeMethod<&Collider2D_set_offset>("set_offset"),
        };
        MethodRecord s_BoxCollider2D[] = {
            MakeMethod<&BoxCollider2D_set_size>("set_size"),
        };
        MethodRecord s_ContactPoint2D[] = {
            MakeMethod<&ContactPoint2D_get_point>("get_point", 0, &Vector2_Class),
            MakeMethod<&ContactPoint2D_get_normal>("get_normal", 0, &Vector2_Class),
            MakeMethod<&ContactPoint2D_get_collider>("get_collider", 0, &Collider2D_Class),
            MakeMethod<&ContactPoint2D_get_otherCollider>("get_otherCollider", 0, &Collider2D_Class),
        };
        MethodRecord s_Collision2D[] = {
            MakeMethod<&Collision2D_ctor>(".ctor"),
            MakeMethod<&Collision2D_get_enabled>("get_enabled", 0, &Boolean_Class),
            MakeMethod<&Collision2D_get_rigidbody>("get_rigidbody", 0, &Rigidbody2D_Class),
            MakeMethod<&Collision2D_get_collider>("get_collider", 0, &Collider2D_Class),
            MakeMethod<&Collision2D_get_contacts>("get_contacts"),
            MakeMethod<&Collision2D_get_relativeVelocity>("get_relativeVelocity", 0, &Vector2_Class),
            MakeMethod<&Collision2D_get_transform>("get_transform"),
            MakeMethod<&Collision2D_get_gameObject>("get_gameObject", 0, &GameObject_Class),
        };

        template<size_t N>
        void Define(ManagedImage* image, ManagedClassRecord& record, const char* name, ManagedClassRecord* parent, MethodRecord (&methods)[N])
        {
            ManagedClassBuilder builder(image, record, "VexelEngine", name, parent, sizeof(Object_Instance));
            for (MethodRecord& method : methods)
                builder.Method(method);
        }
    }

    void DefinePhysics2DClasses(ManagedImage* image)
    {
        {
            ManagedClassBuilder builder(image, Physics2D_Class, "VexelEngine", "Physics2D", &Object_Class, sizeof(ManagedObjectHeader));
            builder.Sealed().Abstract();
            for (MethodRecord& method : s_Physics2D)
                builder.Method(method);
        }
        ManagedClassBuilder(image, Rigidbody2D_Class, "VexelEngine", "Rigidbody2D", &Component_Class, sizeof(Object_Instance));
        Define(image, Collider2D_Class, "Collider2D", &Behaviour_Class, s_Collider2D);
        Define(image, BoxCollider2D_Class, "BoxCollider2D", &Collider2D_Class, s_BoxCollider2D);
        {
            ManagedClassBuilder builder(image, ContactPoint2D_Class, "VexelEngine", "ContactPoint2D", &ValueType_Class, 0);
            builder.ValueType(sizeof(ContactPoint2D), alignof(ContactPoint2D))
                .Field("m_Point", BoxedFieldOffset(offsetof(ContactPoint2D, m_Point)), kTypeValueType, &Vector2_Class, kFieldAttrPrivate)
                .Field("m_Normal", BoxedFieldOffset(offsetof(ContactPoint2D, m_Normal)), kTypeValueType, &Vector2_Class, kFieldAttrPrivate)
                .Field("m_Collider", BoxedFieldOffset(offsetof(ContactPoint2D, m_Collider)), kTypeClass, &Collider2D_Class, kFieldAttrPrivate)
                .Field("m_OtherCollider", BoxedFieldOffset(offsetof(ContactPoint2D, m_OtherCollider)), kTypeClass, &Collider2D_Class, kFieldAttrPrivate);
            for (MethodRecord& method : s_ContactPoint2D)
                builder.Method(method);
        }
        ManagedClassBuilder builder(image, Collision2D_Class, "VexelEngine", "Collision2D", &Object_Class, sizeof(Collision2D_Instance));
        builder.Field("m_Rigidbody", offsetof(Collision2D_Instance, m_Rigidbody), kTypeClass, &Rigidbody2D_Class, kFieldAttrPrivate)
            .Field("m_Collider", offsetof(Collision2D_Instance, m_Collider), kTypeClass, &Collider2D_Class, kFieldAttrPrivate)
            .Field("m_Contacts", offsetof(Collision2D_Instance, m_Contacts), kTypeObject, &Object_Class, kFieldAttrPrivate)
            .Field("m_RelativeVelocity", offsetof(Collision2D_Instance, m_RelativeVelocity), kTypeValueType, &Vector2_Class, kFieldAttrPrivate)
            .Field("m_Enabled", offsetof(Collision2D_Instance, m_Enabled), kTypeBoolean, &Boolean_Class, kFieldAttrPrivate);
        for (MethodRecord& method : s_Collision2D)
            builder.Method(method);
    }
}
