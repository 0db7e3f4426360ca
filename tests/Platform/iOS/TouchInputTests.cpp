// The engine's touch table fed by touches injected on a view: phases across frames, slot ids,
// the 128-slot limit, stale touches, view modes, and the mouse derived from the touches.
#include <cfloat>
#include "Platform/UIKit/UITouch.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/Platform/iOS/TouchInput.h"
#include "tests/Classes/InputTestSupport.h"

namespace
{
    // The engine's main view's part: every touch goes to the engine.
    class EngineTouchView : public UIView
    {
    public:
        using UIView::UIView;
        void TouchesBegan(const UITouchSet& touches, const UIEvent& event) override { EngineTouchesBegan((void*)&touches, (void*)&event); }
        void TouchesMoved(const UITouchSet& touches, const UIEvent& event) override { EngineTouchesMoved((void*)&touches, (void*)&event); }
        void TouchesEnded(const UITouchSet& touches, const UIEvent& event) override { EngineTouchesEnded((void*)&touches, (void*)&event); }
        void TouchesCancelled(const UITouchSet& touches, const UIEvent& event) override { EngineTouchesCancelled((void*)&touches, (void*)&event); }
    };

    class TouchInputTest : public ShellInputFixture
    {
    protected:
        void SetUp() override
        {
            ShellInputFixture::SetUp();
            ResetTouchInputForTests();
            StartTouchInput();
            GetGUIEventManager().Clear();
        }
        void TearDown() override
        {
            injector.reset();
            StopTouchInput();
            ResetTouchInputForTests();
            GetGUIEventManager().Clear();
            ShellInputFixture::TearDown();
        }
        // One frame's step and the input manager's end of frame.
        void Frame()
        {
            GetGUIEventManager().Clear();
            input->NewInputFrame();
            UpdateTouches();
        }
        TouchRecord Touch(int index)
        {
            TouchRecord record = {};
            EXPECT_TRUE(GetTouch(index, &record));
            return record;
        }

        // 320x480 points on a 640x960 pixel screen.
        EngineTouchView view{CGRectMake(0, 0, 320, 480)};
        std::unique_ptr<UITouchInjector> injector{new UITouchInjector()};
    };
}

TEST_F(TouchInputTest, TouchBeganAndEndedInOneFrameIsSeenAsBeganThenEnded)
{
    injector->Tap(&view, CGPoint{80, 120}, 1.0, 2);
    Frame();
    ASSERT_EQ(GetTouchCount(), 1);
    TouchRecord began = Touch(0);
    EXPECT_EQ(began.phase, kTouchBegan);
    EXPECT_EQ(began.tapCount, 2);
    EXPECT_FLOAT_EQ(began.screenPosition[0], 160.0f);
    EXPECT_FLOAT_EQ(began.screenPosition[1], 960.0f - 240.0f);
    EXPECT_FLOAT_EQ(began.viewPosition[0], 80.0f);
    EXPECT_TRUE(input->GetKeyDown(323));

    Frame();
    ASSERT_EQ(GetTouchCount(), 1);
    TouchRecord ended = Touch(0);
    EXPECT_EQ(ended.phase, kTouchEnded);
    EXPECT_EQ(ended.moveDelta[0], 0.0f);
    EXPECT_EQ(ended.moveDelta[1], 0.0f);
    EXPECT_TRUE(input->GetKeyUp(323));
    EXPECT_EQ(GetActiveTouchCount(), 0);

    Frame();
    EXPECT_EQ(GetTouchCount(), 0);
    EXPECT_EQ(GetTouchTable().usedCount, 0u);
    TouchRecord none = {};
    EXPECT_FALSE(GetTouch(0, &none));
}

TEST_F(TouchInputTest, MovesAddUpWithinAFrameAndAnIdleFrameIsStationary)
{
    UITouch* touch = injector->Begin(&view, CGPoint{10, 10}, 1.0);
    Frame();
    injector->Move(touch, CGPoint{20, 10}, 1.25);
    injector->Move(touch, CGPoint{30, 20}, 1.5);
    Frame();
    TouchRecord moved = Touch(0);
    EXPECT_EQ(moved.phase, kTouchMoved);
    // 20 points right, 10 down: 40 pixels right, 20 pixels down (y grows upwards on screen).
    EXPECT_FLOAT_EQ(moved.moveDelta[0], 40.0f);
    EXPECT_FLOAT_EQ(moved.moveDelta[1], -20.0f);
    EXPECT_FLOAT_EQ(moved.timeDelta, 0.5f);
    EXPECT_FLOAT_EQ(moved.viewPosition[0], 30.0f);

    Frame();
    TouchRecord idle = Touch(0);
    EXPECT_EQ(idle.phase, kTouchStationary);
    EXPECT_EQ(idle.moveDelta[0], 0.0f);
    EXPECT_FLOAT_EQ(idle.timeDelta, 0.5f);

    // A stationary event then a move in one frame: moved.
    injector->Stationary(touch, 1.6);
    injector->Move(touch, CGPoint{31, 20}, 1.7);
    Frame();
    EXPECT_EQ(Touch(0).phase, kTouchMoved);
}

