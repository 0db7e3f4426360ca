#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
int32_t g_API = 3;
int32_t QueryAPI() { return g_API; }

// A shell stand-in: an EAGL context of the API made current, and the GLES device created
// through the device-creation seam.
class GLESDeviceTest : public ::testing::TestWithParam<int32_t>
{
protected:
    void SetUp() override
    {
        // No silent skip: a machine without surfaceless EGL fails here.
        ASSERT_TRUE(EAGLIsAvailable()) << "EGL surfaceless platform (Mesa) cannot be initialised";
        g_API = GetParam();
        m_Context = EAGLContext::Create(EAGLRenderingAPI(g_API));
        ASSERT_NE(m_Context, nullptr);
        ASSERT_TRUE(EAGLContext::SetCurrentContext(m_Context));
        SetGLESSelectedRenderingAPI(g_API);
        SetGfxRenderingAPIQuery(&QueryAPI);
        SetGfxDeviceFactory(&CreateGfxDeviceGLES);
        m_Device = static_cast<GfxDeviceGLES*>(CreateGfxDevice(0));
        ASSERT_NE(m_Device, nullptr);
        ASSERT_TRUE(m_Device->SetDefaultSurfacesOwnFramebuffer(16, 8));
    }
    void TearDown() override
    {
        DestroyGfxDeviceForTests();
        SetGfxDeviceFactory(nullptr);
        SetGfxRenderingAPIQuery(nullptr);
        EAGLContext::Destroy(m_Context);
    }
    GLESApi& Api() { return m_Device->GetApi(); }

    EAGLContext* m_Context = nullptr;
    GfxDeviceGLES* m_Device = nullptr;
};

TEST_P(GLESDeviceTest, LevelRendererAndCapsComeFromTheDriver)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (GetParam() == 3)
    {
        EXPECT_EQ(caps.gles.featureLevel, 2);
        EXPECT_EQ(m_Device->GetRenderer(), kGfxRendererOpenGLES3x);
        EXPECT_EQ(caps.gles.shaderLanguages[0], std::string("gles3 "));
        EXPECT_GE(caps.gles.majorVersion, 3);
        EXPECT_TRUE(caps.hasInstancing);
    }
    else
    {
        EXPECT_EQ(caps.gles.featureLevel, 1);
        EXPECT_EQ(m_Device->GetRenderer(), kGfxRendererOpenGLES20);
        EXPECT_EQ(caps.gles.majorVersion, 2);
        EXPECT_EQ(caps.gles.minorVersion, 0);
        EXPECT_TRUE(caps.isOpenGLES2);
    }
    EXPECT_EQ(m_Device->GetDeviceLevel(), caps.gles.featureLevel);
    EXPECT_FALSE(caps.rendererString.empty());
    EXPECT_EQ(caps.deviceVersionString, caps.driverVersionString);  // "OpenGL ES 3.2 Mesa ..."
    EXPECT_EQ(caps.gles.driverESMajorVersion, 3);
    EXPECT_NE(caps.driverString, "n/a");
    EXPECT_GE(caps.maxTextureSize, 2048);
    EXPECT_GT(caps.maxTextureUnits, 0);
    EXPECT_LE(caps.maxTextureUnits, 32);
    EXPECT_LE(caps.gles.maxVertexAttribs, 11);
    EXPECT_TRUE(caps.gles.isPowerVR);  // forced whatever the renderer says
    EXPECT_TRUE(caps.gles.clearOnRenderTargetBind);
    EXPECT_TRUE(caps.supportsTextureFormat[4]);
    EXPECT_FALSE(caps.supportsTextureFormat[5]);
    EXPECT_TRUE(Api().HasExtension("GL_OES_texture_3D") || GetParam() == 3);
    EXPECT_FALSE(Api().HasExtension("GL_OES_texture"));  // a prefix of real names is no extension
    EXPECT_FALSE(Api().HasExtension(""));
}

TEST_P(GLESDeviceTest, EntryPointsComeFromTheLibraryAndAdvertisedExtensionsOnly)
{
    EXPECT_NE(Api().gl.glClear, nullptr);
    EXPECT_NE(Api().gl.glRenderbufferStorageMultisample, nullptr);
    EXPECT_EQ(Api().gl.glDrawBuffer, nullptr);  // desktop only: no stub from EGL
    EXPECT_EQ(Api().gl.glPolygonMode, nullptr);
    if (!Api().HasExtension("GL_EXT_multisampled_render_to_texture"))
    {
        EXPECT_EQ(Api().gl.glFramebufferTexture2DMultisample, nullptr);
    }
    EXPECT_EQ(GetGLESProcAddress("glNoSuchEntryPoint"), nullptr);
}

