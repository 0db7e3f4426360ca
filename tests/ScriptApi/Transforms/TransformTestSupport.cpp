#include "tests/ScriptApi/Transforms/TransformTestSupport.h"
#include <cmath>
#include <cstring>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "tests/ScriptApi/ScriptApiTestEnvironment.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace TransformTests
{
    using namespace VexelEngine;

    ManagedClassRecord CustomRectTransform_Class;

    namespace
    {
        constexpr int kFakeCount = 6;
        FakeTransform s_Fakes[kFakeCount];
        // Managed references live in static storage, where the collector scans them.
        Transform_Instance* s_Managed[kFakeCount];

        FakeTransform& Native(Transform_Instance* self)
        {
            // The engine's bindings raise for a null reference and for a dead wrapper.
            if (self == nullptr || self->m_NativeObjectPtr == nullptr)
                RaiseNullReference();
            return *static_cast<FakeTransform*>(self->m_NativeObjectPtr);
        }

        void Record(const char* name, Transform_Instance* self, std::vector<float> values, ManagedObjectHeader* reference = nullptr)
        {
            Calls().push_back(Call{name, self, std::move(values), reference});
        }

        std::vector<float> Floats(const Vector3& v) { return {v.x, v.y, v.z}; }
        std::vector<float> Floats(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

        Quaternionf Engine(const Quaternion& q) { return Quaternionf(q.x, q.y, q.z, q.w); }
        Quaternion Script(const Quaternionf& q) { return Quaternion{q.x, q.y, q.z, q.w}; }
        Vector3f Engine(const Vector3& v) { return Vector3f(v.x, v.y, v.z); }
        Vector3 Script(const Vector3f& v) { return Vector3{v.x, v.y, v.z}; }

        // The engine's angle-axis rotation: identity for an axis not longer than 1e-06.
        Quaternion AngleAxisRadians(float radians, const Vector3& axis)
        {
            float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
            if (length <= 1e-06f)
                return Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
            float half = radians * 0.5f;
            float s = std::sin(half) / length;
            return Quaternion{axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
        }

        template<Vector3 FakeTransform::*Field>
        void GetVector(Transform_Instance* self, Vector3* value)
        {
            *value = Native(self).*Field;
        }
        template<Vector3 FakeTransform::*Field>
        void SetVector(Transform_Instance* self, Vector3* value)
        {
            Native(self).*Field = *value;
        }
        template<Quaternion FakeTransform::*Field>
        void GetRotation(Transform_Instance* self, Quaternion* value)
        {
            *value = Native(self).*Field;
            Record("INTERNAL_get_rotation", self, Floats(*value));
        }
        template<Quaternion FakeTransform::*Field>
        void SetRotation(Transform_Instance* self, Quaternion* value)
        {
            Native(self).*Field = *value;
        }

#define TRANSFORM_CALL(name) "VexelEngine.Transform::" name

        void RegisterDoubles()
        {
            static bool s_Registered = false;
            if (s_Registered)
                return;
            s_Registered = true;

            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_INTERNAL_get_position>(&GetVector<&FakeTransform::position>);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_INTERNAL_set_position>([](Transform_Instance* self, Vector3* value) {
                                                                         Native(self).position = *value;
                                                                         Record("INTERNAL_set_position", self, Floats(*value));
                                                                     });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_INTERNAL_get_localPosition>(&GetVector<&FakeTransform::localPosition>);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_INTERNAL_set_localPosition>(&SetVector<&FakeTransform::localPosition>);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_INTERNAL_get_localEulerAngles>(&GetVector<&FakeTransform::localEulerAngles>);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_INTERNAL_set_localEulerAngles>(&SetVector<&FakeTransform::localEulerAngles>);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_INTERNAL_get_localScale>(&GetVector<&FakeTransform::localScale>);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_INTERNAL_set_localScale>(&SetVector<&FakeTransform::localScale>);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_INTERNAL_get_lossyScale>(&GetVector<&FakeTransform::lossyScale>);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_INTERNAL_get_rotation>(&GetRotation<&FakeTransform::rotation>);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_INTERNAL_set_rotation>(&SetRotation<&FakeTransform::rotation>);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_INTERNAL_get_localRotation>([](Transform_Instance* self, Quaternion* value) { *value = Native(self).localRotation; });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_INTERNAL_set_localRotation>(&SetRotation<&FakeTransform::localRotation>);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_INTERNAL_get_worldToLocalMatrix>([](Transform_Instance* self, Matrix4x4* value) { *value = Native(self).worldToLocal; });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_INTERNAL_get_localToWorldMatrix>([](Transform_Instance* self, Matrix4x4* value) { *value = Native(self).localToWorld; });

            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_get_parentInternal>([](Transform_Instance* self) { return Native(self).parent; });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_set_parentInternal>([](Transform_Instance* self, Transform_Instance* parent) {
                                                                      Native(self).parent = parent;
                                                                      Record("set_parentInternal", self, {}, parent);
                                                                  });
            // Turns the world rotation about the world axis, as the engine does.
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_INTERNAL_CALL_RotateAroundInternal>([](Transform_Instance* self, Vector3* axis, float angle) {
                    FakeTransform& fake = Native(self);
                    fake.rotation = Script(Engine(AngleAxisRadians(angle, *axis)) * Engine(fake.rotation));
                    Record("INTERNAL_CALL_RotateAroundInternal", self, {axis->x, axis->y, axis->z, angle});
                });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_INTERNAL_CALL_LookAt>([](Transform_Instance* self, Vector3* worldPosition, Vector3* worldUp) {
                    Native(self);
                    Record("INTERNAL_CALL_LookAt", self, {worldPosition->x, worldPosition->y, worldPosition->z, worldUp->x, worldUp->y, worldUp->z});
                });
            // Directions turn with the world rotation; points also scale and move (no parent).
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_INTERNAL_CALL_TransformDirection>([](Transform_Instance* self, Vector3* direction, Vector3* value) {
                    FakeTransform& fake = Native(self);
                    Record("INTERNAL_CALL_TransformDirection", self, Floats(*direction));
                    *value = Script(RotateVectorByQuat(Engine(fake.rotation), Engine(*direction)));
                });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_INTERNAL_CALL_InverseTransformDirection>([](Transform_Instance* self, Vector3* direction, Vector3* value) {
                    FakeTransform& fake = Native(self);
                    Record("INTERNAL_CALL_InverseTransformDirection", self, Floats(*direction));
                    *value = Script(RotateVectorByQuat(Conjugate(Engine(fake.rotation)), Engine(*direction)));
                });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_INTERNAL_CALL_TransformPoint>([](Transform_Instance* self, Vector3* position, Vector3* value) {
                    FakeTransform& fake = Native(self);
                    Record("INTERNAL_CALL_TransformPoint", self, Floats(*position));
                    Vector3 scaled{position->x * fake.localScale.x, position->y * fake.localScale.y, position->z * fake.localScale.z};
                    Vector3 turned = Script(RotateVectorByQuat(Engine(fake.rotation), Engine(scaled)));
                    *value = Vector3{turned.x + fake.position.x, turned.y + fake.position.y, turned.z + fake.position.z};
                });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_INTERNAL_CALL_InverseTransformPoint>([](Transform_Instance* self, Vector3* position, Vector3* value) {
                    FakeTransform& fake = Native(self);
                    Record("INTERNAL_CALL_InverseTransformPoint", self, Floats(*position));
                    Vector3 moved{position->x - fake.position.x, position->y - fake.position.y, position->z - fake.position.z};
                    Vector3 turned = Script(RotateVectorByQuat(Conjugate(Engine(fake.rotation)), Engine(moved)));
                    *value = Vector3{turned.x / fake.localScale.x, turned.y / fake.localScale.y, turned.z / fake.localScale.z};
                });

            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_get_childCount>([](Transform_Instance* self) {
                Record("get_childCount", self, {});
                return Native(self).childCount;
            });
            // The engine raises for an index outside the children; the fake answers null instead.
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_GetChild>([](Transform_Instance* self, int32_t index) {
                FakeTransform& fake = Native(self);
                Record("GetChild", self, {static_cast<float>(index)});
                return index >= 0 && index < fake.childCount ? fake.children[index] : nullptr;
            });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_DetachChildren>([](Transform_Instance* self) {
                FakeTransform& fake = Native(self);
                for (int32_t i = 0; i < fake.childCount; ++i)
                    if (fake.children[i] != nullptr && fake.children[i]->m_NativeObjectPtr != nullptr)
                        Native(fake.children[i]).parent = nullptr;
                fake.childCount = 0;
                Record("DetachChildren", self, {});
            });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_IsChildOf>([](Transform_Instance* self, Transform_Instance* parent) {
                Record("IsChildOf", self, {}, parent);
                for (Transform_Instance* walk = self; walk != nullptr; walk = Native(walk).parent)
                    if (walk == parent)
                        return ManagedBool(1);
                return ManagedBool(0);
            });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_Find>([](Transform_Instance* self, ManagedString* name) {
                FakeTransform& fake = Native(self);
                Record("Find", self, {}, name);
                return fake.childCount > 0 ? fake.children[0] : nullptr;
            });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_get_hasChanged>([](Transform_Instance* self) { return Native(self).hasChanged; });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Transform_set_hasChanged>([](Transform_Instance* self, ManagedBool value) { Native(self).hasChanged = value; });

            // A transform's own transform is itself.
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Component_get_transform>([](Component_Instance* self) {
                Native(static_cast<Transform_Instance*>(self));
                Record("Component::get_transform", static_cast<Transform_Instance*>(self), {});
                return self;
            });

            // The rotation calls of VexelEngine.Quaternion, registered by name as the engine does.
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Quaternion_INTERNAL_CALL_Internal_FromEulerRad>([](Vector3* euler, Quaternion* value) { *value = Script(EulerToQuaternion(Engine(*euler), kOrderZXY)); });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Quaternion_INTERNAL_CALL_Internal_ToEulerRad>([](Quaternion* rotation, Vector3* value) { *value = Script(QuaternionToEuler(Normalize(Engine(*rotation)), kOrderZXY)); });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Quaternion_INTERNAL_CALL_AngleAxis>([](float angle, Vector3* axis, Quaternion* value) {
                                                                            *value = AngleAxisRadians(angle / 360.0f * 6.2831855f, *axis);
                                                                        });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Quaternion_INTERNAL_CALL_Inverse>([](Quaternion* rotation, Quaternion* value) {
                *value = Quaternion{-rotation->x, -rotation->y, -rotation->z, rotation->w};
            });
        }

#undef TRANSFORM_CALL

        MethodRecord s_CustomCtor = MakeMethod<&RectTransform_ctor>(".ctor");

        void DefineTestClasses(ManagedImage* image)
        {
            ManagedClassBuilder(image, CustomRectTransform_Class, "TransformsTests", "CustomRectTransform", &RectTransform_Class,
                                sizeof(RectTransform_Instance))
                .Method(s_CustomCtor);
        }

        ManagedImage s_Image = {"TransformsTests.dll", &DefineTestClasses, nullptr, nullptr};
        const bool s_Added = AddScriptApiTestImage(&s_Image);
    }

    std::vector<Call>& Calls()
    {
        static std::vector<Call> calls;
        return calls;
    }

    std::vector<Call> CallsTo(const std::string& name)
    {
        std::vector<Call> found;
        for (const Call& call : Calls())
            if (call.name == name)
                found.push_back(call);
        return found;
    }

    void ResetEngine()
    {
        RegisterDoubles();
        Calls().clear();
        for (int i = 0; i < kFakeCount; ++i)
        {
            std::memset(static_cast<void*>(&s_Fakes[i]), 0, sizeof(FakeTransform));
            s_Fakes[i].rotation = s_Fakes[i].localRotation = Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
            s_Fakes[i].localScale = s_Fakes[i].lossyScale = Vector3{1.0f, 1.0f, 1.0f};
            s_Managed[i] = nullptr;
        }
    }

    Transform_Instance* Bind(int index, ManagedClassRecord* klass)
    {
        auto* transform = static_cast<Transform_Instance*>(NewManagedObject(klass));
        transform->m_ObjectInstanceID = 1000 + index;
        transform->m_NativeObjectPtr = &s_Fakes[index];
        s_Managed[index] = transform;
        return transform;
    }

    FakeTransform& Fake(int index) { return s_Fakes[index]; }

    void Kill(Transform_Instance* transform) { transform->m_NativeObjectPtr = nullptr; }

    void AddChild(int parent, int child)
    {
        FakeTransform& fake = s_Fakes[parent];
        fake.children[fake.childCount++] = s_Managed[child];
        s_Fakes[child].parent = s_Managed[parent];
    }

    void RemoveChildAt(int parent, int position)
    {
        FakeTransform& fake = s_Fakes[parent];
        for (int32_t i = position; i + 1 < fake.childCount; ++i)
            fake.children[i] = fake.children[i + 1];
        fake.children[--fake.childCount] = nullptr;
    }

    Quaternion AboutY(float degrees)
    {
        float half = degrees * 0.017453292f * 0.5f;
        return Quaternion{0.0f, std::sin(half), 0.0f, std::cos(half)};
    }

    Quaternion AboutX(float degrees)
    {
        float half = degrees * 0.017453292f * 0.5f;
        return Quaternion{std::sin(half), 0.0f, 0.0f, std::cos(half)};
    }
}
