// Render-surface storage and copies out of the framebuffer (grabs into render textures and
// read-back into images) on the real driver.
#include <vector>
#include "Runtime/GraphicsDevice/GLES/FramebufferCopyGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLESHeaders.h"
#include "Runtime/GraphicsDevice/GLES/RenderSurfaceStorageGLES.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
class GLESFramebufferCopy : public glestest::BackEndTest
{
protected:
    void TearDown() override
    {
        if (m_Device != nullptr)
        {
            for (uint32_t& t : m_Textures)
                Api().DeleteTexture(t);
            for (RenderSurfaceGLES& s : m_Surfaces)
            {
                Api().DeleteRenderbuffer(s.renderbuffer);
                Api().DeleteRenderbuffer(s.stencilRenderbuffer);
            }
            for (RenderSurface*& s : m_DeviceSurfaces)
                m_Device->DestroyRenderSurface(s);
        }
        BackEndTest::TearDown();
    }
    RenderSurfaceGLES& Surface(TextureHandle texture, int32_t width, int32_t height, int32_t samples, uint32_t flags)
    {
        RenderSurfaceGLES s{};
        s.texture = texture;
        s.width = width;
        s.height = height;
        s.depth = 1;
        s.samples = samples;
        s.flags = flags;
        s.dimension = 2;
        s.colorSurface = 1;
        m_Surfaces.push_back(s);
        return m_Surfaces.back();
    }
    RenderSurface* DeviceColor(int32_t width, int32_t height, bool withTexture, int32_t format = 0, int32_t samples = 1)
    {
        const TextureHandle texture = withTexture ? m_Device->CreateTextureHandle() : 0;
        m_DeviceSurfaces.push_back(m_Device->CreateRenderColorSurface(texture, width, height, samples, 1, 2, format, 0));
        return m_DeviceSurfaces.back();
    }
    // Clears the active target to `color` and the rectangle to `inner`.
    void Paint(RenderSurface* surface, const float color[4], const int32_t rect[4], const float inner[4])
    {
        SetTargets({surface}, nullptr);
        m_Device->Clear(kGfxClearColor, ColorRGBA(color[0], color[1], color[2], color[3]), 1.0f, 0);
        m_Device->PrepareFramebuffer();
        GLESApi& api = Api();
        api.Enable(kGLESCapScissorTest);
        api.gl.glScissor(rect[0], rect[1], rect[2], rect[3]);
        api.gl.glClearColor(inner[0], inner[1], inner[2], inner[3]);
        api.gl.glClear(GL_COLOR_BUFFER_BIT);
        api.Disable(kGLESCapScissorTest);
    }
    std::vector<uint32_t> m_Textures;
    std::vector<RenderSurfaceGLES> m_Surfaces = std::vector<RenderSurfaceGLES>();
    std::vector<RenderSurface*> m_DeviceSurfaces;
    void SetUp() override
    {
        BackEndTest::SetUp();
        m_Surfaces.reserve(16);
    }
};

bool Complete(GLESApi& api, GLenum attachment, uint32_t texture, uint32_t renderbuffer)
{
    uint32_t fb = api.GenFramebuffer();
    api.BindFramebuffer(0, fb);
    if (texture != 0)
        api.gl.glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0);
    else
        api.gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, renderbuffer);
    const bool complete = api.CheckFramebuffer(fb, true);
    api.BindFramebuffer(0, 0);
    api.DeleteFramebuffer(fb, 0);
    return complete;
}
}

