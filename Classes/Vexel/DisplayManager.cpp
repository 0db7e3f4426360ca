#include "Classes/Vexel/DisplayManager.h"
#include "Classes/VexelAppController.h"
#include <cmath>
#include <cstring>
#include "Classes/UI/VexelView.h"
#include "Classes/Vexel/GlesHelper.h"
#include "Classes/Vexel/MetalHelper.h"
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/Metal/MetalApi.h"
#include "Platform/QuartzCore/EAGLLayer.h"
#include "Platform/QuartzCore/MetalLayer.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellState.h"

namespace
{
    DisplayManager* s_Instance = nullptr;  // main thread only

    bool IsGLES(int32_t api) { return api == apiOpenGLES2 || api == apiOpenGLES3; }

    uint32_t ToPixels(double value) { return value > 0.0 && value < 4294967295.0 ? uint32_t(value) : 0u; }
}

double ScreenScale(const UIScreen* screen)
{
    if (screen == nullptr)
        return 1.0;
    if (screen->RespondsToNativeScale())
        return std::isnan(screen->GetNativeScale()) ? 1.0 : screen->GetNativeScale();
    return screen->GetScale();
}

// DisplayConnection ---------------------------------------------------------------------------------

DisplayConnection::DisplayConnection(UIScreen* screen) : m_Screen(screen)
{
    if (m_Screen != nullptr)
    {
        m_Screen->SetCurrentModeToPreferred();
        m_Screen->SetOverscanCompensation(2);
        m_Screen->GetCurrentModeSize(m_ScreenSize.width, m_ScreenSize.height);
    }
}

DisplayConnection::~DisplayConnection()
{
    ReleaseSurface();
    VEXEL_DELETE(m_Layer, kMemDefault);
    m_Layer = nullptr;
    VEXEL_DELETE(m_MetalLayer, kMemDefault);
    m_MetalLayer = nullptr;
    if (m_OwnsWindowAndView)
    {
        VEXEL_DELETE(m_View, kMemDefault);
        VEXEL_DELETE(m_Window, kMemDefault);
    }
    m_View = nullptr;
    m_Window = nullptr;
}

void DisplayConnection::ReleaseSurface()
{
    if (m_Surface == nullptr)
        return;
    if (IsGLES(m_Surface->api))
    {
        VexelDisplaySurfaceGLES* surface = static_cast<VexelDisplaySurfaceGLES*>(m_Surface);
        ReleaseSystemFramebufferGLES(surface);
        ReleaseTargetFramebufferGLES(surface);
        ReleaseDepthBufferGLES(surface);
        UnregisterEngineSurfacesGLES(surface);
        if (surface->context != nullptr)
            EAGLContext::Destroy(surface->context);
        surface->context = nullptr;
        surface->layer = nullptr;
    }
    else if (m_Surface->api == apiMetal)
        ReleaseSurfaceMTL(static_cast<VexelDisplaySurfaceMTL*>(m_Surface));
    VEXEL_FREE(kMemDefault, m_Surface);
    m_Surface = nullptr;
}

void DisplayConnection::CreateWithWindowAndView(UIWindow* window, UIView* view)
{
    m_Window = window;
    m_View = view;
    if (m_View == nullptr)
        return;
    // The rendering view's layer class follows the rendering API chosen at launch.
    const CGRect bounds = m_View->GetBounds();
    if (VexelRenderingView::LayerClass() == kLayerMetal)
    {
        if (m_MetalLayer == nullptr)
            m_MetalLayer = VEXEL_NEW(CAMetalLayer, kMemDefault);
        m_MetalLayer->SetBounds(std::round(bounds.size.width), std::round(bounds.size.height));
        m_MetalLayer->SetContentsScale(m_View->GetContentScaleFactor());
    }
    else
    {
        if (m_Layer == nullptr)
            m_Layer = VEXEL_NEW(CAEAGLLayer, kMemDefault);
        m_Layer->SetBounds(std::round(bounds.size.width), std::round(bounds.size.height));
        m_Layer->SetContentsScale(m_View->GetContentScaleFactor());
    }
    m_ScreenSize.width = m_View->GetContentScaleFactor() * std::round(bounds.size.width);
    m_ScreenSize.height = m_View->GetContentScaleFactor() * std::round(bounds.size.height);
}

