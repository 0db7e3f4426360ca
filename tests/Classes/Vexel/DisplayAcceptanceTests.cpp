// End to end on the real GLES back end: a textured quad drawn through the device's DrawBuffers
// with a GLSL ES program from the device's program factory, into the main display's render
// target (twice the system size, 4 samples on ES 3), resolved, blitted to the system size and
// read back from the layer; and a screenshot of that frame. Both are compared with the committed
// images in Expected/, which DISABLED_WriteExpectedImages writes from the scene description
// (run shell_tests with --gtest_also_run_disabled_tests --gtest_filter='*WriteExpectedImages').
//
// Tolerance: none. The quad is axis-aligned on pixel boundaries, so every multisample of a pixel
// agrees and the resolve is exact; the checker is sampled nearest; and every colour edge lies on
// an even target pixel, so the blit's linear filtering at half-texel positions mixes only equal
// colours.
#include <gtest/gtest.h>
#include <ftw.h>
#include <cstdlib>
#include <string>
#include "Classes/Vexel/DisplayManager.h"
#include "Classes/Vexel/GlesHelper.h"
#include "Classes/VexelAppController.h"
#include "Platform/CoreVideo/CoreVideo.h"
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/QuartzCore/EAGLLayer.h"
#include "Platform/ShellPaths/ShellPaths.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "Runtime/GraphicsDevice/Screenshot/Screenshot.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/EngineGfxSetup.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"
#include "tests/Classes/Vexel/DisplayScene.h"

