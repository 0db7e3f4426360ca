#include "ScriptApi/Math/Rect.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/VectorClasses.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

namespace VexelEngine
{
    ManagedClassRecord Rect_Class;

    namespace
    {
        std::atomic<uint8_t> s_ToStringMetadata{0};
    }

    void Rect_ctor(Rect* self, float x, float y, float width, float height, const MethodRecord*)
    {
        *self = Rect{x, y, width, height};
    }

    void Rect_Set(Rect* self, float x, float y, float width, float height, const MethodRecord*)
    {
        *self = Rect{x, y, width, height};
    }

    Rect Rect_MinMaxRect(void*, float xmin, float ymin, float xmax, float ymax, const MethodRecord*)
    {
        return Rect{xmin, ymin, xmax - xmin, ymax - ymin};
    }

    float Rect_get_x(Rect* self, const MethodRecord*) { return self->x; }
    void Rect_set_x(Rect* self, float value, const MethodRecord*) { self->x = value; }
    float Rect_get_y(Rect* self, const MethodRecord*) { return self->y; }
    void Rect_set_y(Rect* self, float value, const MethodRecord*) { self->y = value; }
    float Rect_get_width(Rect* self, const MethodRecord*) { return self->width; }
    void Rect_set_width(Rect* self, float value, const MethodRecord*) { self->width = value; }
    float Rect_get_height(Rect* self, const MethodRecord*) { return self->height; }
    void Rect_set_height(Rect* self, float value, const MethodRecord*) { self->height = value; }
    float Rect_get_xMin(Rect* self, const MethodRecord*) { return self->x; }
    float Rect_get_yMin(Rect* self, const MethodRecord*) { return self->y; }
    float Rect_get_xMax(Rect* self, const MethodRecord*) { return self->width + self->x; }
    float Rect_get_yMax(Rect* self, const MethodRecord*) { return self->height + self->y; }

    void Rect_set_xMin(Rect* self, float value, const MethodRecord*)
    {
        float right = self->width + self->x;
        self->x = value;
        self->width = right - value;
    }

    void Rect_set_yMin(Rect* self, float value, const MethodRecord*)
    {
        float top = self->height + self->y;
        self->y = value;
        self->height = top - value;
    }

    void Rect_set_xMax(Rect* self, float value, const MethodRecord*) { self->width = value - self->x; }
    void Rect_set_yMax(Rect* self, float value, const MethodRecord*) { self->height = value - self->y; }

    ManagedBool Rect_Contains(Rect* self, Vector2 point, const MethodRecord*)
    {
        return point.x >= self->x && point.x < self->x + self->width && point.y >= self->y && point.y < self->y + self->height ? 1 : 0;
    }

    ManagedBool Rect_op_Equality(void*, Rect a, Rect b, const MethodRecord*)
    {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height ? 1 : 0;
    }

    ManagedBool Rect_op_Inequality(void*, Rect a, Rect b, const MethodRecord*)
    {
        return a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height ? 1 : 0;
    }

    ManagedBool Rect_Equals(Rect* self, ManagedObjectHeader* other, const MethodRecord*)
    {
        ManagedObjectHeader* boxed = IsInstSealed(other, &Rect_Class);
        if (boxed == nullptr)
            return 0;
        const Rect& r = *static_cast<const Rect*>(UnboxValue(boxed));
        return FloatEquals(self->x, r.x) && FloatEquals(self->y, r.y) && FloatEquals(self->width, r.width) && FloatEquals(self->height, r.height)
                   ? 1
                   : 0;
    }

    int32_t Rect_GetHashCode(Rect* self, const MethodRecord*)
    {
        // x, width, y, height: the order of the engine's rectangle hash.
        return FloatHash(self->x) ^ HashShiftLeft(FloatHash(self->width), 2) ^ HashShiftRight(FloatHash(self->y), 2) ^
               HashShiftRight(FloatHash(self->height), 1);
    }

    ManagedString* Rect_ToString(Rect* self, const MethodRecord*)
    {
        MethodMetadataGuard(s_ToStringMetadata, kUsage_RectToString);
        const float fields[4] = {self->x, self->y, self->width, self->height};
        return FormatBoxedComponents(MetadataSlotValue<ManagedString>(kSlot_RectToStringFormat), &Single_Class, fields, sizeof(float), 4);
    }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;

