// Which of a renderer's lights light it how in the forward loop's light block: the main
// directional light, additive pixel lights within the budget (important ones beyond it, never
// "not important" ones), four vertex lights and the rest in the spherical harmonics, eight vertex
// lights for vertex-lit shaders, the fades at the edges of the budget, lightmapped renderers and
// off-screen lights.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Camera/Culling/ForwardLightSelection.h"
#include "Runtime/Camera/RenderLoops/ForwardLightPasses.h"
#include "Runtime/Foundation/Math/SphericalHarmonics.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParamNames.h"
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "tests/Camera/Shadows/ShadowTestSupport.h"

namespace
{
// Active lights over test lights, in the order added; the first directional one added with
// `main` set is the active lights' main light.
class LightSet
{
public:
    ActiveLight& Add(int32_t type, int32_t renderMode = kLightRenderModeAuto, bool main = false)
    {
        SharedLightData& light = m_Lights.Add(type, Vector3f(0, 0, 5 + float(m_Active.lights.size())), Vector3f(0, -1, 0.5f));
        light.m_RenderMode = renderMode;
        light.Retain();  // the active lights drop theirs
        ActiveLight active;
        active.light = &light;
        active.type = type;
        active.renderMode = renderMode;
        active.cullingMask = 0xFFFFFFFFu;
        m_Active.lights.push_back(active);
        if (main)
            m_Active.hasMainLight = true;
        return m_Active.lights.back();
    }
    // The block for the lights in list order with those importances.
    const ForwardLightsBlock& Block(const std::vector<float>& importance, const ForwardLightSettings& input, bool offscreenAdded = false)
    {
        std::vector<PerObjectLightEntry> list;
        for (size_t i = 0; i < importance.size(); ++i)
            list.push_back({int32_t(i), importance[i]});
        ForwardLightRenderer renderer;
        renderer.bounds = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        renderer.offscreenLightsAdded = offscreenAdded;
        m_Buffer.clear();
        SelectForwardLights(m_Buffer, list.data(), list.size(), m_Active, renderer, input);
        return GetForwardLightsBlock(m_Buffer, 0);
    }
    const ActiveLight* At(size_t i) const { return &m_Active.lights[i]; }
    std::vector<const ActiveLight*> AddLights(const ForwardLightsBlock& block) const
    {
        return {block.GetLights(), block.GetLights() + block.addLightCount};
    }
    std::vector<const ActiveLight*> VertexLights(const ForwardLightsBlock& block) const
    {
        return {block.GetLights() + block.addLightCount, block.GetLights() + block.addLightCount + block.vertexLightCount};
    }

private:
    shadowtest::Lights m_Lights;
    ActiveLights m_Active;
    dynamic_array<uint8_t> m_Buffer{kMemTempAlloc};
};

bool ShIsZero(const ForwardLightsBlock& block)
{
    for (float c : block.sh)
        if (c != 0.0f)
            return false;
    return true;
}

Vector4f ForwardBuiltinVector(GfxDevice& device, const char* name)
{
    int32_t index = -1;
    EXPECT_TRUE(IsBuiltinVectorParam(name, index)) << name;
    const float* v = device.GetBuiltinParamValues().GetVector(index);
    return Vector4f(v[0], v[1], v[2], v[3]);
}

ForwardLightSettings Input(int32_t pixelLights, uint32_t flags = 0)
{
    ForwardLightSettings input;
    input.pixelLightCount = pixelLights;
    input.flags = flags;
    return input;
}
}

