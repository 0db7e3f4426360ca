// The forward loop's shadow records on the recording device: the receiver records of spot and
// point lights (none for a light wholly beyond the shadow distance), the bound map's built-in
// parameters (half-texel offsets of its own size), and a map drawn once per light and frame: the
// second record of the light takes it from the camera's shadow cache without drawing again; the
// light's command buffers of events 0 and 1 run once around its casters' draws, a point light's
// before its first face only.
#include <gtest/gtest.h>
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Camera/Shadows/ScreenSpaceShadows.h"
#include "Runtime/Camera/Shadows/ShadowMapCache.h"
#include "Runtime/Camera/Shadows/ShadowShaderParams.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "tests/Camera/Effects/CommandBufferTestWriter.h"
#include "tests/Camera/Shadows/ShadowMapTestSupport.h"

namespace
{
// The draw log a light's command buffers write their events into.
std::vector<DrawRecord>* g_Log = nullptr;
void LogEvent(int32_t event) { g_Log->push_back(DrawRecord{"event", event}); }

class ForwardShadows : public shadowtest::ShadowSceneTest
{
protected:
    void SetUp() override
    {
        ShadowSceneTest::SetUp();
        m_Loop->camera = m_Camera;
        m_Loop->worldToCamera = m_Camera->GetWorldToCameraMatrix();
    }
    static ActiveLight Active(SharedLightData& light)
    {
        ActiveLight active;
        active.light = &light;
        active.type = light.m_Type;
        return active;
    }

    RenderObjectDataList m_List{kMemTempAlloc};
};

TEST_F(ForwardShadows, SpotAndPointLightsWhollyBeyondTheShadowDistanceGetNoRecord)
{
    shadowtest::Lights lights;
    // The camera looks down +z: a light's nearest reach is its view depth less its range.
    struct Case
    {
        int32_t type;
        float z;
        bool recorded;
    };
    const Case cases[] = {
        {kLightPoint, 45.0f, true},       // reaches to 35
        {kLightPoint, 60.0f, false},      // nearest at 50
        {kLightSpot, 49.0f, true},        // reaches to 39
        {kLightSpot, 51.0f, false},       // nearest at 41
        {kLightDirectional, 500.0f, true}, // everywhere
    };
    ForwardRenderLoop context(*m_Loop, m_List);
    context.shadowDistance = 40.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.z);
        ActiveLight active = Active(lights.Add(c.type, Vector3f(0, 0, c.z), Vector3f(0, 0, 1), 10.0f));
        context.shadows.clear();
        context.AddShadowReceiver(AABB(Vector3f(0, 0, 5), Vector3f(1, 1, 1)), active);
        ASSERT_EQ(context.shadows.size(), c.recorded ? 1u : 0u);
        if (!c.recorded)
            continue;
        // A second receiver grows the same record.
        context.AddShadowReceiver(AABB(Vector3f(0, 3, 8), Vector3f(1, 1, 1)), active);
        ASSERT_EQ(context.shadows.size(), 1u);
        EXPECT_EQ(context.shadows[0].light, &active);
        EXPECT_EQ(context.shadows[0].receiverBounds.m_Min, Vector3f(-1, -1, 4));
        EXPECT_EQ(context.shadows[0].receiverBounds.m_Max, Vector3f(1, 4, 9));
    }
}

TEST_F(ForwardShadows, ABoundMapSetsHalfTexelOffsetsOfItsOwnSize)
{
    shadowtest::Lights lights;
    SharedLightData& point = lights.Add(kLightPoint, Vector3f(1, 2, 3), Vector3f(0, 0, 1), 8.0f);
    point.m_Shadows.m_Strength = 0.75f;
    const ActiveLight active = Active(point);
    struct Case
    {
        int32_t width, height;
    };
    const Case cases[] = {{1024, 512}, {2048, 2048}};
    ForwardRenderLoop context(*m_Loop, m_List);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        RenderTexture* map = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Objects.push_back(map);
        map->SetWidth(c.width);
        map->SetHeight(c.height);
        Matrix4x4f worldToShadow;
        worldToShadow.SetTranslate(Vector3f(0.5f, 0.25f, float(c.width)));
        GlobalShaderState state;
        context.BindShadowMap(active, map, worldToShadow, state);
        const BuiltinShaderParams& block = m_Device.GetBuiltinParamValues();
        const float e = 0.5f / float(c.width), g = 0.5f / float(c.height);
        EXPECT_EQ(GetBuiltinVector(block, "_ShadowOffsets0"), Vector4f(-e, -g, 0, 0));
        EXPECT_EQ(GetBuiltinVector(block, "_ShadowOffsets1"), Vector4f(e, -g, 0, 0));
        EXPECT_EQ(GetBuiltinVector(block, "_ShadowOffsets2"), Vector4f(-e, g, 0, 0));
        EXPECT_EQ(GetBuiltinVector(block, "_ShadowOffsets3"), Vector4f(e, g, 0, 0));
        EXPECT_EQ(GetBuiltinMatrix(block, "_World2Shadow").Get(2, 3), float(c.width));
        EXPECT_GE(state.properties.FindTextureProperty(GetShadowMapTexturePropertyID()), 0);
        // A point light's receivers measure their distance to it against its range.
        EXPECT_EQ(GetBuiltinVector(block, "_LightPositionRange"), Vector4f(1, 2, 3, 1.0f / 8.0f));
        EXPECT_FLOAT_EQ(GetBuiltinVector(block, "_LightShadowData").x, 0.25f);
    }
}

