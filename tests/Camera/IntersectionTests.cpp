#include <gtest/gtest.h>
#include "Runtime/Camera/Culling/Intersection.h"

namespace
{
const AABB kUnitBox(Vector3f(0, 0, 0), Vector3f(1, 1, 1));

TEST(Intersection, BoxAgainstPlanesCountsAndMasks)
{
    // Plane 0 and 2 keep the box, plane 1 rejects it: only a test of plane 1 fails.
    const Plane planes[3] = {Plane(Vector3f(1, 0, 0), 5), Plane(Vector3f(1, 0, 0), -5), Plane(Vector3f(0, 1, 0), 0)};
    EXPECT_TRUE(IntersectAABBPlanes(kUnitBox, planes, 0));
    EXPECT_FALSE(IntersectAABBPlanes(kUnitBox, planes, 3));
    EXPECT_TRUE(IntersectAABBPlaneMask(kUnitBox, planes, 0));
    EXPECT_TRUE(IntersectAABBPlaneMask(kUnitBox, planes, 5));
    EXPECT_FALSE(IntersectAABBPlaneMask(kUnitBox, planes, 2));
    // Touching a plane exactly is inside; just beyond it is outside.
    const Plane touching(Vector3f(1, 0, 0), 1);
    EXPECT_TRUE(IntersectAABBPlanes(AABB(Vector3f(-2, 0, 0), Vector3f(1, 1, 1)), &touching, 1));
    EXPECT_FALSE(IntersectAABBPlanes(AABB(Vector3f(-2.01f, 0, 0), Vector3f(1, 1, 1)), &touching, 1));
}

TEST(Intersection, OptimizedPlanesRepeatTheLastPlaneAndMatchThePlainTest)
{
    Plane planes[6];
    for (int i = 0; i < 6; ++i)
        planes[i] = Plane(Vector3f(i % 3 == 0 ? 1.0f : 0.0f, i % 3 == 1 ? 1.0f : 0.0f, i % 3 == 2 ? 1.0f : 0.0f), float(i));
    OptimizedPlaneGroup groups[2];
    ASSERT_EQ(PrepareOptimizedCullingPlanes(planes, 6, groups), 8);
    const int expected[4] = {4, 5, 5, 5};
    for (int lane = 0; lane < 4; ++lane)
    {
        EXPECT_EQ(groups[1].d[lane], planes[expected[lane]].distance);
        EXPECT_EQ(groups[1].x[lane], planes[expected[lane]].normal.x);
        EXPECT_EQ(groups[1].y[lane], planes[expected[lane]].normal.y);
    }
    EXPECT_EQ(PrepareOptimizedCullingPlanes(planes, 0, groups), 0);

    // The transposed test agrees with the plain one on boxes around every plane.
    const Plane slanted[5] = {Plane(Normalize(Vector3f(1, 1, 0)), 2), Plane(Normalize(Vector3f(-1, 0.5f, 0)), 3),
                              Plane(Vector3f(0, 0, 1), 4), Plane(Vector3f(0, 0, -1), 4), Plane(Normalize(Vector3f(0, -1, 1)), 1)};
    OptimizedPlaneGroup slantedGroups[2];
    const int lanes = PrepareOptimizedCullingPlanes(slanted, 5, slantedGroups);
    for (float x = -8; x <= 8; x += 0.5f)
        for (float z = -8; z <= 8; z += 0.5f)
        {
            const AABB box(Vector3f(x, 0.3f * x, z), Vector3f(0.5f, 1.0f, 0.25f));
            EXPECT_EQ(IntersectAABBOptimizedPlanes(box, slantedGroups, lanes), IntersectAABBPlanes(box, slanted, 5)) << x << " " << z;
            const Sphere sphere{box.m_Center, 0.75f};
            bool plain = true;
            for (const Plane& p : slanted)
                plain = plain && p.GetDistanceToPoint(sphere.center) >= -sphere.radius;
            EXPECT_EQ(IntersectSphereOptimizedPlanes(sphere, slantedGroups, lanes), plain);
        }
}

TEST(Intersection, BoxesAndSpheres)
{
    const AABB faceTouching(Vector3f(2, 0, 0), Vector3f(1, 1, 1));
    EXPECT_TRUE(IntersectAABBAABB(kUnitBox, faceTouching));
    EXPECT_FALSE(IntersectAABBAABBStrict(kUnitBox, faceTouching));
    EXPECT_TRUE(IntersectAABBAABBStrict(kUnitBox, AABB(Vector3f(1.5f, 0, 0), Vector3f(1, 1, 1))));
    MinMaxAABB overlap;
    EXPECT_TRUE(IntersectionMinMaxAABB(MinMaxAABB(Vector3f(0, 0, 0), Vector3f(2, 2, 2)), MinMaxAABB(Vector3f(1, -1, 1), Vector3f(3, 1, 3)), overlap));
    EXPECT_EQ(overlap.m_Min.y, 0.0f);
    EXPECT_EQ(overlap.m_Max.x, 2.0f);
    EXPECT_FALSE(IntersectMinMaxAABB(MinMaxAABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), MinMaxAABB(Vector3f(2, 0, 0), Vector3f(3, 1, 1))));
    // Closer than the radius, strictly.
    EXPECT_TRUE(IntersectAABBSphere(kUnitBox, Sphere{Vector3f(2.9f, 0, 0), 2.0f}));
    EXPECT_FALSE(IntersectAABBSphere(kUnitBox, Sphere{Vector3f(3, 0, 0), 2.0f}));
}

