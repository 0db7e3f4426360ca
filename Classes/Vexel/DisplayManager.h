// DisplayManager keeps one DisplayConnection per screen the system reports: the main screen, whose
// window and view come from the application controller, and external screens, for which the
// connection makes its own window and view when the engine first asks for their size. Each
// connection owns its display surface. The manager starts, presents and ends every frame of the
// displays that have a surface, follows screens being connected and disconnected and hands the
// engine the list of available displays. Main thread only.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include "Classes/Vexel/DisplaySurface.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UIGeometry.h"

class CAEAGLLayer;
class CAMetalLayer;
class UIScreen;
class UIView;
class UIWindow;

class DisplayConnection
{
public:
    // init: switches the screen to its preferred mode, overscan compensation 2.
    explicit DisplayConnection(UIScreen* screen);
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // The application controller's window and main view for the main screen (not owned).
    void CreateWithWindowAndView(UIWindow* window, UIView* view);
    void CreateView(bool useForRendering, bool showRightAway = true);
    void ShouldShowWindow(bool show);
    // Allocates the surface record of the selected API once.
    void InitRendering();
    void RecreateSurface(const RenderingSurfaceParams& params);
    void Present();
    // Takes effect after the display's next present.
    void RequestRenderingResolution(CGSize size);

    UIScreen* GetScreen() const { return m_Screen; }
    UIWindow* GetWindow() const { return m_Window; }
    UIView* GetView() const { return m_View; }
    // The view's layer: the rendering view's CAEAGLLayer, or its CAMetalLayer under Metal; null
    // without a view (or for the other API).
    CAEAGLLayer* GetLayer() const { return m_Layer; }
    CAMetalLayer* GetMetalLayer() const { return m_MetalLayer; }
    CGSize GetScreenSize() const { return m_ScreenSize; }
    CGSize GetRequestedRenderingSize() const { return m_RequestedRenderingSize; }
    bool NeedsRecreateSurface() const { return m_NeedRecreateSurface; }
    VexelDisplaySurfaceBase* GetSurface() const { return m_Surface; }
    // The surface in its API's form, null before it exists; asking for the other API's form is a
    // programming error that ends the process.
    VexelDisplaySurfaceGLES* GetSurfaceGLES() const;
    VexelDisplaySurfaceMTL* GetSurfaceMTL() const;

private:
    void ReleaseSurface();

    bool m_NeedRecreateSurface = false;
    CGSize m_RequestedRenderingSize{-1.0, -1.0};
    UIScreen* m_Screen = nullptr;
    UIWindow* m_Window = nullptr;
    UIView* m_View = nullptr;
    bool m_OwnsWindowAndView = false;
    CAEAGLLayer* m_Layer = nullptr;
    CAMetalLayer* m_MetalLayer = nullptr;
    CGSize m_ScreenSize;
    VexelDisplaySurfaceBase* m_Surface = nullptr;
};

class DisplayManager
{
public:
    // A second Initialize is reported and keeps the existing instance.
    static void Initialize();
    static DisplayManager& Instance();
    // Destroys the shared instance and its connections (tests and process end).
    static void Destroy();

    DisplayManager();
    ~DisplayManager();
    DisplayManager(const DisplayManager&) = delete;
    DisplayManager& operator=(const DisplayManager&) = delete;

    DisplayConnection* GetMainDisplay() const { return m_MainDisplay; }
    uint64_t GetDisplayCount() const { return m_Connections.size(); }
    // The connection at `index` in registration order, or null.
    DisplayConnection* DisplayAt(int index) const;
    // The screen's connection or null.
    DisplayConnection* Display(const UIScreen* screen) const;
    bool DisplayAvailable(const UIScreen* screen) const { return Display(screen) != nullptr; }
    // Connections with a surface, in the order their screens were registered.
    template<class F> void EnumerateDisplays(F&& block) const
    {
        for (const auto& entry : m_Connections)
            if (entry.second->GetSurface() != nullptr)
                block(*entry.second);
    }
    void StartFrameRendering();
    void EndFrameRendering();
    void Present();

    void RegisterScreen(UIScreen* screen);
    void ScreenDidConnect(UIScreen* screen);
    void ScreenDidDisconnect(UIScreen* screen);
    void UpdateDisplayListInVexel();

private:
    std::vector<std::pair<UIScreen*, DisplayConnection*>> m_Connections;  // owned
    DisplayConnection* m_MainDisplay = nullptr;
    NotificationObserverId m_ConnectObserver = 0;
    NotificationObserverId m_DisconnectObserver = 0;
};

// The screen's scale for rendering: nativeScale when answered and a number, 1 when it is NaN,
// else scale.
double ScreenScale(const UIScreen* screen);
// Before the engine first renders to an external display: a view and a surface of its pixel size.
void PrepareDisplayForRendering(DisplayConnection& connection);
