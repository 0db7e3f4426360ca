#include <algorithm>
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "tests/Physics2D/Physics2DTestSupport.h"

namespace
{
int Count(const std::vector<std::string>& texts, const std::string& text) { return int(std::count(texts.begin(), texts.end(), text)); }
} // namespace

TEST(Contacts2D, FallingBoxEntersOnceWithNormalsTowardTheReceiver)
{
    World2D world;
    GameObject& ground = world.NewObject("ground");
    world.AddBox(ground, Vector2f(10, 1));
    GameObject& box = world.NewObject("box", Vector3f(0, 1.2f, 0));
    world.AddBox(box);
    world.AddBody(box);
    world.Step(60);

    const std::vector<std::string> enters = Physics2DMessages("OnCollisionEnter2D");
    ASSERT_EQ(enters.size(), 2u);
    EXPECT_EQ(Count(enters, "OnCollisionEnter2D:box:ground"), 1);
    EXPECT_EQ(Count(enters, "OnCollisionEnter2D:ground:box"), 1);
    for (const Physics2DLogEntry& entry : Physics2DLog())
    {
        if (entry.text.rfind("OnCollisionEnter2D", 0) != 0)
            continue;
        ASSERT_FALSE(entry.normals.empty()) << entry.text;
        // The box sits above the ground: its normals point up, the ground's down.
        const float expected = entry.text == "OnCollisionEnter2D:box:ground" ? 1.0f : -1.0f;
        for (const Vector2f& normal : entry.normals)
            EXPECT_NEAR(normal.y, expected, 1e-4f) << entry.text;
    }
    EXPECT_EQ(Physics2DMessages("OnCollisionExit2D").size(), 0u);
}

TEST(Contacts2D, PairThatBeginsAndEndsInOneStepReportsEnterThenExit)
{
    World2D world;
    GameObject& a = world.NewObject("a");
    world.AddBox(a);
    GameObject& b = world.NewObject("b", Vector3f(0.5f, 0, 0));
    world.AddBox(b);
    world.AddBody(b).SetGravityScale(0);
    world.Step();
    b2Contact* contact = Physics2DWorld::GetWorld()->GetContactList();
    ASSERT_NE(contact, nullptr);
    Physics2DLog().clear();

    // The world's own listener saw this pair already; a fresh one sees it begin and end before
    // its first report.
    CollisionListener2D listener;
    listener.BeginContact(contact);
    listener.EndContact(contact);
    listener.ProcessContacts();
    const std::vector<std::string> expected = {"OnCollisionEnter2D:b:a", "OnCollisionEnter2D:a:b", "OnCollisionExit2D:b:a", "OnCollisionExit2D:a:b"};
    std::vector<std::string> texts = Physics2DMessages();
    // Which collider is Box2D's fixture A is Box2D's choice: compare as two ordered halves.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_NE(texts[0].find("OnCollisionEnter2D"), std::string::npos);
    EXPECT_NE(texts[1].find("OnCollisionEnter2D"), std::string::npos);
    EXPECT_NE(texts[2].find("OnCollisionExit2D"), std::string::npos);
    EXPECT_NE(texts[3].find("OnCollisionExit2D"), std::string::npos);
    std::sort(texts.begin(), texts.end());
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(texts, sorted);
    EXPECT_EQ(listener.GetPairCount(), 0u);
}

TEST(Contacts2D, DestroyedOrDisabledColliderSendsNoExit)
{
    for (bool destroy : {true, false})
    {
        World2D world;
        GameObject& a = world.NewObject("a");
        BoxCollider2D& box = world.AddBox(a);
        GameObject& b = world.NewObject("b", Vector3f(0.5f, 0, 0));
        world.AddBox(b);
        world.AddBody(b).SetGravityScale(0);
        world.Step();
        ASSERT_EQ(Physics2DMessages("OnCollisionEnter2D").size(), 2u);
        if (destroy)
            world.Destroy(a);
        else
            box.SetEnabled(false);
        world.Step(2);
        EXPECT_TRUE(Physics2DMessages("OnCollisionExit2D").empty()) << destroy;
        EXPECT_EQ(Physics2DWorld::GetListener()->GetPairCount(), 0u) << destroy;
    }
}

