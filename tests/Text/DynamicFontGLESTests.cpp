// The device path of dynamic fonts on the real driver (Mesa): glyphs go to the texture as device
// sub-uploads only (no CPU image is kept) and, read back through the blit program, sit where the
// font recorded them, equal to FreeType's own rendering.
#include <cmath>
#include <string>
#include <vector>
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/GraphicsDevice/GLES/BlitGLES.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"
#include "tests/Text/TextTestSupport.h"

namespace
{
using namespace texttest;

class DynamicFontGLES : public glestest::BackEndTest
{
protected:
    void SetUp() override
    {
        BackEndTest::SetUp();
        if (HasFatalFailure())
            return;
        SetSystemFontServices(SystemFontServices());
        CleanupFontFaceLookup();
        GetGraphicsCaps().updateTexturesThroughCPUImage = false;
    }
    void TearDown() override
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            Object::DeleteObject(*it);
        m_Objects.clear();
        CleanupFontFaceLookup();
        BackEndTest::TearDown();
    }

    Font* MakeFont(int32_t padding)
    {
        Texture2D* texture = static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking));
        texture->SetDefaultValues();
        Font* font = static_cast<Font*>(Object::Produce(kClassID_Font, 0, kMemBaseObject, kRegisterLocking));
        m_Objects.push_back(texture);
        m_Objects.push_back(font);
        font->SetDefaultValues();
        font->SetName("Device Font");
        font->m_ConvertCase = Font::kDynamicFont;
        font->m_FontSize = 16;
        font->m_CharacterPadding = padding;
        font->m_FontNames.push_back(EngineString("Device Font"));
        font->m_Texture = PPtr<Texture>(texture);
        const std::string bytes = ReadFile(DejaVuFile("DejaVuSans.ttf"));
        font->SetFontData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        font->AwakeAfterLoad(4);
        return font;
    }

    // The texture's alpha as the device holds it, row 0 first.
    std::vector<uint8_t> ReadTexture(Texture2D& texture, int32_t width, int32_t height)
    {
        texture.SetFilterMode(0);
        RenderSurface* target = MakeColor(width, height);
        SetTargets({target}, nullptr);
        BlitProgramGLES& blit = m_Device->FramebufferState().GetBlitProgram();
        EXPECT_TRUE(blit.Create(*m_Device, 1, false));
        blit.Draw(*m_Device, texture.GetTextureHandle());
        const std::vector<uint8_t> rgba = ReadSurface(target, width, height);
        SetTargets({m_Device->GetBackBufferColorSurface()}, m_Device->GetBackBufferDepthSurface());
        m_Device->DestroyRenderSurface(target);
        std::vector<uint8_t> alpha(size_t(width * height));
        for (size_t i = 0; i < alpha.size(); ++i)
            alpha[i] = rgba[i * 4 + 3];
        return alpha;
    }

    std::vector<Object*> m_Objects;
};

TEST_P(DynamicFontGLES, GlyphsUploadedToTheDeviceEqualFreeTypesRendering)
{
    for (int32_t padding : {0, 2})
    {
        SCOPED_TRACE(padding);
        Font* font = MakeFont(padding);
        const std::u16string text = u"mAgQ";
        ASSERT_TRUE(font->RequestCharacters(reinterpret_cast<const uint16_t*>(text.data()), int32_t(text.size()), 0, 0, nullptr, 0, 1.0f));
        Texture2D* texture = dynamic_pptr_cast<Texture2D>(font->m_Texture.Get());
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->IsUploaded());
        EXPECT_EQ(texture->GetTextureData(), nullptr);  // the device copy is the only one
        EXPECT_EQ(texture->GetStoredFormat(), kTexFormatAlpha8);
        const std::vector<uint8_t> pixels = ReadTexture(*texture, 256, 256);
        for (char16_t c : text)
        {
            SCOPED_TRACE(int(c));
            Rectf vert, uv;
            bool flipped = false;
            font->GetCharacterRenderInfo(c, 0, 0, vert, uv, flipped);
            const ReferenceGlyph reference = RenderReferenceGlyph(DejaVuFile("DejaVuSans.ttf"), c, 16);
            EXPECT_EQ(flipped, c == 'm');
            const int32_t x = int32_t(std::lround(uv.x * 256.0f)) + padding;
            const int32_t y = int32_t(std::lround((uv.y + uv.height) * 256.0f)) + padding;
            EXPECT_TRUE(GlyphMatches(pixels, 256, x, y, reference, flipped));
            EXPECT_FLOAT_EQ(vert.width, float(reference.width + 2 * padding));
        }
        EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    }
}

INSTANTIATE_TEST_SUITE_P(API, DynamicFontGLES, ::testing::Values(3, 2));
}
