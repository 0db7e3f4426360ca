// vexel-player -virtual-clock 30 on the game's data, signed in, with a world of the player's own in
// the sandbox: the committed text (Data/EditedWorld.xml) that the game's scripted run
// (GameRunPlayer) writes when its editor script (EditedWorldScript) makes the world, places its one
// new object with touches on board cells computed from the editor's view and saves it; the game
// tests load and save that text back byte for byte. The text names the new object by its default
// name and holds one cell of it per touched cell. The run lists the world among the player's own
// and flies it from world selection, its placed objects built, without an error line.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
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

    // The run flies the world this long after its play button.
    constexpr int kFlightFrames = 90;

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

TEST(EditedWorldPlayer, TheEditedWorldIsListedAmongThePlayersOwnAndFlies)
{
    const fs::path folder = PlayerTestFolder("vexel_player_edited_world");
    std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
    const fs::path worlds = folder / "Sandbox" / "Documents" / kGameRootFolderName / kWorldsFolderName;

    // The world as the editor saves it: the new object by its default name, one cell of it
    // (object 0) per touched cell.
    const std::string expected = PlayerFileBytes(fs::path(VEXEL_PLAYER_TEST_DATA_DIR) / "EditedWorld.xml");
    ASSERT_FALSE(expected.empty());
    std::vector<std::pair<int, int>> touched;
    for (int cell : kEditedWorldCells)
        touched.emplace_back(cell, 0);
    EXPECT_EQ(FileCells(expected), touched);
    EXPECT_NE(expected.find(std::string(" id=\"") + kEditorDefaultObjectName + " 1\""), std::string::npos) << expected;
    fs::create_directories(worlds);
    std::ofstream(worlds / (std::string(kEditedWorldName) + kWorldFileExtension), std::ios::binary) << expected;

    // The run lists the world among the player's own and plays it.
    std::string script = WorldSelectTap(kWorldSelectReadyFrame, 1, GameMainMenu::kColumnX, GameMainMenu::kListY - GameMainMenu::kEntryStep);
    const int play = kWorldSelectReadyFrame + kMenuShownFrames;
    script += WorldSelectTap(play, 2, GameWorldSelect::kColumnX, GameWorldSelect::kButtonsY - 2.0f * GameWorldSelect::kRowStep);
    std::ofstream(folder / "input.txt") << script;
    const ChildProcessResult run = RunPlayer(folder, RunArguments(folder, play + kFlightFrames));
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_EQ(ErrorLines(run.output), "") << run.output;
    // The world, then the entry standing for a world still to be made (no file name).
    EXPECT_EQ(LinesWithPrefix(run.output, kWorldSelectListedMessage), (std::vector<std::string>{kEditedWorldName, ""})) << run.output;
    EXPECT_EQ(CountOf(run.output, kLoadedMessage), 1u) << run.output;
    EXPECT_EQ(CountOf(run.output, kCraftSetupMessage), 1u) << run.output;
    EXPECT_EQ(CountOf(run.output, kPatternUnbuiltDefinitionMessage), 0u) << "the placed object is built for the run\n" << run.output;
    fs::remove_all(folder);
}
#endif
