// The craft's flight on a fixed 1/60 s clock, steered through a controller stick the way the
// shell writes it, in a real physics scene: the hover spring's rest height and the strafe limit,
// a frame of no time, one barrel roll from a full reversal, steering ignored at the start of a run,
// contacts at the 40-degree border, two contacts in a tenth of a second counted once, a head-on
// wall met inside the controller's move (tagged as an obstacle or as a spawned course piece), the fall below the world asked once, and the set-up's
// replacement of unusable world values.
#include "tests/Game/Menus/ResultsSetupWatch.h"
#include "tests/Game/World/Craft/CraftFixture.h"
#include "Game/Core/SkyController.h"

namespace
{
    class PlayerCraftFlightTest : public CraftTests::CraftSceneTest
    {
    };
}

TEST_F(PlayerCraftFlightTest, TheCraftSettlesOnItsHoverSpringAndNeverPassesTheStrafeLimit)
{
    StartRun(100.0, 12.0f);
    const float limit = m_Settings->strafe_max_speed;
    float widest = 0.0f;
    float lowest = 1e9f, highest = -1e9f;
    // Ten seconds: the spring is overdamped, its slow settling takes about a second per e-fold.
    for (int i = 0; i < 600; ++i)
    {
        Fly(1, 1.0f);
        if (i >= 540)
        {
            lowest = std::min(lowest, Position().y);
            highest = std::max(highest, Position().y);
        }
        const float sideways = std::fabs(CharacterController_get_velocity(m_Controller, nullptr).z);
        ASSERT_LE(sideways, limit * 1.0001f) << "frame " << i;
        widest = std::max(widest, sideways);
    }
    // Steering right drives the craft along -z, close to the limit.
    EXPECT_LT(Position().z, 0.0f);
    EXPECT_GT(widest, 0.95f * limit);
    // It has come to rest at the reach: below it only by the spring's sag under gravity (gravity
    // over stiffness) and the controller's smallest move, steady over the last second.
    const float sag = std::fabs(Physics_get_gravity(nullptr, nullptr).y) / m_Craft->hoverStiffness;
    EXPECT_LE(highest, Reach());
    EXPECT_GE(lowest, Reach() - sag - 0.05f);
    EXPECT_LT(highest - lowest, 0.01f);
    EXPECT_NEAR(m_Craft->velocity.y, 0.0f, 0.05f);
    EXPECT_EQ(m_Craft->airborne, 0);
    // Forward it reaches the world's speed and stays there.
    EXPECT_NEAR(m_Craft->velocity.x, m_Settings->max_speed, 0.01f);
}

TEST_F(PlayerCraftFlightTest, AFrameOfNoTimeLeavesPositionVelocityAndTimersAlone)
{
    StartRun(100.0, 5.0f);
    Fly(20, 1.0f);
    m_Craft->impactHeat = 0.5f;
    m_Craft->boostTimer = 1.0f;
    m_Craft->rolling = 1;
    m_Craft->rollProgress = 0.25f;
    const Vector3 position = Position();
    const Vector3 velocity = m_Craft->velocity;
    const float cruise = m_Craft->cruiseSpeed;
    // Paused time: the frame comes with a time scale of 0.
    VEXEL_ICALL(Time_set_timeScale)(0.0f);
    SetStick(1, 1, -1.0f);
    Step(kFlightFrame);
    VEXEL_ICALL(Time_set_timeScale)(1.0f);
    const Vector3 after = Position();
    EXPECT_EQ(after.x, position.x);
    EXPECT_EQ(after.y, position.y);
    EXPECT_EQ(after.z, position.z);
    EXPECT_EQ(m_Craft->velocity.x, velocity.x);
    EXPECT_EQ(m_Craft->velocity.y, velocity.y);
    EXPECT_EQ(m_Craft->velocity.z, velocity.z);
    EXPECT_EQ(m_Craft->impactHeat, 0.5f);
    EXPECT_EQ(m_Craft->boostTimer, 1.0f);
    EXPECT_EQ(m_Craft->rollProgress, 0.25f);
    EXPECT_EQ(m_Craft->cruiseSpeed, cruise);
}

