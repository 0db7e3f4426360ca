// VexelEngine.Matrix4x4: column-major element access and its index errors (including the row
// writes that are checked before anything is written), products and the point and vector
// transforms, exact Equals and the column hash, the text conversion, and the engine calls.
#include <gtest/gtest.h>
#include <bit>
#include <cmath>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "tests/ScriptApi/Objects/ObjectTestSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

using namespace VexelEngine;
using ObjectTests::Catch;
using ObjectTests::Utf8;

namespace
{
    float& Element(Matrix4x4& m, int index) { return reinterpret_cast<float*>(&m)[index]; }

    // Element i holds i + 1, so each index is recognisable.
    Matrix4x4 Counting()
    {
        Matrix4x4 m{};
        for (int i = 0; i < 16; ++i)
            Element(m, i) = static_cast<float>(i + 1);
        return m;
    }

    bool SameBits(const Matrix4x4& a, const Matrix4x4& b)
    {
        for (int i = 0; i < 16; ++i)
            if (std::bit_cast<uint32_t>(Element(const_cast<Matrix4x4&>(a), i)) != std::bit_cast<uint32_t>(Element(const_cast<Matrix4x4&>(b), i)))
                return false;
        return true;
    }

    void ExpectIndexError(ManagedException* e, const char* what)
    {
        ASSERT_NE(e, nullptr) << what;
        EXPECT_EQ(e->klass, &IndexOutOfRangeException_Class) << what;
    }

    TEST(Matrix4x4Math, ElementsAreStoredColumnByColumn)
    {
        Matrix4x4 m = Counting();
        EXPECT_EQ(m.m10, 2.0f);
        EXPECT_EQ(m.m01, 5.0f);
        EXPECT_EQ(m.m23, 15.0f);
        for (int32_t i = 0; i < 16; ++i)
            EXPECT_EQ(Matrix4x4_get_Item(&m, i, nullptr), static_cast<float>(i + 1));
        EXPECT_EQ(Matrix4x4_get_Item_RowColumn(&m, 3, 3, nullptr), 16.0f);
        EXPECT_EQ(Matrix4x4_get_Item_RowColumn(&m, 1, 2, nullptr), m.m12);
        // The row-and-column form checks only the combined index: (4, 0) is element (0, 1).
        EXPECT_EQ(Matrix4x4_get_Item_RowColumn(&m, 4, 0, nullptr), m.m01);
        Matrix4x4_set_Item_RowColumn(&m, 2, 1, -7.0f, nullptr);
        EXPECT_EQ(m.m21, -7.0f);

        const Vector4 column = Matrix4x4_GetColumn(&m, 3, nullptr);
        EXPECT_TRUE(column.x == 13.0f && column.y == 14.0f && column.z == 15.0f && column.w == 16.0f);
        Matrix4x4_SetRow(&m, 1, Vector4{-1.0f, -2.0f, -3.0f, -4.0f}, nullptr);
        EXPECT_TRUE(m.m10 == -1.0f && m.m11 == -2.0f && m.m12 == -3.0f && m.m13 == -4.0f);

        Matrix4x4 identity = Matrix4x4_get_identity(nullptr, nullptr);
        Matrix4x4 zero = Matrix4x4_get_zero(nullptr, nullptr);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
            {
                EXPECT_EQ(Matrix4x4_get_Item_RowColumn(&identity, r, c, nullptr), r == c ? 1.0f : 0.0f);
                EXPECT_EQ(std::bit_cast<uint32_t>(Matrix4x4_get_Item_RowColumn(&zero, r, c, nullptr)), 0u);
            }
    }

    TEST(Matrix4x4Math, OutOfRangeIndexesRaiseAndWriteNothing)
    {
        Matrix4x4 m = Counting();
        const Matrix4x4 before = m;
        for (int32_t index : {16, -1, 100, static_cast<int32_t>(0x80000000u)})
        {
            ExpectIndexError(Catch([&] { Matrix4x4_get_Item(&m, index, nullptr); }), "get_Item");
            ExpectIndexError(Catch([&] { Matrix4x4_set_Item(&m, index, 0.0f, nullptr); }), "set_Item");
        }
        ExpectIndexError(Catch([&] { Matrix4x4_GetColumn(&m, 4, nullptr); }), "GetColumn(4)");
        ExpectIndexError(Catch([&] { Matrix4x4_GetColumn(&m, -1, nullptr); }), "GetColumn(-1)");
        ExpectIndexError(Catch([&] { Matrix4x4_set_Item_RowColumn(&m, 0, 4, 0.0f, nullptr); }), "set_Item(0, 4)");
        // A row beyond 3 would otherwise land in other rows' elements before its last write failed.
        for (int32_t row : {4, 12, 15, -1})
            ExpectIndexError(Catch([&] { Matrix4x4_SetRow(&m, row, Vector4{0.0f, 0.0f, 0.0f, 0.0f}, nullptr); }), "SetRow");
        EXPECT_TRUE(SameBits(m, before));

        ManagedException* read = Catch([&] { Matrix4x4_get_Item(&m, 16, nullptr); });
        ManagedException* write = Catch([&] { Matrix4x4_set_Item(&m, 16, 0.0f, nullptr); });
        EXPECT_EQ(Utf8(read->message), Utf8(write->message));
        EXPECT_FALSE(Utf8(read->message).empty());
    }

