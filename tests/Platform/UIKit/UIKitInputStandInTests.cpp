// The UIKit-side stand-ins that carry input: view geometry and the first responder, touches
// delivered with their phases and allTouches, the motion queue's thread, and transactions.
#include <gtest/gtest.h>
#include <thread>
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/CoreMotion.h"
#include "Platform/UIKit/UITouch.h"

namespace
{
    class RecordingView : public UIView
    {
    public:
        using UIView::UIView;
        void TouchesBegan(const UITouchSet& touches, const UIEvent& event) override { Record(0, touches, event); }
        void TouchesMoved(const UITouchSet& touches, const UIEvent& event) override { Record(1, touches, event); }
        void TouchesEnded(const UITouchSet& touches, const UIEvent& event) override { Record(3, touches, event); }
        void TouchesCancelled(const UITouchSet& touches, const UIEvent& event) override { Record(4, touches, event); }
        struct Call
        {
            int handler;
            size_t touches, allTouches;
        };
        std::vector<Call> calls;

    private:
        void Record(int handler, const UITouchSet& touches, const UIEvent& event) { calls.push_back({handler, touches.size(), event.AllTouches().size()}); }
    };
}

TEST(UIKitStandIn, ViewsConvertPointsThroughTheirFramesAndOneViewIsFirstResponder)
{
    UIView root(CGRectMake(0, 0, 320, 480));
    UIView child(CGRectMake(10, 20, 100, 100));
    root.AddSubview(&child);
    const CGPoint p = root.ConvertPointFromView(CGPoint{5, 5}, &child);
    EXPECT_EQ(p.x, 15);
    EXPECT_EQ(p.y, 25);
    EXPECT_FALSE(child.BecomeFirstResponder());
    const CGAffineTransform t = CGAffineTransformMakeRotation(0.5);
    const CGAffineTransform back = CGAffineTransformConcat(t, CGAffineTransformInvert(t));
    EXPECT_NEAR(back.a, 1, 1e-12);
    EXPECT_NEAR(back.b, 0, 1e-12);
    child.SetTransform(CGAffineTransformMakeRotation(M_PI_2));
    EXPECT_NEAR(child.GetFrame().size.width, 100, 1e-9);
}

TEST(UIKitStandIn, TouchesArriveByPhaseWithTheTouchesOnScreen)
{
    RecordingView view(CGRectMake(0, 0, 100, 100));
    UITouchInjector injector;
    UITouch* a = injector.Begin(&view, CGPoint{1, 1}, 1.0);
    UITouch* b = injector.Begin(&view, CGPoint{2, 2}, 1.0);
    injector.Deliver({{a, UITouchPhaseMoved, CGPoint{3, 3}}, {b, UITouchPhaseEnded, CGPoint{2, 2}}}, 2.0);
    ASSERT_EQ(view.calls.size(), 4u);
    EXPECT_EQ(view.calls[1].allTouches, 2u);
    EXPECT_EQ(view.calls[2].handler, 1);
    EXPECT_EQ(view.calls[3].handler, 3);
    EXPECT_EQ(view.calls[3].allTouches, 2u);
    EXPECT_EQ(a->PreviousLocationInView(&view).x, 1);
    EXPECT_EQ(a->LocationInView(&view).x, 3);
    // An ended touch is gone: a further change of it is ignored.
    injector.Move(b, CGPoint{9, 9}, 3.0);
    EXPECT_EQ(view.calls.size(), 4u);
    EXPECT_EQ(injector.LiveTouches().size(), 1u);
}

// A view's force-touch capability is the device profile's, and a finger's touch on a view that
// senses force reports the profile's force and maximum; touches with a force of their own (a
// stylus) keep it, and elsewhere a finger reports none.
TEST(UIKitStandIn, AFingersForceIsTheDeviceProfiles)
{
    struct Case
    {
        int32_t capability;
        double force, maximum;  // of a finger
    };
    const Case cases[] = {{2, 0.75, 5.0}, {1, 0.0, 0.0}, {0, 0.0, 0.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.capability);
        DeviceProfile profile = GetDefaultDeviceProfile();
        profile.forceTouchCapability = c.capability;
        profile.touchForce = 0.75f;
        profile.maximumTouchForce = 5.0f;
        SetDeviceProfile(profile);
        RecordingView view(CGRectMake(0, 0, 100, 100));
        EXPECT_EQ(c.capability, view.GetForceTouchCapability());
        UITouchInjector injector;
        UITouch* finger = injector.Begin(&view, CGPoint{1, 1}, 1.0);
        EXPECT_EQ(c.force, finger->GetForce());
        EXPECT_EQ(c.maximum, finger->GetMaximumPossibleForce());
        UITouchTraits stylus;
        stylus.type = UITouchTypeStylus;
        stylus.force = 0.25;
        stylus.maximumPossibleForce = 4;
        UITouch* pen = injector.Begin(&view, CGPoint{2, 2}, 1.0, 1, stylus);
        EXPECT_EQ(0.25, pen->GetForce());
        EXPECT_EQ(4.0, pen->GetMaximumPossibleForce());
    }
    SetDeviceProfile(GetDefaultDeviceProfile());
}

TEST(UIKitStandIn, AccelerometerHandlersRunInOrderOnTheQueuesThread)
{
    NSOperationQueue queue;
    CMMotionManager manager;
    std::vector<double> seen;
    std::thread::id handlerThread;
    manager.StartAccelerometerUpdatesToQueue(&queue, [&](const CMAccelerometerData& data) {
        seen.push_back(data.timestamp);
        handlerThread = std::this_thread::get_id();
    });
    CMMotionInjectAccelerometer(0, 0, 1, 1.0);
    CMMotionInjectAccelerometer(0, 0, 1, 2.0);
    queue.WaitUntilAllOperationsAreFinished();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], 2.0);
    EXPECT_NE(handlerThread, std::this_thread::get_id());
    manager.StopAccelerometerUpdates();
    CMMotionInjectAccelerometer(0, 0, 1, 3.0);
    queue.WaitUntilAllOperationsAreFinished();
    EXPECT_EQ(seen.size(), 2u);
}

TEST(UIKitStandIn, TransactionsNestAndAnUnmatchedCommitIsIgnored)
{
    const int commits = CATransactionCommitCount();
    CATransactionBegin();
    CATransactionBegin();
    CATransactionCommit();
    EXPECT_EQ(CATransactionCommitCount(), commits);
    CATransactionCommit();
    EXPECT_EQ(CATransactionCommitCount(), commits + 1);
    CATransactionCommit();
    EXPECT_EQ(CATransactionDepth(), 0);
    EXPECT_EQ(CATransactionCommitCount(), commits + 1);
}
