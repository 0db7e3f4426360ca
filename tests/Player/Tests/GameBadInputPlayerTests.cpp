// vexel-player -virtual-clock 30 on the game's data ("game") with damaged files in the sandbox: a
// save file cut in the middle of an entry (Data/TruncatedSave.xml, the first half of a save the
// game wrote) and a world of the player's own cut in the middle of an element. The start-up still
// reaches the main menu: the save is set aside as "<name>.bad", byte for byte what it was, and the
// session goes on with the defaults (saved whole beside it once the editor's first-run tip is shown). The main menu's second entry opens the world selection
// on the player's own worlds (it replaces the menu), which lists the broken world and selects it; the details' "Edit
// world" row then fails to open it in the editor, which shows the message box saying so and closes
// the editor without saving. The world file is left byte for byte as it was, and nothing is written
// beside it. Played from the world selection instead, the cut world's loading box goes, the box
// saying it could not be opened comes up and the game stays in the menus.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Game/Core/GameSession.h"
#include "Game/Core/SaveData.h"
#include "Game/Menus/WorldSelectScreen.h"
#include "Game/Services/IosPlatformServices.h"
#include "Game/Services/IosPlatformServicesSave.h"
#include "Game/World/Steps/GameRules.h"
#include "Game/World/WorldFiles.h"
#include "Tools/ContentBuilder/BuiltInWorldXml.h"
#include "Tools/ContentBuilder/GameMainMenuContent.h"
#include "Tools/ContentBuilder/GameWorldSelectContent.h"
#include "tests/Player/Tests/GameCenterAccount.h"
#include "tests/Player/Tests/MenuFrame.h"
#include "tests/Player/Tests/PlayerRun.h"

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_PLAYER_TEST_DATA_DIR)
namespace
{
    namespace fs = std::filesystem;

    // The menu is ready on frame 121 of a 30-frame-a-second run.
    constexpr int kBadInputMenuFrame = 130;
    constexpr const char* kBadInputWorldName = "Broken";