TEST_P(GLESDeviceTest, FramesStartEndAndAClearReadsBack)
{
    for (int frame = 0; frame < 3; ++frame)
    {
        m_Device->BeginFrame();
        EXPECT_TRUE(m_Device->IsInsideFrame());
        const ColorRGBA color(frame == 1 ? 1.0f : 0.0f, 1.0f, 0.0f, 1.0f);
        m_Device->Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, color, 1.0f, 0);
        std::vector<uint8_t> pixels(16 * 8 * 4, 7);
        ASSERT_TRUE(m_Device->ReadPixels(0, 0, 16, 8, pixels.data()));
        EXPECT_EQ(pixels[0], frame == 1 ? 255 : 0);
        EXPECT_EQ(pixels[1], 255);
        EXPECT_EQ(pixels[2], 0);
        EXPECT_EQ(pixels[pixels.size() - 1], 255);
        m_Device->EndFrame();
        m_Device->PresentFrame();
        EXPECT_FALSE(m_Device->IsInsideFrame());
    }
    EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_FALSE(m_Device->ReadPixels(0, 0, 0, 8, nullptr));
}

struct UploadCase { int32_t format; int32_t bytes; };

TEST_P(GLESDeviceTest, UncompressedUploadsReadBackEqual)
{
    // Texture formats whose rows are colour-renderable here, with channel values that convert exactly.
    const UploadCase cases[] = {{4, 4}, {3, 3}, {7, 2}, {13, 2}};
    for (const UploadCase& c : cases)
    {
        SCOPED_TRACE(c.format);
        const int32_t w = 4, h = 2;
        std::vector<uint8_t> data(size_t(w * h * c.bytes));
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = (i % 3 == 0) ? 0xFF : 0x00;
        const TextureHandle handle = m_Device->CreateTextureHandle();
        ASSERT_TRUE(m_Device->UploadTexture2D(handle, 2, data.data(), int32_t(data.size()), w, h, c.format, 1, 0, 0, 0));
        // A short buffer is refused instead of read past its end, and leaves the texture as it was:
        // the read-back below still sees the first upload.
        EXPECT_FALSE(m_Device->UploadTexture2D(handle, 2, data.data(), int32_t(data.size()) - 1, w, h, c.format, 1, 0, 0, 0));
        const uint32_t texture = m_Device->GetGLTexture(handle);
        ASSERT_NE(texture, 0u);
        // Read the texture back through a framebuffer and compare with the uploaded texels. Where draw
        // and read bindings are separate (ES 3), glReadPixels reads the read binding, so bind both.
        const uint32_t fbo = Api().GenFramebuffer();
        Api().BindFramebuffer(0, fbo);
        Api().BindFramebuffer(1, fbo);
        Api().gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        ASSERT_EQ(Api().gl.glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        std::vector<uint8_t> rgba(size_t(w * h * 4));
        Api().gl.glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        ASSERT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));
        for (int32_t p = 0; p < w * h; ++p)
        {
            if (c.format == 4 || c.format == 3)
                for (int32_t ch = 0; ch < c.bytes; ++ch)
                    EXPECT_EQ(rgba[size_t(p * 4 + ch)], data[size_t(p * c.bytes + ch)]) << "pixel " << p;
            else
            {
                const uint16_t packed = uint16_t(data[size_t(p * 2)] | (data[size_t(p * 2 + 1)] << 8));
                const int32_t top = c.format == 7 ? ((packed >> 11) & 31) * 255 / 31 : ((packed >> 12) & 15) * 255 / 15;
                EXPECT_EQ(rgba[size_t(p * 4)], top) << "pixel " << p;
            }
        }
        uint32_t name = fbo;
        Api().DeleteFramebuffer(name, 0);
        m_Device->DeleteTexture(handle);
        EXPECT_EQ(m_Device->GetGLTexture(handle), 0u);
    }
}

TEST_P(GLESDeviceTest, RenderTargetsOfEachFormatWithARowAreComplete)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    for (int32_t format = 0; format < kRenderTextureFormatCount; ++format)
    {
        const int32_t row = Api().GetFormats().RenderTextureFormatRow(format, false);
        if (row == 0)
            continue;
        const bool isFloat = Api().GetFormats().Row(row).flags & (kGLESFormatFloat16 | kGLESFormatFloat32);
        if (GetParam() == 2 || (isFloat && !Api().HasExtension("GL_EXT_color_buffer_float")))
            continue;  // not colour-renderable on this context
        SCOPED_TRACE(format);
        RenderSurface* color = m_Device->CreateRenderColorSurface(0, 8, 8, 1, 1, 2, format, 0);
        RenderSurface* depth = m_Device->CreateRenderDepthSurface(0, 8, 8, 1, 2, 2, 0);
        ASSERT_NE(color, nullptr);
        EXPECT_EQ(color->flags & kRenderSurfaceCreationFailed, 0u);
        RenderTargetSetup setup;
        setup.colorCount = 1;
        setup.color[0] = color;
        setup.depth = depth;
        const uint32_t fbo = m_Device->GetFramebuffer(setup);
        EXPECT_TRUE(Api().CheckFramebuffer(fbo, true));
        EXPECT_EQ(m_Device->GetFramebuffer(setup), fbo);  // cached by attachments
        m_Device->DestroyRenderSurface(color);
        m_Device->DestroyRenderSurface(depth);
    }
    (void)caps;
}

