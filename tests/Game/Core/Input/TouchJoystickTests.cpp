// The touch joystick under scripted touches: the touch pad's drag with and without the normalised
// dead zone, the thumb stick following the finger and stopping at its bounds, the tap count and its
// window, one finger moving from one joystick onto another, and the touches that must leave the
// values at rest (a cancelled touch, an id reused after its end, a touch off the control), with
// the joystick switching itself off away from a touch platform.
#include <gtest/gtest.h>
#include "ScriptApi/IMGUI/GUIElementClasses.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/Core/Input/TouchScene.h"

using namespace VexelEngine;

namespace
{
    // Thumb: on the object at (0.1, 0.1) of the 1000 x 800 screen with a 64 x 64 inset at its
    // corner, so it rests at (100, 80, 64, 64), centred on (132, 112); its corner may travel one
    // half size either way, to 68..132 and 48..112.
    const Vector3 kThumbPosition{0.1f, 0.1f, 0.0f};
    const Rect kThumbInset{0.0f, 0.0f, 64.0f, 64.0f};
    // Pad: a 400 x 300 area at the screen's corner (half width 200, half height 150).
    const Rect kPadArea{0.0f, 0.0f, 400.0f, 300.0f};

    class TouchJoystickTest : public TouchSceneTest
    {
    protected:
        TouchJoystick_Instance* NewPad(float deadZone, bool normalize)
        {
            TouchJoystick_Instance* pad = NewJoystick(Vector3{0.0f, 0.0f, 0.0f}, Rect{0.0f, 0.0f, 32.0f, 32.0f}, true);
            pad->touchArea = kPadArea;
            pad->deadZone = Vector2{deadZone, deadZone};
            pad->normalizeOutput = normalize ? 1 : 0;
            return pad;
        }
        static Rect Inset(TouchJoystick_Instance* joystick) { return GUITexture_get_pixelInset(joystick->gui, nullptr); }
        static void ExpectAtRest(TouchJoystick_Instance* joystick, const char* when)
        {
            EXPECT_EQ(joystick->activeFingerId, -1) << when;
            EXPECT_FALSE(TouchJoystick_IsFingerDown(joystick, nullptr) != 0) << when;
            EXPECT_FLOAT_EQ(joystick->stickValue.x, 0.0f) << when;
            EXPECT_FLOAT_EQ(joystick->stickValue.y, 0.0f) << when;
        }
    };
}