TEST_P(GLESFramebufferCopy, ColourStorageIsATextureOrARenderbufferWithSamplesClamped)
{
    GLESApi& api = Api();
    const int32_t rgba = api.GetFormats().RenderTextureFormatRow(0, false);
    // Texture-backed and mipmapped: the record gets its GL name and kind; bilinear, clamped.
    uint32_t name = 0, kind = 0;
    RenderSurfaceGLES& textured = Surface(41, 8, 8, 1, kRenderSurfaceMipmapped);
    ASSERT_TRUE(CreateColorSurfaceGLES(api, textured, rgba, &name, &kind));
    m_Textures.push_back(name);
    ASSERT_TRUE(IsGLESObject(name));
    EXPECT_EQ(kind, 2u);
    EXPECT_FALSE(IsGLESObject(textured.renderbuffer));
    EXPECT_EQ(textured.formatRow, uint32_t(rgba));
    GLint filter = 0, wrap = 0;
    api.gl.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    api.gl.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(filter, GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
    EXPECT_TRUE(Complete(api, GL_COLOR_ATTACHMENT0, name, 0));

    // Without a texture, a renderbuffer; a sample count above the driver's is clamped.
    RenderSurfaceGLES& plain = Surface(0, 8, 8, 1, 0);
    ASSERT_TRUE(CreateColorSurfaceGLES(api, plain, rgba, nullptr, nullptr));
    EXPECT_TRUE(IsGLESObject(plain.renderbuffer));
    EXPECT_TRUE(Complete(api, GL_COLOR_ATTACHMENT0, 0, plain.renderbuffer));
    RenderSurfaceGLES& multi = Surface(0, 8, 8, 1000, 0);
    ASSERT_TRUE(CreateColorSurfaceGLES(api, multi, rgba, nullptr, nullptr));
    const int32_t maxSamples = GetGraphicsCaps().gles.maxSamples > 1 ? GetGraphicsCaps().gles.maxSamples : 1;
    EXPECT_EQ(multi.samples, maxSamples);
    EXPECT_TRUE(Complete(api, GL_COLOR_ATTACHMENT0, 0, multi.renderbuffer));
    if (GetGraphicsCaps().hasMultiSample && IsES3())
    {
        uint32_t fb = api.GenFramebuffer();
        api.BindFramebuffer(0, fb);
        api.gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, multi.renderbuffer);
        EXPECT_GT(api.GetInteger(GL_SAMPLES), 1);
        api.BindFramebuffer(0, 0);
        api.DeleteFramebuffer(fb, 0);
    }
    // A placeholder takes the format and no storage.
    RenderSurfaceGLES& placeholder = Surface(0, 8, 8, 1, kRenderSurfacePlaceholder);
    ASSERT_TRUE(CreateColorSurfaceGLES(api, placeholder, rgba, nullptr, nullptr));
    EXPECT_TRUE(IsPlaceholderSurface(placeholder));
    EXPECT_FALSE(IsGLESObject(placeholder.renderbuffer));
    EXPECT_EQ(placeholder.formatRow, uint32_t(rgba));
    EXPECT_EQ(glestest::g_Errors, 0);
}

TEST_P(GLESFramebufferCopy, DepthStorageStencilCompanionAndComparison)
{
    GLESApi& api = Api();
    GraphicsCaps& caps = GetGraphicsCaps();
    const int32_t depthStencil = api.GetFormats().DepthFormatRow(2);
    const bool stencilRow = (api.GetFormats().Row(depthStencil).flags & kGLESFormatStencil) != 0;
    RenderSurfaceGLES& packed = Surface(0, 8, 8, 1, 0);
    ASSERT_TRUE(CreateDepthSurfaceGLES(api, packed, depthStencil, nullptr, nullptr));
    EXPECT_TRUE(IsGLESObject(packed.renderbuffer));
    EXPECT_EQ(IsGLESObject(packed.stencilRenderbuffer), stencilRow && caps.hasRenderTargetStencil && !caps.gles.hasPackedDepthStencil);

    // Without packed depth-stencil a separate stencil renderbuffer comes with a stencil format.
    caps.gles.hasPackedDepthStencil = false;
    caps.hasRenderTargetStencil = true;
    RenderSurfaceGLES& separate = Surface(0, 8, 8, 1, 0);
    ASSERT_TRUE(CreateDepthSurfaceGLES(api, separate, depthStencil, nullptr, nullptr));
    EXPECT_EQ(IsGLESObject(separate.stencilRenderbuffer), stencilRow);
    caps = m_SavedCaps;

    // A sampled depth texture with comparison gets the comparison parameters, unless it is
    // multisampled on a driver without multisampled textures.
    if (!caps.hasNativeShadowMaps || !caps.hasNativeDepthTexture)
        return;
    const int32_t depth16 = api.GetFormats().DepthFormatRow(1);
    for (int32_t samples : {1, 4})
    {
        SCOPED_TRACE(samples);
        caps.gles.hasTextureMultisample = false;
        uint32_t name = 0, kind = 0;
        RenderSurfaceGLES& shadow = Surface(42, 8, 8, samples, kRenderSurfaceDepthCompare);
        ASSERT_TRUE(CreateDepthSurfaceGLES(api, shadow, depth16, &name, &kind));
        m_Textures.push_back(name);
        api.BindTextureOnUnit(0, name, 2);
        GLint mode = -1;
        api.gl.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, &mode);
        EXPECT_EQ(mode, samples == 1 || shadow.samples < 2 ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
        EXPECT_TRUE(Complete(api, GL_DEPTH_ATTACHMENT, name, 0));
    }
    caps = m_SavedCaps;
    EXPECT_EQ(glestest::g_Errors, 0);
}

