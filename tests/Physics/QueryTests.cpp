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