TEST_F(PlayerCraftFlightTest, AFullReversalStartsOneBarrelRollOfHalfASecondAndAWholeTurn)
{
    StartRun(100.0, 3.4f);
    Fly(240, 1.0f);
    ASSERT_EQ(m_Craft->rolling, 0);
    ASSERT_GT(-CharacterController_get_velocity(m_Controller, nullptr).z / m_Settings->strafe_max_speed, 0.9f);

    int rollingFrames = 0;
    float halfway = 0.0f;
    for (int i = 0; i < 90; ++i)
    {
        Fly(1, -1.0f);
        if (m_Craft->rolling != 0)
        {
            ++rollingFrames;
            if (rollingFrames == 15)
                halfway = PlayerCraft_WrapAngle(nullptr, Transform_get_localEulerAngles(m_Craft->model, nullptr).z, nullptr);
        }
    }
    EXPECT_EQ(m_Craft->stats->regionRolls, 1);
    // It turns in 30 frames (0.5 s at 60 a second): set after the first 29, the 30th completes it.
    EXPECT_EQ(rollingFrames, 29);
    // Steering left rolls the other way: +1 around, half a turn at the midpoint, a whole turn at the end.
    EXPECT_EQ(m_Craft->rollDirection, 1.0f);
    EXPECT_NEAR(std::fabs(halfway), 180.0f, 0.5f);
    EXPECT_EQ(m_Craft->rollProgress, 1.0f);
}

TEST_F(PlayerCraftFlightTest, SteeringBeforeTenUnitsOfTheRunIsIgnored)
{
    const struct { double distance; bool steers; } cases[] = {{0.0, false}, {9.99, false}, {10.0, true}};
    for (const auto& c : cases)
    {
        StartRun(c.distance, 3.4f);
        Fly(30, 1.0f);
        EXPECT_EQ(m_Craft->steer != 0.0f, c.steers) << c.distance;
        EXPECT_EQ(std::fabs(Position().z) > 0.01f, c.steers) << c.distance;
        // The side is marked from the input even while it is ignored.
        EXPECT_NE(m_Craft->stats->steeredRight, 0) << c.distance;
    }
}

TEST_F(PlayerCraftFlightTest, ContactsFlatterThanFortyDegreesAreGroundAndTheBorderIsAnObstacle)
{
    StartRun(100.0, 3.4f);
    GameObject_Instance* rock = Box("Rock", Vector3{0.0f, 3.4f, -30.0f}, Vector3{1.0f, 1.0f, 1.0f}, true);
    GameObject_Instance* plain = Box("Plain", Vector3{0.0f, 3.4f, 30.0f}, Vector3{1.0f, 1.0f, 1.0f}, false);
    // The border is 40 degrees itself, not a rounded cosine near it.
    const float cos40 = float(std::cos(40.0 * 3.14159265358979323846 / 180.0));
    ASSERT_EQ(kCraftFlatContactCosine, cos40);
    const float sin40 = std::sqrt(1.0f - cos40 * cos40);
    const struct { const char* what; GameObject_Instance* other; Vector3 normal; double distance; bool handled; } cases[] = {
        {"39 degrees", rock, Vector3{0.0f, std::cos(39.0f * 3.14159265f / 180.0f), std::sin(39.0f * 3.14159265f / 180.0f)}, 100.0, false},
        {"exactly 40 degrees", rock, Vector3{0.0f, cos40, sin40}, 100.0, true},
        {"a wall", rock, Vector3{0.0f, 0.0f, 1.0f}, 100.0, true},
        {"not an obstacle", plain, Vector3{0.0f, 0.0f, 1.0f}, 100.0, false},
        {"ten units into the run", rock, Vector3{0.0f, 0.0f, 1.0f}, 10.0, false},
    };
    for (const auto& c : cases)
    {
        m_Craft->impactHeat = 0.0f;
        m_Craft->stats->distance = c.distance;
        // Sliding sideways into it: the contact is beside the craft, so no head-on test.
        m_Craft->velocity = Vector3{50.0f, 0.0f, -100.0f};
        PlayerCraft_OnControllerColliderHit(m_Craft, Contact(c.other, Vector3{0.0f, 3.4f, -0.5f}, c.normal), nullptr);
        EXPECT_EQ(m_Craft->impactHeat > 0.0f, c.handled) << c.what;
        // A handled contact bounces: a fifth of the sideways speed turns back.
        EXPECT_EQ(m_Craft->velocity.z != -100.0f, c.handled) << c.what;
        if (c.handled)
        {
            EXPECT_NEAR(m_Craft->velocity.z, -100.0f * 0.8f + 100.0f * 0.2f, 1e-3f) << c.what;
        }
    }
    EXPECT_EQ(m_Craft->destroyed, 0);
}

