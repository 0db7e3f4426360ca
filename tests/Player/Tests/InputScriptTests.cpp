// vexel-player's input script: what a script's lines become, the lines it refuses with their file
// and line, and the replay through the UIKit stand-in's injectors onto a view and its controllers.
#include <gtest/gtest.h>
#include "tests/Player/Tests/PlayerRun.h"
#include <climits>
#include <string>
#include <vector>
#include "Platform/UIKit/GameController.h"
#include "Tools/VexelPlayer/InputReplayer.h"
#include "Tools/VexelPlayer/InputScript.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    InputScript Parse(const std::string& text)
    {
        InputScript script;
        std::string error;
        EXPECT_TRUE(ParseInputScript(text, "in.txt", script, error)) << error;
        return script;
    }

    // A view that records what reaches it, phase by phase.
    class RecordingView : public UIView
    {
    public:
        using UIView::UIView;
        struct Seen
        {
            UITouchPhase phase;
            CGPoint location;
            int taps;
        };
        std::vector<Seen> seen;

    private:
        void Record(const UITouchSet& touches)
        {
            for (UITouch* touch : touches)
                seen.push_back(Seen{touch->GetPhase(), touch->LocationInView(this), touch->GetTapCount()});
        }
        void TouchesBegan(const UITouchSet& touches, const UIEvent&) override { Record(touches); }
        void TouchesMoved(const UITouchSet& touches, const UIEvent&) override { Record(touches); }
        void TouchesEnded(const UITouchSet& touches, const UIEvent&) override { Record(touches); }
        void TouchesCancelled(const UITouchSet& touches, const UIEvent&) override { Record(touches); }
    };
}

TEST(InputScript, EachLineBecomesOneEventInFileOrder)
{
    const InputScript script = Parse("# comment\n\n"
                                     "2 touch 7 began 100 200\r\n"
                                     "2\ttouch 8  began -1.5 3e2 2\n"
                                     "3 touch 7 moved 110.25 230\n"
                                     "3 touch 8 stationary\n"
                                     "4 touch 7 ended\n"
                                     "4 touch 8 cancelled\n"
                                     "5 controller 1 connect extended wireless Vexel  Arcade Pad \n"
                                     "6 controller 1 button buttonA 1\n"
                                     "6 controller 1 stick leftThumbstick -0.5 1\n"
                                     "7 controller 1 pause\n"
                                     "8 controller 1 disconnect\n"
                                     "9 key 27 down\n"
                                     "12 key 27 up\n"
                                     "13 keyboard type  two  words \n"
                                     "14 keyboard return\n");
    ASSERT_EQ(15u, script.events.size());
    EXPECT_EQ("in.txt", script.fileName);
    const InputScriptEvent& began = script.events[1];
    EXPECT_EQ(2, began.frame);
    EXPECT_EQ(4, began.line);
    EXPECT_EQ(InputEventKind::kTouchBegan, began.kind);
    EXPECT_EQ(8, began.id);
    EXPECT_FLOAT_EQ(-1.5f, began.x);
    EXPECT_FLOAT_EQ(300.0f, began.y);
    EXPECT_EQ(2, began.taps);
    EXPECT_EQ(1, script.events[0].taps);
    EXPECT_FLOAT_EQ(110.25f, script.events[2].x);
    EXPECT_EQ(InputEventKind::kTouchStationary, script.events[3].kind);
    EXPECT_EQ(InputEventKind::kTouchCancelled, script.events[5].kind);
    const InputScriptEvent& connect = script.events[6];
    EXPECT_EQ(InputEventKind::kControllerConnect, connect.kind);
    EXPECT_TRUE(connect.extended);
    EXPECT_FALSE(connect.attached);
    EXPECT_EQ("Vexel  Arcade Pad", connect.vendor);
    EXPECT_EQ(ControllerElement::kButtonA, script.events[7].element);
    EXPECT_EQ(ControllerElement::kLeftThumbstick, script.events[8].element);
    EXPECT_FLOAT_EQ(-0.5f, script.events[8].x);
    EXPECT_EQ(InputEventKind::kControllerPause, script.events[9].kind);
    EXPECT_EQ(InputEventKind::kKeyDown, script.events[11].kind);
    EXPECT_EQ(27, script.events[11].id);
    EXPECT_EQ(12, script.events[12].frame);
    // The typed text is the rest of the line, inner spaces kept.
    EXPECT_EQ(InputEventKind::kKeyboardType, script.events[13].kind);
    EXPECT_EQ("two  words", script.events[13].text);
    EXPECT_EQ(InputEventKind::kKeyboardReturn, script.events[14].kind);
}