TEST(ForwardLightSelection, TheLastPixelLightFadesIntoTheFirstVertexLight)
{
    LightSet set;
    for (int i = 0; i < 3; ++i)
        set.Add(kLightPoint);
    const ForwardLightsBlock& block = set.Block({0.9f, 0.5f, 0.4f}, Input(2));
    EXPECT_EQ(block.mainLight, nullptr);
    EXPECT_EQ(set.AddLights(block), (std::vector<const ActiveLight*>{set.At(0), set.At(1)}));
    EXPECT_FLOAT_EQ(block.lastAddLightBlend, (0.5f - 0.4f) / (0.9f - 0.4f + 0.001f));
    // The boundary light also lights the object per vertex, ahead of the one beyond the budget.
    EXPECT_EQ(set.VertexLights(block), (std::vector<const ActiveLight*>{set.At(1), set.At(2)}));
    // The base pass draws that duplicate with the share the pixel pass leaves (the lights are white).
    GfxDeviceNull device;
    GlobalShaderState state;
    SetupForwardBaseLights(block, device, state);
    EXPECT_FLOAT_EQ(ForwardBuiltinVector(device, "vexel_LightColor0").x, 1.0f - block.lastAddLightBlend);
    EXPECT_FLOAT_EQ(ForwardBuiltinVector(device, "vexel_LightColor1").x, block.lastVertexLightBlend);
    EXPECT_EQ(ForwardBuiltinVector(device, "vexel_LightColor2").x, 0.0f);
}

TEST(ForwardLightSelection, ABoundaryLightAtFullWeightIsNotAlsoAVertexLight)
{
    // The important light is 1000 above the others, so the budget's edge does not fade: the
    // boundary light keeps its whole weight per pixel and lights nothing per vertex.
    LightSet set;
    set.Add(kLightPoint, kLightRenderModeImportant);
    set.Add(kLightPoint);
    set.Add(kLightPoint);
    const ForwardLightsBlock& block = set.Block({1000.9f, 0.8f, 0.5f}, Input(2));
    EXPECT_EQ(set.AddLights(block), (std::vector<const ActiveLight*>{set.At(0), set.At(1)}));
    EXPECT_EQ(block.lastAddLightBlend, 1.0f);
    EXPECT_EQ(set.VertexLights(block), std::vector<const ActiveLight*>{set.At(2)});
}

TEST(ForwardLightSelection, HarmonicsTakeTheLinearColourAttenuatedByDistance)
{
    // In gamma space the final colour differs from the linear one; the harmonics take the linear.
    shadowtest::Lights lights;
    SharedLightData& point = lights.Add(kLightPoint, Vector3f(0, 3, 0), Vector3f(0, 0, 1), 5.0f);
    point.m_FinalColor = ColorRGBA(0.5f, 0.5f, 0.5f, 1.0f);
    point.m_LinearColor = ColorRGBA(0.2f, 0.4f, 0.8f, 1.0f);
    ForwardLightRenderer renderer;
    renderer.bounds = AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    float sh[kSHCoefficientCount] = {};
    AddLightToSH(renderer, point, sh, 0.5f);
    // Distance 3 beyond extents of squared length 3: 1 / (1 + 25 / 25 x 9) = 0.1, times the weight.
    const float scale = 0.1f * 0.5f;
    const float color[3] = {0.2f * scale, 0.4f * scale, 0.8f * scale};
    SphericalHarmonicsL2 expected;
    for (float& c : expected.sh)
        c = 0.0f;
    expected.AccumulateDirectional(Vector3f(0, 1, 0), color);
    for (int i = 0; i < kSHCoefficientCount; ++i)
        EXPECT_NEAR(sh[i], expected.sh[i], 1e-6f) << i;
    // Extents beyond the range scale the term down by r² / e².
    renderer.bounds = AABB(Vector3f(0, 0, 0), Vector3f(4, 4, 4));
    float wide[kSHCoefficientCount] = {};
    AddLightToSH(renderer, point, wide, 1.0f);
    const float e2 = 48.0f, attenuation = 1.0f / (1.0f + 25.0f / 25.0f * e2) * 25.0f / e2;
    const float wideColor[3] = {0.2f * attenuation, 0.4f * attenuation, 0.8f * attenuation};
    SphericalHarmonicsL2 wideExpected;
    for (float& c : wideExpected.sh)
        c = 0.0f;
    wideExpected.AccumulateDirectional(Vector3f(0, 1, 0), wideColor);
    for (int i = 0; i < kSHCoefficientCount; ++i)
        EXPECT_NEAR(wide[i], wideExpected.sh[i], 1e-6f) << i;
}

