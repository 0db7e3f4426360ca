// vexel-player -virtual-clock 30 on the game's data, signed in, as a player makes a world of their
// own: from the ready main menu the script (EditedWorldScript) makes a new world in world selection,
// which opens it in the world editor; there it adds an object, places it with touches on board
// cells computed from the editor's view, leaves the editor saving and quits from the main menu. The
// saved world file is the committed expected text (the game tests load and save that text back byte
// for byte), naming the new object and the touched cells. A second run on the same sandbox lists
// the world among the player's own and flies it from world selection, its placed objects built.
// Neither run logs an error.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>
#include "Game/Core/GameSession.h"
#include "Game/Core/PatternGrid.h"
#include "Game/Menus/WorldSelectScreen.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Editor/WorldEditor.h"
#include "Game/World/Steps/GameRules.h"
#include "Game/World/WorldXmlNames.h"
#include "Tools/ContentBuilder/GameMainMenuContent.h"
#include "Tools/ContentBuilder/GameWorldSelectContent.h"
#include "tests/Player/Tests/EditorScript.h"
#include "tests/Player/Tests/GameCenterAccount.h"
#include "tests/Player/Tests/PlayerRun.h"
#include "tests/Player/Tests/WorldSelectScript.h"

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_PLAYER_TEST_DATA_DIR)
namespace
{
    namespace fs = std::filesystem;

    // The second run flies the world this long after its play button.
    constexpr int kFlightFrames = 90;

    std::string FileBytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A world file's pattern cells as (grid index, object index), in file order.
    std::vector<std::pair<int, int>> FileCells(const std::string& xml)
    {
        std::vector<std::pair<int, int>> cells;
        const std::string loc = std::string(" ") + WorldXml::kLoc + "=\"", kind = std::string(" ") + WorldXml::kClass + "=\"";
        for (size_t at = xml.find("<PatternCell"); at != std::string::npos; at = xml.find("<PatternCell", at + 1))
        {
            const std::string element = xml.substr(at, xml.find('>', at) - at);
            const size_t i = element.find(loc), o = element.find(kind);
            cells.emplace_back(i != std::string::npos ? std::stoi(element.substr(i + loc.size())) : -1,
                               o != std::string::npos ? std::stoi(element.substr(o + kind.size())) : -1);
        }
        return cells;
    }

    std::string RunArguments(const fs::path& folder, int frames)
    {
        return "-frames " + std::to_string(frames) + " -virtual-clock 30 -gamecenter '" + (folder / "gamecenter.txt").string() + "' -input '" +
               (folder / "input.txt").string() + "' -datafolder '" + FixtureFolder("game") + "'";
    }
}

TEST(EditedWorldPlayer, AWorldMadeAndEditedWithTouchesIsSavedAsExpectedAndFliesInTheNextRun)
{
    const fs::path folder = PlayerTestFolder("vexel_player_edited_world");
    std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
    const fs::path worlds = folder / "Sandbox" / "Documents" / kGameRootFolderName / kWorldsFolderName;

    // The first run makes, edits and saves the world, then quits.
    const ScriptPart edit = EditedWorldScript(kWorldSelectReadyFrame);
    std::ofstream(folder / "input.txt") << edit.text;
    const int frames = edit.end + 30;
    const ChildProcessResult first = RunPlayer(folder, RunArguments(folder, frames));
    ASSERT_EQ(0, first.status) << first.output;
    EXPECT_EQ(ErrorLines(first.output), "") << first.output;
    EXPECT_EQ(LinesWithPrefix(first.output, kWorldSelectCreatedMessage), std::vector<std::string>{kEditedWorldName}) << first.output;
    EXPECT_EQ(CountOf(first.output, "WorldEditor: saving the world " + std::string(kEditedWorldName) + " into the folder " + worlds.string()), 1u)
        << first.output;
    // The main menu's quit ended the run before its last frame.
    EXPECT_EQ(CountOf(first.output, "player: " + std::to_string(frames) + " presented frames"), 0u) << first.output;
    EXPECT_EQ(CountOf(first.output, "applicationWillTerminate"), 1u) << first.output;

    // The saved file: the committed text, which names the new object by its default name and holds
    // one cell of it (object 0) per touched cell.
    const std::string saved = FileBytes(worlds / (std::string(kEditedWorldName) + kWorldFileExtension));
    const std::string expected = FileBytes(fs::path(VEXEL_PLAYER_TEST_DATA_DIR) / "EditedWorld.xml");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(saved, expected) << first.output;
    std::vector<std::pair<int, int>> touched;
    for (int cell : kEditedWorldCells)
        touched.emplace_back(cell, 0);
    EXPECT_EQ(FileCells(expected), touched);
    EXPECT_NE(expected.find(std::string(" id=\"") + kEditorDefaultObjectName + " 1\""), std::string::npos) << expected;

    // The second run, on the same sandbox, lists the world among the player's own and plays it.
    std::string script = WorldSelectTap(kWorldSelectReadyFrame, 1, GameMainMenu::kColumnX, GameMainMenu::kListY - GameMainMenu::kEntryStep);
    const int play = kWorldSelectReadyFrame + kMenuShownFrames;
    script += WorldSelectTap(play, 2, GameWorldSelect::kColumnX, GameWorldSelect::kButtonsY - 2.0f * GameWorldSelect::kRowStep);
    std::ofstream(folder / "input.txt") << script;
    const ChildProcessResult second = RunPlayer(folder, RunArguments(folder, play + kFlightFrames));
    ASSERT_EQ(0, second.status) << second.output;
    EXPECT_EQ(ErrorLines(second.output), "") << second.output;
    // The world, then the entry standing for a world still to be made (no file name).
    EXPECT_EQ(LinesWithPrefix(second.output, kWorldSelectListedMessage), (std::vector<std::string>{kEditedWorldName, ""})) << second.output;
    EXPECT_EQ(CountOf(second.output, kLoadedMessage), 1u) << second.output;
    EXPECT_EQ(CountOf(second.output, kCraftSetupMessage), 1u) << second.output;
    EXPECT_EQ(CountOf(second.output, kPatternUnbuiltDefinitionMessage), 0u) << "the placed object is built for the run\n" << second.output;
    fs::remove_all(folder);
}
#endif
