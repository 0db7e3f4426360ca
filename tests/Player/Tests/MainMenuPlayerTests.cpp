// vexel-player -virtual-clock 60 on the game's data, signed in: the start-up opens the main menu in
// its loading state (the loading panel over the menu with its text, two seconds in and just before
// the ready frame), and the menu proper no earlier than 4.0 s, on frame 241: then the loading panel
// has faded out and the menu's column matches the frame computed from its layout (the backdrop,
// the four entries and the quit button in their colours, nothing highlighted; captions, title and
// info line masked as glyph boxes, the rest of the screen, which the in-run display and the world
// share, left out) within 2 steps a channel. The run logs no error.
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/ContentBuilder/GameMainMenuContent.h"
#include "Tools/ContentBuilder/GameMenuContent.h"
#include "tests/Player/Tests/ExpectedFrame.h"
#include "tests/Player/Tests/GameCenterAccount.h"
#include "tests/Player/Tests/PlayerRun.h"

namespace
{
    // Presented frames (frame n is Time.frameCount n + 1): the loading state two seconds in and
    // just before the ready frame 241, and the menu once the loading panel's fade has ended.
    constexpr int kLoadingShot = 120;
    constexpr int kBeforeReadyShot = 235;
    constexpr int kMenuShot = 270;

    int MenuScreenWidth()
    {
        const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
        return int(std::lround(screen.widthPoints * screen.scale));
    }
    int MenuScreenHeight()
    {
        const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
        return int(std::lround(screen.heightPoints * screen.scale));
    }

    // A widget's rectangle in pixels (rows top down, ends exclusive) from its centre and size in
    // panel units (y up, a unit a pixel, the origin at the screen's centre).
    struct PixelRect
    {
        int x0, y0, x1, y1;
    };
    PixelRect ToPixels(float x, float y, int width, int height)
    {
        const float left = float(MenuScreenWidth()) * 0.5f + x - float(width) * 0.5f;
        const float top = float(MenuScreenHeight()) * 0.5f - y - float(height) * 0.5f;
        return {int(std::lround(left)), int(std::lround(top)), int(std::lround(left)) + width, int(std::lround(top)) + height};
    }

    void Fill(ExpectedFrame& frame, const PixelRect& r, const ColorRGBA& colour)
    {
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x)
            {
                uint8_t* p = &frame.rgba[(size_t(y) * frame.width + size_t(x)) * 4];
                p[0] = ChannelByte(colour.r);
                p[1] = ChannelByte(colour.g);
                p[2] = ChannelByte(colour.b);
                p[3] = 255;
            }
    }
    void Mask(ExpectedFrame& frame, const PixelRect& r, int margin, uint8_t masked)
    {
        for (int y = std::max(0, r.y0 - margin); y < std::min(int(frame.height), r.y1 + margin); ++y)
            for (int x = std::max(0, r.x0 - margin); x < std::min(int(frame.width), r.x1 + margin); ++x)
                frame.nearOutline[size_t(y) * frame.width + size_t(x)] = masked;
    }
    // A rectangle's rim, where the atlas sprite's filtering meets its neighbours.
    void MaskRim(ExpectedFrame& frame, const PixelRect& r)
    {
        Mask(frame, {r.x0, r.y0, r.x1, r.y0}, 2, 1);
        Mask(frame, {r.x0, r.y1, r.x1, r.y1}, 2, 1);
        Mask(frame, {r.x0, r.y0, r.x0, r.y1}, 2, 1);
        Mask(frame, {r.x1, r.y0, r.x1, r.y1}, 2, 1);
    }

    // The button rectangles of the column: the four entries, then the quit button.
    std::vector<PixelRect> ColumnButtons()
    {
        using namespace GameMainMenu;
        std::vector<PixelRect> buttons;
        for (int i = 0; i <= kEntryCount; ++i)
        {
            const float y = i < kEntryCount ? kListY - kEntryStep * float(i) : kQuitY;
            buttons.push_back(ToPixels(kColumnX, y, GameMenu::kButtonWidth, GameMenu::kButtonHeight));
        }
        return buttons;
    }

    // The menu's column as the open menu shows it: within the backdrop left of the centre line,
    // the box colour with the five buttons in the button colour; the captions, title and info
    // line (whole label rectangles) and every rim masked, everything outside the column too.
    ExpectedFrame MainMenuFrame()
    {
        using namespace GameMainMenu;
        ExpectedFrame frame;
        frame.width = uint32_t(MenuScreenWidth());
        frame.height = uint32_t(MenuScreenHeight());
        frame.rgba.assign(size_t(frame.width) * frame.height * 4, 0);
        frame.nearOutline.assign(size_t(frame.width) * frame.height, 1);
        const float columnLeft = -float(kBackWidth) * 0.5f + 4.0f;
        const float columnRight = kColumnX + float(kColumnWidth) * 0.5f + 8.0f;
        const float columnTop = kTitleY + 80.0f;
        const float columnBottom = kInfoY - 40.0f;
        const PixelRect column = ToPixels((columnLeft + columnRight) * 0.5f, (columnTop + columnBottom) * 0.5f, int(columnRight - columnLeft),
                                          int(columnTop - columnBottom));
        Fill(frame, column, GameMenu::kBoxColour);
        Mask(frame, column, 0, 0);
        for (const PixelRect& button : ColumnButtons())
        {
            Fill(frame, button, GameMenu::kButtonColour);
            MaskRim(frame, button);
            // The caption's glyph box, the label's rectangle at the button's centre.
            const int cx = (button.x0 + button.x1) / 2, cy = (button.y0 + button.y1) / 2;
            const int w = GameMenu::kButtonWidth - 20;
            Mask(frame, {cx - w / 2, cy - kLabelHeight / 2, cx + w / 2, cy + kLabelHeight / 2}, 2, 1);
        }
        Mask(frame, ToPixels(kColumnX, kTitleY, kColumnWidth, kLabelHeight), 2, 1);
        Mask(frame, ToPixels(kColumnX, kInfoY, kColumnWidth, kLabelHeight), 2, 1);
        return frame;
    }

    std::string MainMenuImagePath() { return std::string(VEXEL_PLAYER_TEST_DATA_DIR) + "/MainMenuFrame.png"; }

