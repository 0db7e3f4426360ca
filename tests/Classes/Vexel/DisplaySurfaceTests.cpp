// Display surfaces and the display manager over the real GLES back end: the main display's
// framebuffers (separate target, multisampling), a frame resolved, copied to the system size and
// presented into the layer, re-creation, and an external screen coming and going.
#include <gtest/gtest.h>
#include "Classes/UI/VexelView.h"
#include "Classes/Vexel/DisplayManager.h"
#include "Classes/Vexel/GlesHelper.h"
#include "Classes/VexelAppController.h"
#include "Platform/CoreVideo/CoreVideo.h"
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/QuartzCore/EAGLLayer.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/EngineGfxSetup.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"
#include "Runtime/Platform/iOS/SystemInfoIOS.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellState.h"

namespace
{
    class DisplaySurfaceTest : public ::testing::TestWithParam<int32_t>
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(EAGLIsAvailable());
            ASSERT_TRUE(SelectOpenGLESForTests(RenderingAPI(GetParam())));
            UIScreenResetForTests();
            DisplayManager::Destroy();
            m_Window = new UIWindow(CGRectMake(0, 0, 40, 30));
            m_View = new UIView(CGRectMake(0, 0, 40, 30));
            m_View->SetContentScaleFactor(ScreenScale(UIScreen::MainScreen()));
            DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
            ASSERT_NE(main, nullptr);
            main->CreateWithWindowAndView(m_Window, m_View);
            // Device creation as the engine does it: the main display's surface record and context
            // come first, the device starts on that context.
            InstallEngineGfxSetup();
            m_Device = static_cast<GfxDeviceGLES*>(CreateGfxDevice(0));
            ASSERT_NE(m_Device, nullptr);
            ASSERT_NE(main->GetSurfaceGLES(), nullptr);
            ASSERT_EQ(EAGLContext::CurrentContext(), ShellGetMainScreenGLContext());
            InitRenderingGLES();
        }

        void TearDown() override
        {
            EAGLContext::SetCurrentContext(static_cast<EAGLContext*>(ShellGetMainScreenGLContext()));
            DisplayManager::Destroy();
            ReleaseEngineGfxSetup();
            EAGLContext::SetCurrentContext(nullptr);
            delete m_View;
            delete m_Window;
            UIScreenResetForTests();
            ResetRenderingGLESForTests();
            ResetShellRenderingForTests();
        }

        DisplayConnection& Main() { return *DisplayManager::Instance().GetMainDisplay(); }
        VexelDisplaySurfaceGLES& MainSurface() { return *Main().GetSurfaceGLES(); }

        // One frame as the frame driver runs it: begin on the main display's pair, clear, present.
        void RunClearFrame(const ColorRGBA& color)
        {
            EngineBeginFrame(ShellGetMainDisplayColorSurface(), ShellGetMainDisplayDepthSurface());
            m_Device->BeginFrame();
            m_Device->Clear(kGfxClearColor, color, 1.0f, 0);
            DisplayManager::Instance().Present();
            DisplayManager::Instance().EndFrameRendering();
            m_Device->EndFrame();
        }

        static void ExpectAll(const CAEAGLLayer& layer, uint8_t r, uint8_t g, uint8_t b)
        {
            const std::vector<uint8_t>& pixels = layer.GetPresentedPixels();
            ASSERT_EQ(pixels.size(), size_t(layer.GetPresentedWidth()) * size_t(layer.GetPresentedHeight()) * 4);
            ASSERT_FALSE(pixels.empty());
            size_t wrong = 0;
            for (size_t i = 0; i < pixels.size(); i += 4)
                wrong += (pixels[i] != r || pixels[i + 1] != g || pixels[i + 2] != b || pixels[i + 3] != 255) ? 1 : 0;
            EXPECT_EQ(wrong, 0u) << "first pixel " << int(pixels[0]) << "," << int(pixels[1]) << "," << int(pixels[2]);
        }

        UIWindow* m_Window = nullptr;
        UIView* m_View = nullptr;
        GfxDeviceGLES* m_Device = nullptr;
    };

}

// The surface's other API form is a programming error, which ends the process.
TEST_P(DisplaySurfaceTest, AskingForTheMetalFormIsAProgrammingError)
{
    EXPECT_DEATH(Main().GetSurfaceMTL(), "_surface->api == apiMetal");
    EXPECT_EQ(Main().GetSurfaceGLES(), Main().GetSurface());
}