    TEST(Matrix4x4Math, ProductsAndTransforms)
    {
        const Matrix4x4 a = Counting();
        Matrix4x4 b{};
        for (int i = 0; i < 16; ++i)
            Element(b, i) = static_cast<float>((i * 7) % 5) - 2.0f;
        const Matrix4x4 p = Matrix4x4_op_Multiply(nullptr, a, b, nullptr);
        Matrix4x4 aa = a;
        Matrix4x4 bb = b;
        Matrix4x4 pp = p;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
            {
                float expected = 0.0f;
                for (int k = 0; k < 4; ++k)
                    expected += Matrix4x4_get_Item_RowColumn(&aa, r, k, nullptr) * Matrix4x4_get_Item_RowColumn(&bb, k, c, nullptr);
                EXPECT_EQ(Matrix4x4_get_Item_RowColumn(&pp, r, c, nullptr), expected) << r << "," << c;
            }
        const Matrix4x4 identity = Matrix4x4_get_identity(nullptr, nullptr);
        EXPECT_TRUE(SameBits(Matrix4x4_op_Multiply(nullptr, identity, a, nullptr), a));
        EXPECT_TRUE(SameBits(Matrix4x4_op_Multiply(nullptr, a, identity, nullptr), a));

        const Vector4 mv = Matrix4x4_op_Multiply_Vector4(nullptr, a, Vector4{1.0f, 0.0f, 0.0f, 2.0f}, nullptr);
        EXPECT_TRUE(mv.x == 1.0f + 2.0f * 13.0f && mv.y == 2.0f + 2.0f * 14.0f && mv.z == 3.0f + 2.0f * 15.0f && mv.w == 4.0f + 2.0f * 16.0f);

        // Scale by 2, move by (10, 20, 30), and a last row that puts 4 into w.
        Matrix4x4 m = Matrix4x4_get_identity(nullptr, nullptr);
        m.m00 = m.m11 = m.m22 = 2.0f;
        m.m03 = 10.0f;
        m.m13 = 20.0f;
        m.m23 = 30.0f;
        const Vector3 point{1.0f, 2.0f, 3.0f};
        const Vector3 affine = Matrix4x4_MultiplyPoint3x4(&m, point, nullptr);
        EXPECT_TRUE(affine.x == 12.0f && affine.y == 24.0f && affine.z == 36.0f);
        const Vector3 direction = Matrix4x4_MultiplyVector(&m, point, nullptr);
        EXPECT_TRUE(direction.x == 2.0f && direction.y == 4.0f && direction.z == 6.0f);
        m.m33 = 4.0f;
        const Vector3 projected = Matrix4x4_MultiplyPoint(&m, point, nullptr);
        EXPECT_TRUE(projected.x == 3.0f && projected.y == 6.0f && projected.z == 9.0f);

        // A zero last row divides by zero without raising; the affine form stays finite.
        m.m33 = 0.0f;
        const Vector3 degenerate = Matrix4x4_MultiplyPoint(&m, point, nullptr);
        EXPECT_TRUE(std::isinf(degenerate.x) && std::isinf(degenerate.y) && std::isinf(degenerate.z));
        const Vector3 stillAffine = Matrix4x4_MultiplyPoint3x4(&m, point, nullptr);
        EXPECT_TRUE(std::isfinite(stillAffine.x) && std::isfinite(stillAffine.y) && std::isfinite(stillAffine.z));
        const Vector3 origin = Matrix4x4_MultiplyPoint(&m, Vector3{0.0f, 0.0f, 0.0f}, nullptr);
        EXPECT_TRUE(std::isinf(origin.x)) << "10 / 0";
    }