void DisplayConnection::CreateView(bool useForRendering, bool showRightAway)
{
    if (m_Screen == UIScreen::MainScreen())
    {
        ShellReportProgrammingError("DisplayConnection for mainScreen should be created with createWithWindow:andView:");
        return;
    }
    if (m_View != nullptr || m_Screen == nullptr)
        return;
    const CGRect frame = CGRectMake(0.0, 0.0, m_Screen->GetBoundsWidth(), m_Screen->GetBoundsHeight());
    UIWindow* window = VEXEL_NEW(UIWindow, kMemDefault, frame);
    window->SetScreen(m_Screen);
    UIView* view = useForRendering ? VEXEL_NEW(VexelRenderingView, kMemDefault, frame) : VEXEL_NEW(UIView, kMemDefault, frame);
    view->SetContentScaleFactor(ScreenScale(m_Screen));
    m_OwnsWindowAndView = true;
    CreateWithWindowAndView(window, view);
    if (showRightAway)
    {
        window->AddSubview(view);
        window->MakeKeyAndVisible();
    }
}

void DisplayConnection::ShouldShowWindow(bool show)
{
    if (m_Window == nullptr)
        return;
    m_Window->SetHidden(!show);
    m_Window->SetScreen(show ? m_Screen : nullptr);
}

void DisplayConnection::InitRendering()
{
    if (m_Surface != nullptr)
        return;
    const RenderingAPI api = VexelSelectedRenderingAPI();
    if (api == apiMetal)
    {
        MetalDevice* device = static_cast<MetalDevice*>(ShellGetMetalDevice());
        if (device == nullptr)
        {
            ErrorString("DisplayConnection: the Metal display needs the Metal device");
            return;
        }
        if (m_MetalLayer == nullptr)
            m_MetalLayer = VEXEL_NEW(CAMetalLayer, kMemDefault);
        void* memory = VEXEL_MALLOC(kMemDefault, sizeof(VexelDisplaySurfaceMTL));
        if (memory == nullptr)
            return;
        std::memset(memory, 0, sizeof(VexelDisplaySurfaceMTL));
        VexelDisplaySurfaceMTL* surface = static_cast<VexelDisplaySurfaceMTL*>(memory);
        surface->layer = m_MetalLayer;
        MetalAssign(surface->device, device);
        surface->commandQueue = device->newCommandQueue();
        surface->api = api;
        m_Surface = surface;
        return;
    }
    if (!IsGLES(api))
    {
        ErrorString("DisplayConnection: display surfaces need a rendering API");
        return;
    }
    EAGLContext* context = CreateSharedGLContext(static_cast<EAGLContext*>(EngineGetMainGLContext()));
    if (context == nullptr)
    {
        ErrorString("DisplayConnection: the display's GL context could not be created");
        return;
    }
    void* memory = VEXEL_MALLOC(kMemDefault, sizeof(VexelDisplaySurfaceGLES));
    if (memory == nullptr)
    {
        EAGLContext::Destroy(context);
        return;
    }
    std::memset(memory, 0, sizeof(VexelDisplaySurfaceGLES));
    VexelDisplaySurfaceGLES* surface = static_cast<VexelDisplaySurfaceGLES*>(memory);
    surface->layer = m_Layer;
    surface->context = context;
    surface->api = api;
    m_Surface = surface;
}

