// VexelEngine.Rect: edges computed from the four fields and the edge setters that keep the
// opposite edge, half-open containment, the IEEE operators against the NaN-tolerant Equals,
// the hash's field order and the text conversion.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector4.h"
#include "tests/ScriptApi/Objects/ObjectTestSupport.h"

using namespace VexelEngine;
using ObjectTests::Utf8;

namespace
{
    bool Is(const Rect& r, float x, float y, float width, float height)
    {
        return r.x == x && r.y == y && r.width == width && r.height == height;
    }

    TEST(RectMath, EdgesAndTheirSetters)
    {
        Rect r{};
        Rect_ctor(&r, 0.0f, 0.0f, 10.0f, 10.0f, nullptr);
        Rect_set_xMin(&r, 2.0f, nullptr);
        EXPECT_TRUE(Is(r, 2.0f, 0.0f, 8.0f, 10.0f)) << "the right edge stays";
        Rect_set_xMax(&r, 4.0f, nullptr);
        EXPECT_TRUE(Is(r, 2.0f, 0.0f, 2.0f, 10.0f)) << "the left edge stays";
        Rect_set_yMin(&r, -5.0f, nullptr);
        EXPECT_TRUE(Is(r, 2.0f, -5.0f, 2.0f, 15.0f));
        Rect_set_yMax(&r, 1.0f, nullptr);
        EXPECT_TRUE(Is(r, 2.0f, -5.0f, 2.0f, 6.0f));
        EXPECT_EQ(Rect_get_xMin(&r, nullptr), 2.0f);
        EXPECT_EQ(Rect_get_xMax(&r, nullptr), 4.0f);
        EXPECT_EQ(Rect_get_yMin(&r, nullptr), -5.0f);
        EXPECT_EQ(Rect_get_yMax(&r, nullptr), 1.0f);
        // Moving the minimum past the maximum gives a negative size; nothing reorders.
        Rect_set_xMin(&r, 9.0f, nullptr);
        EXPECT_TRUE(Is(r, 9.0f, -5.0f, -5.0f, 6.0f));

        EXPECT_TRUE(Is(Rect_MinMaxRect(nullptr, 1.0f, 2.0f, 4.0f, 6.0f, nullptr), 1.0f, 2.0f, 3.0f, 4.0f));
        Rect_Set(&r, 5.0f, 6.0f, 7.0f, 8.0f, nullptr);
        EXPECT_TRUE(Is(r, 5.0f, 6.0f, 7.0f, 8.0f));
        Rect_set_width(&r, 1.0f, nullptr);
        Rect_set_y(&r, 2.0f, nullptr);
        EXPECT_TRUE(Is(r, 5.0f, 2.0f, 1.0f, 8.0f));
    }

    TEST(RectMath, ContainsIsHalfOpen)
    {
        const float nan = std::nanf("");
        struct Case
        {
            Rect r;
            Vector2 point;
            bool inside;
        };
        const Case cases[] = {
            {{0.0f, 0.0f, 10.0f, 10.0f}, {0.0f, 0.0f}, true},
            {{0.0f, 0.0f, 10.0f, 10.0f}, {9.99f, 5.0f}, true},
            {{0.0f, 0.0f, 10.0f, 10.0f}, {10.0f, 5.0f}, false},
            {{0.0f, 0.0f, 10.0f, 10.0f}, {5.0f, 10.0f}, false},
            {{0.0f, 0.0f, 10.0f, 10.0f}, {-0.001f, 5.0f}, false},
            {{0.0f, 0.0f, -10.0f, 10.0f}, {-5.0f, 5.0f}, false},
            {{0.0f, 0.0f, 10.0f, 10.0f}, {nan, 5.0f}, false},
            {{0.0f, 0.0f, 10.0f, 10.0f}, {5.0f, nan}, false},
        };
        for (const Case& c : cases)
        {
            Rect r = c.r;
            EXPECT_EQ(Rect_Contains(&r, c.point, nullptr) != 0, c.inside) << c.point.x << ", " << c.point.y;
        }
    }

    TEST(RectMath, OperatorsFollowIeeeWhileEqualsCountsNaNAsEqual)
    {
        const float nan = std::nanf("");
        const Rect a{1.0f, nan, 3.0f, 4.0f};
        const Rect b = a;
        EXPECT_EQ(Rect_op_Equality(nullptr, a, b, nullptr), 0);
        EXPECT_EQ(Rect_op_Inequality(nullptr, a, b, nullptr), 1);
        Rect self = a;
        Rect copy = b;
        EXPECT_EQ(Rect_Equals(&self, BoxValue(&Rect_Class, &copy), nullptr), 1);
        EXPECT_EQ(VirtualCall<ManagedBool>(kSlotEquals, BoxValue(&Rect_Class, &self), BoxValue(&Rect_Class, &copy)), 1);

        const Rect zero{0.0f, 0.0f, 0.0f, 0.0f};
        const Rect negativeZero{-0.0f, 0.0f, -0.0f, 0.0f};
        EXPECT_EQ(Rect_op_Equality(nullptr, zero, negativeZero, nullptr), 1);
        EXPECT_EQ(Rect_op_Inequality(nullptr, zero, negativeZero, nullptr), 0);
        const Rect other{0.0f, 0.0f, 0.0f, 1.0f};
        EXPECT_EQ(Rect_op_Equality(nullptr, zero, other, nullptr), 0);
        EXPECT_EQ(Rect_op_Inequality(nullptr, zero, other, nullptr), 1);
        Rect z = zero;
        Rect o = other;
        EXPECT_EQ(Rect_Equals(&z, BoxValue(&Rect_Class, &o), nullptr), 0);
        Vector4 sameBytes{0.0f, 0.0f, 0.0f, 0.0f};
        EXPECT_EQ(Rect_Equals(&z, BoxValue(&Vector4_Class, &sameBytes), nullptr), 0);
        EXPECT_EQ(Rect_Equals(&z, nullptr, nullptr), 0);
    }

    TEST(RectMath, HashTakesXWidthYHeightInThatOrder)
    {
        struct Case
        {
            Rect r;
            uint32_t hash;
        };
        const Case cases[] = {
            {{0.0f, 0.0f, 0.0f, 0.0f}, 0u},
            {{-0.0f, 0.0f, 0.0f, 0.0f}, 0x80000000u},
            // The width is shifted left, the y right (arithmetically), the height right by one.
            {{0.0f, 0.0f, 1.0f, 0.0f}, 0xFE000000u},
            {{0.0f, 1.0f, 0.0f, 0.0f}, 0x0FE00000u},
            {{0.0f, -0.0f, 0.0f, 0.0f}, 0xE0000000u},
            {{0.0f, 0.0f, 0.0f, 1.0f}, 0x1FC00000u},
        };
        for (const Case& c : cases)
        {
            Rect r = c.r;
            EXPECT_EQ(static_cast<uint32_t>(Rect_GetHashCode(&r, nullptr)), c.hash);
            EXPECT_EQ(static_cast<uint32_t>(VirtualCall<int32_t>(kSlotGetHashCode, BoxValue(&Rect_Class, &r))), c.hash);
        }
    }

    TEST(RectMath, ToStringFormatsTheFieldsInOrder)
    {
        Rect r{1.5f, -2.0f, 30.0f, 0.25f};
        const std::string text = Utf8(VirtualCall<ManagedString*>(kSlotToString, BoxValue(&Rect_Class, &r)));
        EXPECT_EQ(text, "(x:1.50, y:-2.00, width:30.00, height:0.25)");
    }
}