TEST(ForwardLightSelection, ImportanceTerms)
{
    EXPECT_EQ(LightImportanceAttenuation(0.0f, 4.0f), 1.0f);
    EXPECT_FLOAT_EQ(LightImportanceAttenuation(16.0f, 4.0f), 1.0f / 26.0f);
    EXPECT_EQ(LightRenderModeBias(kLightRenderModeAuto), 0.0f);
    EXPECT_EQ(LightRenderModeBias(kLightRenderModeImportant), 1000.0f);
    EXPECT_EQ(LightRenderModeBias(kLightRenderModeNotImportant), -1000.0f);
}

TEST(ForwardLightSelection, RenderModesDecideAgainstTheBudget)
{
    struct Case
    {
        const char* name;
        int32_t renderMode;
        int32_t pixelLights;
        uint32_t flags;
        int32_t addCount, vertexCount;
    };
    const Case cases[] = {
        {"important beyond a budget of 0", kLightRenderModeImportant, 0, 0, 1, 0},
        {"important without an additive pass", kLightRenderModeImportant, 4, kForwardLightingNoAddLights, 0, 1},
        {"automatic within the budget", kLightRenderModeAuto, 4, 0, 1, 0},
        {"automatic beyond the budget", kLightRenderModeAuto, 0, 0, 0, 1},
        {"not important within the budget", kLightRenderModeNotImportant, 4, 0, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LightSet set;
        set.Add(kLightSpot, c.renderMode);
        const ForwardLightsBlock& block = set.Block({0.5f}, Input(c.pixelLights, c.flags));
        EXPECT_EQ(block.addLightCount, c.addCount);
        EXPECT_EQ(block.vertexLightCount, c.vertexCount);
    }
}

TEST(ForwardLightSelection, TheMainLightIsTheFirstSuitableDirectionalLight)
{
    {
        // Not important: no main light, and as a directional light not a vertex light either.
        LightSet set;
        set.Add(kLightDirectional, kLightRenderModeNotImportant);
        set.Add(kLightDirectional);
        const ForwardLightsBlock& block = set.Block({0.9f, 0.8f}, Input(0));
        EXPECT_EQ(block.mainLight, set.At(1));
        EXPECT_EQ(block.addLightCount + block.vertexLightCount, 0);
        EXPECT_FALSE(ShIsZero(block));  // the first went into the harmonics
    }
    {
        // The active lights' main light is kept unless the renderer's layer is outside its mask.
        LightSet set;
        ActiveLight& main = set.Add(kLightDirectional, kLightRenderModeAuto, true);
        EXPECT_EQ(set.Block({0.9f}, Input(0)).mainLight, set.At(0));
        main.cullingMask = 0xFFFFFFFEu;  // layer 0 left out, and the light only considered once
        EXPECT_EQ(set.Block({}, Input(0)).mainLight, nullptr);
    }
    {
        // On a lightmapped renderer a realtime-only directional light is no main light and, beyond
        // the pixel budget, lights nothing.
        LightSet set;
        set.Add(kLightDirectional).bakeState = kLightBakeRealtime;
        set.Add(kLightPoint);
        const ForwardLightsBlock& block = set.Block({0.9f, 0.5f}, Input(0, kForwardLightingLightmapped));
        EXPECT_EQ(block.mainLight, nullptr);
        EXPECT_EQ(block.addLightCount + block.vertexLightCount, 0);
        EXPECT_TRUE(ShIsZero(block));
    }
}

TEST(ForwardLightSelection, FourVertexLightsThenHarmonicsAndEightForVertexLitShaders)
{
    {
        LightSet set;
        for (int i = 0; i < 5; ++i)
            set.Add(kLightPoint);
        const ForwardLightsBlock& block = set.Block({0.9f, 0.8f, 0.7f, 0.6f, 0.5f}, Input(0));
        EXPECT_EQ(set.VertexLights(block), (std::vector<const ActiveLight*>{set.At(0), set.At(1), set.At(2), set.At(3)}));
        EXPECT_FALSE(ShIsZero(block));
        // The last vertex light fades by its importance between its neighbours.
        EXPECT_FLOAT_EQ(block.lastVertexLightBlend, (0.6f - 0.5f) / (0.7f - 0.5f + 0.001f));
    }
    {
        LightSet set;
        std::vector<float> importance;
        set.Add(kLightDirectional, kLightRenderModeAuto, true);
        for (int i = 0; i < 10; ++i)
        {
            if (i > 0)
                set.Add(kLightPoint);
            importance.push_back(1.0f - 0.05f * float(i));
        }
        ForwardLightSettings input = Input(4, kForwardLightingVertexLit);
        input.ambientSH[0] = 1.0f;
        const ForwardLightsBlock& block = set.Block(importance, input);
        EXPECT_EQ(block.mainLight, nullptr);
        EXPECT_EQ(block.addLightCount, 0);
        ASSERT_EQ(block.vertexLightCount, 8);
        EXPECT_EQ(set.VertexLights(block).front(), set.At(0));
        EXPECT_TRUE(ShIsZero(block));
    }
}

TEST(ForwardLightSelection, OffScreenLightsLightOnlyVertexLitShaders)
{
    LightSet set;
    set.Add(kLightPoint).offScreen = true;
    set.Add(kLightPoint);
    const ForwardLightsBlock& pixelLit = set.Block({0.9f, 0.5f}, Input(4), true);
    EXPECT_EQ(set.AddLights(pixelLit), std::vector<const ActiveLight*>{set.At(1)});
    const ForwardLightsBlock& vertexLit = set.Block({0.9f, 0.5f}, Input(4, kForwardLightingVertexLit), true);
    EXPECT_EQ(vertexLit.vertexLightCount, 2);
}

TEST(ForwardLightPasses, TheLightScissorRoundsItsEdgesWithinTheViewport)
{
    struct Case
    {
        const char* name;
        Rectf rect;
        RectInt viewport;
        bool inTargetPixels;
        RectInt scissor;
    };
    const Case cases[] = {
        {"offset by the viewport", Rectf(0.25f, 0.5f, 0.5f, 0.25f), RectInt{10, 20, 200, 100}, false, RectInt{60, 70, 100, 25}},
        {"already in target pixels", Rectf(0.25f, 0.5f, 0.5f, 0.25f), RectInt{10, 20, 200, 100}, true, RectInt{50, 50, 100, 25}},
        // 12.34 to 62.34 and 0 to 33.3: the far edges round on their own.
        {"rounded edges", Rectf(0.1234f, 0.0f, 0.5f, 0.333f), RectInt{0, 0, 100, 100}, false, RectInt{12, 0, 50, 33}},
        {"the whole viewport", Rectf(0.0f, 0.0f, 1.0f, 1.0f), RectInt{5, 5, 64, 32}, false, RectInt{5, 5, 64, 32}},
    };
    for (const Case& c : cases)
    {
        GfxDeviceNull device;
        SetLightScissor(c.rect, c.viewport, c.inTargetPixels, device);
        const RectInt scissor = device.GetScissorRect();
        EXPECT_EQ(scissor.x, c.scissor.x) << c.name;
        EXPECT_EQ(scissor.y, c.scissor.y) << c.name;
        EXPECT_EQ(scissor.width, c.scissor.width) << c.name;
        EXPECT_EQ(scissor.height, c.scissor.height) << c.name;
        EXPECT_TRUE(device.IsScissorEnabled()) << c.name;
    }
}
