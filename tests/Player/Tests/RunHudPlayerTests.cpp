// vexel-player -virtual-clock 60 on the game's own data ("game"): after the start-up is ready, in the
// menus, the in-run display is hidden; the craft probe's key then starts a run, whose start shows
// it. A frame of the run holds the display's plates, flash strip and cell strip where its layout
// (Tools/ContentBuilder/GameRunHudContent.h) puts them, in their colours, within 2 steps a channel;
// the comparison is confined to those rectangles (the 3D scene behind and the texts' boxes are left
// out). The menu frame holds none of them. The run logs no problem of the display's.
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "Game/Menus/RunHudScreen.h"
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/ContentBuilder/GameMenuContent.h"
#include "Tools/ContentBuilder/GameRunHudContent.h"
#include "Tools/VexelPlayer/CourseProbe.h"
#include "tests/Player/Tests/ExpectedFrame.h"
#include "tests/Player/Tests/PlayerRun.h"

namespace
{
    // Presented frames: the start-up is ready at frame 241; the run's key goes down 20 frames on;
    // the run's white flash (0.5 s held, 1 s fading) is over well before the second shot, and the
    // craft meets the test world's wall well after it.
    constexpr int kHudMenuShotFrame = 250;
    constexpr int kHudRunKeyFrame = 260;
    constexpr int kHudRunShotFrame = 400;
    // Pixels either side of a box's edge that the rasteriser and the atlas's filtering may draw either way.
    constexpr int kHudEdge = 2;

    int HudScreenWidth()
    {
        const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
        return int(std::lround(screen.widthPoints * screen.scale));
    }
    int HudScreenHeight()
    {
        const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
        return int(std::lround(screen.heightPoints * screen.scale));
    }

    struct PixelBox
    {
        int left, top, right, bottom;  // right and bottom exclusive
    };

    // A box of panel units (centre, size; y up) in the frame's pixels (rows down): the menu camera
    // shows kOrthographicSize * 2 units over the screen's height, centred.
    PixelBox ToPixels(float x, float y, float width, float height)
    {
        const float scale = float(HudScreenHeight()) / (2.0f * GameMenu::kOrthographicSize);
        const float cx = float(HudScreenWidth()) * 0.5f + x * scale;
        const float cy = float(HudScreenHeight()) * 0.5f - y * scale;
        return PixelBox{int(std::lround(cx - width * 0.5f * scale)), int(std::lround(cy - height * 0.5f * scale)),
                        int(std::lround(cx + width * 0.5f * scale)), int(std::lround(cy + height * 0.5f * scale))};
    }

    // The display's plates, flash strip and the strip's cell bases as a run's start leaves them;
    // the score label's box is masked (its text changes through the run). Nothing else is compared.
    ExpectedFrame RunHudFrame()
    {
        using namespace RunHudLayout;
        ExpectedFrame frame;
        frame.width = uint32_t(HudScreenWidth());
        frame.height = uint32_t(HudScreenHeight());
        const size_t pixels = size_t(frame.width) * frame.height;
        frame.rgba.assign(pixels * 4, 0);
        frame.nearOutline.assign(pixels, 1);
        auto forEach = [&](const PixelBox& b, int grow, auto&& f) {
            for (int y = std::max(0, b.top - grow); y < std::min(int(frame.height), b.bottom + grow); ++y)
                for (int x = std::max(0, b.left - grow); x < std::min(int(frame.width), b.right + grow); ++x)
                    f(size_t(y) * frame.width + size_t(x));
        };
        auto paint = [&](const Box& box, float x, float y) {
            const PixelBox b = ToPixels(x, y, float(box.width), float(box.height));
            forEach(b, kHudEdge, [&](size_t i) { frame.nearOutline[i] = 1; });
            forEach(b, 0, [&](size_t i) {
                frame.rgba[i * 4 + 0] = ChannelByte(box.r);
                frame.rgba[i * 4 + 1] = ChannelByte(box.g);
                frame.rgba[i * 4 + 2] = ChannelByte(box.b);
                frame.rgba[i * 4 + 3] = 255;
            });
            forEach(b, -kHudEdge, [&](size_t i) { frame.nearOutline[i] = 0; });
        };
        paint(kScorePlate, kScorePlate.x, kScorePlate.y);
        paint(kFlash, kFlash.x, kFlash.y);
        for (const Box& plate : kRowPlates)
            paint(plate, plate.x, plate.y);
        for (int i = 0; i < 5; ++i)
            paint(kCellBase, kCellsX + kCellWidth * float(i), kCellsY);
        // The score's label over its plate (400 by 40, its glyphs wherever its text puts them).
        forEach(ToPixels(0.0f, kScorePlate.y, 400.0f, 40.0f), kHudEdge, [&](size_t i) { frame.nearOutline[i] = 1; });
        return frame;
    }

