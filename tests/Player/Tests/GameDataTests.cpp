// vexel-player on the game's own data ("game") under the virtual clock: the game session starts on
// level0, finds the menu root by its name, registers the save keys and loads the English text table
// the builder wrote from the game's key table, and the log holds nothing else that speaks of a
// problem (beside the input-binding probe's line a frame and the world probe's line a built-in
// world); with an input script holding the hidden key sequence the session answers once, and a
// broken sequence gets no answer. The world probe loads every built-in world through the game's
// world files from the data's text assets, with the pattern and definition counts the builder
// generated. The sky probe brings the sky up once and logs no more without its run key.
#include <gtest/gtest.h>
#include "tests/Player/Tests/PlayerRun.h"
#include <fstream>
#include <sstream>
#include <string>
#include <pugixml.hpp>
#include "Game/Core/GameSession.h"
#include "Game/Core/TextKeys.h"
#include "Game/Core/TextTable.h"
#include "Game/World/WorldFiles.h"
#include "Game/World/WorldXmlNames.h"
#include "Tools/ContentBuilder/BuiltInWorldXml.h"
#include "Tools/VexelPlayer/InputBinderProbe.h"
#include "Tools/VexelPlayer/SkyProbe.h"
#include "Tools/VexelPlayer/WorldProbe.h"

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

    ChildProcessResult RunGameData(const char* folderName, const std::string& keys, int frames = 60)
    {
        const std::filesystem::path folder = PlayerTestFolder(folderName);
        std::string input;
        if (!keys.empty())
        {
            std::ofstream(folder / "keys.txt") << GameKeyScript(keys);
            input = "-input '" + (folder / "keys.txt").string() + "' ";
        }
        return RunPlayer(folder, "-frames " + std::to_string(frames) + " -virtual-clock 30 -batchmode " + input + "-datafolder '" + FixtureFolder("game") + "'");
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
        // The world probe: a loading line of the world files and one of its own per built-in world.
        const size_t worldLines = CountOf(r.output, kWorldLoadingBuiltInMessage) + CountOf(r.output, kWorldProbeLogPrefix);
        EXPECT_EQ(worldLines, 2u * WorldXml::kBuiltInWorldCount) << r.output;
        // The sky probe brings the sky up once and, with no run started, logs nothing more.
        const size_t skyLines = CountOf(r.output, kSkyProbeLogPrefix);
        EXPECT_EQ(1u, CountOf(r.output, std::string(kSkyProbeLogPrefix) + "sky up")) << r.output;
        EXPECT_EQ(1u, skyLines) << r.output;
        // The platform services sign in once: the start, the answer, the ready state and the
        // achievement table's two lines.
        const size_t servicesLines = CountOf(r.output, "IosPlatformServices: ");
        EXPECT_EQ(1u, CountOf(r.output, "IosPlatformServices: ready state True\n")) << r.output;
        EXPECT_EQ(5u, servicesLines) << r.output;
        EXPECT_EQ(CountOf(r.output, "(Filename: "), 3u + answers + probeLines + worldLines + skyLines + servicesLines) << r.output;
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

TEST(GameData, TheWorldProbeLoadsEveryBuiltInWorldWithTheCountsTheBuilderWrote)
{
    const ChildProcessResult r = RunGameData("vexel_player_game_worlds", "", 5);
    ASSERT_EQ(0, r.status) << r.output;
    // The counts come from the builder's own documents, read here with pugixml.
    const std::vector<BuiltInWorldText> worlds = BuiltInWorldDocuments();
    ASSERT_EQ(worlds.size(), size_t(WorldXml::kBuiltInWorldCount));
    for (const BuiltInWorldText& world : worlds)
    {
        SCOPED_TRACE(world.name);
        pugi::xml_document document;
        ASSERT_TRUE(document.load_buffer(world.xml.data(), world.xml.size()));
        const pugi::xml_node data = document.child(WorldXml::kWorldDocument).child(WorldXml::kWorld);
        const auto count = [](pugi::xml_node parent, const char* name) {
            const auto children = parent.children(name);
            return std::distance(children.begin(), children.end());
        };
        const auto patterns = count(data.child(WorldXml::kPatterns).child(WorldXml::kItems), WorldXml::kPatternData);
        const auto definitions = count(data.child(WorldXml::kObjects), WorldXml::kWorldObjectDef);
        // Every world but the shared step world has patterns: the lines are not all of empty worlds.
        EXPECT_EQ(patterns == 0, world.name == WorldXml::kBuiltInWorldIds[WorldXml::kSharedStepWorldEntry - 1]);
        const std::string line = std::string(kWorldProbeLogPrefix) + world.name + " patterns " + std::to_string(patterns) + " definitions " +
                                 std::to_string(definitions) + "\n";
        EXPECT_EQ(1u, CountOf(r.output, line)) << r.output;
        EXPECT_EQ(1u, CountOf(r.output, kWorldLoadingBuiltInMessage + world.name + "\n")) << r.output;
    }
    EXPECT_EQ(0u, CountOf(r.output, " not loaded")) << r.output;
    EXPECT_EQ(GameDataErrorLines(r.output), "") << r.output;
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