TEST_F(TouchJoystickTest, PadDragGivesTheDistanceOverTheHalfSizeThroughTheDeadZone)
{
    struct Case
    {
        float deadZone;
        bool normalize;
        float dx, dy;
        float x, y;
    };
    const Case cases[] = {
        {0.2f, true, 60.0f, 0.0f, 0.125f, 0.0f},      // 30% of the half width
        {0.2f, true, 20.0f, 0.0f, 0.0f, 0.0f},        // 10%: inside the zone
        {0.2f, true, -60.0f, -45.0f, -0.125f, -0.125f}, // both axes, negative
        {0.2f, true, 160.0f, 0.0f, 0.75f, 0.0f},
        {0.2f, true, 350.0f, 300.0f, 1.0f, 1.0f},     // beyond the half size: clamped
        {0.2f, false, 60.0f, 0.0f, 0.3f, 0.0f},       // not normalised: the value itself
        {0.2f, false, 20.0f, 0.0f, 0.0f, 0.0f},
        {0.0f, true, 20.0f, 15.0f, 0.1f, 0.1f},
    };
    for (const Case& c : cases)
    {
        TouchJoystick_Instance* pad = NewPad(c.deadZone, c.normalize);
        TouchFrame({MakeTouch(3, 100.0f, 100.0f, kTouchBegan)});
        EXPECT_EQ(pad->activeFingerId, 3);
        EXPECT_FLOAT_EQ(pad->stickValue.x, 0.0f) << "the touch-down point is the centre";
        EXPECT_FLOAT_EQ(GUITexture_get_color(pad->gui, nullptr).a, kTouchPadHeldAlpha);
        TouchFrame({MakeTouch(3, 100.0f + c.dx, 100.0f + c.dy, kTouchMoved)});
        EXPECT_NEAR(pad->stickValue.x, c.x, 1e-5f) << "dead zone " << c.deadZone << " drag " << c.dx;
        EXPECT_NEAR(pad->stickValue.y, c.y, 1e-5f) << "dead zone " << c.deadZone << " drag " << c.dy;
        TouchFrame({MakeTouch(3, 100.0f + c.dx, 100.0f + c.dy, kTouchEnded)});
        ExpectAtRest(pad, "after the end");
        EXPECT_FLOAT_EQ(GUITexture_get_color(pad->gui, nullptr).a, kTouchPadIdleAlpha);
        Object_DestroyImmediate(nullptr, m_Objects.back(), nullptr);
        m_Objects.pop_back();
        ResetTouchJoystickStatics();
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TouchJoystickTest, ThumbFollowsTheFingerAndStopsAtItsBounds)
{
    TouchJoystick_Instance* thumb = NewJoystick(kThumbPosition, kThumbInset);
    // The first frame already has a finger down elsewhere: the thumb is at rest all the same.
    TouchFrame({MakeTouch(9, 900.0f, 700.0f, kTouchBegan)});
    EXPECT_FLOAT_EQ(thumb->stickValue.x, 0.0f);
    EXPECT_FLOAT_EQ(thumb->stickValue.y, 0.0f);
    TouchFrame({MakeTouch(9, 900.0f, 700.0f, kTouchEnded)});
    Transform_Instance* transform = static_cast<Transform_Instance*>(GameObject_get_transform(m_Objects.back(), nullptr));
    EXPECT_FLOAT_EQ(Transform_get_position(transform, nullptr).x, 0.0f) << "the position moved into the inset";
    EXPECT_FLOAT_EQ(Inset(thumb).x, 100.0f);
    EXPECT_FLOAT_EQ(Inset(thumb).y, 80.0f);

    // A finger on the thumb, 16 px right of and 8 px below its centre.
    TouchFrame({MakeTouch(0, 148.0f, 104.0f, kTouchBegan)});
    EXPECT_EQ(thumb->activeFingerId, 0);
    EXPECT_FLOAT_EQ(Inset(thumb).x, 116.0f);
    EXPECT_NEAR(thumb->stickValue.x, 0.5f, 1e-5f);
    EXPECT_NEAR(thumb->stickValue.y, -0.25f, 1e-5f);

    struct Case
    {
        float fx, fy;
        float cornerX, cornerY;
        float x, y;
    };
    const Case cases[] = {
        {600.0f, 112.0f, 132.0f, 80.0f, 1.0f, 0.0f},     // far right: off the texture, still latched
        {-300.0f, -300.0f, 68.0f, 48.0f, -1.0f, -1.0f},  // beyond both lower bounds
        {132.0f, 700.0f, 100.0f, 112.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        TouchFrame({MakeTouch(0, c.fx, c.fy, kTouchMoved)});
        EXPECT_FLOAT_EQ(Inset(thumb).x, c.cornerX) << c.fx << ", " << c.fy;
        EXPECT_FLOAT_EQ(Inset(thumb).y, c.cornerY) << c.fx << ", " << c.fy;
        EXPECT_FLOAT_EQ(Inset(thumb).width, 64.0f);
        EXPECT_NEAR(thumb->stickValue.x, c.x, 1e-5f) << c.fx << ", " << c.fy;
        EXPECT_NEAR(thumb->stickValue.y, c.y, 1e-5f) << c.fx << ", " << c.fy;
    }
    // Lifting every finger puts the thumb back at rest.
    TouchFrame({});
    ExpectAtRest(thumb, "no touches");
    EXPECT_FLOAT_EQ(Inset(thumb).x, 100.0f);
    EXPECT_FLOAT_EQ(Inset(thumb).y, 80.0f);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TouchJoystickTest, TwoTapsInTheWindowCountTwoAndTheCountDropsTheFrameAfterIt)
{
    TouchJoystick_Instance* pad = NewPad(0.0f, false);
    const double dt = 0.1;
    TouchFrame({MakeTouch(1, 50.0f, 50.0f, kTouchBegan)}, dt);
    EXPECT_EQ(pad->tapCount, 1);
    TouchFrame({MakeTouch(1, 50.0f, 50.0f, kTouchEnded)}, dt);
    TouchFrame({MakeTouch(1, 52.0f, 50.0f, kTouchBegan)}, dt);
    EXPECT_EQ(pad->tapCount, 2) << "the second tap 0.2 s after the first";
    TouchFrame({MakeTouch(1, 52.0f, 50.0f, kTouchEnded)}, dt);
    // Frames without touches until the window has run out; the count holds through that frame.
    int frames = 0;
    while (pad->tapWindowLeft > 0.0f && frames < 10)
    {
        TouchFrame({}, dt);
        ++frames;
        EXPECT_EQ(pad->tapCount, 2) << "frame " << frames << " of the window";
    }
    ASSERT_LE(pad->tapWindowLeft, 0.0f);
    TouchFrame({}, dt);
    EXPECT_EQ(pad->tapCount, 0) << "the frame after the window";

    // A third tap after the window starts a new count.
    TouchFrame({MakeTouch(1, 50.0f, 50.0f, kTouchBegan)}, dt);
    EXPECT_EQ(pad->tapCount, 1);
    // The touch's own tap count wins when it is higher.
    TouchFrame({MakeTouch(1, 50.0f, 50.0f, kTouchStationary, 3)}, dt);
    EXPECT_EQ(pad->tapCount, 3);
}

TEST_F(TouchJoystickTest, OneFingerMovingOntoAnotherJoystickLatchesItAndResetsTheFirst)
{
    TouchJoystick_Instance* first = NewJoystick(kThumbPosition, kThumbInset);
    TouchJoystick_Instance* second = NewJoystick(Vector3{0.3f, 0.1f, 0.0f}, kThumbInset);  // rests at (300, 80)
    TouchFrame({});
    TouchFrame({MakeTouch(4, 132.0f, 112.0f, kTouchBegan)});
    EXPECT_EQ(first->activeFingerId, 4);
    EXPECT_EQ(second->activeFingerId, -1);
    TouchFrame({MakeTouch(4, 340.0f, 112.0f, kTouchMoved)});
    EXPECT_EQ(second->activeFingerId, 4);
    EXPECT_NEAR(second->stickValue.x, 0.25f, 1e-5f);
    ExpectAtRest(first, "after the finger moved on");
    EXPECT_FLOAT_EQ(Inset(first).x, 100.0f);
    // The first stays idle while the finger drives the second.
    TouchFrame({MakeTouch(4, 364.0f, 112.0f, kTouchMoved)});
    ExpectAtRest(first, "a frame later");
    EXPECT_NEAR(second->stickValue.x, 1.0f, 1e-5f);

    // ReleaseFinger only releases the latched finger.
    TouchJoystick_ReleaseFinger(second, 5, nullptr);
    EXPECT_EQ(second->activeFingerId, 4);
    TouchJoystick_ReleaseFinger(second, 4, nullptr);
    ExpectAtRest(second, "released");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TouchJoystickTest, CancelledReusedAndStrayTouchesLeaveTheValuesAtRest)
{
    TouchJoystick_Instance* pad = NewPad(0.0f, false);
    TouchJoystick_Instance* thumb = NewJoystick(Vector3{0.5f, 0.5f, 0.0f}, kThumbInset);  // rests at (500, 400)

    // The system cancels a dragging touch: both joysticks drop it.
    TouchFrame({MakeTouch(2, 100.0f, 100.0f, kTouchBegan), MakeTouch(7, 532.0f, 432.0f, kTouchBegan)});
    TouchFrame({MakeTouch(2, 180.0f, 100.0f, kTouchMoved), MakeTouch(7, 560.0f, 432.0f, kTouchMoved)});
    EXPECT_NEAR(pad->stickValue.x, 0.4f, 1e-5f);
    EXPECT_GT(thumb->stickValue.x, 0.5f);
    TouchFrame({MakeTouch(2, 190.0f, 100.0f, kTouchCancelled), MakeTouch(7, 570.0f, 432.0f, kTouchCancelled)});
    ExpectAtRest(pad, "pad after cancel");
    ExpectAtRest(thumb, "thumb after cancel");

    // The same ids come back after their end at other points: a fresh start, no jump.
    TouchFrame({MakeTouch(2, 300.0f, 200.0f, kTouchBegan), MakeTouch(7, 520.0f, 420.0f, kTouchBegan)});
    EXPECT_EQ(pad->activeFingerId, 2);
    EXPECT_FLOAT_EQ(pad->stickValue.x, 0.0f) << "measured from the new touch-down point";
    EXPECT_FLOAT_EQ(pad->stickValue.y, 0.0f);
    EXPECT_FLOAT_EQ(thumb->stickValue.x, -0.375f) << "the thumb under the new point";
    TouchFrame({MakeTouch(2, 300.0f, 200.0f, kTouchEnded), MakeTouch(7, 520.0f, 420.0f, kTouchEnded)});

    // A reused id that lands off both controls latches nothing.
    TouchFrame({MakeTouch(2, 900.0f, 700.0f, kTouchBegan)});
    TouchFrame({MakeTouch(2, 950.0f, 750.0f, kTouchMoved)});
    ExpectAtRest(pad, "pad, stray touch");
    ExpectAtRest(thumb, "thumb, stray touch");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TouchJoystickTest, AwayFromATouchPlatformTheJoystickSwitchesItselfOff)
{
    SetPlatform(7);
    TouchJoystick_Instance* thumb = NewJoystick(kThumbPosition, kThumbInset);
    TouchFrame({MakeTouch(0, 132.0f, 112.0f, kTouchBegan)});
    EXPECT_FALSE(GameObject_get_activeSelf(m_Objects.back(), nullptr) != 0);
    EXPECT_FALSE(TouchJoystickStatics()->joysticksFound != 0);
    EXPECT_EQ(thumb->activeFingerId, -1);
    EXPECT_TRUE(Errors().empty());
}