TEST_P(DisplaySurfaceTest, MultisampledTargetOfOwnSizeIsResolvedCopiedAndPresented)
{
    Main().RecreateSurface(RenderingSurfaceParams{4, 64, 32, 0, 0, 0});
    VexelDisplaySurfaceGLES& s = MainSurface();
    const uint32_t systemWidth = uint32_t(40 * ScreenScale(UIScreen::MainScreen()));
    EXPECT_EQ(s.systemWidth, systemWidth);
    EXPECT_EQ(s.targetWidth, 64u);
    EXPECT_EQ(s.targetHeight, 32u);
    EXPECT_NE(s.systemFramebuffer, 0u);
    EXPECT_NE(s.targetFramebuffer, 0u);
    EXPECT_NE(s.targetTexture, 0u);
    ASSERT_NE(s.systemColorBuffer, nullptr);
    ASSERT_NE(s.systemDepthBuffer, nullptr);
    ASSERT_NE(s.renderColorBuffer, nullptr);
    ASSERT_NE(s.renderDepthBuffer, nullptr);
    if (GetParam() == 3)
    {
        // ES 3 has multisampling: the engine renders into the multisampled framebuffer.
        EXPECT_EQ(s.sampleCount, 4);
        EXPECT_NE(s.msaaFramebuffer, 0u);
        EXPECT_NE(s.resolvedColorBuffer, nullptr);
    }
    else
    {
        // The driver's ES 2 has no multisampling extension: the count is stored as 0.
        EXPECT_EQ(s.sampleCount, 0);
        EXPECT_EQ(s.msaaFramebuffer, 0u);
        EXPECT_EQ(s.resolvedColorBuffer, nullptr);
    }

    CAEAGLLayer& layer = *Main().GetLayer();
    layer.SetReadBackOnPresent(true);
    RunClearFrame(ColorRGBA{1, 0, 0, 1});
    EXPECT_EQ(layer.GetPresentCount(), 1u);
    EXPECT_EQ(uint32_t(layer.GetPresentedWidth()), s.systemWidth);
    EXPECT_EQ(uint32_t(layer.GetPresentedHeight()), s.systemHeight);
    ExpectAll(layer, 255, 0, 0);
    RunClearFrame(ColorRGBA{0, 1, 0, 1});
    EXPECT_EQ(layer.GetPresentCount(), 2u);
    ExpectAll(layer, 0, 255, 0);
}

TEST_P(DisplaySurfaceTest, SystemSizedTargetRendersIntoSystemFramebuffer)
{
    Main().RecreateSurface(RenderingSurfaceParams{0, -1, -1, 0, 1, 0});
    VexelDisplaySurfaceGLES& s = MainSurface();
    EXPECT_EQ(s.targetWidth, s.systemWidth);
    EXPECT_EQ(s.targetFramebuffer, 0u);
    EXPECT_EQ(s.msaaFramebuffer, 0u);
    EXPECT_EQ(s.depthRenderbuffer, 0u);  // noDepthStencil
    EXPECT_EQ(s.systemColorBuffer, nullptr);
    EXPECT_EQ(s.systemDepthBuffer, nullptr);
    CAEAGLLayer& layer = *Main().GetLayer();
    layer.SetReadBackOnPresent(true);
    RunClearFrame(ColorRGBA{0, 0, 1, 1});
    EXPECT_EQ(layer.GetPresentCount(), 1u);
    ExpectAll(layer, 0, 0, 255);
}

// After the view re-created the main surface, the engine renders into the new pair and its screen
// has the surface's size, before any frame begins.
TEST_P(DisplaySurfaceTest, ResizedSurfacesBecomeTheEnginesTargetsAndScreenSize)
{
    ResetScreenStateIPhone();
    Main().RecreateSurface(RenderingSurfaceParams{0, 64, 32, 0, 0, 0});
    EngineResizeRenderSurfaces(ShellGetMainDisplayColorSurface(), ShellGetMainDisplayDepthSurface());
    EXPECT_EQ(64, GetScreenStateIPhone().screenWidth);
    EXPECT_EQ(32, GetScreenStateIPhone().screenHeight);
    m_Device->Clear(kGfxClearColor, ColorRGBA{0, 1, 0, 1}, 1.0f, 0);
    CAEAGLLayer& layer = *Main().GetLayer();
    layer.SetReadBackOnPresent(true);
    DisplayManager::Instance().Present();
    EXPECT_EQ(layer.GetPresentCount(), 1u);
    ExpectAll(layer, 0, 255, 0);
    EngineResizeRenderSurfaces(nullptr, nullptr);  // nothing to install: the screen keeps its size
    EXPECT_EQ(64, GetScreenStateIPhone().screenWidth);
    ResetScreenStateIPhone();
}

