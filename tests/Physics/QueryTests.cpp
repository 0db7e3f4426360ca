// Scene queries through the manager over the rigid-body world.
#include <cfloat>
#include <cmath>
#include <limits>
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "tests/Physics/PhysicsTestSupport.h"

namespace
{
class Queries : public testing::Test
{
protected:
    PhysicsWorld world{PhysicsKit::kSceneRigidBodyWorld};

    GameObject& Box(const char* name, float x, float size = 1, bool trigger = false, uint32_t layer = 0)
    {
        GameObject& go = world.NewObject(name, Vector3f(x, 0, 0));
        go.SetLayer(layer);
        world.AddBox(go, Vector3f(size, size, size), trigger);
        return go;
    }
    const char* HitName(const Ray& ray, uint32_t mask = ~0u, int mode = 0, float distance = std::numeric_limits<float>::infinity())
    {
        RaycastHit hit;
        if (!world.manager().Raycast(ray, hit, mask, mode, distance))
            return "none";
        return hit.collider->GetGameObject().GetName();
    }
};
const Ray kAlongX(Vector3f(0, 0, 0), Vector3f(1, 0, 0));
} // namespace

TEST_F(Queries, RayStartingInsideABoxMissesItAndHitsTheNext)
{
    Box("inside", 0, 2);
    Box("next", 5, 2);
    RaycastHit hit;
    ASSERT_TRUE(world.manager().Raycast(kAlongX, hit, ~0u, 0, 100));
    EXPECT_STREQ(hit.collider->GetGameObject().GetName(), "next");
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(hit.faceID, -1);
}

TEST_F(Queries, LayerMaskSelectsLayers)
{
    Box("default", 3, 1, false, 0);
    Box("eight", 6, 1, false, 8);
    EXPECT_STREQ(HitName(kAlongX, 0), "none");
    EXPECT_STREQ(HitName(kAlongX, 1u << 8), "eight");
    EXPECT_STREQ(HitName(kAlongX, ~0u), "default");
    EXPECT_FALSE(world.manager().RaycastTest(kAlongX, 0, 0, 100));
    EXPECT_TRUE(world.manager().RaycastTest(kAlongX, 1u << 8, 0, 100));
}

TEST_F(Queries, TriggerModesFollowTheSettingOrOverrideIt)
{
    Box("trigger", 3, 1, true);
    Box("solid", 6);
    struct Case
    {
        bool queriesHitTriggers;
        int mode;
        const char* expected;
    } cases[] = {{true, 0, "trigger"}, {false, 0, "solid"}, {true, 1, "solid"}, {false, 1, "solid"}, {false, 2, "trigger"}, {true, 2, "trigger"}};
    for (const Case& c : cases)
    {
        world.manager().SetQueriesHitTriggers(c.queriesHitTriggers);
        EXPECT_STREQ(HitName(kAlongX, ~0u, c.mode), c.expected) << c.queriesHitTriggers << " mode " << c.mode;
    }
}

TEST_F(Queries, RaycastAllThrough200BoxesReturns200)
{
    for (int i = 0; i < 200; ++i)
        Box("box", 2.0f + float(i), 0.5f);
    EXPECT_EQ(world.manager().RaycastAll(kAlongX, ~0u, 0, std::numeric_limits<float>::infinity()).size(), 200u);
    EXPECT_EQ(world.manager().RaycastAll(kAlongX, ~0u, 0, 10.0f).size(), 9u); // near faces at 1.75 ... 9.75
}

TEST_F(Queries, SphereHitHasNoFaceAndHugeRaysKeepTheTrueDistance)
{
    GameObject& ball = world.NewObject("ball", Vector3f(10, 0, 0));
    world.Add<SphereCollider>(ball);
    for (float distance : {3.4e38f, FLT_MAX, std::numeric_limits<float>::infinity()})
    {
        RaycastHit hit;
        ASSERT_TRUE(world.manager().Raycast(kAlongX, hit, ~0u, 0, distance)) << distance;
        EXPECT_EQ(hit.faceID, -1);
        EXPECT_NEAR(hit.distance, 9.5f, 1e-3f) << distance;
        EXPECT_NEAR(hit.point.x, 9.5f, 1e-3f);
    }
}

TEST_F(Queries, CapsuleCastReportsTheTravelWithoutNaNForHugeDistances)
{
    Box("wall", 5);
    for (float distance : {100.0f, 3.4e38f})
    {
        RaycastHit hit;
        ASSERT_TRUE(world.manager().CapsuleCast(Vector3f(0, -0.5f, 0), Vector3f(0, 0.5f, 0), 0.5f, Vector3f(1, 0, 0), hit, ~0u, 0, distance));
        EXPECT_FALSE(std::isnan(hit.distance));
        EXPECT_NEAR(hit.distance, 4.0f, 1e-2f) << distance;
        EXPECT_EQ(hit.uv.x, 0.0f);
    }
    RaycastHit hit;
    EXPECT_FALSE(world.manager().CapsuleCast(Vector3f(0, -0.5f, 0), Vector3f(0, 0.5f, 0), 0.5f, Vector3f(-1, 0, 0), hit, ~0u, 0, 100));
}

