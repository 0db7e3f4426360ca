// VexelEngine.Rigidbody, the component wrapper of the 3D rigid body, and the enum
// VexelEngine.ForceMode whose values AddForce passes through. Every member is an internal call;
// value types cross through locals.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/Math/Vector3.h"

namespace VexelEngine
{
    struct Rigidbody_Instance : Component_Instance
    {
    };
    static_assert(sizeof(Rigidbody_Instance) == sizeof(Object_Instance));

    // VexelEngine.ForceMode.
    enum : int32_t
    {
        ForceMode_Force = 0,
        ForceMode_Impulse = 1,
        ForceMode_VelocityChange = 2,
        ForceMode_Acceleration = 5
    };

    extern ManagedClassRecord Rigidbody_Class;
    extern ManagedClassRecord ForceMode_Class;

    Vector3 Rigidbody_get_velocity(Rigidbody_Instance* self, const MethodRecord* method);
    void Rigidbody_set_velocity(Rigidbody_Instance* self, Vector3 value, const MethodRecord* method);
    Vector3 Rigidbody_get_angularVelocity(Rigidbody_Instance* self, const MethodRecord* method);
    void Rigidbody_set_angularVelocity(Rigidbody_Instance* self, Vector3 value, const MethodRecord* method);
    float Rigidbody_get_mass(Rigidbody_Instance* self, const MethodRecord* method);
    void Rigidbody_set_useGravity(Rigidbody_Instance* self, ManagedBool value, const MethodRecord* method);
    void Rigidbody_set_isKinematic(Rigidbody_Instance* self, ManagedBool value, const MethodRecord* method);
    void Rigidbody_set_freezeRotation(Rigidbody_Instance* self, ManagedBool value, const MethodRecord* method);
    void Rigidbody_set_detectCollisions(Rigidbody_Instance* self, ManagedBool value, const MethodRecord* method);
    // ForceMode.Force is the declared default of the mode.
    void Rigidbody_AddForce(Rigidbody_Instance* self, Vector3 force, int32_t mode, const MethodRecord* method);

    void DefineRigidbodyClasses(ManagedImage* image);
}
