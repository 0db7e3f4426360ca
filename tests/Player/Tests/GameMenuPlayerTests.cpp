// vexel-player -virtual-clock 30 -input on the game's data: Driven.MenuProbe brings the menu root
// up on a key; a scripted controller moves the test screen's focus along its explicit links A -> C
// -> B and its A button submits B once; a scripted tap on the kind-2 message box's C button runs
// the third callback once and closes the box; the run logs no error. The box's row runs A, C, B
// left to right with B's cancel caption: a controller's right from A in a kind-3 box focuses the
// middle button, and a kind-1 box's two captions differ.
#include <gtest/gtest.h>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/ContentBuilder/GameMenuContent.h"
#include "Tools/VexelPlayer/MenuProbe.h"
#include "tests/Player/Tests/PlayerRun.h"
#include "tests/Player/Tests/GameCenterAccount.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    // The probe's lines without their prefix and frame, in order.
    std::vector<std::string> MenuProbeEvents(const std::string& output)
    {
        std::vector<std::string> events;
        for (const std::string& line : LinesWithPrefix(output, kMenuProbeLogPrefix))
            events.push_back(line.substr(0, line.rfind(" frame ")));
        return events;
    }

    // A panel point in the main view's points (y down), as the input script takes touches.
    std::string MenuTouchAt(float x, float y)
    {
        const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
        const float scale = screen.heightPoints * screen.scale / (2.0f * GameMenu::kOrthographicSize) / screen.scale;
        return std::to_string(int(screen.widthPoints * 0.5f + x * scale)) + " " + std::to_string(int(screen.heightPoints * 0.5f - y * scale));
    }

    // The error-level messages, and the lines naming a missing script, a binding that binds nothing
    // or a screen without a default control.
    std::string MenuRunProblems(const std::string& output)
    {
        std::string problems = ErrorLines(output);
        for (const std::string& line : LinesWithPrefix(output, ""))
            if (line.find("is no input name") != std::string::npos || line.find("is missing") != std::string::npos ||
                line.find("no default control") != std::string::npos)
                problems += line + "\n";
        return problems;
    }
}

TEST(GameMenuPlayer, AControllerWalksTheExplicitLinksAndSubmitsAndATapOnTheBoxRunsItsThirdCallbackOnce)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_game_menu");
    // The box's C button sits in the grid's second cell: kind 2 shows A and C only.
    const std::string boxC = MenuTouchAt(GameMenu::kBoxButtonsX + GameMenu::kBoxButtonCell, GameMenu::kBoxButtonsY);
    std::ofstream(folder / "input.txt") << "2 controller 1 connect extended wired Vexel Pad\n"
                                        << "4 key " << kMenuProbeStartKey << " down\n5 key " << kMenuProbeStartKey << " up\n"
                                        << "# The binding probe listens from its frame 20 on and takes the first controller input\n"
                                           "# after it: a small push it keeps. Then right twice, back to the middle between, then A.\n"
                                           "30 controller 1 stick leftThumbstick 0.3 0\n"
                                           "32 controller 1 stick leftThumbstick 0 0\n"
                                           "40 controller 1 stick leftThumbstick 1 0\n"
                                           "42 controller 1 stick leftThumbstick 0 0\n"
                                           "50 controller 1 stick leftThumbstick 1 0\n"
                                           "52 controller 1 stick leftThumbstick 0 0\n"
                                           "60 controller 1 button buttonA 1\n"
                                           "62 controller 1 button buttonA 0\n"
                                        << "70 key " << kMenuProbeBoxKey << " down\n71 key " << kMenuProbeBoxKey << " up\n"
                                        << "80 touch 0 began " << boxC << "\n82 touch 0 ended\n";
    // Signed in with the scored worlds' boards, which the start-up's score sync looks up.
    std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
    const ChildProcessResult r = RunPlayer(folder, "-frames 100 -virtual-clock 30 -batchmode -gamecenter '" + (folder / "gamecenter.txt").string() +
                                                       "' -input '" + (folder / "input.txt").string() + "' -datafolder '" + FixtureFolder("game") + "'");
    ASSERT_EQ(0, r.status) << r.output;
    const std::vector<std::string> expected = {
        "menus up rows " + std::to_string(kMenuProbeListRows),
        "focus ButtonA",
        "focus ButtonC",
        "focus ButtonB",
        "click ButtonB",
        "focus BoxA",
        "box 1",
        "row Yes@0 No@200",
        "callback 3",
    };
    std::vector<std::string> events = MenuProbeEvents(r.output);
    // After the tap the box is closed; where the focus goes then is the stack's business.
    std::vector<std::string> head(events.begin(), events.begin() + std::min(events.size(), expected.size()));
    EXPECT_EQ(expected, head) << r.output;
    EXPECT_EQ(CountOf(r.output, std::string(kMenuProbeLogPrefix) + "click "), 1u) << "one submit, one click";
    EXPECT_EQ(CountOf(r.output, std::string(kMenuProbeLogPrefix) + "callback "), 1u) << "only the C button's callback, once";
    EXPECT_EQ(CountOf(r.output, std::string(kMenuProbeLogPrefix) + "box 0"), 1u) << "the tap closes the box";
    EXPECT_EQ("", MenuRunProblems(r.output)) << r.output;
    std::filesystem::remove_all(folder);
}