TEST_P(GLESFramebufferCopy, FormatChannelsDecideCopyCompatibility)
{
    GLESApi& api = Api();
    struct Channels
    {
        int32_t row, colours;
        bool alpha;
    };
    const Channels table[] = {{3, 3, true}, {1, 3, false}, {12, 1, false}, {20, 2, false}, {28, 3, true}, {29, 0, false}};
    for (const Channels& c : table)
    {
        int32_t colours = -1;
        bool alpha = false;
        ASSERT_TRUE(GetFormatChannels(api, c.row, colours, alpha)) << c.row;
        EXPECT_EQ(colours, c.colours) << c.row;
        EXPECT_EQ(alpha, c.alpha) << c.row;
    }
    int32_t colours = 0;
    bool alpha = false;
    EXPECT_FALSE(GetFormatChannels(api, 33, colours, alpha));  // compressed rows are not described
    EXPECT_FALSE(GetFormatChannels(api, 0, colours, alpha));
    EXPECT_TRUE(RowIsFloatGLES(api, 20));
    EXPECT_TRUE(RowIsIntegerGLES(api, 26));
    EXPECT_FALSE(RowIsFloatGLES(api, 3));
}

TEST_P(GLESFramebufferCopy, GrabsCopyTheRectangleFromRenderbufferAndTextureSources)
{
    const float red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1};
    const int32_t rect[4] = {2, 2, 4, 4};
    for (bool texturedSource : {false, true})
    {
        SCOPED_TRACE(texturedSource);
        RenderSurface* source = DeviceColor(8, 8, texturedSource);
        RenderSurface* whole = DeviceColor(8, 8, true);
        RenderSurface* part = DeviceColor(4, 4, true);
        Paint(source, red, rect, green);
        m_Device->GrabIntoRenderTexture(whole, nullptr, 0, 0, 8, 8);  // through the device's slot
        GrabIntoRenderTextureGLES(*m_Device, part, 2, 2, 4, 4);
        const std::vector<uint8_t> expected = ReadSurface(source, 8, 8);
        EXPECT_EQ(ReadSurface(whole, 8, 8), expected);
        EXPECT_TRUE(AllPixels(ReadSurface(part, 4, 4), 0, 255, 0, 255));
        // The grab leaves the source the active target.
        EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), source);
    }
    EXPECT_EQ(glestest::g_Errors, 0);
}

TEST_P(GLESFramebufferCopy, GrabIntoAFormatNoPathCanFillIsReported)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.supportsRenderTextureFormat[13])
        GTEST_SKIP() << "no half-float render textures on this context";
    RenderSurface* source = DeviceColor(8, 8, false);
    RenderSurface* half = DeviceColor(8, 8, true, 13);
    caps.gles.hasFramebufferBlit = false;
    const float red[4] = {1, 0, 0, 1};
    const int32_t rect[4] = {0, 0, 8, 8};
    Paint(source, red, rect, red);
    glestest::g_Errors = 0;
    GrabIntoRenderTextureGLES(*m_Device, half, 0, 0, 8, 8);
    EXPECT_EQ(glestest::g_Errors, 1);
    EXPECT_NE(glestest::g_LastError.find("Unsupported render texture format :20"), std::string::npos)
        << glestest::g_LastError;
}

