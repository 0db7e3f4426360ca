// VexelEngine.Quaternion: the rotation product and point rotation in single precision, element
// access and its index errors, exact Equals and the hash through the boxed virtual table, the
// text conversion, and what each engine-backed member hands its internal call.
#include <gtest/gtest.h>
#include <bit>
#include <cmath>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector4.h"
#include "tests/ScriptApi/Objects/ObjectTestSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

using namespace VexelEngine;
using ObjectTests::Catch;
using ObjectTests::Utf8;

namespace
{
    // What the engine doubles received last; each writes a recognisable result.
    struct QuaternionCalls
    {
        std::string last;
        float scalar = 0.0f;
        Vector3 v1{}, v2{};
        Quaternion q1{}, q2{};
    };
    QuaternionCalls g_Calls;

    const Quaternion kEngineResult{0.1f, 0.2f, 0.3f, 0.4f};
    const Vector3 kEngineEuler{0.5f, -1.0f, 2.0f};

    void RegisterQuaternionDoubles()
    {
        static bool registered = false;
        if (registered)
            return;
        registered = true;
        RegisterInternalCallDouble<VexelEngine::InternalCalls::Quaternion_INTERNAL_CALL_AngleAxis>([](float angle, Vector3* axis, Quaternion* value) {
                g_Calls = {"AngleAxis", angle, *axis};
                *value = kEngineResult;
            });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::Quaternion_INTERNAL_CALL_LookRotation>([](Vector3* forward, Vector3* upwards, Quaternion* value) {
                g_Calls = {"LookRotation", 0.0f, *forward, *upwards};
                *value = kEngineResult;
            });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::Quaternion_INTERNAL_CALL_Slerp>([](Quaternion* a, Quaternion* b, float t, Quaternion* value) {
                g_Calls = {"Slerp", t, {}, {}, *a, *b};
                *value = kEngineResult;
            });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::Quaternion_INTERNAL_CALL_Lerp>([](Quaternion* a, Quaternion* b, float t, Quaternion* value) {
                g_Calls = {"Lerp", t, {}, {}, *a, *b};
                *value = kEngineResult;
            });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::Quaternion_INTERNAL_CALL_Inverse>([](Quaternion* rotation, Quaternion* value) {
                g_Calls = {"Inverse", 0.0f, {}, {}, *rotation};
                *value = Quaternion{-rotation->x, -rotation->y, -rotation->z, rotation->w};
            });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::Quaternion_INTERNAL_CALL_Internal_ToEulerRad>([](Quaternion* rotation, Vector3* value) {
                g_Calls = {"ToEulerRad", 0.0f, {}, {}, *rotation};
                *value = kEngineEuler;
            });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::Quaternion_INTERNAL_CALL_Internal_FromEulerRad>([](Vector3* euler, Quaternion* value) {
                g_Calls = {"FromEulerRad", 0.0f, *euler};
                *value = kEngineResult;
            });
    }