    size_t ComparedPixels(const ExpectedFrame& frame)
    {
        size_t compared = 0;
        for (uint8_t masked : frame.nearOutline)
            compared += masked == 0 ? 1 : 0;
        return compared;
    }

    std::string RunHudImagePath() { return std::string(VEXEL_PLAYER_TEST_DATA_DIR) + "/RunHudFrame.png"; }
}

TEST(RunHudFrame, TheCommittedImageIsTheComputedFrame)
{
    const ExpectedFrame frame = RunHudFrame();
    // Every box is compared inside its edges: a layout change that hides one fails here.
    EXPECT_GT(ComparedPixels(frame), size_t(20000));
    ExpectImageIsTheFrame(RunHudImagePath(), frame);
}

// Writes the expected image:
//   build/default/tests/player_tests --gtest_also_run_disabled_tests --gtest_filter=RunHudFrame.DISABLED_*
TEST(RunHudFrame, DISABLED_WriteExpectedImage) { WriteExpectedImageUnlessFailed(RunHudImagePath(), RunHudFrame()); }

#ifdef VEXEL_PLAYER_EXECUTABLE
TEST(RunHudPlayer, TheDisplayIsHiddenInTheMenusAndARunsStartShowsItsLayout)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_run_hud");
    std::ofstream(folder / "input.txt") << kHudRunKeyFrame << " key " << CourseRun::kCraftRunKey << " down\n"
                                        << kHudRunKeyFrame + 1 << " key " << CourseRun::kCraftRunKey << " up\n";
    const ChildProcessResult r = RunPlayer(folder, "-frames " + std::to_string(kHudRunShotFrame + 2) + " -virtual-clock 60 -batchmode -input '" +
                                                       (folder / "input.txt").string() + "' -screenshot '" + (folder / "hud.png").string() +
                                                       "' -screenshot-at " + std::to_string(kHudMenuShotFrame) + "," +
                                                       std::to_string(kHudRunShotFrame) + " -datafolder '" + FixtureFolder("game") + "'");
    ASSERT_EQ(0, r.status) << r.output;
    ASSERT_NE(r.output.find(std::string(kCourseProbeLogPrefix) + "run up"), std::string::npos) << "the run started\n" << r.output;
    auto shot = [&](int frameNumber, std::vector<uint8_t>& rgba) {
        uint32_t width = 0, height = 0;
        char name[64];
        std::snprintf(name, sizeof(name), "hud-%05d.png", frameNumber);
        ASSERT_TRUE(ReadRGBAPNG((folder / name).string(), width, height, rgba)) << name << "\n" << r.output;
        ASSERT_EQ(width, uint32_t(HudScreenWidth()));
        ASSERT_EQ(height, uint32_t(HudScreenHeight()));
    };
    const ExpectedFrame expected = RunHudFrame();
    std::vector<uint8_t> menu, run;
    shot(kHudMenuShotFrame, menu);
    shot(kHudRunShotFrame, run);
    EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(expected, run, 2)) << "the run's display unlike its layout";
    // Hidden in the menus: the same boxes show something else nearly everywhere.
    EXPECT_GT(CountPixelsUnlikeTheFrame(expected, menu, 2), ComparedPixels(expected) * 9 / 10) << "the display shows in the menus";
    // The display's targets answer every click the hub, the display and the craft send them.
    EXPECT_EQ(r.output.find("OnClick"), std::string::npos) << r.output;
    std::filesystem::remove_all(folder);
}
#endif
