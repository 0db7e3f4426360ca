#include <gtest/gtest.h>
#include "Runtime/Lighting/Halo.h"
#include "tests/Lighting/GlowTestSupport.h"

namespace
{
class HaloTest : public GlowTest
{
protected:
    HaloManager& Halos() { return *GetHaloManagerPtr(); }
    void TearDown() override
    {
        while (!Halos().GetRecords().empty())
            Halos().DeleteHalo(Halos().GetRecords().back().handle);
        GlowTest::TearDown();
    }
    // A halo record at the camera-space (and world) position.
    int32_t AddHaloAt(const Vector3f& position, float size = 1.0f, int32_t layerMask = 1, ColorRGBA32 color = ColorRGBA32(200, 100, 50, 255))
    {
        const int32_t handle = Halos().AddHalo();
        Halos().UpdateHalo(handle, position, color, layerMask, size);
        return handle;
    }
    static HaloRecord RecordAt(float z, float size, ColorRGBA32 color)
    {
        HaloRecord record{};
        record.cameraPosition = Vector3f(1.0f, 2.0f, z);
        record.size = size;
        record.color = color;
        return record;
    }
};

TEST_F(HaloTest, TheColourFadesByTheDistanceToTheCameraPlaneInsideTwiceTheSize)
{
    const ColorRGBA32 color(200, 100, 50, 255);
    struct Case { float z; int32_t factor; };  // factor 256: unchanged
    const Case cases[] = {
        {-9.0f, 205},   // t = 204.5
        {-10.0f, 256},  // at twice the size
        {-40.0f, 256},
        {-5.0f, 1},     // at the size itself: 1/256
        {-7.5f, 129},   // t = 128
    };
    for (const Case& c : cases)
    {
        GlowVertex vertices[kHaloVerticesPerHalo];
        WriteHaloVertices(RecordAt(c.z, 5.0f, color), false, vertices);
        auto faded = [&](uint8_t byte) { return c.factor == 256 ? byte : uint8_t((int32_t(byte) * c.factor) >> 8); };
        for (const GlowVertex& v : vertices)
        {
            ASSERT_EQ(v.color, ColorRGBA32(faded(color.r), faded(color.g), faded(color.b), faded(color.a))) << "z " << c.z;
        }
    }
}

TEST_F(HaloTest, TheStripIsAFanAroundThePulledCentreJoinedByDegenerateEnds)
{
    GlowVertex v[kHaloVerticesPerHalo];
    WriteHaloVertices(RecordAt(-20.0f, 2.0f, ColorRGBA32(10, 20, 30, 40)), false, v);
    const Vector3f centre(1.0f, 2.0f, -20.0f + 0.333f * 2.0f);
    for (int32_t i : {0, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 20})
    {
        EXPECT_EQ(v[i].position, centre) << i;
        EXPECT_EQ(v[i].uv, Vector2f(0.5f, 0.5f)) << i;
    }
    // The edge points, in the halo's plane, around from (-1, 0) back to (-1, 0).
    const int8_t edges[9][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
    for (int32_t e = 0; e < 9; ++e)
    {
        const GlowVertex& edge = v[2 + 2 * e];
        EXPECT_EQ(edge.position, Vector3f(1.0f + 2.0f * edges[e][0], 2.0f + 2.0f * edges[e][1], -20.0f)) << e;
        EXPECT_EQ(edge.uv, Vector2f(0.5f + 0.5f * edges[e][0], 0.5f + 0.5f * edges[e][1])) << e;
    }
}

TEST_F(HaloTest, LinearColourSpaceTakesRedGreenAndBlueToLinearAndKeepsAlpha)
{
    GlowVertex v[kHaloVerticesPerHalo];
    WriteHaloVertices(RecordAt(-20.0f, 2.0f, ColorRGBA32(255, 128, 0, 77)), true, v);
    // 128/255 in linear space is 0.2158605 → 55.
    EXPECT_EQ(v[0].color, ColorRGBA32(255, 55, 0, 77));
}

TEST_F(HaloTest, HalosTooCloseBehindOrOffTheMaskAddNoVertices)
{
    struct Case { const char* name; Vector3f position; float size; int32_t layerMask; uint32_t cullingMask; bool drawn; };
    const Case cases[] = {
        {"in front", Vector3f(0, 0, -10), 1.0f, 1, ~0u, true},
        {"closer than its size", Vector3f(0, 0, -0.5f), 1.0f, 1, ~0u, false},
        {"exactly at its size", Vector3f(0, 0, -1.0f), 1.0f, 1, ~0u, true},
        {"behind the camera", Vector3f(0, 0, 10), 1.0f, 1, ~0u, false},
        {"layer not culled in", Vector3f(0, 0, -10), 1.0f, 1 << 4, ~(1u << 4), false},
    };
    for (const Case& c : cases)
    {
        m_Glow.draws.clear();
        m_Glow.jobVertexCounts.clear();
        const int32_t handle = AddHaloAt(c.position, c.size, c.layerMask);
        Halos().Render(ViewAtOrigin(c.cullingMask), false);
        EXPECT_EQ(m_Glow.draws.size(), c.drawn ? 1u : 0u) << c.name;
        EXPECT_EQ(m_Glow.jobVertexCounts, c.drawn ? std::vector<uint32_t>{21} : std::vector<uint32_t>{}) << c.name;
        Halos().DeleteHalo(handle);
    }
}

TEST_F(HaloTest, SixtyFiveHalosMakeTwoJobsAndOneDrawWithAnyWorkerCount)
{
    for (int32_t i = 0; i < 65; ++i)
        AddHaloAt(Vector3f(float(i), 0.0f, -50.0f), 1.0f, 1, ColorRGBA32(uint8_t(i), 0, 0, 255));
    for (int32_t workers : {0, 3})
    {
        SetJobWorkers(workers);
        m_Glow.draws.clear();
        m_Glow.jobVertexCounts.clear();
        Halos().Render(ViewAtOrigin(), false);
        EXPECT_EQ(m_Glow.jobVertexCounts, (std::vector<uint32_t>{1344, 21})) << workers;
        ASSERT_EQ(m_Glow.draws.size(), 1u) << workers;
        ASSERT_EQ(m_Glow.draws[0].vertexCount, 1365u) << workers;
        // Every halo's strip in record order: the 65th halo's centre starts at vertex 1344.
        EXPECT_EQ(m_Glow.draws[0].vertices[1344].color.r, 64) << workers;
        EXPECT_EQ(m_Glow.draws[0].vertices[1343].color.r, 63) << workers;
    }
}

TEST_F(HaloTest, NothingIsDrawnWithAReplacementShaderOrWithoutTheHaloShader)
{
    AddHaloAt(Vector3f(0, 0, -10));
    Halos().Render(ViewAtOrigin(), true);
    EXPECT_TRUE(m_Glow.draws.empty());
    Object::DeleteObject(GetHaloMaterial());
    SetManagerInContext(kScriptMapper, nullptr);
    Halos().Render(ViewAtOrigin(), false);
    EXPECT_TRUE(m_Glow.draws.empty());
    EXPECT_EQ(m_Log.Messages().size(), 0u);
}

TEST_F(HaloTest, HandlesFollowTheLastRecordSoAFreedTopHandleIsGivenOutAgain)
{
    const int32_t a = Halos().AddHalo(), b = Halos().AddHalo(), c = Halos().AddHalo();
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, b + 1);
    Halos().DeleteHalo(c);
    EXPECT_EQ(Halos().AddHalo(), c);
    // A freed handle in the middle is not reused; the others keep their order.
    Halos().DeleteHalo(b);
    const int32_t d = Halos().AddHalo();
    EXPECT_EQ(d, c + 1);
    ASSERT_EQ(Halos().GetRecords().size(), 3u);
    EXPECT_EQ(Halos().GetRecords()[0].handle, a);
    EXPECT_EQ(Halos().GetRecords()[1].handle, c);
    // Unknown handles change nothing.
    Halos().DeleteHalo(12345);
    Halos().UpdateHalo(12345, Vector3f(1, 1, 1), ColorRGBA32(1, 1, 1, 1), 1, 3.0f);
    EXPECT_EQ(Halos().GetRecords().size(), 3u);
    // A new record's values.
    const HaloRecord& record = Halos().GetRecords()[2];
    EXPECT_EQ(record.color, ColorRGBA32(0, 0, 0, 255));
    EXPECT_EQ(record.size, 1.0f);
    EXPECT_EQ(record.layerMask, 1);
}

TEST_F(HaloTest, AHaloComponentHoldsARecordOfItsValuesWhileEnabled)
{
    static const char* const kComponents[] = {"Transform", "Halo", nullptr};
    GameObject& go = CreateGameObjectWithHideFlags("Glow", true, 0, kComponents);
    Halo& halo = *static_cast<Halo*>(go.FindComponentByClassID(Halo::kClassID));
    EXPECT_EQ(halo.GetColor(), ColorRGBA32(128, 128, 128, 255));
    EXPECT_EQ(halo.GetSize(), 5.0f);
    ASSERT_NE(halo.GetHandle(), 0);
    go.SetLayer(3);
    go.GetTransform().SetPosition(Vector3f(1, 2, 3));
    ASSERT_EQ(Halos().GetRecords().size(), 1u);
    const HaloRecord& record = Halos().GetRecords()[0];
    EXPECT_EQ(record.position, Vector3f(1, 2, 3));
    EXPECT_EQ(record.color, ColorRGBA32(128, 128, 128, 255));
    EXPECT_EQ(record.size, 5.0f);
    EXPECT_EQ(record.layerMask, 1 << 3);
    halo.SetEnabled(false);
    EXPECT_EQ(halo.GetHandle(), 0);
    EXPECT_TRUE(Halos().GetRecords().empty());
    DestroyObjectHighLevel(&go);
}

TEST_F(HaloTest, ALightDrawingAHaloTakesTheSettingsStrength)
{
    RenderSettings& settings = NewRenderSettings();
    settings.m_HaloStrength = 0.5f;
    Light& light = NewLight("Halo Light");
    light.GetWritableLightData().m_Color = ColorRGBA(1.0f, 0.5f, 0.25f, 1.0f);
    light.GetWritableLightData().m_Range = 4.0f;
    light.GetWritableLightData().m_DrawHalo = true;
    light.OnParametersChanged();
    ASSERT_NE(light.GetHaloHandle(), 0);
    ASSERT_EQ(Halos().GetRecords().size(), 1u);
    // Colour × intensity (1) × 0.5 in gamma space (0.7353569), packed with rounding; size 0.5 × 4.
    EXPECT_EQ(Halos().GetRecords()[0].color, ColorRGBA32(188, 94, 47, 188));
    EXPECT_EQ(Halos().GetRecords()[0].size, 2.0f);
    // Applying other settings refreshes it.
    settings.m_HaloStrength = 1.0f;
    settings.ApplySettings();
    EXPECT_EQ(Halos().GetRecords()[0].size, 4.0f);
    light.GetWritableLightData().m_DrawHalo = false;
    light.UpdateHalo();
    EXPECT_EQ(light.GetHaloHandle(), 0);
    EXPECT_TRUE(Halos().GetRecords().empty());
}
}
