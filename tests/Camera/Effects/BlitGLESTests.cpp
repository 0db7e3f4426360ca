// Graphics::Blit on Mesa: the blit-copy material copies a texture (its vertical flag reverses v),
// an inverting material's passes are drawn, a pass out of range logs its error and draws nothing,
// and a copy without a source grabs the back buffer.
#include "Runtime/Camera/Effects/Blit.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "tests/Camera/Effects/EffectsGLESTestSupport.h"

namespace
{
using effectstest::RGBA;

class BlitGLES : public effectstest::EffectsGLES
{
};

TEST_P(BlitGLES, CopyKeepsOrientationAndAFlippedSourceReversesV)
{
    RenderTexture* source = PooledTexture();
    RenderTexture* destination = PooledTexture();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(destination, nullptr);
    Fill(source, ColorRGBA(1, 0, 0, 1), 0, 4);  // bottom red
    Fill(source, ColorRGBA(0, 1, 0, 1), 4, 8);  // top green
    ASSERT_NE(GetBlitCopyMaterial(), nullptr);
    EXPECT_EQ(std::string(GetBlitCopyMaterial()->GetShader()->GetScriptName()), "Hidden/BlitCopy");

    source->CorrectTexelSizeSign(false);
    Graphics::BlitCopy(source, destination);
    std::vector<uint8_t> pixels = Read(destination);
    EXPECT_EQ(At(pixels, 3, 1), RGBA(255, 0, 0));
    EXPECT_EQ(At(pixels, 12, 6), RGBA(0, 255, 0));

    // A source whose texel height is negative is stored upside down: the quad reads it reversed.
    GetGraphicsCaps().noRenderTextureFlipY = false;
    source->CorrectTexelSizeSign(true);
    ASSERT_LT(source->GetTexelSizeY(), 0.0f);
    Graphics::BlitCopy(source, destination);
    pixels = Read(destination);
    EXPECT_EQ(At(pixels, 3, 1), RGBA(0, 255, 0));
    EXPECT_EQ(At(pixels, 12, 6), RGBA(255, 0, 0));
    // The copy left "_MainTex" of the shared material clear again.
    EXPECT_EQ(GetBlitCopyMaterial()->GetTexture(PropertyNameToID("_MainTex")), nullptr);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(BlitGLES, PassesInRangeDrawAndOthersLogTheirError)
{
    RenderTexture* source = PooledTexture();
    RenderTexture* destination = PooledTexture();
    Vexel::Material* invert = MakeMaterial(m_Invert);
    invert->SetName("Inverter");
    ASSERT_EQ(invert->GetPassCount(), 2);
    Fill(source, ColorRGBA(1, 0.2f, 0, 1));

    struct Case
    {
        int32_t pass;
        bool draws;
    };
    const Case cases[] = {{0, true}, {1, true}, {-1, true}, {2, false}, {3, false}, {-2, false}};
    for (const Case& c : cases)
    {
        Fill(destination, ColorRGBA(0, 0, 1, 1));
        glestest::g_Errors = 0;
        Graphics::Blit(source, destination, invert, c.pass, true, -1, Vector2f(1, 1), Vector2f(0, 0));
        const std::vector<uint8_t> pixels = Read(destination);
        if (c.draws)
        {
            EXPECT_TRUE(AllPixels(pixels, 0, 204, 255, 255)) << "pass " << c.pass;
            EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
        }
        else
        {
            EXPECT_TRUE(AllPixels(pixels, 0, 0, 255, 255)) << "pass " << c.pass << " drew";
            EXPECT_EQ(glestest::g_Errors, 1) << "pass " << c.pass;
            EXPECT_EQ(glestest::g_LastError,
                      "Invalid pass number (" + std::to_string(c.pass) + ") for Graphics.Blit. Material=Inverter, npasses=2");
        }
    }
}

TEST_P(BlitGLES, CopyWithoutSourceGrabsTheBackBuffer)
{
    RenderTexture* destination = PooledTexture();
    Fill(nullptr, ColorRGBA(0, 1, 1, 1));
    Fill(destination, ColorRGBA(1, 0, 0, 1));
    RenderTexture::SetActive(nullptr);
    Graphics::BlitCopy(nullptr, destination);
    EXPECT_TRUE(AllPixels(Read(destination), 0, 255, 255, 255));
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(BlitGLES, MissingCopyShaderReportsAndDrawsNothing)
{
    SetManagerInContext(kScriptMapper, nullptr);
    RenderTexture* source = PooledTexture();
    RenderTexture* destination = PooledTexture();
    Fill(source, ColorRGBA(1, 1, 1, 1));
    Fill(destination, ColorRGBA(0, 0, 0, 1));
    Graphics::BlitCopy(source, destination);
    EXPECT_TRUE(AllPixels(Read(destination), 0, 0, 0, 255));
    EXPECT_EQ(glestest::g_LastError, "Unable to use Blit. Shader is not yet initialized!");
    SetManagerInContext(kScriptMapper, m_Mapper);
}

INSTANTIATE_TEST_SUITE_P(API, BlitGLES, testing::Values(3, 2));
}
