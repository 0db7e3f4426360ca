// vexel-player -virtual-clock 60 on the game's data: in the main menu the hidden sequence typed six
// times raises the level to 7 (item 6, the trail, unlocked), a tap on the main menu's loadout
// button opens the loadout screen, a tap on the trail's row (the fourth) equips it into slot 0,
// and Escape (the back button's key relay) closes the screen, saving the record; the run logs no
// error and every option's texts are found. A second run without batch mode turns to the first
// decal page and taps the stripes' row: the slot-A selection is saved, and the frame shows one row
// for each decal the game data defines.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include "Game/Core/GameSession.h"
#include "Game/Core/ScreenController.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Services/IosPlatformServices.h"
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/ContentBuilder/GameLoadoutContent.h"
#include "Tools/ContentBuilder/GameMainMenuContent.h"
#include "Tools/ContentBuilder/GameMenuContent.h"
#include "tests/Player/Tests/ExpectedFrame.h"
#include "tests/Player/Tests/GameCenterAccount.h"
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

    // The decal run: the next arrow turns to slot A's decal page, which has eased in by the row's
    // tap; the frame is taken before Escape closes the screen.
    constexpr int kDecalPageFrame = 340;
    constexpr int kDecalRowFrame = 400;
    constexpr int kDecalShotFrame = 420;
    constexpr int kDecalBackFrame = 430;
    constexpr int kDecalLastFrame = 460;

    // A panel position (units a pixel, y up, the origin at the screen's centre) in pixels.
    std::pair<float, float> Pixels(float x, float y)
    {
        const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
        return {float(screen.widthPoints * screen.scale) * 0.5f + x, float(screen.heightPoints * screen.scale) * 0.5f - y};
    }

    // The same in points, as the input script takes it.
    std::string Points(float x, float y)
    {
        const float scale = float(GetDefaultDeviceProfile().screens.at(0).scale);
        const auto [px, py] = Pixels(x, y);
        return std::to_string(px / scale) + " " + std::to_string(py / scale);
    }

    // The hidden sequence typed kLevelsUp times from kTypingFrame on; the frame after it.
    int TypeLevelsUp(std::ostream& input)
    {
        int frame = kTypingFrame;
        for (int i = 0; i < kLevelsUp; ++i)
            for (int key : kKeySequence)
            {
                input << frame << " key " << key << " down\n" << frame + 1 << " key " << key << " up\n";
                frame += 2;
            }
        return frame;
    }

    void Tap(std::ostream& input, int frame, float x, float y)
    {
        input << frame << " touch 0 began " << Points(x, y) << "\n" << frame + 2 << " touch 0 ended\n";
    }

    void ExpectNoErrors(const ChildProcessResult& r) { EXPECT_EQ(ErrorLines(r.output), "") << r.output; }

    // The shared signed-in account with the scored worlds' boards, which the start-up's score sync
    // looks up, as a switch of the run.
    std::string SignedIn(const std::filesystem::path& folder)
    {
        std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
        return " -gamecenter '" + (folder / "gamecenter.txt").string() + "'";
    }

    std::string FileText(const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
}

TEST(LoadoutPlayer, TheMenusOpenTheLoadoutScreenWhoseRowEquipsAnUnlockedOptionAndEscapeClosesIt)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_loadout");
    std::ofstream input(folder / "input.txt");
    ASSERT_LT(TypeLevelsUp(input), kOpenFrame);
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
                                                       (folder / "input.txt").string() + "' -datafolder '" + FixtureFolder("game") + "'" +
                                                       SignedIn(folder));
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ(CountOf(r.output, kKeySequenceMenuMessage), size_t(kLevelsUp)) << r.output;
    EXPECT_EQ(CountOf(r.output, "ProgressionCatalog: equipped in slot 0\n"), 1u) << r.output;
    EXPECT_EQ(CountOf(r.output, "there is no text for the key"), 0u) << r.output;
    // Closing saved the record: the save file is written after the equip.
    const size_t equipped = r.output.find("ProgressionCatalog: equipped in slot 0");
    ASSERT_NE(equipped, std::string::npos);
    EXPECT_NE(r.output.find("IosPlatformServices: writing ", equipped), std::string::npos) << r.output;
    ExpectNoErrors(r);
}

