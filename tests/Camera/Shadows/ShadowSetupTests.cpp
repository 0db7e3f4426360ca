// The numbers of a shadow map's set-up: its size by light type, screen share, resolution and video
// memory; halving into the memory budget and the refusal below 5 texels; the cascade splits; the
// receivers' fade data and the stable-fit sphere; the spot and point projections' near plane; the
// cascade receiver parameters; the caster sort key, the caster sort's jobs and its result at 0
// and 4 workers, and the LOD-fade state match.
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <vector>
#include "Runtime/Camera/RenderLoops/ParallelIntroSort.h"
#include "Runtime/Camera/Shadows/ScreenSpaceShadows.h"
#include "Runtime/Camera/Shadows/ShadowCasterDrawing.h"
#include "Runtime/Camera/Shadows/ShadowCullData.h"
#include "Runtime/Camera/Shadows/ShadowKeywords.h"
#include "Runtime/Camera/Shadows/ShadowMapRendering.h"
#include "Runtime/Camera/Shadows/ShadowMatrices.h"
#include "Runtime/Camera/Shadows/ShadowShaderParams.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "tests/Camera/CameraTestSupport.h"
#include "tests/Camera/WorkerCountTestSupport.h"

namespace
{
// Resolution 3 (very high) is shift 0; 0 (low) is shift 3.
struct SizeCase
{
    const char* name;
    int32_t lightType;
    Rectf screenRect;
    float viewportWidth, viewportHeight;
    int32_t resolution;
    float videoMemoryMB;
    int32_t expected;
};

TEST(ShadowMapSize, FollowsLightTypeScreenShareResolutionAndVideoMemory)
{
    const Rectf whole(0, 0, 1, 1), spot5(0.4f, 0.4f, 0.05f, 0.05f), half(0, 0, 0.5f, 0.5f);
    const SizeCase cases[] = {
        // 1136 x 3.8 rounds up to 8192: the 4096 limit with 480 MB or more.
        {"directional very high", kLightDirectional, whole, 1136, 640, 3, 512, 4096},
        {"directional high", kLightDirectional, whole, 1136, 640, 2, 512, 4096},
        {"directional medium", kLightDirectional, whole, 1136, 640, 1, 512, 2048},
        {"directional low", kLightDirectional, whole, 1136, 640, 0, 512, 1024},
        // A stored resolution outside 0..3 counts as the nearest one.
        {"directional above very high", kLightDirectional, whole, 1136, 640, 5, 512, 4096},
        {"directional below low", kLightDirectional, whole, 1136, 640, -1, 512, 1024},
        {"directional under 480 MB", kLightDirectional, whole, 1136, 640, 3, 256, 2048},
        {"directional of a tiny view keeps 32", kLightDirectional, whole, 4, 4, 0, 512, 32},
        // Twice the larger side of the light's rectangle: 2 x 51.2 rounds up to 128.
        {"spot very high", kLightSpot, spot5, 1024, 1024, 3, 512, 128},
        {"spot low keeps 16", kLightSpot, spot5, 1024, 1024, 0, 512, 16},
        {"spot limit under 480 MB", kLightSpot, whole, 1024, 1024, 3, 256, 1024},
        {"point of half the view", kLightPoint, half, 1024, 1024, 3, 512, 512},
        {"point limit", kLightPoint, whole, 2048, 2048, 3, 512, 1024},
        {"point limit under 480 MB", kLightPoint, whole, 2048, 2048, 3, 256, 512},
    };
    for (const SizeCase& c : cases)
    {
        ShadowMapSizeInput input;
        input.lightType = c.lightType;
        input.screenRect = c.screenRect;
        input.viewportWidth = c.viewportWidth;
        input.viewportHeight = c.viewportHeight;
        input.resolutionShift = 3 - c.resolution;
        input.videoMemoryMB = c.videoMemoryMB;
        input.maxRenderTextureSize = 8192;
        input.maxCubeMapSize = 8192;
        EXPECT_EQ(CalculateShadowMapSize(input), c.expected) << c.name;
    }
    // The device's limits cap every type.
    ShadowMapSizeInput capped;
    capped.lightType = kLightDirectional;
    capped.screenRect = whole;
    capped.viewportWidth = 1136;
    capped.viewportHeight = 640;
    capped.videoMemoryMB = 512;
    capped.maxRenderTextureSize = 2048;
    EXPECT_EQ(CalculateShadowMapSize(capped), 2048);
}

class ShadowMapBudget : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Saved = GetGraphicsCaps();
        // Maps that are colour plus 16-bit depth: 6 bytes a texel.
        GetGraphicsCaps().hasNativeShadowMaps = false;
    }
    void TearDown() override { GetGraphicsCaps() = m_Saved; }
    GraphicsCaps m_Saved;
};