TEST_P(DisplaySurfaceTest, RecreationRedoesOnlyChangedStepsAndResolutionRequestsApplyAfterPresent)
{
    Main().RecreateSurface(RenderingSurfaceParams{0, 64, 32, 0, 0, 0});
    VexelDisplaySurfaceGLES& s = MainSurface();
    const uint32_t system = s.systemFramebuffer, target = s.targetFramebuffer, depth = s.depthRenderbuffer;
    RenderSurfaceBase* color = s.renderColorBuffer;
    Main().RecreateSurface(RenderingSurfaceParams{0, 64, 32, 1, 0, 0});  // only sRGB differs
    EXPECT_EQ(s.systemFramebuffer, system);
    EXPECT_EQ(s.targetFramebuffer, target);
    EXPECT_EQ(s.depthRenderbuffer, depth);
    EXPECT_EQ(s.renderColorBuffer, color);

    // The view grows: the system step runs again and the new size reaches the layer.
    m_View->SetBounds(CGRectMake(0, 0, 50, 30));
    Main().RecreateSurface(RenderingSurfaceParams{0, 64, 32, 0, 0, 0});
    EXPECT_EQ(s.systemWidth, uint32_t(50 * ScreenScale(UIScreen::MainScreen())));
    EXPECT_EQ(Main().GetLayer()->GetDrawableWidth(), int32_t(s.systemWidth));

    Main().RequestRenderingResolution(CGSize{24, 12});
    EXPECT_EQ(s.targetWidth, 64u);
    CAEAGLLayer& layer = *Main().GetLayer();
    layer.SetReadBackOnPresent(true);
    RunClearFrame(ColorRGBA{1, 1, 0, 1});
    EXPECT_EQ(s.targetWidth, 24u);
    EXPECT_EQ(s.targetHeight, 12u);
    EXPECT_EQ(Main().GetRequestedRenderingSize().width, 24.0);
    EXPECT_FALSE(Main().NeedsRecreateSurface());
    RunClearFrame(ColorRGBA{0, 1, 1, 1});
    ExpectAll(layer, 0, 255, 255);
}

TEST_P(DisplaySurfaceTest, ExternalScreenJoinsWithItsOwnSurfaceAndLeavesOnDisconnect)
{
    Main().RecreateSurface(RenderingSurfaceParams{0, 64, 32, 0, 0, 0});
    EXPECT_EQ(ShellGetDisplayCount(), 1);
    UIScreen* external = UIScreenInjectConnect(20, 10, 2);
    ASSERT_NE(external, nullptr);
    EXPECT_EQ(ShellGetDisplayCount(), 2);
    EXPECT_TRUE(ShellIsDisplayAvailable(external));
    DisplayConnection* connection = DisplayManager::Instance().Display(external);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->GetView(), nullptr);
    EXPECT_EQ(connection->GetSurface(), nullptr);
    // Listed but not drawn until the engine asks for its size.
    EXPECT_TRUE(ShellIsDisplayActive(0));
    EXPECT_FALSE(ShellIsDisplayActive(1));
    EXPECT_FALSE(ShellIsDisplayActive(-1));

    // The engine's display query names displays by their index in the screen list: none beyond it.
    EXPECT_EQ(GetDisplayRecord(2), nullptr);
    EXPECT_EQ(GetDisplayRecord(8), nullptr);
    EXPECT_EQ(GetDisplayRecord(-1), nullptr);
    const DisplayRecord* main = GetDisplayRecord(0);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(uint32_t(main->renderingWidth), MainSurface().targetWidth);
    EXPECT_EQ(uint32_t(main->renderingHeight), MainSurface().targetHeight);
    EXPECT_FALSE(ShellIsDisplayActive(1));
    // Asking for the external one's size gives it a full-screen view and a surface of its pixels.
    const DisplayRecord* record = GetDisplayRecord(1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->renderingWidth, 40);
    EXPECT_EQ(record->renderingHeight, 20);
    EXPECT_NE(dynamic_cast<VexelRenderingView*>(connection->GetView()), nullptr);
    EXPECT_FALSE(ShellIsDisplayActive(2));
    EXPECT_TRUE(ShellIsDisplayActive(1));
    VexelDisplaySurfaceGLES* surface = connection->GetSurfaceGLES();
    ASSERT_NE(surface, nullptr);
    EXPECT_NE(surface->context, MainSurface().context);
    EXPECT_NE(surface->systemFramebuffer, 0u);
    EXPECT_EQ(EAGLContext::CurrentContext(), ShellGetMainScreenGLContext());

    CAEAGLLayer* layer = connection->GetLayer();
    ASSERT_NE(layer, nullptr);
    Main().GetLayer()->SetReadBackOnPresent(true);
    RunClearFrame(ColorRGBA{1, 0, 1, 1});
    EXPECT_EQ(layer->GetPresentCount(), 1u);
    EXPECT_EQ(Main().GetLayer()->GetPresentCount(), 1u);
    ExpectAll(*Main().GetLayer(), 255, 0, 255);

    EXPECT_TRUE(UIScreenInjectDisconnect(external));
    EXPECT_EQ(ShellGetDisplayCount(), 1);
    EXPECT_FALSE(ShellIsDisplayAvailable(external));
    EXPECT_FALSE(UIScreenInjectDisconnect(external));
    EXPECT_FALSE(UIScreenInjectDisconnect(UIScreen::MainScreen()));
    // The main display keeps presenting after the external context went.
    RunClearFrame(ColorRGBA{0, 0, 1, 1});
    ExpectAll(*Main().GetLayer(), 0, 0, 255);
}