TEST_P(GLESFramebufferCopy, MultisampledGrabsResolveDirectlyOrThroughACopy)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasMultiSample || caps.hasMultiSampleAutoResolve || caps.gles.maxSamples < 2)
        GTEST_SKIP() << "no explicit multisample resolve on this context";
    RenderSurface* source = DeviceColor(8, 8, false, 0, 4);
    RenderSurface* whole = DeviceColor(8, 8, true);
    RenderSurface* part = DeviceColor(4, 4, true);
    const float blue[4] = {0, 0, 1, 1}, white[4] = {1, 1, 1, 1};
    const int32_t rect[4] = {4, 4, 4, 4};
    Paint(source, blue, rect, white);
    GrabIntoRenderTextureGLES(*m_Device, whole, 0, 0, 8, 8);
    SetTargets({source}, nullptr);
    GrabIntoRenderTextureGLES(*m_Device, part, 4, 4, 4, 4);
    const std::vector<uint8_t> pixels = ReadSurface(whole, 8, 8);
    EXPECT_EQ((std::vector<int>(pixels.begin(), pixels.begin() + 4)), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ((std::vector<int>(pixels.end() - 4, pixels.end())), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_TRUE(AllPixels(ReadSurface(part, 4, 4), 255, 255, 255, 255));
    EXPECT_EQ(glestest::g_Errors, 0);
}

TEST_P(GLESFramebufferCopy, ReadbackFillsImagesOfEachFormatAndRefusesOthers)
{
    RenderSurface* source = DeviceColor(8, 8, true);
    const float colour[4] = {1, 0, 0, 1}, inner[4] = {0, 1, 0, 1};
    const int32_t rect[4] = {0, 0, 4, 8};
    Paint(source, colour, rect, inner);  // left half green, right half red

    std::vector<uint8_t> rgba(8 * 8 * 4, 0);
    ImageReference rgbaImage(8, 8, 32, kTexFormatRGBA32, rgba.data());
    ASSERT_TRUE(m_Device->ReadbackImage(&rgbaImage, 0, 0, 8, 8, 0, 0));  // through the device's slot
    EXPECT_EQ(rgba, ReadSurface(source, 8, 8));

    // Wider than the rectangle, another channel order, placed at (4, 1): converted.
    std::vector<uint8_t> argb(16 * 4 * 4, 9);
    ImageReference argbImage(16, 4, 64, kTexFormatARGB32, argb.data());
    ASSERT_TRUE(ReadbackImageGLES(*m_Device, argbImage, 2, 0, 4, 2, 4, 1));
    auto at = [&](int32_t x, int32_t y) {
        const uint8_t* p = &argb[size_t(y * 64 + x * 4)];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(4, 1), (std::vector<int>{255, 0, 255, 0}));  // green at x 2
    EXPECT_EQ(at(7, 2), (std::vector<int>{255, 255, 0, 0}));  // red at x 5
    EXPECT_EQ(at(3, 1), (std::vector<int>{9, 9, 9, 9}));      // outside: untouched
    EXPECT_EQ(at(8, 1), (std::vector<int>{9, 9, 9, 9}));

    std::vector<uint8_t> rgb(8 * 3, 0);
    ImageReference rgbImage(8, 1, 24, kTexFormatRGB24, rgb.data());
    ASSERT_TRUE(ReadbackImageGLES(*m_Device, rgbImage, 0, 0, 8, 1, 0, 0));
    EXPECT_EQ((std::vector<int>{rgb[0], rgb[1], rgb[2], rgb[21], rgb[22], rgb[23]}), (std::vector<int>{0, 255, 0, 255, 0, 0}));

    // Formats it cannot fill, and rectangles past the image, read nothing.
    std::vector<uint8_t> other(8 * 8 * 2, 7);
    ImageReference r16(8, 8, 16, kTexFormatR16, other.data());
    EXPECT_FALSE(ReadbackImageGLES(*m_Device, r16, 0, 0, 8, 8, 0, 0));
    ImageReference small(4, 4, 16, kTexFormatRGBA32, other.data());
    EXPECT_FALSE(ReadbackImageGLES(*m_Device, small, 0, 0, 8, 8, 0, 0));
    EXPECT_FALSE(ReadbackImageGLES(*m_Device, small, 0, 0, 2, 2, 3, 0));
    for (uint8_t b : other)
        ASSERT_EQ(b, 7);
}

INSTANTIATE_TEST_SUITE_P(API, GLESFramebufferCopy, ::testing::Values(3, 2));