// Every refusal names the file and the line; the script is left as it was.
TEST(InputScript, LinesThatDoNotParseOrDoNotFollowAreRefusedWithTheirLine)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"2 touch 0 began 100\n", "in.txt:1: a touch begins with its position"},
        {"2 touch 0 began 100 200 0\n", "in.txt:1: a touch begins with its position"},
        {"2 touch 0 began 100 nan\n", "in.txt:1: a touch begins with its position"},
        {"2 touch 0 began 100 200\n2 touch 0 jumped\n", "in.txt:2: unknown touch event \"jumped\""},
        {"2 mouse 0 down\n", "in.txt:1: unknown element \"mouse\""},
        {"two touch 0 began 1 2\n", "in.txt:1: \"two\" is no frame number"},
        {"-2 key 27 down\n", "in.txt:1: \"-2\" is no frame number"},
        {"1 key 27 down\n", "in.txt:1: frame 1 comes too early: input reaches the game from frame 2"},
        {"5 key 27 down\n# later\n3 key 27 up\n", "in.txt:3: frame 3 comes after frame 5"},
        {"2 touch 1 moved 1 2\n", "in.txt:1: touch 1 has not begun"},
        {"2 touch 1 began 1 2\n3 touch 1 ended\n4 touch 1 ended\n", "in.txt:3: touch 1 has not begun"},
        {"2 touch 1 began 1 2\n3 touch 1 began 1 2\n", "in.txt:2: touch 1 has begun already"},
        {"2 touch 1 ended now\n", "in.txt:1: touch <id> ended takes no values"},
        {"2 controller 1 button buttonA 1\n", "in.txt:1: controller 1 is not connected"},
        {"2 controller 1 connect extended wireless\n", "in.txt:1: a controller connects with its profile"},
        {"2 controller 1 connect basic wired Pad\n", "in.txt:1: a controller connects with its profile"},
        {"2 controller 1 connect gamepad wired Pad\n2 controller 1 connect gamepad wired Pad\n", "in.txt:2: controller 1 is connected already"},
        {"2 controller 1 connect gamepad wired Pad\n3 controller 1 button buttonZ 1\n", "in.txt:2: unknown button \"buttonZ\""},
        {"2 controller 1 connect gamepad wired Pad\n3 controller 1 button buttonA 2\n", "in.txt:2: a button's value is from 0 to 1"},
        {"2 controller 1 connect gamepad wired Pad\n3 controller 1 button leftTrigger 1\n",
         "in.txt:2: controller 1 is a gamepad: leftTrigger belongs to the extended profile"},
        {"2 controller 1 connect gamepad wired Pad\n3 controller 1 stick dpad 0 -1.5\n", "in.txt:2: a stick's x and y are from -1 to 1"},
        {"2 controller 1 connect gamepad wired Pad\n3 controller 1 disconnect\n4 controller 1 pause\n", "in.txt:3: controller 1 is not connected"},
        {"2 key 0 down\n", "in.txt:1: a key takes its code from 1 to 569"},
        {"2 key 570 down\n", "in.txt:1: a key takes its code from 1 to 569"},
        {"2 key 27 pressed\n", "in.txt:1: a key takes its code from 1 to 569"},
        {"2\n", "in.txt:1: a frame needs an element"},
        {"2 keyboard type\n", "in.txt:1: the keyboard takes text or its return key"},
        {"2 keyboard done\n", "in.txt:1: the keyboard takes text or its return key"},
        {"2 keyboard type ab\x1b[2Jcd\n", "in.txt:1: typed text holds no control characters: \"ab\\x1B[2Jcd\""},
        // The words a reason quotes are outside text: their control bytes are escaped.
        {"2 touch 0 \x1b[2Jbegan 1 2\n", "in.txt:1: unknown touch event \"\\x1B[2Jbegan\""},
        {"\x1b]0;title\x07 key 27 down\n", "in.txt:1: \"\\x1B]0;title\\x07\" is no frame number"},
        {"2 controller 1 connect gamepad wired Pad\x1b[31m\n", "in.txt:1: a vendor's name holds no control characters: \"Pad\\x1B[31m\""},
        {"2 controller 1 connect gamepad wired Pad\n3 controller 1 button \x7f 1\n", "in.txt:2: unknown button \"\\x7F\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        InputScript script;
        script.fileName = "untouched";
        std::string error;
        EXPECT_FALSE(ParseInputScript(c.text, "in.txt", script, error));
        EXPECT_EQ(0u, error.rfind(c.error, 0)) << error;
        EXPECT_EQ("untouched", script.fileName);
        EXPECT_TRUE(script.events.empty());
    }
}