namespace
{
using namespace displayscene;

constexpr int32_t kRGBA32 = 4;

// The quad's corners in clip space and its texture coordinates, two counter-clockwise triangles.
struct QuadVertex
{
    float x, y, u, v;
};
constexpr float kLeft = 2.0f * kQuadLeft / kTargetWidth - 1.0f, kRight = 2.0f * kQuadRight / kTargetWidth - 1.0f;
constexpr float kBottom = 2.0f * kQuadBottom / kTargetHeight - 1.0f, kTop = 2.0f * kQuadTop / kTargetHeight - 1.0f;
constexpr QuadVertex kQuad[6] = {{kLeft, kBottom, 0, 0}, {kRight, kBottom, 1, 0}, {kLeft, kTop, 0, 1},
                                 {kRight, kBottom, 1, 0}, {kRight, kTop, 1, 1},  {kLeft, kTop, 0, 1}};

std::string CheckerProgramSource(bool es3)
{
    const std::string in = es3 ? "in" : "attribute", vout = es3 ? "out" : "varying", fin = es3 ? "in" : "varying";
    std::string s = es3 ? "#version 300 es\n" : "";
    s += "#ifdef VERTEX\n" + in + " vec4 _glesVertex;\n" + in + " vec4 _glesMultiTexCoord0;\n" + vout + " vec2 v_UV;\n"
         "void main() { v_UV = _glesMultiTexCoord0.xy; gl_Position = vec4(_glesVertex.xy, 0.0, 1.0); }\n#endif\n";
    s += "#ifdef FRAGMENT\nprecision mediump float;\nuniform sampler2D u_Checker;\n" + fin + " vec2 v_UV;\n";
    s += es3 ? "out vec4 o_Color;\nvoid main() { o_Color = texture(u_Checker, v_UV); }\n"
             : "void main() { gl_FragColor = texture2D(u_Checker, v_UV); }\n";
    return s + "#endif\n";
}

// The committed image of that name; it must be the scene description's, or the files are stale.
void LoadExpected(const char* name, const RGBAImage& described, RGBAImage& out)
{
    ASSERT_TRUE(ReadPNGFile(ExpectedImagePath(name), out)) << ExpectedImagePath(name);
    ASSERT_EQ(CompareImages(described, out, 0), "") << name << " is not the scene description's; regenerate it";
}

class DisplayAcceptanceTest : public ::testing::TestWithParam<int32_t>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EAGLIsAvailable());
        ASSERT_TRUE(SelectOpenGLESForTests(RenderingAPI(GetParam())));
        char pattern[] = "/tmp/vexel-display-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Documents = pattern;
        m_PreviousDocuments = ShellGetDocumentsPath() != nullptr ? ShellGetDocumentsPath() : "";
        ShellPathsOverride(nullptr, nullptr, m_Documents.c_str());
        // The engine's screen manager, made through the factory the shell installs.
        ResetScreenStateIPhone();
        SetScreenManagerFactory(&CreateScreenManagerIPhone);
        InitScreenManager();
        ASSERT_NE(GetScreenManager(), nullptr);

        UIScreenResetForTests();
        DisplayManager::Destroy();
        // A view of kSystemWidth x kSystemHeight pixels on the main screen.
        const double scale = ScreenScale(UIScreen::MainScreen());
        const CGRect bounds = CGRectMake(0, 0, kSystemWidth / scale, kSystemHeight / scale);
        m_Window = new UIWindow(bounds);
        m_View = new UIView(bounds);
        m_View->SetContentScaleFactor(scale);
        DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
        ASSERT_NE(main, nullptr);
        main->CreateWithWindowAndView(m_Window, m_View);
        InstallEngineGfxSetup();
        m_Device = static_cast<GfxDeviceGLES*>(CreateGfxDevice(0));
        ASSERT_NE(m_Device, nullptr);
        InitRenderingGLES();
    }

    void TearDown() override
    {
        WaitForScreenshotThread();
        EAGLContext::SetCurrentContext(static_cast<EAGLContext*>(ShellGetMainScreenGLContext()));
        if (m_Device != nullptr)
        {
            if (m_Program != nullptr)
                m_Device->DestroyGpuProgram(m_Program);
            if (m_Texture != 0)
                m_Device->DeleteTexture(m_Texture);
            if (m_Quad != nullptr)
                m_Device->DeleteBuffer(m_Quad);
        }
        VEXEL_DELETE(m_Output.parameters, kMemShader);
        VEXEL_DELETE(m_Output.channels, kMemShader);
        DisplayManager::Destroy();
        ReleaseEngineGfxSetup();
        EAGLContext::SetCurrentContext(nullptr);
        delete m_View;
        delete m_Window;
        UIScreenResetForTests();
        ResetRenderingGLESForTests();
        ResetShellRenderingForTests();
        ReleaseScreenManager();
        SetScreenManagerFactory(nullptr);
        ResetScreenStateIPhone();
        ShellPathsOverride(nullptr, nullptr, m_PreviousDocuments.c_str());
        if (!m_Documents.empty())
            nftw(m_Documents.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16,
                 FTW_DEPTH | FTW_PHYS);
    }

    DisplayConnection& Main() { return *DisplayManager::Instance().GetMainDisplay(); }

    // As the shell runs it: a script asks for the target resolution, the view reports its pixel
    // size (landscape), and the surface is re-created at the resolution the engine requests,
    // with 4 samples.
    void CreateMainSurface()
    {
        GetScreenManager()->RequestResolution(kTargetWidth, kTargetHeight, 1, 60);
        EngineUpdateSurfaceSize(kSystemWidth, kSystemHeight, kLandscapeLeft);
        int width = 0, height = 0;
        EngineGetRequestedResolution(&width, &height);
        Main().RecreateSurface(RenderingSurfaceParams{4, width, height, 0, 0, 0});
        // The application controller enables screenshots on the main display once graphics are up.
        Main().GetSurface()->screenshotEnabled = 1;
    }

    // The program from the device's factory, the checker uploaded through the device, the quad.
    void CreateSceneObjects()
    {
        m_Program = m_Device->CreateGpuProgram(GetParam() == 3 ? 4 : 5, CheckerProgramSource(GetParam() == 3).c_str(), m_Output);
        ASSERT_NE(m_Program, nullptr);
        ASSERT_TRUE(m_Program->IsSupported());
        const GpuProgramParameters::TextureParameter* sampler = m_Output.parameters->FindTextureParam("u_Checker");
        ASSERT_NE(sampler, nullptr);
        m_Unit = sampler->index;

        m_Texture = m_Device->CreateTextureHandle();
        ASSERT_TRUE(m_Device->UploadTexture2D(m_Texture, 2, kCheckerTexels, sizeof(kCheckerTexels), 2, 2, kRGBA32, 1, 0, 0, 0));
        m_Device->SetTextureParams(m_Texture, 2, 0 /* point */, 1 /* clamp */, 1, false, 0, 0.0f, 0);

        m_Quad = m_Device->CreateVertexBuffer();
        m_Device->UpdateBuffer(m_Quad, 0, 0, sizeof(kQuad), kQuad, 0);
        VertexChannelLayout layout;
        layout.channels[GetShaderChannelFromName("Vertex")] = {0, 0, 0, 2};
        layout.channels[GetShaderChannelFromName("TexCoord")] = {0, 8, 0, 2};
        m_Declaration = m_Device->GetVertexDeclaration(layout);
        ASSERT_NE(m_Declaration, nullptr);
    }

    // One frame as the frame driver runs it, with the scene drawn between begin and present.
    void RunSceneFrame()
    {
        EngineBeginFrame(ShellGetMainDisplayColorSurface(), ShellGetMainDisplayDepthSurface());
        m_Device->BeginFrame();
        m_Device->SetViewport(RectInt{0, 0, kTargetWidth, kTargetHeight});
        m_Device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBA{kClear[0], kClear[1], kClear[2], kClear[3]}, 1.0f, 0);
        GfxRasterStateDesc noCull;
        noCull.cullMode = 0;
        m_Device->SetRasterState(m_Device->CreateRasterState(noCull));
        GpuProgram* const programs[1] = {m_Program};
        const GpuProgramParameters* const parameters[1] = {m_Output.parameters};
        m_Device->SetShadersThreadable(programs, parameters, nullptr);
        const TextureBinding binding{m_Unit, m_Unit, m_Texture};
        m_Device->SetTextures(kShaderFragment, 1, &binding);
        VertexStream stream;
        stream.buffer = m_Quad;
        stream.stride = sizeof(QuadVertex);
        DrawRange range;
        range.vertexCount = 6;
        m_Device->DrawBuffers(nullptr, &stream, 1, &range, 1, m_Declaration, *m_Output.channels);
        DisplayManager::Instance().Present();
        DisplayManager::Instance().EndFrameRendering();
        m_Device->EndFrame();
    }

    std::string m_Documents, m_PreviousDocuments;
    UIWindow* m_Window = nullptr;
    UIView* m_View = nullptr;
    GfxDeviceGLES* m_Device = nullptr;
    CreateGpuProgramOutput m_Output;
    GpuProgram* m_Program = nullptr;
    int32_t m_Unit = 0;
    TextureHandle m_Texture = 0;
    VertexBuffer* m_Quad = nullptr;
    VertexDeclaration* m_Declaration = nullptr;
};
}

