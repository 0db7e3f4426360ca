#include "ScriptApi/Math/Ray.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/VectorClasses.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

namespace VexelEngine
{
    ManagedClassRecord Ray_Class;

    namespace
    {
        std::atomic<uint8_t> s_ToStringMetadata{0};
    }

    void Ray_ctor(Ray* self, Vector3 origin, Vector3 direction, const MethodRecord*)
    {
        self->origin = origin;
        self->direction = Vector3_get_normalized(&direction, nullptr);
    }

    Vector3 Ray_get_origin(Ray* self, const MethodRecord*) { return self->origin; }
    void Ray_set_origin(Ray* self, Vector3 value, const MethodRecord*) { self->origin = value; }
    Vector3 Ray_get_direction(Ray* self, const MethodRecord*) { return self->direction; }

    void Ray_set_direction(Ray* self, Vector3 value, const MethodRecord*)
    {
        self->direction = Vector3_get_normalized(&value, nullptr);
    }

    Vector3 Ray_GetPoint(Ray* self, float distance, const MethodRecord*)
    {
        return Vector3_op_Addition(nullptr, self->origin, Vector3_op_Multiply(nullptr, self->direction, distance, nullptr), nullptr);
    }

    ManagedString* Ray_ToString(Ray* self, const MethodRecord*)
    {
        MethodMetadataGuard(s_ToStringMetadata, kUsage_RayToString);
        const Vector3 parts[2] = {self->origin, self->direction};
        return FormatBoxedComponents(MetadataSlotValue<ManagedString>(kSlot_RayToStringFormat), &Vector3_Class, parts, sizeof(Vector3), 2);
    }

    namespace
    {
        MethodRecord s_Ray_ctor = MakeMathMethod<&Ray_ctor, &Vector3_Class, &Vector3_Class>(".ctor", 0, nullptr);
        MethodRecord s_Ray_get_origin = MakeMethod<&Ray_get_origin>("get_origin", 0, &Vector3_Class);
        MethodRecord s_Ray_set_origin = MakeMethod<&Ray_set_origin>("set_origin");
        MethodRecord s_Ray_get_direction = MakeMethod<&Ray_get_direction>("get_direction", 0, &Vector3_Class);
        MethodRecord s_Ray_set_direction = MakeMethod<&Ray_set_direction>("set_direction");
        MethodRecord s_Ray_GetPoint = MakeMethod<&Ray_GetPoint>("GetPoint", 0, &Vector3_Class);
        MethodRecord s_Ray_ToString = MakeValueTypeVirtual<&Ray_ToString>("ToString", &::String_Class);
    }

    void DefineRayClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, Ray_Class, "VexelEngine", "Ray", &ValueType_Class, 0)
            .ValueType(sizeof(Ray), alignof(Ray))
            .Field("origin", BoxedFieldOffset(offsetof(Ray, origin)), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
            .Field("direction", BoxedFieldOffset(offsetof(Ray, direction)), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
            .Method(s_Ray_ctor)
            .Virtual(kSlotToString, s_Ray_ToString)
            .Method(s_Ray_get_origin)
            .Method(s_Ray_set_origin)
            .Method(s_Ray_get_direction)
            .Method(s_Ray_set_direction)
            .Method(s_Ray_GetPoint);
    }
}
