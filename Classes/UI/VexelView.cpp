#include "Classes/UI/VexelView.h"
#include "Classes/RenderPluginDelegate.h"
#include "Classes/UI/OrientationSupport.h"
#include "Classes/Vexel/DisplayManager.h"
#include "Classes/iPhone_Sensors.h"
#include "Platform/UIKit/UIDevice.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellState.h"

namespace
{
    VexelLayerKind s_LayerKind = kLayerPlain;
}

VexelLayerKind VexelRenderingView::LayerClass() { return s_LayerKind; }

void VexelRenderingView::InitializeForAPI(RenderingAPI api)
{
    s_LayerKind = api == apiMetal ? kLayerMetal : api == apiOpenGLES2 || api == apiOpenGLES3 ? kLayerEAGL : kLayerPlain;
}

VexelView* VexelView::InitFromMainScreen()
{
    const UIScreenInfo screen = UIScreenMain();
    return new VexelView(CGRectMake(0, 0, screen.widthPoints, screen.heightPoints), screen.scale);
}

VexelView::VexelView(const CGRect& frame, double scale) : VexelRenderingView(frame)
{
    SetMultipleTouchEnabled(true);
    SetExclusiveTouch(true);
    SetContentScaleFactor(scale);
    OnUpdateSurfaceSize(frame.size);
}

void VexelView::SetContentOrientation(int orientation)
{
    m_CurOrientation = orientation;
    // The accelerometer handler reads it on the motion queue's thread.
    SetSensorContentOrientation(orientation);
}

void VexelView::OnUpdateSurfaceSize(const CGSize& size)
{
    m_SurfaceSize = size;
    const double scale = GetContentScaleFactor();
    const unsigned width = unsigned(size.width * scale), height = unsigned(size.height * scale);
    SetContentOrientation(EngineUpdateSurfaceSize(int(width), int(height), m_CurOrientation));
}

void VexelView::LayoutSubviews()
{
    const CGSize size = GetBounds().size;
    if (m_SurfaceSize.width != size.width || m_SurfaceSize.height != size.height)
        m_RecreateView = true;
    OnUpdateSurfaceSize(size);
}

void VexelView::WillRotateToOrientation(int to, int from)
{
    const int clampedTo = ClampOrientation(to);
    if (from == 0)
        SetContentOrientation(clampedTo);
    else
        SetContentOrientation(OrientationAfterTransform(m_CurOrientation, TransformBetweenOrientations(ClampOrientation(from), clampedTo)));
}

void VexelView::DidRotate()
{
    if (!m_RecreateView)
        return;
    RecreateGLESSurface();
    if (gShellState.engineStarted && !EngineIsPaused())
        ShellRunFrame();
}

namespace
{
    // What the engine asks of the main display's surface now.
    RenderingSurfaceParams RequestedSurfaceParams()
    {
        int width = 0, height = 0;
        EngineGetRequestedResolution(&width, &height);
        RenderingSurfaceParams params = {};
        params.sampleCount = EngineGetQualityAntiAliasing(0);
        params.targetWidth = width;
        params.targetHeight = height;
        params.sRGB = EngineIsLinearColorSpace() ? 1 : 0;
        params.noDepthStencil = EngineGetSurfaceCreationSetting();
        params.useTextureCache = 0;
        return params;
    }

    DisplayConnection* MainDisplay()
    {
        return DisplayManager::Instance().GetMainDisplay();
    }
}

void VexelView::RecreateGLESSurfaceIfNeeded()
{
    const RenderingSurfaceParams params = RequestedSurfaceParams();
    const DisplayConnection* main = MainDisplay();
    const VexelDisplaySurfaceBase* surface = main != nullptr ? main->GetSurface() : nullptr;
    const bool matches = surface != nullptr && surface->targetWidth == uint32_t(params.targetWidth) &&
                         surface->targetHeight == uint32_t(params.targetHeight) && surface->noDepthStencil == params.noDepthStencil &&
                         surface->sRGB == params.sRGB && (!gShellState.msaaSupported || surface->sampleCount == params.sampleCount);
    if (!m_RecreateView && matches)
        return;
    RecreateGLESSurface();
}

void VexelView::RecreateGLESSurface()
{
    if (gShellState.renderingInited)
    {
        ++m_RecreateCount;
        const RenderingSurfaceParams params = RequestedSurfaceParams();
        ShellNotifyRenderDelegate(kPluginOnBeforeMainDisplaySurfaceRecreate, &params);
        if (DisplayConnection* main = MainDisplay())
            main->RecreateSurface(params);
        EngineResizeRenderSurfaces(ShellGetMainDisplayColorSurface(), ShellGetMainDisplayDepthSurface());
        ShellNotifyRenderDelegate(kPluginOnAfterMainDisplaySurfaceRecreate);
        if (gShellState.engineStarted)
        {
            // The engine renders into the new surface without presenting it.
            gShellState.skipPresent = true;
            if (!EngineIsPaused())
                ShellRunFrame();
            gShellState.skipPresent = false;
        }
    }
    m_RecreateView = false;
}

void VexelView::TouchesBegan(const UITouchSet& touches, const UIEvent& event) { EngineTouchesBegan((void*)&touches, (void*)&event); }
void VexelView::TouchesMoved(const UITouchSet& touches, const UIEvent& event) { EngineTouchesMoved((void*)&touches, (void*)&event); }
void VexelView::TouchesEnded(const UITouchSet& touches, const UIEvent& event) { EngineTouchesEnded((void*)&touches, (void*)&event); }
void VexelView::TouchesCancelled(const UITouchSet& touches, const UIEvent& event) { EngineTouchesCancelled((void*)&touches, (void*)&event); }
