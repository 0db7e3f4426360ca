// Render-texture format probing at device start, on the real driver.
#include "Runtime/GraphicsDevice/GLES/GLESHeaders.h"
#include "Runtime/GraphicsDevice/GLES/RenderTextureFormatsGLES.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
class GLESRenderTextureFormats : public glestest::BackEndTest
{
};
}

TEST_P(GLESRenderTextureFormats, ProbedAtStartAndEverySupportedFormatMakesACompleteTarget)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    GLESApi& api = Api();
    EXPECT_TRUE(caps.supportsRenderTextureFormat[0]);
    // 7 and 9 keep their values from before the device.
    EXPECT_TRUE(caps.supportsRenderTextureFormat[7]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[9]);
    for (int32_t f : {10, 20, 21})
        EXPECT_FALSE(caps.supportsRenderTextureFormat[f]) << f;
    if (!IsES3())
    {
        for (int32_t f : {17, 18, 19})
            EXPECT_FALSE(caps.supportsRenderTextureFormat[f]) << f;
    }
    // The formats decided by a test on the driver: each supported one renders (a texture of its
    // row completes a framebuffer), whatever the probe left bound is gone.
    const int32_t tested[] = {2, 4, 5, 6, 8, 11, 12, 13, 14, 15, 17, 18, 19};
    for (int32_t f : tested)
    {
        SCOPED_TRACE(f);
        if (!caps.supportsRenderTextureFormat[f])
            continue;
        const int32_t row = api.GetFormats().RenderTextureFormatRow(f, false);
        uint32_t texture = api.CreateTexture(2, row, 1, 16, 16, 1);
        uint32_t fb = api.GenFramebuffer();
        api.BindFramebuffer(0, fb);
        api.gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        EXPECT_TRUE(api.CheckFramebuffer(fb, true));
        api.BindFramebuffer(0, 0);
        api.DeleteFramebuffer(fb, 0);
        api.DeleteTexture(texture);
    }
    // 8-bit RGBA and 16-bit formats render on every level this driver offers.
    EXPECT_TRUE(caps.supportsRenderTextureFormat[4]);
    if (IsES3())
    {
        EXPECT_TRUE(caps.supportsRenderTextureFormat[16]);
        EXPECT_TRUE(caps.supportsRenderTextureFormat[2]);
    }
    EXPECT_EQ(glestest::g_Errors, 0);
}

TEST_P(GLESRenderTextureFormats, ProbeLeavesNoBindingOrErrorAndIsSilentForUnsupported)
{
    GLESApi& api = Api();
    api.BindFramebuffer(0, 0);
    // Format 21 has no row and 99 is no format: both report false.
    EXPECT_FALSE(TestRenderTextureFormat(api, 21));
    EXPECT_FALSE(TestRenderTextureFormat(api, 99));
    EXPECT_TRUE(TestRenderTextureFormat(api, 0));
    EXPECT_EQ(api.GetBoundFramebuffer(0), 0u);
    EXPECT_EQ(api.GetBoundTexture(0), 0u);
    EXPECT_EQ(api.gl.glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(glestest::g_Errors, 0);

    // Forcing the extension-less ES 2 rules keeps float rendering off even where a test would pass.
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.gles.isClamped = true;
    DetectRenderTextureFormats(api, caps);
    if (!IsES3())
    {
        EXPECT_FALSE(caps.supportsRenderTextureFormat[11]);
        EXPECT_FALSE(caps.supportsRenderTextureFormat[2]);
    }
    EXPECT_TRUE(caps.supportsRenderTextureFormat[0]);
}

INSTANTIATE_TEST_SUITE_P(API, GLESRenderTextureFormats, ::testing::Values(3, 2));
