// SetupShadowMap over a camera cull with lights, on the recording device with shaders made from
// text: the map's cascades and size (four cascades tile a 2048 map by 1024 with cascade 3 moved by
// (0.5, 0.5); without screen-space shadows one cascade and a square map; two cascades a 2048 x 1024
// map), no map for a light without casters or below 5 texels, an invalid cascade's slot taking the
// first valid matrix, the point light's cube-face planes; and the matrices and casters' cascade
// masks of a seeded scene equal at 0 and 4 workers.
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include "Runtime/Camera/Shadows/ShadowCasterDrawing.h"
#include "tests/Camera/Shadows/ShadowMapTestSupport.h"
#include "tests/Camera/WorkerCountTestSupport.h"

namespace
{
using shadowtest::CasterRenderer;
using shadowtest::PerspectivePlanes;
using ShadowMapSetup = shadowtest::ShadowSceneTest;

TEST_F(ShadowMapSetup, FourCascadesTileTheMapAndMoveCascadeThreeByHalf)
{
    shadowtest::SettingsScope settings(40.0f, kShadowProjectionStableFit, 4, true);
    shadowtest::Lights lights;
    lights.Add(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0.2f, -1, 0.3f));
    AddFloor(m_Caster);
    CullResults results;
    ShadowMapJobHeader* h = SetupFirstShadowMap(results, Receivers(0.5f, 40.0f));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->cascadeCount, 4);
    EXPECT_EQ(h->width, 2048);
    EXPECT_EQ(h->height, 2048);
    EXPECT_EQ(h->tileWidth, 1024);
    EXPECT_EQ(h->tileHeight, 1024);
    EXPECT_EQ(h->casters.size(), 8u);
    for (int c = 0; c < 4; ++c)
    {
        SCOPED_TRACE(c);
        ASSERT_TRUE(h->cascades[c].valid);
        // The tile: x and y halved, then moved by the tile's column and row over two.
        const Matrix4x4f& fitted = h->cascades[c].worldToShadow;
        const Matrix4x4f& tiled = h->worldToShadow[c];
        const float dx = float(c % 2) * 0.5f, dy = float(c / 2) * 0.5f;
        for (int column = 0; column < 3; ++column)
        {
            EXPECT_NEAR(tiled.Get(0, column), 0.5f * fitted.Get(0, column), 1e-6f);
            EXPECT_NEAR(tiled.Get(1, column), 0.5f * fitted.Get(1, column), 1e-6f);
            EXPECT_NEAR(tiled.Get(2, column), fitted.Get(2, column), 1e-6f);
        }
        EXPECT_NEAR(tiled.Get(0, 3), 0.5f * fitted.Get(0, 3) + dx, 1e-5f);
        EXPECT_NEAR(tiled.Get(1, 3), 0.5f * fitted.Get(1, 3) + dy, 1e-5f);
        // Stable fit: every cascade is a square around its sphere.
        EXPECT_GT(h->splitSpheres[c].w, 0.0f);
        EXPECT_FLOAT_EQ(h->cascades[c].texelSizeX, h->cascades[c].texelSizeY);
    }
    h->Release();
}

TEST_F(ShadowMapSetup, CascadesNeedScreenSpaceShadowsAndTwoShareAWideMap)
{
    struct Case
    {
        int32_t cascades;
        bool screenSpace;
        int32_t count, width, height, columns;
    };
    const Case cases[] = {{4, false, 1, 2048, 2048, 1}, {2, true, 2, 2048, 1024, 2}, {1, true, 1, 2048, 2048, 1}};
    shadowtest::Lights lights;
    lights.Add(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, -1, 0.2f));
    AddFloor(m_Caster);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cascades);
        shadowtest::SettingsScope settings(40.0f, kShadowProjectionCloseFit, c.cascades, c.screenSpace);
        CullResults results;
        ShadowMapJobHeader* h = SetupFirstShadowMap(results, Receivers(0.5f, 40.0f));
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->cascadeCount, c.count);
        EXPECT_EQ(h->width, c.width);
        EXPECT_EQ(h->height, c.height);
        EXPECT_EQ(h->atlasColumns, c.columns);
        EXPECT_EQ(h->atlasRows, 1);
        h->Release();
    }
}

