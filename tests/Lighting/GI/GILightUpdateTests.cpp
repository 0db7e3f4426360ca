// The realtime GI's light updates: which lights take part, the change hash (position and rotation
// of local lights, rotation only of directional ones, bounce intensity), the kit's copy brought
// up to date in one frame (the old hash removed, the new sent), lights recorded but never sent,
// the falloff table and the spot cone values.
#include <cmath>
#include "Runtime/Lighting/GI/GILightUpdates.h"
#include "tests/Lighting/GI/GITestSupport.h"
#include "tests/Platform/GIKit/GIKitTestSupport.h"

namespace
{
class GILightUpdateTest : public GITest
{
protected:
    // One frame of light updates over the kit manager (commands run at once).
    void Frame()
    {
        GILightList gathered;
        GatherGILights(4, gathered);
        MakeGIFalloffTable(m_Falloff);
        UpdateGILights(m_Current, gathered, &m_Manager, m_Falloff);
    }
    bool KitHas(const Hash128& guid) { return m_Manager.m_Lights.count(ToKitGuid(guid)) != 0; }
    Hash128 HashOf(const Light& light) { return ComputeGILightChangeHash(light); }
    static void Place(Light& light, const Vector3f& position) { light.GetGameObject().GetTransform().SetPosition(position); }

    GIKitTest::PlainManager m_Manager{GIKit::UpdateManagerProperties()};
    GILightList m_Current;
    float m_Falloff[16];
};

TEST_F(GILightUpdateTest, MovingAPointLightReplacesItsHashInOneFrame)
{
    Light& point = NewLight("Point", kLightPoint);
    Frame();
    const Hash128 before = HashOf(point);
    ASSERT_TRUE(KitHas(before));
    Place(point, Vector3f(1, 2, 3));
    const Hash128 after = HashOf(point);
    ASSERT_NE(before, after);
    Frame();
    EXPECT_FALSE(KitHas(before));
    EXPECT_TRUE(KitHas(after));
    EXPECT_EQ(m_Manager.GetLightCount(), 1u);
    EXPECT_EQ(m_Current.size(), 1u);
    const GIKit::UpdateLightCommand& sent = m_Manager.m_Lights[ToKitGuid(after)].command;
    EXPECT_EQ(sent.kind, GIKit::kPointLight);
    EXPECT_EQ(sent.position[0], 1.0f);
    EXPECT_EQ(sent.position[2], 3.0f);
    EXPECT_EQ(sent.position[3], 1.0f);
    EXPECT_EQ(sent.value, 0);
    // An unchanged frame sends nothing.
    Frame();
    EXPECT_EQ(m_Manager.GetLightCount(), 1u);
}

TEST_F(GILightUpdateTest, WhatChangesTheHashOfEachKind)
{
    Light& sun = NewLight("Sun", kLightDirectional);
    Light& point = NewLight("Point", kLightPoint);
    const Hash128 sunBefore = HashOf(sun), pointBefore = HashOf(point);
    Place(sun, Vector3f(10, 0, 0));
    EXPECT_EQ(HashOf(sun), sunBefore) << "translating a directional light";
    const Quaternionf turn(0.0f, 0.38268343f, 0.0f, 0.9238795f);
    sun.GetGameObject().GetTransform().SetRotation(turn);
    EXPECT_NE(HashOf(sun), sunBefore) << "rotating a directional light";
    point.GetGameObject().GetTransform().SetRotation(turn);
    EXPECT_NE(HashOf(point), pointBefore) << "rotating a point light";
    const Hash128 rotated = HashOf(point);
    point.SetBounceIntensity(2.0f);
    EXPECT_NE(HashOf(point), rotated) << "the bounce intensity";
}

TEST_F(GILightUpdateTest, LightsThatDoNotTakePartAndLightsNeverSent)
{
    Light& area = NewLight("Area", 3);
    Light& baked = NewLight("Baked", kLightPoint);
    baked.GetWritableLightData().m_Lightmapping = 2;
    Light& mixed = NewLight("Mixed", kLightPoint);
    mixed.GetWritableLightData().m_Lightmapping = 1;
    Light& dark = NewLight("Dark", kLightPoint);
    dark.SetBounceIntensity(0.0f);
    Frame();
    EXPECT_EQ(m_Current.size(), 1u) << "only the realtime point light is listed";
    EXPECT_NE(m_Current.Find(HashOf(dark)), m_Current.end());
    EXPECT_EQ(m_Manager.GetLightCount(), 0u) << "bounce intensity 0 is never sent";
    dark.SetBounceIntensity(1.0f);
    Frame();
    EXPECT_TRUE(KitHas(HashOf(dark)));
    (void)area;

    // A disabled light leaves the kit on the next frame.
    dark.SetEnabled(false);
    Frame();
    EXPECT_EQ(m_Manager.GetLightCount(), 0u);
    EXPECT_TRUE(m_Current.empty());
}

TEST_F(GILightUpdateTest, CommandValuesFalloffAndCone)
{
    MakeGIFalloffTable(m_Falloff);
    const float expected[16] = {0, 0, 0.0793f, 0.1228f, 0.1692f, 0.2188f, 0.2718f, 0.3289f, 0.3902f, 0.4565f, 0.5283f, 0.6063f, 0.6914f, 0.7845f, 0.8869f, 1.0f};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m_Falloff[i], expected[i], 5e-4f) << i;

    Light& spot = NewLight("Spot", kLightSpot);
    spot.GetWritableLightData().m_SpotAngle = 90.0f;
    spot.GetWritableLightData().m_Color = ColorRGBA(0.5f, 1.0f, 0.25f, 0.5f);
    spot.GetWritableLightData().m_Intensity = 2.0f;
    spot.OnParametersChanged();
    spot.SetBounceIntensity(0.5f);
    GIKit::UpdateLightCommand command;
    ASSERT_TRUE(BuildGILightCommand(spot, Key(5), m_Falloff, command));
    EXPECT_EQ(command.kind, GIKit::kSpotlight);
    EXPECT_NEAR(command.outerAngle, 1.5708f, 1e-4f);
    EXPECT_NEAR(command.innerAngle, 1.2464f, 1e-4f);
    EXPECT_EQ(command.falloffTable, m_Falloff);
    EXPECT_NEAR(command.colour[0], GammaToLinearSpace(0.5f), 1e-6f);
    EXPECT_NEAR(command.colour[2], GammaToLinearSpace(0.25f), 1e-6f);
    EXPECT_NEAR(command.colour[3], 0.5f, 1e-6f) << "alpha unconverted";
    EXPECT_EQ(command.direction[3], 0.0f);

    Light& sun = NewLight("Sun", kLightDirectional);
    ASSERT_TRUE(BuildGILightCommand(sun, Key(6), m_Falloff, command));
    EXPECT_EQ(command.value, -1);
    EXPECT_EQ(command.falloffTable, nullptr);
    EXPECT_EQ(command.trailing[0], 1);
    EXPECT_EQ(command.position[2], 1.0f) << "a directional light sends its forward axis";
    Light& area = NewLight("Area", 3);
    EXPECT_FALSE(BuildGILightCommand(area, Key(7), m_Falloff, command));
}
}
