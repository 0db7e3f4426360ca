// VexelEngine.Vector2: layout, single-precision members, the tolerant operators beside the exact
// Equals, and the implicit conversions to and from VexelEngine.Vector3.
#include <gtest/gtest.h>
#include <bit>
#include <cmath>
#include <limits>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "tests/ScriptApi/Objects/ObjectTestSupport.h"
#include "ScriptApi/Application/TextFormat.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

using namespace VexelEngine;

namespace
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();

    Vector2 V(float x, float y) { return Vector2{x, y}; }

    bool Same(Vector2 a, Vector2 b)
    {
        return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) && std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y);
    }
}

TEST(Vector2, LayoutAndClassRecord)
{
    EXPECT_EQ(sizeof(Vector2), 8u);
    ManagedClassRecord* klass = FindClass("VexelEngine", "Vector2");
    ASSERT_EQ(klass, &Vector2_Class);
    EXPECT_TRUE(klass->IsValueType());
    const FieldRecord* y = FindField(klass, "y");
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->offset, 16u + 4u);
    EXPECT_TRUE(Same(Vector2{}, Vector2_get_zero(nullptr, nullptr)));
}

TEST(Vector2, MembersInSinglePrecision)
{
    Vector2 v{};
    Vector2_ctor(&v, 3, 4, nullptr);
    EXPECT_TRUE(Same(v, V(3, 4)));
    EXPECT_EQ(Vector2_get_magnitude(&v, nullptr), 5.0f);
    EXPECT_EQ(Vector2_get_sqrMagnitude(&v, nullptr), 25.0f);
    EXPECT_EQ(Vector2_SqrMagnitude(nullptr, v, nullptr), 25.0f);
    EXPECT_EQ(Vector2_Dot(nullptr, V(1, 2), V(3, -4), nullptr), -5.0f);
    EXPECT_TRUE(Same(Vector2_Scale(nullptr, V(1, 2), V(3, -4), nullptr), V(3, -8)));
    EXPECT_TRUE(Same(Vector2_get_one(nullptr, nullptr), V(1, 1)));
    EXPECT_TRUE(Same(Vector2_get_up(nullptr, nullptr), V(0, 1)));
    EXPECT_TRUE(Same(Vector2_op_Addition(nullptr, V(1, 2), V(3, 4), nullptr), V(4, 6)));
    EXPECT_TRUE(Same(Vector2_op_Subtraction(nullptr, V(1, 2), V(3, 4), nullptr), V(-2, -2)));
    EXPECT_TRUE(Same(Vector2_op_UnaryNegation(nullptr, V(1, 0), nullptr), V(-1, -0.0f)));
    EXPECT_TRUE(Same(Vector2_op_Multiply(nullptr, V(1, 2), 0.5f, nullptr), V(0.5f, 1)));
    EXPECT_TRUE(Same(Vector2_op_Multiply_FloatVector(nullptr, 0.5f, V(1, 2), nullptr), V(0.5f, 1)));
}

TEST(Vector2, LerpClampsTFirst)
{
    Vector2 a = V(0.1f, 3);
    Vector2 b = V(0.7f, -5);
    EXPECT_TRUE(Same(Vector2_Lerp(nullptr, a, b, 3, nullptr), Vector2_Lerp(nullptr, a, b, 1, nullptr)));
    EXPECT_TRUE(Same(Vector2_Lerp(nullptr, a, b, -3, nullptr), a));
    EXPECT_TRUE(Same(Vector2_Lerp(nullptr, a, b, 0.25f, nullptr), V(0.1f + (0.7f - 0.1f) * 0.25f, 1)));
}