// A surface that asks for the texture cache renders into the cache texture of a pixel buffer of the
// target size, also at the system size; a resolution request re-creates it through the cache, and
// dropping the request, or the display, lets every CoreVideo object go.
TEST_P(DisplaySurfaceTest, CacheBackedTargetFollowsAResolutionRequestAndIsLetGo)
{
    const int64_t objectsBefore = CVLiveObjectCount();
    Main().RecreateSurface(RenderingSurfaceParams{0, -1, -1, 0, 0, 1});
    VexelDisplaySurfaceGLES& s = MainSurface();
    ASSERT_NE(s.textureCache, nullptr);
    ASSERT_NE(s.cacheTexture, nullptr);
    ASSERT_NE(s.cachePixelBuffer, nullptr);
    EXPECT_EQ(s.targetWidth, s.systemWidth);
    EXPECT_NE(s.targetFramebuffer, 0u) << "the cache asks for a target even at the system size";
    EXPECT_EQ(s.targetTexture, CVOpenGLESTextureGetName(static_cast<CVOpenGLESTexture*>(s.cacheTexture)));
    const CVPixelBuffer& first = *static_cast<CVPixelBuffer*>(s.cachePixelBuffer);
    EXPECT_EQ(first.GetWidth(), size_t(s.systemWidth));
    EXPECT_TRUE(first.GetAttributes().openGLESCompatibility);
    ASSERT_NE(s.systemColorBuffer, nullptr);

    CAEAGLLayer& layer = *Main().GetLayer();
    layer.SetReadBackOnPresent(true);
    RunClearFrame(ColorRGBA{1, 0, 0, 1});
    ExpectAll(layer, 255, 0, 0);

    // The request keeps the cache: the new target is another cache texture, of the new size.
    Main().RequestRenderingResolution(CGSize{24, 12});
    RunClearFrame(ColorRGBA{1, 0, 0, 1});
    ASSERT_NE(s.cacheTexture, nullptr);
    EXPECT_EQ(s.targetWidth, 24u);
    EXPECT_EQ(static_cast<CVPixelBuffer*>(s.cachePixelBuffer)->GetWidth(), 24u);
    EXPECT_EQ(static_cast<CVPixelBuffer*>(s.cachePixelBuffer)->GetHeight(), 12u);
    EXPECT_EQ(s.targetTexture, CVOpenGLESTextureGetName(static_cast<CVOpenGLESTexture*>(s.cacheTexture)));
    RunClearFrame(ColorRGBA{0, 0, 1, 1});
    ExpectAll(layer, 0, 0, 255);
    EXPECT_EQ(CVLiveObjectCount(), objectsBefore + 3);

    // Without the cache the target is a texture of the display's own again.
    Main().RecreateSurface(RenderingSurfaceParams{0, 24, 12, 0, 0, 0});
    EXPECT_EQ(s.textureCache, nullptr);
    EXPECT_EQ(s.cacheTexture, nullptr);
    EXPECT_EQ(s.cachePixelBuffer, nullptr);
    EXPECT_NE(s.targetTexture, 0u);
    EXPECT_EQ(CVLiveObjectCount(), objectsBefore);
    RunClearFrame(ColorRGBA{0, 1, 0, 1});
    ExpectAll(layer, 0, 255, 0);

    Main().RecreateSurface(RenderingSurfaceParams{0, 24, 12, 0, 0, 1});
    EXPECT_EQ(CVLiveObjectCount(), objectsBefore + 3);
    DisplayManager::Destroy();
    EXPECT_EQ(CVLiveObjectCount(), objectsBefore);
}

INSTANTIATE_TEST_SUITE_P(ContextLevels, DisplaySurfaceTest, ::testing::Values(3, 2),
                         [](const ::testing::TestParamInfo<int32_t>& info) { return info.param == 3 ? "ES3" : "ES2"; });