// Level 7 unlocks the stripes (29) and the checks (32) of the six decals; the stripes lead the list.
TEST(LoadoutPlayer, TheDecalPageListsTheDefinedDecalsAndATapOnAnUnlockedRowChoosesItForSlotA)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_loadout_decals");
    std::ofstream input(folder / "input.txt");
    ASSERT_LT(TypeLevelsUp(input), kOpenFrame);
    Tap(input, kOpenFrame, GameLoadout::kOpenButtonX, GameLoadout::kOpenButtonY);
    Tap(input, kDecalPageFrame, GameLoadout::kArrowX, GameLoadout::kButtonsY);
    Tap(input, kDecalRowFrame, 0.0f, GameLoadout::kListY);
    input << kDecalBackFrame << " key " << kScreenEscapeKey << " down\n" << kDecalBackFrame + 1 << " key " << kScreenEscapeKey << " up\n";
    input.close();
    const ChildProcessResult r = RunPlayer(folder, "-frames " + std::to_string(kDecalLastFrame) + " -virtual-clock 60" + SignedIn(folder) + " -input '" +
                                                       (folder / "input.txt").string() + "' -datafolder '" + FixtureFolder("game") +
                                                       "' -screenshot '" + (folder / "decals.png").string() + "' -screenshot-at " +
                                                       std::to_string(kDecalShotFrame));
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ(CountOf(r.output, kKeySequenceMenuMessage), size_t(kLevelsUp)) << r.output;
    EXPECT_EQ(CountOf(r.output, "there is no text for the key"), 0u) << r.output;
    ExpectNoErrors(r);

    // Closing saved the record with the stripes in slot A and slot B still empty.
    const std::string save = FileText(folder / "Sandbox" / "Documents" / (kIosSaveFileName + 1));
    const auto value = [](const char* key, int number) {
        return std::string("<key>") + key + "</key>\n    <value xsi:type=\"xsd:int\">" + std::to_string(number) + "</value>";
    };
    EXPECT_NE(save.find(value(kProgressSelectionAKey, GameLoadout::kDecals[0].item)), std::string::npos) << save;
    EXPECT_NE(save.find(value(kProgressSelectionBKey, -1)), std::string::npos) << save;

    // One row per defined decal: each row's button face differs from the backdrop beside it, and
    // the place of a row past the last shows the backdrop.
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> shot;
    char name[64];
    std::snprintf(name, sizeof(name), "decals-%05d.png", kDecalShotFrame);
    ASSERT_TRUE(ReadRGBAPNG((folder / name).string(), width, height, shot)) << r.output;
    const auto pixel = [&](float x, float y) {
        const auto [px, py] = Pixels(x, y);
        const size_t at = (size_t(py) * width + size_t(px)) * 4;
        return at + 3 < shot.size() ? std::vector<uint8_t>(shot.begin() + long(at), shot.begin() + long(at) + 3) : std::vector<uint8_t>();
    };
    // Right of the caption and below its glyphs, inside the button.
    const float faceX = float(GameMenu::kButtonWidth) * 0.5f - 15.0f;
    const float faceDy = -float(GameMenu::kButtonHeight) * 0.5f + 10.0f;
    const float besideX = float(GameMenu::kButtonWidth) * 0.5f + 40.0f;
    for (int64_t row = 0; row <= GameLoadout::kDecalCount; ++row)
    {
        const float y = GameLoadout::kListY - float(row) * GameLoadout::kRowStep + faceDy;
        const std::vector<uint8_t> backdrop = pixel(besideX, y);
        ASSERT_FALSE(backdrop.empty());
        if (row < GameLoadout::kDecalCount)
            EXPECT_NE(pixel(faceX, y), backdrop) << "row " << row;
        else
            EXPECT_EQ(pixel(faceX, y), backdrop) << "a row past the last";
    }
}
#endif
