#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "tests/Physics2D/Physics2DTestSupport.h"

TEST(World2D, DeepBodiesStepInTheLastDepthListAfterTheirParents)
{
    World2D world;
    GameObject* parent = &world.NewObject("root");
    for (int i = 0; i < 70; ++i)
        parent = &world.NewObject("link", Vector3f(0, 0, 0), parent);
    Rigidbody2D& deep = world.AddBody(*parent);
    EXPECT_EQ(world.manager().GetDepthListIndex(deep), 63);

    // A child body follows its parent's written pose in the same step.
    GameObject& top = world.NewObject("top", Vector3f(0, 10, 0));
    Rigidbody2D& topBody = world.AddBody(top);
    world.AddBox(top);
    GameObject& child = world.NewObject("child", Vector3f(3, 10, 0), &top);
    Rigidbody2D& childBody = world.AddBody(child);
    childBody.SetIsKinematic(true);
    world.AddBox(child);
    EXPECT_EQ(world.manager().GetDepthListIndex(topBody), 0);
    EXPECT_EQ(world.manager().GetDepthListIndex(childBody), 1);
    world.Step(5);
    const float fallen = top.GetTransform().GetPosition().y;
    EXPECT_LT(fallen, 10);
    // The kinematic child follows the parent's transform write during the step.
    EXPECT_NEAR(childBody.GetBody()->GetPosition().y, fallen, 1e-4f);
}

TEST(World2D, AsleepBodiesAreNotWrittenAndAnEmptyWorldIsRemade)
{
    World2D world;
    GameObject& go = world.NewObject("sleeper", Vector3f(0, 4, 0));
    world.AddBox(go);
    Rigidbody2D& body = world.AddBody(go);
    body.SetSleeping(true);
    // The body moves under the transform's feet; asleep, the step leaves the transform alone.
    body.GetBody()->SetTransform(b2Vec2(7, 7), 0);
    body.SetSleeping(true);
    world.Step();
    EXPECT_FLOAT_EQ(go.GetTransform().GetPosition().x, 0);

    b2World* before = Physics2DWorld::GetWorld();
    Physics2DWorld::ResetIfEmpty();
    EXPECT_EQ(Physics2DWorld::GetWorld(), before) << "a world with bodies stays";
    world.Destroy(go);
    world.settings().SetGravity(Vector2f(0, -2));
    Physics2DWorld::ResetIfEmpty();
    ASSERT_NE(Physics2DWorld::GetWorld(), nullptr);
    EXPECT_FLOAT_EQ(Physics2DWorld::GetWorld()->GetGravity().y, -2);
    EXPECT_EQ(Physics2DWorld::GetWorld()->GetBodyCount(), 1);
}

TEST(World2D, ComponentsOutliveADestroyedWorldSafely)
{
    World2D world;
    GameObject& go = world.NewObject("body", Vector3f(0, 1, 0));
    BoxCollider2D& box = world.AddBox(go);
    Rigidbody2D& body = world.AddBody(go);
    body.SetConstraints(Rigidbody2D::kFreezePositionX);
    Physics2DWorld::Destroy();
    EXPECT_EQ(body.GetBody(), nullptr);
    EXPECT_EQ(body.GetFreezeJoint(0), nullptr);
    EXPECT_TRUE(box.GetFixtures().empty());
    // Changes and destruction afterwards touch no freed Box2D object.
    box.SetOffset(Vector2f(1, 0));
    body.SetMass(2);
    Physics2DWorld::Create(Vector2f(0, -9.81f));
    world.Destroy(go);
}