    std::vector<std::string> BadInputFilesIn(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                names.push_back(fs::relative(entry.path(), folder).generic_string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The run from the main menu: the world selection, the player's own worlds (the broken world
    // selected), then a tap at the point of the world selection's panel, for the given frames.
    ChildProcessResult RunToTheBrokenWorld(const fs::path& folder, float x, float y, int frames)
    {
        const int r0 = kBadInputMenuFrame;
        std::string script = MenuTap(r0, 1, GameMainMenu::kColumnX, GameMainMenu::kListY - GameMainMenu::kEntryStep);  // the player's own
        script += MenuTap(r0 + 30, 2, x, y);
        std::ofstream(folder / "input.txt") << script;
        return RunPlayer(folder, "-frames " + std::to_string(r0 + frames) + " -virtual-clock 30 -batchmode -gamecenter '" + (folder / "gamecenter.txt").string() +
                                     "' -input '" + (folder / "input.txt").string() + "' -datafolder '" + FixtureFolder("game") + "'");
    }
}

TEST(GameBadInputPlayer, ACutSaveIsSetAsideForTheDefaultsAndACutWorldShowsTheEditorsBoxAndStaysAsItWas)
{
    const fs::path folder = PlayerTestFolder("vexel_player_game_bad_files");
    std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
    const fs::path documents = folder / "Sandbox" / "Documents";
    const fs::path save = documents / (kIosSaveFileName + 1);
    const fs::path worlds = documents / kGameRootFolderName / kWorldsFolderName;
    fs::create_directories(worlds);
    const std::string cutSave = PlayerFileBytes(std::string(VEXEL_PLAYER_TEST_DATA_DIR) + "/TruncatedSave.xml");
    ASSERT_FALSE(cutSave.empty());
    std::ofstream(save, std::ios::binary) << cutSave;
    // A built-in world's document cut two letters into the name of an element half-way through it.
    const std::string whole = BuiltInWorldDocuments().front().xml;
    const size_t element = whole.find('<', whole.size() / 2);
    ASSERT_NE(element, std::string::npos);
    ASSERT_NE(whole[element + 1], '/');
    const std::string cutWorld = whole.substr(0, element + 3);
    const fs::path world = worlds / (std::string(kBadInputWorldName) + kWorldFileExtension);
    std::ofstream(world, std::ios::binary) << cutWorld;

    // "Edit world"
    const ChildProcessResult r = RunToTheBrokenWorld(folder, GameWorldSelect::kColumnX, GameWorldSelect::kDetailsY - GameWorldSelect::kRowStep, 45);
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ(1u, CountOf(r.output, "GameSession: isReady at 4.000000 s")) << "the main menu is reached\n" << r.output;

    // The save: set aside whole, the defaults in its place.
    EXPECT_EQ(PlayerFileBytes(save.string() + kIosBadSaveSuffix), cutSave);
    // The editor's first-run tip, marked as shown, saved the session's values: the defaults, whole.
    const std::string fresh = PlayerFileBytes(save);
    auto entry = [](const char* key, const char* type, const char* value) {
        return std::string("<key>") + key + "</key>\n    <value xsi:type=\"xsd:" + type + "\">" + value + "</value>";
    };
    EXPECT_NE(fresh.find(entry(kSaveKeyResultsCounter, "int", "0")), std::string::npos) << fresh;
    EXPECT_NE(cutSave.find(entry(kSaveKeyResultsCounter, "int", "1")), std::string::npos) << "the cut save had shown results";
    EXPECT_NE(fresh.find(entry(kSaveKeyEditorHelpShown, "int", "1")), std::string::npos) << fresh;
    EXPECT_EQ(fresh.substr(fresh.size() - std::min<size_t>(fresh.size(), 20)), "</ArrayOfSaveEntry>\n") << fresh;

    // The broken world: listed, refused by the editor with its box, and left as it was.
    const std::vector<std::string> listed = LinesWithPrefix(r.output, kWorldSelectListedMessage);
    EXPECT_NE(std::find(listed.begin(), listed.end(), kBadInputWorldName), listed.end()) << r.output;
    EXPECT_EQ(1u, CountOf(r.output, kWorldSelectEditMessage)) << r.output;
    EXPECT_EQ(1u, CountOf(r.output, "MessageBox: World editor | The world could not be opened in the editor.")) << r.output;
    EXPECT_EQ(0u, CountOf(r.output, "WorldEditor: saving the world")) << r.output;
    EXPECT_EQ(PlayerFileBytes(world), cutWorld);
    EXPECT_EQ(BadInputFilesIn(worlds), std::vector<std::string>{std::string(kBadInputWorldName) + kWorldFileExtension});
    // The run's only error-level messages are the two reads, each with its reason, and the world's
    // consequences: not loaded, not opened by the editor, and so not loaded into it (the world
    // selection edits through the editor's load).
    const std::vector<std::string> errors = LinesWithPrefix(ErrorLines(r.output), kPlayerConsoleErrorMarker);
    ASSERT_EQ(errors.size(), 5u) << ErrorLines(r.output);
    EXPECT_EQ(LinesWithPrefix(ErrorLines(r.output), "").size(), 5u) << "no assert or exception\n" << ErrorLines(r.output);
    EXPECT_EQ(errors[0].rfind(kIosSaveUnreadableMessage + save.string() + kIosBadSaveSuffix + ": There is an error in the XML document", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind(std::string(kWorldUnreadableMessage) + "System.InvalidOperationException: There is an error in the XML document", 0), 0u)
        << errors[1];
    EXPECT_EQ(errors[2], std::string(kWorldNotLoadedMessage) + kBadInputWorldName);
    EXPECT_EQ(errors[3].rfind("WorldEditor: the world cannot be opened: ", 0), 0u) << errors[3];
    EXPECT_EQ(errors[4].rfind("WorldEditor: LoadWorld failed for folder ", 0), 0u) << errors[4];
    EXPECT_EQ(1u, CountOf(r.output, std::string(kWorldNotLoadedMessage) + kBadInputWorldName + "\n")) << r.output;
    fs::remove_all(folder);
}

// The same cut world played from the world selection: the loading box goes, the message box says
// the world could not be opened, and the game stays in the menus with the world selection shown;
// the world file is left as it was.
TEST(GameBadInputPlayer, ACutWorldPlayedFromTheWorldSelectionShowsItsBoxAndStaysInTheMenus)
{
    const fs::path folder = PlayerTestFolder("vexel_player_game_bad_world_play");
    std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
    const fs::path worlds = folder / "Sandbox" / "Documents" / kGameRootFolderName / kWorldsFolderName;
    fs::create_directories(worlds);
    const std::string whole = BuiltInWorldDocuments().front().xml;
    const std::string cutWorld = whole.substr(0, whole.find('<', whole.size() / 2) + 3);
    const fs::path world = worlds / (std::string(kBadInputWorldName) + kWorldFileExtension);
    std::ofstream(world, std::ios::binary) << cutWorld;

    // "Play"
    const ChildProcessResult r = RunToTheBrokenWorld(folder, GameWorldSelect::kColumnX, GameWorldSelect::kButtonsY - 2.0f * GameWorldSelect::kRowStep, 60);
    ASSERT_EQ(0, r.status) << r.output;
    const std::vector<std::string> listed = LinesWithPrefix(r.output, kWorldSelectListedMessage);
    EXPECT_NE(std::find(listed.begin(), listed.end(), kBadInputWorldName), listed.end()) << r.output;
    EXPECT_EQ(1u, CountOf(r.output, std::string(kWorldNotLoadedMessage) + kBadInputWorldName + "\n")) << r.output;
    // The failure box after the loading boxes, and no run.
    const size_t building = r.output.rfind("MessageBox: Loading | ");
    const std::string box = "MessageBox: Play world | The world could not be opened.";
    const size_t failed = r.output.find(box);
    ASSERT_NE(failed, std::string::npos) << r.output;
    EXPECT_TRUE(building == std::string::npos || building < failed) << r.output;
    EXPECT_EQ(1u, CountOf(r.output, box)) << r.output;
    EXPECT_EQ(0u, CountOf(r.output, kLoadedMessage)) << r.output;
    EXPECT_EQ(PlayerFileBytes(world), cutWorld);
    EXPECT_EQ(BadInputFilesIn(worlds), std::vector<std::string>{std::string(kBadInputWorldName) + kWorldFileExtension});
    fs::remove_all(folder);
}
#endif