#ifdef VEXEL_PLAYER_EXECUTABLE
    const uint8_t* At(const std::vector<uint8_t>& rgba, int width, int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    bool Near(const uint8_t* p, const ColorRGBA& colour)
    {
        return std::abs(int(p[0]) - ChannelByte(colour.r)) <= 2 && std::abs(int(p[1]) - ChannelByte(colour.g)) <= 2 &&
               std::abs(int(p[2]) - ChannelByte(colour.b)) <= 2;
    }
    std::string ErrorLines(const std::string& output)
    {
        std::string problems;
        for (const std::string& line : LinesWithPrefix(output, ""))
            if (line.find("GL_") == std::string::npos &&
                (line.find("rror") != std::string::npos || line.find("ailed") != std::string::npos || line.find("Exception") != std::string::npos))
                problems += line + "\n";
        return problems;
    }
#endif
}

TEST(MainMenuFrame, TheCommittedMenuImageIsTheComputedFrame)
{
    ExpectImageIsTheFrame(MainMenuImagePath(), MainMenuFrame());
}

// Writes the expected image:
//   build/default/tests/player_tests --gtest_also_run_disabled_tests --gtest_filter=MainMenuFrame.DISABLED_*
TEST(MainMenuFrame, DISABLED_WriteExpectedImage)
{
    WriteExpectedImageUnlessFailed(MainMenuImagePath(), MainMenuFrame());
}

