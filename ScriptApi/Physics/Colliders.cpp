#include "ScriptApi/Physics/Colliders.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Math/VectorClasses.h"

namespace VexelEngine
{
    ManagedClassRecord Collider_Class;
    ManagedClassRecord BoxCollider_Class;
    ManagedClassRecord SphereCollider_Class;
    ManagedClassRecord CapsuleCollider_Class;
    ManagedClassRecord MeshCollider_Class;
    ManagedClassRecord CharacterController_Class;

    ManagedBool Collider_get_enabled(Collider_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Collider_get_enabled)(self); }
    void Collider_set_enabled(Collider_Instance* self, ManagedBool value, const MethodRecord*) { VEXEL_ICALL(Collider_set_enabled)(self, value); }
    Component_Instance* Collider_get_attachedRigidbody(Collider_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(Collider_get_attachedRigidbody)(self);
    }
    void Collider_set_isTrigger(Collider_Instance* self, ManagedBool value, const MethodRecord*) { VEXEL_ICALL(Collider_set_isTrigger)(self, value); }

    Bounds Collider_get_bounds(Collider_Instance* self, const MethodRecord*)
    {
        Bounds value{};
        VEXEL_ICALL(Collider_INTERNAL_get_bounds)(self, &value);
        return value;
    }

    Vector3 BoxCollider_get_center(BoxCollider_Instance* self, const MethodRecord*)
    {
        Vector3 value{};
        VEXEL_ICALL(BoxCollider_INTERNAL_get_center)(self, &value);
        return value;
    }
    void BoxCollider_set_center(BoxCollider_Instance* self, Vector3 value, const MethodRecord*) { VEXEL_ICALL(BoxCollider_INTERNAL_set_center)(self, &value); }
    void BoxCollider_set_size(BoxCollider_Instance* self, Vector3 value, const MethodRecord*) { VEXEL_ICALL(BoxCollider_INTERNAL_set_size)(self, &value); }
    Vector3 BoxCollider_get_size(BoxCollider_Instance* self, const MethodRecord*)
    {
        Vector3 value{};
        VEXEL_ICALL(BoxCollider_INTERNAL_get_size)(self, &value);
        return value;
    }
    float SphereCollider_get_radius(SphereCollider_Instance* self, const MethodRecord*) { return VEXEL_ICALL(SphereCollider_get_radius)(self); }
    void SphereCollider_set_radius(SphereCollider_Instance* self, float value, const MethodRecord*) { VEXEL_ICALL(SphereCollider_set_radius)(self, value); }
    float CapsuleCollider_get_radius(CapsuleCollider_Instance* self, const MethodRecord*) { return VEXEL_ICALL(CapsuleCollider_get_radius)(self); }
    void CapsuleCollider_set_radius(CapsuleCollider_Instance* self, float value, const MethodRecord*) { VEXEL_ICALL(CapsuleCollider_set_radius)(self, value); }

    void MeshCollider_set_sharedMesh(MeshCollider_Instance* self, Object_Instance* value, const MethodRecord*)
    {
        VEXEL_ICALL(MeshCollider_set_sharedMesh)(self, value);
    }
    void MeshCollider_set_convex(MeshCollider_Instance* self, ManagedBool value, const MethodRecord*) { VEXEL_ICALL(MeshCollider_set_convex)(self, value); }

    int32_t CharacterController_Move(CharacterController_Instance* self, Vector3 motion, const MethodRecord*)
    {
        return VEXEL_ICALL(CharacterController_INTERNAL_CALL_Move)(self, &motion);
    }

    Vector3 CharacterController_get_velocity(CharacterController_Instance* self, const MethodRecord*)
    {
        Vector3 value{};
        VEXEL_ICALL(CharacterController_INTERNAL_get_velocity)(self, &value);
        return value;
    }

    float CharacterController_get_radius(CharacterController_Instance* self, const MethodRecord*) { return VEXEL_ICALL(CharacterController_get_radius)(self); }
    void CharacterController_set_radius(CharacterController_Instance* self, float value, const MethodRecord*)
    {
        VEXEL_ICALL(CharacterController_set_radius)(self, value);
    }
    float CharacterController_get_height(CharacterController_Instance* self, const MethodRecord*) { return VEXEL_ICALL(CharacterController_get_height)(self); }
    void CharacterController_set_height(CharacterController_Instance* self, float value, const MethodRecord*)
    {
        VEXEL_ICALL(CharacterController_set_height)(self, value);
    }

    Vector3 CharacterController_get_center(CharacterController_Instance* self, const MethodRecord*)
    {
        Vector3 value{};
        VEXEL_ICALL(CharacterController_INTERNAL_get_center)(self, &value);
        return value;
    }

    void CharacterController_set_detectCollisions(CharacterController_Instance* self, ManagedBool value, const MethodRecord*)
    {
        VEXEL_ICALL(CharacterController_set_detectCollisions)(self, value);
    }

    namespace
    {
        MethodRecord s_Collider[] = {
            MakeMethod<&Collider_get_enabled>("get_enabled", 0, &Boolean_Class),
            MakeMethod<&Collider_set_enabled>("set_enabled"),
            MakeMethod<&Collider_get_attachedRigidbody>("get_attachedRigidbody"),
            MakeMethod<&Collider_set_isTrigger>("set_isTrigger"),
            MakeMethod<&Collider_get_bounds>("get_bounds", 0, &Bounds_Class),
        };
        MethodRecord s_BoxCollider[] = {
            MakeMethod<&BoxCollider_get_center>("get_center", 0, &Vector3_Class),
            MakeMethod<&BoxCollider_set_center>("set_center"),
            MakeMethod<&BoxCollider_set_size>("set_size"),
            MakeMethod<&BoxCollider_get_size>("get_size", 0, &Vector3_Class),
        };
        MethodRecord s_SphereCollider[] = {
            MakeMethod<&SphereCollider_get_radius>("get_radius", 0, &Single_Class),
            MakeMethod<&SphereCollider_set_radius>("set_radius"),
        };
        MethodRecord s_CapsuleCollider[] = {
            MakeMethod<&CapsuleCollider_get_radius>("get_radius", 0, &Single_Class),
            MakeMethod<&CapsuleCollider_set_radius>("set_radius"),
        };
        MethodRecord s_MeshCollider[] = {
            MakeMethod<&MeshCollider_set_sharedMesh>("set_sharedMesh"),
            MakeMethod<&MeshCollider_set_convex>("set_convex"),
        };
        MethodRecord s_CharacterController[] = {
            MakeMethod<&CharacterController_Move>("Move", 0, &Int32_Class),
            MakeMethod<&CharacterController_get_velocity>("get_velocity", 0, &Vector3_Class),
            MakeMethod<&CharacterController_get_radius>("get_radius", 0, &Single_Class),
            MakeMethod<&CharacterController_set_radius>("set_radius"),
            MakeMethod<&CharacterController_get_height>("get_height", 0, &Single_Class),
            MakeMethod<&CharacterController_set_height>("set_height"),
            MakeMethod<&CharacterController_get_center>("get_center", 0, &Vector3_Class),
            MakeMethod<&CharacterController_set_detectCollisions>("set_detectCollisions"),
        };

        template<size_t N>
        void Define(ManagedImage* image, ManagedClassRecord& record, const char* name, ManagedClassRecord* parent, MethodRecord (&methods)[N])
        {
            ManagedClassBuilder builder(image, record, "VexelEngine", name, parent, sizeof(Object_Instance));
            for (MethodRecord& method : methods)
                builder.Method(method);
        }
    }

    void DefineColliderClasses(ManagedImage* image)
    {
        Define(image, Collider_Class, "Collider", &Component_Class, s_Collider);
        Define(image, BoxCollider_Class, "BoxCollider", &Collider_Class, s_BoxCollider);
        Define(image, SphereCollider_Class, "SphereCollider", &Collider_Class, s_SphereCollider);
        Define(image, CapsuleCollider_Class, "CapsuleCollider", &Collider_Class, s_CapsuleCollider);
        Define(image, MeshCollider_Class, "MeshCollider", &Collider_Class, s_MeshCollider);
        Define(image, CharacterController_Class, "CharacterController", &Collider_Class, s_CharacterController);
    }
}