TEST_F(ShadowMapBudget, HalvesIntoTheBudgetAndStopsBelowTenTexels)
{
    // 0.3 of what is left of 32 MB once 2 MB are used: 9216 KB.
    EXPECT_EQ(CalculateShadowMapMemoryBudget(32.0f, 2 * 1024 * 1024), 9216);
    // 2048 x 2048 takes 24 MB; 1024 x 1024 6 MB.
    int32_t width = 2048, height = 2048;
    FitShadowMapToMemoryBudget(width, height, 3, false, 9216);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 1024);
    // A two-cascade map keeps its 2:1 shape.
    width = 2048;
    height = 1024;
    FitShadowMapToMemoryBudget(width, height, 3, false, 2000);
    EXPECT_EQ(width, 512);
    EXPECT_EQ(height, 256);
    // Nothing fits: the halving stops after a width of 9 or less, which the set-up refuses (< 5).
    width = height = 2048;
    FitShadowMapToMemoryBudget(width, height, 3, false, 0);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 4);
    // A cube map counts six faces.
    width = height = 512;
    FitShadowMapToMemoryBudget(width, height, 0, true, 4096);
    EXPECT_EQ(width, 256);
}

TEST(ShadowCascadeSplits, FollowTheQualityFractionsAndGrowBeyondTheCount)
{
    float distances[5], fractions[5];
    CalculateShadowCascadeSplits(4, 0.3f, 150.0f, 1.0f / 3.0f, Vector3f(0.067f, 0.2f, 0.467f), distances, fractions);
    const float expected[5] = {0.3f, 10.33f, 30.24f, 70.21f, 150.0f};
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(distances[k], expected[k], 0.01f) << k;
    EXPECT_FLOAT_EQ(fractions[4], 1.0f);

    // Two cascades split at the two-cascade fraction; one ends at the distance and the rest grow
    // by 1.01 each.
    CalculateShadowCascadeSplits(2, 0.3f, 150.0f, 0.25f, Vector3f(0.067f, 0.2f, 0.467f), distances, fractions);
    EXPECT_NEAR(distances[1], 0.3f + 149.7f * 0.25f, 1e-3f);
    EXPECT_FLOAT_EQ(distances[2], 150.0f);
    EXPECT_FLOAT_EQ(distances[3], 150.0f * 1.01f);
    CalculateShadowCascadeSplits(1, 0.3f, 50.0f, 0.25f, Vector3f(0.067f, 0.2f, 0.467f), distances, fractions);
    EXPECT_FLOAT_EQ(distances[1], 50.0f);
    EXPECT_FLOAT_EQ(distances[2], 50.5f);
    EXPECT_FLOAT_EQ(distances[4], 50.0f * 1.01f * 1.01f * 1.01f);
}

TEST(ShadowProjectionNear, IsTheLightsNearPlaneWithAFloorOfOneHundredthOfTheRange)
{
    // Range 10: the floor is 0.1; the far plane of the cube faces is 1.01 x range.
    EXPECT_FLOAT_EQ(CalculateShadowProjectionNear(0.2f, 10.0f), 0.2f);
    EXPECT_FLOAT_EQ(CalculateShadowProjectionNear(0.01f, 10.0f), 0.1f);
    EXPECT_FLOAT_EQ(CalculateShadowProjectionNear(0.01f, 2.0f), 0.02f);
}

class ShadowCameraData : public CameraTest
{
};

