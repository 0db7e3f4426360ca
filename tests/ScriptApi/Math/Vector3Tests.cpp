// VexelEngine.Vector3: its layout and class record, single-precision arithmetic in a fixed
// order of operations, the tolerant operators beside the exact Equals, the index setter's failure,
// the engine's Slerp through its internal call, and the boxed members through the virtual table.
#include <gtest/gtest.h>
#include <bit>
#include <cmath>
#include <limits>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Application/TextFormat.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Math/Vector4.h"
#include "tests/ScriptApi/Objects/ObjectTestSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

using namespace VexelEngine;
using ObjectTests::Catch;
using ObjectTests::Utf8;

namespace
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();

    Vector3 V(float x, float y, float z) { return Vector3{x, y, z}; }

    bool Same(Vector3 a, Vector3 b)
    {
        return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) && std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
               std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
    }

    ManagedObjectHeader* Box(Vector3 v) { return BoxValue(&Vector3_Class, &v); }

    struct SlerpCall
    {
        int count = 0;
        Vector3 a{};
        Vector3 b{};
        float t = 0.0f;
    };
    SlerpCall s_Slerp;

    void SlerpDouble(Vector3* a, Vector3* b, float t, Vector3* value)
    {
        ++s_Slerp.count;
        s_Slerp.a = *a;
        s_Slerp.b = *b;
        s_Slerp.t = t;
        *value = Vector3{7.0f, 8.0f, 9.0f};
    }
}

TEST(Vector3, LayoutIsThreeFloatsThatInternalCallsReadByAddress)
{
    EXPECT_EQ(sizeof(Vector3), 12u);
    EXPECT_EQ(offsetof(Vector3, y), 4u);
    EXPECT_EQ(offsetof(Vector3, z), 8u);
    ManagedClassRecord* klass = FindClass("VexelEngine", "Vector3");
    ASSERT_EQ(klass, &Vector3_Class);
    EXPECT_TRUE(klass->IsValueType());
    EXPECT_EQ(klass->valueSize, 12u);
    const FieldRecord* z = FindField(klass, "z");
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->offset, 16u + 8u);
    EXPECT_EQ(z->fieldClass, &Single_Class);
    Vector3 zeroed{};
    EXPECT_TRUE(Same(zeroed, Vector3_get_zero(nullptr, nullptr)));
}

TEST(Vector3, ConstructorsAndConstants)
{
    Vector3 v{9, 9, 9};
    Vector3_ctor(&v, 1, 2, 3, nullptr);
    EXPECT_TRUE(Same(v, V(1, 2, 3)));
    Vector3_ctor_XY(&v, 4, 5, nullptr);
    EXPECT_TRUE(Same(v, V(4, 5, 0)));
    EXPECT_TRUE(Same(Vector3_get_one(nullptr, nullptr), V(1, 1, 1)));
    EXPECT_TRUE(Same(Vector3_get_right(nullptr, nullptr), V(1, 0, 0)));
    EXPECT_TRUE(Same(Vector3_get_left(nullptr, nullptr), V(-1, 0, 0)));
    EXPECT_TRUE(Same(Vector3_get_up(nullptr, nullptr), V(0, 1, 0)));
    EXPECT_TRUE(Same(Vector3_get_down(nullptr, nullptr), V(0, -1, 0)));
    EXPECT_TRUE(Same(Vector3_get_forward(nullptr, nullptr), V(0, 0, 1)));
    EXPECT_TRUE(Same(Vector3_get_back(nullptr, nullptr), V(0, 0, -1)));
}

