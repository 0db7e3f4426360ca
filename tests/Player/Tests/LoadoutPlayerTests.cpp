// vexel-player -virtual-clock 60 on the game's data: in the main menu the hidden sequence typed six
// times raises the level to 7 (item 6, the trail, unlocked), a tap on the main menu's loadout
// button opens the loadout screen, a tap on the trail's row (the fourth) equips it into slot 0,
// and Escape (the back button's key relay) closes the screen, saving the record; the run logs no
// error and every option's texts are found.
#include <gtest/gtest.h>
#include <cmath>
#include <fstream>
#include <string>
#include "Game/Core/GameSession.h"
#include "Game/Core/ScreenController.h"
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/ContentBuilder/GameLoadoutContent.h"
#include "Tools/ContentBuilder/GameMainMenuContent.h"
#include "tests/Player/Tests/PlayerRun.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    // The frames: the sequence from the menu's opening on, then the taps and the key.
    constexpr int kTypingFrame = 250;
    constexpr int kLevelsUp = 6;
    constexpr int kOpenFrame = 310;
    constexpr int kRowFrame = 360;
    constexpr int kBackFrame = 390;
    constexpr int kLastFrame = 420;

    // A panel position (units a pixel, y up, the origin at the screen's centre) in points.
    std::string Points(float x, float y)
    {
        const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
        const float px = float(screen.widthPoints * screen.scale) * 0.5f + x;
        const float py = float(screen.heightPoints * screen.scale) * 0.5f - y;
        return std::to_string(px / float(screen.scale)) + " " + std::to_string(py / float(screen.scale));
    }
}

TEST(LoadoutPlayer, TheMenusOpenTheLoadoutScreenWhoseRowEquipsAnUnlockedOptionAndEscapeClosesIt)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_loadout");
    std::ofstream input(folder / "input.txt");
    int frame = kTypingFrame;
    for (int i = 0; i < kLevelsUp; ++i)
        for (int key : kKeySequence)
        {
            input << frame << " key " << key << " down\n" << frame + 1 << " key " << key << " up\n";
            frame += 2;
        }
    ASSERT_LT(frame, kOpenFrame);
    // The trail is the fourth option (booster, horn, armour, trail; the wide view upgrades the booster).
    const float rowY = GameLoadout::kListY - 3.0f * GameLoadout::kRowStep;
    input << kOpenFrame << " touch 0 began " << Points(GameLoadout::kOpenButtonX, GameLoadout::kOpenButtonY) << "\n"
          << kOpenFrame + 2 << " touch 0 ended\n"
          << kRowFrame << " touch 0 began " << Points(0.0f, rowY) << "\n"
          << kRowFrame + 2 << " touch 0 ended\n"
          << kBackFrame << " key " << kScreenEscapeKey << " down\n"
          << kBackFrame + 1 << " key " << kScreenEscapeKey << " up\n";
    input.close();
    const ChildProcessResult r = RunPlayer(folder, "-frames " + std::to_string(kLastFrame) + " -virtual-clock 60 -batchmode -input '" +
                                                       (folder / "input.txt").string() + "' -datafolder '" + FixtureFolder("game") + "'");
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ(CountOf(r.output, kKeySequenceMenuMessage), size_t(kLevelsUp)) << r.output;
    EXPECT_EQ(CountOf(r.output, "ProgressionCatalog: equipped in slot 0\n"), 1u) << r.output;
    EXPECT_EQ(CountOf(r.output, "there is no text for the key"), 0u) << r.output;
    // Closing saved the record: the save file is written after the equip.
    const size_t equipped = r.output.find("ProgressionCatalog: equipped in slot 0");
    ASSERT_NE(equipped, std::string::npos);
    EXPECT_NE(r.output.find("IosPlatformServices: writing ", equipped), std::string::npos) << r.output;
    for (const std::string& line : LinesWithPrefix(r.output, ""))
    {
        if (line.find("GL_") == std::string::npos)
        {
            EXPECT_TRUE(line.find("rror") == std::string::npos && line.find("Exception") == std::string::npos) << line;
        }
    }
}
#endif
