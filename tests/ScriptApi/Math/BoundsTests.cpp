// VexelEngine.Bounds: size, corners and their setters through SetMinMax, Encapsulate with its
// NaN rules, Equals and the hash over the Vector3 members, and the text conversion.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/Bounds.h"
#include "tests/ScriptApi/Objects/ObjectTestSupport.h"

using namespace VexelEngine;
using ObjectTests::Utf8;

namespace
{
    bool Is(const Vector3& v, float x, float y, float z)
    {
        return v.x == x && v.y == y && v.z == z;
    }

    Bounds Make(Vector3 center, Vector3 size)
    {
        Bounds b{};
        Bounds_ctor(&b, center, size, nullptr);
        return b;
    }

    TEST(BoundsMath, CornersSizeAndEncapsulate)
    {
        Bounds b = Make({0.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 6.0f});
        EXPECT_TRUE(Is(b.extents, 1.0f, 2.0f, 3.0f));
        EXPECT_TRUE(Is(Bounds_get_size(&b, nullptr), 2.0f, 4.0f, 6.0f));
        EXPECT_TRUE(Is(Bounds_get_min(&b, nullptr), -1.0f, -2.0f, -3.0f));
        EXPECT_TRUE(Is(Bounds_get_max(&b, nullptr), 1.0f, 2.0f, 3.0f));

        Bounds_Encapsulate(&b, Vector3{5.0f, 0.0f, 0.0f}, nullptr);
        EXPECT_TRUE(Is(b.center, 2.0f, 0.0f, 0.0f));
        EXPECT_TRUE(Is(b.extents, 3.0f, 2.0f, 3.0f));
        // A point inside changes nothing.
        Bounds_Encapsulate(&b, Vector3{0.0f, 1.0f, -1.0f}, nullptr);
        EXPECT_TRUE(Is(b.center, 2.0f, 0.0f, 0.0f) && Is(b.extents, 3.0f, 2.0f, 3.0f));

        Bounds_Encapsulate_Bounds(&b, Make({0.0f, 10.0f, 0.0f}, {2.0f, 2.0f, 2.0f}), nullptr);
        EXPECT_TRUE(Is(Bounds_get_min(&b, nullptr), -1.0f, -2.0f, -3.0f));
        EXPECT_TRUE(Is(Bounds_get_max(&b, nullptr), 5.0f, 11.0f, 3.0f));

        Bounds_set_max(&b, Vector3{1.0f, 2.0f, 3.0f}, nullptr);
        EXPECT_TRUE(Is(b.center, 0.0f, 0.0f, 0.0f) && Is(b.extents, 1.0f, 2.0f, 3.0f));
        // Nothing reorders the corners: a minimum above the maximum gives negative extents.
        Bounds_set_min(&b, Vector3{3.0f, 2.0f, 3.0f}, nullptr);
        EXPECT_TRUE(Is(b.extents, -1.0f, 0.0f, 0.0f));
        EXPECT_TRUE(Is(b.center, 2.0f, 2.0f, 3.0f));
    }

    TEST(BoundsMath, EncapsulateSpreadsANaNOfThePointButReplacesOneOfTheBox)
    {
        const float nan = std::nanf("");
        Bounds b = Make({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
        Bounds_Encapsulate(&b, Vector3{nan, 0.0f, 0.0f}, nullptr);
        EXPECT_TRUE(std::isnan(Bounds_get_min(&b, nullptr).x));
        EXPECT_TRUE(std::isnan(Bounds_get_max(&b, nullptr).x));
        EXPECT_EQ(Bounds_get_min(&b, nullptr).y, -1.0f);

        Bounds broken{};
        broken.center = Vector3{nan, 0.0f, 0.0f};
        broken.extents = Vector3{1.0f, 1.0f, 1.0f};
        Bounds_Encapsulate(&broken, Vector3{4.0f, 0.0f, 0.0f}, nullptr);
        EXPECT_TRUE(Is(Bounds_get_min(&broken, nullptr), 4.0f, -1.0f, -1.0f));
        EXPECT_TRUE(Is(Bounds_get_max(&broken, nullptr), 4.0f, 1.0f, 1.0f));
    }

    TEST(BoundsMath, EqualsHashAndText)
    {
        const float nan = std::nanf("");
        Bounds a = Make({1.0f, nan, 3.0f}, {2.0f, 2.0f, 2.0f});
        Bounds copy = a;
        EXPECT_EQ(Bounds_Equals(&a, BoxValue(&Bounds_Class, &copy), nullptr), 1);
        Bounds otherExtents = a;
        otherExtents.extents.z = 5.0f;
        EXPECT_EQ(Bounds_Equals(&a, BoxValue(&Bounds_Class, &otherExtents), nullptr), 0);
        EXPECT_EQ(Bounds_Equals(&a, BoxValue(&Vector3_Class, &a.center), nullptr), 0);
        EXPECT_EQ(Bounds_Equals(&a, nullptr, nullptr), 0);
        ManagedObjectHeader* box = BoxValue(&Bounds_Class, &a);
        EXPECT_EQ(VirtualCall<ManagedBool>(kSlotEquals, box, BoxValue(&Bounds_Class, &copy)), 1);

        const int32_t expected = Vector3_GetHashCode(&a.center, nullptr) ^ static_cast<int32_t>(static_cast<uint32_t>(Vector3_GetHashCode(&a.extents, nullptr)) << 2);
        EXPECT_EQ(Bounds_GetHashCode(&a, nullptr), expected);
        EXPECT_EQ(VirtualCall<int32_t>(kSlotGetHashCode, box), expected);

        const std::string text = Utf8(VirtualCall<ManagedString*>(kSlotToString, box));
        EXPECT_EQ(text, "Center: " + Utf8(Vector3_ToString(&a.center, nullptr)) + ", Extents: " + Utf8(Vector3_ToString(&a.extents, nullptr)));
    }
}