void DisplayConnection::RecreateSurface(const RenderingSurfaceParams& params)
{
    InitRendering();
    if (m_Surface == nullptr)
        return;
    const bool metal = m_Surface->api == apiMetal;
    if (m_View == nullptr || (metal ? m_MetalLayer == nullptr : m_Layer == nullptr))
    {
        ErrorString("DisplayConnection: a surface needs the display's view");
        return;
    }
    // The layer is the view's backing: it follows the view's bounds and scale.
    const CGRect bounds = m_View->GetBounds();
    if (metal)
    {
        m_MetalLayer->SetBounds(bounds.size.width, bounds.size.height);
        m_MetalLayer->SetContentsScale(m_View->GetContentScaleFactor());
    }
    else
    {
        m_Layer->SetBounds(bounds.size.width, bounds.size.height);
        m_Layer->SetContentsScale(m_View->GetContentScaleFactor());
        static_cast<VexelDisplaySurfaceGLES*>(m_Surface)->layer = m_Layer;
    }
    VexelDisplaySurfaceBase* surface = m_Surface;

    const double scale = ScreenScale(m_Screen);
    m_ScreenSize.width = bounds.size.width * scale;
    m_ScreenSize.height = bounds.size.height * scale;
    const uint32_t systemWidth = ToPixels(m_ScreenSize.width), systemHeight = ToPixels(m_ScreenSize.height);

    const bool msaa = gShellState.msaaSupported;
    const bool systemSizeChanged = surface->systemWidth != systemWidth || surface->systemHeight != systemHeight;
    const bool sampleCountChanged = msaa && surface->sampleCount != params.sampleCount;
    const bool targetSizeChanged =
        (params.targetWidth > 0 ? uint32_t(params.targetWidth) != surface->targetWidth : surface->targetWidth != surface->systemWidth) ||
        (params.targetHeight > 0 ? uint32_t(params.targetHeight) != surface->targetHeight : surface->targetHeight != surface->systemHeight);
    const bool textureCacheChanged = surface->useTextureCache != params.useTextureCache;
    const bool depthChanged = surface->noDepthStencil != params.noDepthStencil;

    surface->noDepthStencil = params.noDepthStencil;
    surface->systemWidth = systemWidth;
    surface->systemHeight = systemHeight;
    surface->targetWidth = params.targetWidth > 0 ? uint32_t(params.targetWidth) : systemWidth;
    surface->targetHeight = params.targetHeight > 0 ? uint32_t(params.targetHeight) : systemHeight;
    surface->sampleCount = msaa ? params.sampleCount : 0;
    surface->useTextureCache = params.useTextureCache;
    surface->sRGB = params.sRGB;

    const bool sizes = systemSizeChanged || targetSizeChanged || sampleCountChanged;
    if (metal)
    {
        // Outside a frame no drawable texture is held, so the system step always runs there.
        VexelDisplaySurfaceMTL* mtl = static_cast<VexelDisplaySurfaceMTL*>(surface);
        const bool systemStep = systemSizeChanged || mtl->drawableTexture == nullptr;
        if (systemStep)
            SetupSystemLayerMTL(mtl);
        if (sizes || textureCacheChanged)
            SetupTargetTexturesMTL(mtl);
        if (sizes || depthChanged)
            SetupDepthTexturesMTL(mtl);
        if (systemStep || sizes || textureCacheChanged)
            RegisterEngineSurfacesMTL(mtl);
        return;
    }
    VexelDisplaySurfaceGLES* gles = static_cast<VexelDisplaySurfaceGLES*>(surface);
    const bool systemStep = systemSizeChanged || gles->systemFramebuffer == 0;
    if (systemStep)
        SetupSystemFramebufferGLES(gles);
    if (sizes || textureCacheChanged)
        SetupTargetFramebufferGLES(gles);
    if (sizes || depthChanged)
        SetupDepthBufferGLES(gles);
    if (systemStep || sizes || textureCacheChanged)
        RegisterEngineSurfacesGLES(gles);
}

void DisplayConnection::Present()
{
    if (m_Surface == nullptr)
        return;
    VexelDisplaySurfaceBase* surface = m_Surface;
    if (surface->api == apiMetal)
    {
        PreparePresentMTL(static_cast<VexelDisplaySurfaceMTL*>(surface));
        PresentSurfaceMTL(static_cast<VexelDisplaySurfaceMTL*>(surface));
    }
    else if (IsGLES(surface->api))
    {
        PreparePresentGLES(static_cast<VexelDisplaySurfaceGLES*>(surface));
        PresentSurfaceGLES(static_cast<VexelDisplaySurfaceGLES*>(surface));
    }
    else
        return;
    if (m_NeedRecreateSurface)
    {
        RenderingSurfaceParams params = {surface->sampleCount, int32_t(m_RequestedRenderingSize.width),
                                         int32_t(m_RequestedRenderingSize.height), surface->sRGB, surface->noDepthStencil,
                                         surface->textureCache != nullptr ? 1 : 0};
        RecreateSurface(params);
        m_NeedRecreateSurface = false;
        m_RequestedRenderingSize.width = double(surface->targetWidth);
        m_RequestedRenderingSize.height = double(surface->targetHeight);
    }
}

void DisplayConnection::RequestRenderingResolution(CGSize size)
{
    m_RequestedRenderingSize = size;
    m_NeedRecreateSurface = true;
}

VexelDisplaySurfaceGLES* DisplayConnection::GetSurfaceGLES() const
{
    if (m_Surface == nullptr)
        return nullptr;
    if (m_Surface->api == apiMetal)
        ShellReportProgrammingError("_surface->api != apiMetal");
    return static_cast<VexelDisplaySurfaceGLES*>(m_Surface);
}