TEST_F(PlayerCraftFlightTest, AWallAheadMetInsideTheMoveDestroysTheCraftOnce)
{
    StartRun(100.0, 3.4f);
    Fly(30, 0.0f);
    const float x = Position().x;
    Box("Wall", Vector3{x + 60.0f, 3.4f, 0.0f}, Vector3{2.0f, 20.0f, 40.0f}, true);
    ResultsSetupWatch results;
    Fly(30, 0.0f);
    EXPECT_NE(m_Craft->destroyed, 0);
    // The crash routine ends the run (the results set up with the default cause), the session's
    // run with it, and no cause was given.
    EXPECT_EQ(results.TakeCause(), kCraftDefaultCause);
    EXPECT_EQ(m_Session->state, 2) << "the session's run is over";
    EXPECT_EQ(Game::Utf8(PlayerCraft_GetDeathCause(m_Craft, nullptr)), "");
    EXPECT_LT(Position().x, x + 60.0f);
}

TEST_F(PlayerCraftFlightTest, AHeadOnCrashIsCausedByTheWallsWorldDefinitionName)
{
    // The running world knows two definitions; the wall is named by the index of the second.
    WorldController_Instance* world = CraftTests::MakeRunningWorld(NewObject("RunningWorld"));
    world->world = NewWorldData();
    for (const char* name : {"Arch", "Pylon"})
    {
        WorldObjectDef_Instance* definition = NewWorldObjectDef(name);
        definition->name = Game::Text(name);
        List_Add<ManagedObjectHeader*>(world->world->objects, definition);
    }
    StartRun(100.0, 3.4f);
    Fly(30, 0.0f);
    const float x = Position().x;
    Box("1", Vector3{x + 60.0f, 3.4f, 0.0f}, Vector3{2.0f, 20.0f, 40.0f}, true);
    Fly(30, 0.0f);
    EXPECT_NE(m_Craft->destroyed, 0);
    EXPECT_EQ(Game::Utf8(PlayerCraft_GetDeathCause(m_Craft, nullptr)), "Pylon");
}

// A head-on crash flashes the whole screen white once: one colour override on the session's sky,
// white, shown at once and faded out over 1.5 s; flying on after it pushes no other.
TEST_F(PlayerCraftFlightTest, AHeadOnCrashPushesOneWhiteFlashFadingOverOneAndAHalfSeconds)
{
    auto* sky = static_cast<SkyController_Instance*>(GameObject_AddComponent(NewObject("Sky"), TypeFromHandle(&SkyController_Class), nullptr));
    Behaviour_set_enabled(sky, 0, nullptr);
    m_Session->sky = sky;
    StartRun(100.0, 3.4f);
    Fly(30, 0.0f);
    EXPECT_TRUE(sky->overrides == nullptr || List_get_Count(sky->overrides) == 0) << "no flash before the crash";
    Box("Wall", Vector3{Position().x + 60.0f, 3.4f, 0.0f}, Vector3{2.0f, 20.0f, 40.0f}, true);
    Fly(30, 0.0f);
    ASSERT_NE(m_Craft->destroyed, 0);
    ASSERT_NE(sky->overrides, nullptr);
    ASSERT_EQ(List_get_Count(sky->overrides), 1);
    ColorOverride_Instance* flash = List_get_Item<ActiveOverride_Instance*>(sky->overrides, 0)->request;
    EXPECT_NE(flash->override_screencolor, 0);
    for (int32_t channel : {flash->screencolor->r, flash->screencolor->g, flash->screencolor->b, flash->screencolor->a})
        EXPECT_EQ(channel, 255);
    EXPECT_EQ(flash->blendintime, 0.0f);
    EXPECT_EQ(flash->duration, 0.0f);
    EXPECT_EQ(flash->blendouttime, 1.5f);
}

