// The main view: it shows the engine's output and receives touches. VexelRenderingView picks the
// layer kind for the rendering API; VexelView keeps the surface size it reported, the content
// orientation and whether the rendering surface must be re-created. Views draw nothing here.
#pragma once
#include <atomic>
#include <cstdint>
#include "Platform/UIKit/UIView.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"

enum VexelLayerKind { kLayerPlain = 0, kLayerEAGL = 1, kLayerMetal = 2 };

class VexelRenderingView : public UIView
{
public:
    using UIView::UIView;
    // The class's layer kind, chosen once at launch for the rendering API.
    static VexelLayerKind LayerClass();
    static void InitializeForAPI(RenderingAPI api);
};

class VexelView : public VexelRenderingView
{
public:
    // The main screen's bounds at its scale.
    static VexelView* InitFromMainScreen();
    explicit VexelView(const CGRect& frame, double scale = 1.0);

    void OnUpdateSurfaceSize(const CGSize& size);
    void LayoutSubviews() override;
    void WillRotateToOrientation(int to, int from);
    void DidRotate();
    void RecreateGLESSurfaceIfNeeded();
    void RecreateGLESSurface();
    int ContentOrientation() const { return m_CurOrientation; }
    bool NeedsRecreate() const { return m_RecreateView; }
    CGSize SurfaceSize() const { return m_SurfaceSize; }
    // Surface re-creations so far (tests).
    int RecreateCount() const { return m_RecreateCount; }

    void TouchesBegan(const UITouchSet& touches, const UIEvent& event) override;
    void TouchesMoved(const UITouchSet& touches, const UIEvent& event) override;
    void TouchesEnded(const UITouchSet& touches, const UIEvent& event) override;
    void TouchesCancelled(const UITouchSet& touches, const UIEvent& event) override;

private:
    void SetContentOrientation(int orientation);
    CGSize m_SurfaceSize;
    int32_t m_CurOrientation = 0;
    bool m_RecreateView = false;
    int m_RecreateCount = 0;
};
