#include <cmath>
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "tests/Common/TransferReader.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Physics2D/Physics2DTestSupport.h"

namespace
{
void Load(Physics2DSettings& settings, NamedValueReader& reader)
{
    settings.Transfer(reader);
    settings.CheckConsistency();
}
} // namespace

TEST(Physics2DSettings, StoredValuesLoadClampedAndRenamed)
{
    World2D world;
    struct Case
    {
        const char* field;
        double stored;
        int version;
        float (*read)(const Physics2DSettings&);
        float expected;
    };
    const Case cases[] = {
        {"m_RaycastsHitTriggers", 0, 1, [](const Physics2DSettings& s) { return float(s.GetQueriesHitTriggers()); }, 0},
        {"m_VelocityIterations", 0, 2, [](const Physics2DSettings& s) { return float(s.GetVelocityIterations()); }, 1},
        {"m_PositionIterations", -3, 2, [](const Physics2DSettings& s) { return float(s.GetPositionIterations()); }, 1},
        {"m_TimeToSleep", 0, 2, [](const Physics2DSettings& s) { return s.GetTimeToSleep(); }, 0.0001f},
        {"m_MinPenetrationForPenalty", 5, 2, [](const Physics2DSettings& s) { return s.GetMinPenetrationForPenalty(); }, 1},
        {"m_ChangeStopsCallbacks", 1, 2, [](const Physics2DSettings& s) { return float(s.GetChangeStopsCallbacks()); }, 1},
    };
    for (const Case& c : cases)
    {
        world.settings().SetDefaultValues();
        NamedValueReader reader(c.version);
        reader.numbers[c.field] = c.stored;
        Load(world.settings(), reader);
        EXPECT_FLOAT_EQ(c.read(world.settings()), c.expected) << c.field;
    }
    // Version 2 data does not read the old query names.
    world.settings().SetDefaultValues();
    NamedValueReader current(2);
    current.numbers["m_RaycastsHitTriggers"] = 0;
    Load(world.settings(), current);
    EXPECT_TRUE(world.settings().GetQueriesHitTriggers());
}

TEST(Physics2DSettings, LayerMatrixOfAnyStoredLengthIsThirtyTwoWords)
{
    World2D world;
    for (size_t length : {size_t(0), size_t(3), size_t(40)})
    {
        NamedValueReader reader(2);
        reader.words["m_LayerCollisionMatrix"] = std::vector<uint32_t>(length, 0u);
        Load(world.settings(), reader);
        ASSERT_EQ(world.settings().GetLayerCollisionMatrix().size(), 32u) << length;
        // Stored words ignore every pair; padded words let every pair collide.
        EXPECT_EQ(world.settings().GetIgnoreLayerCollision(0, 5), length > 0) << length;
        EXPECT_EQ(world.settings().GetIgnoreLayerCollision(31, 5), length > 31) << length;
    }
}

TEST(Physics2DSettings, FreshObjectLetsEveryPairCollideAndBadLayersLog)
{
    World2D world;
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b)
            ASSERT_FALSE(world.settings().GetIgnoreLayerCollision(a, b)) << a << "," << b;
    LogCapture log;
    EXPECT_FALSE(world.settings().GetIgnoreLayerCollision(32, 0));
    EXPECT_FALSE(world.settings().GetIgnoreLayerCollision(0, -1));
    ASSERT_EQ(log.Messages().size(), 2u);
    EXPECT_EQ(log.Messages()[0].message, "Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31");
}

TEST(Physics2DSettings, LoadedGravityWakesDynamicBodiesUnlessZero)
{
    World2D world;
    GameObject& go = world.NewObject("body", Vector3f(0, 5, 0));
    world.AddBox(go);
    Rigidbody2D& body = world.AddBody(go);
    body.SetSleeping(true);
    for (float y : {0.0f, -1.0f})
    {
        NamedValueReader reader(2);
        reader.vectors["m_Gravity"] = Vector3f(0, y, 0);
        Load(world.settings(), reader);
        world.settings().AwakeAfterLoad(0);
        if (y == 0)
        {
            EXPECT_TRUE(body.IsSleeping());
        }
    }
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_FLOAT_EQ(Physics2DWorld::GetWorld()->GetGravity().y, -1);
}

// The packaged library keeps its own solver limits: a load names those that differ from the
// settings once, as a console line rather than a logged message, and names nothing when the
// settings ask for what the library does.
TEST(Physics2DSettings, SolverLimitsTheLibraryKeepsAreNamedOnceWhenTheSettingsDiffer)
{
    World2D world;
    Physics2DSettings& settings = world.settings();
    settings.SetDefaultValues();
    const std::string defaults = settings.DescribeSolverLimits();
    EXPECT_NE(defaults.find("maximum translation 2 per step (settings: 100)"), std::string::npos) << defaults;
    EXPECT_NE(defaults.find("maximum rotation 90 degrees per step (settings: 360)"), std::string::npos) << defaults;
    EXPECT_NE(defaults.find("no sensor pair between two non-dynamic bodies"), std::string::npos) << defaults;
    // The other defaults are the library's own values.
    EXPECT_EQ(defaults.find("time to sleep"), std::string::npos) << defaults;
    EXPECT_EQ(defaults.find("correction"), std::string::npos) << defaults;

    NamedValueReader matching(2);
    matching.numbers["m_MaxTranslationSpeed"] = 2;
    matching.numbers["m_MaxRotationSpeed"] = 90;
    Load(settings, matching);
    EXPECT_EQ(settings.DescribeSolverLimits(), "");

    LogCapture log;
    settings.AwakeAfterLoad(0);
    EXPECT_EQ(log.Text(), "");
    settings.SetDefaultValues();
    NamedValueReader slower(2);
    slower.numbers["m_TimeToSleep"] = 3;
    Load(settings, slower);
    settings.AwakeAfterLoad(0);
    settings.AwakeAfterLoad(0);
    const std::string printed = log.Text();
    EXPECT_EQ(printed, settings.DescribeSolverLimits() + "\n");
    EXPECT_NE(printed.find("time to sleep 0.5 s (settings: 3)"), std::string::npos) << printed;
    // A console line: no logged message, no word the player's clean-log checks look for.
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(printed.find("rror"), std::string::npos);
    EXPECT_EQ(printed.find("ailed"), std::string::npos);
}
