// vexel-player -virtual-clock 60 on the game's own data ("game"), signed in, over a save one run
// short of a level-up: level 1 with all but one of its points banked and the first goal (three
// runs) one run short. Main world 1's pilot plays it from the main menu and steers out of the lane
// at once, so the run ends within seconds; the run completes the goal, and the results' progress
// panel credits its point, which completes the level. The level-up shows the new level's text, slides
// the unlock popup with the unlocked item in from beside the screen and fades the share menu in,
// both inside the screen and clear of each other; the panel's next button, which shows while the
// presentation runs, ends it: the share menu fades out and the popup is parked again. The run logs
// no error.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/SaveData.h"
#include "Game/Menus/ProgressPanel.h"
#include "Game/Services/IosPlatformServices.h"
#include "Tools/ContentBuilder/GameMainMenuContent.h"
#include "Tools/ContentBuilder/GameMenuContent.h"
#include "Tools/ContentBuilder/GameProgressContent.h"
#include "Tools/ContentBuilder/GameProgressPanelContent.h"
#include "Tools/ContentBuilder/KitAtlasContent.h"
#include "tests/Player/Tests/ExpectedFrame.h"
#include "tests/Player/Tests/GameCenterAccount.h"
#include "tests/Player/Tests/MenuFrame.h"
#include "tests/Player/Tests/PlayerRun.h"

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_PLAYER_TEST_DATA_DIR)
namespace LevelUpPlayer
{
    namespace fs = std::filesystem;
    // Frames at 60 a second: the pilot plays main world 1 at frame 405 and steers out of the lane
    // at kSteerFrame; the crash, the results' count-up, the goal's pip and its credit and the
    // level-up's 1.5 s come before kLevelUpFrame; the screenshots before it, with the presentation
    // on screen, and after the next button's tap.
    constexpr int kSteerFrame = 430;
    constexpr int kLevelUpFrame = 1295;
    constexpr int kBeforeShot = 1200;
    constexpr int kShownShot = 1395;
    constexpr int kNextTap = 1400;
    constexpr int kEndedShot = 1480;
    constexpr int kLastFrame = 1500;

    // One save entry as the game writes them.
    std::string Entry(const char* key, const char* type, long long value)
    {
        return std::string("  <SaveEntry>\n    <key>") + key + "</key>\n    <value xsi:type=\"xsd:" + type + "\">" + std::to_string(value) +
               "</value>\n  </SaveEntry>\n";
    }

    // Level 1 one point short, the fresh record's goals 0, 1 and 2 in the slots, the first (runs
    // counted in its slot) one run short.
    std::string SaveOneRunShort()
    {
        const GameProgress::Goal& first = GameProgress::kGoals[0];
        std::string save =
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ArrayOfSaveEntry xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n";
        save += Entry(kSaveKeyDataVersion, "int", kSaveDataVersion);
        save += Entry(kProgressLevelKey, "int", 1);
        save += Entry(kProgressBankedPointsKey, "int", GameProgress::kLevelSteps[0].cost - first.reward);
        for (int slot = 0; slot < 3; ++slot)
        {
            save += Entry((std::string(kProgressGoalSlotKeyPrefix) + std::to_string(slot)).c_str(), "int", slot);
            save += Entry((std::string(kProgressGoalCounterKeyPrefix) + std::to_string(slot)).c_str(), "long", slot == 0 ? first.target - 1 : 0);
        }
        return save + "</ArrayOfSaveEntry>\n";
    }

    // Main world 1's pilot up to its Play, then a hard turn out of the lane.
    std::string Script()
    {
        std::ifstream pilot(fs::path(VEXEL_PLAYER_TEST_DATA_DIR) / "PilotSunrise.txt");
        std::string script;
        for (std::string line; std::getline(pilot, line);)
            if (!line.empty() && line[0] != '#' && std::atoi(line.c_str()) < kSteerFrame)
                script += line + "\n";
        script += std::to_string(kSteerFrame) + " controller 1 stick leftThumbstick 1 0\n";
        // The panel's next button, in the panel's units (the panel stands at the screen's centre).
        script += MenuTap(kNextTap, 5, 0.0f, GameProgress::kNextY);
        return script;
    }

    struct Frame
    {
        std::vector<uint8_t> rgba;
        uint32_t width = 0, height = 0;
        bool Read(const fs::path& path)
        {
            return ReadRGBAPNG(path.string(), width, height, rgba) && int(width) == MenuScreenWidth() && int(height) == MenuScreenHeight();
        }
        // Whether the pixel at the panel point (y up, the origin at the screen's centre) has the colour, within 2 a channel.
        bool Is(float x, float y, const ColorRGBA& c) const
        {
            const int px = int(std::lround(double(width) * 0.5 + x));
            const int py = int(std::lround(double(height) * 0.5 - y));
            const uint8_t* p = &rgba[(size_t(py) * width + size_t(px)) * 4];
            return std::abs(int(p[0]) - ChannelByte(c.r)) <= 2 && std::abs(int(p[1]) - ChannelByte(c.g)) <= 2 && std::abs(int(p[2]) - ChannelByte(c.b)) <= 2;
        }
    };

