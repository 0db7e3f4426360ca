// A script's VexelEngine.Input over the iOS layer's touch and controller records: touches injected
// on a view reach the script with their finger, position, tap count and every phase; an index
// outside the frame's touches raises; the controller names are one per connected controller and an
// empty array without any.
#include <gtest/gtest.h>
#include <memory>
#include "Classes/iPhone_Sensors.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/UIKit/GameController.h"
#include "Platform/UIKit/UITouch.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/MotionInput.h"
#include "Runtime/Platform/iOS/TouchInput.h"
#include "ScriptApi/Input/Input.h"
#include "tests/Classes/InputTestSupport.h"
#include "tests/Platform/iOS/PlatformScriptTestSupport.h"

using namespace VexelEngine;
using PlatformScriptTests::Catch;
using PlatformScriptTests::Describe;
using PlatformScriptTests::Utf8;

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

    class ScriptInputTest : public ShellInputFixture
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(StartPlatformScriptRuntime());
            ShellInputFixture::SetUp();
            ResetSensorsForTests();
            GCControllerResetForTests();
            ResetTouchInputForTests();
            StartTouchInput();
        }
        void TearDown() override
        {
            injector.reset();
            StopTouchInput();
            ResetTouchInputForTests();
            GCControllerResetForTests();
            ResetSensorsForTests();
            ShellInputFixture::TearDown();
        }
        // One frame's input step, as the shell runs it before the player loop.
        void Frame()
        {
            input->NewInputFrame();
            UpdateTouches();
        }
        int32_t Count() { return Input_get_touchCount(nullptr, nullptr); }
        Touch At(int32_t index) { return Input_GetTouch(nullptr, index, nullptr); }

        // 320x480 points on a 640x960 pixel screen.
        EngineTouchView view{CGRectMake(0, 0, 320, 480)};
        std::unique_ptr<UITouchInjector> injector{new UITouchInjector()};
    };
}

// One finger through began, moved, stationary and ended, a second cancelled: the script reads each
// phase value with the finger's slot, its position in pixels (y up) and its tap count.
TEST_F(ScriptInputTest, TouchesReachTheScriptWithEveryPhaseTapCountAndPixelPosition)
{
    EXPECT_EQ(0, Count());
    UITouch* finger = injector->Begin(&view, CGPoint{100, 200}, 1.0, 2);
    UITouch* other = injector->Begin(&view, CGPoint{10, 20}, 1.0);
    Frame();
    ASSERT_EQ(2, Count());
    Touch first = At(0);
    EXPECT_EQ(0, first.fingerId);
    EXPECT_EQ(kTouchBegan, first.phase);
    EXPECT_EQ(2, first.tapCount);
    EXPECT_FLOAT_EQ(200.0f, first.position.x);
    EXPECT_FLOAT_EQ(960.0f - 400.0f, first.position.y);
    EXPECT_EQ(1, At(1).fingerId);
    EXPECT_EQ(1, At(1).tapCount);

    struct Step
    {
        const char* what;
        int32_t phase;
    };
    const Step steps[] = {{"moved", kTouchMoved}, {"stationary", kTouchStationary}, {"ended", kTouchEnded}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        if (step.phase == kTouchMoved)
        {
            injector->Move(finger, CGPoint{110, 190}, 1.1);
            injector->Cancel(other, 1.1);
        }
        else if (step.phase == kTouchEnded)
            injector->End(finger, 1.2);
        Frame();
        ASSERT_EQ(2 - (step.phase == kTouchStationary || step.phase == kTouchEnded ? 1 : 0), Count());
        const Touch touch = At(0);
        EXPECT_EQ(step.phase, touch.phase);
        EXPECT_EQ(0, touch.fingerId);
        EXPECT_FLOAT_EQ(220.0f, touch.position.x);
        EXPECT_FLOAT_EQ(960.0f - 380.0f, touch.position.y);
        if (step.phase == kTouchMoved)
        {
            EXPECT_EQ(kTouchCanceled, At(1).phase);
        }
    }
    Frame();
    EXPECT_EQ(0, Count());
}

TEST_F(ScriptInputTest, AnIndexOutsideTheFramesTouchesRaisesArgumentException)
{
    injector->Tap(&view, CGPoint{5, 5}, 1.0);
    Frame();
    ASSERT_EQ(1, Count());
    for (int32_t index : {-1, 1, 128})
    {
        SCOPED_TRACE(index);
        EXPECT_EQ("System.ArgumentException: Index out of bounds.", Describe(Catch([&] { At(index); })));
    }
    // The array form reads exactly the frame's touches.
    ManagedArray* touches = Input_get_touches(nullptr, nullptr);
    ASSERT_NE(nullptr, touches);
    EXPECT_EQ(1, touches->GetLength());
}

TEST_F(ScriptInputTest, PressureSupportIsThePlatformsAnswer)
{
    EXPECT_EQ(IsTouchPressureSupported() ? 1 : 0, Input_get_touchPressureSupported(nullptr, nullptr));
}

TEST_F(ScriptInputTest, JoystickNamesAreOnePerConnectedControllerAndEmptyWithout)
{
    ManagedArray* none = Input_GetJoystickNames(nullptr, nullptr);
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0, none->GetLength());
    EXPECT_EQ(&String_Class, none->klass->elementClass);

    GCController* pad = GCControllerInjectConnect("Vexel Pad", true, false);
    GCControllerInjectConnect("Other Pad", false, true);
    ManagedArray* names = Input_GetJoystickNames(nullptr, nullptr);
    ASSERT_NE(nullptr, names);
    ASSERT_EQ(2, names->GetLength());
    EXPECT_EQ("[extended,wireless] joystick 1 by Vexel Pad", Utf8(ArrayElement<ManagedString*>(names, 0)));
    EXPECT_EQ("[basic,wired] joystick 2 by Other Pad", Utf8(ArrayElement<ManagedString*>(names, 1)));

    GCControllerInjectDisconnect(pad);
    names = Input_GetJoystickNames(nullptr, nullptr);
    ASSERT_EQ(1, names->GetLength());
    EXPECT_EQ("[basic,wired] joystick 1 by Other Pad", Utf8(ArrayElement<ManagedString*>(names, 0)));
}