TEST_F(Queries, TheModuleRaycastReachesTheManager)
{
    GameObject& wall = Box("wall", 5);
    IRaycast* raycast = GetIRaycast();
    ASSERT_NE(raycast, nullptr);
    RaycastHit hit;
    ASSERT_TRUE(raycast->Raycast(kAlongX, ~0u, 0, hit, 100));
    EXPECT_EQ(raycast->GetHitGameObject(hit), &wall);
    std::vector<RaycastHit> hits(1);
    raycast->RaycastAll(kAlongX, ~0u, 0, 100, hits);
    EXPECT_EQ(hits.size(), 2u);
    EXPECT_EQ(raycast->GetHitGameObject(RaycastHit()), nullptr);
}

// Segment casts through a trigger zone, a static wall and a dynamic crate: the nearest non-trigger
// hit per segment, the same in every trigger mode; dynamic shapes only when asked for; a trigger
// takes no place of the shapes collected for a single segment.
TEST_F(Queries, BatchIntersectGivesTheNearestNonTriggerHitPerSegment)
{
    Box("zone", 2, 1, true);
    GameObject& wall = Box("wall", 5);
    GameObject& crate = Box("crate", 8);
    Rigidbody& body = world.Add<Rigidbody>(crate);
    body.SetUseGravity(false);
    const InstanceID wallID = wall.QueryComponent<BoxCollider>()->GetInstanceID();
    const InstanceID crateID = crate.QueryComponent<BoxCollider>()->GetInstanceID();
    const auto segment = [](float x0, float y0, float x1, float y1) {
        BatchedSegment s;
        s.from = Vector3f(x0, y0, 0);
        s.to = Vector3f(x1, y1, 0);
        return s;
    };
    const std::vector<BatchedSegment> segments = {
        segment(0, 0, 10, 0),   // 0: through the zone to the wall
        segment(0, 0, 3, 0),    // 1: through the zone only
        segment(0, 3, 10, 3),   // 2: above everything
        segment(5, 0, 5, 0),    // 3: no length
        segment(7, 0, 9, 0),    // 4: the crate only
        segment(10, 0, 0, 0),   // 5: the crate first, from the other side
    };
    struct Case
    {
        int mode;
        bool dynamic;
        std::vector<std::pair<int, float>> hits; // segment, hit x
    };
    const Case cases[] = {
        {0, false, {{0, 4.5f}, {5, 5.5f}}},
        {1, false, {{0, 4.5f}, {5, 5.5f}}},
        {2, false, {{0, 4.5f}, {5, 5.5f}}},
        {0, true, {{0, 4.5f}, {4, 7.5f}, {5, 8.5f}}},
        {1, true, {{0, 4.5f}, {4, 7.5f}, {5, 8.5f}}},
    };
    IRaycast* raycast = GetIRaycast();
    ASSERT_NE(raycast, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.dynamic ? " with dynamics" : ""));
        std::vector<BatchedSegmentHit> results(segments.size());
        const int count = raycast->BatchIntersect(segments.data(), results.data(), ~0u, c.dynamic, int(segments.size()), c.mode, false);
        ASSERT_EQ(count, int(c.hits.size()));
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ(results[size_t(i)].segment, c.hits[size_t(i)].first);
            EXPECT_NEAR(results[size_t(i)].point.x, c.hits[size_t(i)].second, 1e-3f);
            const bool onCrate = std::fabs(results[size_t(i)].point.x - 8) < 1;
            EXPECT_EQ(results[size_t(i)].collider, onCrate ? crateID : wallID);
            EXPECT_EQ(results[size_t(i)].body, onCrate ? body.GetInstanceID() : wallID);
            EXPECT_NEAR(std::fabs(results[size_t(i)].normal.x), 1.0f, 1e-3f);
        }
    }
    // The layer mask filters as for every query; no segment gives nothing.
    std::vector<BatchedSegmentHit> results(segments.size());
    EXPECT_EQ(raycast->BatchIntersect(segments.data(), results.data(), 0u, true, int(segments.size()), 0, false), 0);
    EXPECT_EQ(raycast->BatchIntersect(segments.data(), results.data(), ~0u, true, 0, 0, false), 0);
    // One segment collects one shape: the zone, whose hits never count, does not take its place.
    for (int mode : {0, 1, 2})
    {
        ASSERT_EQ(raycast->BatchIntersect(segments.data(), results.data(), ~0u, false, 1, mode, false), 1) << mode;
        EXPECT_EQ(results[0].collider, wallID) << mode;
    }
}