TEST_P(DisplayAcceptanceTest, TexturedQuadReachesTheLayerAndTheScreenshotAsExpected)
{
    RGBAImage expectedTarget, expectedPresented;
    LoadExpected(kTargetImageName, TargetImage(), expectedTarget);
    LoadExpected(kPresentedImageName, PresentedImage(), expectedPresented);
    if (HasFatalFailure())
        return;

    CreateMainSurface();
    VexelDisplaySurfaceGLES& s = *Main().GetSurfaceGLES();
    ASSERT_EQ(s.systemWidth, uint32_t(kSystemWidth));
    ASSERT_EQ(s.systemHeight, uint32_t(kSystemHeight));
    ASSERT_EQ(s.targetWidth, uint32_t(kTargetWidth));
    ASSERT_EQ(s.targetHeight, uint32_t(kTargetHeight));
    ASSERT_NE(s.targetFramebuffer, 0u);
    if (GetParam() == 3)
    {
        EXPECT_EQ(s.sampleCount, 4);
        EXPECT_NE(s.msaaFramebuffer, 0u);
    }
    else
    {
        // Mesa's ES 2 has no multisampling extension: the surface stores 0 samples and the same
        // scene renders single-sampled.
        EXPECT_EQ(s.sampleCount, 0);
        EXPECT_EQ(s.msaaFramebuffer, 0u);
    }
    EXPECT_EQ(GetScreenManager()->GetWidth(), kTargetWidth);
    EXPECT_EQ(GetScreenManager()->GetHeight(), kTargetHeight);
    CreateSceneObjects();
    if (HasFatalFailure())
        return;

    CAEAGLLayer& layer = *Main().GetLayer();
    layer.SetReadBackOnPresent(true);
    RequestScreenshot("frame.png", 0);
    RunSceneFrame();
    EXPECT_FALSE(IsScreenshotPending());
    ASSERT_EQ(layer.GetPresentCount(), 1u);
    const RGBAImage presented = FromBottomUp(layer.GetPresentedWidth(), layer.GetPresentedHeight(), layer.GetPresentedPixels());
    EXPECT_EQ(CompareImages(expectedPresented, presented, 0), "");

    // The screenshot reads the resolved target at the screen manager's size.
    WaitForScreenshotThread();
    RGBAImage shot;
    ASSERT_TRUE(ReadPNGFile(m_Documents + "/frame.png", shot));
    EXPECT_EQ(CompareImages(expectedTarget, shot, 0), "");

    // A second frame without a request presents the same image and writes nothing.
    remove((m_Documents + "/frame.png").c_str());
    RunSceneFrame();
    EXPECT_EQ(layer.GetPresentCount(), 2u);
    EXPECT_EQ(CompareImages(expectedPresented,
                            FromBottomUp(layer.GetPresentedWidth(), layer.GetPresentedHeight(), layer.GetPresentedPixels()), 0),
              "");
    WaitForScreenshotThread();
    EXPECT_FALSE(ReadPNGFile(m_Documents + "/frame.png", shot));
}

