// The sky controller on the game's image with the engine's render settings and a real sun light:
// the override stack's order and blend timeline, the screen tint's first-entry rule, the colour
// keys (read back from the fog colour and the light), the fog densities read back from the render
// settings, no work at time scale 0, a sun turned past 360 whose progress keeps rising and whose
// transform stays wrapped, eased turns that add up, a controller that is not the session's sky;
// the screen tint overlay switched on by a visible tint and off by itself at alpha 0; and the screen
// controller's flashes through the sky: their timeline, their colour and removal by tag.
#include <gtest/gtest.h>
#include <cmath>
#include "Game/Core/GameSession.h"
#include "Game/Core/ScreenController.h"
#include "Game/Core/ScreenTintOverlay.h"
#include "Game/Core/SkyController.h"
#include "Game/Core/StandInCalls.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/RenderSettings.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;

    ColorOverride_Instance* SkyRequest(int32_t priority, ColorData_Instance* sky, float duration = 10.0f)
    {
        ColorOverride_Instance* request = NewColorOverride();
        request->priority = priority;
        request->override_skycolor = 1;
        request->skycolor = sky;
        request->duration = duration;
        request->blendintime = 0.0f;
        request->blendouttime = 0.0f;
        return request;
    }

    ColorPairEntry_Instance* Key(float angle, ColorData_Instance* sky, ColorData_Instance* second)
    {
        ColorPairEntry_Instance* key = NewColorPairEntry();
        key->amount = angle;
        key->firstColor = sky;
        key->secondColor = second;
        return key;
    }

    void ExpectColor(Color actual, Color expected, const char* what)
    {
        EXPECT_NEAR(actual.r, expected.r, 1e-4f) << what;
        EXPECT_NEAR(actual.g, expected.g, 1e-4f) << what;
        EXPECT_NEAR(actual.b, expected.b, 1e-4f) << what;
        EXPECT_NEAR(actual.a, expected.a, 1e-4f) << what;
    }

    class SkyControllerTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            m_Input = static_cast<InputManager*>(Object::Produce(kClassID_InputManager, 0, kMemBaseObject, kRegisterLocking));
            m_Input->SetDefaultValues();
            SetManagerInContext(kInputManager, m_Input);
            m_Settings = static_cast<RenderSettings*>(Object::Produce(RenderSettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
            SetManagerInContext(kRenderSettings, m_Settings);
            m_SessionObject = NewObject("Session");
            m_Session = static_cast<GameSession_Instance*>(GameObject_AddComponent(m_SessionObject, TypeFromHandle(&GameSession_Class), nullptr));
            // The session only holds the sky and the state here: its own frame work stays off.
            Behaviour_set_enabled(m_Session, 0, nullptr);
            m_SkyObject = NewObject("Sky");
            m_Sky = static_cast<SkyController_Instance*>(GameObject_AddComponent(m_SkyObject, TypeFromHandle(&SkyController_Class), nullptr));
            m_SunObject = NewObject("SunLight");
            m_Sky->sunLight = static_cast<Light_Instance*>(GameObject_AddComponent(m_SunObject, TypeFromHandle(&Light_Class), nullptr));
            ASSERT_NE(m_Sky->sunLight, nullptr);
            m_Sky->initialLightColor = Color{1.0f, 0.9f, 0.8f, 1.0f};
            m_Session->sky = m_Sky;
            m_Session->sunStartAngle = 20.0f;
            m_Session->sunEndAngle = 120.0f;
            m_World = NewWorldData();
            m_World->sunIntensity = 0.8f;
            m_World->sunElevationOffset = 0.0f;
            m_World->sunStartElevation = 20.0f;
            m_World->skyColor = NewColorData(100, 100, 100, 255);
            List_Add<ManagedObjectHeader*>(m_World->extraList, Key(10.0f, NewColorData(0, 0, 0, 255), NewColorData(0, 0, 0, 0)));
            List_Add<ManagedObjectHeader*>(m_World->extraList, Key(50.0f, NewColorData(255, 102, 51, 255), NewColorData(51, 51, 51, 255)));
        }
        void TearDown() override
        {
            for (GameObject_Instance* object : {m_SessionObject, m_SkyObject, m_SunObject, m_OverlayObject})
                if (object != nullptr && WidgetKit::Alive(object))
                    Object_DestroyImmediate(nullptr, object, nullptr);
            VEXEL_ICALL(Time_set_timeScale)(1.0f);
            SetManagerInContext(kRenderSettings, nullptr);
            Object::DeleteObject(m_Settings);
            SetManagerInContext(kInputManager, nullptr);
            Object::DeleteObject(m_Input);
            TakeStandInCalls();
            GameSceneTest::TearDown();
        }

        static GameObject_Instance* NewObject(const char* name)
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Text(name), nullptr);
            return object;
        }
        float Z() { return Transform_get_eulerAngles(WidgetKit::TransformOf(m_Sky), nullptr).z; }

        InputManager* m_Input = nullptr;
        RenderSettings* m_Settings = nullptr;
        GameObject_Instance* m_SessionObject = nullptr;
        GameObject_Instance* m_SkyObject = nullptr;
        GameObject_Instance* m_SunObject = nullptr;
        GameObject_Instance* m_OverlayObject = nullptr;
        GameSession_Instance* m_Session = nullptr;
        SkyController_Instance* m_Sky = nullptr;
        WorldData_Instance* m_World = nullptr;
    };
}