TEST(Vector3, ArithmeticKeepsItsOrderOfOperations)
{
    EXPECT_TRUE(Same(Vector3_op_Addition(nullptr, V(1, 2, 3), V(10, 20, 30), nullptr), V(11, 22, 33)));
    EXPECT_TRUE(Same(Vector3_op_Subtraction(nullptr, V(1, 2, 3), V(10, 20, 30), nullptr), V(-9, -18, -27)));
    EXPECT_TRUE(Same(Vector3_op_UnaryNegation(nullptr, V(1, 0, -3), nullptr), V(-1, -0.0f, 3)));
    EXPECT_TRUE(Same(Vector3_op_Multiply(nullptr, V(1, 2, 3), 2, nullptr), V(2, 4, 6)));
    EXPECT_TRUE(Same(Vector3_op_Multiply_FloatVector(nullptr, 2, V(1, 2, 3), nullptr), V(2, 4, 6)));
    EXPECT_TRUE(Same(Vector3_Scale(nullptr, V(1, 2, 3), V(4, 5, 6), nullptr), V(4, 10, 18)));
    Vector3 scaled = V(1, 2, 3);
    Vector3_Scale_InPlace(&scaled, V(-1, 0.5f, 2), nullptr);
    EXPECT_TRUE(Same(scaled, V(-1, 1, 6)));
    EXPECT_TRUE(Same(Vector3_Cross(nullptr, V(1, 0, 0), V(0, 1, 0), nullptr), V(0, 0, 1)));
    EXPECT_TRUE(Same(Vector3_Cross(nullptr, V(1, 2, 3), V(4, 5, 6), nullptr), V(-3, 6, -3)));

    // Dot sums x and y first: (1e8 - 1e8) + 1, where 1e8 + (-1e8 + 1) would give 0.
    EXPECT_EQ(Vector3_Dot(nullptr, V(1e8f, -1e8f, 1), V(1, 1, 1), nullptr), 1.0f);
    EXPECT_EQ(Vector3_SqrMagnitude(nullptr, V(1, 2, 2), nullptr), 9.0f);
    Vector3 v = V(1, 2, 2);
    EXPECT_EQ(Vector3_get_sqrMagnitude(&v, nullptr), 9.0f);
    EXPECT_EQ(Vector3_Magnitude(nullptr, V(1, 2, 2), nullptr), 3.0f);
    EXPECT_EQ(Vector3_get_magnitude(&v, nullptr), 3.0f);
    EXPECT_EQ(Vector3_Distance(nullptr, V(1, 1, 1), V(2, 3, 3), nullptr), 3.0f);

    // Three divisions, not a multiplication by one reciprocal.
    float x = 5.0f;
    ASSERT_NE(x / 3.0f, x * (1.0f / 3.0f));
    Vector3 divided = Vector3_op_Division(nullptr, V(x, 1, 1), 3.0f, nullptr);
    EXPECT_EQ(divided.x, x / 3.0f);
    // Division by zero follows IEEE rules.
    Vector3 infinite = Vector3_op_Division(nullptr, V(1, -1, 0), 0.0f, nullptr);
    EXPECT_EQ(infinite.x, std::numeric_limits<float>::infinity());
    EXPECT_EQ(infinite.y, -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(infinite.z));
}

TEST(Vector3, ReflectMirrorsOnTheNormal)
{
    EXPECT_TRUE(Same(Vector3_Reflect(nullptr, V(1, -1, 0), V(0, 1, 0), nullptr), V(1, 1, 0)));
    EXPECT_TRUE(Same(Vector3_Reflect(nullptr, V(0, 0, 5), V(0, 0, -1), nullptr), V(0, 0, -5)));
}

TEST(Vector3, NormalizeGivesZeroAtOrBelowTheThreshold)
{
    EXPECT_TRUE(Same(Vector3_Normalize(nullptr, V(1e-05f, 0, 0), nullptr), V(0, 0, 0)));
    EXPECT_TRUE(Same(Vector3_Normalize(nullptr, V(2e-05f, 0, 0), nullptr), V(1, 0, 0)));
    EXPECT_TRUE(Same(Vector3_Normalize(nullptr, V(0, 0, 0), nullptr), V(0, 0, 0)));
    EXPECT_TRUE(Same(Vector3_Normalize(nullptr, V(0, 3, 4), nullptr), V(0, 3.0f / 5.0f, 4.0f / 5.0f)));
    Vector3 v = V(0, -3, 4);
    EXPECT_TRUE(Same(Vector3_get_normalized(&v, nullptr), V(0, -3.0f / 5.0f, 4.0f / 5.0f)));
    EXPECT_TRUE(Same(v, V(0, -3, 4)));
    Vector3_Normalize_InPlace(&v, nullptr);
    EXPECT_TRUE(Same(v, V(0, -3.0f / 5.0f, 4.0f / 5.0f)));
    Vector3 tiny = V(0, 1e-06f, 0);
    Vector3_Normalize_InPlace(&tiny, nullptr);
    EXPECT_TRUE(Same(tiny, V(0, 0, 0)));
}

