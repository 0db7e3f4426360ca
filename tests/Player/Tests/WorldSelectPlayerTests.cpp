// vexel-player -virtual-clock 30 on the game's data, signed in, with one world of the player's own
// in the sandbox's worlds folder: the main menu's first entry opens the world selection on the
// built-in worlds, each logged by name as the platform lists it; its second entry switches it to
// the player's own worlds, which lists the folder's world; the screen's delete button asks, and yes
// removes the world file from the folder and the world from the list. The copy button's box, whose
// field takes the name typed on the on-screen keyboard, copies the world; the copy is deleted,
// then the original. The details' "New world" row opens the name box: the typed name's world is
// written and opens in the world editor, so the folder ends with that world only. The run logs no
// error.
#include <gtest/gtest.h>
#include <algorithm>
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
    // The message box's name field, below its prompt.
    constexpr float kBoxFieldY = -30.0f;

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

    // A tap on the box's name field, the text typed on the keyboard it opens and the keyboard's
    // return, then the box's OK.
    std::string WorldSelectTypeName(int frame, int finger, const std::string& name)
    {
        return WorldSelectTap(frame, finger, 0.0f, kBoxFieldY) + std::to_string(frame + 4) + " keyboard type " + name + "\n" + std::to_string(frame + 6) +
               " keyboard return\n" + WorldSelectTap(frame + 10, finger + 1, GameMenu::kBoxButtonsX, GameMenu::kBoxButtonsY);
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

TEST(WorldSelectPlayer, TheWorldsAreListedByNameAndTypedNamesCopyCreateAndDeleteWorldFiles)
{
    using namespace GameWorldSelect;
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_world_select");
    std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
    const std::filesystem::path worlds = folder / "Sandbox" / "Documents" / "VexelGame" / "Worlds";
    std::filesystem::create_directories(worlds);
    std::ofstream(worlds / (std::string("Reef") + kWorldFileExtension)) << "<WorldDocument />\n";
    const float entryX = GameMainMenu::kColumnX;
    const int r0 = kWorldSelectReadyFrame;
    std::string script = WorldSelectTap(r0, 1, entryX, GameMainMenu::kListY);                                 // built-in worlds
    script += WorldSelectTap(r0 + 15, 2, entryX, GameMainMenu::kListY - GameMainMenu::kEntryStep);            // the player's own
    script += WorldSelectTap(r0 + 30, 3, kColumnX, kDetailsY);                                                // the "New world" row
    script += WorldSelectTap(r0 + 40, 4, GameMenu::kBoxButtonsX + GameMenu::kBoxButtonCell, GameMenu::kBoxButtonsY);  // its cancel
    script += WorldSelectTap(r0 + 50, 1, kColumnX, kButtonsY);                                                // copy Reef
    script += WorldSelectTypeName(r0 + 60, 2, "Atoll");                                                       // the copy, selected
    script += WorldSelectTap(r0 + 85, 4, kColumnX, kButtonsY - kRowStep);                                     // delete the copy
    script += WorldSelectTap(r0 + 95, 5, GameMenu::kBoxButtonsX, GameMenu::kBoxButtonsY);                    // yes
    script += WorldSelectTap(r0 + 110, 6, kColumnX, kButtonsY - kRowStep);                                    // delete Reef
    script += WorldSelectTap(r0 + 120, 1, GameMenu::kBoxButtonsX, GameMenu::kBoxButtonsY);                   // yes
    script += WorldSelectTap(r0 + 135, 2, kColumnX, kDetailsY);                                               // "New world" again
    script += WorldSelectTypeName(r0 + 145, 3, "Lagoon");                                                     // named: the editor opens
    std::ofstream(folder / "input.txt") << script;
    const ChildProcessResult r = RunPlayer(folder, "-frames " + std::to_string(r0 + 175) + " -virtual-clock 30 -gamecenter '" +
                                                       (folder / "gamecenter.txt").string() + "' -input '" + (folder / "input.txt").string() +
                                                       "' -datafolder '" + FixtureFolder("game") + "'");
    ASSERT_EQ(0, r.status) << r.output;
    std::vector<std::string> expected;
    for (int i = 0; i < WorldXml::kBuiltInWorldCount; ++i)
        if (i + 1 != WorldXml::kSharedStepWorldEntry)  // the shared step world (entries count from 1) is not listed
            expected.push_back(WorldXml::kBuiltInWorldIds[i]);
    expected.push_back("Reef");
    EXPECT_EQ(LinesWithPrefix(r.output, kWorldSelectListedMessage), expected) << r.output;
    EXPECT_EQ(CountOf(r.output, "MessageBox: New world | Name your new world"), 2u) << r.output;
    EXPECT_EQ(CountOf(r.output, "MessageBox: Delete world | Delete the world Atoll and its picture?"), 1u) << r.output;
    EXPECT_EQ(CountOf(r.output, "MessageBox: Delete world | Delete the world Reef and its picture?"), 1u) << r.output;
    EXPECT_EQ(LinesWithPrefix(r.output, kWorldSelectCopiedMessage), std::vector<std::string>{"Reef -> Atoll"}) << r.output;
    EXPECT_EQ(LinesWithPrefix(r.output, kWorldSelectDeletedMessage), (std::vector<std::string>{"Atoll", "Reef"})) << r.output;
    EXPECT_EQ(LinesWithPrefix(r.output, kWorldSelectCreatedMessage), std::vector<std::string>{"Lagoon"}) << r.output;
    EXPECT_EQ(CountOf(r.output, kWorldSelectEditMessage), 1u) << "the new world opens in the editor\n" << r.output;
    // What the folder holds afterwards, relative to it: the new world alone (the editor has not
    // saved it yet, so it has no backup).
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(worlds))
        if (entry.is_regular_file())
            files.push_back(std::filesystem::relative(entry.path(), worlds).generic_string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, std::vector<std::string>{std::string("Lagoon") + kWorldFileExtension}) << r.output;
    EXPECT_EQ(WorldSelectErrorLines(r.output), "") << r.output;
}
#endif