TEST_F(ShadowMapSetup, NoMapWithoutCastersEmptyReceiversOrBelowFiveTexels)
{
    shadowtest::SettingsScope settings(40.0f, kShadowProjectionCloseFit, 1, false);
    shadowtest::Lights lights;
    lights.Add(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, -1, 0.2f));
    AddFloor(m_Caster, kShadowCastingOff);
    {
        CullResults results;
        EXPECT_EQ(SetupFirstShadowMap(results, Receivers(0.5f, 40.0f)), nullptr);
    }
    // Casters whose shaders have no shadow-caster pass make a map with nothing drawn into it.
    AddFloor(m_Plain);
    {
        CullResults results;
        ShadowMapJobHeader* h = SetupFirstShadowMap(results, Receivers(0.5f, 40.0f));
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(h->casters.empty());
        EXPECT_TRUE(h->casterPasses.empty());
        h->Release();
    }
    AddFloor(m_Caster);
    {
        CullResults results;
        EXPECT_EQ(SetupFirstShadowMap(results, EmptyShadowBounds()), nullptr);
    }
    {
        // No video memory left: the halving ends at 4 texels, which is refused.
        GetGraphicsCaps().videoMemoryMB = 0.0f;
        CullResults results;
        EXPECT_EQ(SetupFirstShadowMap(results, Receivers(0.5f, 40.0f)), nullptr);
    }
}

TEST_F(ShadowMapSetup, InvalidCascadesTakeTheFirstValidMatrix)
{
    shadowtest::Lights lights;
    lights.Add(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, -1, 0.2f));
    AddFloor(m_Caster);
    {
        // Close fit: receivers (in view from z 3.5) only within the first cascade's slice, which
        // ends near z 7, leave the others empty.
        shadowtest::SettingsScope settings(100.0f, kShadowProjectionCloseFit, 4, true);
        CullResults results;
        ShadowMapJobHeader* h = SetupFirstShadowMap(results, Receivers(4.0f, 6.0f));
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(h->cascades[0].valid);
        for (int c = 1; c < 4; ++c)
        {
            EXPECT_FALSE(h->cascades[c].valid) << c;
            for (int k = 0; k < 16; ++k)
                EXPECT_EQ(h->worldToShadow[c].m_Data[k], h->worldToShadow[0].m_Data[k]) << c << " " << k;
        }
        h->Release();
    }
    {
        // A shadow distance inside the near plane: e <= 1e-5 for every cascade.
        shadowtest::SettingsScope settings(0.25f, kShadowProjectionCloseFit, 2, true);
        CullResults results;
        ShadowMapJobHeader* h = SetupFirstShadowMap(results, Receivers(0.3f, 0.5f));
        ASSERT_NE(h, nullptr);
        EXPECT_FALSE(h->cascades[0].valid);
        EXPECT_FALSE(h->cascades[1].valid);
        h->Release();
    }
}

TEST_F(ShadowMapSetup, PointLightFacesSpanTheNearPlaneToJustBeyondTheRange)
{
    shadowtest::SettingsScope settings(40.0f, kShadowProjectionCloseFit, 1, false);
    shadowtest::Lights lights;
    SharedLightData& point = lights.Add(kLightPoint, Vector3f(0, 0, 10), Vector3f(0, 0, 1), 10.0f);
    AddCaster(Vector3f(0, -2, 10), Vector3f(3, 0.1f, 3), m_Caster);
    struct Case
    {
        float nearPlane, expectedNear;
    };
    for (const Case& c : {Case{0.2f, 0.2f}, Case{0.01f, 0.1f}})
    {
        point.m_Shadows.m_NearPlane = c.nearPlane;
        CullResults results;
        ShadowMapJobHeader* h = SetupFirstShadowMap(results, Receivers(5.0f, 15.0f));
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(h->cube);
        EXPECT_EQ(h->format, 14);
        for (int f = 0; f < 6; ++f)
        {
            float nearPlane = 0, farPlane = 0;
            PerspectivePlanes(h->faceProjections[f], nearPlane, farPlane);
            EXPECT_NEAR(nearPlane, c.expectedNear, 1e-4f) << f;
            EXPECT_NEAR(farPlane, 10.1f, 1e-3f) << f;
        }
        h->Release();
    }
    // Without a cube format a point light gets no map.
    GetGraphicsCaps().supportsRenderTextureFormat[14] = false;
    GetGraphicsCaps().supportsRenderTextureFormat[12] = GetGraphicsCaps().supportsRenderTextureFormat[15] = false;
    CullResults results;
    EXPECT_EQ(SetupFirstShadowMap(results, Receivers(5.0f, 15.0f)), nullptr);
}

// Logs the cull-mode overrides the caster drawing sets.
class CullLoggingDevice : public ShaderTestDevice
{
public:
    CullLoggingDevice() : ShaderTestDevice(kGfxRendererNone) {}
    void SetCullModeOverride(int32_t cullMode) override
    {
        ShaderTestDevice::SetCullModeOverride(cullMode);
        overrides.push_back(cullMode);
    }
    std::vector<int32_t> overrides;
};

