// VexelEngine.Plane: construction from a normal and a point or distance, or from three points,
// the signed distance to a point, and the ray intersection with its parallel, behind and NaN cases.
#include <gtest/gtest.h>
#include <cmath>
#include "ScriptApi/Math/Plane.h"

using namespace VexelEngine;

namespace
{
    bool Is(const Vector3& v, float x, float y, float z)
    {
        return v.x == x && v.y == y && v.z == z;
    }

    TEST(PlaneMath, ConstructionNormalisesAndKeepsTheSignedDistance)
    {
        Plane p{};
        Plane_ctor(&p, Vector3{0.0f, 2.0f, 0.0f}, Vector3{0.0f, 3.0f, 0.0f}, nullptr);
        EXPECT_TRUE(Is(Plane_get_normal(&p, nullptr), 0.0f, 1.0f, 0.0f));
        EXPECT_EQ(Plane_get_distance(&p, nullptr), -3.0f);
        EXPECT_EQ(Plane_GetDistanceToPoint(&p, Vector3{7.0f, 3.0f, -2.0f}, nullptr), 0.0f);
        EXPECT_EQ(Plane_GetDistanceToPoint(&p, Vector3{0.0f, 5.0f, 0.0f}, nullptr), 2.0f) << "positive on the normal's side";
        EXPECT_EQ(Plane_GetDistanceToPoint(&p, Vector3{0.0f, 0.0f, 0.0f}, nullptr), -3.0f);

        Plane_ctor_Distance(&p, Vector3{0.0f, 0.0f, -5.0f}, 4.0f, nullptr);
        EXPECT_TRUE(Is(p.normal, 0.0f, 0.0f, -1.0f));
        EXPECT_EQ(p.distance, 4.0f) << "kept as given";

        // Counter-clockwise seen from +z: the normal points to +z.
        Plane_Set3Points(&p, Vector3{0.0f, 0.0f, 2.0f}, Vector3{1.0f, 0.0f, 2.0f}, Vector3{0.0f, 1.0f, 2.0f}, nullptr);
        EXPECT_TRUE(Is(p.normal, 0.0f, 0.0f, 1.0f));
        EXPECT_EQ(p.distance, -2.0f);
        Plane_Set3Points(&p, Vector3{1.0f, 1.0f, 1.0f}, Vector3{2.0f, 2.0f, 2.0f}, Vector3{3.0f, 3.0f, 3.0f}, nullptr);
        EXPECT_TRUE(Is(p.normal, 0.0f, 0.0f, 0.0f)) << "collinear points";
        EXPECT_EQ(p.distance, 0.0f);
    }

    TEST(PlaneMath, RaycastTable)
    {
        Plane ground{};
        Plane_ctor(&ground, Vector3{0.0f, 1.0f, 0.0f}, Vector3{0.0f, 0.0f, 0.0f}, nullptr);
        const float nan = std::nanf("");
        struct Case
        {
            const char* what;
            Ray ray;
            bool hit;
            float enter;  // NaN: expect NaN
        };
        const Case cases[] = {
            {"down onto the plane", {{0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, true, 5.0f},
            {"slanted", {{0.0f, 3.0f, 0.0f}, {0.6f, -0.8f, 0.0f}}, true, 3.75f},
            {"away from the plane", {{0.0f, 5.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}, false, -5.0f},
            {"parallel", {{0.0f, 5.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}, false, 0.0f},
            {"origin on the plane", {{1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, false, -0.0f},
            {"NaN origin", {{0.0f, nan, 0.0f}, {0.0f, -1.0f, 0.0f}}, false, nan},
        };
        for (const Case& c : cases)
        {
            float enter = 123.0f;
            EXPECT_EQ(Plane_Raycast(&ground, c.ray, &enter, nullptr) != 0, c.hit) << c.what;
            if (std::isnan(c.enter))
                EXPECT_TRUE(std::isnan(enter)) << c.what;
            else
                EXPECT_FLOAT_EQ(enter, c.enter) << c.what;
        }
    }
}
