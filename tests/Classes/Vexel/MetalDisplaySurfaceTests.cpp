// Metal display surfaces over the real Metal back end on the stand-in: the main display's layer,
// target, multisampled and depth textures and their engine surfaces, each frame's drawable, the
// final blit of a separately sized target, presenting once a frame, and frames without a drawable.
#include <gtest/gtest.h>
#include <cstring>
#include "Classes/UI/VexelView.h"
#include "Classes/Vexel/DisplayManager.h"
#include "Classes/Vexel/MetalHelper.h"
#include "Classes/VexelAppController.h"
#include "Platform/CoreVideo/CoreVideo.h"
#include "Platform/Metal/MetalStandIn.h"
#include "Platform/QuartzCore/MetalLayer.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/EngineGfxSetup.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellState.h"

namespace
{
    class MetalDisplaySurface : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            MetalStandInConfigure(MetalStandInSettings());
            MetalStandInClearValidationLog();
            MetalStandInClearRecording();
            ASSERT_EQ(MetalLiveObjectCount(), 0);
            ASSERT_TRUE(SelectMetalForTests());
            UIScreenResetForTests();
            DisplayManager::Destroy();
            VexelRenderingView::InitializeForAPI(apiMetal);
            m_Window = new UIWindow(CGRectMake(0, 0, 40, 30));
            m_View = new UIView(CGRectMake(0, 0, 40, 30));
            m_View->SetContentScaleFactor(ScreenScale(UIScreen::MainScreen()));
            DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
            ASSERT_NE(main, nullptr);
            main->CreateWithWindowAndView(m_Window, m_View);
            // Device creation as the engine does it: the main display's Metal surface comes first.
            InstallEngineGfxSetup();
            m_Device = static_cast<GfxDeviceMetal*>(CreateGfxDevice(0));
            ASSERT_NE(m_Device, nullptr);
            ASSERT_EQ(m_Device->GetRenderer(), kGfxRendererMetal);
            ASSERT_NE(main->GetSurfaceMTL(), nullptr);
            InitRenderingMTL();
            Layer().SetReadBackOnPresent(true);
        }

        void TearDown() override
        {
            DisplayManager::Destroy();
            ReleaseEngineGfxSetup();
            delete m_View;
            delete m_Window;
            UIScreenResetForTests();
            VexelRenderingView::InitializeForAPI(apiNone);
            ResetShellRenderingForTests();
            gShellState.msaaSupported = false;
            MetalStandInWaitIdle();
            MetalStandInClearRecording();
            EXPECT_EQ(MetalStandInValidationLog(), std::vector<std::string>());
            EXPECT_EQ(MetalLiveObjectCount(), 0);
        }

        DisplayConnection& Main() { return *DisplayManager::Instance().GetMainDisplay(); }
        VexelDisplaySurfaceMTL& Surface() { return *Main().GetSurfaceMTL(); }
        CAMetalLayer& Layer() { return *Main().GetMetalLayer(); }

        // One frame as the frame driver runs it: begin on the main display's pair, clear, the
        // device's present (the shell's displays present inside it), end.
        void RunClearFrame(const ColorRGBA& color)
        {
            EngineBeginFrame(ShellGetMainDisplayColorSurface(), ShellGetMainDisplayDepthSurface());
            m_Device->BeginFrame();
            m_Device->Clear(kGfxClearColor | kGfxClearDepth, color, 1.0f, 0);
            m_Device->PresentFrame();
            DisplayManager::Instance().Present();
            DisplayManager::Instance().EndFrameRendering();
            m_Device->EndFrame();
            EngineEndFrame();
            MetalStandInWaitIdle();
        }

        static int32_t CountBlits()
        {
            int32_t blits = 0;
            for (const MetalRecordedPass& pass : MetalStandInRecordedPasses())
                for (const MetalRecordedDraw& draw : pass.draws)
                    if (const MetalPipelineSnapshot* p = MetalStandInPipelineSnapshot(draw.pipeline))
                        blits += p->vertexFunction == "vprog" ? 1 : 0;
            return blits;
        }

        UIWindow* m_Window = nullptr;
        UIView* m_View = nullptr;
        GfxDeviceMetal* m_Device = nullptr;
    };
}

// The surface's other API form is a programming error, which ends the process.
TEST_F(MetalDisplaySurface, AskingForTheOpenGLESFormIsAProgrammingError)
{
    EXPECT_DEATH(Main().GetSurfaceGLES(), "_surface->api != apiMetal");
    EXPECT_EQ(Main().GetSurfaceMTL(), Main().GetSurface());
}