TEST(Vector3, AngleInDegreesWithTheDotProductClamped)
{
    EXPECT_EQ(Vector3_Angle(nullptr, V(1, 0, 0), V(0, 0, 0), nullptr), 90.0f);
    EXPECT_EQ(Vector3_Angle(nullptr, V(1, 0, 0), V(-1, 0, 0), nullptr), 180.0f);
    EXPECT_EQ(Vector3_Angle(nullptr, V(2, 0, 0), V(0, 3, 0), nullptr), 90.0f);
    // Single precision: acosf of the float dot product times 57.29578.
    Vector3 a = Vector3_Normalize(nullptr, V(1, 2, 3), nullptr);
    Vector3 b = Vector3_Normalize(nullptr, V(-2, 1, 0.5f), nullptr);
    EXPECT_EQ(Vector3_Angle(nullptr, V(1, 2, 3), V(-2, 1, 0.5f), nullptr), std::acos(Vector3_Dot(nullptr, a, b, nullptr)) * 57.29578f);
}

TEST(Vector3, MinAndMaxTakeTheSecondComponentUnlessTheFirstWinsStrictly)
{
    EXPECT_TRUE(Same(Vector3_Min(nullptr, V(1, 5, -3), V(2, 4, -3), nullptr), V(1, 4, -3)));
    EXPECT_TRUE(Same(Vector3_Max(nullptr, V(1, 5, -3), V(2, 4, -3), nullptr), V(2, 5, -3)));
    // A NaN in the first vector yields the second's component; one in the second is kept.
    EXPECT_TRUE(Same(Vector3_Min(nullptr, V(kNaN, 1, 1), V(7, 2, 2), nullptr), V(7, 1, 1)));
    EXPECT_TRUE(Same(Vector3_Max(nullptr, V(kNaN, 1, 1), V(7, 2, 2), nullptr), V(7, 2, 2)));
    EXPECT_TRUE(std::isnan(Vector3_Min(nullptr, V(7, 1, 1), V(kNaN, 2, 2), nullptr).x));
    // -0 and +0 compare equal, so the second is taken.
    EXPECT_TRUE(Same(Vector3_Min(nullptr, V(-0.0f, 0, 0), V(0, 0, 0), nullptr), V(0, 0, 0)));
}

TEST(Vector3, LerpClampsTFirst)
{
    Vector3 a = V(0.1f, -3, 7);
    Vector3 b = V(0.7f, 5, -1);
    EXPECT_TRUE(Same(Vector3_Lerp(nullptr, a, b, 2, nullptr), Vector3_Lerp(nullptr, a, b, 1, nullptr)));
    EXPECT_TRUE(Same(Vector3_Lerp(nullptr, a, b, -1, nullptr), a));
    EXPECT_TRUE(Same(Vector3_Lerp(nullptr, a, b, 0.5f, nullptr), V(0.1f + (0.7f - 0.1f) * 0.5f, 1, 3)));
    // t = 1 gives b only up to the rounding of a + (b - a).
    EXPECT_EQ(Vector3_Lerp(nullptr, a, b, 1, nullptr).x, 0.1f + (0.7f - 0.1f));
    EXPECT_TRUE(std::isnan(Vector3_Lerp(nullptr, a, b, kNaN, nullptr).y));
}