        MethodRecord s_Rect_ctor = MakeMethod<&Rect_ctor>(".ctor");
        MethodRecord s_Rect_Set = MakeMethod<&Rect_Set>("Set");
        MethodRecord s_Rect_MinMaxRect = MakeMethod<&Rect_MinMaxRect>("MinMaxRect", kStatic, &Rect_Class);
        MethodRecord s_Rect_get_x = MakeMethod<&Rect_get_x>("get_x", 0, &Single_Class);
        MethodRecord s_Rect_set_x = MakeMethod<&Rect_set_x>("set_x");
        MethodRecord s_Rect_get_y = MakeMethod<&Rect_get_y>("get_y", 0, &Single_Class);
        MethodRecord s_Rect_set_y = MakeMethod<&Rect_set_y>("set_y");
        MethodRecord s_Rect_get_width = MakeMethod<&Rect_get_width>("get_width", 0, &Single_Class);
        MethodRecord s_Rect_set_width = MakeMethod<&Rect_set_width>("set_width");
        MethodRecord s_Rect_get_height = MakeMethod<&Rect_get_height>("get_height", 0, &Single_Class);
        MethodRecord s_Rect_set_height = MakeMethod<&Rect_set_height>("set_height");
        MethodRecord s_Rect_get_xMin = MakeMethod<&Rect_get_xMin>("get_xMin", 0, &Single_Class);
        MethodRecord s_Rect_get_yMin = MakeMethod<&Rect_get_yMin>("get_yMin", 0, &Single_Class);
        MethodRecord s_Rect_get_xMax = MakeMethod<&Rect_get_xMax>("get_xMax", 0, &Single_Class);
        MethodRecord s_Rect_get_yMax = MakeMethod<&Rect_get_yMax>("get_yMax", 0, &Single_Class);
        MethodRecord s_Rect_set_xMin = MakeMethod<&Rect_set_xMin>("set_xMin");
        MethodRecord s_Rect_set_yMin = MakeMethod<&Rect_set_yMin>("set_yMin");
        MethodRecord s_Rect_set_xMax = MakeMethod<&Rect_set_xMax>("set_xMax");
        MethodRecord s_Rect_set_yMax = MakeMethod<&Rect_set_yMax>("set_yMax");
        MethodRecord s_Rect_Contains = MakeMethod<&Rect_Contains>("Contains", 0, &Boolean_Class);
        MethodRecord s_Rect_op_Equality = MakeMethod<&Rect_op_Equality>("op_Equality", kStatic, &Boolean_Class);
        MethodRecord s_Rect_op_Inequality = MakeMethod<&Rect_op_Inequality>("op_Inequality", kStatic, &Boolean_Class);
        MethodRecord s_Rect_Equals = MakeValueTypeVirtual<&Rect_Equals, &::Object_Class>("Equals", &Boolean_Class);
        MethodRecord s_Rect_GetHashCode = MakeValueTypeVirtual<&Rect_GetHashCode>("GetHashCode", &Int32_Class);
        MethodRecord s_Rect_ToString = MakeValueTypeVirtual<&Rect_ToString>("ToString", &::String_Class);
    }

    void DefineRectClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, Rect_Class, "VexelEngine", "Rect", &ValueType_Class, 0)
            .ValueType(sizeof(Rect), alignof(Rect))
            .TypeAttributes(kTypeAttrSerializable)
            .Field("x", BoxedFieldOffset(offsetof(Rect, x)), kTypeR4, &Single_Class, kFieldAttrPrivate)
            .Field("y", BoxedFieldOffset(offsetof(Rect, y)), kTypeR4, &Single_Class, kFieldAttrPrivate)
            .Field("width", BoxedFieldOffset(offsetof(Rect, width)), kTypeR4, &Single_Class, kFieldAttrPrivate)
            .Field("height", BoxedFieldOffset(offsetof(Rect, height)), kTypeR4, &Single_Class, kFieldAttrPrivate)
            .Method(s_Rect_ctor)
            .Virtual(kSlotEquals, s_Rect_Equals)
            .Virtual(kSlotGetHashCode, s_Rect_GetHashCode)
            .Virtual(kSlotToString, s_Rect_ToString)
            .Method(s_Rect_Set)
            .Method(s_Rect_MinMaxRect)
            .Method(s_Rect_get_x)
            .Method(s_Rect_set_x)
            .Method(s_Rect_get_y)
            .Method(s_Rect_set_y)
            .Method(s_Rect_get_width)
            .Method(s_Rect_set_width)
            .Method(s_Rect_get_height)
            .Method(s_Rect_set_height)
            .Method(s_Rect_get_xMin)
            .Method(s_Rect_get_yMin)
            .Method(s_Rect_get_xMax)
            .Method(s_Rect_get_yMax)
            .Method(s_Rect_set_xMin)
            .Method(s_Rect_set_yMin)
            .Method(s_Rect_set_xMax)
            .Method(s_Rect_set_yMax)
            .Method(s_Rect_Contains)
            .Method(s_Rect_op_Equality)
            .Method(s_Rect_op_Inequality);
    }
}
