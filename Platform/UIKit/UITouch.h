// Touches (UITouch) and touch events (UIEvent), with the injection interface tests use to put
// fingers on views. A touch is reference counted as on the platform: whoever keeps it past the
// event retains it. Each injected change is delivered at once, on the calling (main) thread, to
// the touch view's handler for its phase; the event's allTouches are the touches then on screen.
// While the application ignores interaction events nothing is delivered.
#pragma once
#include <cstdint>
#include <vector>
#include "Platform/UIKit/UIGeometry.h"
#include "Platform/UIKit/UIView.h"

enum UITouchPhase : int32_t
{
    UITouchPhaseBegan = 0,
    UITouchPhaseMoved = 1,
    UITouchPhaseStationary = 2,
    UITouchPhaseEnded = 3,
    UITouchPhaseCancelled = 4
};

enum UITouchType : int32_t
{
    UITouchTypeDirect = 0,
    UITouchTypeIndirect = 1,
    UITouchTypeStylus = 2
};

class UITouch
{
public:
    void Retain() { ++m_RefCount; }
    // Destroys the touch with its last reference.
    void Release();
    int GetRetainCount() const { return m_RefCount; }

    UIView* GetView() const { return m_View; }
    UITouchPhase GetPhase() const { return m_Phase; }
    double GetTimestamp() const { return m_Timestamp; }
    int GetTapCount() const { return m_TapCount; }
    UITouchType GetType() const { return m_Type; }
    double GetForce() const { return m_Force; }
    double GetMaximumPossibleForce() const { return m_MaxForce; }
    double GetMajorRadius() const { return m_MajorRadius; }
    double GetMajorRadiusTolerance() const { return m_RadiusTolerance; }
    double GetAltitudeAngle() const { return m_AltitudeAngle; }
    double GetAzimuthAngleInView(const UIView*) const { return m_AzimuthAngle; }
    // Locations in `view`'s coordinates. The precise forms differ by the stylus' sub-point offset.
    CGPoint LocationInView(const UIView* view) const;
    CGPoint PreviousLocationInView(const UIView* view) const;
    CGPoint PreciseLocationInView(const UIView* view) const;
    CGPoint PrecisePreviousLocationInView(const UIView* view) const;

private:
    friend class UITouchInjector;
    UITouch() = default;
    ~UITouch() = default;

    int m_RefCount = 1;
    UIView* m_View = nullptr;
    UITouchPhase m_Phase = UITouchPhaseBegan;
    double m_Timestamp = 0;
    int m_TapCount = 1;
    UITouchType m_Type = UITouchTypeDirect;
    double m_Force = 0, m_MaxForce = 0;
    double m_MajorRadius = 0, m_RadiusTolerance = 0;
    double m_AltitudeAngle = 0, m_AzimuthAngle = 0;
    // In the touch view's coordinates.
    CGPoint m_Location, m_PreviousLocation, m_PreciseOffset;
};

class UIEvent
{
public:
    const UITouchSet& AllTouches() const { return m_AllTouches; }

private:
    friend class UITouchInjector;
    UITouchSet m_AllTouches;
};

// Optional values of a touch that the injection does not otherwise set. Without a force, a touch
// on a view that senses force (GetForceTouchCapability 2) has the device profile's touch force.
struct UITouchTraits
{
    UITouchType type = UITouchTypeDirect;
    double force = 0, maximumPossibleForce = 0;
    double majorRadius = 0, majorRadiusTolerance = 0;
    double altitudeAngle = 0, azimuthAngle = 0;
    // Offset of the precise location from the location (stylus).
    CGPoint preciseOffset;
};

// Fingers on views. The injector keeps a reference to every touch it made until the touch ends
// (or is forgotten) and drops them all when destroyed.
class UITouchInjector
{
public:
    UITouchInjector() = default;
    ~UITouchInjector();
    UITouchInjector(const UITouchInjector&) = delete;
    UITouchInjector& operator=(const UITouchInjector&) = delete;

    // A new touch at `location` in `view`'s coordinates. Null when no event can be delivered.
    UITouch* Begin(UIView* view, const CGPoint& location, double timestamp, int tapCount = 1, const UITouchTraits& traits = UITouchTraits());
    void Move(UITouch* touch, const CGPoint& location, double timestamp);
    void Stationary(UITouch* touch, double timestamp);
    void End(UITouch* touch, double timestamp);
    void Cancel(UITouch* touch, double timestamp);
    // Several changes in one event (one call of the view's handler per phase present).
    struct Change
    {
        UITouch* touch;
        UITouchPhase phase;
        CGPoint location;
    };
    void Deliver(const std::vector<Change>& changes, double timestamp);
    // A touch that began and ended at one place with the given tap count.
    void Tap(UIView* view, const CGPoint& location, double timestamp, int tapCount = 1);
    // The system stops reporting the touch without an event (it is left out of allTouches).
    void Forget(UITouch* touch);
    // Touches currently on screen, in the order they began.
    const UITouchSet& LiveTouches() const { return m_Live; }

private:
    bool IsLive(const UITouch* touch) const;
    UITouchSet m_Live;
};