TEST_F(PlayerCraftFlightTest, AWallMetHeadOnIsAnObstacleByItsOwnTagOrAsASpawnedCoursePiece)
{
    // The world controller gives every piece it spawns its template tag in place of the prefab's,
    // so a course wall carries that one; an untagged wall is no obstacle and only stalls the craft.
    GetTagManager()->RegisterTag(CraftTests::kFlightObstacleTagId + 1, kWorldTemplateTag);
    struct Case
    {
        const char* tag;
        bool obstacle;
    };
    const Case cases[] = {{kCraftObstacleTag, true}, {kWorldTemplateTag, true}, {"Untagged", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tag);
        StartRun(100.0, 3.4f);
        m_Session->state = 0;  // the last case's crash ended the session's run
        m_Craft->lastHitTime = -10.0f;
        m_Craft->stopped = 0;
        Fly(30, 0.0f);
        const float x = Position().x;
        GameObject_Instance* wall = Box("Wall", Vector3{x + 60.0f, 3.4f, 0.0f}, Vector3{2.0f, 20.0f, 40.0f}, false);
        GameObject_set_tag(wall, Game::Text(c.tag), nullptr);
        Fly(30, 0.0f);
        // Either way the run ends at the wall; only an obstacle's contact counted.
        EXPECT_NE(m_Craft->destroyed, 0);
        EXPECT_EQ(m_Craft->lastHitTime > -10.0f, c.obstacle) << m_Craft->lastHitTime;
        EXPECT_LT(Position().x, x + 60.0f);
        // Out of the next case's way.
        Transform_set_position(WidgetKit::TransformOf(wall), Vector3{0.0f, -10000.0f, 0.0f}, nullptr);
    }
}

TEST_F(PlayerCraftFlightTest, ACraftBelowTheWorldAsksTheSessionOnce)
{
    // A roof just above holds it down there.
    StartRun(100.0, -300.0f);
    Box("Roof", Vector3{0.0f, -296.0f, 0.0f}, Vector3{4000.0f, 1.0f, 4000.0f}, false);
    // The session abandons the run for the menus, once: it leaves the detour the run was in, and
    // a detour flag set again afterwards stays.
    m_Session->inDetour = 1;
    Fly(5, 0.0f);
    ASSERT_LT(Position().y, kCraftFallLimit);
    EXPECT_EQ(m_Session->inDetour, 0);
    EXPECT_EQ(m_Session->state, 0);
    m_Session->inDetour = 1;
    Fly(2, 0.0f);
    EXPECT_EQ(m_Session->inDetour, 1) << "asked again";
}