TEST(Contacts2D, RestingBodiesStopReceivingStaysWhenTheyFallAsleep)
{
    World2D world;
    GameObject& ground = world.NewObject("ground");
    world.AddBox(ground, Vector2f(10, 1));
    GameObject& box = world.NewObject("box", Vector3f(0, 1, 0));
    world.AddBox(box);
    Rigidbody2D& body = world.AddBody(box);
    world.Step(10);
    ASSERT_FALSE(Physics2DMessages("OnCollisionStay2D").empty());
    world.Step(200);
    ASSERT_TRUE(body.IsSleeping());
    Physics2DLog().clear();
    world.Step(5);
    EXPECT_TRUE(Physics2DMessages("OnCollisionStay2D").empty());
    EXPECT_TRUE(Physics2DMessages("OnCollisionExit2D").empty());
}

TEST(Contacts2D, StaticTriggerHearsADynamicBodyEnterAndLeave)
{
    World2D world;
    GameObject& zone = world.NewObject("zone");
    world.AddBox(zone, Vector2f(2, 2), true);
    GameObject& ball = world.NewObject("ball", Vector3f(0, 3, 0));
    world.AddBox(ball, Vector2f(0.5f, 0.5f));
    world.AddBody(ball);
    world.Step(150);
    EXPECT_EQ(Count(Physics2DMessages("OnTriggerEnter2D"), "OnTriggerEnter2D:zone:ball"), 1);
    EXPECT_EQ(Count(Physics2DMessages("OnTriggerEnter2D"), "OnTriggerEnter2D:ball:zone"), 1);
    EXPECT_EQ(Count(Physics2DMessages("OnTriggerExit2D"), "OnTriggerExit2D:zone:ball"), 1);
    EXPECT_EQ(Count(Physics2DMessages("OnTriggerExit2D"), "OnTriggerExit2D:ball:zone"), 1);
    EXPECT_TRUE(Physics2DMessages("OnCollision").empty());
}

TEST(Contacts2D, RebuiltTouchingColliderContinuesWithoutNewEnterOrExit)
{
    World2D world;
    GameObject& a = world.NewObject("a");
    BoxCollider2D& box = world.AddBox(a);
    GameObject& b = world.NewObject("b", Vector3f(0.5f, 0, 0));
    world.AddBox(b);
    world.AddBody(b).SetGravityScale(0);
    world.Step();
    ASSERT_EQ(Physics2DMessages("OnCollisionEnter2D").size(), 2u);
    Physics2DLog().clear();
    // A rebuilt shape that still touches keeps the pair.
    box.SetSize(Vector2f(1.2f, 1.2f));
    world.Step(2);
    EXPECT_TRUE(Physics2DMessages("OnCollisionEnter2D").empty());
    EXPECT_TRUE(Physics2DMessages("OnCollisionExit2D").empty());
    EXPECT_FALSE(Physics2DMessages("OnCollisionStay2D").empty());
    // One that no longer touches exits.
    Physics2DLog().clear();
    box.SetOffset(Vector2f(-5, 0));
    world.Step(2);
    EXPECT_EQ(Physics2DMessages("OnCollisionExit2D").size(), 2u);
    EXPECT_TRUE(Physics2DMessages("OnCollisionEnter2D").empty());
}

// The packaged library refuses sensor pairs between two non-dynamic bodies before the contact
// filter is asked: a kinematic trigger over a static collider hears nothing, and the settings'
// start-up line says so.
TEST(Contacts2D, KinematicTriggerOverAStaticColliderFormsNoPair)
{
    World2D world;
    GameObject& floor = world.NewObject("floor");
    world.AddBox(floor, Vector2f(4, 1));
    GameObject& sensor = world.NewObject("sensor", Vector3f(0, 0.25f, 0));
    world.AddBox(sensor, Vector2f(1, 1), true);
    world.AddBody(sensor).SetIsKinematic(true);
    // A dynamic body in the same place does form its trigger pair.
    GameObject& ball = world.NewObject("ball", Vector3f(0, 0.25f, 0));
    world.AddBox(ball, Vector2f(0.5f, 0.5f));
    world.AddBody(ball).SetGravityScale(0);
    world.Step(3);
    const std::vector<std::string> enters = Physics2DMessages("OnTriggerEnter2D");
    EXPECT_EQ(Count(enters, "OnTriggerEnter2D:sensor:ball"), 1);
    EXPECT_EQ(Count(enters, "OnTriggerEnter2D:sensor:floor"), 0);
    EXPECT_EQ(Count(enters, "OnTriggerEnter2D:floor:sensor"), 0);
    EXPECT_NE(world.settings().DescribeSolverLimits().find("a kinematic or static trigger does not hear another non-dynamic collider"), std::string::npos);
}
