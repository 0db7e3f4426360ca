// vexel-player on the "gamecenter" data: the script "Driven.GameCenterReporter" signs in to Game
// Center through VexelEngine.Social, reports a score and an achievement and reads both back, over
// the GameKit stand-in that the run's -gamecenter file sets up; the answers that Game Center queues
// reach the script one per player-loop step.
#include <gtest/gtest.h>
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Player/Tests/PlayerRun.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include "Tools/VexelPlayer/DrivenScriptImage.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    namespace fs = std::filesystem;

    const char kGameDefinitions[] =
        "# the game's Game Center definitions\n"
        "achievement vexel.first_flight 25 First flight\n"
        "leaderboard vexel.distance Distance\n";

    fs::path WriteService(const fs::path& folder, const std::string& text)
    {
        const fs::path file = folder / "gamecenter.txt";
        std::ofstream(file) << text;
        return file;
    }

    ChildProcessResult RunReporter(const fs::path& folder, const fs::path& service)
    {
        return RunPlayer(folder, "-frames 40 -batchmode -datafolder '" + FixtureFolder("gamecenter") + "' -gamecenter '" + service.string() + "'");
    }

    // The frame of the reporter's line "<text> at frame <n>", or -1 when it did not log it.
    int FrameOf(const std::string& output, const std::string& text)
    {
        const std::string line = std::string(kGameCenterReporterLogPrefix) + text + " at frame ";
        const size_t at = output.find(line);
        return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + line.size());
    }

    size_t CountLines(const std::string& output, const std::string& text)
    {
        return CountOf(output, std::string(kGameCenterReporterLogPrefix) + text + " at frame ");
    }

    const char kSignInFirst[] = "Not authenticated to Game Center: sign in first";
}

TEST(GameCenterScene, AScriptSignsInReportsAndReadsTheScoreAndTheAchievementBack)
{
    const fs::path folder = PlayerTestFolder("vexel_player_gamecenter");
    const ChildProcessResult r = RunReporter(folder, WriteService(folder, std::string("player G:7 Ada Lovelace\nsignin signs-in\n") + kGameDefinitions));
    ASSERT_EQ(0, r.status) << r.output;

    // Before the sign-in the report is refused at once, in Start's frame, with the sign-in message.
    const int start = FrameOf(r.output, "score before sign-in reported False");
    EXPECT_GE(start, 0) << r.output;
    EXPECT_EQ(1u, CountOf(r.output, kSignInFirst)) << r.output;

    const int signedIn = FrameOf(r.output, "authenticated True, G:7 - Ada Lovelace - False - Offline");
    EXPECT_GT(signedIn, start) << r.output;
    // Both reports were made in the sign-in's frame; their answers come through the queue, one a step.
    const int score = FrameOf(r.output, "score reported True");
    const int achievement = FrameOf(r.output, "achievement reported True");
    EXPECT_GT(score, signedIn) << r.output;
    EXPECT_GT(achievement, signedIn) << r.output;
    EXPECT_NE(score, achievement) << r.output;

    // Read back through the social platform, in the data classes' text forms; the stand-in's
    // service clock stands at 1000 s after 1970.
    EXPECT_EQ(1, CountLines(r.output, "score read back: 1")) << r.output;
    EXPECT_EQ(1, CountLines(r.output, "score Rank: 1, value: " + std::to_string(kGameCenterReporterScore) +
                                          ", leaderboard: vexel.distance, user: G:7, date: 01/01/1970 00:16:40"))
        << r.output;
    EXPECT_EQ(1, CountLines(r.output, "achievement read back: 1")) << r.output;
    EXPECT_EQ(1, CountLines(r.output, "achievement vexel.first_flight - 100 - True - False - 01/01/1970 00:16:40")) << r.output;

    EXPECT_EQ(0u, CountOf(r.output, "MissingMethodException")) << r.output;
    EXPECT_EQ(0u, CountOf(r.output, "Exception:")) << r.output;
    fs::remove_all(folder);
}

TEST(GameCenterScene, ARefusedSignInAnswersTheScriptFalseAndLaterReportsAreRefused)
{
    const fs::path folder = PlayerTestFolder("vexel_player_gamecenter_refused");
    const ChildProcessResult r =
        RunReporter(folder, WriteService(folder, std::string("signin refuses The player cancelled the sign-in.\n") + kGameDefinitions));
    ASSERT_EQ(0, r.status) << r.output;

    const int start = FrameOf(r.output, "score before sign-in reported False");
    // Signed out, the service names no player: the local user holds empty texts.
    const int refused = FrameOf(r.output, "authenticated False,  -  - False - Offline");
    EXPECT_GE(start, 0) << r.output;
    EXPECT_GT(refused, start) << r.output;
    EXPECT_EQ(0u, CountOf(r.output, "authenticated True")) << r.output;
    // The report after the refusal is refused at once too, and nothing is read back.
    EXPECT_EQ(refused, FrameOf(r.output, "score reported False")) << r.output;
    EXPECT_EQ(2u, CountOf(r.output, kSignInFirst)) << r.output;
    EXPECT_EQ(0u, CountOf(r.output, "read back")) << r.output;
    EXPECT_EQ(0u, CountOf(r.output, "Exception:")) << r.output;
    fs::remove_all(folder);
}

// A service file that is not one stops the run before the engine starts, naming the line.
TEST(GameCenterScene, ABrokenServiceFileIsRefusedWithItsLine)
{
    const fs::path folder = PlayerTestFolder("vexel_player_gamecenter_broken");
    const struct
    {
        const char* text;
        const char* reason;
    } cases[] = {
        {"player G:1 Ada\nleaderbord vexel.distance Distance\n", ":2: unknown entry \"leaderbord\""},
        {"achievement vexel.first_flight lots First flight\n", ":1: an achievement needs an identifier, its points (0 to 1000) and a title"},
        {"achievement vexel.first_flight 25\n", ":1: an achievement needs an identifier, its points (0 to 1000) and a title"},
        {"\n# fine\nsignin maybe\n", ":3: a sign-in is \"signs-in\" or \"refuses <error text>\""},
        {"player G:1\n", ":1: a player needs an identifier and an alias"},
        {"score vexel.distance G:2 many Bo\n", ":1: a score needs a leaderboard, a player identifier, a whole-number value and the player's alias"},
        {"score vexel.distance G:2 700\n", ":1: a score needs a leaderboard, a player identifier, a whole-number value and the player's alias"},
        // A word of the file reaches the log escaped: no terminal sequence or forged line.
        {"\x1b[2Jclear \x1b]0;title\x07\n", ":1: unknown entry \"\\x1B[2Jclear\""},
    };
    for (const auto& c : cases)
    {
        const fs::path service = WriteService(folder, c.text);
        const ChildProcessResult r = RunReporter(folder, service);
        EXPECT_EQ(2, r.status) << c.text << r.output;
        EXPECT_EQ(1u, CountOf(r.output, service.string() + c.reason)) << r.output;
        EXPECT_EQ(0u, CountOf(r.output, kGameCenterReporterLogPrefix)) << r.output;
        EXPECT_EQ(0u, CountOf(r.output, "\x1b")) << r.output;
    }
    const ChildProcessResult missing = RunReporter(folder, folder / "absent.txt");
    EXPECT_EQ(2, missing.status) << missing.output;
    EXPECT_EQ(1u, CountOf(missing.output, (folder / "absent.txt").string() + ": cannot be read")) << missing.output;
    fs::remove_all(folder);
}
#endif
