#include "Runtime/GraphicsDevice/GLES/RenderTextureFormatsGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/GraphicsDevice/GLES/GLESHeaders.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

bool TestRenderTextureFormat(GLESApi& api, int32_t format)
{
    const int32_t row = api.GetFormats().RenderTextureFormatRow(format, false);
    if (row == 0 || api.gl.glFramebufferTexture2D == nullptr)
        return false;
    api.SetActiveTextureUnit(0);
    uint32_t texture = api.CreateTexture(2, row, 1, 16, 16, 1);
    uint32_t framebuffer = api.GenFramebuffer();
    api.BindFramebuffer(0, framebuffer);
    api.gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = api.CheckFramebuffer(framebuffer, false);
    api.BindFramebuffer(0, 0);
    api.BindTextureOnUnit(0, 0, 2);
    api.DeleteTexture(texture);
    api.DeleteFramebuffer(framebuffer, 0);
    // A format the driver cannot even allocate leaves an error behind; the test reports it as
    // unsupported and must not leave it for the next caller of glGetError.
    for (int32_t i = 0; i < 16 && api.gl.glGetError() != GL_NO_ERROR; ++i)
    {
    }
    return complete;
}

void DetectRenderTextureFormats(GLESApi& api, GraphicsCaps& caps)
{
    const int32_t level = api.GetLevel();
    const bool es2 = level == kGLContextLevelES2;
    const bool clamped = caps.gles.isClamped;
    auto free = [&](const char* e) { return !clamped && api.HasExtension(e); };
    const bool rg = IsGLCoreLevel(level) || IsGLES3Level(level) || free("GL_EXT_texture_rg") || free("GL_ARB_texture_rg");
    const bool floatRendering = !es2 || free("GL_EXT_color_buffer_float") || free("GL_ARB_texture_float") ||
                                free("WEBGL_color_buffer_float");
    const bool halfRendering = !es2 || free("GL_EXT_color_buffer_half_float") || free("GL_ARB_texture_float");
    const bool rgb10a2 = !es2 || api.HasExtension("GL_EXT_texture_type_2_10_10_10_REV");
    auto test = [&](int32_t format) { return TestRenderTextureFormat(api, format); };

    bool* rt = caps.supportsRenderTextureFormat;
    // Formats 7 and 9 keep the values from before the device; 10 and the untested rest are off.
    for (int32_t i = 0; i < kRenderTextureFormatCount; ++i)
        if (i != 7 && i != 9)
            rt[i] = false;
    rt[0] = true;
    rt[1] = caps.hasNativeDepthTexture;
    rt[2] = halfRendering && test(2);
    rt[3] = caps.hasNativeShadowMaps;
    rt[4] = test(4);
    rt[5] = test(5);
    rt[6] = test(6);
    rt[8] = rgb10a2 && test(8);
    rt[11] = floatRendering && test(11);
    rt[12] = rg && floatRendering && test(12);
    rt[14] = rg && floatRendering && test(14);
    rt[13] = rg && halfRendering && test(13);
    rt[15] = rg && halfRendering && test(15);
    rt[16] = rg;
    for (int32_t f = 17; f <= 19; ++f)
        rt[f] = !es2 && test(f);
}