TEST_F(TouchInputTest, FiveSimultaneousTouchesKeepStableIdsAndFreedIdsAreReused)
{
    UITouch* touches[5];
    for (int i = 0; i < 5; ++i)
        touches[i] = injector->Begin(&view, CGPoint{10.0 * (i + 1), 100}, 1.0);
    Frame();
    ASSERT_EQ(GetTouchCount(), 5);
    for (int frame = 0; frame < 3; ++frame)
    {
        // Moves arrive in reverse order; each touch keeps its slot.
        for (int i = 4; i >= 0; --i)
            injector->Move(touches[i], CGPoint{10.0 * (i + 1), 100.0 + frame}, 2.0 + frame);
        Frame();
        ASSERT_EQ(GetTouchCount(), 5);
        for (int i = 0; i < 5; ++i)
        {
            TouchRecord record = Touch(i);
            EXPECT_EQ(record.slotId, i);
            EXPECT_FLOAT_EQ(record.viewPosition[0], float(10 * (i + 1)));
        }
    }
    injector->End(touches[1], 9.0);
    Frame();
    Frame();
    EXPECT_EQ(GetTouchCount(), 4);
    UITouch* next = injector->Begin(&view, CGPoint{200, 200}, 10.0);
    ASSERT_NE(next, nullptr);
    Frame();
    bool found = false;
    for (int i = 0; i < GetTouchCount(); ++i)
        if (Touch(i).viewPosition[0] == 200.0f)
        {
            found = true;
            EXPECT_EQ(Touch(i).slotId, 1);
        }
    EXPECT_TRUE(found);
}

TEST_F(TouchInputTest, ATouchBeyond128IsDroppedAndSlotsAreReusedAfterwards)
{
    ShellLogCapture log;
    std::vector<UITouch*> touches;
    for (int i = 0; i < 128; ++i)
        touches.push_back(injector->Begin(&view, CGPoint{1, 1}, 1.0));
    injector->Begin(&view, CGPoint{2, 2}, 1.0);
    EXPECT_EQ(log.Count("Out of free touches!"), 1);
    Frame();
    EXPECT_EQ(GetTouchCount(), 128);
    EXPECT_EQ(Touch(127).slotId, 127);
    for (UITouch* touch : touches)
        injector->End(touch, 2.0);
    Frame();
    Frame();
    EXPECT_EQ(GetTouchTable().usedCount, 0u);
    // Hundreds of taps later, each seen as began and then ended, the first slot is still the one
    // they get; a tap in every frame alternates between the first two.
    for (int i = 0; i < 300; ++i)
    {
        injector->Tap(&view, CGPoint{5, 5}, 3.0 + i);
        Frame();
        ASSERT_EQ(GetTouchCount(), 1);
        EXPECT_EQ(Touch(0).slotId, 0);
        Frame();
    }
    for (int i = 0; i < 4; ++i)
    {
        injector->Tap(&view, CGPoint{5, 5}, 400.0 + i);
        Frame();
        int beganSlot = -1;
        for (int k = 0; k < GetTouchCount(); ++k)
            if (Touch(k).phase == kTouchBegan)
                beganSlot = Touch(k).slotId;
        EXPECT_EQ(beganSlot, i % 2);
    }
    EXPECT_EQ(log.Count("Out of free touches!"), 1);
}

TEST_F(TouchInputTest, ATouchMissingFromTheEventIsCancelledAsStale)
{
    ShellLogCapture log;
    UITouch* lost = injector->Begin(&view, CGPoint{1, 1}, 1.0);
    UITouch* kept = injector->Begin(&view, CGPoint{2, 2}, 1.0);
    Frame();
    injector->Forget(lost);
    injector->Move(kept, CGPoint{3, 3}, 1.5);
    EXPECT_EQ(log.Count("Stale touch detected!"), 1);
    Frame();
    EXPECT_EQ(Touch(0).phase, kTouchCanceled);
    EXPECT_EQ(Touch(1).phase, kTouchMoved);
    Frame();
    EXPECT_EQ(GetTouchCount(), 1);
}

TEST_F(TouchInputTest, IgnoredViewsNeverReachTheTableAndModesCanBeCleared)
{
    EngineTouchView toolbar{CGRectMake(0, 0, 100, 20)};
    EngineSetViewTouchMode(&toolbar, kTouchModeIgnored);
    injector->Tap(&toolbar, CGPoint{5, 5}, 1.0);
    Frame();
    EXPECT_EQ(GetTouchCount(), 0);
    EngineClearViewTouchMode(&toolbar);
    injector->Tap(&toolbar, CGPoint{5, 5}, 2.0);
    Frame();
    EXPECT_EQ(GetTouchCount(), 1);
    // Another mode only removes the view from the sets.
    EngineSetViewTouchMode(&toolbar, kTouchModeIgnored);
    EngineSetViewTouchMode(&toolbar, 7);
    injector->Tap(&toolbar, CGPoint{5, 5}, 3.0);
    Frame();
    Frame();
    EXPECT_EQ(GetTouchCount(), 1);
}