TEST_F(ShadowCameraData, LightShadowDataFadesOverTheLastFifthOfTheRadius)
{
    Camera& camera = NewCamera("Camera");
    camera.SetFar(400.0f);
    const Vector4f data = CalculateLightShadowData(camera, 1.0f, 50.0f, 50.0f);
    EXPECT_FLOAT_EQ(data.x, 0.0f);
    EXPECT_FLOAT_EQ(data.y, 400.0f / 50.0f);
    EXPECT_FLOAT_EQ(data.z, 0.1f);
    EXPECT_FLOAT_EQ(data.w, -4.0f);
    // The receivers' fade is 0 inside 0.8 of the radius and 1 at the radius.
    EXPECT_NEAR(40.0f * data.z + data.w, 0.0f, 1e-5f);
    EXPECT_NEAR(50.0f * data.z + data.w, 1.0f, 1e-5f);
    // Strength 0.25 leaves 0.75 of the light in the shadow; no radius: no fade.
    EXPECT_FLOAT_EQ(CalculateLightShadowData(camera, 0.25f, 50.0f, 50.0f).x, 0.75f);
    const Vector4f none = CalculateLightShadowData(camera, 1.0f, 50.0f, 0.0f);
    EXPECT_TRUE(std::isinf(none.y));
    EXPECT_EQ(none.z, 0.0f);
    EXPECT_EQ(none.w, 1.0f);
}

TEST_F(ShadowCameraData, StableFitSphereSitsAheadOfTheCameraByTheFieldOfView)
{
    // 60 degrees: 0.4 x (1 - 1/3) of the distance ahead, the rest is the radius.
    EXPECT_NEAR(CalculateShadowSphereOffset(false, 60.0f), 0.2667f, 1e-4f);
    EXPECT_FLOAT_EQ(CalculateShadowSphereOffset(true, 60.0f), 0.4f);
    EXPECT_FLOAT_EQ(CalculateShadowSphereOffset(false, 200.0f), 0.0f);
    EXPECT_FLOAT_EQ(CalculateShadowSphereOffset(false, 0.0f), 0.4f);
}

TEST(CascadeReceiverParams, OneCascadeSetsTheSingleCascadeKeywordAndScalesCompareColumnLengths)
{
    BuiltinShaderParams block = {};
    GlobalShaderState state;
    Matrix4x4f w2s[4];
    // Cascade 1 covers twice the world width of cascade 0, so its matrix's columns are half as long.
    w2s[0].SetScale(Vector3f(0.5f, 0.5f, 0.5f));
    w2s[1].SetScale(Vector3f(0.25f, 0.25f, 0.25f));
    w2s[2].SetScale(Vector3f(0.125f, 0.125f, 0.125f));
    w2s[3].SetScale(Vector3f(0.5f, 0.5f, 0.5f));
    const float splits[5] = {0.3f, 50.0f, 50.5f, 51.005f, 51.51505f};
    const Vector4f spheres[4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};

    SetCascadedShadowReceiverParams(block, w2s, 1, splits, spheres, state);
    EXPECT_TRUE(state.keywords.IsEnabled(kShadowsSingleCascadeKeyword));
    const Vector4f far = GetBuiltinVector(block, "_LightSplitsFar");
    EXPECT_FLOAT_EQ(far.x, 50.0f);
    EXPECT_FLOAT_EQ(far.y, 50.0f * 1.01f);
    EXPECT_FLOAT_EQ(far.z, 50.0f * 1.01f * 1.01f);
    EXPECT_FLOAT_EQ(far.w, 50.0f * 1.01f * 1.01f * 1.01f);
    EXPECT_EQ(GetBuiltinVector(block, "_LightSplitsNear"), Vector4f(0.3f, 50.0f, 50.5f, 51.005f));
    EXPECT_EQ(GetBuiltinVector(block, "vexel_ShadowSplitSpheres2"), spheres[2]);
    EXPECT_EQ(GetBuiltinVector(block, "vexel_ShadowSplitSqRadii"), Vector4f(4, 8, 12, 16));
    EXPECT_FLOAT_EQ(GetBuiltinMatrix(block, "_World2Shadow2").Get(1, 1), 0.125f);
    const Vector4f scales = GetBuiltinVector(block, "vexel_ShadowCascadeScales");
    EXPECT_FLOAT_EQ(scales.x, 1.0f);
    EXPECT_NEAR(scales.y, 2.0f, 1e-5f);
    EXPECT_NEAR(scales.z, 4.0f, 1e-4f);
    EXPECT_NEAR(scales.w, 1.0f, 1e-5f);

    // Two cascades or more clear it again.
    SetCascadedShadowReceiverParams(block, w2s, 2, splits, spheres, state);
    EXPECT_FALSE(state.keywords.IsEnabled(kShadowsSingleCascadeKeyword));
}