VexelDisplaySurfaceMTL* DisplayConnection::GetSurfaceMTL() const
{
    if (m_Surface == nullptr)
        return nullptr;
    if (m_Surface->api != apiMetal)
        ShellReportProgrammingError("_surface->api == apiMetal");
    return static_cast<VexelDisplaySurfaceMTL*>(m_Surface);
}

// DisplayManager ------------------------------------------------------------------------------------

void DisplayManager::Initialize()
{
    if (s_Instance != nullptr)
    {
        ShellReportProgrammingError("[DisplayManager Initialize] called after creating handler");
        return;
    }
    s_Instance = VEXEL_NEW(DisplayManager, kMemDefault);
}

DisplayManager& DisplayManager::Instance()
{
    if (s_Instance == nullptr)
        s_Instance = VEXEL_NEW(DisplayManager, kMemDefault);
    return *s_Instance;
}

void DisplayManager::Destroy()
{
    VEXEL_DELETE(s_Instance, kMemDefault);
    s_Instance = nullptr;
}

DisplayManager::DisplayManager()
{
    NotificationCenter& center = NotificationCenter::Default();
    m_ConnectObserver = center.AddObserver(UIScreenDidConnectNotification, [this](const Notification& n) {
        ScreenDidConnect(static_cast<UIScreen*>(const_cast<void*>(n.object)));
    });
    m_DisconnectObserver = center.AddObserver(UIScreenDidDisconnectNotification, [this](const Notification& n) {
        ScreenDidDisconnect(static_cast<UIScreen*>(const_cast<void*>(n.object)));
    });
    for (UIScreen* screen : UIScreen::Screens())
        RegisterScreen(screen);
    m_MainDisplay = Display(UIScreen::MainScreen());
}

DisplayManager::~DisplayManager()
{
    NotificationCenter& center = NotificationCenter::Default();
    center.RemoveObserver(m_ConnectObserver);
    center.RemoveObserver(m_DisconnectObserver);
    // External displays go before the main one, whose context the engine renders with.
    while (!m_Connections.empty())
    {
        VEXEL_DELETE(m_Connections.back().second, kMemDefault);
        m_Connections.pop_back();
    }
}

DisplayConnection* DisplayManager::Display(const UIScreen* screen) const
{
    for (const auto& entry : m_Connections)
        if (entry.first == screen)
            return entry.second;
    return nullptr;
}

void DisplayManager::RegisterScreen(UIScreen* screen)
{
    if (screen == nullptr)
        return;
    DisplayConnection* connection = VEXEL_NEW(DisplayConnection, kMemDefault, screen);
    for (auto& entry : m_Connections)
        if (entry.first == screen)
        {
            if (entry.second == m_MainDisplay)
                m_MainDisplay = connection;
            VEXEL_DELETE(entry.second, kMemDefault);
            entry.second = connection;
            return;
        }
    m_Connections.emplace_back(screen, connection);
}

void DisplayManager::StartFrameRendering()
{
    EnumerateDisplays([](DisplayConnection& display) {
        VexelDisplaySurfaceBase* surface = display.GetSurface();
        if (surface->api == apiMetal)
            BeginDisplayFrameMTL(static_cast<VexelDisplaySurfaceMTL*>(surface));
        else
            BeginDisplayFrameGLES(static_cast<VexelDisplaySurfaceGLES*>(surface));
    });
}

void DisplayManager::EndFrameRendering()
{
    EnumerateDisplays([](DisplayConnection& display) {
        VexelDisplaySurfaceBase* surface = display.GetSurface();
        if (surface->api == apiMetal)
            EndDisplayFrameMTL(static_cast<VexelDisplaySurfaceMTL*>(surface));
        else
            EndDisplayFrameGLES(static_cast<VexelDisplaySurfaceGLES*>(surface));
    });
}

void DisplayManager::Present()
{
    EnumerateDisplays([](DisplayConnection& display) { display.Present(); });
}

void DisplayManager::ScreenDidConnect(UIScreen* screen)
{
    RegisterScreen(screen);
    UpdateDisplayListInVexel();
}

