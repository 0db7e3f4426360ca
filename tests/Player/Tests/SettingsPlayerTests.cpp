// vexel-player -virtual-clock 30 -input on the game's data, twice on one sandbox: the first run
// taps the main menu's Options entry, which opens the settings screen over the menu (a second tap
// there reaches the screen's backdrop, not the entry under it, so the rows are built once), taps the
// steer-left row's primary key, presses J, which the capture takes, and taps Back, which closes
// the screen (its back button drawn before, the main menu's backdrop behind it after); the second
// run opens the settings again and its rows start with steer left on J. A drag on the music slider
// sets the music volume: its fill and thumb follow the finger, Back stores the volume and the next
// run's sound player starts at it, with the slider where it was left. Every run is signed in to
// Game Center; none logs an error.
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
#include "Game/Services/IosPlatformServices.h"
#include "Tools/ContentBuilder/KitAtlasContent.h"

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

    struct SettingsShot
    {
        std::vector<uint8_t> rgba;
        uint32_t width = 0, height = 0;
        bool Read(const std::filesystem::path& path)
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

    std::string ShotName(const char* prefix, int frame)
    {
        char name[64];
        std::snprintf(name, sizeof(name), "%s-%05d.png", prefix, frame);
        return name;
    }

    // The pixel 10 rows below the top edge of the back button, inside its rim, where its caption
    // leaves the middle of the button shape (the atlas's grey under the button colour).
    bool BackButtonDrawn(const std::filesystem::path& path)
    {
        SettingsShot shot;
        if (!shot.Read(path))
            return false;
        const float share = float(kKitAtlasButtonMiddles[0]) / 255.0f;
        const ColorRGBA& c = GameMenu::kButtonColour;
        return shot.Is(GameSettings::kBackX, GameSettings::kBottomY + GameSettings::kBottomButtonHeight * 0.5f - 10.0f, ColorRGBA(c.r * share, c.g * share, c.b * share, 1.0f));
    }

    // The panel x of a slider's value along its track.
    float SliderX(float value) { return GameSettings::kSliderX + (value - 0.5f) * float(GameSettings::kSliderWidth); }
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
    EXPECT_TRUE(BackButtonDrawn(folder / ShotName("settings", kOpenShot))) << "the settings screen is open";
    EXPECT_FALSE(BackButtonDrawn(folder / ShotName("settings", kClosedShot))) << "Back closed the settings screen";

    const ChildProcessResult second = RunPlayer(folder, RunArguments(folder / "open.txt", kRowTap, ""));
    ASSERT_EQ(0, second.status) << second.output;
    EXPECT_EQ(CountOf(second.output, "SettingsScreen: row 3 SteerLeft LetterJ NoKey"), 1u) << second.output;
    EXPECT_EQ(CountOf(second.output, "SettingsScreen: captured"), 0u);
    EXPECT_EQ(ErrorLines(second.output), "") << second.output;
    std::filesystem::remove_all(folder);
}
TEST(SettingsPlayer, ADraggedMusicSliderSetsTheMusicVolumeOfThisRunAndTheNext)
{
    using namespace GameSettings;
    constexpr int kDragBegan = 150, kDragEnded = 158, kDraggedShot = 160, kBack = 165, kLast = 172;
    constexpr float kDragged = 0.3f;
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_settings_music");
    // The finger takes the thumb at the full volume the first run starts with and drags it left in
    // three moves; the slider follows wherever the finger is on its track.
    std::string drag = OpenSettings();
    const DeviceScreen screen = Screen();
    auto point = [&](float x, float y) {
        char text[64];
        std::snprintf(text, sizeof(text), "%.2f %.2f", (double(MenuScreenWidth()) * 0.5 + x) / screen.scale, (double(MenuScreenHeight()) * 0.5 - y) / screen.scale);
        return std::string(text);
    };
    drag += std::to_string(kDragBegan) + " touch 2 began " + point(SliderX(1.0f), kMusicY) + "\n";
    for (int step = 1; step <= 3; ++step)
        drag += std::to_string(kDragBegan + 2 * step) + " touch 2 moved " + point(SliderX(1.0f + (kDragged - 1.0f) * float(step) / 3.0f), kMusicY + 4.0f) + "\n";
    drag += std::to_string(kDragEnded) + " touch 2 ended\n" + Tap(kBack, 3, kBackX, kBottomY);
    std::ofstream(folder / "drag.txt") << drag;
    std::ofstream(folder / "open.txt") << OpenSettings();

    const ChildProcessResult first = RunPlayer(folder, RunArguments(folder / "drag.txt", kLast,
                                                                   " -screenshot '" + (folder / "music.png").string() + "' -screenshot-at " +
                                                                       std::to_string(kOpenShot) + "," + std::to_string(kDraggedShot)));
    ASSERT_EQ(0, first.status) << first.output;
    EXPECT_EQ(CountOf(first.output, "SoundPlayer: music volume 1.00"), 1u) << first.output;
    EXPECT_EQ(ErrorLines(first.output), "") << first.output;
    // Before the drag the fill runs to the thumb at the track's right end; after it the thumb
    // stands at the dragged value, the fill reaches it and the track beyond is bare.
    const struct
    {
        const char* label;
        int frame;
        float x;
        ColorRGBA colour;
    } pixels[] = {
        {"full: fill", kOpenShot, SliderX(0.5f), kAccentColour},
        {"full: thumb", kOpenShot, SliderX(1.0f), GameMenu::kTextColour},
        {"dragged: fill", kDraggedShot, SliderX(kDragged * 0.5f), kAccentColour},
        {"dragged: thumb", kDraggedShot, SliderX(kDragged), GameMenu::kTextColour},
        {"dragged: bare track", kDraggedShot, SliderX(0.75f), kTrackColour},
    };
    for (const auto& p : pixels)
    {
        SettingsShot shot;
        ASSERT_TRUE(shot.Read(folder / ShotName("music", p.frame))) << p.label;
        EXPECT_TRUE(shot.Is(p.x, kMusicY, p.colour)) << p.label;
    }
    // Back stored the volume in hundredths.
    const std::string save = PlayerFileBytes(folder / "Sandbox" / "Documents" / (kIosSaveFileName + 1));
    const size_t key = save.find("<key>MusicVolume</key>");
    ASSERT_NE(key, std::string::npos) << save;
    const size_t value = save.find('>', save.find("<value", key)) + 1;
    EXPECT_NEAR(std::atof(save.c_str() + value) / 100.0, kDragged, 0.02) << save.substr(key, 120);

    const ChildProcessResult second = RunPlayer(folder, RunArguments(folder / "open.txt", kLast,
                                                                    " -screenshot '" + (folder / "next.png").string() + "' -screenshot-at " + std::to_string(kOpenShot)));
    ASSERT_EQ(0, second.status) << second.output;
    const std::vector<std::string> volumes = LinesWithPrefix(second.output, "SoundPlayer: music volume ");
    ASSERT_EQ(volumes.size(), 1u) << second.output;
    EXPECT_NEAR(std::atof(volumes[0].c_str()), kDragged, 0.02);
    SettingsShot next;
    ASSERT_TRUE(next.Read(folder / ShotName("next", kOpenShot)));
    EXPECT_TRUE(next.Is(SliderX(kDragged), kMusicY, GameMenu::kTextColour)) << "the slider opens at the stored volume";
    EXPECT_EQ(ErrorLines(second.output), "") << second.output;
    std::filesystem::remove_all(folder);
}
#endif