TEST_F(SkyControllerTest, OverridesOrderByPriorityAndTheLastWinsAtFullWeight)
{
    ColorOverride_Instance* a = SkyRequest(1, NewColorData(255, 0, 0, 255));
    ColorOverride_Instance* b = SkyRequest(0, NewColorData(0, 255, 0, 255));
    ColorOverride_Instance* c = SkyRequest(1, NewColorData(0, 0, 255, 255));
    a->tag = Text("flash");
    c->tag = Text("flash");
    for (ColorOverride_Instance* request : {a, b, c})
        SkyController_PushOverride(m_Sky, request, nullptr);
    ASSERT_EQ(List_get_Count(m_Sky->overrides), 3);
    EXPECT_EQ(List_get_Item<ActiveOverride_Instance*>(m_Sky->overrides, 0)->request, b);
    EXPECT_EQ(List_get_Item<ActiveOverride_Instance*>(m_Sky->overrides, 1)->request, a);
    EXPECT_EQ(List_get_Item<ActiveOverride_Instance*>(m_Sky->overrides, 2)->request, c);
    // Weights stay 0 until the next blend.
    ExpectColor(SkyController_ApplySkyOverrides(m_Sky, Color{1, 1, 1, 1}, nullptr), Color{1, 1, 1, 1}, "before the blend");
    SkyController_Blend(m_Sky, 0.01f, nullptr);
    ExpectColor(SkyController_ApplySkyOverrides(m_Sky, Color{1, 1, 1, 1}, nullptr), Color{0, 0, 1, 1}, "C wins");
    // Removal by tag takes the last entry with it; an unknown tag removes nothing.
    SkyController_RemoveOverride(m_Sky, Text("flash"), nullptr);
    SkyController_RemoveOverride(m_Sky, Text("none"), nullptr);
    ASSERT_EQ(List_get_Count(m_Sky->overrides), 2);
    EXPECT_EQ(List_get_Item<ActiveOverride_Instance*>(m_Sky->overrides, 1)->request, a);
}

