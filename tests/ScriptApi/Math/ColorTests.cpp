// VexelEngine.Color and VexelEngine.Color32: layouts, constants, arithmetic, Vector4's tolerant
// equality with a negated inequality, the exact Equals, and the byte conversions both ways.
#include <gtest/gtest.h>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "tests/ScriptApi/Objects/ObjectTestSupport.h"
#include "ScriptApi/Application/TextFormat.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

using namespace VexelEngine;

namespace
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();

    Color C(float r, float g, float b, float a) { return Color{r, g, b, a}; }

    bool Same(Color x, Color y) { return std::memcmp(&x, &y, sizeof(Color)) == 0; }

    bool Same(Color32 x, Color32 y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
}

TEST(Color, LayoutsAndClassRecords)
{
    EXPECT_EQ(sizeof(Color), 16u);
    EXPECT_EQ(sizeof(Color32), 4u);
    ASSERT_EQ(FindClass("VexelEngine", "Color"), &Color_Class);
    ASSERT_EQ(FindClass("VexelEngine", "Color32"), &Color32_Class);
    const FieldRecord* a = FindField(&Color_Class, "a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->offset, 16u + 12u);
    const FieldRecord* b32 = FindField(&Color32_Class, "b");
    ASSERT_NE(b32, nullptr);
    EXPECT_EQ(b32->offset, 16u + 2u);
    EXPECT_EQ(b32->fieldClass, &Byte_Class);
    // Read as one little-endian word, r is the low byte.
    Color32 c{};
    Color32_ctor(&c, 0x11, 0x22, 0x33, 0x44, nullptr);
    uint32_t word = 0;
    std::memcpy(&word, &c, sizeof(word));
    EXPECT_EQ(word, 0x44332211u);
}

TEST(Color, ConstructorsAndConstants)
{
    Color c{};
    Color_ctor(&c, 0.1f, 0.2f, 0.3f, 0.4f, nullptr);
    EXPECT_TRUE(Same(c, C(0.1f, 0.2f, 0.3f, 0.4f)));
    Color_ctor_RGB(&c, 2, -1, 0.5f, nullptr);
    EXPECT_TRUE(Same(c, C(2, -1, 0.5f, 1)));
    EXPECT_TRUE(Same(Color_get_red(nullptr, nullptr), C(1, 0, 0, 1)));
    EXPECT_TRUE(Same(Color_get_green(nullptr, nullptr), C(0, 1, 0, 1)));
    EXPECT_TRUE(Same(Color_get_blue(nullptr, nullptr), C(0, 0, 1, 1)));
    EXPECT_TRUE(Same(Color_get_white(nullptr, nullptr), C(1, 1, 1, 1)));
    EXPECT_TRUE(Same(Color_get_black(nullptr, nullptr), C(0, 0, 0, 1)));
    EXPECT_TRUE(Same(Color_get_clear(nullptr, nullptr), C(0, 0, 0, 0)));
    EXPECT_TRUE(Same(Color_get_cyan(nullptr, nullptr), C(0, 1, 1, 1)));
    EXPECT_TRUE(Same(Color_get_magenta(nullptr, nullptr), C(1, 0, 1, 1)));
    EXPECT_TRUE(Same(Color_get_gray(nullptr, nullptr), C(0.5f, 0.5f, 0.5f, 1)));
    EXPECT_TRUE(Same(Color_get_grey(nullptr, nullptr), C(0.5f, 0.5f, 0.5f, 1)));
}

TEST(Color, ArithmeticAndLerp)
{
    EXPECT_TRUE(Same(Color_op_Multiply(nullptr, C(1, 0.5f, 2, 0.5f), C(0.5f, 0.5f, 3, 2), nullptr), C(0.5f, 0.25f, 6, 1)));
    EXPECT_TRUE(Same(Color_op_Multiply_Float(nullptr, C(1, 0.5f, 2, 0.5f), 2, nullptr), C(2, 1, 4, 1)));
    EXPECT_TRUE(Same(Color_op_Multiply_FloatColor(nullptr, 2, C(1, 0.5f, 2, 0.5f), nullptr), C(2, 1, 4, 1)));
    Color a = C(0.1f, 0.2f, 0.3f, 0.4f);
    Color b = C(0.9f, 0.7f, 0.5f, 0.3f);
    EXPECT_TRUE(Same(Color_Lerp(nullptr, a, b, -1, nullptr), a));
    EXPECT_TRUE(Same(Color_Lerp(nullptr, a, b, 7, nullptr), Color_Lerp(nullptr, a, b, 1, nullptr)));
    EXPECT_EQ(Color_Lerp(nullptr, a, b, 0.5f, nullptr).g, 0.2f + (0.7f - 0.2f) * 0.5f);
    Vector4 v = Color_op_Implicit_ToVector4(nullptr, a, nullptr);
    EXPECT_EQ(v.x, 0.1f);
    EXPECT_EQ(v.w, 0.4f);
}

TEST(Color, EqualityOfVector4WithNegatedInequality)
{
    EXPECT_EQ(Color_op_Equality(nullptr, C(0.5f, 0.5f, 0.5f, 1), C(0.5f, 0.500001f, 0.5f, 1), nullptr), 1);
    EXPECT_EQ(Color_op_Inequality(nullptr, C(0.5f, 0.5f, 0.5f, 1), C(0.5f, 0.500001f, 0.5f, 1), nullptr), 0);
    EXPECT_EQ(Color_op_Equality(nullptr, C(0, 0, 0, 1), C(0, 0, 0, 0.99f), nullptr), 0);
    EXPECT_EQ(Color_op_Inequality(nullptr, C(0, 0, 0, 1), C(0, 0, 0, 0.99f), nullptr), 1);
    // Unlike the vectors, a NaN colour is unequal to itself.
    Color nan = C(kNaN, 0, 0, 1);
    EXPECT_EQ(Color_op_Equality(nullptr, nan, nan, nullptr), 0);
    EXPECT_EQ(Color_op_Inequality(nullptr, nan, nan, nullptr), 1);

    Color c = C(0.25f, 0.5f, 0.75f, 1);
    EXPECT_EQ(Color_Equals(&c, BoxValue(&Color_Class, &c), nullptr), 1);
    Color close = C(0.25f, 0.500001f, 0.75f, 1);
    EXPECT_EQ(Color_Equals(&c, BoxValue(&Color_Class, &close), nullptr), 0);
    EXPECT_EQ(Color_Equals(&nan, BoxValue(&Color_Class, &nan), nullptr), 1);
    Vector4 v = Color_op_Implicit_ToVector4(nullptr, c, nullptr);
    EXPECT_EQ(Color_Equals(&c, BoxValue(&Vector4_Class, &v), nullptr), 0);
    EXPECT_EQ(Color_Equals(&c, nullptr, nullptr), 0);
    EXPECT_EQ((VirtualCall<ManagedBool, ManagedObjectHeader*>(kSlotEquals, BoxValue(&Color_Class, &c), BoxValue(&Color_Class, &c))), 1);
}

TEST(Color, HashIsThatOfTheVector4)
{
    Color c = C(0.25f, -0.5f, 0.75f, 1);
    Vector4 v = Color_op_Implicit_ToVector4(nullptr, c, nullptr);
    EXPECT_EQ(Color_GetHashCode(&c, nullptr), Vector4_GetHashCode(&v, nullptr));
    EXPECT_EQ(VirtualCall<int32_t>(kSlotGetHashCode, BoxValue(&Color_Class, &c)), Vector4_GetHashCode(&v, nullptr));
}

TEST(Color, ToColor32ClampsScalesAndTruncates)
{
    EXPECT_TRUE(Same(Color32_op_Implicit_FromColor(nullptr, C(1, 0.5f, -1, 2), nullptr), Color32{255, 127, 0, 255}));
    EXPECT_TRUE(Same(Color32_op_Implicit_FromColor(nullptr, C(0.999f, 1.0f, 0.0f, 0.5f), nullptr), Color32{254, 255, 0, 127}));
    EXPECT_TRUE(Same(Color32_op_Implicit_FromColor(nullptr, C(kNaN, 0.2f, 0.6f, kNaN), nullptr),
                     Color32{0, static_cast<uint8_t>(static_cast<int32_t>(0.2f * 255.0f)), static_cast<uint8_t>(static_cast<int32_t>(0.6f * 255.0f)), 0}));
}

TEST(Color, FromColor32DividesEachByte)
{
    Color c = Color32_op_Implicit_ToColor(nullptr, Color32{255, 127, 0, 255}, nullptr);
    EXPECT_TRUE(Same(c, C(1, 127.0f / 255.0f, 0, 1)));
    EXPECT_EQ(std::bit_cast<uint32_t>(c.g), std::bit_cast<uint32_t>(0.49803922f));
    // A division, not a multiplication by the reciprocal.
    Color d = Color32_op_Implicit_ToColor(nullptr, Color32{3, 9, 51, 200}, nullptr);
    EXPECT_EQ(d.r, 3.0f / 255.0f);
    EXPECT_EQ(d.g, 9.0f / 255.0f);
    EXPECT_EQ(d.b, 51.0f / 255.0f);
    EXPECT_EQ(d.a, 200.0f / 255.0f);
    // The round trip of every byte is exact.
    for (int i = 0; i < 256; ++i)
    {
        uint8_t byte = static_cast<uint8_t>(i);
        Color back = Color32_op_Implicit_ToColor(nullptr, Color32{byte, byte, byte, byte}, nullptr);
        EXPECT_TRUE(Same(Color32_op_Implicit_FromColor(nullptr, back, nullptr), Color32{byte, byte, byte, byte})) << i;
    }
}

TEST(Color, ToStringFormatsTheBoxedChannelsWithItsLiteral)
{
    Color c = C(1, 0.5f, 0.25f, 0);
    ManagedString* text = Color_ToString(&c, nullptr);
    ManagedString* literal = MetadataSlotValue<ManagedString>(kSlot_ColorToStringFormat);
    EXPECT_EQ(ObjectTests::Utf8(literal), "RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})");
    ManagedArray* arguments = NewManagedArray(ArrayClassOf(&::Object_Class), 4);
    for (int32_t i = 0; i < 4; ++i)
        ArrayStoreReference(arguments, i, BoxValue(&Single_Class, &(&c.r)[i]));
    EXPECT_EQ(ObjectTests::Utf8(text), ObjectTests::Utf8(TextFormat_Format(nullptr, literal, arguments, nullptr)));
    EXPECT_EQ(ObjectTests::Utf8(VirtualCall<ManagedString*>(kSlotToString, BoxValue(&Color_Class, &c))), ObjectTests::Utf8(text));
}

TEST(Color, Color32ToStringBoxesBytes)
{
    Color32 c{255, 127, 0, 9};
    ManagedString* text = Color32_ToString(&c, nullptr);
    ManagedString* literal = MetadataSlotValue<ManagedString>(kSlot_Color32ToStringFormat);
    EXPECT_EQ(ObjectTests::Utf8(literal), "RGBA({0}, {1}, {2}, {3})");
    ManagedArray* arguments = NewManagedArray(ArrayClassOf(&::Object_Class), 4);
    for (int32_t i = 0; i < 4; ++i)
        ArrayStoreReference(arguments, i, BoxValue(&Byte_Class, &(&c.r)[i]));
    EXPECT_EQ(ObjectTests::Utf8(text), ObjectTests::Utf8(TextFormat_Format(nullptr, literal, arguments, nullptr)));
    EXPECT_EQ(ObjectTests::Utf8(VirtualCall<ManagedString*>(kSlotToString, BoxValue(&Color32_Class, &c))), ObjectTests::Utf8(text));
}
