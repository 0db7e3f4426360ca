#include "Runtime/Foundation/Math/AABB.h"
#include <limits>
#include "Runtime/Foundation/Math/MathUtility.h"
#include "tests/Foundation/Math/MathTestHelpers.h"

namespace
{
Quaternionf AboutZ(float angle) { return Quaternionf(0, 0, std::sin(angle / 2), std::cos(angle / 2)); }
}

TEST(AABB, TransformBy90DegreesSwapsExtents)
{
    AABB box(Vector3f(1, 2, 3), Vector3f(4, 1, 2));
    Matrix4x4f m;
    m.SetTR(Vector3f(10, 0, 0), AboutZ(kPI / 2));
    for (int variant = 0; variant < 3; ++variant)
    {
        AABB out;
        if (variant == 0)
            TransformAABB(box, m, out);
        else if (variant == 1)
            TransformAABBSlow(box, m, out);
        else
            TransformAABBByPose(box, Vector3f(10, 0, 0), AboutZ(kPI / 2), out);
        EXPECT_TRUE(Vector3Near(out.m_Center, {8, 1, 3}, 1e-5f)) << variant;
        EXPECT_TRUE(Vector3Near(out.m_Extent, {1, 4, 2}, 1e-5f)) << variant;
    }
    AABB back;
    InverseTransformAABBByPose(AABB(Vector3f(8, 1, 3), Vector3f(1, 4, 2)), Vector3f(10, 0, 0), AboutZ(kPI / 2), back);
    EXPECT_TRUE(Vector3Near(back.m_Center, box.m_Center, 1e-5f));
    EXPECT_TRUE(Vector3Near(back.m_Extent, box.m_Extent, 1e-5f));
}

TEST(AABB, ExtentRuleIsConservativeAndSlowFormIsExact)
{
    AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    Matrix4x4f m;
    m.SetTRS(Vector3f(0, 0, 0), AboutZ(kPI / 4), Vector3f(1, 1, 1));
    AABB fast, slow;
    TransformAABB(box, m, fast);
    TransformAABBSlow(box, m, slow);
    EXPECT_NEAR(fast.m_Extent.x, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(slow.m_Extent.x, std::sqrt(2.0f), 1e-5f);

    // A point box stays a point at the transformed centre.
    AABB point(Vector3f(1, 0, 0), Vector3f(0, 0, 0));
    TransformAABB(point, m, fast);
    EXPECT_EQ(fast.m_Extent, Vector3f(0, 0, 0));
    EXPECT_TRUE(Vector3Near(fast.m_Center, {0.70710677f, 0.70710677f, 0}, 1e-6f));

    MinMaxAABB mm(Vector3f(-1, -2, -3), Vector3f(1, 2, 3)), out;
    Matrix4x4f t;
    t.SetTranslate(Vector3f(1, 1, 1));
    TransformMinMaxAABB(mm, t, out);
    EXPECT_EQ(out.m_Min, Vector3f(0, -1, -2));
    EXPECT_EQ(out.m_Max, Vector3f(2, 3, 4));
}

TEST(AABB, CornersDistanceAndContainment)
{
    AABB box(Vector3f(0, 0, 0), Vector3f(1, 2, 3));
    Vector3f corners[8];
    GetAABBCorners(box, corners);
    EXPECT_EQ(corners[0], Vector3f(-1, -2, -3));
    EXPECT_EQ(corners[1], Vector3f(1, -2, -3));
    EXPECT_EQ(corners[6], Vector3f(-1, 2, 3));
    EXPECT_EQ(corners[7], Vector3f(1, 2, 3));
    GetMinMaxAABBCorners(MinMaxAABB(box), corners);
    EXPECT_EQ(corners[2], Vector3f(1, 2, -3));
    EXPECT_EQ(corners[3], Vector3f(-1, 2, -3));
    EXPECT_EQ(corners[7], Vector3f(-1, 2, 3));

    EXPECT_EQ(SqrDistanceToAABB(Vector3f(3, 0, 0), box), 4.0f);
    EXPECT_EQ(SqrDistanceToAABB(Vector3f(0.5f, -1, 2), box), 0.0f);
    EXPECT_EQ(SqrDistanceToAABB(Vector3f(-2, -3, 0), box), 2.0f);

    EXPECT_TRUE(IsAABBInsideAABB(box, box));
    EXPECT_TRUE(IsAABBInsideAABB(AABB(Vector3f(0.5f, 0, 0), Vector3f(0.5f, 1, 1)), box));
    EXPECT_FALSE(IsAABBInsideAABB(AABB(Vector3f(0.6f, 0, 0), Vector3f(0.5f, 1, 1)), box));
    EXPECT_FALSE(IsAABBInsideAABB(box, AABB::zero));
}

TEST(AABB, IntersectsAnyAndBoundsOfBoxes)
{
    const AABB boxes[] = {AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), AABB(Vector3f(10, 0, 0), Vector3f(1, 1, 1))};
    struct Case
    {
        MinMaxAABB box;
        bool hits;
    };
    const Case cases[] = {
        {MinMaxAABB(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(3, 3, 3)), true},   // overlaps the first
        {MinMaxAABB(Vector3f(1, -1, -1), Vector3f(2, 1, 1)), true},          // touches a face
        {MinMaxAABB(Vector3f(4, 4, 4), Vector3f(2, 2, 2)), false},           // corners given the wrong way round, apart
        {MinMaxAABB(Vector3f(12, 1, 1), Vector3f(8.5f, -1, -1)), true},      // the wrong way round, over the second
        {MinMaxAABB(Vector3f(1.01f, 0, 0), Vector3f(8.99f, 0, 0)), false},  // between them
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntersectsAnyAABB(c.box, boxes, 2), c.hits) << c.box.m_Min.x << " " << c.box.m_Max.x;
    EXPECT_FALSE(IntersectsAnyAABB(cases[0].box, boxes, 0));

    const MinMaxAABB records[] = {MinMaxAABB(Vector3f(0, 5, -1), Vector3f(1, 6, 0)), MinMaxAABB(Vector3f(-2, 7, 3), Vector3f(-3, 4, 2))};
    const MinMaxAABB bounds = CalculateBoundsOfAABBs(records, 2);
    EXPECT_EQ(bounds.m_Min, Vector3f(-3, 4, -1));
    EXPECT_EQ(bounds.m_Max, Vector3f(1, 7, 3));
    const MinMaxAABB none = CalculateBoundsOfAABBs(nullptr, 0);
    const float infinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(none.m_Min, Vector3f(infinity, infinity, infinity));
    EXPECT_EQ(none.m_Max, Vector3f(-infinity, -infinity, -infinity));
}
