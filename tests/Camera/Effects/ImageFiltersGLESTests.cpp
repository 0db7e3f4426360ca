// Image filters on Mesa: effects of one game object run in component order whatever their
// registration order; a lone final effect reads the camera's first texture and writes the target
// itself; an effect that turns HDR into LDR gets an LDR destination and its HDR source goes back to
// the pool at once; a camera with an inverting effect renders its cleared scene into the first
// texture and the effect writes the inverted image to the screen (its expected image).
#include <vector>
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Effects/ImageFilters.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Objects/GameObjects/Component.h"
#include "tests/Camera/Effects/EffectsGLESTestSupport.h"

namespace
{
struct FilterCall
{
    Component* owner;
    RenderTexture* source;
    RenderTexture* destination;
    RenderTexture* firstTextureDuringCall;
    size_t lentDuringCall;
};
std::vector<FilterCall> g_Calls;
RenderLoop* g_Loop = nullptr;
Vexel::Material* g_InvertMaterial = nullptr;

void Record(Component* owner, RenderTexture* source, RenderTexture* destination)
{
    g_Calls.push_back({owner, source, destination, g_Loop != nullptr ? g_Loop->imageFilters.GetFirstTexture() : nullptr,
                       GetTemporaryRenderTexturePool()->GetUsedCount()});
}
void Invert(Component*, RenderTexture* source, RenderTexture* destination)
{
    Graphics::Blit(source, destination, g_InvertMaterial, 0, true, -1, Vector2f(1, 1), Vector2f(0, 0));
}

class ImageFiltersGLES : public effectstest::EffectsGLES
{
protected:
    void SetUp() override
    {
        EffectsGLES::SetUp();
        if (HasFatalFailure())
            return;
        m_Quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Quality->SetDefaultValues();
        m_PreviousQuality = GetManagerFromContext(kQualitySettings);
        SetManagerInContext(kQualitySettings, m_Quality);
        g_Loop = m_Camera->GetRenderLoop();
        ASSERT_NE(g_Loop, nullptr);
        g_Calls.clear();
        static const char* const kComponents[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
        m_Effects = &CreateGameObjectWithHideFlags("Effects", true, 0, kComponents);
        m_Early = m_Effects->FindComponentByClassID(kClassID_MeshFilter);
        m_Late = m_Effects->FindComponentByClassID(kClassID_MeshRenderer);
        ASSERT_LT(m_Effects->GetComponentIndex(m_Early), m_Effects->GetComponentIndex(m_Late));
    }
    void TearDown() override
    {
        if (m_Quality != nullptr)
        {
            g_Loop = nullptr;
            g_InvertMaterial = nullptr;
            DestroyObjectHighLevel(m_Effects);
            SetManagerInContext(kQualitySettings, m_PreviousQuality);
            Object::DeleteObject(m_Quality);
        }
        EffectsGLES::TearDown();
    }
    ImageFilters& Filters() { return g_Loop->imageFilters; }
    static ImageFilter Filter(Component* owner, ImageFilterFunction render, bool opaque = false, bool toLDR = false)
    {
        ImageFilter filter;
        filter.owner = owner;
        filter.render = render;
        filter.opaque = opaque ? 1 : 0;
        filter.transformsToLDR = toLDR ? 1 : 0;
        return filter;
    }

    QualitySettings* m_Quality = nullptr;
    GameManager* m_PreviousQuality = nullptr;
    GameObject* m_Effects = nullptr;
    Component* m_Early = nullptr;
    Component* m_Late = nullptr;
};

TEST_P(ImageFiltersGLES, EffectsOfOneObjectRunInComponentOrder)
{
    // Registered late component first; removal takes every entry of an owner and function.
    Filters().AddImageFilter(Filter(m_Late, &Record));
    Filters().AddImageFilter(Filter(m_Early, &Record));
    Filters().AddImageFilter(Filter(m_Late, &Invert));
    ASSERT_EQ(Filters().GetFinalFilters().size(), 3u);
    EXPECT_EQ(Filters().GetFinalFilters()[0].owner, m_Early);
    EXPECT_EQ(Filters().GetFinalFilters()[1].owner, m_Late);
    Filters().RemoveImageFilter(Filter(m_Late, &Invert));
    ASSERT_EQ(Filters().GetFinalFilters().size(), 2u);

    Filters().Prepare(false, false, 1);
    Filters().DoRender(nullptr, false, false, false, false);
    ASSERT_EQ(g_Calls.size(), 2u);
    EXPECT_EQ(g_Calls[0].owner, m_Early);
    EXPECT_EQ(g_Calls[1].owner, m_Late);
    // The chain: the first texture into a ping-pong texture, that into the screen.
    EXPECT_NE(g_Calls[0].source, nullptr);
    EXPECT_EQ(g_Calls[1].source, g_Calls[0].destination);
    EXPECT_EQ(g_Calls[1].destination, nullptr);
    // After the final stage every texture is back in the pool.
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(Filters().GetFirstTexture(), nullptr);
}

TEST_P(ImageFiltersGLES, LoneFinalEffectReadsTheFirstTextureAndWritesTheTarget)
{
    Filters().AddImageFilter(Filter(m_Early, &Record));
    Filters().Prepare(false, false, 1);
    RenderTexture* first = Filters().GetFirstTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->GetDepthSurface(), nullptr);
    EXPECT_EQ(std::string(first->GetName()), "ImageEffects Temp");
    RenderTexture* target = PooledTexture();
    Filters().DoRender(target, false, false, false, false);
    ASSERT_EQ(g_Calls.size(), 1u);
    EXPECT_EQ(g_Calls[0].source, first);
    EXPECT_EQ(g_Calls[0].destination, target);
    EXPECT_EQ(Filters().GetLastTarget(), target);
}

TEST_P(ImageFiltersGLES, LDREffectInHDRGetsAnLDRDestinationAndFreesItsSource)
{
    GfxDevice& device = *m_Device;
    const int32_t hdrFormat = device.GetDefaultHDRRenderTextureFormat();
    if (!GetGraphicsCaps().supportsRenderTextureFormat[hdrFormat])
        GTEST_SKIP() << "no HDR render textures";
    Filters().AddImageFilter(Filter(m_Early, &Record, false, true));
    Filters().AddImageFilter(Filter(m_Late, &Record));
    Filters().Prepare(false, true, 1);
    RenderTexture* first = Filters().GetFirstTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetColorFormat(), hdrFormat);
    const size_t lent = GetTemporaryRenderTexturePool()->GetUsedCount();
    Filters().DoRender(nullptr, false, false, false, true);
    ASSERT_EQ(g_Calls.size(), 2u);
    EXPECT_EQ(g_Calls[0].source, first);
    ASSERT_NE(g_Calls[0].destination, nullptr);
    EXPECT_EQ(g_Calls[0].destination->GetColorFormat(), device.GetDefaultRenderTextureFormat());
    // The second effect already runs without the HDR texture: one LDR texture more, one HDR less.
    EXPECT_EQ(g_Calls[1].firstTextureDuringCall, nullptr);
    EXPECT_EQ(g_Calls[1].lentDuringCall, lent);
    EXPECT_EQ(g_Calls[1].source, g_Calls[0].destination);
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
}

