// VexelEngine.Ray: the direction normalised on every store (a zero one stays zero), GetPoint,
// and the text conversion.
#include <gtest/gtest.h>
#include <string>
#include "ScriptApi/Math/Ray.h"
#include "tests/ScriptApi/Objects/ObjectTestSupport.h"

using namespace VexelEngine;
using ObjectTests::Utf8;

namespace
{
    bool Is(const Vector3& v, float x, float y, float z)
    {
        return v.x == x && v.y == y && v.z == z;
    }

    TEST(RayMath, DirectionIsNormalisedWhereverItIsStored)
    {
        Ray ray{};
        Ray_ctor(&ray, Vector3{1.0f, 2.0f, 3.0f}, Vector3{0.0f, 0.0f, 10.0f}, nullptr);
        EXPECT_TRUE(Is(Ray_get_origin(&ray, nullptr), 1.0f, 2.0f, 3.0f));
        EXPECT_TRUE(Is(Ray_get_direction(&ray, nullptr), 0.0f, 0.0f, 1.0f));
        EXPECT_TRUE(Is(Ray_GetPoint(&ray, 5.0f, nullptr), 1.0f, 2.0f, 8.0f));
        EXPECT_TRUE(Is(Ray_GetPoint(&ray, -1.0f, nullptr), 1.0f, 2.0f, 2.0f));

        Ray_set_direction(&ray, Vector3{-3.0f, 0.0f, 4.0f}, nullptr);
        EXPECT_FLOAT_EQ(ray.direction.x, -0.6f);
        EXPECT_FLOAT_EQ(ray.direction.z, 0.8f);
        Ray_set_origin(&ray, Vector3{0.0f, 0.0f, 0.0f}, nullptr);
        EXPECT_TRUE(Is(ray.origin, 0.0f, 0.0f, 0.0f));

        // Too short to normalise: the direction becomes zero and every point is the origin.
        Ray_ctor(&ray, Vector3{4.0f, 5.0f, 6.0f}, Vector3{1e-6f, 0.0f, 0.0f}, nullptr);
        EXPECT_TRUE(Is(ray.direction, 0.0f, 0.0f, 0.0f));
        for (float distance : {0.0f, 1.0f, 1e30f})
            EXPECT_TRUE(Is(Ray_GetPoint(&ray, distance, nullptr), 4.0f, 5.0f, 6.0f)) << distance;
    }

    TEST(RayMath, ToStringNamesOriginAndDirection)
    {
        Ray ray{};
        Ray_ctor(&ray, Vector3{1.0f, 2.0f, 3.0f}, Vector3{0.0f, -2.0f, 0.0f}, nullptr);
        const std::string text = Utf8(VirtualCall<ManagedString*>(kSlotToString, BoxValue(&Ray_Class, &ray)));
        EXPECT_EQ(text, "Origin: " + Utf8(Vector3_ToString(&ray.origin, nullptr)) + ", Dir: " + Utf8(Vector3_ToString(&ray.direction, nullptr)));
    }
}
