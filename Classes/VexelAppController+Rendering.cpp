// The rendering half of the application controller: the rendering-API choice at launch, the
// display link that drives one frame per refresh, and the callbacks the engine's device makes.
#include "Classes/UI/VexelAppController+ViewHandling.h"
#include "Classes/Vexel/DisplayManager.h"
#include "Classes/Vexel/GlesHelper.h"
#include "Classes/Vexel/MetalHelper.h"
#include "Classes/VexelAppController.h"
#include "Platform/CloudDocs/CloudDocs.h"
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/Metal/MetalStandIn.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIApplication.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellState.h"

namespace
{
    // Shell-wide, main thread only.
    RenderingAPI s_SelectedAPI = apiNone;
    EAGLContext* s_GLContext = nullptr;
    const MetalBundle* s_MetalBundle = nullptr;
    MetalDevice* s_MetalDevice = nullptr;
    MetalCommandQueue* s_MetalQueue = nullptr;
    bool s_AcceptInputAfterFrame = false;
    bool s_HaveFirstFrameDate = false;
    double s_FirstFrameDate = 0.0;
    MetalDeviceCreator s_MetalDeviceCreator = nullptr;

    bool DeviceOffers(int api)
    {
        for (int32_t offered : GetDeviceProfile().graphicsAPIs)
            if (offered == api)
                return true;
        return false;
    }

    void ReplaceGLContext(EAGLContext* context)
    {
        if (s_GLContext != nullptr)
            EAGLContext::Destroy(s_GLContext);
        s_GLContext = context;
    }

    bool TryOpenGLES(EAGLRenderingAPI api)
    {
        ReplaceGLContext(DeviceOffers(api) ? EAGLContext::Create(api) : nullptr);
        return s_GLContext != nullptr;
    }

    void ReleaseMetal()
    {
        MetalRelease(s_MetalQueue);
        MetalRelease(s_MetalDevice);
        s_MetalBundle = nullptr;
    }

    // The Metal framework (the platform's stand-in here) is loaded only when the device offers
    // Metal; its system default device is the one the engine renders with.
    bool TryMetal()
    {
        ReleaseMetal();
        if (!DeviceOffers(apiMetal))
            return false;
        s_MetalBundle = MetalStandInBundle();
        if (s_MetalDeviceCreator != nullptr)
            s_MetalDevice = static_cast<MetalDevice*>(s_MetalDeviceCreator());
        else
            s_MetalDevice = MetalStandInCreateSystemDefaultDevice();
        if (s_MetalDevice == nullptr)
            s_MetalBundle = nullptr;  // unloaded again
        return s_MetalDevice != nullptr;
    }
}

void SetMetalDeviceCreatorForTests(MetalDeviceCreator creator) { s_MetalDeviceCreator = creator; }

bool SelectOpenGLESForTests(RenderingAPI api)
{
    s_SelectedAPI = apiNone;
    if (api == apiOpenGLES2 || api == apiOpenGLES3)
        if (TryOpenGLES(EAGLRenderingAPI(api)))
            s_SelectedAPI = api;
    return s_SelectedAPI != apiNone;
}

bool SelectMetalForTests()
{
    ReleaseMetal();
    s_SelectedAPI = apiNone;
    s_MetalBundle = MetalStandInBundle();
    s_MetalDevice = MetalStandInCreateSystemDefaultDevice();
    s_SelectedAPI = apiMetal;
    return true;
}

void ResetShellRenderingForTests()
{
    ReplaceGLContext(nullptr);
    s_SelectedAPI = apiNone;
    ReleaseMetal();
    s_AcceptInputAfterFrame = false;
    s_HaveFirstFrameDate = false;
    s_FirstFrameDate = 0.0;
}

void VexelAppController::SelectRenderingAPI()
{
    if (s_SelectedAPI != apiNone)
        ShellReportProgrammingError("[VexelAppController selectRenderingApi] called twice");
    int apis[3] = {};
    const int count = EngineGetRenderingAPIs(3, apis);
    for (int i = 0; i < count && s_SelectedAPI == apiNone; ++i)
    {
        bool created = false;
        switch (apis[i])
        {
            case apiOpenGLES2: created = TryOpenGLES(kEAGLRenderingAPIOpenGLES2); break;
            case apiOpenGLES3: created = gShellState.osAtLeast70 && TryOpenGLES(kEAGLRenderingAPIOpenGLES3); break;
            case apiMetal: created = gShellState.osAtLeast80 && TryMetal(); break;
            default: break;
        }
        if (created)
            s_SelectedAPI = RenderingAPI(apis[i]);
    }
}

RenderingAPI VexelAppController::GetRenderingAPI() const
{
    if (s_SelectedAPI == apiNone)
        ShellReportProgrammingError("[VexelAppController renderingAPI] called before [VexelAppController selectRenderingApi]");
    return s_SelectedAPI;
}

void VexelAppController::CreateDisplayLink()
{
    m_DisplayLink.reset(new DisplayLink([](DisplayLink&) {
        if (VexelAppController* controller = VexelAppController::Current())
            controller->RepaintDisplayLink();
    }));
    CallbackFramerateChange(EngineGetTargetFrameRate());
    m_DisplayLink->AddToRunLoop(RunLoop::Main());
}

