// VexelEngine.Vector4: layout, the index getter and its failure, the operators, the hash and the
// implicit conversions from VexelEngine.Vector2 and from and to VexelEngine.Vector3.
#include <gtest/gtest.h>
#include <bit>
#include <cmath>
#include <limits>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Application/TextFormat.h"
#include "ScriptApi/Math/Vector4.h"
#include "tests/ScriptApi/Objects/ObjectTestSupport.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

using namespace VexelEngine;
using ObjectTests::Catch;
using ObjectTests::Utf8;

namespace
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();

    Vector4 V(float x, float y, float z, float w) { return Vector4{x, y, z, w}; }

    bool Same(Vector4 a, Vector4 b)
    {
        return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) && std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
               std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z) && std::bit_cast<uint32_t>(a.w) == std::bit_cast<uint32_t>(b.w);
    }
}

TEST(Vector4, LayoutAndClassRecord)
{
    EXPECT_EQ(sizeof(Vector4), 16u);
    ManagedClassRecord* klass = FindClass("VexelEngine", "Vector4");
    ASSERT_EQ(klass, &Vector4_Class);
    const FieldRecord* w = FindField(klass, "w");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->offset, 16u + 12u);
    EXPECT_TRUE(Same(Vector4{}, Vector4_get_zero(nullptr, nullptr)));
    EXPECT_TRUE(Same(Vector4_get_one(nullptr, nullptr), V(1, 1, 1, 1)));
}

TEST(Vector4, GetItemReadsComponentsAndRejectsOtherIndices)
{
    Vector4 v{};
    Vector4_ctor(&v, 1, 2, 3, 4, nullptr);
    EXPECT_EQ(Vector4_get_Item(&v, 0, nullptr), 1.0f);
    EXPECT_EQ(Vector4_get_Item(&v, 1, nullptr), 2.0f);
    EXPECT_EQ(Vector4_get_Item(&v, 2, nullptr), 3.0f);
    EXPECT_EQ(Vector4_get_Item(&v, 3, nullptr), 4.0f);
    for (int32_t index : {4, -1})
    {
        ManagedException* e = Catch([&] { Vector4_get_Item(&v, index, nullptr); });
        ASSERT_NE(e, nullptr) << index;
        EXPECT_EQ(e->klass, &IndexOutOfRangeException_Class);
        EXPECT_EQ(Utf8(e->message), "Invalid Vector4 index!");
    }
    EXPECT_TRUE(Same(v, V(1, 2, 3, 4)));
}

TEST(Vector4, OperatorsAndDotInOrder)
{
    EXPECT_EQ(Vector4_Dot(nullptr, V(1, 2, 3, 4), V(5, 6, 7, 8), nullptr), 70.0f);
    // ((x + y) + z) + w: (1e8 - 1e8) + 1 + 1, where 1e8 + (-1e8 + 2) would give 0.
    EXPECT_EQ(Vector4_Dot(nullptr, V(1e8f, -1e8f, 1, 1), V(1, 1, 1, 1), nullptr), 2.0f);
    EXPECT_EQ(Vector4_SqrMagnitude(nullptr, V(1, 2, 2, 4), nullptr), 25.0f);
    EXPECT_TRUE(Same(Vector4_op_Subtraction(nullptr, V(1, 2, 3, 4), V(4, 3, 2, 1), nullptr), V(-3, -1, 1, 3)));
    EXPECT_TRUE(Same(Vector4_op_Multiply(nullptr, V(1, 2, 3, 4), -2, nullptr), V(-2, -4, -6, -8)));
    EXPECT_TRUE(Same(Vector4_op_Multiply_FloatVector(nullptr, -2, V(1, 2, 3, 4), nullptr), V(-2, -4, -6, -8)));
}