TEST_F(PlayerCraftFlightTest, UnusableWorldValuesAreReplacedByTheirDefaultsWithAWarningNamingThem)
{
    const float nan = std::nanf("");
    const float inf = INFINITY;
    const struct { const char* field; float CraftSettings_Instance::*member; float value; float fallback; } cases[] = {
        {"max_speed", &CraftSettings_Instance::max_speed, 0.0f, 600.0f},
        {"max_speed", &CraftSettings_Instance::max_speed, nan, 600.0f},
        {"strafe_max_speed", &CraftSettings_Instance::strafe_max_speed, -inf, 400.0f},
        {"strafe_max_speed", &CraftSettings_Instance::strafe_max_speed, 0.0f, 400.0f},
        {"player_scale", &CraftSettings_Instance::player_scale, 0.0f, 1.0f},
        {"player_scale", &CraftSettings_Instance::player_scale, inf, 1.0f},
    };
    const float height = CharacterController_get_height(m_Controller, nullptr);
    for (const auto& c : cases)
    {
        m_Settings = NewCraftSettings();
        m_Settings->*c.member = c.value;
        const size_t before = LoggedWith(kCraftSettingReplacedMessage).size();
        StartRun(100.0, 3.4f);
        EXPECT_EQ(m_Settings->*c.member, c.fallback) << c.field;
        const std::vector<std::string> warnings = LoggedWith(kCraftSettingReplacedMessage);
        ASSERT_EQ(warnings.size(), before + 1) << c.field;
        EXPECT_EQ(warnings.back().rfind("warning: ", 0), 0u) << warnings.back();
        EXPECT_NE(warnings.back().find(c.field), std::string::npos) << warnings.back();
        EXPECT_EQ(CharacterController_get_height(m_Controller, nullptr), height) << c.field;
        Fly(10, 1.0f);
        const Vector3 position = Position();
        EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z)) << c.field;
    }
    // A usable world says nothing.
    m_Settings = NewCraftSettings();
    m_Settings->player_scale = 2.0f;
    const size_t before = LoggedWith(kCraftSettingReplacedMessage).size();
    StartRun(100.0, 3.4f);
    EXPECT_EQ(LoggedWith(kCraftSettingReplacedMessage).size(), before);
    EXPECT_FLOAT_EQ(CharacterController_get_height(m_Controller, nullptr), 2.0f * height);
}

TEST_F(PlayerCraftFlightTest, TwoContactsWithinATenthOfASecondBothBounceAndHeatButCountOnce)
{
    StartRun(100.0, 3.4f);
    Fly(30, 0.0f);
    GameObject_Instance* rock = Box("Rock", Vector3{0.0f, 3.4f, -30.0f}, Vector3{1.0f, 1.0f, 1.0f}, true);
    m_Craft->impactHeat = 0.0f;
    m_Craft->velocity = Vector3{600.0f, 0.0f, 0.0f};
    auto* sky = static_cast<SkyController_Instance*>(GameObject_AddComponent(NewObject("Sky"), TypeFromHandle(&SkyController_Class), nullptr));
    Behaviour_set_enabled(sky, 0, nullptr);
    m_Session->sky = sky;
    const float turnBefore = sky->turnTo;
    ResultsSetupWatch results;
    // Straight ahead of the craft's centre, with nothing on the forward rays: a hard bounce, no crash.
    const Vector3 ahead = Vector3_op_Addition(nullptr, Transform_TransformPoint(Own(), CharacterController_get_center(m_Controller, nullptr), nullptr), Vector3{1.0f, 0.0f, 0.0f}, nullptr);
    PlayerCraft_OnControllerColliderHit(m_Craft, Contact(rock, ahead, Vector3{-1.0f, 0.0f, 0.0f}), nullptr);
    EXPECT_NEAR(m_Craft->velocity.x, 0.2f * -600.0f + 0.8f * 600.0f, 1e-3f);
    PlayerCraft_OnControllerColliderHit(m_Craft, Contact(rock, ahead, Vector3{-1.0f, 0.0f, 0.0f}), nullptr);
    EXPECT_NEAR(m_Craft->velocity.x, 0.6f * 360.0f, 1e-3f);
    EXPECT_NEAR(m_Craft->impactHeat, 0.2f, 1e-6f);
    EXPECT_EQ(m_Craft->destroyed, 0);
    // The hard hit turns the sun on a little, once.
    EXPECT_FLOAT_EQ(sky->turnTo, turnBefore + 1.5f);
    EXPECT_EQ(results.TakeCause(), "") << "no results set-up";
}
