// vexel-player -virtual-clock 60 on the shipped game's data (PlayerData, what scripts/run plays),
// signed in: it holds the game and nothing else (the "game" fixture its files and the news
// fixture beside them). The keys that set off the "game" fixture's probes
// (E, M, B, K, C, F, R and F9 to F15), pressed on the ready main menu, leave the session in state 0
// on the main menu and write nothing into the sandbox (its file list after the run is the one a
// run without them left), while the same keys on the "game" fixture do set its probes off. A
// controller's first push down and its A open the world selection on the built-in worlds: nothing
// listens for a rebinding or swallows the first input. No run logs a "Driven." line or an
// error-level message.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "Game/Core/GameSession.h"
#include "Game/Menus/WorldSelectScreen.h"
#include "Game/World/WorldXmlNames.h"
#include "Tools/ContentBuilder/GameNewsContent.h"
#include "Tools/ContentBuilder/GameSkyContent.h"
#include "Tools/VexelPlayer/CourseProbe.h"
#include "Tools/VexelPlayer/EditorProbe.h"
#include "Tools/VexelPlayer/InputBinderProbe.h"
#include "Tools/VexelPlayer/MenuProbe.h"
#include "Tools/VexelPlayer/SaveProbe.h"
#include "Tools/VexelPlayer/SessionProbe.h"
#include "tests/Player/Tests/GameCenterAccount.h"
#include "tests/Player/Tests/PlayerRun.h"

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_PLAYER_DATA_DIR)
namespace
{
    namespace fs = std::filesystem;

    constexpr int kFramesPerSecond = 60;
    // The main menu is ready on frame 241 (4.0 s); the keys and the controller come after it.
    constexpr int kFirstInputFrame = 280;

    // The probes' keys: the editor probe's letters, the menu probe's, the sky probe's run key (F9),
    // the course probes' (F10 to F12), the save probe's (F13), the session probe's (F14) and the
    // input-binding probe's (F15).
    const int kProbeKeys[] = {kEditorProbeOpenKey, kMenuProbeStartKey, kMenuProbeBoxKey, kMenuProbeQuestionKey, kMenuProbeConfirmKey, kEditorProbeBudgetKey, kEditorProbeCoverKey,
                              kEditorProbeFarEdgeKey, kEditorProbeReloadKey, GameSky::kRunKey, CourseRun::kRunKey, CourseRun::kCraftRunKey,
                              CourseRun::kStepRunKey, kSaveProbeStartKey, kSessionProbePlayKey,
                              kInputBinderProbeRebindKey};

    // Each key down on one frame and up on the next, from kFirstInputFrame on.
    std::string ProbeKeyScript()
    {
        std::string script = "# The probes' keys on the main menu, one a frame.\n";
        int frame = kFirstInputFrame;
        for (int key : kProbeKeys)
        {
            script += std::to_string(frame++) + " key " + std::to_string(key) + " down\n";
            script += std::to_string(frame++) + " key " + std::to_string(key) + " up\n";
        }
        return script;
    }

    // Ends a second after the last key, long enough for a probe to act on it.
    constexpr int kKeyRunFrames = kFirstInputFrame + 2 * int(std::size(kProbeKeys)) + kFramesPerSecond;

    // A run in the folder's sandbox, signed in, with the input script when one is given.
    ChildProcessResult RunGame(const fs::path& folder, const std::string& data, int frames, const std::string& script)
    {
        std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
        std::string input;
        if (!script.empty())
        {
            std::ofstream(folder / "input.txt") << script;
            input = " -input '" + (folder / "input.txt").string() + "'";
        }
        return RunPlayer(folder, "-frames " + std::to_string(frames) + " -virtual-clock 60 -gamecenter '" + (folder / "gamecenter.txt").string() + "'" +
                                     input + " -datafolder '" + data + "'");
    }

    // The session's state lines: "<state> ... the top screen is <screen>" as "<state> <screen>".
    std::vector<std::string> StatesAndScreens(const std::string& output)
    {
        std::vector<std::string> states;
        for (const std::string& line : LinesWithPrefix(output, kStateMessage))
        {
            const size_t screen = line.find(kStateTopScreenMessage);
            states.push_back(line.substr(0, line.find(' ')) + " " +
                             (screen == std::string::npos ? std::string("?") : line.substr(screen + std::string(kStateTopScreenMessage).size())));
        }
        return states;
    }
}

