#include <gtest/gtest.h>
#include "Runtime/Camera/Culling/LODGroupManager.h"
#include "Runtime/Graphics/QualitySettings.h"

namespace
{
double s_Now = 0.0;
double TestTime() { return s_Now; }

// A manager whose clock the test sets, and groups at a distance along z.
class LODGroupManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Now = 10.0;
        manager.SetTimeFunction(&TestTime);
        // Orthographic size 0.5 and bias 1: the measure is 1 wherever the group is.
        camera.orthographic = true;
        camera.orthographicSize = 0.5f;
    }
    uint16_t AddGroup(int lods, float cullLimit = 100.0f)
    {
        LODGroupData group;
        group.lodCount = lods;
        group.cullLimit = cullLimit;
        for (int i = 0; i < lods; ++i)
            group.limits[i] = float(i + 1) * 0.75f;  // 0.75, 1.5, 2.25, ...
        return manager.AddGroup(group);
    }
    LODDataArrayEntry Update(float delta = 0.1f)
    {
        s_Now += 0.1;
        return manager.UpdateCamera(camera, this, delta);
    }

    LODGroupManager manager;
    LODCameraParameters camera;
};

TEST_F(LODGroupManagerTest, SelectionByMeasureLimitBiasForcedAndMaximumLevel)
{
    const uint16_t g = AddGroup(3);
    // The measure 1 is past limit 0 (0.75): LOD 1.
    EXPECT_EQ(Update().masks[g], 2);
    // A measure equal to a limit selects the next LOD.
    manager.GetGroup(g).limits[1] = 1.0f;
    EXPECT_EQ(Update().masks[g], 4);
    manager.GetGroup(g).limits[1] = 1.5f;
    // A bias of 2 halves the measure: LOD 0.
    manager.SetLODBias(2.0f);
    EXPECT_EQ(Update().masks[g], 1);
    // A forced mask ignores distance and bias.
    manager.GetGroup(g).forcedMask = 4;
    EXPECT_EQ(Update().masks[g], 4);
    manager.GetGroup(g).forcedMask = 0;
    manager.SetLODBias(1.0f);
    // The maximum LOD level at or above the count culls every group.
    for (uint32_t level : {3u, 9u})
    {
        manager.SetMaximumLODLevel(level);
        EXPECT_EQ(Update().masks[g], 0) << level;
    }
    manager.SetMaximumLODLevel(2);
    EXPECT_EQ(Update().masks[g], 4);
    manager.SetMaximumLODLevel(0);
    // At or beyond the cull limit nothing is shown.
    manager.GetGroup(g).cullLimit = 1.0f;
    EXPECT_EQ(Update().masks[g], 0);
}

TEST_F(LODGroupManagerTest, UpdatesWithinAMillisecondAreCachedAndAnimatedFadeAdvancesOnce)
{
    const uint16_t g = AddGroup(3);
    manager.GetGroup(g).fadeParameters[1] = LODFadeParameterFromBits(kAnimatedFade);
    manager.GetGroup(g).fadeParameters[0] = LODFadeParameterFromBits(kAnimatedFade);
    EXPECT_EQ(Update().masks[g], 2);
    // Closer: LOD 0 fades in from the coarser LOD 1.
    camera.orthographicSize = 0.25f;
    LODDataArrayEntry first = Update(0.1f);
    EXPECT_EQ(first.masks[g], 3);
    EXPECT_EQ(first.fades[g], 0.0f);
    first = Update(0.1f);
    const float fade = first.fades[g];
    EXPECT_FLOAT_EQ(fade, 0.2f);
    s_Now += 0.0005;  // a second cull of the same camera within 1 ms
    const LODDataArrayEntry second = manager.UpdateCamera(camera, this, 0.1f);
    EXPECT_EQ(second.masks[g], 3);
    EXPECT_EQ(second.fades[g], fade);
}

TEST(LODFade, StoredFadesOfSinglesAndPairs)
{
    const uint8_t masks[4] = {0, 1, 3, 7};
    const float fades[4] = {0, 0.3f, 0.5f, 0.4f};
    EXPECT_EQ(GetLODFade(1, 0, masks, fades), 0.0f);
    EXPECT_FLOAT_EQ(GetLODFade(1, 1, masks, fades), -0.3f);
    // A pair fade of exactly 0.5 reaches both LODs' renderers as 0.4999.
    EXPECT_FLOAT_EQ(GetLODFade(2, 1, masks, fades), 0.4999f);
    EXPECT_FLOAT_EQ(GetLODFade(2, 2, masks, fades), 0.4999f);
    // A renderer in both LODs of the pair, or a mask of three bits: 0.
    EXPECT_EQ(GetLODFade(2, 3, masks, fades), 0.0f);
    EXPECT_EQ(GetLODFade(3, 1, masks, fades), 0.0f);
    const float pair[3] = {0, 0, 0.9f};
    EXPECT_FLOAT_EQ(GetLODFade(2, 1, masks, pair), 0.9f);
    EXPECT_FLOAT_EQ(GetLODFade(2, 2, masks, pair), 0.1f);
}

TEST(LODGroupManagerQuality, AppliedLevelSetsBiasAndMaximumLevel)
{
    CreateLODGroupManager();
    QualitySetting level;
    level.lodBias = 2.5f;
    level.maximumLODLevel = 1;
    ApplyQualityLevelToLODGroups(level, 2);
    EXPECT_EQ(GetLODGroupManagerPtr()->GetLODBias(), 2.5f);
    EXPECT_EQ(GetLODGroupManagerPtr()->GetMaximumLODLevel(), 2u);
}
}