TEST_F(ShadowMapSetup, CastersDrawByShaderNearFirstWithTwoSidedOnesLast)
{
    shadowtest::SettingsScope settings(40.0f, kShadowProjectionCloseFit, 1, false);
    shadowtest::Lights lights;
    lights.Add(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, -1, 0.2f));
    Material* other = MakeMaterial(MakeShader(ShaderText("Test/OtherCaster", "", {"", "ShadowCaster"})));
    struct Caster
    {
        const char* name;
        float z;
        Material* material;
        uint8_t castShadows;
    };
    const Caster casters[] = {{"far", 20.0f, m_Caster, kShadowCastingOn},
                              {"twoSided", 2.0f, m_Caster, kShadowCastingTwoSided},
                              {"otherNear", 3.0f, other, kShadowCastingOn},
                              {"near", 5.0f, m_Caster, kShadowCastingOn}};
    for (const Caster& c : casters)
        AddCaster(Vector3f(0, 0, c.z), Vector3f(0.3f, 0.3f, 0.3f), c.material, c.castShadows, c.name);
    CullResults results;
    ShadowMapJobHeader* h = SetupFirstShadowMap(results, Receivers(4.0f, 40.0f));
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->casters.size(), 4u);

    CullLoggingDevice device;
    GlobalShaderState state;
    // Nothing is marked for a second cascade: nothing is drawn and no state changes.
    EXPECT_EQ(RenderShadowCasters(1, h->cameraData, state, h->casters, h->casterPasses, h->renderNodes), 0u);
    EXPECT_TRUE(m_Draws.empty());
    EXPECT_TRUE(device.overrides.empty());

    EXPECT_EQ(RenderShadowCasters(0, h->cameraData, state, h->casters, h->casterPasses, h->renderNodes), 4u);
    // One shader's casters together, near first; the two-sided caster after every one-sided one,
    // its cull override set once and given back at the end.
    const bool casterShaderFirst = m_Caster->GetShader()->GetInstanceID() < other->GetShader()->GetInstanceID();
    const std::vector<std::string> expected = casterShaderFirst ? std::vector<std::string>{"near", "far", "otherNear", "twoSided"}
                                                                : std::vector<std::string>{"otherNear", "near", "far", "twoSided"};
    EXPECT_EQ(DrawnNames(), expected);
    EXPECT_EQ(device.overrides, (std::vector<int32_t>{0, -1}));
    h->Release();
}

// What the matrices job gives for one seeded scene.
struct MatricesResult
{
    std::vector<float> matrices;
    std::vector<int32_t> masks;
};

class ShadowMapSetupWorkers : public ShadowMapSetup, public testing::WithParamInterface<int32_t>
{
protected:
    MatricesResult Run(uint32_t workers)
    {
        JobWorkerScope scope(workers);
        shadowtest::SettingsScope settings(60.0f, GetParam(), 4, true);
        CullResults results;
        ShadowMapJobHeader* h = SetupFirstShadowMap(results, Receivers(0.5f, 60.0f));
        MatricesResult out;
        if (h == nullptr)
            return out;
        for (int c = 0; c < 4; ++c)
        {
            out.matrices.insert(out.matrices.end(), h->worldToShadow[c].m_Data, h->worldToShadow[c].m_Data + 16);
            out.matrices.insert(out.matrices.end(), {h->splitSpheres[c].x, h->splitSpheres[c].y, h->splitSpheres[c].z, h->splitSpheres[c].w});
        }
        for (const ShadowCasterEntry& entry : h->casters)
            out.masks.push_back(entry.cascadeMask);
        h->Release();
        return out;
    }
};

TEST_P(ShadowMapSetupWorkers, CascadeMatricesAndCasterMasksDoNotDependOnTheWorkers)
{
    std::mt19937 random(77);
    std::uniform_real_distribution<float> x(-30.0f, 30.0f), y(-3.0f, 6.0f), z(0.0f, 80.0f), extent(0.2f, 2.0f);
    for (int i = 0; i < 300; ++i)
        AddCaster(Vector3f(x(random), y(random), z(random)), Vector3f(extent(random), extent(random), extent(random)), m_Caster);
    shadowtest::Lights lights;
    lights.Add(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0.4f, -1, 0.25f));
    const MatricesResult single = Run(0);
    ASSERT_EQ(single.matrices.size(), 80u);
    EXPECT_GT(single.masks.size(), 100u);
    // Several cascades: some casters reach only some of them.
    bool partial = false;
    for (int32_t mask : single.masks)
        partial |= mask != 0xF;
    EXPECT_TRUE(partial);
    const MatricesResult threaded = Run(4);
    EXPECT_EQ(threaded.matrices, single.matrices);
    EXPECT_EQ(threaded.masks, single.masks);
}

INSTANTIATE_TEST_SUITE_P(Fit, ShadowMapSetupWorkers,
                         testing::Values(int32_t(kShadowProjectionCloseFit), int32_t(kShadowProjectionStableFit)));
}