TEST(Vector3, EqualityOperatorsAreTolerantAndIndependent)
{
    EXPECT_EQ(Vector3_op_Equality(nullptr, V(0, 0, 0), V(0.000009f, 0, 0), nullptr), 1);
    EXPECT_EQ(Vector3_op_Inequality(nullptr, V(0, 0, 0), V(0.000009f, 0, 0), nullptr), 0);
    // (1e-05)² rounds to the tolerance itself, which is not below it.
    EXPECT_EQ(Vector3_op_Equality(nullptr, V(0, 0, 0), V(0.00001f, 0, 0), nullptr), 0);
    EXPECT_EQ(Vector3_op_Inequality(nullptr, V(0, 0, 0), V(0.00001f, 0, 0), nullptr), 1);
    EXPECT_EQ(Vector3_op_Equality(nullptr, V(1, 2, 3), V(1, 2, 3), nullptr), 1);
    EXPECT_EQ(Vector3_op_Equality(nullptr, V(1, 2, 3), V(1, 2, 3.1f), nullptr), 0);
    // NaN: neither equal nor unequal, to itself too.
    Vector3 nan = V(kNaN, 0, 0);
    EXPECT_EQ(Vector3_op_Equality(nullptr, nan, nan, nullptr), 0);
    EXPECT_EQ(Vector3_op_Inequality(nullptr, nan, nan, nullptr), 0);
    EXPECT_EQ(Vector3_op_Inequality(nullptr, nan, V(0, 0, 0), nullptr), 0);
}

TEST(Vector3, EqualsIsExactAndOnlyForBoxedVector3)
{
    Vector3 zero = V(0, 0, 0);
    EXPECT_EQ(Vector3_Equals(&zero, Box(V(0, 0, 0)), nullptr), 1);
    EXPECT_EQ(Vector3_Equals(&zero, Box(V(1e-6f, 0, 0)), nullptr), 0);
    EXPECT_EQ(Vector3_op_Equality(nullptr, zero, V(1e-6f, 0, 0), nullptr), 1);
    // -0 equals +0 as floats.
    EXPECT_EQ(Vector3_Equals(&zero, Box(V(-0.0f, 0, 0)), nullptr), 1);
    Vector3 nan = V(0, kNaN, 1);
    EXPECT_EQ(Vector3_Equals(&nan, Box(nan), nullptr), 1);
    EXPECT_EQ(Vector3_Equals(&zero, nullptr, nullptr), 0);
    Vector4 four{0, 0, 0, 0};
    EXPECT_EQ(Vector3_Equals(&zero, BoxValue(&Vector4_Class, &four), nullptr), 0);
    float single = 0;
    EXPECT_EQ(Vector3_Equals(&zero, BoxValue(&Single_Class, &single), nullptr), 0);
}

TEST(Vector3, HashMixesTheComponentBits)
{
    Vector3 zero = V(0, 0, 0);
    EXPECT_EQ(Vector3_GetHashCode(&zero, nullptr), 0);
    Vector3 negativeZero = V(-0.0f, 0, 0);
    EXPECT_EQ(static_cast<uint32_t>(Vector3_GetHashCode(&negativeZero, nullptr)), 0x80000000u);
    Vector3 v = V(1, 2, -3);
    int32_t hx = std::bit_cast<int32_t>(1.0f);
    int32_t hy = std::bit_cast<int32_t>(2.0f);
    int32_t hz = std::bit_cast<int32_t>(-3.0f);
    EXPECT_EQ(Vector3_GetHashCode(&v, nullptr), hx ^ static_cast<int32_t>(static_cast<uint32_t>(hy) << 2) ^ (hz >> 2));
    // The right shift keeps the sign.
    EXPECT_LT(hz >> 2, 0);
}

TEST(Vector3, SetItemWritesOneComponentAndRejectsOtherIndices)
{
    Vector3 v = V(1, 2, 3);
    Vector3_set_Item(&v, 0, 10, nullptr);
    Vector3_set_Item(&v, 1, 20, nullptr);
    Vector3_set_Item(&v, 2, 30, nullptr);
    EXPECT_TRUE(Same(v, V(10, 20, 30)));
    for (int32_t index : {3, -1, 1 << 30})
    {
        ManagedException* e = Catch([&] { Vector3_set_Item(&v, index, 99, nullptr); });
        ASSERT_NE(e, nullptr) << index;
        EXPECT_EQ(e->klass, &IndexOutOfRangeException_Class);
        EXPECT_EQ(Utf8(e->message), "Invalid Vector3 index!");
        EXPECT_TRUE(Same(v, V(10, 20, 30)));
    }
}

