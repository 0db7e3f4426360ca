// vexel-player -virtual-clock 30 on the game's data, signed in, with one world of the player's own
// in the sandbox's worlds folder: the main menu's first entry opens the world selection on the
// built-in worlds, each logged by name as the platform lists it; its Back brings the menu back, whose
// second entry opens it on the player's own worlds, which lists the folder's world and the entry of a world still to be
// made; the details' "New world" row opens the name box (cancelled once); the screen's delete button
// asks, and yes removes the world file from the folder and the world from the list. The "New world"
// row again: the typed name's world is written and opens in the world editor, whose GUI takes the
// taps that leave it saving, and world selection comes back with the new world selected. The copy
// button's box, whose field takes the name typed on the on-screen keyboard, copies the new world;
// the copy is deleted. The worlds folder ends with the new world alone (its file, the picture and
// thumbnail the editor's save wrote) and the backup folder with the file the save replaced. The run
// logs no error. The card's arrows page through the built-in worlds.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "Game/Core/GameSession.h"
#include "Game/Menus/WorldSelectScreen.h"
#include "Game/World/Editor/WorldEditor.h"
#include "Game/World/Steps/GameRules.h"
#include "Game/World/WorldFiles.h"
#include "Game/World/WorldXmlNames.h"
#include "Tools/ContentBuilder/GameMainMenuContent.h"
#include "Tools/ContentBuilder/GameMenuContent.h"
#include "Tools/ContentBuilder/GameWorldSelectContent.h"
#include "tests/Player/Tests/EditorScript.h"
#include "tests/Player/Tests/GameCenterAccount.h"
#include "tests/Player/Tests/PlayerRun.h"
#include "tests/Player/Tests/WorldSelectScript.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
TEST(WorldSelectPlayer, TheWorldsAreListedByNameAndTypedNamesCreateEditCopyAndDeleteWorldFiles)
{
    using namespace GameWorldSelect;
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_world_select");
    std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
    const std::filesystem::path documents = folder / "Sandbox" / "Documents";
    const std::filesystem::path worlds = documents / kGameRootFolderName / kWorldsFolderName;
    std::filesystem::create_directories(worlds);
    std::ofstream(worlds / (std::string("Reef") + kWorldFileExtension)) << "<WorldDocument />\n";
    const float entryX = GameMainMenu::kColumnX;
    const int r0 = kWorldSelectReadyFrame;
    const int step = kMenuShownFrames;
    const float backY = kButtonsY - kRowStep * float(std::size(kButtons) - 1);
    std::string script = WorldSelectTap(r0, 1, entryX, GameMainMenu::kListY);                                          // built-in worlds
    script += WorldSelectTap(r0 + step, 2, kColumnX, backY);                                                           // back to the menu
    script += WorldSelectTap(r0 + 2 * step, 3, entryX, GameMainMenu::kListY - GameMainMenu::kEntryStep);               // the player's own
    script += WorldSelectTap(r0 + 3 * step, 4, kColumnX, kDetailsY);                                                   // the "New world" row
    script += BoxButtonTap(r0 + 4 * step, 1, 1);                                                                       // its cancel
    script += WorldSelectTap(r0 + 5 * step, 2, kColumnX, kButtonsY - kRowStep);                                        // delete Reef
    script += BoxButtonTap(r0 + 6 * step, 3, 0);                                                                       // yes
    // "New world" again: named, the world opens in the editor, which is left saving.
    const ScriptPart edit = EditNewWorldScript(r0 + 7 * step, "Lagoon", {});
    script += edit.text;
    int frame = edit.end;
    script += WorldSelectTap(frame, 3, kColumnX, kButtonsY);  // copy the new world
    script += WorldSelectTypeName(frame + step, 4, "Atoll");  // the copy, selected
    frame += 2 * step + 12;
    script += WorldSelectTap(frame, 1, kColumnX, kButtonsY - kRowStep);  // delete the copy
    script += BoxButtonTap(frame + step, 2, 0);                          // yes
    frame += 2 * step + 2;
    std::ofstream(folder / "input.txt") << script;
    const ChildProcessResult r = RunPlayer(folder, "-frames " + std::to_string(frame + 2) + " -virtual-clock 30 -gamecenter '" +
                                                       (folder / "gamecenter.txt").string() + "' -input '" + (folder / "input.txt").string() +
                                                       "' -datafolder '" + FixtureFolder("game") + "'");
    ASSERT_EQ(0, r.status) << r.output;
    std::vector<std::string> expected;
    for (int i = 0; i < WorldXml::kBuiltInWorldCount; ++i)
        if (i + 1 != WorldXml::kSharedStepWorldEntry)  // the shared step world (entries count from 1) is not listed
            expected.push_back(WorldXml::kBuiltInWorldIds[i]);
    expected.push_back("Reef");
    expected.push_back("");  // the entry standing for a world still to be made: no file name
    EXPECT_EQ(LinesWithPrefix(r.output, kWorldSelectListedMessage), expected) << r.output;
    EXPECT_EQ(CountOf(r.output, "MessageBox: New world | Name your new world"), 2u) << r.output;
    EXPECT_EQ(CountOf(r.output, "MessageBox: Delete world | Delete the world Reef and its picture?"), 1u) << r.output;
    EXPECT_EQ(CountOf(r.output, "MessageBox: Delete world | Delete the world Atoll and its picture?"), 1u) << r.output;
    EXPECT_EQ(LinesWithPrefix(r.output, kWorldSelectCreatedMessage), std::vector<std::string>{"Lagoon"}) << r.output;
    EXPECT_EQ(CountOf(r.output, kWorldSelectEditMessage), 1u) << "the new world opens in the editor\n" << r.output;
    EXPECT_EQ(CountOf(r.output, "WorldEditor: saving the world Lagoon into the folder " + worlds.string()), 1u) << "the exit's save\n" << r.output;
    EXPECT_EQ(LinesWithPrefix(r.output, kWorldSelectCopiedMessage), std::vector<std::string>{"Lagoon -> Atoll"}) << r.output;
    EXPECT_EQ(LinesWithPrefix(r.output, kWorldSelectDeletedMessage), (std::vector<std::string>{"Reef", "Atoll"})) << r.output;
    // What the folders hold afterwards: the new world alone, with the picture and thumbnail of the
    // editor's save, and the created file that save replaced as its first backup.
    const std::string lagoon = "Lagoon";
    EXPECT_EQ(PlayerFilesBelow(worlds), (std::vector<std::string>{lagoon + kWorldThumbnailExtension, lagoon + kWorldFileExtension,
                                                               lagoon + kEditorWorldThumbnailSuffix + kWorldThumbnailExtension}))
        << r.output;
    EXPECT_EQ(PlayerFilesBelow(documents / (std::string(kGameRootFolderName) + kWorldBackupFolderName)),
              std::vector<std::string>{std::string(kWorldsFolderName) + "/" + lagoon + kWorldBackupSuffix1 + kWorldFileExtension})
        << r.output;
    EXPECT_EQ(ErrorLines(r.output), "") << r.output;
    EXPECT_EQ(CountOf(r.output, "no such world list"), 0u) << r.output;
}