    bool Same(const Quaternion& a, const Quaternion& b)
    {
        return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) && std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
               std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z) && std::bit_cast<uint32_t>(a.w) == std::bit_cast<uint32_t>(b.w);
    }

    TEST(QuaternionMath, ProductsKeepTheIdentityExactlyAndComposeRhsFirst)
    {
        const Quaternion identity = Quaternion_get_identity(nullptr, nullptr);
        EXPECT_TRUE(Same(identity, Quaternion{0.0f, 0.0f, 0.0f, 1.0f}));
        const Quaternion samples[] = {{0.1f, -0.7f, 0.3f, 0.9f}, {-0.0f, 3.0f, -2.5f, 0.25f}, {1e-20f, 1e20f, -1.0f, 0.0f}};
        // Exact up to the sign of a zero component (-0 + 0 is +0).
        auto equal = [](const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; };
        for (const Quaternion& q : samples)
        {
            EXPECT_TRUE(equal(Quaternion_op_Multiply(nullptr, identity, q, nullptr), q));
            EXPECT_TRUE(equal(Quaternion_op_Multiply(nullptr, q, identity, nullptr), q));
        }

        // A quarter turn about y, then a quarter turn about x: x is carried to -z, then to +y.
        const float h = 0.70710677f;
        const Quaternion aboutY{0.0f, h, 0.0f, h};
        const Quaternion aboutX{h, 0.0f, 0.0f, h};
        const Quaternion both = Quaternion_op_Multiply(nullptr, aboutX, aboutY, nullptr);
        EXPECT_FLOAT_EQ(both.x, 0.5f);
        EXPECT_FLOAT_EQ(both.y, 0.5f);
        EXPECT_FLOAT_EQ(both.z, 0.5f);
        EXPECT_FLOAT_EQ(both.w, 0.5f);
        const Vector3 once = Quaternion_op_Multiply_Point(nullptr, aboutY, Vector3{1.0f, 0.0f, 0.0f}, nullptr);
        EXPECT_NEAR(once.x, 0.0f, 1e-6f);
        EXPECT_NEAR(once.y, 0.0f, 1e-6f);
        EXPECT_NEAR(once.z, -1.0f, 1e-6f);
        const Vector3 twice = Quaternion_op_Multiply_Point(nullptr, both, Vector3{1.0f, 0.0f, 0.0f}, nullptr);
        EXPECT_NEAR(twice.x, 0.0f, 1e-6f);
        EXPECT_NEAR(twice.y, 1.0f, 1e-6f);
        EXPECT_NEAR(twice.z, 0.0f, 1e-6f);

        // Nothing normalises: a quaternion of length 2 scales the point by 4 along the axis of rotation.
        const Vector3 scaled = Quaternion_op_Multiply_Point(nullptr, Quaternion{0.0f, 2.0f, 0.0f, 0.0f}, Vector3{0.0f, 1.0f, 0.0f}, nullptr);
        EXPECT_FLOAT_EQ(scaled.y, 1.0f);
        const Vector3 skewed = Quaternion_op_Multiply_Point(nullptr, Quaternion{0.0f, 2.0f, 0.0f, 0.0f}, Vector3{1.0f, 0.0f, 0.0f}, nullptr);
        EXPECT_FLOAT_EQ(skewed.x, -7.0f);

        EXPECT_FLOAT_EQ(Quaternion_Dot(nullptr, Quaternion{1.0f, 2.0f, 3.0f, 4.0f}, Quaternion{5.0f, 6.0f, 7.0f, 8.0f}, nullptr), 70.0f);
    }

    TEST(QuaternionMath, ItemAccessAndItsIndexErrors)
    {
        Quaternion q{1.0f, 2.0f, 3.0f, 4.0f};
        for (int32_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ(Quaternion_get_Item(&q, i, nullptr), static_cast<float>(i + 1));
            Quaternion_set_Item(&q, i, -static_cast<float>(i), nullptr);
            EXPECT_EQ(Quaternion_get_Item(&q, i, nullptr), -static_cast<float>(i));
        }
        const Quaternion before = q;
        for (int32_t index : {-1, 4, 0x7fffffff, static_cast<int32_t>(0x80000000u)})
        {
            ManagedException* read = Catch([&] { Quaternion_get_Item(&q, index, nullptr); });
            ASSERT_NE(read, nullptr) << index;
            EXPECT_EQ(read->klass, &IndexOutOfRangeException_Class);
            ManagedException* write = Catch([&] { Quaternion_set_Item(&q, index, 99.0f, nullptr); });
            ASSERT_NE(write, nullptr) << index;
            EXPECT_EQ(write->klass, &IndexOutOfRangeException_Class);
            // One message for both accessors.
            EXPECT_EQ(Utf8(read->message), Utf8(write->message));
            EXPECT_FALSE(Utf8(read->message).empty());
            EXPECT_TRUE(Same(q, before)) << index;
        }
    }

    TEST(QuaternionMath, EqualsIsExactAndTheHashFollowsTheComponentBits)
    {
        const float nan = std::nanf("");
        Quaternion q{nan, -0.0f, 1.5f, -2.0f};
        Quaternion copy = q;
        ManagedObjectHeader* boxedCopy = BoxValue(&Quaternion_Class, &copy);
        EXPECT_EQ(Quaternion_Equals(&q, boxedCopy, nullptr), 1) << "NaN counts as equal to NaN";
        Quaternion positiveZero{nan, 0.0f, 1.5f, -2.0f};
        EXPECT_EQ(Quaternion_Equals(&q, BoxValue(&Quaternion_Class, &positiveZero), nullptr), 1) << "-0 equals +0";
        Quaternion close{nan, -0.0f, 1.5f, -2.0000002f};
        EXPECT_EQ(Quaternion_Equals(&q, BoxValue(&Quaternion_Class, &close), nullptr), 0);
        Vector4 sameBytes{nan, -0.0f, 1.5f, -2.0f};
        EXPECT_EQ(Quaternion_Equals(&q, BoxValue(&Vector4_Class, &sameBytes), nullptr), 0) << "only a boxed Quaternion";
        EXPECT_EQ(Quaternion_Equals(&q, nullptr, nullptr), 0);

        struct Case
        {
            Quaternion q;
            uint32_t hash;
        };
        const Case cases[] = {
            {{0.0f, 0.0f, 0.0f, 0.0f}, 0u},
            {{-0.0f, 0.0f, 0.0f, 0.0f}, 0x80000000u},
            // h(y) << 2 drops the top bits; h(z) >> 2 and h(w) >> 1 keep the sign.
            {{0.0f, -0.0f, 0.0f, 0.0f}, 0u},
            {{0.0f, 0.0f, -0.0f, 0.0f}, 0xE0000000u},
            {{0.0f, 0.0f, 0.0f, -0.0f}, 0xC0000000u},
            {{1.0f, 1.0f, 1.0f, 1.0f}, 0x3F800000u ^ 0xFE000000u ^ 0x0FE00000u ^ 0x1FC00000u},
        };
        for (const Case& c : cases)
        {
            Quaternion value = c.q;
            EXPECT_EQ(static_cast<uint32_t>(Quaternion_GetHashCode(&value, nullptr)), c.hash);
            // The boxed value reaches the same members through its virtual table.
            ManagedObjectHeader* box = BoxValue(&Quaternion_Class, &value);
            EXPECT_EQ(static_cast<uint32_t>(VirtualCall<int32_t>(kSlotGetHashCode, box)), c.hash);
            EXPECT_EQ(VirtualCall<ManagedBool>(kSlotEquals, box, BoxValue(&Quaternion_Class, &value)), 1);
        }
    }

    TEST(QuaternionMath, ToStringFormatsTheFourComponentsInOrder)
    {
        Quaternion q{1.0f, -2.5f, 0.125f, 4.0f};
        const std::string expected = "(1.0, -2.5, 0.1, 4.0)";
        EXPECT_EQ(Utf8(Quaternion_ToString(&q, nullptr)), expected);
        EXPECT_EQ(Utf8(VirtualCall<ManagedString*>(kSlotToString, BoxValue(&Quaternion_Class, &q))), expected);
        // The literal is the one Vector4 uses.
        Vector4 v{1.0f, -2.5f, 0.125f, 4.0f};
        EXPECT_EQ(Utf8(Vector4_ToString(&v, nullptr)), expected);
    }

    TEST(QuaternionEngineCalls, MembersPassTheirArgumentsAndReturnTheEngineResult)
    {
        RegisterQuaternionDoubles();

        EXPECT_TRUE(Same(Quaternion_AngleAxis(nullptr, 450.0f, Vector3{0.0f, 0.0f, 2.0f}, nullptr), kEngineResult));
        EXPECT_EQ(g_Calls.last, "AngleAxis");
        EXPECT_EQ(g_Calls.scalar, 450.0f) << "degrees, unchanged";
        EXPECT_EQ(g_Calls.v1.z, 2.0f);

        EXPECT_TRUE(Same(Quaternion_LookRotation(nullptr, Vector3{1.0f, 2.0f, 3.0f}, Vector3{0.0f, 0.0f, -1.0f}, nullptr), kEngineResult));
        EXPECT_EQ(g_Calls.v1.y, 2.0f);
        EXPECT_EQ(g_Calls.v2.z, -1.0f);
        Quaternion_LookRotation_Forward(nullptr, Vector3{0.0f, 0.0f, 1.0f}, nullptr);
        EXPECT_EQ(g_Calls.last, "LookRotation");
        EXPECT_TRUE(g_Calls.v2.x == 0.0f && g_Calls.v2.y == 1.0f && g_Calls.v2.z == 0.0f) << "upwards defaults to (0, 1, 0)";

        const Quaternion a{1.0f, 0.0f, 0.0f, 0.0f};
        const Quaternion b{0.0f, 1.0f, 0.0f, 0.0f};
        for (float t : {-0.5f, 2.5f})
        {
            EXPECT_TRUE(Same(Quaternion_Slerp(nullptr, a, b, t, nullptr), kEngineResult));
            EXPECT_EQ(g_Calls.last, "Slerp");
            EXPECT_EQ(g_Calls.scalar, t) << "passed unclamped";
            EXPECT_TRUE(Same(g_Calls.q1, a) && Same(g_Calls.q2, b));
            EXPECT_TRUE(Same(Quaternion_Lerp(nullptr, a, b, t, nullptr), kEngineResult));
            EXPECT_EQ(g_Calls.last, "Lerp");
            EXPECT_EQ(g_Calls.scalar, t);
        }

        EXPECT_TRUE(Same(Quaternion_Inverse(nullptr, Quaternion{1.0f, 2.0f, 3.0f, 4.0f}, nullptr), Quaternion{-1.0f, -2.0f, -3.0f, 4.0f}));

        // Degrees go to the engine as radians; the engine's radians come back as degrees.
        Quaternion_Euler(nullptr, 0.0f, 90.0f, 0.0f, nullptr);
        EXPECT_EQ(g_Calls.last, "FromEulerRad");
        EXPECT_EQ(g_Calls.v1.x, 0.0f);
        EXPECT_EQ(std::bit_cast<uint32_t>(g_Calls.v1.y), std::bit_cast<uint32_t>(90.0f * 0.017453292f));
        EXPECT_FLOAT_EQ(g_Calls.v1.y, 1.5707963f);
        Quaternion_Euler_Vector(nullptr, Vector3{-180.0f, 0.0f, 360.0f}, nullptr);
        EXPECT_EQ(g_Calls.v1.x, -180.0f * 0.017453292f);
        EXPECT_EQ(g_Calls.v1.z, 360.0f * 0.017453292f);

        Quaternion rotation{0.0f, 0.0f, 0.38268343f, 0.9238795f};
        const Vector3 degrees = Quaternion_get_eulerAngles(&rotation, nullptr);
        EXPECT_EQ(g_Calls.last, "ToEulerRad");
        EXPECT_TRUE(Same(g_Calls.q1, rotation));
        EXPECT_EQ(degrees.x, kEngineEuler.x * 57.29578f);
        EXPECT_EQ(degrees.y, kEngineEuler.y * 57.29578f);
        EXPECT_EQ(degrees.z, kEngineEuler.z * 57.29578f);
    }

    TEST(QuaternionEngineCalls, TheClassRecordCarriesTheLayoutAndTheMembers)
    {
        ManagedClassRecord* klass = FindClass("VexelEngine", "Quaternion");
        ASSERT_EQ(klass, &Quaternion_Class);
        EXPECT_TRUE(klass->IsValueType());
        EXPECT_EQ(klass->valueSize, 16u);
        const char* names[] = {"x", "y", "z", "w"};
        for (uint32_t i = 0; i < 4; ++i)
        {
            const FieldRecord* field = FindField(klass, names[i]);
            ASSERT_NE(field, nullptr) << names[i];
            EXPECT_EQ(field->offset, 16u + 4u * i);
        }
        EXPECT_NE(FindMethod(klass, "AngleAxis", 2), nullptr);
        EXPECT_NE(FindMethod(klass, "LookRotation", 1), nullptr);
        EXPECT_NE(FindMethod(klass, "INTERNAL_CALL_Internal_FromEulerRad", 2), nullptr);
    }
}