    TEST(Matrix4x4Math, EqualsComparesColumnsExactlyAndTheHashCombinesThem)
    {
        Matrix4x4 m = Counting();
        Matrix4x4 negativeZero = m;
        m.m21 = 0.0f;
        negativeZero.m21 = -0.0f;
        EXPECT_EQ(Matrix4x4_Equals(&m, BoxValue(&Matrix4x4_Class, &negativeZero), nullptr), 1);
        Matrix4x4 withNaN = m;
        withNaN.m32 = std::nanf("");
        Matrix4x4 copy = withNaN;
        EXPECT_EQ(Matrix4x4_Equals(&withNaN, BoxValue(&Matrix4x4_Class, &copy), nullptr), 1);
        EXPECT_EQ(Matrix4x4_Equals(&m, BoxValue(&Matrix4x4_Class, &withNaN), nullptr), 0);
        Matrix4x4 lastDiffers = m;
        lastDiffers.m33 += 1.0f;
        EXPECT_EQ(Matrix4x4_Equals(&m, BoxValue(&Matrix4x4_Class, &lastDiffers), nullptr), 0);
        Quaternion notAMatrix{};
        EXPECT_EQ(Matrix4x4_Equals(&m, BoxValue(&Quaternion_Class, &notAMatrix), nullptr), 0);
        EXPECT_EQ(Matrix4x4_Equals(&m, nullptr, nullptr), 0);
        ManagedObjectHeader* box = BoxValue(&Matrix4x4_Class, &m);
        EXPECT_EQ(VirtualCall<ManagedBool>(kSlotEquals, box, BoxValue(&Matrix4x4_Class, &negativeZero)), 1);

        int32_t g[4];
        for (int32_t i = 0; i < 4; ++i)
        {
            Vector4 column = Matrix4x4_GetColumn(&m, i, nullptr);
            g[i] = Vector4_GetHashCode(&column, nullptr);
        }
        const int32_t expected = g[0] ^ static_cast<int32_t>(static_cast<uint32_t>(g[1]) << 2) ^ (g[2] >> 2) ^ (g[3] >> 1);
        EXPECT_EQ(Matrix4x4_GetHashCode(&m, nullptr), expected);
        EXPECT_EQ(VirtualCall<int32_t>(kSlotGetHashCode, box), expected);
        Matrix4x4 zero{};
        EXPECT_EQ(Matrix4x4_GetHashCode(&zero, nullptr), 0);
    }

    TEST(Matrix4x4Math, ToStringListsTheElementsRowByRow)
    {
        Matrix4x4 m = Counting();
        const std::string expected = "1.00000\t5.00000\t9.00000\t13.00000\n2.00000\t6.00000\t10.00000\t14.00000\n"
                                     "3.00000\t7.00000\t11.00000\t15.00000\n4.00000\t8.00000\t12.00000\t16.00000\n";
        EXPECT_EQ(Utf8(VirtualCall<ManagedString*>(kSlotToString, BoxValue(&Matrix4x4_Class, &m))), expected);
    }

    TEST(Matrix4x4EngineCalls, TRSGoesToTheEngineAndAMissingInverseRaisesEachTime)
    {
        struct TRSCall
        {
            Vector3 pos, scale;
            Quaternion q;
        };
        static TRSCall s_Last;
        static bool registered = false;
        if (!registered)
        {
            registered = true;
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Matrix4x4_INTERNAL_CALL_TRS>([](Vector3* pos, Quaternion* q, Vector3* s, Matrix4x4* value) {
                    s_Last = {*pos, *s, *q};
                    *value = Counting();
                });
        }
        const Vector3 pos{1.0f, 2.0f, 3.0f};
        const Quaternion q{0.0f, 0.0f, 0.0f, 1.0f};
        const Vector3 scale{4.0f, 5.0f, 6.0f};
        EXPECT_TRUE(SameBits(Matrix4x4_TRS(nullptr, pos, q, scale, nullptr), Counting()));
        EXPECT_TRUE(s_Last.pos.y == 2.0f && s_Last.scale.z == 6.0f && s_Last.q.w == 1.0f);
        Matrix4x4 m{};
        Matrix4x4_SetTRS(&m, Vector3{7.0f, 8.0f, 9.0f}, q, scale, nullptr);
        EXPECT_TRUE(SameBits(m, Counting()));
        EXPECT_EQ(s_Last.pos.x, 7.0f);

        // The engine's inverse is not registered here.
        const std::string signature = "VexelEngine.Matrix4x4::INTERNAL_CALL_Inverse(VexelEngine.Matrix4x4&,VexelEngine.Matrix4x4&)";
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            ManagedException* e = Catch([&] { Matrix4x4_Inverse(nullptr, m, nullptr); });
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->klass, &MissingMethodException_Class);
            EXPECT_EQ(Utf8(e->message), signature);
        }
        ManagedException* e = Catch([&] { Matrix4x4_get_inverse(&m, nullptr); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->klass, &MissingMethodException_Class);
    }
}