TEST(Intersection, PlaneDistancesSegmentsAndAreas)
{
    const Plane planes[3] = {Plane(Vector3f(1, 0, 0), -10), Plane(Vector3f(0, 1, 0), -2), Plane(Vector3f(0, 0, 1), 5)};
    EXPECT_FLOAT_EQ(DistanceToPlanesOutside(Vector3f(0, 0, 0), planes, 3), 2.0f);
    EXPECT_EQ(DistanceToPlanesOutside(Vector3f(20, 20, 0), planes, 3), 0.0f);
    Vector3f hit;
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(20, 0, 0), planes[0], hit));
    EXPECT_FLOAT_EQ(hit.x, 10.0f);
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(5, 0, 0), planes[0], hit));
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(0, 5, 0), planes[0], hit));  // parallel
    float t = 0;
    EXPECT_TRUE(IntersectRayPlane(Vector3f(0, 0, 0), Vector3f(1, 0, 0), planes[0], t));
    EXPECT_FLOAT_EQ(t, 10.0f);
    EXPECT_FALSE(IntersectRayPlane(Vector3f(0, 0, 0), Vector3f(-1, 0, 0), planes[0], t));
    EXPECT_EQ(CalculateTriangleArea(Vector3f(1, 2, 3), Vector3f(1, 2, 3), Vector3f(4, 5, 6)), 0.0f);
    EXPECT_FLOAT_EQ(CalculateTriangleArea(Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 3, 0)), 3.0f);
}

TEST(Intersection, FrustumCornersAndSlices)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    Vector3f corners[8];
    GetFrustumCorners(identity, corners);
    EXPECT_EQ(corners[0].x, -1.0f);
    EXPECT_EQ(corners[2].y, 1.0f);
    EXPECT_EQ(corners[6].z, 1.0f);
    Vector3f slice[8];
    GetFrustumSlice(corners, slice, 0.25f, 0.75f);
    EXPECT_FLOAT_EQ(slice[0].z, -0.5f);
    EXPECT_FLOAT_EQ(slice[4].z, 0.5f);
    // w = z + 1 is 0 on the near face: those corners become the origin.
    Matrix4x4f projective = identity;
    projective.Get(3, 2) = 1.0f;
    projective.Get(3, 3) = 1.0f;
    GetFrustumCorners(projective, corners);
    EXPECT_EQ(corners[1].x, 0.0f);
    EXPECT_EQ(corners[1].y, 0.0f);
    EXPECT_FLOAT_EQ(corners[5].x, 0.5f);
}
}
