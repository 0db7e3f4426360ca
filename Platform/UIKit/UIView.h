// Views (UIView): a frame in the superview, bounds, a transform, the subview tree, the first
// responder and the touch handlers the touch injection delivers to. Views draw nothing here.
// Views are owned by whoever creates them; a destroyed view leaves its superview and drops its
// subviews. Main thread only.
#pragma once
#include <vector>
#include "Platform/UIKit/UIGeometry.h"

class UITouch;
class UIEvent;
typedef std::vector<UITouch*> UITouchSet;

enum : unsigned { UIViewAutoresizingFlexibleWidth = 2, UIViewAutoresizingFlexibleHeight = 16 };

class UIView
{
public:
    explicit UIView(const CGRect& frame = CGRect());
    virtual ~UIView();
    UIView(const UIView&) = delete;
    UIView& operator=(const UIView&) = delete;

    // The frame's size follows the bounds (and the transform's quarter turns); setting the frame
    // resets the bounds' origin.
    CGRect GetFrame() const { return m_Frame; }
    void SetFrame(const CGRect& frame);
    CGRect GetBounds() const { return m_Bounds; }
    void SetBounds(const CGRect& bounds);
    CGAffineTransform GetTransform() const { return m_Transform; }
    void SetTransform(const CGAffineTransform& transform);
    bool IsHidden() const { return m_Hidden; }
    void SetHidden(bool hidden) { m_Hidden = hidden; }
    double GetContentScaleFactor() const { return m_ContentScaleFactor; }
    void SetContentScaleFactor(double scale) { m_ContentScaleFactor = scale; }
    bool IsMultipleTouchEnabled() const { return m_MultipleTouch; }
    void SetMultipleTouchEnabled(bool enabled) { m_MultipleTouch = enabled; }
    bool IsExclusiveTouch() const { return m_ExclusiveTouch; }
    void SetExclusiveTouch(bool exclusive) { m_ExclusiveTouch = exclusive; }
    unsigned GetAutoresizingMask() const { return m_AutoresizingMask; }
    void SetAutoresizingMask(unsigned mask) { m_AutoresizingMask = mask; }
    // The trait collection's forceTouchCapability: 0 unknown, 1 unavailable, 2 available; the
    // device profile's until set.
    int GetForceTouchCapability() const { return m_ForceTouchCapability; }
    void SetForceTouchCapability(int capability) { m_ForceTouchCapability = capability; }

    UIView* GetSuperview() const { return m_Superview; }
    const std::vector<UIView*>& GetSubviews() const { return m_Subviews; }
    // Moves the view to the end of this view's subviews (the front).
    void AddSubview(UIView* view);
    void RemoveFromSuperview();
    void BringSubviewToFront(UIView* view);
    // Runs LayoutSubviews now (the platform does it on the next layout pass).
    void LayoutIfNeeded() { LayoutSubviews(); }
    virtual void LayoutSubviews() {}

    // A point in `view`'s coordinates (a null view: the window's) in this view's coordinates.
    // Views are placed by their frame origins; transforms are not applied to points.
    CGPoint ConvertPointFromView(const CGPoint& point, const UIView* view) const;
    CGRect ConvertRectFromView(const CGRect& rect, const UIView* view) const;

    virtual bool CanBecomeFirstResponder() const { return false; }
    // Asked after CanBecomeFirstResponder; an editor asks its delegate here.
    virtual bool ShouldBecomeFirstResponder() { return true; }
    bool BecomeFirstResponder();
    bool ResignFirstResponder();
    bool IsFirstResponder() const;
    static UIView* CurrentFirstResponder();

    virtual void TouchesBegan(const UITouchSet&, const UIEvent&) {}
    virtual void TouchesMoved(const UITouchSet&, const UIEvent&) {}
    virtual void TouchesEnded(const UITouchSet&, const UIEvent&) {}
    virtual void TouchesCancelled(const UITouchSet&, const UIEvent&) {}

protected:
    // Called when the view becomes or stops being the first responder.
    virtual void DidBecomeFirstResponder() {}
    virtual void DidResignFirstResponder() {}

private:
    CGPoint WindowOrigin() const;

    CGRect m_Frame;
    CGRect m_Bounds;
    CGAffineTransform m_Transform;
    bool m_Hidden = false;
    double m_ContentScaleFactor = 1.0;
    bool m_MultipleTouch = false;
    bool m_ExclusiveTouch = false;
    unsigned m_AutoresizingMask = 0;
    int m_ForceTouchCapability;
    UIView* m_Superview = nullptr;
    std::vector<UIView*> m_Subviews;
};

// View animations (setAnimationsEnabled:), on by default.
bool UIViewAreAnimationsEnabled();
void UIViewSetAnimationsEnabled(bool enabled);
