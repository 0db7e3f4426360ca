// The renderers' small services: barycentric coordinates (corners, centroid, projection along the
// chosen axis, the plane tie, a degenerate triangle), the billboard view values and their scope,
// and the tree wind's disabled outputs, curve sampling, direction changes and gust starts.
#include <cmath>
#include <gtest/gtest.h>
#include "Runtime/Graphics/Renderers/BarycentricCoordinates.h"
#include "Runtime/Graphics/Renderers/BillboardShaderParams.h"
#include "Runtime/Graphics/Renderers/TreeWind.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"

namespace
{
void ExpectNear(const Vector3f& a, const Vector3f& b, float tolerance = 1e-6f)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(a[k], b[k], tolerance) << k;
}

TEST(BarycentricCoordinates, CornersCentroidAndProjectedPoints)
{
    const Vector3f p0(0, 0, 0), p1(4, 0, 0), p2(0, 4, 0);
    struct Case
    {
        const char* name;
        Vector3f a, b, c, point, expected;
    };
    const float third = 1.0f / 3.0f;
    const Case cases[] = {
        {"p0", p0, p1, p2, p0, Vector3f(1, 0, 0)},
        {"p1", p0, p1, p2, p1, Vector3f(0, 1, 0)},
        {"p2", p0, p1, p2, p2, Vector3f(0, 0, 1)},
        {"centroid", p0, p1, p2, Vector3f(4.0f / 3.0f, 4.0f / 3.0f, 0), Vector3f(third, third, third)},
        {"above the plane z = 0", p0, p1, p2, Vector3f(4.0f / 3.0f, 4.0f / 3.0f, 5), Vector3f(third, third, third)},
        {"outside", p0, p1, p2, Vector3f(8, 0, 0), Vector3f(-1, 2, 0)},
        // |n.x| = |n.y| > |n.z|: projected onto (y, z), so x does not count.
        {"x and y tie", Vector3f(0, 0, 0), Vector3f(1, -1, 0), Vector3f(0, 0, 1), Vector3f(7, -1, 0), Vector3f(0, 1, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectNear(BarycentricCoordinates(c.a, c.b, c.c, c.point), c.expected, 1e-5f);
    }
}

TEST(BarycentricCoordinates, ADegenerateTriangleGivesFiniteWeights)
{
    const Vector3f point(1, 2, 3);
    for (const Vector3f& corner : {Vector3f(5, 5, 5), Vector3f(0, 0, 0)})
    {
        // Three equal corners, and three corners on one line.
        const Vector3f lineEnd = corner + Vector3f(2, 2, 2);
        for (const Vector3f& last : {corner, lineEnd})
        {
            const Vector3f w = BarycentricCoordinates(corner, corner + (last - corner) * 0.5f, last, point);
            for (int k = 0; k < 3; ++k)
                EXPECT_TRUE(std::isfinite(w[k])) << k;
            EXPECT_NEAR(w.x + w.y + w.z, 1.0f, 1e-6f);
        }
    }
}

Vector3f BillboardVector(BuiltinShaderParams& block, int index)
{
    const float* v = block.GetVector(index);
    return Vector3f(v[0], v[1], v[2]);
}

TEST(Billboard, IdentityViewAndAViewStraightDown)
{
    Vector3f tangent, normal;
    float angle = 0.0f;
    EXPECT_FLOAT_EQ(CalculateBillboardProperties(Matrix4x4f(), tangent, normal, angle), 1.5707964f);
    ExpectNear(tangent, Vector3f(-1, 0, 0));
    ExpectNear(normal, Vector3f(0, 0, 1));

    // Forward along -y: the tangent is the matrix's first row, not normalised.
    Matrix4x4f down;
    down.SetBasisTransposed(Vector3f(2, 0, 0), Vector3f(0, 0, 1), Vector3f(0, -1, 0));
    CalculateBillboardProperties(down, tangent, normal, angle);
    ExpectNear(tangent, Vector3f(2, 0, 0));
    ExpectNear(normal, Vector3f(0, 0, -1));
    EXPECT_GE(angle, 0.0f);
    EXPECT_LT(angle, 6.2831855f);
}

TEST(Billboard, TheScopeRestoresOnlyWhatItChanged)
{
    InitializeBillboardShaderParams();
    const int32_t keyword = ShaderKeywordMap::Create("BILLBOARD_FACE_CAMERA_POS");
    BuiltinShaderParams block;
    InitBuiltinParamsBlock(block);
    ShaderKeywordSet keywords;
    SetBillboardShaderParams(keywords, block, false, Matrix4x4f(), Vector3f(1, 2, 3));
    EXPECT_FALSE(keywords.IsEnabled(keyword));
    EXPECT_FLOAT_EQ(block.GetVector(117)[3], 1.5707964f);
    ExpectNear(BillboardVector(block, 117), Vector3f(1, 2, 3));
    {
        BillboardShaderParamsScope unused(keywords, block);
        block.GetVector(115)[0] = 9.0f; // not restored: the scope was never set
    }
    EXPECT_EQ(block.GetVector(115)[0], 9.0f);
    block.GetVector(115)[0] = 0.0f;
    {
        BillboardShaderParamsScope scope(keywords, block);
        Matrix4x4f turned;
        turned.SetBasisTransposed(Vector3f(0, 0, 1), Vector3f(0, 1, 0), Vector3f(-1, 0, 0));
        scope.Set(true, turned, Vector3f(0, 0, 0));
        EXPECT_TRUE(keywords.IsEnabled(keyword));
        ExpectNear(BillboardVector(block, 116), Vector3f(0, 0, -1));
        ExpectNear(BillboardVector(block, 117), Vector3f(0, 0, 0));
    }
    EXPECT_FALSE(keywords.IsEnabled(keyword));
    ExpectNear(BillboardVector(block, 116), Vector3f(-1, 0, 0));
    ExpectNear(BillboardVector(block, 115), Vector3f(0, 0, 1));
    ExpectNear(BillboardVector(block, 117), Vector3f(1, 2, 3));
}

TEST(TreeWind, WindOffWritesTheDisabledOutputs)
{
    TreeWind wind;
    for (Vector4f& v : wind.outputs)
        v = Vector4f(7, 7, 7, 7);
    wind.Advance(false, 3.0);
    EXPECT_EQ(wind.lastTime, 3.0);
    const Vector4f expected[4] = {Vector4f(1, 0, 0, 0), Vector4f(0, 0, 1, 1), Vector4f(0, 0, 1, 0), Vector4f(0, 0, 0, 1)};
    const int indices[4] = {0, 1, 8, 14};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(wind.outputs[indices[i]][k], expected[i][k]) << indices[i] << " " << k;
    EXPECT_EQ(wind.outputs[11].z, 1.0f);
    EXPECT_EQ(wind.outputs[5].x, 0.0f);
}

TEST(TreeWind, CurvesAreSampledBetweenNeighbouringSamples)
{
    TreeWind wind;
    for (int i = 0; i < 10; ++i)
        wind.P[20 + i] = float(i * i);
    EXPECT_FLOAT_EQ(wind.SampleCurve(20, 1.0f), 81.0f);
    EXPECT_FLOAT_EQ(wind.SampleCurve(20, 0.5f), 0.5f * 16.0f + 0.5f * 25.0f);
    EXPECT_FLOAT_EQ(wind.SampleCurve(20, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(wind.SampleCurve(20, 2.0f), 81.0f);
}

TEST(TreeWind, DirectionChangesTakeTheirResponseTimeAndEndAtTheTarget)
{
    TreeWind wind;
    wind.directionResponse = 4.0f;
    wind.currentDirection = Vector3f(1, 0, 0);
    wind.lastTime = 10.0;
    wind.SetWind(Vector3f(-1, 0, 0), 0.0f);
    EXPECT_EQ(wind.directionChangeEnd, 14.0) << "opposite: the full response time";
    ExpectNear(wind.middleDirection, Vector3f(0, 0, 0));
    wind.Advance(true, 20.0);
    ExpectNear(Vector3f(wind.outputs[0].x, wind.outputs[0].y, wind.outputs[0].z), Vector3f(-1, 0, 0));
    EXPECT_EQ(wind.outputs[0].w, 0.0f);

    wind.SetWind(Vector3f(-1, 0, 0), 0.5f); // same direction: only the strength changes
    EXPECT_EQ(wind.directionChangeEnd, 14.0);
    TreeWind same;
    same.directionResponse = 4.0f;
    same.currentDirection = Vector3f(0, 0, 1);
    same.lastTime = 0.0;
    same.targetDirection = Vector3f(1, 0, 0);
    same.SetWind(Vector3f(0, 0, 1), 0.0f);
    EXPECT_EQ(same.directionChangeEnd, 2.0) << "no turn: half the response time";
}

TEST(TreeWind, AGustChanceOf100StartsAGustAtEveryStepWithTime)
{
    struct Case
    {
        float chance;
        double dt;
        bool starts;
    };
    const Case cases[] = {{100.0f, 0.5, true}, {0.0f, 0.5, false}, {100.0f, 0.0, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "chance " << c.chance << " dt " << c.dt);
        for (int step = 0; step < 20; ++step)
        {
            TreeWind wind;
            wind.P[322] = c.chance;
            wind.P[323] = 2.0f; // above 1 - current strength: lowered to it
            wind.P[324] = 2.0f;
            wind.strengthResponse = 1.0f;
            wind.P[327] = wind.P[328] = 1.0f;
            wind.currentStrength = 0.25f;
            const double t = 5.0 + step;
            wind.UpdateGust(t, c.dt);
            EXPECT_EQ(wind.gustStart == t, c.starts) << step;
            if (c.starts)
            {
                EXPECT_DOUBLE_EQ(wind.gustTarget, 0.75);
                EXPECT_GT(wind.gustRiseEnd, t);
                EXPECT_GE(wind.gustFallEnd, wind.gustHoldEnd);
            }
            EXPECT_GE(wind.gust, 0.0f);
            EXPECT_LE(wind.gust, 1.0f);
        }
    }
}

TEST(TreeWind, TheManagerAdvancesOnlyRequestedRecords)
{
    TreeWindManager manager;
    TreeWind asked, idle;
    asked.targetDirection = Vector3f(0, 0, 1);
    manager.m_Entries = {{&asked, true}, {&idle, false}};
    manager.AdvanceAll(2.0);
    EXPECT_FALSE(manager.m_Entries[0].updateRequested);
    EXPECT_EQ(asked.lastTime, 2.0);
    EXPECT_EQ(asked.outputs[0].z, 1.0f) << "no wind: the record's own direction at strength 0";
    EXPECT_EQ(asked.outputs[0].w, 0.0f);
    EXPECT_EQ(idle.lastTime, 2.0);
    EXPECT_EQ(idle.outputs[0].z, 0.0f);
}
}
