// The wind sources behind tree wind: spherical zones felt only by bounds inside their radius and
// blowing toward the top of those bounds, directional zones along their transform's z axis, sums
// over the list by mode, and the manager's global and local winds built from them.
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "Runtime/Graphics/Renderers/TreeWind.h"
#include "tests/Graphics/Renderers/RendererTestSupport.h"

namespace
{
struct SourceSpec
{
    int32_t mode;
    Vector3f position;
    float yawDegrees;  // rotation about y: 90 turns the z axis onto +x
    float radius, strength;
};

class TreeWindSources : public RendererTest::RendererFixture
{
protected:
    void TearDown() override
    {
        m_Sources.clear();
        CleanupWindSources();
        RendererFixture::TearDown();
    }
    void Add(const SourceSpec& spec)
    {
        Transform& transform = *Make({}).QueryComponent<Transform>();
        const float half = spec.yawDegrees * 3.14159265f / 360.0f;
        transform.SetPositionAndRotation(spec.position, Quaternionf(0.0f, std::sin(half), 0.0f, std::cos(half)));
        m_Sources.push_back(std::make_unique<WindSource>());
        WindSource& source = *m_Sources.back();
        source.mode = spec.mode;
        source.radius = spec.radius;
        source.mainStrength = spec.strength;
        source.transform = &transform;
        AddWindSource(source);
    }
    std::vector<std::unique_ptr<WindSource>> m_Sources;
};

void ExpectNearVector(const Vector3f& a, const Vector3f& b, const char* what)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(a[k], b[k], 1e-5f) << what << " component " << k;
}

TEST_F(TreeWindSources, SumsBlowingSourcesOfOneMode)
{
    const AABB nearBox(Vector3f(3, 0, 0), Vector3f(1, 1, 1));  // 2 units from the origin
    const AABB farBox(Vector3f(10, 0, 0), Vector3f(1, 1, 1));   // 9 units from the origin
    const float toTop = 2.0f / std::sqrt(10.0f);                 // strength 2 toward (3, 1, 0)
    const struct
    {
        const char* what;
        std::vector<SourceSpec> sources;
        AABB bounds;
        int32_t mode;
        Vector3f expected;
    } cases[] = {
        {"spherical zone reaching the bounds", {{WindSource::kSpherical, Vector3f(0, 0, 0), 0, 5, 2}}, nearBox,
         WindSource::kSpherical, Vector3f(3 * toTop, toTop, 0)},
        {"spherical zone out of range", {{WindSource::kSpherical, Vector3f(0, 0, 0), 0, 5, 2}}, farBox,
         WindSource::kSpherical, Vector3f(0, 0, 0)},
        {"directional zone along its turned z axis", {{WindSource::kDirectional, Vector3f(50, 0, 0), 90, 1, 3}}, farBox,
         WindSource::kDirectional, Vector3f(3, 0, 0)},
        {"two directional zones sum",
         {{WindSource::kDirectional, Vector3f(0, 0, 0), 0, 1, 1}, {WindSource::kDirectional, Vector3f(0, 0, 0), 90, 1, 2}}, farBox,
         WindSource::kDirectional, Vector3f(2, 0, 1)},
        {"only the asked mode counts",
         {{WindSource::kSpherical, Vector3f(0, 0, 0), 0, 50, 4}, {WindSource::kDirectional, Vector3f(0, 0, 0), 0, 1, 1}}, nearBox,
         WindSource::kDirectional, Vector3f(0, 0, 1)},
    };
    for (const auto& c : cases)
    {
        m_Sources.clear();
        for (const SourceSpec& spec : c.sources)
            Add(spec);
        ExpectNearVector(SumWindSources(c.bounds, c.mode), c.expected, c.what);
    }
    m_Sources.clear();
    EXPECT_EQ(GetWindSources().next, &GetWindSources()) << "destroyed sources leave the list";
}

// The manager blows the directional sum at every tree and adds the spherical zones that reach a
// local record's bounds; the global sum is taken once per pass.
TEST_F(TreeWindSources, TheManagerFeedsGlobalAndLocalWind)
{
    InitializeTreeWind();
    TreeWindManager& manager = *GetTreeWindManager();
    Add({WindSource::kDirectional, Vector3f(0, 0, 0), 90, 1, 0.25f});
    Add({WindSource::kSpherical, Vector3f(0, 0, 0), 0, 5, 0.5f});
    TreeWind tree;
    tree.strengthResponse = tree.directionResponse = 1.0f;
    manager.m_Entries = {{&tree, true}};
    TreeLocalWind* local = manager.CreateLocalWind(AABB(Vector3f(0, 3, 0), Vector3f(1, 1, 1)));
    ASSERT_NE(local, nullptr);
    local->updateRequested = true;
    manager.AdvanceAll(1.0);
    ExpectNearVector(manager.GetGlobalWind(), Vector3f(0.25f, 0, 0), "global wind");
    EXPECT_EQ(tree.targetStrength, 0.25f);
    ExpectNearVector(tree.targetDirection, Vector3f(1, 0, 0), "tree direction");
    // The local record feels the sphere blowing up toward the top of its bounds as well.
    const Vector3f expected = Vector3f(0.25f, 0, 0) + Vector3f(0, 0.5f, 0);
    EXPECT_NEAR(local->wind.targetStrength, Magnitude(expected), 1e-6f);
    ExpectNearVector(local->wind.targetDirection, expected / Magnitude(expected), "local direction");
    EXPECT_FALSE(local->updateRequested);
    // A source added after the pass changes nothing until the next pass.
    Add({WindSource::kDirectional, Vector3f(0, 0, 0), 0, 1, 1});
    ExpectNearVector(manager.GetGlobalWind(), Vector3f(0.25f, 0, 0), "cached for the pass");
    manager.AdvanceAll(2.0);
    ExpectNearVector(manager.GetGlobalWind(), Vector3f(0.25f, 0, 1), "next pass");
    manager.DestroyLocalWind(local);
    EXPECT_TRUE(manager.GetLocalWinds().empty());
    // The two layouts of the wind properties hash apart.
    EXPECT_NE(GetTreeWindPropertyLayoutHash(false), GetTreeWindPropertyLayoutHash(true));
    CleanupTreeWind();
    EXPECT_EQ(GetTreeWindManager(), nullptr);
}
}
