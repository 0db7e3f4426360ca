#include "ScriptApi/Math/Bounds.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/VectorClasses.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

namespace VexelEngine
{
    ManagedClassRecord Bounds_Class;

    namespace
    {
        std::atomic<uint8_t> s_ToStringMetadata{0};

        Vector3 Times(Vector3 v, float d) { return Vector3_op_Multiply(nullptr, v, d, nullptr); }
        Vector3 Plus(Vector3 a, Vector3 b) { return Vector3_op_Addition(nullptr, a, b, nullptr); }
        Vector3 Minus(Vector3 a, Vector3 b) { return Vector3_op_Subtraction(nullptr, a, b, nullptr); }
    }

    void Bounds_ctor(Bounds* self, Vector3 center, Vector3 size, const MethodRecord*)
    {
        self->center = center;
        self->extents = Times(size, 0.5f);
    }

    Vector3 Bounds_get_center(Bounds* self, const MethodRecord*) { return self->center; }
    void Bounds_set_center(Bounds* self, Vector3 value, const MethodRecord*) { self->center = value; }
    Vector3 Bounds_get_extents(Bounds* self, const MethodRecord*) { return self->extents; }
    void Bounds_set_extents(Bounds* self, Vector3 value, const MethodRecord*) { self->extents = value; }
    Vector3 Bounds_get_size(Bounds* self, const MethodRecord*) { return Times(self->extents, 2.0f); }
    Vector3 Bounds_get_min(Bounds* self, const MethodRecord*) { return Minus(self->center, self->extents); }
    Vector3 Bounds_get_max(Bounds* self, const MethodRecord*) { return Plus(self->center, self->extents); }

    void Bounds_set_min(Bounds* self, Vector3 value, const MethodRecord*)
    {
        Bounds_SetMinMax(self, value, Bounds_get_max(self, nullptr), nullptr);
    }

    void Bounds_set_max(Bounds* self, Vector3 value, const MethodRecord*)
    {
        Bounds_SetMinMax(self, Bounds_get_min(self, nullptr), value, nullptr);
    }

    void Bounds_SetMinMax(Bounds* self, Vector3 min, Vector3 max, const MethodRecord*)
    {
        self->extents = Times(Minus(max, min), 0.5f);
        self->center = Plus(min, self->extents);
    }

    void Bounds_Encapsulate(Bounds* self, Vector3 point, const MethodRecord*)
    {
        Vector3 min = Vector3_Min(nullptr, Bounds_get_min(self, nullptr), point, nullptr);
        Vector3 max = Vector3_Max(nullptr, Bounds_get_max(self, nullptr), point, nullptr);
        Bounds_SetMinMax(self, min, max, nullptr);
    }

    void Bounds_Encapsulate_Bounds(Bounds* self, Bounds bounds, const MethodRecord*)
    {
        Bounds_Encapsulate(self, Minus(bounds.center, bounds.extents), nullptr);
        Bounds_Encapsulate(self, Plus(bounds.center, bounds.extents), nullptr);
    }

    ManagedBool Bounds_Equals(Bounds* self, ManagedObjectHeader* other, const MethodRecord*)
    {
        ManagedObjectHeader* boxed = IsInstSealed(other, &Bounds_Class);
        if (boxed == nullptr)
            return 0;
        Bounds b = *static_cast<const Bounds*>(UnboxValue(boxed));
        if (Vector3_Equals(&self->center, BoxValue(&Vector3_Class, &b.center), nullptr) == 0)
            return 0;
        return Vector3_Equals(&self->extents, BoxValue(&Vector3_Class, &b.extents), nullptr) != 0 ? 1 : 0;
    }

    int32_t Bounds_GetHashCode(Bounds* self, const MethodRecord*)
    {
        return Vector3_GetHashCode(&self->center, nullptr) ^ HashShiftLeft(Vector3_GetHashCode(&self->extents, nullptr), 2);
    }