TEST_P(ImageFiltersGLES, CameraWithAnInvertingEffectDrawsItsExpectedImage)
{
    g_InvertMaterial = MakeMaterial(m_Invert);
    Filters().AddImageFilter(Filter(m_Early, &Invert));
    m_Camera->SetClearFlags(Camera::kClearSolidColor);
    m_Camera->SetBackgroundColor(ColorRGBA(1.0f, 0.2f, 0.0f, 1.0f));
    Fill(nullptr, ColorRGBA(0, 1, 0, 1));
    // Without anti-aliasing the effect makes the camera render into an intermediate texture.
    m_Quality->GetLevels()[size_t(m_Quality->GetCurrentIndex())].antiAliasing = 0;
    ASSERT_TRUE(m_Camera->NeedsIntermediateTexture());
    ASSERT_FALSE(m_Camera->DrawsStraightToBackBuffer());
    CullResults results;
    m_Camera->Cull(results);
    m_Camera->Render(results, *GetGlobalShaderState(), nullptr, kRenderFlagSetRenderTarget);
    RenderTexture::SetActive(nullptr);
    const glestest::ExpectedScene scene{16, 8, {0, 204, 255, 255}, {}};
    glestest::ExpectImage("image-effect-inverted", scene, Read(nullptr));
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

INSTANTIATE_TEST_SUITE_P(API, ImageFiltersGLES, testing::Values(3, 2));
}