// The arrows beside the card page through the built-in worlds: the selection opens on the first,
// ">" turns to each next one in the platform's order down to the last, where the arrow is hidden
// and a tap on its place changes nothing, and "<" turns back one.
TEST(WorldSelectPlayer, TheArrowsPageThroughEveryBuiltInWorld)
{
    using namespace GameWorldSelect;
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_world_pages");
    std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
    std::vector<std::string> worlds;
    for (int i = 0; i < WorldXml::kBuiltInWorldCount; ++i)
        if (i + 1 != WorldXml::kSharedStepWorldEntry)
            worlds.push_back(WorldXml::kBuiltInWorldIds[i]);
    constexpr int kTapFrames = 10;
    int frame = kWorldSelectReadyFrame;
    std::string script = WorldSelectTap(frame, 1, GameMainMenu::kColumnX, GameMainMenu::kListY);
    frame += kMenuShownFrames;
    for (size_t i = 0; i < worlds.size(); ++i, frame += kTapFrames)
        script += WorldSelectTap(frame, 2, kArrowX, kCardsY);
    script += WorldSelectTap(frame, 3, -kArrowX, kCardsY);
    frame += kTapFrames;
    std::ofstream(folder / "input.txt") << script;
    const ChildProcessResult r = RunPlayer(folder, "-frames " + std::to_string(frame) + " -virtual-clock 30 -gamecenter '" + (folder / "gamecenter.txt").string() +
                                                       "' -input '" + (folder / "input.txt").string() + "' -datafolder '" + FixtureFolder("game") + "'");
    ASSERT_EQ(0, r.status) << r.output;
    std::vector<std::string> expected = worlds;
    expected.push_back(worlds[worlds.size() - 2]);
    EXPECT_EQ(LinesWithPrefix(r.output, kWorldSelectShowingMessage), expected) << r.output;
    EXPECT_EQ(ErrorLines(r.output), "") << r.output;
}
#endif