// The fixture holds the shipped data's files, and beside them only the news fixture.
TEST(ShippedGame, TheGameFixtureHoldsTheShippedFilesAndTheNewsFixture)
{
    std::vector<std::string> shipped = PlayerFilesBelow(VEXEL_PLAYER_DATA_DIR);
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(std::count(shipped.begin(), shipped.end(), GameNews::kFixtureFileName), 0);
    shipped.push_back(GameNews::kFixtureFileName);
    std::sort(shipped.begin(), shipped.end());
    EXPECT_EQ(PlayerFilesBelow(FixtureFolder("game")), shipped);
}

TEST(ShippedGame, TheProbesKeysOnTheMainMenuChangeNothingThereAndSetOffTheFixturesProbes)
{
    const fs::path folder = PlayerTestFolder("vexel_player_shipped_keys");
    const ChildProcessResult first = RunGame(folder, VEXEL_PLAYER_DATA_DIR, kKeyRunFrames, "");
    ASSERT_EQ(0, first.status) << first.output;
    const std::vector<std::string> before = PlayerFilesBelow(folder / "Sandbox");
    ASSERT_FALSE(before.empty()) << "the first run keeps the player's preferences and save";

    const ChildProcessResult keyed = RunGame(folder, VEXEL_PLAYER_DATA_DIR, kKeyRunFrames, ProbeKeyScript());
    ASSERT_EQ(0, keyed.status) << keyed.output;
    for (const ChildProcessResult* run : {&first, &keyed})
    {
        EXPECT_EQ(StatesAndScreens(run->output), std::vector<std::string>{"0 MainMenu"}) << run->output;
        EXPECT_EQ(CountOf(run->output, "Driven."), 0u) << run->output;
        EXPECT_EQ(ErrorLines(run->output), "") << run->output;
        EXPECT_EQ(CountOf(run->output, "GameSession: isReady at 4.000000 s"), 1u) << run->output;
    }
    EXPECT_EQ(PlayerFilesBelow(folder / "Sandbox"), before) << keyed.output;

    // The same keys on the fixture: its probes take them, the editor probe writing its world.
    const fs::path fixture = PlayerTestFolder("vexel_player_shipped_keys_fixture");
    const ChildProcessResult probed = RunGame(fixture, FixtureFolder("game"), kKeyRunFrames, ProbeKeyScript());
    ASSERT_EQ(0, probed.status) << probed.output;
    EXPECT_GT(CountOf(probed.output, kEditorProbeLogPrefix), 0u) << probed.output;
    const std::vector<std::string> probedFiles = PlayerFilesBelow(fixture / "Sandbox");
    EXPECT_NE(std::find_if(probedFiles.begin(), probedFiles.end(),
                           [](const std::string& file) { return file.find(kEditorProbeWorldName) != std::string::npos; }),
              probedFiles.end())
        << probed.output;
}

TEST(ShippedGame, AControllersFirstPushDownAndItsAOpenTheWorldSelection)
{
    const fs::path folder = PlayerTestFolder("vexel_player_shipped_controller");
    const int push = kFirstInputFrame, press = kFirstInputFrame + 10;
    const std::string script = "2 controller 1 connect extended wired Vexel Pad\n" + std::to_string(push) + " controller 1 stick leftThumbstick 0 -1\n" +
                               std::to_string(push + 8) + " controller 1 stick leftThumbstick 0 0\n" + std::to_string(press) +
                               " controller 1 button buttonA 1\n" + std::to_string(press + 2) + " controller 1 button buttonA 0\n";
    const ChildProcessResult r = RunGame(folder, VEXEL_PLAYER_DATA_DIR, press + kFramesPerSecond, script);
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ(ErrorLines(r.output), "") << r.output;
    EXPECT_EQ(CountOf(r.output, "Driven."), 0u) << r.output;
    // The menu state throughout. The push moved the focus from Play to the player's own worlds,
    // whose world selection lists, as an ordinary message, the one entry of a world still to be
    // made (the sandbox holds none of the player's worlds).
    EXPECT_EQ(StatesAndScreens(r.output), std::vector<std::string>{"0 MainMenu"}) << r.output;
    EXPECT_EQ(LinesWithPrefix(r.output, kWorldSelectListedMessage), std::vector<std::string>{""}) << r.output;
}
#endif
