#include "ScriptApi/Math/Plane.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/VectorClasses.h"

namespace VexelEngine
{
    ManagedClassRecord Plane_Class;

    void Plane_ctor(Plane* self, Vector3 inNormal, Vector3 inPoint, const MethodRecord*)
    {
        self->normal = Vector3_Normalize(nullptr, inNormal, nullptr);
        self->distance = -Vector3_Dot(nullptr, self->normal, inPoint, nullptr);
    }

    void Plane_ctor_Distance(Plane* self, Vector3 inNormal, float d, const MethodRecord*)
    {
        self->normal = Vector3_Normalize(nullptr, inNormal, nullptr);
        self->distance = d;
    }

    void Plane_Set3Points(Plane* self, Vector3 a, Vector3 b, Vector3 c, const MethodRecord*)
    {
        Vector3 ab = Vector3_op_Subtraction(nullptr, b, a, nullptr);
        Vector3 ac = Vector3_op_Subtraction(nullptr, c, a, nullptr);
        self->normal = Vector3_Normalize(nullptr, Vector3_Cross(nullptr, ab, ac, nullptr), nullptr);
        self->distance = -Vector3_Dot(nullptr, self->normal, a, nullptr);
    }

    Vector3 Plane_get_normal(Plane* self, const MethodRecord*) { return self->normal; }
    float Plane_get_distance(Plane* self, const MethodRecord*) { return self->distance; }

    float Plane_GetDistanceToPoint(Plane* self, Vector3 point, const MethodRecord*)
    {
        return Vector3_Dot(nullptr, self->normal, point, nullptr) + self->distance;
    }

    ManagedBool Plane_Raycast(Plane* self, Ray ray, float* enter, const MethodRecord*)
    {
        float a = Vector3_Dot(nullptr, ray.direction, self->normal, nullptr);
        float n = -Vector3_Dot(nullptr, ray.origin, self->normal, nullptr) - self->distance;
        StaticConstructorGuard(&Mathf_Class);
        if (Mathf_Approximately(nullptr, a, 0.0f, nullptr) != 0)
        {
            *enter = 0.0f;
            return 0;
        }
        *enter = n / a;
        return *enter > 0.0f ? 1 : 0;
    }

    namespace
    {
        MethodRecord s_Plane_ctor = MakeMathMethod<&Plane_ctor, &Vector3_Class, &Vector3_Class>(".ctor", 0, nullptr);
        MethodRecord s_Plane_ctor_Distance = MakeMathMethod<&Plane_ctor_Distance, &Vector3_Class, &Single_Class>(".ctor", 0, nullptr);
        MethodRecord s_Plane_Set3Points = MakeMethod<&Plane_Set3Points>("Set3Points");
        MethodRecord s_Plane_get_normal = MakeMethod<&Plane_get_normal>("get_normal", 0, &Vector3_Class);
        MethodRecord s_Plane_get_distance = MakeMethod<&Plane_get_distance>("get_distance", 0, &Single_Class);
        MethodRecord s_Plane_GetDistanceToPoint = MakeMethod<&Plane_GetDistanceToPoint>("GetDistanceToPoint", 0, &Single_Class);
        MethodRecord s_Plane_Raycast = MakeMethod<&Plane_Raycast>("Raycast", 0, &Boolean_Class);
    }

    void DefinePlaneClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, Plane_Class, "VexelEngine", "Plane", &ValueType_Class, 0)
            .ValueType(sizeof(Plane), alignof(Plane))
            .Field("normal", BoxedFieldOffset(offsetof(Plane, normal)), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
            .Field("distance", BoxedFieldOffset(offsetof(Plane, distance)), kTypeR4, &Single_Class, kFieldAttrPrivate)
            .Method(s_Plane_ctor)
            .Method(s_Plane_ctor_Distance)
            .Method(s_Plane_Set3Points)
            .Method(s_Plane_get_normal)
            .Method(s_Plane_get_distance)
            .Method(s_Plane_GetDistanceToPoint)
            .Method(s_Plane_Raycast);
    }
}
