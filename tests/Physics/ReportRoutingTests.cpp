// Report routing over the scripted kit: the reports the kit delivers become messages in the order
// and to the receivers the fixed step defines.
#include "tests/Physics/PhysicsTestSupport.h"
#include "Runtime/Objects/GameObjects/GameObject.h"

using PhysicsKit::kStatusTouchFound;
using PhysicsKit::kStatusTouchLost;
using PhysicsKit::kStatusTouchPersists;
typedef std::vector<std::string> Log;

namespace
{
class Routing : public testing::Test
{
protected:
    PhysicsWorld world{PhysicsKit::kSceneScripted};
};
} // namespace

TEST(RoutingCases, TriggerEnterStayExitFollowTheStayInterest)
{
    struct Case
    {
        uint32_t interest;
        Log expected;
    } cases[] = {
        {0,
         {"OnTriggerEnter:pickup:craft", "OnTriggerEnter:craft:pickup", "OnTriggerExit:pickup:craft", "OnTriggerExit:craft:pickup"}},
        {kSupportsOnTriggerStay,
         {"OnTriggerEnter:pickup:craft", "OnTriggerEnter:craft:pickup", "OnTriggerStay:pickup:craft", "OnTriggerStay:craft:pickup",
          "OnTriggerStay:pickup:craft", "OnTriggerStay:craft:pickup", "OnTriggerExit:pickup:craft", "OnTriggerExit:craft:pickup"}},
    };
    for (const Case& c : cases)
    {
        PhysicsWorld local(PhysicsKit::kSceneScripted);
        GameObject& pickup = local.NewObject("pickup", Vector3f(0, 0, 0), c.interest);
        GameObject& craft = local.NewObject("craft", Vector3f(5, 0, 0));
        BoxCollider& trigger = local.AddBox(pickup, Vector3f(1, 1, 1), true);
        BoxCollider& hull = local.AddBox(craft);
        local.scripted().injectTrigger(*trigger.GetShape(), *hull.GetShape(), kStatusTouchFound);
        local.Step();
        local.Step();
        local.scripted().injectTrigger(*trigger.GetShape(), *hull.GetShape(), kStatusTouchLost);
        local.Step();
        local.Step();
        EXPECT_EQ(PhysicsLog(), c.expected) << "interest " << c.interest;
    }
}

TEST_F(Routing, TwoCollidersOfOneObjectOnATriggerReachItOncePerPair)
{
    GameObject& pickup = world.NewObject("pickup");
    GameObject& ship = world.NewObject("ship", Vector3f(3, 0, 0));
    BoxCollider& trigger = world.AddBox(pickup, Vector3f(1, 1, 1), true);
    BoxCollider& first = world.AddBox(ship);
    SphereCollider& second = world.Add<SphereCollider>(ship);
    world.scripted().injectTrigger(*trigger.GetShape(), *first.GetShape(), kStatusTouchFound);
    world.scripted().injectTrigger(*trigger.GetShape(), *second.GetShape(), kStatusTouchFound);
    world.Step();
    EXPECT_EQ(PhysicsLog(), (Log{"OnTriggerEnter:pickup:ship", "OnTriggerEnter:ship:pickup", "OnTriggerEnter:pickup:ship",
                                 "OnTriggerEnter:ship:pickup"}));
}

TEST_F(Routing, PartnerDestroyedDuringAStayStillGivesTriggerExit)
{
    GameObject& pickup = world.NewObject("pickup", Vector3f(0, 0, 0), kSupportsOnTriggerStay);
    GameObject& craft = world.NewObject("craft", Vector3f(5, 0, 0));
    BoxCollider& trigger = world.AddBox(pickup, Vector3f(1, 1, 1), true);
    BoxCollider& hull = world.AddBox(craft);
    world.scripted().injectTrigger(*trigger.GetShape(), *hull.GetShape(), kStatusTouchFound);
    world.Step();
    PhysicsKit::Shape* departed = hull.GetShape();
    world.Destroy(craft);
    PhysicsLog().clear();
    // The kit reports the released shape lost at the next fetch.
    world.scripted().injectTrigger(*trigger.GetShape(), *departed, kStatusTouchLost);
    world.Step();
    world.Step();
    EXPECT_EQ(PhysicsLog(), (Log{"OnTriggerExit:pickup:null"}));
}

TEST_F(Routing, DisabledColliderLosesItsPairsWithoutMessages)
{
    GameObject& pickup = world.NewObject("pickup", Vector3f(0, 0, 0), kSupportsOnTriggerStay);
    GameObject& craft = world.NewObject("craft", Vector3f(5, 0, 0));
    BoxCollider& trigger = world.AddBox(pickup, Vector3f(1, 1, 1), true);
    BoxCollider& hull = world.AddBox(craft);
    world.scripted().injectTrigger(*trigger.GetShape(), *hull.GetShape(), kStatusTouchFound);
    world.Step();
    PhysicsLog().clear();
    hull.SetEnabled(false);
    EXPECT_EQ(hull.GetShape(), nullptr);
    world.Step();
    EXPECT_TRUE(PhysicsLog().empty());
    hull.SetEnabled(true);
    EXPECT_NE(hull.GetShape(), nullptr);
    PhysicsKit::Shape* rebuilt = hull.GetShape();
    hull.SetEnabled(true); // no change: the same shape
    EXPECT_EQ(hull.GetShape(), rebuilt);
}

TEST_F(Routing, CollisionEventsGoToBothSidesInEnterExitStayOrderWithAtMost16Points)
{
    GameObject& ground = world.NewObject("ground");
    GameObject& ball = world.NewObject("ball", Vector3f(0, 2, 0));
    BoxCollider& floor = world.AddBox(ground);
    SphereCollider& sphere = world.Add<SphereCollider>(ball);
    std::vector<PhysicsKit::ContactPoint> points(20);
    for (size_t i = 0; i < points.size(); ++i)
        points[i].impulse = PhysicsKit::Vec3{0, 1, 0};
    world.scripted().injectContact(*floor.GetShape(), *sphere.GetShape(), kStatusTouchFound | kStatusTouchPersists, points, true);
    world.scripted().injectContact(*floor.GetShape(), *sphere.GetShape(), kStatusTouchLost, {}, false);
    world.Step();
    EXPECT_EQ(PhysicsLog(), (Log{"OnCollisionEnter:ground:ball/16", "OnCollisionEnter:ball:ground/16", "OnCollisionStay:ground:ball/16",
                                 "OnCollisionStay:ball:ground/16", "OnCollisionExit:ground:ball/0", "OnCollisionExit:ball:ground/0"}));
}

TEST_F(Routing, ReportsNamingARemovedShapeWithoutAPairAreDropped)
{
    GameObject& pickup = world.NewObject("pickup");
    GameObject& craft = world.NewObject("craft", Vector3f(5, 0, 0));
    BoxCollider& trigger = world.AddBox(pickup, Vector3f(1, 1, 1), true);
    BoxCollider& hull = world.AddBox(craft);
    PhysicsKit::Shape* gone = hull.GetShape();
    hull.SetEnabled(false);
    world.scripted().injectTrigger(*trigger.GetShape(), *gone, kStatusTouchLost);
    world.scripted().injectContact(*trigger.GetShape(), *gone, kStatusTouchLost, {}, false);
    world.Step();
    EXPECT_TRUE(PhysicsLog().empty());
}
