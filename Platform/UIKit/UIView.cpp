#include "Platform/UIKit/UIView.h"
#include <algorithm>
#include <cmath>
#include "Platform/Darwin/DeviceProfile.h"

namespace
{
    UIView* s_FirstResponder = nullptr;
    bool s_AnimationsEnabled = true;
}

bool UIViewAreAnimationsEnabled() { return s_AnimationsEnabled; }
void UIViewSetAnimationsEnabled(bool enabled) { s_AnimationsEnabled = enabled; }

UIView::UIView(const CGRect& frame)
    : m_Frame(frame), m_Bounds(CGRectMake(0, 0, frame.size.width, frame.size.height)), m_ForceTouchCapability(GetDeviceProfile().forceTouchCapability)
{
}

UIView::~UIView()
{
    if (s_FirstResponder == this)
        s_FirstResponder = nullptr;
    RemoveFromSuperview();
    for (UIView* child : m_Subviews)
        child->m_Superview = nullptr;
}

void UIView::SetFrame(const CGRect& frame)
{
    m_Frame = frame;
    const bool quarterTurn = std::fabs(m_Transform.b) > 0.5;
    m_Bounds.size = quarterTurn ? CGSize{frame.size.height, frame.size.width} : frame.size;
}

void UIView::SetBounds(const CGRect& bounds)
{
    m_Bounds = bounds;
    const bool quarterTurn = std::fabs(m_Transform.b) > 0.5;
    const CGSize size = quarterTurn ? CGSize{bounds.size.height, bounds.size.width} : bounds.size;
    // The frame keeps its centre.
    m_Frame.origin.x += (m_Frame.size.width - size.width) / 2;
    m_Frame.origin.y += (m_Frame.size.height - size.height) / 2;
    m_Frame.size = size;
}

void UIView::SetTransform(const CGAffineTransform& transform)
{
    m_Transform = transform;
    SetBounds(m_Bounds);
}

void UIView::AddSubview(UIView* view)
{
    if (view == nullptr || view == this)
        return;
    view->RemoveFromSuperview();
    view->m_Superview = this;
    m_Subviews.push_back(view);
}

void UIView::RemoveFromSuperview()
{
    if (m_Superview == nullptr)
        return;
    std::vector<UIView*>& siblings = m_Superview->m_Subviews;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_Superview = nullptr;
    if (s_FirstResponder == this)
        ResignFirstResponder();
}

void UIView::BringSubviewToFront(UIView* view)
{
    auto at = std::find(m_Subviews.begin(), m_Subviews.end(), view);
    if (at == m_Subviews.end())
        return;
    m_Subviews.erase(at);
    m_Subviews.push_back(view);
}

CGPoint UIView::WindowOrigin() const
{
    CGPoint origin;
    for (const UIView* view = this; view != nullptr; view = view->m_Superview)
    {
        origin.x += view->m_Frame.origin.x - view->m_Bounds.origin.x;
        origin.y += view->m_Frame.origin.y - view->m_Bounds.origin.y;
    }
    return origin;
}

CGPoint UIView::ConvertPointFromView(const CGPoint& point, const UIView* view) const
{
    const CGPoint from = view != nullptr ? view->WindowOrigin() : CGPoint();
    const CGPoint to = WindowOrigin();
    return CGPoint{point.x + from.x - to.x, point.y + from.y - to.y};
}

CGRect UIView::ConvertRectFromView(const CGRect& rect, const UIView* view) const
{
    return CGRect{ConvertPointFromView(rect.origin, view), rect.size};
}

bool UIView::BecomeFirstResponder()
{
    if (!CanBecomeFirstResponder() || !ShouldBecomeFirstResponder())
        return false;
    if (s_FirstResponder == this)
        return true;
    if (s_FirstResponder != nullptr && !s_FirstResponder->ResignFirstResponder())
        return false;
    s_FirstResponder = this;
    DidBecomeFirstResponder();
    return true;
}

bool UIView::ResignFirstResponder()
{
    if (s_FirstResponder != this)
        return true;
    s_FirstResponder = nullptr;
    DidResignFirstResponder();
    return true;
}

bool UIView::IsFirstResponder() const { return s_FirstResponder == this; }
UIView* UIView::CurrentFirstResponder() { return s_FirstResponder; }