#ifdef VEXEL_PLAYER_EXECUTABLE
TEST(MainMenuPlayer, TheLoadingStateShowsUntilFourSecondsThenTheMenuMatchesItsLayout)
{
    using namespace GameMainMenu;
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_main_menu");
    std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
    const ChildProcessResult r =
        RunPlayer(folder, "-frames " + std::to_string(kMenuShot + 2) + " -virtual-clock 60 -gamecenter '" + (folder / "gamecenter.txt").string() +
                              "' -datafolder '" + FixtureFolder("game") + "' -screenshot '" + (folder / "menu.png").string() + "' -screenshot-at " +
                              std::to_string(kLoadingShot) + "," + std::to_string(kBeforeReadyShot) + "," + std::to_string(kMenuShot));
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ(CountOf(r.output, "GameSession: isReady at 4.000000 s (frame 241)"), 1u) << r.output;
    EXPECT_EQ(ErrorLines(r.output), "") << r.output;

    auto shot = [&](int frame, std::vector<uint8_t>& rgba) {
        char name[64];
        std::snprintf(name, sizeof(name), "menu-%05d.png", frame);
        uint32_t width = 0, height = 0;
        const bool read = ReadRGBAPNG((folder / name).string(), width, height, rgba);
        return read && int(width) == MenuScreenWidth() && int(height) == MenuScreenHeight();
    };
    const std::vector<PixelRect> buttons = ColumnButtons();
    for (int frame : {kLoadingShot, kBeforeReadyShot})
    {
        SCOPED_TRACE(frame);
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(shot(frame, rgba));
        // The loading panel covers the menu: its buttons show the panel's box colour.
        for (const PixelRect& button : buttons)
            EXPECT_TRUE(Near(At(rgba, MenuScreenWidth(), (button.x0 + button.x1) / 2, button.y0 + 10), GameMenu::kBoxColour));
        // Its text is drawn at its centre: ink in the label's rectangle, over the box colour.
        const PixelRect text = ToPixels(0.0f, 0.0f, kMenuLineWidth, kLabelHeight);
        size_t ink = 0, box = 0;
        for (int y = text.y0; y < text.y1; ++y)
            for (int x = text.x0; x < text.x1; ++x)
            {
                const uint8_t* p = At(rgba, MenuScreenWidth(), x, y);
                ink += p[0] > 160 && p[1] > 160 ? 1 : 0;
                box += Near(p, GameMenu::kBoxColour) ? 1 : 0;
            }
        EXPECT_GT(ink, 40u) << "the loading text";
        EXPECT_GT(box, size_t(kMenuLineWidth * kLabelHeight) / 2) << "over the loading panel";
    }

    std::vector<uint8_t> menu;
    ASSERT_TRUE(shot(kMenuShot, menu));
    const ExpectedFrame expected = MainMenuFrame();
    EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(expected, menu, 2)) << "pixels of the menu's column unlike the expected image";
    std::filesystem::remove_all(folder);
}
#endif

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_SOURCE_ROOT)
// scripts/run's player run (scripts/run-player, what scripts/run does once it has built) on the
// build's own data, with only a sandbox and a screenshot path of the test's: it ends with status 0,
// and its last frame is the ready main menu, matching the menu's expected image. Without a
// -gamecenter file the stand-in's service defines no leaderboard, so the only error lines are the
// engine's answers to the session's look-ups of the scored worlds' boards.
TEST(MainMenuPlayer, ScriptsRunEndsOnTheReadyMainMenu)
{
    namespace fs = std::filesystem;
    const fs::path folder = PlayerTestFolder("vexel_player_scripts_run");
    const fs::path build = fs::path(VEXEL_PLAYER_DATA_DIR).parent_path();
    ASSERT_TRUE(fs::equivalent(build / "Tools" / "VexelPlayer" / "vexel-player", VEXEL_PLAYER_EXECUTABLE)) << build;
    const fs::path shot = folder / "last-frame.png";
    const ChildProcessResult r = RunChildProcess("'" + std::string(VEXEL_SOURCE_ROOT) + "/scripts/run-player' '" + build.string() + "' -sandbox '" +
                                                 (folder / "Sandbox").string() + "' -screenshot '" + shot.string() + "'");
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ(CountOf(r.output, "scripts/run: last frame: " + shot.string()), 1u) << r.output;
    EXPECT_EQ(CountOf(r.output, "GameSession: isReady at 4.000000 s"), 1u) << r.output;
    std::string boardsNotFound;
    for (size_t i = 0; i < std::size(kScoredWorldIds); ++i)
        boardsNotFound += "Failed to load scores The requested leaderboard could not be found.\n";
    EXPECT_EQ(ErrorLines(r.output), boardsNotFound) << r.output;

    std::vector<uint8_t> rgba;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(ReadRGBAPNG(shot.string(), width, height, rgba));
    ASSERT_EQ(int(width), MenuScreenWidth());
    ASSERT_EQ(int(height), MenuScreenHeight());
    EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(MainMenuFrame(), rgba, 2)) << "pixels of the last frame unlike the main menu's image";
    fs::remove_all(folder);
}
#endif
