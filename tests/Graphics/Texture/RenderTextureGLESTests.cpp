// RenderTexture on the real driver (Mesa): the thumbnail path (an 800 x 600 texture made active,
// cleared, a quad drawn into it, read back into a Texture2D and encoded to PNG, the PNG decoding to
// the expected image), anti-aliased textures resolved before they are read, and activation with
// the back buffer.
#include <vector>
#include "Runtime/Camera/Services/SharedTextureData.h"
#include "Runtime/Graphics/Texture/RenderSurfaceMap.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "tests/Graphics/Texture/TextureTestSupport.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
using glestest::BackEndTest;

class RenderTextureGLES : public BackEndTest
{
protected:
    void SetUp() override
    {
        BackEndTest::SetUp();
        if (HasFatalFailure())
            return;
        CreateRenderSurfaceMap();
    }
    void TearDown() override
    {
        RenderTexture::SetActive(nullptr);
        for (Object* object : m_Objects)
            Object::DeleteObject(object);
        m_Objects.clear();
        BackEndTest::TearDown();
    }
    template<class T>
    T* New(int classID)
    {
        T* object = static_cast<T*>(Object::Produce(classID, 0, kMemBaseObject, kRegisterLocking));
        object->SetDefaultValues();
        m_Objects.push_back(object);
        return object;
    }
    RenderTexture* NewRenderTexture(int32_t width, int32_t height, int32_t samples = 1)
    {
        RenderTexture* texture = New<RenderTexture>(kClassID_RenderTexture);
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetAntiAliasing(samples);
        texture->AwakeAfterLoad(4);
        return texture;
    }
    // A quad of one colour over the pixel rectangle [x0, x1) x [y0, y1) of a width x height target
    // (bottom-up), drawn with the fixture's colour program.
    void DrawQuad(int32_t width, int32_t height, int32_t x0, int32_t y0, int32_t x1, int32_t y1, float r, float g, float b)
    {
        GLESApi& api = Api();
        MakeColorProgram();
        const float l = 2.0f * x0 / width - 1.0f, rr = 2.0f * x1 / width - 1.0f, bo = 2.0f * y0 / height - 1.0f,
                    t = 2.0f * y1 / height - 1.0f;
        const float vertices[6][6] = {{l, bo, r, g, b, 1}, {rr, bo, r, g, b, 1}, {l, t, r, g, b, 1},
                                      {l, t, r, g, b, 1},  {rr, bo, r, g, b, 1}, {rr, t, r, g, b, 1}};
        GLuint buffer = 0;
        api.gl.glGenBuffers(1, &buffer);
        api.gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
        api.gl.glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STATIC_DRAW);
        api.gl.glDisable(GL_SCISSOR_TEST);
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

    std::vector<Object*> m_Objects;
};

TEST_P(RenderTextureGLES, ThumbnailOfARenderTextureThroughPNG)
{
    const int32_t width = 800, height = 600;
    RenderTexture* target = NewRenderTexture(width, height);
    m_Device->BeginFrame();
    ASSERT_TRUE(RenderTexture::SetActive(target));
    ASSERT_TRUE(target->IsCreated());
    EXPECT_EQ(RenderTexture::GetActive(), target);
    EXPECT_EQ(m_Device->GetViewport(), (RectInt{0, 0, width, height}));
    m_Device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBA(0.0f, 0.0f, 1.0f, 1.0f), 1.0f, 0);
    // The quad covers x 200-599 and y 150-449.
    DrawQuad(width, height, 200, 150, 600, 450, 1.0f, 1.0f, 0.0f);

    Texture2D* thumbnail = New<Texture2D>(kClassID_Texture2D);
    ASSERT_TRUE(thumbnail->InitTexture(width, height, kTexFormatRGB24, 0));
    thumbnail->ReadPixels(0, 0, 0, width, height, 0, 0, false, false);
    dynamic_array<uint8_t> png(kMemTempAlloc);
    ASSERT_TRUE(thumbnail->EncodeToPNG(png));
    RenderTexture::SetActive(nullptr);

    Texture2D* decoded = New<Texture2D>(kClassID_Texture2D);
    ASSERT_TRUE(decoded->LoadImage(png.data(), png.size(), false, false));
    ASSERT_EQ(decoded->GetStoredWidth(), width);
    ASSERT_EQ(decoded->GetStoredHeight(), height);
    std::vector<ColorRGBA32> pixels(size_t(width * height));
    ASSERT_TRUE(decoded->GetPixels32(0, 0, width, height, 0, pixels.data()));
    int32_t wrong = 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const bool inside = x >= 200 && x < 600 && y >= 150 && y < 450;
            const ColorRGBA32 expected = inside ? ColorRGBA32(255, 255, 0, 255) : ColorRGBA32(0, 0, 255, 255);
            const ColorRGBA32& p = pixels[size_t(y * width + x)];
            wrong += (p.r != expected.r || p.g != expected.g || p.b != expected.b || p.a != expected.a) ? 1 : 0;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(RenderTextureGLES, AntiAliasedTextureResolvesItsClearedColour)
{
    if (!IsES3())
        GTEST_SKIP() << "multisampled render textures need ES 3";
    RenderTexture* target = NewRenderTexture(64, 32, 4);
    m_Device->BeginFrame();
    ASSERT_TRUE(RenderTexture::SetActive(target));
    ASSERT_NE(target->GetResolveSurface(), nullptr);
    EXPECT_EQ(target->GetColorSurface()->samples, 4);
    m_Device->Clear(kGfxClearColor, ColorRGBA(0.0f, 1.0f, 0.0f, 1.0f), 1.0f, 0);
    // Leaving the texture resolves it; the resolve surface holds the cleared colour.
    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
    EXPECT_TRUE(AllPixels(ReadSurface(target->GetResolveSurface(), 64, 32), 0, 255, 0, 255));
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

INSTANTIATE_TEST_SUITE_P(API, RenderTextureGLES, ::testing::Values(2, 3));
}
