#include "ScriptApi/Physics/Rigidbody.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Math/VectorClasses.h"

namespace VexelEngine
{
    ManagedClassRecord Rigidbody_Class;
    ManagedClassRecord ForceMode_Class;

    Vector3 Rigidbody_get_velocity(Rigidbody_Instance* self, const MethodRecord*)
    {
        Vector3 value{};
        VEXEL_ICALL(Rigidbody_INTERNAL_get_velocity)(self, &value);
        return value;
    }
    void Rigidbody_set_velocity(Rigidbody_Instance* self, Vector3 value, const MethodRecord*) { VEXEL_ICALL(Rigidbody_INTERNAL_set_velocity)(self, &value); }
    Vector3 Rigidbody_get_angularVelocity(Rigidbody_Instance* self, const MethodRecord*)
    {
        Vector3 value{};
        VEXEL_ICALL(Rigidbody_INTERNAL_get_angularVelocity)(self, &value);
        return value;
    }
    void Rigidbody_set_angularVelocity(Rigidbody_Instance* self, Vector3 value, const MethodRecord*)
    {
        VEXEL_ICALL(Rigidbody_INTERNAL_set_angularVelocity)(self, &value);
    }
    float Rigidbody_get_mass(Rigidbody_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Rigidbody_get_mass)(self); }
    void Rigidbody_set_useGravity(Rigidbody_Instance* self, ManagedBool value, const MethodRecord*) { VEXEL_ICALL(Rigidbody_set_useGravity)(self, value); }
    void Rigidbody_set_isKinematic(Rigidbody_Instance* self, ManagedBool value, const MethodRecord*) { VEXEL_ICALL(Rigidbody_set_isKinematic)(self, value); }
    void Rigidbody_set_freezeRotation(Rigidbody_Instance* self, ManagedBool value, const MethodRecord*)
    {
        VEXEL_ICALL(Rigidbody_set_freezeRotation)(self, value);
    }
    void Rigidbody_set_detectCollisions(Rigidbody_Instance* self, ManagedBool value, const MethodRecord*)
    {
        VEXEL_ICALL(Rigidbody_set_detectCollisions)(self, value);
    }
    void Rigidbody_AddForce(Rigidbody_Instance* self, Vector3 force, int32_t mode, const MethodRecord*)
    {
        VEXEL_ICALL(Rigidbody_INTERNAL_CALL_AddForce)(self, &force, mode);
    }

    namespace
    {
        MethodRecord s_Rigidbody[] = {
            MakeMethod<&Rigidbody_get_velocity>("get_velocity", 0, &Vector3_Class),
            MakeMethod<&Rigidbody_set_velocity>("set_velocity"),
            MakeMethod<&Rigidbody_get_angularVelocity>("get_angularVelocity", 0, &Vector3_Class),
            MakeMethod<&Rigidbody_set_angularVelocity>("set_angularVelocity"),
            MakeMethod<&Rigidbody_get_mass>("get_mass", 0, &Single_Class),
            MakeMethod<&Rigidbody_set_useGravity>("set_useGravity"),
            MakeMethod<&Rigidbody_set_isKinematic>("set_isKinematic"),
            MakeMethod<&Rigidbody_set_freezeRotation>("set_freezeRotation"),
            MakeMethod<&Rigidbody_set_detectCollisions>("set_detectCollisions"),
            MakeMethod<&Rigidbody_AddForce>("AddForce"),
        };
    }

    void DefineRigidbodyClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, ForceMode_Class, "VexelEngine", "ForceMode", &Enum_Class, 0)
            .Enum(&Int32_Class)
            .Sealed()
            .Field("value__", sizeof(ManagedObjectHeader), kTypeI4, &Int32_Class);
        ManagedClassBuilder builder(image, Rigidbody_Class, "VexelEngine", "Rigidbody", &Component_Class, sizeof(Object_Instance));
        for (MethodRecord& method : s_Rigidbody)
            builder.Method(method);
    }
}
