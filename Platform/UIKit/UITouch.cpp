#include "Platform/UIKit/UITouch.h"
#include <algorithm>
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/Darwin/SystemLog.h"
#include "Platform/UIKit/UIApplication.h"

void UITouch::Release()
{
    if (--m_RefCount == 0)
        delete this;
}

CGPoint UITouch::LocationInView(const UIView* view) const
{
    return view != nullptr ? view->ConvertPointFromView(m_Location, m_View) : m_View->ConvertPointFromView(m_Location, nullptr);
}

CGPoint UITouch::PreviousLocationInView(const UIView* view) const
{
    return view != nullptr ? view->ConvertPointFromView(m_PreviousLocation, m_View) : m_View->ConvertPointFromView(m_PreviousLocation, nullptr);
}

CGPoint UITouch::PreciseLocationInView(const UIView* view) const
{
    const CGPoint p = LocationInView(view);
    return CGPoint{p.x + m_PreciseOffset.x, p.y + m_PreciseOffset.y};
}

CGPoint UITouch::PrecisePreviousLocationInView(const UIView* view) const
{
    const CGPoint p = PreviousLocationInView(view);
    return CGPoint{p.x + m_PreciseOffset.x, p.y + m_PreciseOffset.y};
}

UITouchInjector::~UITouchInjector()
{
    for (UITouch* touch : m_Live)
        touch->Release();
}

bool UITouchInjector::IsLive(const UITouch* touch) const { return std::find(m_Live.begin(), m_Live.end(), touch) != m_Live.end(); }

UITouch* UITouchInjector::Begin(UIView* view, const CGPoint& location, double timestamp, int tapCount, const UITouchTraits& traits)
{
    if (view == nullptr || UIApplicationIsIgnoringInteractionEvents())
        return nullptr;
    UITouch* touch = new UITouch();
    touch->m_View = view;
    touch->m_Location = touch->m_PreviousLocation = location;
    touch->m_TapCount = tapCount;
    touch->m_Type = traits.type;
    touch->m_Force = traits.force;
    touch->m_MaxForce = traits.maximumPossibleForce;
    // A finger on a view that senses force reports the device's force for it.
    if (traits.force == 0 && traits.maximumPossibleForce == 0 && view->GetForceTouchCapability() == 2)
    {
        touch->m_Force = GetDeviceProfile().touchForce;
        touch->m_MaxForce = GetDeviceProfile().maximumTouchForce;
    }
    touch->m_MajorRadius = traits.majorRadius;
    touch->m_RadiusTolerance = traits.majorRadiusTolerance;
    touch->m_AltitudeAngle = traits.altitudeAngle;
    touch->m_AzimuthAngle = traits.azimuthAngle;
    touch->m_PreciseOffset = traits.preciseOffset;
    m_Live.push_back(touch);
    Deliver({{touch, UITouchPhaseBegan, location}}, timestamp);
    return touch;
}

void UITouchInjector::Move(UITouch* touch, const CGPoint& location, double timestamp) { Deliver({{touch, UITouchPhaseMoved, location}}, timestamp); }

void UITouchInjector::Stationary(UITouch* touch, double timestamp)
{
    if (touch != nullptr)
        Deliver({{touch, UITouchPhaseStationary, touch->m_Location}}, timestamp);
}

void UITouchInjector::End(UITouch* touch, double timestamp)
{
    if (touch != nullptr)
        Deliver({{touch, UITouchPhaseEnded, touch->m_Location}}, timestamp);
}

void UITouchInjector::Cancel(UITouch* touch, double timestamp)
{
    if (touch != nullptr)
        Deliver({{touch, UITouchPhaseCancelled, touch->m_Location}}, timestamp);
}

void UITouchInjector::Tap(UIView* view, const CGPoint& location, double timestamp, int tapCount)
{
    if (UITouch* touch = Begin(view, location, timestamp, tapCount))
        End(touch, timestamp);
}

void UITouchInjector::Forget(UITouch* touch)
{
    auto at = std::find(m_Live.begin(), m_Live.end(), touch);
    if (at == m_Live.end())
        return;
    m_Live.erase(at);
    touch->Release();
}

void UITouchInjector::Deliver(const std::vector<Change>& changes, double timestamp)
{
    if (UIApplicationIsIgnoringInteractionEvents())
        return;
    UIEvent event;
    std::vector<Change> valid;
    for (const Change& change : changes)
    {
        // A touch that ended cannot change again.
        if (change.touch == nullptr || !IsLive(change.touch))
        {
            SystemLogWrite(3, "UITouch: change of a touch that is not on screen ignored");
            continue;
        }
        UITouch* touch = change.touch;
        touch->m_PreviousLocation = change.phase == UITouchPhaseBegan ? change.location : touch->m_Location;
        touch->m_Location = change.location;
        touch->m_Phase = change.phase;
        touch->m_Timestamp = timestamp;
        valid.push_back(change);
    }
    if (valid.empty())
        return;
    event.m_AllTouches = m_Live;
    // Touches stay alive through delivery even when they end in it.
    for (UITouch* touch : event.m_AllTouches)
        touch->Retain();
    const UITouchPhase phases[] = {UITouchPhaseBegan, UITouchPhaseMoved, UITouchPhaseStationary, UITouchPhaseEnded, UITouchPhaseCancelled};
    for (UITouchPhase phase : phases)
    {
        // One handler call per view and phase, as the platform groups them.
        std::vector<UIView*> views;
        for (const Change& change : valid)
            if (change.phase == phase && std::find(views.begin(), views.end(), change.touch->m_View) == views.end())
                views.push_back(change.touch->m_View);
        for (UIView* view : views)
        {
            UITouchSet set;
            for (const Change& change : valid)
                if (change.phase == phase && change.touch->m_View == view)
                    set.push_back(change.touch);
            switch (phase)
            {
                case UITouchPhaseBegan: view->TouchesBegan(set, event); break;
                case UITouchPhaseMoved:
                case UITouchPhaseStationary: view->TouchesMoved(set, event); break;
                case UITouchPhaseEnded: view->TouchesEnded(set, event); break;
                case UITouchPhaseCancelled: view->TouchesCancelled(set, event); break;
            }
        }
    }
    for (const Change& change : valid)
        if (change.phase == UITouchPhaseEnded || change.phase == UITouchPhaseCancelled)
            Forget(change.touch);
    for (UITouch* touch : event.m_AllTouches)
        touch->Release();
}