void VexelAppController::CallbackFramerateChange(int frameRate)
{
    int interval = 1;
    if (frameRate >= 1)
    {
        interval = int(60.0f / float(frameRate));
        if (interval < 1)
            interval = 1;
    }
    s_AcceptInputAfterFrame = interval == 1 && ShellGetProcessorCount() > 1;
    if (m_DisplayLink != nullptr)
        m_DisplayLink->SetFrameInterval(interval);
}

void VexelAppController::RepaintDisplayLink()
{
    // Frames never overlap: the link stays paused while this one runs.
    m_DisplayLink->SetPaused(true);
    if (!gShellState.didResignActive)
        Repaint();
    m_DisplayLink->SetPaused(false);
}

void VexelAppController::Repaint()
{
    VexelViewHandling& views = VexelViewHandling::Instance();
    views.CheckOrientationRequest();
    if (VexelView* view = views.GetVexelView())
        view->RecreateGLESSurfaceIfNeeded();
    EngineUpdateKeyboard();
    if (!EngineIsPaused())
        ShellRunFrame();
}

void ShellRunFrame()
{
    // The main display's context is current for the frame; the previous one comes back after.
    EAGLContext* previous = EAGLContext::CurrentContext();
    EAGLContext* mainContext = static_cast<EAGLContext*>(ShellGetMainScreenGLContext());
    if (mainContext != nullptr && previous != mainContext)
        EAGLContext::SetCurrentContext(mainContext);
    EngineUpdateInput();
    EngineBeginFrame(ShellGetMainDisplayColorSurface(), ShellGetMainDisplayDepthSurface());
    EnginePlayerLoopStep();
    DisplayManager::Instance().EndFrameRendering();
    EngineEndFrame();
    // The iCloud bridge completes its records between frames; scripts poll them once a frame.
    CloudDocsPumpFrame();
    RunLoop& loop = RunLoop::Main();
    if (!s_HaveFirstFrameDate)
    {
        s_HaveFirstFrameDate = true;
        s_FirstFrameDate = loop.Now();
    }
    // A deadline in the past: input waiting now is handled, nothing is waited for.
    if (s_AcceptInputAfterFrame && !UIApplicationIsIgnoringInteractionEvents())
        loop.RunOnce(s_FirstFrameDate);
    if (EAGLContext::CurrentContext() != previous)
        EAGLContext::SetCurrentContext(previous);
}

void VexelAppController::CallbackGfxInited()
{
    if (s_SelectedAPI == apiOpenGLES2 || s_SelectedAPI == apiOpenGLES3)
        InitRenderingGLES();
    else if (s_SelectedAPI == apiMetal)
        InitRenderingMTL();
    gShellState.renderingInited = true;
    ShouldAttachRenderDelegate();
    if (m_RenderDelegate != nullptr)
    {
        DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
        m_RenderDelegate->MainDisplayInited(main != nullptr ? main->GetSurface() : nullptr);
    }
    // The main display's surface is made now, at the view's size.
    if (VexelView* view = VexelViewHandling::Instance().GetVexelView())
        view->RecreateGLESSurface();
    if (DisplayConnection* main = DisplayManager::Instance().GetMainDisplay())
        if (VexelDisplaySurfaceBase* surface = main->GetSurface())
            surface->screenshotEnabled = 1;
}

void VexelAppController::CallbackPresent(const VexelFrameStats*)
{
    if (gShellState.skipPresent || gShellState.didResignActive)
        return;
    DisplayManager::Instance().Present();
}

void ShellNotifyGfxInited()
{
    if (VexelAppController* controller = VexelAppController::Current())
        controller->CallbackGfxInited();
}

void ShellNotifyPresent(const VexelFrameStats* stats)
{
    if (VexelAppController* controller = VexelAppController::Current())
        controller->CallbackPresent(stats);
}

void ShellNotifyFramerateChange(int frameRate)
{
    if (VexelAppController* controller = VexelAppController::Current())
        controller->CallbackFramerateChange(frameRate);
}

RenderingAPI VexelSelectedRenderingAPI() { return s_SelectedAPI; }
void* ShellGetGLContext() { return s_GLContext; }
void* ShellGetMetalBundle() { return const_cast<MetalBundle*>(s_MetalBundle); }
void* ShellGetMetalDevice() { return s_MetalDevice; }

// The main display's queue; before the main display has a Metal surface, one the shell makes for
// its device on first request.
void* ShellGetMetalCommandQueue()
{
    if (DisplayConnection* main = DisplayManager::Instance().GetMainDisplay())
        if (main->GetSurface() != nullptr && main->GetSurface()->api == apiMetal)
            if (MetalCommandQueue* queue = static_cast<VexelDisplaySurfaceMTL*>(main->GetSurface())->commandQueue)
                return queue;
    if (s_MetalQueue == nullptr && s_MetalDevice != nullptr)
        s_MetalQueue = s_MetalDevice->newCommandQueue();
    return s_MetalQueue;
}

bool ShellAcceptsInputAfterFrame() { return s_AcceptInputAfterFrame; }
