#include "ScriptApi/Math/Color.h"
#include <cmath>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/VectorClasses.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

namespace VexelEngine
{
    ManagedClassRecord Color_Class;
    ManagedClassRecord Color32_Class;

    namespace
    {
        constexpr float kByteScale = 255.0f;

        std::atomic<uint8_t> s_ToStringMetadata{0};
        std::atomic<uint8_t> s_Color32ToStringMetadata{0};

        // A channel of the Color32 conversion: truncation toward zero to a 32-bit integer, whose
        // low byte is kept. The value is within [0, 255] after Clamp01, or NaN.
        uint8_t ByteChannel(float scaled)
        {
            int32_t value = std::isnan(scaled) ? 0 : static_cast<int32_t>(scaled);
            return static_cast<uint8_t>(value & 0xFF);
        }

        MethodRecord s_Ctor = MakeMathMethod<&Color_ctor, &Single_Class, &Single_Class, &Single_Class, &Single_Class>(".ctor", 0, nullptr);
        MethodRecord s_CtorRGB = MakeMathMethod<&Color_ctor_RGB, &Single_Class, &Single_Class, &Single_Class>(".ctor", 0, nullptr);
        MethodRecord s_Lerp = MakeMathMethod<&Color_Lerp, &Color_Class, &Color_Class, &Single_Class>("Lerp", kMethodStatic, &Color_Class);
        MethodRecord s_GetRed = MakeMathMethod<&Color_get_red>("get_red", kMethodStatic, &Color_Class);
        MethodRecord s_GetGreen = MakeMathMethod<&Color_get_green>("get_green", kMethodStatic, &Color_Class);
        MethodRecord s_GetBlue = MakeMathMethod<&Color_get_blue>("get_blue", kMethodStatic, &Color_Class);
        MethodRecord s_GetWhite = MakeMathMethod<&Color_get_white>("get_white", kMethodStatic, &Color_Class);
        MethodRecord s_GetBlack = MakeMathMethod<&Color_get_black>("get_black", kMethodStatic, &Color_Class);
        MethodRecord s_GetClear = MakeMathMethod<&Color_get_clear>("get_clear", kMethodStatic, &Color_Class);
        MethodRecord s_GetCyan = MakeMathMethod<&Color_get_cyan>("get_cyan", kMethodStatic, &Color_Class);
        MethodRecord s_GetMagenta = MakeMathMethod<&Color_get_magenta>("get_magenta", kMethodStatic, &Color_Class);
        MethodRecord s_GetGray = MakeMathMethod<&Color_get_gray>("get_gray", kMethodStatic, &Color_Class);
        MethodRecord s_GetGrey = MakeMathMethod<&Color_get_grey>("get_grey", kMethodStatic, &Color_Class);
        MethodRecord s_Multiply = MakeMathMethod<&Color_op_Multiply, &Color_Class, &Color_Class>("op_Multiply", kMethodStatic, &Color_Class);
        MethodRecord s_MultiplyFloat =
            MakeMathMethod<&Color_op_Multiply_Float, &Color_Class, &Single_Class>("op_Multiply", kMethodStatic, &Color_Class);
        MethodRecord s_MultiplyFloatColor =
            MakeMathMethod<&Color_op_Multiply_FloatColor, &Single_Class, &Color_Class>("op_Multiply", kMethodStatic, &Color_Class);
        MethodRecord s_ToVector4 = MakeMathMethod<&Color_op_Implicit_ToVector4, &Color_Class>("op_Implicit", kMethodStatic, &Vector4_Class);
        MethodRecord s_Equality = MakeMathMethod<&Color_op_Equality, &Color_Class, &Color_Class>("op_Equality", kMethodStatic, &Boolean_Class);
        MethodRecord s_Inequality =
            MakeMathMethod<&Color_op_Inequality, &Color_Class, &Color_Class>("op_Inequality", kMethodStatic, &Boolean_Class);
        MethodRecord s_GetHashCode = MakeValueTypeVirtual<&Color_GetHashCode>("GetHashCode", &Int32_Class);
        MethodRecord s_Equals = MakeValueTypeVirtual<&Color_Equals, &::Object_Class>("Equals", &Boolean_Class);
        MethodRecord s_ToString = MakeValueTypeVirtual<&Color_ToString>("ToString", &String_Class);