// Counting wrappers in the entry-point table: the call layer must skip repeated binds and sets.
int g_BindTextureCalls = 0, g_BindFramebufferCalls = 0, g_EnableCalls = 0, g_UseProgramCalls = 0, g_ViewportCalls = 0;
decltype(EntryPointsGLES::glBindTexture) g_RealBindTexture;
decltype(EntryPointsGLES::glBindFramebuffer) g_RealBindFramebuffer;
decltype(EntryPointsGLES::glEnable) g_RealEnable;
decltype(EntryPointsGLES::glUseProgram) g_RealUseProgram;
decltype(EntryPointsGLES::glViewport) g_RealViewport;
void GL_APIENTRY CountBindTexture(GLenum t, GLuint n) { ++g_BindTextureCalls; g_RealBindTexture(t, n); }
void GL_APIENTRY CountBindFramebuffer(GLenum t, GLuint n) { ++g_BindFramebufferCalls; g_RealBindFramebuffer(t, n); }
void GL_APIENTRY CountEnable(GLenum c) { ++g_EnableCalls; g_RealEnable(c); }
void GL_APIENTRY CountUseProgram(GLuint p) { ++g_UseProgramCalls; g_RealUseProgram(p); }
void GL_APIENTRY CountViewport(GLint x, GLint y, GLsizei w, GLsizei h) { ++g_ViewportCalls; g_RealViewport(x, y, w, h); }

TEST_P(GLESDeviceTest, StateCacheSkipsRepeatedBindsAndSets)
{
    GLESApi& api = Api();
    g_RealBindTexture = api.gl.glBindTexture;
    g_RealBindFramebuffer = api.gl.glBindFramebuffer;
    g_RealEnable = api.gl.glEnable;
    g_RealUseProgram = api.gl.glUseProgram;
    g_RealViewport = api.gl.glViewport;
    api.gl.glBindTexture = &CountBindTexture;
    api.gl.glBindFramebuffer = &CountBindFramebuffer;
    api.gl.glEnable = &CountEnable;
    api.gl.glUseProgram = &CountUseProgram;
    api.gl.glViewport = &CountViewport;
    g_BindTextureCalls = g_BindFramebufferCalls = g_EnableCalls = g_UseProgramCalls = g_ViewportCalls = 0;

    const uint32_t texture = api.GenTexture();
    const uint32_t fbo = m_Device->GetDefaultFramebuffer();
    for (int i = 0; i < 5; ++i)
    {
        api.BindTextureOnUnit(1, texture, 2);
        api.BindFramebuffer(0, fbo);
        api.Enable(kGLESCapBlend);
        api.UseProgram(0, false);
        api.SetViewport(0, 0, 5, 5);
    }
    EXPECT_EQ(g_BindTextureCalls, 1);
    EXPECT_LE(g_BindFramebufferCalls, 1);
    EXPECT_EQ(g_EnableCalls, 1);
    EXPECT_EQ(g_UseProgramCalls, 0);  // program 0 is already current after the reset
    EXPECT_EQ(g_ViewportCalls, 1);

    // After a reset the cache is rebuilt and the next set goes to GL again.
    m_Device->InvalidateState();
    const int enablesBefore = g_EnableCalls;
    api.Enable(kGLESCapBlend);
    api.Enable(kGLESCapBlend);
    EXPECT_EQ(g_EnableCalls, enablesBefore + 1);

    // Deleting a bound texture unbinds it, so binding it again is not skipped wrongly.
    uint32_t name = texture;
    api.DeleteTexture(name);
    EXPECT_EQ(name, kGLESNoObject);
    EXPECT_EQ(api.GetBoundTexture(1), 0u);

    api.gl.glBindTexture = g_RealBindTexture;
    api.gl.glBindFramebuffer = g_RealBindFramebuffer;
    api.gl.glEnable = g_RealEnable;
    api.gl.glUseProgram = g_RealUseProgram;
    api.gl.glViewport = g_RealViewport;
}

TEST_P(GLESDeviceTest, ShaderCompileFailureIsReportedAndTheNameCleared)
{
    uint32_t shader = Api().CreateShader(4, "this is not glsl");
    EXPECT_FALSE(Api().CheckShader(shader));
    EXPECT_EQ(shader, kGLESNoObject);
    EXPECT_EQ(Api().CreateShader(9, "void main(){}"), 0u);  // no such stage
}

INSTANTIATE_TEST_SUITE_P(API, GLESDeviceTest, ::testing::Values(3, 2));

TEST(GLESDeviceStart, FailsWithoutACurrentContext)
{
    EAGLContext::SetCurrentContext(nullptr);
    SetGLESSelectedRenderingAPI(3);
    EXPECT_EQ(CreateGfxDeviceGLES(kGfxRendererOpenGLES3x), nullptr);
}
}
