#include <cmath>
#include <functional>
#include <limits>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "ScriptApi/Physics/Physics2D.h"
#include "tests/Physics2D/Physics2DTestSupport.h"

using namespace VexelEngine;

namespace
{
template<class F> ManagedException* Raised(F call)
{
    try
    {
        call();
    }
    catch (const KavrelExceptionWrapper& wrapper)
    {
        return wrapper.exception;
    }
    return nullptr;
}
constexpr float kInf = std::numeric_limits<float>::infinity();
} // namespace

TEST(Queries2D, OverlapPointAllFromScriptsSortsByDepthAndAnswersEmptyArrays)
{
    World2D world;
    GameObject& far = world.NewObject("far", Vector3f(0, 0, 2));
    BoxCollider2D& farBox = world.AddBox(far, Vector2f(2, 2));
    GameObject& near = world.NewObject("near", Vector3f(0, 0, -1));
    BoxCollider2D& nearBox = world.AddBox(near, Vector2f(2, 2));

    ManagedArray* all = Physics2D_OverlapPointAll(nullptr, Vector2{0.5f, 0.5f}, -1, nullptr);
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->GetLength(), 2);
    EXPECT_EQ(ScriptingArrayGetRef(all, 0), GetManagedWrapper(&nearBox));
    EXPECT_EQ(ScriptingArrayGetRef(all, 1), GetManagedWrapper(&farBox));
    EXPECT_EQ(reinterpret_cast<ScriptingObject>(Physics2D_OverlapPoint(nullptr, Vector2{0.5f, 0.5f}, -1, nullptr)), GetManagedWrapper(&nearBox));

    ManagedArray* none = Physics2D_OverlapPointAll(nullptr, Vector2{10, 10}, -1, nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetLength(), 0);
    EXPECT_EQ(Physics2D_OverlapPoint(nullptr, Vector2{10, 10}, -1, nullptr), nullptr);
    // A layer mask without the colliders' layer finds nothing.
    EXPECT_EQ(Physics2D_OverlapPointAll(nullptr, Vector2{0.5f, 0.5f}, 0, nullptr)->GetLength(), 0);
}

TEST(Queries2D, RayStartingInsideABoxReportsItFirstWithTheOppositeNormal)
{
    World2D world;
    GameObject& inside = world.NewObject("inside");
    BoxCollider2D& box = world.AddBox(inside, Vector2f(2, 2));
    GameObject& ahead = world.NewObject("ahead", Vector3f(5, 0, 0));
    BoxCollider2D& wall = world.AddBox(ahead);
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    Raycast2DQuery query(Vector2f(0, 0), Vector2f(10, 0), ~0u, -kInf, kInf, hits);
    ASSERT_EQ(query.Run(false), 2);
    EXPECT_EQ(hits[0].collider, &box);
    EXPECT_EQ(hits[0].fraction, 0);
    EXPECT_FLOAT_EQ(hits[0].normal.x, -1);
    EXPECT_EQ(hits[1].collider, &wall);
    EXPECT_NEAR(hits[1].point.x, 4.5f, 0.02f);

    world.settings().SetQueriesStartInColliders(false);
    ASSERT_EQ(query.Run(false), 1);
    EXPECT_EQ(hits[0].collider, &wall);
    // The camera ray always starts in colliders.
    RaycastHit2D hit;
    ASSERT_TRUE(world.manager().RaycastFromCamera(Vector3f(0.5f, 0, -10), Vector3f(0, 0, 1), ~0u, hit, kInf));
    EXPECT_EQ(hit.collider, &box);
    EXPECT_FALSE(world.manager().RaycastFromCamera(Vector3f(0.5f, 0, -10), Vector3f(1, 0, 0), ~0u, hit, kInf));
}

TEST(Queries2D, CircleCastsBelowTheSmallestRadiusFindNothing)
{
    World2D world;
    GameObject& go = world.NewObject("wall", Vector3f(3, 0, 0));
    BoxCollider2D& wall = world.AddBox(go);
    ParticleSegment2D segments[2] = {{7, Vector3f(0, 0, 1), Vector3f(6, 0, 1), 0.00005f}, {8, Vector3f(0, 0, 1), Vector3f(6, 0, 1), 0.25f}};
    ParticleHit2D hits[2] = {};
    ASSERT_EQ(world.manager().CastParticleSegments(segments, 2, hits, ~0u, 2), 1);
    EXPECT_EQ(hits[0].identifier, 8);
    EXPECT_EQ(hits[0].colliderInstanceID, wall.GetInstanceID());
    EXPECT_NEAR(hits[0].normal.x, -1, 1e-4f);
    EXPECT_NEAR(hits[0].point.x, 2.5f - 0.01f, 0.02f);
    EXPECT_FLOAT_EQ(hits[0].point.z, 1);
}

TEST(Queries2D, ColliderSettersOnADestroyedColliderRaiseNullReference)
{
    World2D world;
    GameObject& go = world.NewObject("box");
    BoxCollider2D& box = world.AddBox(go);
    auto* managed = reinterpret_cast<BoxCollider2D_Instance*>(GetManagedWrapper(&box));
    ASSERT_NE(managed, nullptr);
    Collider2D_set_isTrigger(managed, 1, nullptr);
    EXPECT_TRUE(box.GetIsTrigger());
    world.Destroy(go);
    const std::function<void()> calls[] = {
        [&] { Collider2D_set_isTrigger(managed, 0, nullptr); },
        [&] { Collider2D_set_offset(managed, Vector2{1, 1}, nullptr); },
        [&] { BoxCollider2D_set_size(managed, Vector2{2, 2}, nullptr); },
        [&] { Collider2D_set_isTrigger(nullptr, 0, nullptr); },
    };
    for (const std::function<void()>& call : calls)
    {
        ManagedException* raised = Raised(call);
        ASSERT_NE(raised, nullptr);
        EXPECT_EQ(raised->klass, &NullReferenceException_Class);
    }
}