        MethodRecord s_Color32Ctor = MakeMathMethod<&Color32_ctor, &Byte_Class, &Byte_Class, &Byte_Class, &Byte_Class>(".ctor", 0, nullptr);
        MethodRecord s_Color32FromColor =
            MakeMathMethod<&Color32_op_Implicit_FromColor, &Color_Class>("op_Implicit", kMethodStatic, &Color32_Class);
        MethodRecord s_Color32ToColor =
            MakeMathMethod<&Color32_op_Implicit_ToColor, &Color32_Class>("op_Implicit", kMethodStatic, &Color_Class);
        MethodRecord s_Color32ToString = MakeValueTypeVirtual<&Color32_ToString>("ToString", &String_Class);
    }

    void Color_ctor(Color* self, float r, float g, float b, float a, const MethodRecord*)
    {
        self->r = r;
        self->g = g;
        self->b = b;
        self->a = a;
    }

    void Color_ctor_RGB(Color* self, float r, float g, float b, const MethodRecord*)
    {
        self->r = r;
        self->g = g;
        self->b = b;
        self->a = 1.0f;
    }

    Color Color_Lerp(void*, Color a, Color b, float t, const MethodRecord*)
    {
        StaticConstructorGuard(&Mathf_Class);
        t = Mathf_Clamp01(nullptr, t, nullptr);
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }

    Color Color_get_red(void*, const MethodRecord*) { return Color{1.0f, 0.0f, 0.0f, 1.0f}; }
    Color Color_get_green(void*, const MethodRecord*) { return Color{0.0f, 1.0f, 0.0f, 1.0f}; }
    Color Color_get_blue(void*, const MethodRecord*) { return Color{0.0f, 0.0f, 1.0f, 1.0f}; }
    Color Color_get_white(void*, const MethodRecord*) { return Color{1.0f, 1.0f, 1.0f, 1.0f}; }
    Color Color_get_black(void*, const MethodRecord*) { return Color{0.0f, 0.0f, 0.0f, 1.0f}; }
    Color Color_get_clear(void*, const MethodRecord*) { return Color{0.0f, 0.0f, 0.0f, 0.0f}; }
    Color Color_get_cyan(void*, const MethodRecord*) { return Color{0.0f, 1.0f, 1.0f, 1.0f}; }
    Color Color_get_magenta(void*, const MethodRecord*) { return Color{1.0f, 0.0f, 1.0f, 1.0f}; }
    Color Color_get_gray(void*, const MethodRecord*) { return Color{0.5f, 0.5f, 0.5f, 1.0f}; }
    Color Color_get_grey(void*, const MethodRecord*) { return Color{0.5f, 0.5f, 0.5f, 1.0f}; }

    Color Color_op_Multiply(void*, Color a, Color b, const MethodRecord*) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

    Color Color_op_Multiply_Float(void*, Color a, float b, const MethodRecord*) { return Color{a.r * b, a.g * b, a.b * b, a.a * b}; }

    Color Color_op_Multiply_FloatColor(void*, float b, Color a, const MethodRecord*) { return Color{a.r * b, a.g * b, a.b * b, a.a * b}; }

    Vector4 Color_op_Implicit_ToVector4(void*, Color c, const MethodRecord*) { return Vector4{c.r, c.g, c.b, c.a}; }

    ManagedBool Color_op_Equality(void*, Color lhs, Color rhs, const MethodRecord*)
    {
        return Vector4_op_Equality(nullptr, Color_op_Implicit_ToVector4(nullptr, lhs, nullptr), Color_op_Implicit_ToVector4(nullptr, rhs, nullptr),
                                   nullptr);
    }

    ManagedBool Color_op_Inequality(void*, Color lhs, Color rhs, const MethodRecord*)
    {
        return Color_op_Equality(nullptr, lhs, rhs, nullptr) != 0 ? 0 : 1;
    }

    int32_t Color_GetHashCode(Color* self, const MethodRecord*)
    {
        Vector4 v = Color_op_Implicit_ToVector4(nullptr, *self, nullptr);
        return Vector4_GetHashCode(&v, nullptr);
    }

    ManagedBool Color_Equals(Color* self, ManagedObjectHeader* other, const MethodRecord*)
    {
        if (IsInstSealed(other, &Color_Class) == nullptr)
            return 0;
        const Color& o = *static_cast<const Color*>(UnboxValue(other));
        return FloatEquals(self->r, o.r) && FloatEquals(self->g, o.g) && FloatEquals(self->b, o.b) && FloatEquals(self->a, o.a) ? 1 : 0;
    }