    ColorRGBA Shaded(const ColorRGBA& c, uint8_t grey) { return ColorRGBA(c.r * float(grey) / 255.0f, c.g * float(grey) / 255.0f, c.b * float(grey) / 255.0f, 1.0f); }
}

TEST(LevelUpPlayer, ALevelUpPresentsTheUnlockAndTheShareMenuInsideTheScreenAndNextEndsIt)
{
    using namespace LevelUpPlayer;
    const fs::path folder = PlayerTestFolder("vexel_player_level_up");
    fs::create_directories(folder / "Sandbox" / "Documents");
    std::ofstream(folder / "Sandbox" / "Documents" / (kIosSaveFileName + 1), std::ios::binary) << SaveOneRunShort();
    std::ofstream(folder / "pilot.txt") << Script();
    std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
    char shots[64];
    std::snprintf(shots, sizeof(shots), "%d,%d,%d", kBeforeShot, kShownShot, kEndedShot);
    const ChildProcessResult r = RunPlayer(folder, "-frames " + std::to_string(kLastFrame) + " -virtual-clock 60 -batchmode -gamecenter '" +
                                                       (folder / "gamecenter.txt").string() + "' -input '" + (folder / "pilot.txt").string() +
                                                       "' -datafolder '" + FixtureFolder("game") + "' -screenshot '" + (folder / "level.png").string() +
                                                       "' -screenshot-at " + shots);
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ(ErrorLines(r.output), "") << r.output;
    // The goal, its credit, the new level and its one unlock presented, then the next button's end.
    const std::string order[] = {"ProgressionCatalog: goal reached on Runs", "ProgressPanel: credited, level done true",
                                 std::string(kProgressLevelApplied) + "2", std::string(kProgressNextPrefix) + "0" + kProgressNextInfix + "1",
                                 std::string(kProgressNextPrefix) + "1" + kProgressNextInfix + "1", kProgressUnlocksDone};
    size_t at = 0;
    for (const std::string& line : order)
    {
        const size_t found = r.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << "after " << at << ": " << line << "\n" << r.output;
        at = found + line.size();
    }

    auto frame = [&](int number) {
        char name[64];
        std::snprintf(name, sizeof(name), "level-%05d.png", number);
        Frame f;
        EXPECT_TRUE(f.Read(folder / name)) << name;
        return f;
    };
    const Frame before = frame(kBeforeShot), shown = frame(kShownShot), ended = frame(kEndedShot);
    ASSERT_FALSE(shown.rgba.empty());
    // A point of the popup's box beside the goal rows' pips, away from its texts, and one of the
    // share button's face beside its caption.
    using namespace GameProgress;
    const float popupX = float(kPopupWidth) * 0.5f - 15.0f, popupY = kPopupY - 30.0f;
    const ColorRGBA popupFace = Shaded(GameMenu::kBoxColour, kKitAtlasPanelMiddle);
    const float shareX = GameMainMenu::kShareX - float(GameMainMenu::kShareButtonWidth) * 0.5f + 15.0f, shareY = GameMainMenu::kShareY + 20.0f;
    EXPECT_FALSE(before.Is(popupX, popupY, popupFace)) << "no popup before the level-up";
    EXPECT_FALSE(before.Is(shareX, shareY, GameMenu::kButtonColour)) << "no share menu before the level-up";
    EXPECT_TRUE(shown.Is(popupX, popupY, popupFace)) << "the popup slid in";
    EXPECT_TRUE(shown.Is(shareX, shareY, GameMenu::kButtonColour)) << "the share menu faded in";
    EXPECT_FALSE(ended.Is(popupX, popupY, popupFace)) << "the popup is parked again";
    EXPECT_FALSE(ended.Is(shareX, shareY, GameMenu::kButtonColour)) << "the share menu faded out";
    // Both lie inside the screen and the share menu below the popup's texts, above the next button.
    EXPECT_LE(float(kPopupWidth) * 0.5f, float(MenuScreenWidth()) * 0.5f);
    EXPECT_LE(GameMainMenu::kShareX + float(GameMainMenu::kShareWidth) * 0.5f, float(MenuScreenWidth()) * 0.5f);
    EXPECT_GT(GameMainMenu::kShareY - float(GameMainMenu::kShareHeight) * 0.5f, kNextY + float(GameMenu::kButtonHeight) * 0.5f);
    fs::remove_all(folder);
}
#endif