    ManagedString* Bounds_ToString(Bounds* self, const MethodRecord*)
    {
        MethodMetadataGuard(s_ToStringMetadata, kUsage_BoundsToString);
        const Vector3 parts[2] = {self->center, self->extents};
        return FormatBoxedComponents(MetadataSlotValue<ManagedString>(kSlot_BoundsToStringFormat), &Vector3_Class, parts, sizeof(Vector3), 2);
    }

    namespace
    {
        MethodRecord s_Bounds_ctor = MakeMathMethod<&Bounds_ctor, &Vector3_Class, &Vector3_Class>(".ctor", 0, nullptr);
        MethodRecord s_Bounds_get_center = MakeMethod<&Bounds_get_center>("get_center", 0, &Vector3_Class);
        MethodRecord s_Bounds_set_center = MakeMethod<&Bounds_set_center>("set_center");
        MethodRecord s_Bounds_get_extents = MakeMethod<&Bounds_get_extents>("get_extents", 0, &Vector3_Class);
        MethodRecord s_Bounds_set_extents = MakeMethod<&Bounds_set_extents>("set_extents");
        MethodRecord s_Bounds_get_size = MakeMethod<&Bounds_get_size>("get_size", 0, &Vector3_Class);
        MethodRecord s_Bounds_get_min = MakeMethod<&Bounds_get_min>("get_min", 0, &Vector3_Class);
        MethodRecord s_Bounds_set_min = MakeMethod<&Bounds_set_min>("set_min");
        MethodRecord s_Bounds_get_max = MakeMethod<&Bounds_get_max>("get_max", 0, &Vector3_Class);
        MethodRecord s_Bounds_set_max = MakeMethod<&Bounds_set_max>("set_max");
        MethodRecord s_Bounds_SetMinMax = MakeMethod<&Bounds_SetMinMax>("SetMinMax");
        MethodRecord s_Bounds_Encapsulate = MakeMathMethod<&Bounds_Encapsulate, &Vector3_Class>("Encapsulate", 0, nullptr);
        MethodRecord s_Bounds_Encapsulate_Bounds = MakeMathMethod<&Bounds_Encapsulate_Bounds, &Bounds_Class>("Encapsulate", 0, nullptr);
        MethodRecord s_Bounds_Equals = MakeValueTypeVirtual<&Bounds_Equals, &::Object_Class>("Equals", &Boolean_Class);
        MethodRecord s_Bounds_GetHashCode = MakeValueTypeVirtual<&Bounds_GetHashCode>("GetHashCode", &Int32_Class);
        MethodRecord s_Bounds_ToString = MakeValueTypeVirtual<&Bounds_ToString>("ToString", &::String_Class);
    }

    void DefineBoundsClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, Bounds_Class, "VexelEngine", "Bounds", &ValueType_Class, 0)
            .ValueType(sizeof(Bounds), alignof(Bounds))
            .TypeAttributes(kTypeAttrSerializable)
            .Field("center", BoxedFieldOffset(offsetof(Bounds, center)), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
            .Field("extents", BoxedFieldOffset(offsetof(Bounds, extents)), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
            .Method(s_Bounds_ctor)
            .Virtual(kSlotEquals, s_Bounds_Equals)
            .Virtual(kSlotGetHashCode, s_Bounds_GetHashCode)
            .Virtual(kSlotToString, s_Bounds_ToString)
            .Method(s_Bounds_get_center)
            .Method(s_Bounds_set_center)
            .Method(s_Bounds_get_extents)
            .Method(s_Bounds_set_extents)
            .Method(s_Bounds_get_size)
            .Method(s_Bounds_get_min)
            .Method(s_Bounds_set_min)
            .Method(s_Bounds_get_max)
            .Method(s_Bounds_set_max)
            .Method(s_Bounds_SetMinMax)
            .Method(s_Bounds_Encapsulate)
            .Method(s_Bounds_Encapsulate_Bounds);
    }
}