TEST_F(MetalDisplaySurface, AtTheSystemSizeTheEngineRendersIntoEachFramesDrawable)
{
    Main().RecreateSurface(RenderingSurfaceParams{0, -1, -1, 0, 0, 0});
    VexelDisplaySurfaceMTL& s = Surface();
    const uint32_t width = uint32_t(40 * ScreenScale(UIScreen::MainScreen())), height = uint32_t(30 * ScreenScale(UIScreen::MainScreen()));
    EXPECT_EQ(s.systemWidth, width);
    EXPECT_EQ(s.targetHeight, height);
    EXPECT_EQ(Layer().GetDrawableWidth(), width);
    EXPECT_EQ(s.colorFormat, uint32_t(kMetalPixelFormatBGRA8Unorm));
    EXPECT_FALSE(Layer().framebufferOnly()) << "drawables are read back";
    EXPECT_EQ(Layer().device(), s.device);
    EXPECT_EQ(s.targetColorTexture, nullptr);
    EXPECT_EQ(s.systemColorBuffer, nullptr);
    EXPECT_EQ(s.systemDepthBuffer, nullptr);
    ASSERT_NE(s.renderColorBuffer, nullptr);
    // The colour surface has no storage until a drawable fills it; depth and stencil are the shell's.
    EXPECT_EQ(reinterpret_cast<RenderSurface*>(s.renderColorBuffer)->flags, 0x40u);
    const RenderSurfaceMetal& depth = *reinterpret_cast<RenderSurfaceMetal*>(s.renderDepthBuffer);
    EXPECT_EQ(depth.metalTexture, s.depthTexture);
    EXPECT_EQ(depth.stencilTexture, s.stencilTexture);
    EXPECT_EQ(s.depthTexture->pixelFormat(), kMetalPixelFormatDepth32Float);

    RunClearFrame(ColorRGBA(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Layer().GetDrawableCount(), 1u);
    EXPECT_EQ(Layer().GetPresentCount(), 1u);
    EXPECT_EQ(s.drawable, nullptr);
    EXPECT_EQ(s.drawableTexture, nullptr);
    const std::vector<uint8_t>& pixels = Layer().GetPresentedPixels();
    ASSERT_EQ(pixels.size(), size_t(width) * height * 4u);
    const uint8_t bgra[4] = {0, 0, 255, 255};
    EXPECT_EQ(std::memcmp(pixels.data(), bgra, 4), 0);
    EXPECT_EQ(std::memcmp(pixels.data() + pixels.size() - 4, bgra, 4), 0);
    EXPECT_EQ(CountBlits(), 0);
}

TEST_F(MetalDisplaySurface, ATargetOfItsOwnSizeIsResolvedAndBlittedOntoTheDrawableOnceAFrame)
{
    Main().RecreateSurface(RenderingSurfaceParams{4, 64, 32, 1, 1, 0});
    VexelDisplaySurfaceMTL& s = Surface();
    EXPECT_EQ(s.colorFormat, uint32_t(kMetalPixelFormatBGRA8Unorm_sRGB));
    ASSERT_NE(s.targetColorTexture, nullptr);
    ASSERT_NE(s.targetAAColorTexture, nullptr);
    EXPECT_EQ(s.targetColorTexture->label(), "targetColorRT");
    EXPECT_EQ(s.targetAAColorTexture->label(), "targetAAColorRT");
    EXPECT_EQ(s.targetAAColorTexture->sampleCount(), 4u);
    // noDepthStencil is not consulted: a Metal display always has depth and stencil.
    ASSERT_NE(s.depthTexture, nullptr);
    EXPECT_EQ(s.depthTexture->sampleCount(), 4u);
    EXPECT_EQ(s.stencilTexture->pixelFormat(), kMetalPixelFormatStencil8);
    const RenderSurfaceMetal& color = *reinterpret_cast<RenderSurfaceMetal*>(s.renderColorBuffer);
    EXPECT_EQ(color.metalTexture, s.targetAAColorTexture);
    EXPECT_EQ(color.resolveTexture, s.targetColorTexture);
    EXPECT_EQ(color.samples, 4);
    ASSERT_NE(s.systemColorBuffer, nullptr);
    ASSERT_NE(s.systemDepthBuffer, nullptr);

    for (int frame = 0; frame < 2; ++frame)
        RunClearFrame(ColorRGBA(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(Layer().GetPresentCount(), 2u);
    EXPECT_EQ(CountBlits(), 2);
    // The blit read the resolved target and wrote the drawable, one pipeline for both frames.
    const MetalRecordedDraw* blit = nullptr;
    for (const MetalRecordedPass& pass : MetalStandInRecordedPasses())
        for (const MetalRecordedDraw& draw : pass.draws)
            if (MetalStandInPipelineSnapshot(draw.pipeline)->vertexFunction == "vprog")
            {
                blit = &draw;
                EXPECT_EQ(pass.colors[0].format, kMetalPixelFormatBGRA8Unorm_sRGB);
                EXPECT_EQ(pass.colors[0].loadAction, kMetalLoadActionDontCare);
            }
    ASSERT_NE(blit, nullptr);
    EXPECT_EQ(blit->fragmentTextures[0], s.targetColorTexture);
    EXPECT_EQ(blit->count, 6u);
    EXPECT_EQ(m_Device->GetFinalBlitMetal().GetPipelinesBuilt(), 1);
    EXPECT_EQ(m_Device->GetFinalBlitMetal().GetPipeline()->label(), "Final Blit");
}

TEST_F(MetalDisplaySurface, AFrameWithoutADrawablePresentsNothing)
{
    Main().RecreateSurface(RenderingSurfaceParams{0, 20, 10, 0, 0, 0});
    Layer().SetDrawablesAvailable(false);
    RunClearFrame(ColorRGBA(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(Layer().GetPresentCount(), 0u);
    EXPECT_EQ(CountBlits(), 0);
    Layer().SetDrawablesAvailable(true);
    RunClearFrame(ColorRGBA(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(Layer().GetPresentCount(), 1u);
    EXPECT_EQ(CountBlits(), 1);
    // A drawable without a texture detaches the display's cameras and presents nothing either.
    Layer().SetDrawablesWithoutTexture(true);
    RunClearFrame(ColorRGBA(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(Layer().GetPresentCount(), 1u);
}

TEST_F(MetalDisplaySurface, PresentingTwiceInAFrameSchedulesTheDrawableOnce)
{
    Main().RecreateSurface(RenderingSurfaceParams{0, -1, -1, 0, 0, 0});
    EngineBeginFrame(ShellGetMainDisplayColorSurface(), ShellGetMainDisplayDepthSurface());
    m_Device->BeginFrame();
    m_Device->Clear(kGfxClearColor, ColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    m_Device->PresentFrame();
    DisplayManager::Instance().Present();
    DisplayManager::Instance().Present();
    DisplayManager::Instance().EndFrameRendering();
    m_Device->EndFrame();
    EngineEndFrame();
    MetalStandInWaitIdle();
    EXPECT_EQ(Layer().GetPresentCount(), 1u);
}

TEST_F(MetalDisplaySurface, AnIdenticalRecreationKeepsTheTargetAndDepthTextures)
{
    const RenderingSurfaceParams params{2, 32, 16, 0, 0, 0};
    Main().RecreateSurface(params);
    MetalTexture* target = Surface().targetColorTexture;
    MetalTexture* depth = Surface().depthTexture;
    RenderSurfaceBase* color = Surface().renderColorBuffer;
    Main().RecreateSurface(params);
    EXPECT_EQ(Surface().targetColorTexture, target);
    EXPECT_EQ(Surface().depthTexture, depth);
    EXPECT_EQ(Surface().renderColorBuffer, color);
    // A new size makes new textures; the engine surfaces are updated in place.
    Main().RecreateSurface(RenderingSurfaceParams{2, 24, 12, 0, 0, 0});
    EXPECT_EQ(Surface().targetColorTexture->width(), 24u);
    EXPECT_EQ(Surface().renderColorBuffer, color);
    EXPECT_EQ(reinterpret_cast<RenderSurface*>(color)->width, 24);
    // Back to the system size: no target and no system surfaces.
    Main().RecreateSurface(RenderingSurfaceParams{0, -1, -1, 0, 0, 0});
    EXPECT_EQ(Surface().targetColorTexture, nullptr);
    EXPECT_EQ(Surface().systemColorBuffer, nullptr);
    RunClearFrame(ColorRGBA(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Layer().GetPresentCount(), 1u);
}

TEST_F(MetalDisplaySurface, TheFrameBuffersPixelsReadBackFromTheDrawable)
{
    Main().RecreateSurface(RenderingSurfaceParams{0, -1, -1, 0, 0, 0});
    EngineBeginFrame(ShellGetMainDisplayColorSurface(), ShellGetMainDisplayDepthSurface());
    m_Device->BeginFrame();
    m_Device->Clear(kGfxClearColor, ColorRGBA(0.0f, 1.0f, 0.0f, 1.0f), 1.0f, 0);
    uint8_t pixel[4] = {};
    ASSERT_TRUE(m_Device->ReadPixels(0, 0, 1, 1, pixel));
    const uint8_t green[4] = {0, 255, 0, 255};
    EXPECT_EQ(std::memcmp(pixel, green, 4), 0);
    m_Device->PresentFrame();
    DisplayManager::Instance().Present();
    DisplayManager::Instance().EndFrameRendering();
    m_Device->EndFrame();
    EngineEndFrame();
    MetalStandInWaitIdle();
    EXPECT_EQ(Layer().GetPresentCount(), 1u);
}

// A target backed by the texture cache: the cache texture of a Metal-compatible pixel buffer is the
// target the engine renders into and the blit reads; a resolution request re-creates it through the
// cache; without the cache the target is a texture of the display's own. Every CoreVideo and Metal
// object goes with the display (the fixture checks the Metal ones).
TEST_F(MetalDisplaySurface, CacheBackedTargetIsRenderedBlittedAndFollowsAResolutionRequest)
{
    const int64_t objectsBefore = CVLiveObjectCount();
    Main().RecreateSurface(RenderingSurfaceParams{0, 64, 32, 0, 0, 1});
    VexelDisplaySurfaceMTL& s = Surface();
    ASSERT_NE(s.cacheTexture, nullptr);
    ASSERT_NE(s.targetColorTexture, nullptr);
    EXPECT_EQ(s.targetColorTexture, CVMetalTextureGetTexture(static_cast<CVMetalTexture*>(s.cacheTexture)));
    EXPECT_EQ(s.targetColorTexture->pixelFormat(), kMetalPixelFormatBGRA8Unorm);
    const CVPixelBuffer& buffer = *static_cast<CVPixelBuffer*>(s.cachePixelBuffer);
    EXPECT_EQ(buffer.GetWidth(), 64u);
    EXPECT_TRUE(buffer.GetAttributes().metalCompatibility);
    EXPECT_EQ(reinterpret_cast<RenderSurfaceMetal*>(s.renderColorBuffer)->metalTexture, s.targetColorTexture);

    RunClearFrame(ColorRGBA(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(Layer().GetPresentCount(), 1u);
    EXPECT_EQ(CountBlits(), 1);
    // The clear reached the cache texture (BGRA), and the blit onto the drawable sampled it.
    std::vector<uint8_t> texels(64 * 32 * 4);
    ASSERT_TRUE(s.targetColorTexture->getBytes(texels.data(), 64 * 4, 0, MetalRegion{{0, 0, 0}, {64, 32, 1}}, 0, 0));
    const uint8_t green[4] = {0, 255, 0, 255};
    EXPECT_EQ(std::memcmp(texels.data(), green, 4), 0);
    EXPECT_EQ(std::memcmp(texels.data() + texels.size() - 4, green, 4), 0);
    const MetalRecordedDraw* blit = nullptr;
    for (const MetalRecordedPass& pass : MetalStandInRecordedPasses())
        for (const MetalRecordedDraw& draw : pass.draws)
            if (MetalStandInPipelineSnapshot(draw.pipeline)->vertexFunction == "vprog")
                blit = &draw;
    ASSERT_NE(blit, nullptr);
    EXPECT_EQ(blit->fragmentTextures[0], s.targetColorTexture);

    Main().RequestRenderingResolution(CGSize{32, 16});
    RunClearFrame(ColorRGBA(0.0f, 1.0f, 0.0f, 1.0f));
    ASSERT_NE(s.cacheTexture, nullptr);
    EXPECT_EQ(s.targetColorTexture->width(), 32u);
    EXPECT_EQ(s.targetColorTexture, CVMetalTextureGetTexture(static_cast<CVMetalTexture*>(s.cacheTexture)));
    EXPECT_EQ(CVLiveObjectCount(), objectsBefore + 3);

    Main().RecreateSurface(RenderingSurfaceParams{0, 32, 16, 0, 0, 0});
    EXPECT_EQ(s.cacheTexture, nullptr);
    EXPECT_EQ(s.textureCache, nullptr);
    ASSERT_NE(s.targetColorTexture, nullptr);
    EXPECT_EQ(s.targetColorTexture->label(), "targetColorRT");
    EXPECT_EQ(CVLiveObjectCount(), objectsBefore);
    Main().RecreateSurface(RenderingSurfaceParams{0, 32, 16, 0, 0, 1});
    EXPECT_EQ(CVLiveObjectCount(), objectsBefore + 3);
    DisplayManager::Destroy();
    EXPECT_EQ(CVLiveObjectCount(), objectsBefore);
}