TEST(Vector3, SlerpGoesToTheEngineWithTUnclamped)
{
    const char* signature = "VexelEngine.Vector3::INTERNAL_CALL_Slerp(VexelEngine.Vector3&,VexelEngine.Vector3&,System.Single,VexelEngine.Vector3&)";
    // Until the engine registers it, every call raises with the full signature.
    for (int i = 0; i < 2; ++i)
    {
        ManagedException* e = Catch([] { Vector3_Slerp(nullptr, V(1, 0, 0), V(0, 1, 0), 0.5f, nullptr); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->klass, &MissingMethodException_Class);
        EXPECT_EQ(Utf8(e->message), signature);
    }

    RegisterInternalCallDouble<VexelEngine::InternalCalls::Vector3_INTERNAL_CALL_Slerp>(&SlerpDouble);
    s_Slerp = SlerpCall();
    EXPECT_TRUE(Same(Vector3_Slerp(nullptr, V(1, 2, 3), V(4, 5, 6), 1.5f, nullptr), V(7, 8, 9)));
    EXPECT_EQ(s_Slerp.count, 1);
    EXPECT_TRUE(Same(s_Slerp.a, V(1, 2, 3)));
    EXPECT_TRUE(Same(s_Slerp.b, V(4, 5, 6)));
    EXPECT_EQ(s_Slerp.t, 1.5f);
    EXPECT_EQ(Vector3_Slerp(nullptr, V(0, 0, 0), V(0, 0, 0), -2.0f, nullptr).x, 7.0f);
    EXPECT_EQ(s_Slerp.t, -2.0f);
}

TEST(Vector3, BoxedMembersGoThroughTheAdjustingEntry)
{
    ManagedObjectHeader* box = Box(V(1, 2, -3));
    Vector3 v = V(1, 2, -3);
    EXPECT_EQ(VirtualCall<int32_t>(kSlotGetHashCode, box), Vector3_GetHashCode(&v, nullptr));
    EXPECT_EQ((VirtualCall<ManagedBool, ManagedObjectHeader*>(kSlotEquals, box, Box(V(1, 2, -3)))), 1);
    EXPECT_EQ((VirtualCall<ManagedBool, ManagedObjectHeader*>(kSlotEquals, box, Box(V(1, 2, 3)))), 0);

    // Reflective invocation passes the address of the value itself.
    const MethodRecord* equals = FindMethod(&Vector3_Class, "Equals", 1);
    ASSERT_NE(equals, nullptr);
    void* arguments[] = {Box(V(1, 2, -3))};
    ManagedException* exception = nullptr;
    ManagedObjectHeader* result = InvokeMethod(equals, &v, arguments, &exception);
    ASSERT_EQ(exception, nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(*static_cast<ManagedBool*>(UnboxValue(result)), 1);

    const MethodRecord* magnitude = FindMethod(&Vector3_Class, "get_magnitude", 0);
    ASSERT_NE(magnitude, nullptr);
    Vector3 w = V(0, 3, 4);
    result = InvokeMethod(magnitude, &w, nullptr, &exception);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(*static_cast<float*>(UnboxValue(result)), 5.0f);
}

TEST(Vector3, ToStringFormatsTheBoxedComponentsWithItsLiteral)
{
    Vector3 v = V(1.5f, -2, 3.25f);
    ManagedString* text = Vector3_ToString(&v, nullptr);
    ManagedString* literal = MetadataSlotValue<ManagedString>(kSlot_Vector3ToStringFormat);
    EXPECT_EQ(Utf8(literal), "({0:F1}, {1:F1}, {2:F1})");
    ManagedArray* arguments = NewManagedArray(ArrayClassOf(&::Object_Class), 3);
    for (int32_t i = 0; i < 3; ++i)
        ArrayStoreReference(arguments, i, BoxValue(&Single_Class, &(&v.x)[i]));
    EXPECT_EQ(Utf8(text), Utf8(TextFormat_Format(nullptr, literal, arguments, nullptr)));
    // A boxed vector reaches it through its virtual table.
    EXPECT_EQ(Utf8(VirtualCall<ManagedString*>(kSlotToString, Box(v))), Utf8(text));
}