    ManagedString* Color_ToString(Color* self, const MethodRecord*)
    {
        MethodMetadataGuard(s_ToStringMetadata, kUsage_ColorToString);
        return FormatBoxedComponents(MetadataSlotValue<ManagedString>(kSlot_ColorToStringFormat), &Single_Class, self, sizeof(float), 4);
    }

    void Color32_ctor(Color32* self, uint8_t r, uint8_t g, uint8_t b, uint8_t a, const MethodRecord*)
    {
        self->r = r;
        self->g = g;
        self->b = b;
        self->a = a;
    }

    Color32 Color32_op_Implicit_FromColor(void*, Color c, const MethodRecord*)
    {
        StaticConstructorGuard(&Mathf_Class);
        uint8_t r = ByteChannel(Mathf_Clamp01(nullptr, c.r, nullptr) * kByteScale);
        uint8_t g = ByteChannel(Mathf_Clamp01(nullptr, c.g, nullptr) * kByteScale);
        uint8_t b = ByteChannel(Mathf_Clamp01(nullptr, c.b, nullptr) * kByteScale);
        uint8_t a = ByteChannel(Mathf_Clamp01(nullptr, c.a, nullptr) * kByteScale);
        return Color32{r, g, b, a};
    }

    Color Color32_op_Implicit_ToColor(void*, Color32 c, const MethodRecord*)
    {
        return Color{static_cast<float>(c.r) / kByteScale, static_cast<float>(c.g) / kByteScale, static_cast<float>(c.b) / kByteScale,
                     static_cast<float>(c.a) / kByteScale};
    }

    ManagedString* Color32_ToString(Color32* self, const MethodRecord*)
    {
        MethodMetadataGuard(s_Color32ToStringMetadata, kUsage_Color32ToString);
        return FormatBoxedComponents(MetadataSlotValue<ManagedString>(kSlot_Color32ToStringFormat), &Byte_Class, self, sizeof(uint8_t), 4);
    }

    void DefineColorClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, Color_Class, "VexelEngine", "Color", &ValueType_Class, 0)
            .ValueType(sizeof(Color), alignof(Color))
            .TypeAttributes(kTypeAttrSerializable)
            .Field("r", BoxedFieldOffset(offsetof(Color, r)), kTypeR4, &Single_Class)
            .Field("g", BoxedFieldOffset(offsetof(Color, g)), kTypeR4, &Single_Class)
            .Field("b", BoxedFieldOffset(offsetof(Color, b)), kTypeR4, &Single_Class)
            .Field("a", BoxedFieldOffset(offsetof(Color, a)), kTypeR4, &Single_Class)
            .Method(s_Ctor)
            .Method(s_CtorRGB)
            .Method(s_Lerp)
            .Method(s_GetRed)
            .Method(s_GetGreen)
            .Method(s_GetBlue)
            .Method(s_GetWhite)
            .Method(s_GetBlack)
            .Method(s_GetClear)
            .Method(s_GetCyan)
            .Method(s_GetMagenta)
            .Method(s_GetGray)
            .Method(s_GetGrey)
            .Method(s_Multiply)
            .Method(s_MultiplyFloat)
            .Method(s_MultiplyFloatColor)
            .Method(s_ToVector4)
            .Method(s_Equality)
            .Method(s_Inequality)
            .Virtual(kSlotEquals, s_Equals)
            .Virtual(kSlotGetHashCode, s_GetHashCode)
            .Virtual(kSlotToString, s_ToString);

        ManagedClassBuilder(image, Color32_Class, "VexelEngine", "Color32", &ValueType_Class, 0)
            .ValueType(sizeof(Color32), alignof(Color32))
            .TypeAttributes(kTypeAttrSerializable)
            .Field("r", BoxedFieldOffset(offsetof(Color32, r)), kTypeU1, &Byte_Class)
            .Field("g", BoxedFieldOffset(offsetof(Color32, g)), kTypeU1, &Byte_Class)
            .Field("b", BoxedFieldOffset(offsetof(Color32, b)), kTypeU1, &Byte_Class)
            .Field("a", BoxedFieldOffset(offsetof(Color32, a)), kTypeU1, &Byte_Class)
            .Method(s_Color32Ctor)
            .Method(s_Color32FromColor)
            .Method(s_Color32ToColor)
            .Virtual(kSlotToString, s_Color32ToString);
    }
}