TEST(GameMenuPlayer, TheBoxRowRunsACBWithTheCancelCaptionAndRightFromAFocusesTheMiddleButton)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_game_menu_row");
    // A kind-3 box: right once from A, then a tap on the middle cell, which is C; then a kind-1
    // box, closed by its second cell, which is B.
    const std::string middle = MenuTouchAt(GameMenu::kBoxButtonsX + GameMenu::kBoxButtonCell, GameMenu::kBoxButtonsY);
    std::ofstream(folder / "input.txt") << "2 controller 1 connect extended wired Vexel Pad\n"
                                        << "4 key " << kMenuProbeStartKey << " down\n5 key " << kMenuProbeStartKey << " up\n"
                                        << "# The binding probe takes the first controller input after its frame 20: a small push.\n"
                                           "30 controller 1 stick leftThumbstick 0.3 0\n"
                                           "32 controller 1 stick leftThumbstick 0 0\n"
                                        << "36 key " << kMenuProbeQuestionKey << " down\n37 key " << kMenuProbeQuestionKey << " up\n"
                                        << "40 controller 1 stick leftThumbstick 1 0\n"
                                           "42 controller 1 stick leftThumbstick 0 0\n"
                                        << "50 touch 0 began " << middle << "\n52 touch 0 ended\n"
                                        << "60 key " << kMenuProbeConfirmKey << " down\n61 key " << kMenuProbeConfirmKey << " up\n"
                                        << "70 touch 1 began " << middle << "\n72 touch 1 ended\n";
    std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
    const ChildProcessResult r = RunPlayer(folder, "-frames 90 -virtual-clock 30 -batchmode -gamecenter '" + (folder / "gamecenter.txt").string() +
                                                       "' -input '" + (folder / "input.txt").string() + "' -datafolder '" + FixtureFolder("game") + "'");
    ASSERT_EQ(0, r.status) << r.output;
    std::vector<std::string> events = MenuProbeEvents(r.output);
    // From the kind-3 box on; after the tap the touch scheme gives no focus to the next box.
    const auto first = std::find(events.begin(), events.end(), "focus BoxA");
    ASSERT_NE(events.end(), first) << r.output;
    std::vector<std::string> boxEvents;
    for (auto at = first; at != events.end(); ++at)
        if (at->rfind("focus ", 0) != 0 || *at == "focus BoxA" || *at == "focus BoxC" || *at == "focus BoxB")
            boxEvents.push_back(*at);
    const std::vector<std::string> expected = {
        "focus BoxA", "box 1", "row Yes@0 No@200 Cancel@400", "focus BoxC", "callback 3", "box 0",
        "box 1", "row OK@0 Cancel@200", "callback 2", "box 0",
    };
    EXPECT_EQ(expected, boxEvents) << r.output;
    EXPECT_EQ("", MenuRunProblems(r.output)) << r.output;
    std::filesystem::remove_all(folder);
}
#endif