// The same scene into a target backed by the CoreVideo texture cache: the surface first asks for the
// cache at the system size, then the script's resolution request re-creates the target through the
// cache at twice that size after the next present; the following frame presents the expected image.
TEST_P(DisplayAcceptanceTest, CacheBackedTargetAfterAResolutionRequestPresentsTheExpectedImage)
{
    RGBAImage expectedPresented;
    LoadExpected(kPresentedImageName, PresentedImage(), expectedPresented);
    if (HasFatalFailure())
        return;

    EngineUpdateSurfaceSize(kSystemWidth, kSystemHeight, kLandscapeLeft);
    Main().RecreateSurface(RenderingSurfaceParams{4, -1, -1, 0, 0, 1});
    Main().GetSurface()->screenshotEnabled = 1;
    VexelDisplaySurfaceGLES& s = *Main().GetSurfaceGLES();
    ASSERT_NE(s.cacheTexture, nullptr);
    ASSERT_EQ(s.targetWidth, uint32_t(kSystemWidth));
    CreateSceneObjects();
    if (HasFatalFailure())
        return;
    CAEAGLLayer& layer = *Main().GetLayer();
    layer.SetReadBackOnPresent(true);
    // The display applies the request after its next present.
    Main().RequestRenderingResolution(CGSize{double(kTargetWidth), double(kTargetHeight)});
    RunSceneFrame();
    ASSERT_EQ(s.targetWidth, uint32_t(kTargetWidth));
    ASSERT_EQ(s.targetHeight, uint32_t(kTargetHeight));
    ASSERT_NE(s.cacheTexture, nullptr);
    ASSERT_EQ(s.targetTexture, CVOpenGLESTextureGetName(static_cast<CVOpenGLESTexture*>(s.cacheTexture)));
    EXPECT_EQ(static_cast<CVPixelBuffer*>(s.cachePixelBuffer)->GetWidth(), size_t(kTargetWidth));

    RunSceneFrame();
    ASSERT_EQ(layer.GetPresentCount(), 2u);
    EXPECT_EQ(CompareImages(expectedPresented, FromBottomUp(layer.GetPresentedWidth(), layer.GetPresentedHeight(), layer.GetPresentedPixels()), 0),
              "");
}

INSTANTIATE_TEST_SUITE_P(ContextLevels, DisplayAcceptanceTest, ::testing::Values(3, 2),
                         [](const ::testing::TestParamInfo<int32_t>& info) { return info.param == 3 ? "ES3" : "ES2"; });

// The generator of the committed images: run on purpose only, it writes them from the scene
// description into the source tree.
TEST(DisplaySceneImages, DISABLED_WriteExpectedImages)
{
    EXPECT_TRUE(WritePNGFile(ExpectedImagePath(kTargetImageName), TargetImage()));
    EXPECT_TRUE(WritePNGFile(ExpectedImagePath(kPresentedImageName), PresentedImage()));
}
