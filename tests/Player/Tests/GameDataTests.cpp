// vexel-player on the game's own data ("game") under the virtual clock: the game session starts on
// level0, finds the menu root by its name, registers the save keys and loads the English text table
// the builder wrote from the game's key table, and the log holds nothing else that speaks of a
// problem (beside the input-binding probe's line a frame); with an input script holding the hidden
// key sequence the session answers once, and a broken sequence gets no answer.
#include <gtest/gtest.h>
#include "tests/Player/Tests/PlayerRun.h"
#include <fstream>
#include <sstream>
#include <string>
#include "Game/Core/GameSession.h"
#include "Game/Core/TextKeys.h"
#include "Game/Core/TextTable.h"
#include "Tools/VexelPlayer/InputBinderProbe.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    // One key a frame from frame 10: down on one frame, up on the next.
    std::string GameKeyScript(const std::string& keys)
    {
        std::string script = "# The keys, one a frame.\n";
        int frame = 10;
        for (char key : keys)
        {
            script += std::to_string(frame++) + " key " + std::to_string(int(key)) + " down\n";
            script += std::to_string(frame++) + " key " + std::to_string(int(key)) + " up\n";
        }
        return script;
    }

    ChildProcessResult RunGameData(const char* folderName, const std::string& keys)
    {
        const std::filesystem::path folder = PlayerTestFolder(folderName);
        std::string input;
        if (!keys.empty())
        {
            std::ofstream(folder / "keys.txt") << GameKeyScript(keys);
            input = "-input '" + (folder / "keys.txt").string() + "' ";
        }
        return RunPlayer(folder, "-frames 60 -virtual-clock 30 -batchmode " + input + "-datafolder '" + FixtureFolder("game") + "'");
    }

    // The lines naming an error or a failure, the driver's extension list aside.
    std::string GameDataErrorLines(const std::string& output)
    {
        std::istringstream lines(output);
        std::string found;
        for (std::string line; std::getline(lines, line);)
            if (line.find("GL_") == std::string::npos && (line.find("rror") != std::string::npos || line.find("ailed") != std::string::npos))
                found += line + "\n";
        return found;
    }

    // Every message logged is one of the session's start-up lines (each message ends with its
    // "(Filename: ...)" line), plus the answers.
    void ExpectOnlyStartUpMessages(const ChildProcessResult& r, size_t answers)
    {
        EXPECT_EQ(1u, CountOf(r.output, kSessionStartedMessage)) << r.output;
        EXPECT_EQ(1u, CountOf(r.output, "SaveData: registered keys: 20\n")) << r.output;
        EXPECT_EQ(1u, CountOf(r.output, kTextTableLoadedMessage + std::to_string(std::size(kGameTexts)) + "\n")) << r.output;
        // The input-binding probe on level0 logs one line a frame of its own.
        const size_t probeLines = CountOf(r.output, kInputBinderProbeLogPrefix);
        EXPECT_GE(probeLines, 60u) << r.output;
        EXPECT_EQ(CountOf(r.output, "(Filename: "), 3u + answers + probeLines) << r.output;
        EXPECT_EQ(GameDataErrorLines(r.output), "") << r.output;
        EXPECT_EQ(0u, CountOf(r.output, "MissingMethodException")) << r.output;
    }
}

TEST(GameData, TheSessionStartsFindsTheMenuRootAndLoadsTheTextTableCleanly)
{
    const ChildProcessResult r = RunGameData("vexel_player_game_data", "");
    ASSERT_EQ(0, r.status) << r.output;
    // No warning that the menu root is missing, no error, nothing unresolved.
    ExpectOnlyStartUpMessages(r, 0);
}

TEST(GameData, TheHiddenKeySequenceInTheInputIsAnsweredOnce)
{
    struct Case
    {
        const char* folder;
        std::string keys;
        size_t answers;
    };
    const std::string sequence = {char(kKeySequence[0]), char(kKeySequence[1]), char(kKeySequence[2]), char(kKeySequence[3])};
    const Case cases[] = {
        {"vexel_player_game_sequence", sequence, 1},
        // A wrong key in the middle restarts it: the rest alone is not the sequence.
        {"vexel_player_game_broken_sequence", sequence.substr(0, 2) + "x" + sequence.substr(2), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.keys);
        const ChildProcessResult r = RunGameData(c.folder, c.keys);
        ASSERT_EQ(0, r.status) << r.output;
        EXPECT_EQ(c.answers, CountOf(r.output, kKeySequenceMenuMessage)) << r.output;
        EXPECT_EQ(0u, CountOf(r.output, kKeySequenceRunMessage)) << r.output;
        ExpectOnlyStartUpMessages(r, c.answers);
    }
}
#endif