TEST(Vector2, EqualityOperatorsAreTolerantAndEqualsIsExact)
{
    EXPECT_EQ(Vector2_op_Equality(nullptr, V(0, 0), V(0.000009f, 0), nullptr), 1);
    EXPECT_EQ(Vector2_op_Equality(nullptr, V(0, 0), V(0, 0.00001f), nullptr), 0);
    EXPECT_EQ(Vector2_op_Inequality(nullptr, V(0, 0), V(0, 0.00001f), nullptr), 1);
    EXPECT_EQ(Vector2_op_Inequality(nullptr, V(0, 0), V(0.000009f, 0), nullptr), 0);
    EXPECT_EQ(Vector2_op_Equality(nullptr, V(kNaN, 0), V(kNaN, 0), nullptr), 0);
    EXPECT_EQ(Vector2_op_Inequality(nullptr, V(kNaN, 0), V(kNaN, 0), nullptr), 0);

    Vector2 zero = V(0, 0);
    Vector2 tiny = V(1e-6f, 0);
    EXPECT_EQ(Vector2_Equals(&zero, BoxValue(&Vector2_Class, &zero), nullptr), 1);
    EXPECT_EQ(Vector2_Equals(&zero, BoxValue(&Vector2_Class, &tiny), nullptr), 0);
    Vector2 nan = V(kNaN, 1);
    EXPECT_EQ(Vector2_Equals(&nan, BoxValue(&Vector2_Class, &nan), nullptr), 1);
    Vector3 three{0, 0, 0};
    EXPECT_EQ(Vector2_Equals(&zero, BoxValue(&Vector3_Class, &three), nullptr), 0);
    EXPECT_EQ(Vector2_Equals(&zero, nullptr, nullptr), 0);
    ManagedObjectHeader* box = BoxValue(&Vector2_Class, &tiny);
    EXPECT_EQ((VirtualCall<ManagedBool, ManagedObjectHeader*>(kSlotEquals, box, BoxValue(&Vector2_Class, &tiny))), 1);
}

TEST(Vector2, HashIsXorOfTheShiftedComponentBits)
{
    Vector2 zero = V(0, 0);
    EXPECT_EQ(Vector2_GetHashCode(&zero, nullptr), 0);
    Vector2 v = V(-1.5f, 2);
    int32_t expected = std::bit_cast<int32_t>(-1.5f) ^ static_cast<int32_t>(std::bit_cast<uint32_t>(2.0f) << 2);
    EXPECT_EQ(Vector2_GetHashCode(&v, nullptr), expected);
    EXPECT_EQ(VirtualCall<int32_t>(kSlotGetHashCode, BoxValue(&Vector2_Class, &v)), expected);
}

TEST(Vector2, ImplicitConversionsWithVector3)
{
    Vector2 fromThree = Vector2_op_Implicit_FromVector3(nullptr, Vector3{1, 2, 3}, nullptr);
    EXPECT_TRUE(Same(fromThree, V(1, 2)));
    Vector3 toThree = Vector2_op_Implicit_ToVector3(nullptr, V(4, 5), nullptr);
    EXPECT_EQ(toThree.x, 4.0f);
    EXPECT_EQ(toThree.y, 5.0f);
    EXPECT_EQ(std::bit_cast<uint32_t>(toThree.z), 0u);
}

TEST(Vector2, ToStringFormatsTheBoxedComponentsWithItsLiteral)
{
    Vector2 v = V(0.5f, -7);
    ManagedString* text = Vector2_ToString(&v, nullptr);
    ManagedString* literal = MetadataSlotValue<ManagedString>(kSlot_Vector2ToStringFormat);
    EXPECT_EQ(ObjectTests::Utf8(literal), "({0:F1}, {1:F1})");
    ManagedArray* arguments = NewManagedArray(ArrayClassOf(&::Object_Class), 2);
    ArrayStoreReference(arguments, 0, BoxValue(&Single_Class, &v.x));
    ArrayStoreReference(arguments, 1, BoxValue(&Single_Class, &v.y));
    EXPECT_EQ(ObjectTests::Utf8(text), ObjectTests::Utf8(TextFormat_Format(nullptr, literal, arguments, nullptr)));
    EXPECT_EQ(ObjectTests::Utf8(VirtualCall<ManagedString*>(kSlotToString, BoxValue(&Vector2_Class, &v))), ObjectTests::Utf8(text));
}
