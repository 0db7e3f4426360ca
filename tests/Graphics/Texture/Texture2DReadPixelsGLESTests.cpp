// Texture2D::ReadPixels on the real driver (Mesa): a render target cleared red with a green
// quad drawn into it is read back into textures, clipped to the texture and to the target's
// origin, and flipped on request; formats the read-back cannot write are refused.
#include <cstring>
#include <vector>
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
using glestest::BackEndTest;

class Texture2DReadPixelsGLES : public BackEndTest
{
protected:
    void TearDown() override
    {
        for (Texture2D* texture : m_Textures)
            Object::DeleteObject(texture);
        m_Textures.clear();
        if (m_Target != nullptr)
        {
            SetTargets({m_Device->GetBackBufferColorSurface()}, m_Device->GetBackBufferDepthSurface());
            m_Device->DestroyRenderSurface(m_Target);
        }
        BackEndTest::TearDown();
    }

    Texture2D* NewTexture(int32_t width, int32_t height, int32_t format)
    {
        Texture2D* texture = static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking));
        m_Textures.push_back(texture);
        EXPECT_TRUE(texture->InitTexture(width, height, format, 0));  // pixels start as 0xCD
        return texture;
    }

    // A 300 x 200 target, cleared red, with a green quad drawn over x 100-199 and y 50-149
    // (bottom-up), made active.
    void DrawTarget()
    {
        m_Device->BeginFrame();
        m_Target = MakeColor(300, 200);
        SetTargets({m_Target}, nullptr);
        m_Device->Clear(kGfxClearColor, ColorRGBA(1, 0, 0, 1), 1.0f, 0);
        GLESApi& api = Api();
        MakeColorProgram();
        const float x0 = 100.0f / 150.0f - 1.0f, x1 = 200.0f / 150.0f - 1.0f, y0 = 50.0f / 100.0f - 1.0f, y1 = 150.0f / 100.0f - 1.0f;
        const float vertices[6][6] = {{x0, y0, 0, 1, 0, 1}, {x1, y0, 0, 1, 0, 1}, {x0, y1, 0, 1, 0, 1},
                                      {x0, y1, 0, 1, 0, 1}, {x1, y0, 0, 1, 0, 1}, {x1, y1, 0, 1, 0, 1}};
        GLuint buffer = 0;
        api.gl.glGenBuffers(1, &buffer);
        api.gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
        api.gl.glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STATIC_DRAW);
        api.gl.glDisable(GL_SCISSOR_TEST);
        api.SetViewport(0, 0, 300, 200);
        api.Disable(kGLESCapBlend);
        api.SetCullMode(0);
        api.gl.glEnableVertexAttribArray(0);
        api.gl.glEnableVertexAttribArray(1);
        api.gl.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(vertices[0]), nullptr);
        api.gl.glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(vertices[0]), reinterpret_cast<const void*>(2 * sizeof(float)));
        api.gl.glDrawArrays(GL_TRIANGLES, 0, 6);
        api.gl.glDisableVertexAttribArray(0);
        api.gl.glDisableVertexAttribArray(1);
        api.gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
        api.gl.glDeleteBuffers(1, &buffer);
        m_Device->InvalidateState();
    }

    static const uint8_t* Pixel(Texture2D& texture, int32_t x, int32_t y)
    {
        const SharedTextureData& data = *texture.GetTextureData();
        return data.GetData().data() + (int64_t(y) * data.GetWidth() + x) * 3;
    }
    static bool IsUnwritten(const uint8_t* p) { return p[0] == 0xCD && p[1] == 0xCD && p[2] == 0xCD; }
    static ::testing::AssertionResult IsRGB(const uint8_t* p, uint8_t r, uint8_t g, uint8_t b)
    {
        if (p[0] == r && p[1] == g && p[2] == b)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "pixel is " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    }

    RenderSurface* m_Target = nullptr;
    std::vector<Texture2D*> m_Textures;
};

TEST_P(Texture2DReadPixelsGLES, ReadsTheActiveTargetClippedToTheTexture)
{
    DrawTarget();
    Texture2D& texture = *NewTexture(256, 256, kTexFormatRGB24);
    texture.ReadPixels(0, 0, 0, 300, 200, 0, 0, false, false);
    // 256 x 200 read: the last column and row of the rectangle written, row 200 not.
    EXPECT_TRUE(IsRGB(Pixel(texture, 0, 0), 255, 0, 0));
    EXPECT_TRUE(IsRGB(Pixel(texture, 150, 100), 0, 255, 0));
    EXPECT_TRUE(IsRGB(Pixel(texture, 255, 199), 255, 0, 0));
    EXPECT_TRUE(IsUnwritten(Pixel(texture, 0, 200)));
    EXPECT_TRUE(IsUnwritten(Pixel(texture, 255, 255)));

    // Source x -10, width 100: 90 columns from x 0 of the target.
    Texture2D& shifted = *NewTexture(128, 64, kTexFormatRGB24);
    shifted.ReadPixels(0, -10, 60, 100, 10, 0, 0, false, false);
    EXPECT_TRUE(IsRGB(Pixel(shifted, 0, 0), 255, 0, 0));
    EXPECT_TRUE(IsRGB(Pixel(shifted, 89, 9), 255, 0, 0));
    EXPECT_TRUE(IsUnwritten(Pixel(shifted, 90, 0)));
    EXPECT_TRUE(IsUnwritten(Pixel(shifted, 0, 10)));

    // At a destination offset, flipped: target rows 40-59 land at 10-29, the green (rows 50-59 of
    // the target) at the bottom of the written block.
    Texture2D& flipped = *NewTexture(64, 64, kTexFormatRGB24);
    flipped.ReadPixels(0, 120, 40, 20, 20, 5, 10, true, false);
    EXPECT_TRUE(IsRGB(Pixel(flipped, 5, 10), 0, 255, 0));
    EXPECT_TRUE(IsRGB(Pixel(flipped, 24, 29), 255, 0, 0));
    EXPECT_TRUE(IsUnwritten(Pixel(flipped, 4, 10)));
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(Texture2DReadPixelsGLES, RefusesBadRectanglesAndFormatsWithTheirMessages)
{
    DrawTarget();
    LogCapture log;
    NewTexture(16, 16, kTexFormatRGBA32)->ReadPixels(0, 0, 0, 4, 4, 0, 0, false, false);
    NewTexture(16, 16, kTexFormatRGB24)->ReadPixels(0, 0, 0, 4, 4, 16, 0, false, false);
    NewTexture(16, 16, kTexFormatRGB24)->ReadPixels(0, 0, 0, -4, 4, 0, 0, false, false);
    NewTexture(16, 16, kTexFormatRGB24)->ReadPixels(1, 0, 0, 4, 4, 0, 0, false, false);
    // Alpha8 is accepted on this renderer.
    NewTexture(16, 16, kTexFormatAlpha8)->ReadPixels(0, 0, 0, 4, 4, 0, 0, false, false);
    std::vector<std::string> texts;
    for (const LogCapture::Message& m : log.Messages())
        texts.push_back(m.message);
    EXPECT_EQ(texts, (std::vector<std::string>{"Unsupported texture format for ReadPixels - needs to be ARGB32, RGB24, RGBAFloat or RGBAHalf",
                                               "Trying to read pixels out of bounds", "Negative read pixels rectangle width|height",
                                               "ReadPixels called on undefined image 1 (valid values are 0 - 0"}));
}

INSTANTIATE_TEST_SUITE_P(API, Texture2DReadPixelsGLES, ::testing::Values(2, 3));
}