TEST_F(SkyControllerTest, AnOverrideFadesInHoldsFadesOutAndIsRemoved)
{
    ColorOverride_Instance* timed = SkyRequest(1, NewColorData(255, 255, 255, 255), 2.0f);
    timed->blendintime = 0.5f;
    timed->blendouttime = 0.5f;
    ColorOverride_Instance* instant = SkyRequest(1, NewColorData(255, 255, 255, 255), 1.0f);
    SkyController_PushOverride(m_Sky, timed, nullptr);
    SkyController_PushOverride(m_Sky, instant, nullptr);
    auto weightOf = [&](ColorOverride_Instance* request) {
        for (int32_t i = 0; i < List_get_Count(m_Sky->overrides); ++i)
            if (List_get_Item<ActiveOverride_Instance*>(m_Sky->overrides, i)->request == request)
                return List_get_Item<ActiveOverride_Instance*>(m_Sky->overrides, i)->weight;
        return -1.0f;  // removed
    };
    struct Step
    {
        float at, timed, instant;
    } steps[] = {{0.25f, 0.5f, 1.0f}, {0.5f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {1.25f, 1.0f, -1.0f}, {2.0f, 1.0f, -1.0f},
                 {2.25f, 0.5f, -1.0f}, {2.5f, 0.0f, -1.0f}, {2.75f, -1.0f, -1.0f}};
    float now = 0.0f;
    for (const Step& step : steps)
    {
        SkyController_Blend(m_Sky, step.at - now, nullptr);
        now = step.at;
        EXPECT_NEAR(weightOf(timed), step.timed, 1e-5f) << "at " << step.at;
        EXPECT_NEAR(weightOf(instant), step.instant, 1e-5f) << "at " << step.at;
    }
}

TEST_F(SkyControllerTest, TheScreenTintStartsFromTheFirstEntrysOwnColourOnly)
{
    ColorOverride_Instance* screen = NewColorOverride();
    screen->override_screencolor = 1;
    screen->screencolor = NewColorData(255, 0, 0, 255);
    screen->blendweight = 0.5f;
    screen->duration = 5.0f;
    screen->blendintime = 0.0f;
    SkyController_PushOverride(m_Sky, screen, nullptr);
    SkyController_Blend(m_Sky, 0.01f, nullptr);
    ExpectColor(SkyController_ApplyScreenOverrides(m_Sky, m_Sky->baseScreenColor, nullptr), Color{1, 0, 0, 0.5f}, "alone");
    // Behind a sky-only entry at position 0 the screen entry blends from the base colour.
    ColorOverride_Instance* first = SkyRequest(0, NewColorData(0, 0, 0, 255));
    SkyController_PushOverride(m_Sky, first, nullptr);
    SkyController_Blend(m_Sky, 0.01f, nullptr);
    ExpectColor(SkyController_ApplyScreenOverrides(m_Sky, m_Sky->baseScreenColor, nullptr), Color{1, 0.5f, 0.5f, 0.5f}, "second");
}

TEST_F(SkyControllerTest, TheColourKeysDriveTheFogTheLightAndTheBand)
{
    m_Sky->world = m_World;
    ColorOverride_Instance* sun = NewColorOverride();
    sun->override_suncolor = 1;
    sun->suncolor = NewColorData(0, 0, 255, 255);
    sun->blendweight = 0.5f;
    sun->duration = 5.0f;
    sun->blendintime = 0.0f;
    SkyController_PushOverride(m_Sky, sun, nullptr);
    SkyController_Blend(m_Sky, 0.01f, nullptr);
    struct Case
    {
        float angle;
        Color fog;
    } cases[] = {{30.0f, {0.5f, 0.2f, 0.1f, 1.0f}}, {5.0f, {0, 0, 0, 1}}, {10.0f, {0, 0, 0, 1}}, {50.0f, {1.0f, 0.4f, 0.2f, 1.0f}}, {70.0f, {1.0f, 0.4f, 0.2f, 1.0f}}};
    for (const Case& c : cases)
    {
        SkyController_SetSunAngle(m_Sky, c.angle, nullptr);
        SkyController_UpdateSkyColours(m_Sky, nullptr);
        ExpectColor(RenderSettings_get_fogColor(nullptr, nullptr), c.fog, "fog");
    }
    // The light: halfway from its initial colour to the override's blue.
    ExpectColor(Light_get_color(m_Sky->sunLight, nullptr), Color{0.5f, 0.45f, 0.9f, 1.0f}, "sun light");
    // One key: its colours at every angle.
    List_RemoveAt<ManagedObjectHeader*>(m_World->extraList, 0);
    SkyController_SetSunAngle(m_Sky, 0.0f, nullptr);
    SkyController_UpdateSkyColours(m_Sky, nullptr);
    ExpectColor(RenderSettings_get_fogColor(nullptr, nullptr), Color{1.0f, 0.4f, 0.2f, 1.0f}, "single key");
    // No dome renderer: a warning per update, the rest applied.
    EXPECT_FALSE(LoggedWith(kSkyNoDomeMessage).empty());
}

TEST_F(SkyControllerTest, TheWorldsFogAmountGivesADensityBetweenTheLimits)
{
    struct Case
    {
        float amount, density;
    } cases[] = {{1.7f, 0.01f}, {-0.2f, 0.001f}, {0.5f, 0.0055f}, {0.0f, 0.001f}};
    for (const Case& c : cases)
    {
        m_World->fog_density_pct = c.amount;
        SkyController_SetupFromWorld(m_Sky, m_World, nullptr);
        EXPECT_NEAR(VEXEL_ICALL(RenderSettings_get_fogDensity)(), c.density, 1e-6f) << c.amount;
    }
    // The set-up clears the overrides and puts the sun at the world's start angle.
    SkyController_PushOverride(m_Sky, SkyRequest(1, NewColorData(0, 0, 0, 255)), nullptr);
    m_World->sunStartElevation = 33.0f;
    SkyController_SetupFromWorld(m_Sky, m_World, nullptr);
    EXPECT_EQ(List_get_Count(m_Sky->overrides), 0);
    EXPECT_FLOAT_EQ(SkyController_GetSunAngle(m_Sky, nullptr), 33.0f);
    EXPECT_NEAR(Z(), 33.0f, 1e-3f);
}

TEST_F(SkyControllerTest, AtTimeScaleZeroTheSkyDoesNoWork)
{
    m_Session->state = 1;
    m_World->sunElevationOffset = 10.0f;
    SkyController_SetupFromWorld(m_Sky, m_World, nullptr);
    SkyController_PushOverride(m_Sky, SkyRequest(1, NewColorData(0, 0, 0, 255), 1.0f), nullptr);
    ActiveOverride_Instance* entry = List_get_Item<ActiveOverride_Instance*>(m_Sky->overrides, 0);
    VEXEL_ICALL(Time_set_timeScale)(0.0f);
    for (int i = 0; i < 6; ++i)
        RunFrame(0.05);
    EXPECT_FLOAT_EQ(entry->remaining, 1.0f);
    EXPECT_FLOAT_EQ(SkyController_GetSunAngle(m_Sky, nullptr), 20.0f);
    VEXEL_ICALL(Time_set_timeScale)(1.0f);
    for (int i = 0; i < 6; ++i)
        RunFrame(0.05);
    EXPECT_LT(entry->remaining, 1.0f);
    EXPECT_GT(SkyController_GetSunAngle(m_Sky, nullptr), 20.0f);
}

TEST_F(SkyControllerTest, ASunTurnedPastThreeSixtyKeepsItsProgressRising)
{
    m_Session->state = 1;
    m_Session->sunStartAngle = 340.0f;
    m_Session->sunEndAngle = 420.0f;
    m_World->sunStartElevation = 340.0f;
    m_World->sunElevationOffset = 20.0f;
    SkyController_SetupFromWorld(m_Sky, m_World, nullptr);
    const float startTime = m_Sky->lastUpdateTime;
    float lastProgress = GameSession_GetSunProgress(m_Session, nullptr);
    float maxSpeed = 0.0f;
    for (int i = 0; i < 120; ++i)
    {
        RunFrame(0.05);
        const float progress = GameSession_GetSunProgress(m_Session, nullptr);
        EXPECT_GE(progress, lastProgress) << "frame " << i;
        lastProgress = progress;
        EXPECT_GE(Z(), 0.0f);
        EXPECT_LT(Z(), 360.0f);
        maxSpeed = std::max(maxSpeed, std::fabs(m_Sky->smoothedSunSpeed));
    }
    // About six seconds at 20 degrees a second: some 460 unwrapped, 360 less on the transform.
    const float expected = 340.0f + 20.0f * (m_Sky->lastUpdateTime - startTime);
    EXPECT_GT(expected, 450.0f);
    EXPECT_NEAR(SkyController_GetSunAngle(m_Sky, nullptr), expected, 0.01f);
    EXPECT_NEAR(Z(), expected - 360.0f, 0.01f);
    EXPECT_GT(lastProgress, 1.0f);
    EXPECT_NE(SkyController_IsSunDown(m_Sky, nullptr), 0);
    EXPECT_LT(maxSpeed, 25.0f) << "no spike of 360 in the smoothed speed";
}

TEST_F(SkyControllerTest, EasedTurnsAddUpAndRestartFromTheCurrentAngle)
{
    m_Session->state = 1;
    SkyController_SetupFromWorld(m_Sky, m_World, nullptr);
    SkyController_RotateSun(m_Sky, 2.0f, 5.0f, nullptr);
    for (int i = 0; i < 10; ++i)
        RunFrame(0.05);
    const float midway = SkyController_GetSunAngle(m_Sky, nullptr);
    EXPECT_GT(midway, 20.0f);
    SkyController_RotateSun(m_Sky, 2.0f, 5.0f, nullptr);
    EXPECT_FLOAT_EQ(m_Sky->turnFrom, midway);
    EXPECT_FLOAT_EQ(m_Sky->turnTo, 24.0f);
    for (int i = 0; i < 120; ++i)
        RunFrame(0.05);
    EXPECT_NEAR(SkyController_GetSunAngle(m_Sky, nullptr), 24.0f, 1e-3f);
    // The presets: +2, -2.75 and +1.5 (skipped in a world that ignores shadows).
    SkyController_AdvanceSun(m_Sky, nullptr);
    SkyController_RewindSun(m_Sky, nullptr);
    EXPECT_FLOAT_EQ(m_Sky->turnTo, 23.25f);
    m_World->ignore_shadows = 1;
    SkyController_AdvanceSunSlightly(m_Sky, nullptr);
    EXPECT_FLOAT_EQ(m_Sky->turnTo, 23.25f);
}

TEST_F(SkyControllerTest, TheSunlightReachesTheCraftAndAStraySkyOnlyLogs)
{
    m_Session->state = 1;
    SkyController_SetupFromWorld(m_Sky, m_World, nullptr);
    GameObject_Instance* craftObject = NewObject("Craft");
    auto* craft = static_cast<PlayerCraft_Instance*>(GameObject_AddComponent(craftObject, TypeFromHandle(&PlayerCraft_Class), nullptr));
    SkyController_SetCraft(m_Sky, craft, nullptr);
    // A frozen craft stops the frame after the blend.
    craft->stopped = 1;
    RunFrame(0.05);
    RunFrame(0.05);
    EXPECT_TRUE(TakeStandInCalls().empty());
    m_Session->sky = nullptr;
    RunFrame(0.05);
    RunFrame(0.05);
    EXPECT_FALSE(LoggedWith(kSkyNotTheSkyMessage).empty());
    Object_DestroyImmediate(nullptr, craftObject, nullptr);
}

// The drawing itself (alpha 0.001 drawn, the GUI colour kept) is the player test's: it needs the GUI.
TEST_F(SkyControllerTest, TheOverlayIsSwitchedOnByAVisibleTintAndOffAtZero)
{
    m_OverlayObject = NewObject("Tint");
    auto* overlay = static_cast<ScreenTintOverlay_Instance*>(GameObject_AddComponent(m_OverlayObject, TypeFromHandle(&ScreenTintOverlay_Class), nullptr));
    EXPECT_EQ(ScreenTintOverlay_GetRegistered(nullptr, nullptr), overlay);
    ColorOverride_Instance* flash = NewColorOverride();
    flash->override_screencolor = 1;
    flash->screencolor = NewColorData(255, 255, 255, 255);
    flash->duration = 0.0f;
    flash->blendintime = 0.0f;
    flash->blendouttime = 1.0f;
    SkyController_PushOverride(m_Sky, flash, nullptr);
    GameObject_SetActive(m_OverlayObject, 0, nullptr);
    // A visible screen colour switches the overlay back on.
    SkyController_Blend(m_Sky, 0.999f, nullptr);
    EXPECT_NE(GameObject_get_activeSelf(m_OverlayObject, nullptr), 0);
    EXPECT_GT(SkyController_ApplyScreenOverrides(m_Sky, m_Sky->baseScreenColor, nullptr).a, 0.0f);
    // At alpha 0 the overlay switches itself off in the same pass.
    SkyController_Blend(m_Sky, 0.001f, nullptr);
    EXPECT_EQ(SkyController_ApplyScreenOverrides(m_Sky, m_Sky->baseScreenColor, nullptr).a, 0.0f);
    ScreenTintOverlay_OnGUI(overlay, nullptr);
    EXPECT_EQ(GameObject_get_activeSelf(m_OverlayObject, nullptr), 0);
}

// The white flash shows at once (the overlay is switched on by the push itself), holds white for
// 0.5 s and fades out over 1 s; it is gone once that has run out.
TEST_F(SkyControllerTest, TheWhiteFlashShowsAtOnceHoldsAndFadesOut)
{
    m_OverlayObject = NewObject("Tint");
    GameObject_AddComponent(m_OverlayObject, TypeFromHandle(&ScreenTintOverlay_Class), nullptr);
    GameObject_SetActive(m_OverlayObject, 0, nullptr);
    ScreenController_WhiteFlash(nullptr, nullptr);
    EXPECT_NE(GameObject_get_activeSelf(m_OverlayObject, nullptr), 0);
    ASSERT_EQ(List_get_Count(m_Sky->overrides), 1);
    // Seconds since the flash (the push already blended 0.01) and the tint's alpha then.
    struct Point
    {
        float at;
        float alpha;
    };
    const Point timeline[] = {{0.01f, 1.0f}, {0.3f, 1.0f}, {0.5f, 1.0f}, {0.75f, 0.75f}, {1.0f, 0.5f}, {1.4f, 0.1f}};
    float now = 0.01f;
    for (const Point& point : timeline)
    {
        SkyController_Blend(m_Sky, point.at - now, nullptr);
        now = point.at;
        const Color tint = SkyController_ApplyScreenOverrides(m_Sky, m_Sky->baseScreenColor, nullptr);
        ExpectColor(tint, Color{1.0f, 1.0f, 1.0f, point.alpha}, "white flash");
        EXPECT_NEAR(tint.a, point.alpha, 1e-3f) << "at " << point.at;
    }
    SkyController_Blend(m_Sky, 0.2f, nullptr);
    EXPECT_EQ(List_get_Count(m_Sky->overrides), 0);
    EXPECT_EQ(SkyController_ApplyScreenOverrides(m_Sky, m_Sky->baseScreenColor, nullptr).a, 0.0f);
}

// A flash carries its colour, times and tag; its blend-in starts from the 0.01 of the push, and it
// ranks among the other overrides by the default priority.
TEST_F(SkyControllerTest, AFlashBlendsInItsColourAndIsClearedByItsTag)
{
    ScreenController_FlashScreen(nullptr, Text("hit"), 1.0f, 0.2f, 0.0f, 0.4f, 0.4f, 1.0f, 0.5f, nullptr);
    ASSERT_EQ(List_get_Count(m_Sky->overrides), 1);
    auto* entry = List_get_Item<ActiveOverride_Instance*>(m_Sky->overrides, 0);
    ColorOverride_Instance* request = entry->request;
    EXPECT_NE(request->override_screencolor, 0);
    EXPECT_EQ(request->override_skycolor, 0);
    EXPECT_EQ(request->screencolor->r, 255);
    EXPECT_EQ(request->screencolor->g, 51);
    EXPECT_EQ(request->screencolor->b, 0);
    EXPECT_EQ(request->screencolor->a, 102);
    EXPECT_FLOAT_EQ(request->blendweight, 1.0f);
    EXPECT_EQ(request->priority, 1);
    EXPECT_NEAR(entry->weight, 0.025f, 1e-5f);
    EXPECT_NEAR(entry->remaining, 0.99f, 1e-5f);
    // Half way into the blend-in: half the alpha.
    SkyController_Blend(m_Sky, 0.19f, nullptr);
    ExpectColor(SkyController_ApplyScreenOverrides(m_Sky, m_Sky->baseScreenColor, nullptr), Color{1.0f, 0.2f, 0.0f, 0.2f}, "blend-in");

    // Clearing removes the newest flash of that tag only; an untagged flash stays; an unknown tag
    // changes nothing.
    ScreenController_WhiteFlash(nullptr, nullptr);
    ScreenController_FlashScreen(nullptr, Text("hit"), 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f, nullptr);
    ASSERT_EQ(List_get_Count(m_Sky->overrides), 3);
    ScreenController_ClearFlash(nullptr, Text("none"), nullptr);
    EXPECT_EQ(List_get_Count(m_Sky->overrides), 3);
    ScreenController_ClearFlash(nullptr, Text("hit"), nullptr);
    ASSERT_EQ(List_get_Count(m_Sky->overrides), 2);
    auto* last = List_get_Item<ActiveOverride_Instance*>(m_Sky->overrides, 1);
    EXPECT_EQ(last->request->screencolor->r, 255);  // the white flash, newest left
    EXPECT_EQ(last->request->screencolor->g, 255);
    ScreenController_ClearFlash(nullptr, Text("hit"), nullptr);
    ASSERT_EQ(List_get_Count(m_Sky->overrides), 1);
    EXPECT_EQ(List_get_Item<ActiveOverride_Instance*>(m_Sky->overrides, 0)->request->screencolor->g, 255);

    // Without a sky the flashes do nothing.
    m_Session->sky = nullptr;
    ScreenController_WhiteFlash(nullptr, nullptr);
    ScreenController_ClearFlash(nullptr, Text(""), nullptr);
    EXPECT_EQ(List_get_Count(m_Sky->overrides), 1);
}
