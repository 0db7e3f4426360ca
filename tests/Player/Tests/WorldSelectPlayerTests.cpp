// vexel-player -virtual-clock 30 on the game's data, signed in, with one world of the player's own
// in the sandbox's worlds folder: the main menu's first entry opens the world selection on the
// built-in worlds, each logged by name as the platform lists it; its second entry switches it to
// the player's own worlds, which lists the folder's world; the details' "New world" row opens the
// name box; the screen's delete button asks, and yes removes the world file from the folder and
// the world from the list. The run logs no error.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "Game/Menus/WorldSelectScreen.h"
#include "Game/World/Steps/GameRules.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/ContentBuilder/GameMainMenuContent.h"
#include "Tools/ContentBuilder/GameMenuContent.h"
#include "Tools/ContentBuilder/GameWorldSelectContent.h"
#include "tests/Player/Tests/GameCenterAccount.h"
#include "tests/Player/Tests/PlayerRun.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    // The menu is ready on frame 121 of a 30-frame-a-second run.
    constexpr int kWorldSelectReadyFrame = 130;

    // A point of the menu panel (units are pixels, y up from the screen's centre) as the input
    // script's point of the main view (y down from its top left corner).
    std::string WorldSelectTouchAt(float x, float y)
    {
        const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
        char text[64];
        std::snprintf(text, sizeof(text), "%.2f %.2f", double(screen.widthPoints * 0.5f + x / screen.scale),
                      double(screen.heightPoints * 0.5f - y / screen.scale));
        return text;
    }

    std::string WorldSelectTap(int frame, int finger, float x, float y)
    {
        return std::to_string(frame) + " touch " + std::to_string(finger) + " began " + WorldSelectTouchAt(x, y) + "\n" + std::to_string(frame + 2) + " touch " +
               std::to_string(finger) + " ended\n";
    }

    std::string WorldSelectErrorLines(const std::string& output)
    {
        std::string problems;
        for (const std::string& line : LinesWithPrefix(output, ""))
            if (line.find("GL_") == std::string::npos &&
                (line.find("rror") != std::string::npos || line.find("ailed") != std::string::npos || line.find("Exception") != std::string::npos ||
                 line.find("no such world list") != std::string::npos))
                problems += line + "\n";
        return problems;
    }
}

TEST(WorldSelectPlayer, TheBuiltInAndOwnWorldsAreListedByNameAndADeleteRemovesTheWorldFile)
{
    using namespace GameWorldSelect;
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_world_select");
    std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
    const std::filesystem::path worlds = folder / "Sandbox" / "Documents" / "VexelGame" / "Worlds";
    std::filesystem::create_directories(worlds);
    std::ofstream(worlds / (std::string("Reef") + kWorldFileExtension)) << "<WorldDocument />\n";
    const float entryX = GameMainMenu::kColumnX;
    std::string script = WorldSelectTap(kWorldSelectReadyFrame, 1, entryX, GameMainMenu::kListY);                                       // built-in worlds
    script += WorldSelectTap(kWorldSelectReadyFrame + 15, 2, entryX, GameMainMenu::kListY - GameMainMenu::kEntryStep);                  // the player's own
    script += WorldSelectTap(kWorldSelectReadyFrame + 30, 3, kColumnX, kDetailsY);                                                      // the "New world" row
    script += WorldSelectTap(kWorldSelectReadyFrame + 40, 4, GameMenu::kBoxButtonsX + GameMenu::kBoxButtonCell, GameMenu::kBoxButtonsY);  // its cancel
    script += WorldSelectTap(kWorldSelectReadyFrame + 50, 5, kColumnX, kButtonsY - kRowStep);                                           // delete
    script += WorldSelectTap(kWorldSelectReadyFrame + 60, 6, GameMenu::kBoxButtonsX, GameMenu::kBoxButtonsY);                          // yes
    std::ofstream(folder / "input.txt") << script;
    const ChildProcessResult r = RunPlayer(folder, "-frames " + std::to_string(kWorldSelectReadyFrame + 75) + " -virtual-clock 30 -gamecenter '" +
                                                       (folder / "gamecenter.txt").string() + "' -input '" + (folder / "input.txt").string() +
                                                       "' -datafolder '" + FixtureFolder("game") + "'");
    ASSERT_EQ(0, r.status) << r.output;
    std::vector<std::string> expected;
    for (int i = 0; i < WorldXml::kBuiltInWorldCount; ++i)
        if (i + 1 != WorldXml::kSharedStepWorldEntry)  // the shared step world (entries count from 1) is not listed
            expected.push_back(WorldXml::kBuiltInWorldIds[i]);
    expected.push_back("Reef");
    EXPECT_EQ(LinesWithPrefix(r.output, kWorldSelectListedMessage), expected) << r.output;
    EXPECT_EQ(CountOf(r.output, "MessageBox: New world | Name your new world"), 1u) << r.output;
    EXPECT_EQ(CountOf(r.output, "MessageBox: Delete world | Delete the world Reef and its picture?"), 1u) << r.output;
    EXPECT_EQ(LinesWithPrefix(r.output, kWorldSelectDeletedMessage), std::vector<std::string>{"Reef"}) << r.output;
    EXPECT_FALSE(std::filesystem::exists(worlds / (std::string("Reef") + kWorldFileExtension)));
    EXPECT_EQ(WorldSelectErrorLines(r.output), "") << r.output;
}
#endif
