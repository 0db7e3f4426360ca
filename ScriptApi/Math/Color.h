// VexelEngine.Color (four floats r, g, b, a, not clamped) and VexelEngine.Color32 (four bytes r, g,
// b, a; r is the low byte of the little-endian word), with their conversions. Color's equality is
// that of VexelEngine.Vector4.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Vector4.h"

namespace VexelEngine
{
    struct Color
    {
        float r;
        float g;
        float b;
        float a;
    };
    static_assert(sizeof(Color) == 16);

    struct Color32
    {
        uint8_t r;
        uint8_t g;
        uint8_t b;
        uint8_t a;
    };
    static_assert(sizeof(Color32) == 4);

    extern ManagedClassRecord Color_Class;
    extern ManagedClassRecord Color32_Class;

    // Color, instance members (the address of the value).
    void Color_ctor(Color* self, float r, float g, float b, float a, const MethodRecord* method);
    // a = 1.
    void Color_ctor_RGB(Color* self, float r, float g, float b, const MethodRecord* method);
    // The GetHashCode of the converted Vector4.
    int32_t Color_GetHashCode(Color* self, const MethodRecord* method);
    // Exact: only a boxed Color whose channels equal these (NaN equal to NaN).
    ManagedBool Color_Equals(Color* self, ManagedObjectHeader* other, const MethodRecord* method);
    ManagedString* Color_ToString(Color* self, const MethodRecord* method);

    // Color, static members.
    // t clamped to [0, 1] first; a + (b - a)·t per channel.
    Color Color_Lerp(void* receiver, Color a, Color b, float t, const MethodRecord* method);
    Color Color_get_red(void* receiver, const MethodRecord* method);
    Color Color_get_green(void* receiver, const MethodRecord* method);
    Color Color_get_blue(void* receiver, const MethodRecord* method);
    Color Color_get_white(void* receiver, const MethodRecord* method);
    Color Color_get_black(void* receiver, const MethodRecord* method);
    Color Color_get_clear(void* receiver, const MethodRecord* method);
    Color Color_get_cyan(void* receiver, const MethodRecord* method);
    Color Color_get_magenta(void* receiver, const MethodRecord* method);
    Color Color_get_gray(void* receiver, const MethodRecord* method);
    Color Color_get_grey(void* receiver, const MethodRecord* method);
    // Channel by channel.
    Color Color_op_Multiply(void* receiver, Color a, Color b, const MethodRecord* method);
    // Every channel, alpha included, times b.
    Color Color_op_Multiply_Float(void* receiver, Color a, float b, const MethodRecord* method);
    Color Color_op_Multiply_FloatColor(void* receiver, float b, Color a, const MethodRecord* method);
    Vector4 Color_op_Implicit_ToVector4(void* receiver, Color c, const MethodRecord* method);
    // Vector4's tolerant equality; inequality is its negation (NaN colours are unequal).
    ManagedBool Color_op_Equality(void* receiver, Color lhs, Color rhs, const MethodRecord* method);
    ManagedBool Color_op_Inequality(void* receiver, Color lhs, Color rhs, const MethodRecord* method);

    // Color32.
    void Color32_ctor(Color32* self, uint8_t r, uint8_t g, uint8_t b, uint8_t a, const MethodRecord* method);
    ManagedString* Color32_ToString(Color32* self, const MethodRecord* method);
    // Each channel Clamp01, times 255, truncated (NaN gives 0), its low byte: no rounding.
    Color32 Color32_op_Implicit_FromColor(void* receiver, Color c, const MethodRecord* method);
    // Each byte divided by 255.
    Color Color32_op_Implicit_ToColor(void* receiver, Color32 c, const MethodRecord* method);

    void DefineColorClasses(ManagedImage* image);
}