TEST(ShadowCasterKey, TwoSidedSortsLastThenShaderThenNodeValueThenDepth)
{
    // Bit 63 before everything: a near two-sided caster still sorts after a far one-sided one.
    const uint64_t oneSidedFar = MakeShadowCasterSortKey(false, nullptr, 0, 0.99f);
    const uint64_t twoSidedNear = MakeShadowCasterSortKey(true, nullptr, 0, 0.0f);
    EXPECT_LT(oneSidedFar, twoSidedNear);
    EXPECT_EQ(twoSidedNear >> 63, 1u);
    // Depth fills the low 14 bits, clamped; the node value the 16 above them.
    EXPECT_EQ(MakeShadowCasterSortKey(false, nullptr, 0, 1.0f) & 0xFFFFu, 16383u);
    EXPECT_EQ(MakeShadowCasterSortKey(false, nullptr, 0, 2.0f) & 0xFFFFu, 16383u);
    EXPECT_EQ(MakeShadowCasterSortKey(false, nullptr, 0, -1.0f) & 0xFFFFu, 0u);
    EXPECT_EQ((MakeShadowCasterSortKey(false, nullptr, 7, 0.5f) >> 16) & 0xFFFFu, 7u);
    EXPECT_LT(MakeShadowCasterSortKey(false, nullptr, 1, 0.99f), MakeShadowCasterSortKey(false, nullptr, 2, 0.0f));
}

// Items of one caster pass each over few distinct keys, so that equal keys meet in the sort.
std::vector<ShadowCasterSortItem> CasterItems(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<ShadowCasterSortItem> items(count);
    for (size_t i = 0; i < count; ++i)
        items[i] = ShadowCasterSortItem{MakeShadowCasterSortKey(random() % 8 == 0, nullptr, random() % 4, float(random() % 16) / 16.0f),
                                        int32_t(i), int64_t(i) * 2};
    return items;
}

TEST(ShadowCasterSort, FortyItemsStartNoJobAndSixHundredUpToFourOfAtLeastThirtyTwo)
{
    JobWorkerScope workers(4);
    for (size_t count : {size_t(40), size_t(600)})
    {
        SCOPED_TRACE(count);
        std::vector<ShadowCasterSortItem> items = CasterItems(count, 5);
        ParallelSortContext<ShadowCasterSortItem, ShadowCasterSortItemLess> context{ShadowCasterSortItemLess()};
        context.slotLimit = SortJobSlotLimit(count);
        IntroSortRange(context, items.data(), items.data() + count, int64_t(count));
        int jobs = 0;
        for (auto& slot : context.slots)
            if (slot.fence.HasGroup())
            {
                SyncFence(slot.fence);
                ++jobs;
                EXPECT_GE(slot.last - slot.first, 32);
            }
        if (count == 40)
            EXPECT_EQ(jobs, 0);
        else
        {
            EXPECT_GE(jobs, 1);
            EXPECT_LE(jobs, 4);
        }
        EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), ShadowCasterSortItemLess()));
    }
}

TEST(ShadowCasterSort, EqualKeysEndInTheSameOrderAtZeroAndFourWorkers)
{
    auto sorted = [](uint32_t workerCount) {
        JobWorkerScope workers(workerCount);
        std::vector<ShadowCasterSortItem> items = CasterItems(5000, 9);
        JobSyncPoint fence;
        ParallelIntroSort(items.data(), items.size(), ShadowCasterSortItemLess(), fence);
        SyncFence(fence);
        std::vector<int32_t> order;
        for (const ShadowCasterSortItem& item : items)
            order.push_back(item.casterIndex);
        return order;
    };
    const std::vector<int32_t> single = sorted(0);
    EXPECT_EQ(sorted(4), single);
}

TEST(ShadowCasterFades, ShareStateBySixteenthsAndNegativeFadesByOneMillionth)
{
    struct Case
    {
        float a, b;
        bool match;
    };
    const Case cases[] = {
        {0.30f, 0.31f, true},   // both in the fifth sixteenth
        {0.30f, 0.33f, false},  // 4.8 and 5.28 sixteenths
        {0.0f, 0.0f, true},
        {0.0f, 0.01f, false},   // zero is its own sign
        {-0.5f, -0.5000005f, true},
        {-0.5f, -0.501f, false},
        {-0.25f, 0.25f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShadowCasterFadesMatch(c.a, c.b), c.match) << c.a << " " << c.b;
}
}