TEST_F(ForwardShadows, ALightsMapIsDrawnOnceAndThenTakenFromTheCameraCache)
{
    const bool ownPool = GetTemporaryRenderTexturePool() == nullptr;
    CreateTemporaryRenderTexturePool();
    {
        shadowtest::SettingsScope settings(40.0f, kShadowProjectionCloseFit, 1, false);
        shadowtest::Lights lights;
        lights.Add(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, -1, 0.2f));
        AddFloor(m_Caster);
        CullResults results;
        shadowtest::CullLightsAndShadows(*m_Camera, m_Scene, results);
        ASSERT_EQ(results.shadowedLights.size(), 1u);
        ShadowMapCache cache;
        m_Loop->cullResults = &results;
        m_Loop->shadowCache = &cache;
        const ActiveLight& active = results.activeLights.lights[size_t(results.shadowedLights[0].activeLight)];

        ForwardRenderLoop context(*m_Loop, m_List);
        GlobalShaderState state;
        auto prepared = [&] {
            ForwardShadowRecord record;
            record.light = &active;
            record.receiverBounds = Receivers(4.0f, 40.0f);
            context.PrepareShadowRecord(record);
            return record;
        };
        ForwardShadowRecord first = prepared();
        ASSERT_NE(first.header, nullptr);
        EXPECT_EQ(first.cached, nullptr);
        context.RenderLightShadowMap(first, state);
        ASSERT_NE(first.shadowMap, nullptr);
        EXPECT_EQ(m_Draws.size(), 8u);  // the floor's casters
        ASSERT_EQ(cache.GetCount(), 1u);
        const CachedShadowMap* cached = cache.Find(active.light->m_InstanceID);
        ASSERT_NE(cached, nullptr);
        EXPECT_EQ(cached->shadowMap, first.shadowMap);

        ForwardShadowRecord second = prepared();
        EXPECT_EQ(second.header, nullptr);
        EXPECT_EQ(second.cached, cached);
        context.RenderLightShadowMap(second, state);
        EXPECT_EQ(second.shadowMap, first.shadowMap);
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(second.worldToShadow.m_Data[k], first.header->worldToShadow[0].m_Data[k]) << k;
        EXPECT_EQ(m_Draws.size(), 8u);
        EXPECT_EQ(cache.GetCount(), 1u);

        first.header->Release();
        cache.Clear([](RenderTexture* map) { GetTemporaryRenderTexturePool()->ReleaseTempBuffer(map); });
        m_Loop->cullResults = nullptr;
        m_Loop->shadowCache = nullptr;
    }
    if (ownPool)
        DestroyTemporaryRenderTexturePool();
}

TEST_F(ForwardShadows, ALightsMapBuffersRunBeforeAndAfterItsCastersOnce)
{
    const bool ownPool = GetTemporaryRenderTexturePool() == nullptr;
    CreateTemporaryRenderTexturePool();
    g_Log = &m_Draws;
    GetGraphicsCaps().hasRenderToCubemap = true;
    struct Case
    {
        int32_t type;
        Vector3f position, forward;
    };
    for (const Case& c : {Case{kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, -1, 0.2f)}, Case{kLightPoint, Vector3f(0, 0, 10), Vector3f(0, 0, 1)}})
    {
        SCOPED_TRACE(c.type);
        shadowtest::SettingsScope settings(40.0f, kShadowProjectionCloseFit, 1, false);
        shadowtest::Lights lights;
        SharedLightData& light = lights.Add(c.type, c.position, c.forward, 10.0f);
        for (int32_t event : {kLightEventAfterShadowMap, kLightEventBeforeShadowMap, kLightEventBeforeScreenspaceMask})
        {
            RenderingCommandBuffer* buffer = VEXEL_NEW(RenderingCommandBuffer, kMemRenderer, "Event");
            effectstest::CommandBufferTestWriter(*buffer).Begin(kRenderCommandInvokePluginCallback, 16).Put(0, &LogEvent).Put(8, event);
            light.m_CommandBuffers.Add(event, buffer);
            buffer->Release();
        }
        ClearCasters();
        AddCaster(Vector3f(0, -2, 10), Vector3f(3, 0.1f, 3), m_Caster);
        CullResults results;
        ShadowMapJobHeader* h = SetupFirstShadowMap(results, Receivers(5.0f, 15.0f));
        ASSERT_NE(h, nullptr);
        m_Draws.clear();
        GlobalShaderState state;
        RenderTexture* map = RenderShadowMap(*h, state);
        ASSERT_NE(map, nullptr);
        SCOPED_TRACE(testing::PrintToString(m_Draws));
        ASSERT_GE(m_Draws.size(), 3u);
        EXPECT_EQ(m_Draws.front(), (DrawRecord{"event", kLightEventBeforeShadowMap}));
        EXPECT_EQ(m_Draws.back(), (DrawRecord{"event", kLightEventAfterShadowMap}));
        for (size_t i = 1; i + 1 < m_Draws.size(); ++i)
            EXPECT_EQ(m_Draws[i].renderer, "caster") << i;
        GetTemporaryRenderTexturePool()->ReleaseTempBuffer(map);
        h->Release();
        // The light data's clean-up drops the buffers it holds with the last reference.
        EXPECT_EQ(light.m_CommandBuffers.GetList(kLightEventBeforeShadowMap)[0]->GetRefCount(), 1);
    }
    g_Log = nullptr;
    if (ownPool)
        DestroyTemporaryRenderTexturePool();
}
}