TEST(Vector4, EqualityOperatorsAreTolerantAndEqualsIsExact)
{
    EXPECT_EQ(Vector4_op_Equality(nullptr, V(0, 0, 0, 0), V(0, 0, 0, 0.000009f), nullptr), 1);
    EXPECT_EQ(Vector4_op_Equality(nullptr, V(0, 0, 0, 0), V(0, 0, 0, 0.00001f), nullptr), 0);
    EXPECT_EQ(Vector4_op_Inequality(nullptr, V(0, 0, 0, 0), V(0, 0, 0, 0.00001f), nullptr), 1);
    Vector4 nan = V(0, 0, 0, kNaN);
    EXPECT_EQ(Vector4_op_Equality(nullptr, nan, nan, nullptr), 0);
    EXPECT_EQ(Vector4_op_Inequality(nullptr, nan, nan, nullptr), 0);
    EXPECT_EQ(Vector4_Equals(&nan, BoxValue(&Vector4_Class, &nan), nullptr), 1);
    Vector4 zero{};
    Vector4 tiny = V(0, 0, 1e-6f, 0);
    EXPECT_EQ(Vector4_Equals(&zero, BoxValue(&Vector4_Class, &tiny), nullptr), 0);
    Vector3 three{0, 0, 0};
    EXPECT_EQ(Vector4_Equals(&zero, BoxValue(&Vector3_Class, &three), nullptr), 0);
    EXPECT_EQ(Vector4_Equals(&zero, nullptr, nullptr), 0);
}

TEST(Vector4, HashShiftsZAndWArithmetically)
{
    Vector4 v = V(1, -2, -3, -4);
    int32_t expected = std::bit_cast<int32_t>(1.0f) ^ static_cast<int32_t>(std::bit_cast<uint32_t>(-2.0f) << 2) ^
                       (std::bit_cast<int32_t>(-3.0f) >> 2) ^ (std::bit_cast<int32_t>(-4.0f) >> 1);
    EXPECT_EQ(Vector4_GetHashCode(&v, nullptr), expected);
    EXPECT_EQ(VirtualCall<int32_t>(kSlotGetHashCode, BoxValue(&Vector4_Class, &v)), expected);
    Vector4 zero{};
    EXPECT_EQ(Vector4_GetHashCode(&zero, nullptr), 0);
}

TEST(Vector4, ImplicitConversions)
{
    Vector4 fromThree = Vector4_op_Implicit_FromVector3(nullptr, Vector3{1, 2, 3}, nullptr);
    EXPECT_TRUE(Same(fromThree, V(1, 2, 3, 0)));
    Vector3 toThree = Vector4_op_Implicit_ToVector3(nullptr, V(0.1f, -0.2f, 0.3f, 9), nullptr);
    EXPECT_EQ(toThree.x, 0.1f);
    EXPECT_EQ(toThree.y, -0.2f);
    EXPECT_EQ(toThree.z, 0.3f);
    Vector4 fromTwo = Vector4_op_Implicit_FromVector2(nullptr, Vector2{5, 6}, nullptr);
    EXPECT_TRUE(Same(fromTwo, V(5, 6, 0, 0)));
}

TEST(Vector4, ToStringFormatsTheBoxedComponentsWithTheSharedLiteral)
{
    Vector4 v = V(1, 2, 3, 4);
    ManagedString* text = Vector4_ToString(&v, nullptr);
    // The literal that VexelEngine.Quaternion's ToString shares.
    ManagedString* literal = MetadataSlotValue<ManagedString>(kSlot_Vector4ToStringFormat);
    EXPECT_EQ(Utf8(literal), "({0:F1}, {1:F1}, {2:F1}, {3:F1})");
    ManagedArray* arguments = NewManagedArray(ArrayClassOf(&::Object_Class), 4);
    for (int32_t i = 0; i < 4; ++i)
        ArrayStoreReference(arguments, i, BoxValue(&Single_Class, &(&v.x)[i]));
    EXPECT_EQ(Utf8(text), Utf8(TextFormat_Format(nullptr, literal, arguments, nullptr)));
    EXPECT_EQ(Utf8(VirtualCall<ManagedString*>(kSlotToString, BoxValue(&Vector4_Class, &v))), Utf8(text));
}
