// vexel-player on the "game-probe" data under the virtual clock: the script "Driven.GameProbe" goes
// through the game's script assembly (the seeded source, the XML node parser on the data's text
// asset, JSON, a task chain with a subtask and a delay timer) and logs each answer; the lines are
// exactly the expected ones, the delay ends on the same frame, nothing is unresolved and nothing
// else is logged.
#include <gtest/gtest.h>
#include "tests/Player/Tests/PlayerRun.h"
#include <charconv>
#include <sstream>
#include <string>
#include <vector>
#include "Tools/VexelPlayer/GameProbe.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/PlainSubtractive.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    std::string ProbeShortestText(float value)
    {
        char text[32];
        const auto result = std::to_chars(text, text + sizeof(text), value);
        return std::string(text, result.ptr);
    }

    // The draws of the published generator for the probe's seed, as the probe prints them.
    std::string ProbeDrawLine()
    {
        ClassLibraryTests::PlainSubtractive plain(kGameProbeSeed);
        std::string ranges, ints;
        for (int i = 0; i < 3; ++i)
            ranges += (i > 0 ? ", " : "") + ProbeShortestText(0.0f + 10.0f * float(plain.Sample()));
        for (int i = 0; i < 3; ++i)
            ints += (i > 0 ? ", " : "") + std::to_string(plain.Next(0, 100));
        return "seed " + std::to_string(kGameProbeSeed) + " Range(0, 10) " + ranges + "; RangeInt(0, 100) " + ints + "; 6 draws";
    }

    std::vector<std::string> GameProbeExpectedLines()
    {
        return {
            ProbeDrawLine(),
            // The unquoted version's value is dropped, as the forgiving reader does.
            "texts>0>@language = English, texts>0>@version = ",
            "texts>0>text holds 3 nodes",
            "texts>0>text>0 title = \"Vexel Run\"",
            "texts>0>text>1 start = \"Press <Start>\"",
            "texts>0>text>2 empty = \"\", shown",
            // 1e5 is the double 100000; the optional comma is written.
            R"(JSON written again {"world":"Mesa","best":100000,"ratio":0.25,"laps":[3,4],"ok":true,"note":"tab\t\u00e9"})",
            "tasks started at frame +0",
            "task main step 1 at frame +1",
            "task main step 2 at frame +2",
            "task sub step 1 at frame +4",
            "task sub finished, stopped False at frame +5",
            "task main finished, stopped False at frame +5",
            // 0.5 seconds at 30 frames a second.
            "task delay finished, stopped True at frame +15",
            "done",
        };
    }
}

TEST(GameProbe, TheGameImageAnswersTheProbeFrameByFrame)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_game_probe");
    const ChildProcessResult r = RunPlayer(folder, "-frames 30 -virtual-clock 30 -batchmode -datafolder '" + FixtureFolder("game-probe") + "'");
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ(LinesWithPrefix(r.output, kGameProbeLogPrefix), GameProbeExpectedLines()) << r.output;
    EXPECT_EQ(0u, CountOf(r.output, "MissingMethodException")) << r.output;
    EXPECT_EQ(0u, CountOf(r.output, "Unhandled managed exception")) << r.output;
    // Every message logged is the probe's (each ends with its "(Filename: ...)" line): no error, no
    // warning.
    EXPECT_EQ(CountOf(r.output, "(Filename: "), GameProbeExpectedLines().size()) << r.output;
    EXPECT_EQ(ErrorLines(r.output), "") << r.output;
}
#endif