void DisplayManager::ScreenDidDisconnect(UIScreen* screen)
{
    for (auto it = m_Connections.begin(); it != m_Connections.end(); ++it)
    {
        if (it->first != screen)
            continue;
        if (it->second == m_MainDisplay)
            return;
        // Cameras that render into the display drop their target before its surfaces go.
        if (VexelDisplaySurfaceBase* surface = it->second->GetSurface())
            EngineOnRenderSurfaceDestroyed(surface->renderColorBuffer, surface->renderDepthBuffer);
        DisplayConnection* connection = it->second;
        m_Connections.erase(it);
        VEXEL_DELETE(connection, kMemDefault);
        break;
    }
    UpdateDisplayListInVexel();
}

DisplayConnection* DisplayManager::DisplayAt(int index) const
{
    if (index < 0 || size_t(index) >= m_Connections.size())
        return nullptr;
    return m_Connections[size_t(index)].second;
}

void DisplayManager::UpdateDisplayListInVexel() { EngineUpdateDisplayList(this); }

void PrepareDisplayForRendering(DisplayConnection& connection)
{
    if (connection.GetView() == nullptr)
        connection.CreateView(true);
    VexelDisplaySurfaceBase* surface = connection.GetSurface();
    const bool lacksSystem = surface == nullptr || (surface->api != apiMetal && static_cast<VexelDisplaySurfaceGLES*>(surface)->systemFramebuffer == 0);
    if (!lacksSystem)
        return;
    RenderingSurfaceParams params = {0, -1, -1, 0, EngineGetSurfaceCreationSetting() != 0 ? 1 : 0, 0};
    connection.RecreateSurface(params);
    // A display prepared inside a frame takes part in it from now on.
    if (VexelDisplaySurfaceBase* prepared = connection.GetSurface(); prepared != nullptr && prepared->api == apiMetal)
    {
        BeginDisplayFrameMTL(static_cast<VexelDisplaySurfaceMTL*>(prepared));
        return;
    }
    ShellMakeGLContextCurrent(ShellGetMainScreenGLContext());
    if (DisplayConnection* main = DisplayManager::Instance().GetMainDisplay())
        if (VexelDisplaySurfaceGLES* mainSurface = main->GetSurfaceGLES())
            BeginDisplayFrameGLES(mainSurface);
}

// Shell entries -------------------------------------------------------------------------------------

void ShellInitRendering()
{
    if (DisplayConnection* main = DisplayManager::Instance().GetMainDisplay())
        main->InitRendering();
}

void* ShellGetMainScreenGLContext()
{
    DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
    const VexelDisplaySurfaceBase* base = main != nullptr ? main->GetSurface() : nullptr;
    // A Metal display has no context: the context chosen at launch (none under Metal) stands.
    const VexelDisplaySurfaceGLES* surface =
        base != nullptr && base->api != apiMetal ? static_cast<const VexelDisplaySurfaceGLES*>(base) : nullptr;
    // Before the main display has a surface the engine renders with the context chosen at launch.
    return surface != nullptr && surface->context != nullptr ? surface->context : ShellGetGLContext();
}

void* ShellGetMainDisplayGLContext() { return ShellGetMainScreenGLContext(); }

RenderSurfaceBase* ShellGetMainDisplayColorSurface()
{
    DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
    return main != nullptr && main->GetSurface() != nullptr ? main->GetSurface()->renderColorBuffer : nullptr;
}

RenderSurfaceBase* ShellGetMainDisplayDepthSurface()
{
    DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
    return main != nullptr && main->GetSurface() != nullptr ? main->GetSurface()->renderDepthBuffer : nullptr;
}

void ShellStartFrameRendering() { DisplayManager::Instance().StartFrameRendering(); }
int ShellGetDisplayCount() { return int(DisplayManager::Instance().GetDisplayCount()); }

bool ShellIsDisplayActive(int index)
{
    const DisplayConnection* connection = DisplayManager::Instance().DisplayAt(index);
    return connection != nullptr && connection->GetSurface() != nullptr;
}
bool ShellIsDisplayAvailable(void* screen) { return DisplayManager::Instance().DisplayAvailable(static_cast<UIScreen*>(screen)); }

void ShellGetDisplayRenderingSize(void* screen, int* width, int* height)
{
    int w = 0, h = 0;
    if (DisplayConnection* connection = DisplayManager::Instance().Display(static_cast<UIScreen*>(screen)))
    {
        PrepareDisplayForRendering(*connection);
        if (const VexelDisplaySurfaceBase* surface = connection->GetSurface())
        {
            w = int(surface->targetWidth);
            h = int(surface->targetHeight);
        }
    }
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
}
