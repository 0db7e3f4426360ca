// vexel-player -virtual-clock 30 -input on the game's data, twice on one sandbox: the first run
// taps the main menu's Options entry, which opens the settings screen over the menu (a second tap
// there reaches the screen's backdrop, not the entry under it, so the rows are built once), taps the
// steer-left row's primary key, presses J, which the capture takes, and taps Back, which closes
// the screen (its back button drawn before, the main menu's backdrop behind it after); the second
// run opens the settings again and its rows start with steer left on J. Both runs are signed in to
// Game Center; neither logs an error.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/ContentBuilder/GameMainMenuContent.h"
#include "Tools/ContentBuilder/GameMenuContent.h"
#include "Tools/ContentBuilder/GameSettingsContent.h"
#include "tests/Player/Tests/ExpectedFrame.h"
#include "tests/Player/Tests/GameCenterAccount.h"
#include "tests/Player/Tests/MenuFrame.h"
#include "tests/Player/Tests/PlayerRun.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    // Presented frames at 30 a second: the menu proper opens at 4.0 s (frame 121); the taps, the
    // key and the two screenshots (the settings open, then closed).
    constexpr int kOptionsTap = 140;
    constexpr int kCoveredTap = 145;
    constexpr int kRowTap = 150;
    constexpr int kKeyFrame = 160;
    constexpr int kBackTap = 170;
    constexpr int kOpenShot = 148;  // before the capture, which switches the back button off
    constexpr int kClosedShot = 175;
    constexpr int kLastFrame = 180;
    constexpr int kLetterJ = 106;
    // The main menu's entries in the order its code lists them: Options is the third.
    constexpr int kOptionsEntry = 2;
    // SteerLeft's row: every one of the screen's twelve actions is defined, so the rows keep their order.
    constexpr int kSteerLeftRow = 3;

    DeviceScreen Screen() { return GetDefaultDeviceProfile().screens.at(0); }

    // The touch of a panel point (units are pixels, y up, the origin at the screen's centre), in points.
    std::string Tap(int frame, int finger, float x, float y)
    {
        const double px = (double(MenuScreenWidth()) * 0.5 + x) / Screen().scale;
        const double py = (double(MenuScreenHeight()) * 0.5 - y) / Screen().scale;
        char line[128];
        std::snprintf(line, sizeof(line), "%d touch %d began %.2f %.2f\n%d touch %d ended\n", frame, finger, px, py, frame + 1, finger);
        return line;
    }

    std::string OpenSettings(int frame = kOptionsTap)
    {
        return Tap(frame, 1, GameMainMenu::kColumnX, GameMainMenu::kListY - GameMainMenu::kEntryStep * float(kOptionsEntry));
    }

    // Signed in, as the main menu's own run is, so that the start-up's score loads find their boards.
    std::string RunArguments(const std::filesystem::path& input, int frames, const std::string& screenshots)
    {
        const std::filesystem::path account = input.parent_path() / "gamecenter.txt";
        std::ofstream(account) << SignedInGameCenterFile();
        return "-frames " + std::to_string(frames) + " -virtual-clock 30 -batchmode -gamecenter '" + account.string() + "' -input '" + input.string() +
               "' -datafolder '" + FixtureFolder("game") + "'" + screenshots;
    }

    // The pixel 10 rows below the top edge of the back button, where its caption leaves the sprite's colour.
    bool BackButtonDrawn(const std::filesystem::path& shot)
    {
        std::vector<uint8_t> rgba;
        uint32_t width = 0, height = 0;
        if (!ReadRGBAPNG(shot.string(), width, height, rgba) || int(width) != MenuScreenWidth() || int(height) != MenuScreenHeight())
            return false;
        const int x = int(std::lround(double(MenuScreenWidth()) * 0.5 + GameSettings::kBackX));
        const int y = int(std::lround(double(MenuScreenHeight()) * 0.5 - GameSettings::kBottomY - GameSettings::kBottomButtonHeight * 0.5)) + 10;
        const uint8_t* p = &rgba[(size_t(y) * width + size_t(x)) * 4];
        const ColorRGBA& c = GameMenu::kButtonColour;
        return std::abs(int(p[0]) - ChannelByte(c.r)) <= 2 && std::abs(int(p[1]) - ChannelByte(c.g)) <= 2 && std::abs(int(p[2]) - ChannelByte(c.b)) <= 2;
    }
}

TEST(SettingsPlayer, AKeyReboundInTheSettingsScreenIsTheBindingOfTheNextRun)
{
    using namespace GameSettings;
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_settings");
    // The second tap on the Options entry's place lands on the open screen's backdrop, not the entry.
    std::ofstream(folder / "rebind.txt") << OpenSettings() << OpenSettings(kCoveredTap) << Tap(kRowTap, 2, kPrimaryX, kListY - kRowStep * float(kSteerLeftRow)) << kKeyFrame << " key "
                                         << kLetterJ << " down\n"
                                         << kKeyFrame + 1 << " key " << kLetterJ << " up\n"
                                         << Tap(kBackTap, 3, kBackX, kBottomY);
    std::ofstream(folder / "open.txt") << OpenSettings();

    const ChildProcessResult first = RunPlayer(folder, RunArguments(folder / "rebind.txt", kLastFrame,
                                                                   " -screenshot '" + (folder / "settings.png").string() + "' -screenshot-at " +
                                                                       std::to_string(kOpenShot) + "," + std::to_string(kClosedShot)));
    ASSERT_EQ(0, first.status) << first.output;
    EXPECT_EQ(CountOf(first.output, "SettingsScreen: row 3 SteerLeft ArrowLeft NoKey"), 1u) << "the rows as the settings open, once\n" << first.output;
    EXPECT_EQ(CountOf(first.output, "SettingsScreen: captured SteerLeft 1 LetterJ"), 1u) << first.output;
    EXPECT_EQ(ErrorLines(first.output), "") << first.output;
    char name[64];
    std::snprintf(name, sizeof(name), "settings-%05d.png", kOpenShot);
    EXPECT_TRUE(BackButtonDrawn(folder / name)) << "the settings screen is open";
    std::snprintf(name, sizeof(name), "settings-%05d.png", kClosedShot);
    EXPECT_FALSE(BackButtonDrawn(folder / name)) << "Back closed the settings screen";

    const ChildProcessResult second = RunPlayer(folder, RunArguments(folder / "open.txt", kRowTap, ""));
    ASSERT_EQ(0, second.status) << second.output;
    EXPECT_EQ(CountOf(second.output, "SettingsScreen: row 3 SteerLeft LetterJ NoKey"), 1u) << second.output;
    EXPECT_EQ(CountOf(second.output, "SettingsScreen: captured"), 0u);
    EXPECT_EQ(ErrorLines(second.output), "") << second.output;
    std::filesystem::remove_all(folder);
}
#endif