TEST_F(TouchInputTest, MouseFollowsTheMeanOfDirectTouchesAndIndirectOnesAreLeftOut)
{
    injector->Begin(&view, CGPoint{40, 240}, 1.0);
    injector->Begin(&view, CGPoint{120, 240}, 1.0);
    UITouchTraits indirect;
    indirect.type = UITouchTypeIndirect;
    injector->Begin(&view, CGPoint{300, 0}, 1.0, 1, indirect);
    Frame();
    // Direct touches at x 80 and 240 pixels: the mean is 160, whatever the indirect touch says.
    EXPECT_FLOAT_EQ(input->GetMousePosition()[0], 160.0f);
    EXPECT_FLOAT_EQ(input->GetMousePosition()[1], 480.0f);
    EXPECT_FLOAT_EQ(input->GetMouseDelta()[0], 160.0f);
    EXPECT_EQ(GetActiveTouchCount(), 2);
    EXPECT_TRUE(input->GetKey(323));
    EXPECT_TRUE(input->GetKey(324));
    EXPECT_FALSE(input->GetKey(325));
}

TEST_F(TouchInputTest, LiftingTheLastFingerQueuesMouseUpThenAnUpFarAway)
{
    UITouch* touch = injector->Begin(&view, CGPoint{100, 100}, 1.0);
    Frame();
    injector->Move(touch, CGPoint{110, 100}, 1.1);
    Frame();
    {
        const GUIEventManager& events = GetGUIEventManager();
        ASSERT_EQ(events.GetEventCount(), 1u);
        EXPECT_EQ(events.GetEventAt(0).type, InputEvent::kMouseDrag);
    }
    injector->End(touch, 1.2);
    Frame();
    const GUIEventManager& queue = GetGUIEventManager();
    ASSERT_EQ(queue.GetEventCount(), 2u);
    const InputEvent& up = queue.GetEventAt(0);
    EXPECT_EQ(up.type, InputEvent::kMouseUp);
    EXPECT_EQ(up.button, 0);
    EXPECT_EQ(up.pressure, 1.0f);
    // The GUI's y runs downwards: 960 - (960 - 200).
    EXPECT_FLOAT_EQ(up.mousePosition.x, 220.0f);
    EXPECT_FLOAT_EQ(up.mousePosition.y, 200.0f);
    // The second is fresh but for its type and position, off every control.
    const InputEvent& away = queue.GetEventAt(1);
    EXPECT_EQ(away.type, InputEvent::kMouseUp);
    EXPECT_EQ(away.mousePosition.x, 3.4028235e38f);
    EXPECT_EQ(away.mousePosition.y, 3.4028235e38f);
    EXPECT_EQ(away.button, 0);
    EXPECT_EQ(away.clickCount, 0);
    EXPECT_EQ(away.pressure, 0.0f);
    // With no touches the mouse stays where the last one left it.
    Frame();
    EXPECT_FLOAT_EQ(input->GetMousePosition()[0], 220.0f);
}

TEST_F(TouchInputTest, MouseKeysAreLeftAloneWhenTouchesDoNotDriveTheMouse)
{
    input->SetTouchesDriveMouse(false);
    injector->Tap(&view, CGPoint{1, 1}, 1.0);
    Frame();
    EXPECT_FALSE(input->GetKey(323));
    EXPECT_FLOAT_EQ(input->GetMousePosition()[0], 2.0f);
}

TEST_F(TouchInputTest, ViewWithoutAreaGivesTheOriginInsteadOfDividingByZero)
{
    EngineTouchView empty{CGRectMake(0, 0, 0, 0)};
    injector->Tap(&empty, CGPoint{3, 3}, 1.0);
    Frame();
    ASSERT_EQ(GetTouchCount(), 1);
    EXPECT_EQ(Touch(0).screenPosition[0], 0.0f);
    EXPECT_EQ(Touch(0).screenPosition[1], 0.0f);
}

TEST_F(TouchInputTest, StylusForceIsReadAndOtherwiseOne)
{
    UITouchTraits stylus;
    stylus.type = UITouchTypeStylus;
    stylus.force = 0.5;
    stylus.maximumPossibleForce = 4;
    injector->Begin(&view, CGPoint{1, 1}, 1.0, 1, stylus);
    injector->Begin(&view, CGPoint{2, 2}, 1.0);
    Frame();
    EXPECT_EQ(Touch(0).kind, kTouchStylus);
    EXPECT_FLOAT_EQ(Touch(0).force, 0.5f);
    EXPECT_FLOAT_EQ(Touch(0).maxForce, 4.0f);
    EXPECT_FLOAT_EQ(Touch(1).force, 1.0f);
}