TEST(InputScript, AFileThatIsNoRegularFileOrCannotBeReadIsRefused)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_input_script_files");
    InputScript script;
    std::string error;
    EXPECT_FALSE(ReadInputScript(folder / "absent.txt", script, error));
    EXPECT_EQ((folder / "absent.txt").string() + ": cannot be read: No such file or directory", error);
    EXPECT_FALSE(ReadInputScript(folder, script, error));
    EXPECT_EQ(folder.string() + ": is not a regular file", error);
    std::filesystem::remove_all(folder);
}

// The replay delivers each frame's events once, in order, through the injector onto the view and
// into the controllers' elements; a d-pad set as a stick presses its direction buttons.
TEST(InputScript, ReplayDeliversEachFramesEventsOnceThroughTheInjectorsAndTheControllers)
{
    GCControllerResetForTests();
    RecordingView view(CGRectMake(0, 0, 320, 480));
    {
        InputReplayer replay(Parse("2 touch 5 began 10 20 3\n"
                                   "2 controller 4 connect gamepad wired Old Pad\n"
                                   "3 touch 5 moved 30 40\n"
                                   "3 controller 4 button buttonB 0.5\n"
                                   "3 controller 4 stick dpad -1 0.25\n"
                                   "6 touch 5 ended\n"
                                   "7 controller 4 disconnect\n"),
                             &view);
        EXPECT_EQ(2, replay.NextFrame());
        EXPECT_EQ(0u, replay.DeliverThrough(1, 0.0));
        EXPECT_EQ(2u, replay.DeliverThrough(2, 1.0));
        ASSERT_EQ(1u, view.seen.size());
        EXPECT_EQ(UITouchPhaseBegan, view.seen[0].phase);
        EXPECT_DOUBLE_EQ(10.0, view.seen[0].location.x);
        EXPECT_EQ(3, view.seen[0].taps);
        ASSERT_EQ(1u, GCControllerControllers().size());
        GCController& pad = *GCControllerControllers()[0];
        EXPECT_EQ("Old Pad", pad.vendorName);
        EXPECT_FALSE(pad.hasExtendedGamepad);
        EXPECT_TRUE(pad.attachedToDevice);

        EXPECT_EQ(0u, replay.DeliverThrough(2, 1.0));
        EXPECT_EQ(3u, replay.DeliverThrough(5, 2.0));
        ASSERT_EQ(2u, view.seen.size());
        EXPECT_EQ(UITouchPhaseMoved, view.seen[1].phase);
        EXPECT_DOUBLE_EQ(40.0, view.seen[1].location.y);
        EXPECT_TRUE(pad.gamepad.buttonB.pressed);
        EXPECT_FLOAT_EQ(0.5f, pad.gamepad.buttonB.value);
        EXPECT_FALSE(pad.gamepad.buttonA.pressed);
        EXPECT_FLOAT_EQ(-1.0f, pad.gamepad.dpad.x);
        EXPECT_FLOAT_EQ(0.25f, pad.gamepad.dpad.y);
        EXPECT_TRUE(pad.gamepad.dpad.left.pressed && pad.gamepad.dpad.up.pressed);
        EXPECT_FALSE(pad.gamepad.dpad.right.pressed || pad.gamepad.dpad.down.pressed);
        EXPECT_EQ(6, replay.NextFrame());

        EXPECT_EQ(2u, replay.DeliverThrough(100, 3.0));
        ASSERT_EQ(3u, view.seen.size());
        EXPECT_EQ(UITouchPhaseEnded, view.seen[2].phase);
        EXPECT_TRUE(GCControllerControllers().empty());
        EXPECT_EQ(LONG_MAX, replay.NextFrame());
        EXPECT_EQ(7u, replay.DeliveredCount());
    }
    // A replay that ends disconnects the controllers it connected.
    {
        InputReplayer replay(Parse("2 controller 1 connect extended wireless Pad\n"), &view);
        replay.DeliverThrough(2, 0.0);
        EXPECT_EQ(1u, GCControllerControllers().size());
    }
    EXPECT_TRUE(GCControllerControllers().empty());
    GCControllerResetForTests();
}
#endif
