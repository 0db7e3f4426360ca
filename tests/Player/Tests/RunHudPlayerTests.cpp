// vexel-player -virtual-clock 60 on the game's own data ("game"): after the start-up is ready, in the
// menus, the in-run display is hidden; the craft probe's key then starts a run, whose start shows
// it. A frame of the run holds the display's plates, flash strip, cell strip and pause button where
// its layout (Tools/ContentBuilder/GameRunHudContent.h) puts them, in their colours, within 2 steps
// a channel; the comparison is confined to those rectangles (the scene behind and the texts' boxes
// are left out). The menu frame holds none of them. Escape pauses: the pause panel shows with the
// craft's pause hint (its message to the menu root, relayed to the display) inked, every button in
// its own look (no controller is connected, so the main menu put the kit on the touch scheme, which
// highlights nothing; the focus on resume is the in-run display's unit tests'); Escape again resumes and the panel is gone. The wall ends
// the run: the results' backdrop covers the whole display. Each coin the craft takes before the
// wall pops a score popup that rises from the popups' place as it plays, a line clear of the next.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "Game/Core/ScreenController.h"
#include "Game/Menus/RunHudScreen.h"
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/ContentBuilder/GameMenuContent.h"
#include "Tools/ContentBuilder/GameResultsContent.h"
#include "Tools/ContentBuilder/GameRunHudContent.h"
#include "Tools/VexelPlayer/CourseProbe.h"
#include "tests/Player/Tests/ExpectedFrame.h"
#include "tests/Player/Tests/PlayerRun.h"

namespace
{
    using RunHudLayout::Box;

    // Presented frames: the start-up is ready at frame 241; the run's key goes down 20 frames on;
    // the run's white flash (0.5 s held, 1 s fading) is over well before the run's shot; Escape
    // pauses and, 20 frames on, resumes; the craft meets the test world's wall at about frame 620.
    constexpr int kHudMenuShotFrame = 250;
    constexpr int kHudRunKeyFrame = 260;
    constexpr int kHudRunShotFrame = 400;
    constexpr int kHudPauseFrame = 410;
    constexpr int kHudPausedShotFrame = 420;
    constexpr int kHudResumeFrame = 430;
    constexpr int kHudResumedShotFrame = 440;
    constexpr int kHudResultsShotFrame = 750;
    // The lane's first coin comes at about frame 585, the next 6 frames on; the last by 605.
    constexpr int kHudFirstPopupShotFrame = 588;
    constexpr int kHudPopupsShotFrame = 600;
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

    // A drawn box and the label over its middle (masked: glyphs wherever its text puts them); a
    // part without a size is a label alone.
    struct HudPart
    {
        Box box;
        int32_t labelWidth = 0;
        int32_t labelHeight = 40;
        float shade = 1.0f;
    };
    HudPart Caption(float x, float y, int32_t width) { return {{x, y, 0, 0, 0.0f, 0.0f, 0.0f}, width}; }

    Box Shaded(Box box, float shade)
    {
        box.r *= shade;
        box.g *= shade;
        box.b *= shade;
        return box;
    }

    // The parts' boxes in their colours, each compared inside its edges; everything else is left out.
    ExpectedFrame HudFrameOf(const std::vector<HudPart>& parts)
    {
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
        for (const HudPart& part : parts)
        {
            const Box box = Shaded(part.box, part.shade);
            const PixelBox b = ToPixels(box.x, box.y, float(box.width), float(box.height));
            forEach(b, kHudEdge, [&](size_t i) { frame.nearOutline[i] = 1; });
            forEach(b, 0, [&](size_t i) {
                frame.rgba[i * 4 + 0] = ChannelByte(box.r);
                frame.rgba[i * 4 + 1] = ChannelByte(box.g);
                frame.rgba[i * 4 + 2] = ChannelByte(box.b);
                frame.rgba[i * 4 + 3] = 255;
            });
            forEach(b, -kHudEdge, [&](size_t i) { frame.nearOutline[i] = 0; });
        }
        for (const HudPart& part : parts)
            if (part.labelWidth > 0)
                forEach(ToPixels(part.box.x, part.box.y, float(part.labelWidth), float(part.labelHeight)), kHudEdge,
                        [&](size_t i) { frame.nearOutline[i] = 1; });
        return frame;
    }

    // The display as a run's start leaves it: the score's plate under its label, the flash strip,
    // the counter rows' rimmed plates with their captions (their icons and counts hidden at 0, the
    // capacity markers left out: the progression decides them), the strip's caption and its five
    // black cell bases in their rims.
    std::vector<HudPart> RunParts()
    {
        using namespace RunHudLayout;
        std::vector<HudPart> parts = {{kScorePlate, 400}, {kFlash}};
        for (int i = 0; i < 2; ++i)
        {
            parts.push_back({kRowPlates[i]});
            parts.push_back({kRowInsets[i]});
            parts.push_back(Caption(kRowCaptionX, kRowInsets[i].y, kRowCaptionWidth));
            // Where the capacity marker may stand.
            parts.push_back(Caption(kRowCapacityX, kRowInsets[i].y, 20));
        }
        parts.push_back(Caption(kStripCaption.x, kStripCaption.y, kStripCaption.width));
        for (int i = 0; i < 5; ++i)
            for (Box cell : {kCellFrame, kCellBase})
            {
                cell.x = kCellsX + kCellWidth * float(i);
                cell.y = kCellsY;
                parts.push_back({cell});
            }
        return parts;
    }
    HudPart PauseButton() { return {RunHudLayout::kPauseButton, RunHudLayout::kButtonCaptionWidth}; }
    // The pause panel: the resume, view and quit buttons (the steering button's
    // caption runs past its sprite, so it is left out).
    std::vector<HudPart> PausePanelParts()
    {
        using namespace RunHudLayout;
        return {{kPanelButtons[0], kButtonCaptionWidth}, {kPanelButtons[1], kButtonCaptionWidth}, {kPanelButtons[3], kButtonCaptionWidth}};
    }
    std::vector<HudPart> Joined(std::vector<HudPart> a, const std::vector<HudPart>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    ExpectedFrame RunHudFrame() { return HudFrameOf(Joined(RunParts(), {PauseButton()})); }
    ExpectedFrame PausedHudFrame() { return HudFrameOf(Joined(Joined(RunParts(), {PauseButton()}), PausePanelParts())); }

    size_t ComparedPixels(const ExpectedFrame& frame)
    {
        size_t compared = 0;
        for (uint8_t masked : frame.nearOutline)
            compared += masked == 0 ? 1 : 0;
        return compared;
    }

    std::string RunHudImagePath() { return std::string(VEXEL_PLAYER_TEST_DATA_DIR) + "/RunHudFrame.png"; }
    std::string PausedHudImagePath() { return std::string(VEXEL_PLAYER_TEST_DATA_DIR) + "/RunHudPausedFrame.png"; }
}

TEST(RunHudFrame, TheCommittedImagesAreTheComputedFrames)
{
    const ExpectedFrame run = RunHudFrame(), paused = PausedHudFrame();
    // Every box is compared inside its edges: a layout whose boxes overlap or leave the screen fails
    // here. A box drawn over a larger one (a cell's base in its rim, a row's inset) counts as that one.
    size_t parts = 0;
    const std::vector<HudPart> all = Joined(Joined(RunParts(), {PauseButton()}), PausePanelParts());
    auto pixelsOf = [](const HudPart& part) { return ToPixels(part.box.x, part.box.y, float(part.box.width), float(part.box.height)); };
    for (const HudPart& part : all)
    {
        if (part.box.width == 0)
            continue;
        const PixelBox b = pixelsOf(part);
        ASSERT_TRUE(b.left >= 0 && b.top >= 0 && b.right <= HudScreenWidth() && b.bottom <= HudScreenHeight());
        const bool inside = std::any_of(all.begin(), all.end(), [&](const HudPart& other) {
            const PixelBox o = pixelsOf(other);
            return &other != &part && other.box.width > part.box.width && o.left <= b.left && o.top <= b.top && o.right >= b.right && o.bottom >= b.bottom;
        });
        if (!inside)
            parts += size_t(b.right - b.left - 2 * kHudEdge) * size_t(b.bottom - b.top - 2 * kHudEdge);
    }
    EXPECT_GT(ComparedPixels(paused), ComparedPixels(run));
    EXPECT_LT(ComparedPixels(paused), parts) << "the labels' boxes are left out";
    // The rims' inner edges and the captions are masked as well: still most of what a box spans.
    EXPECT_GT(ComparedPixels(paused), parts * 2 / 5);
    ExpectImageIsTheFrame(RunHudImagePath(), run);
    ExpectImageIsTheFrame(PausedHudImagePath(), paused);
}

// Writes the expected images:
//   build/default/tests/player_tests --gtest_also_run_disabled_tests --gtest_filter=RunHudFrame.DISABLED_*
TEST(RunHudFrame, DISABLED_WriteExpectedImages)
{
    WriteExpectedImageUnlessFailed(RunHudImagePath(), RunHudFrame());
    WriteExpectedImageUnlessFailed(PausedHudImagePath(), PausedHudFrame());
}

#ifdef VEXEL_PLAYER_EXECUTABLE
TEST(RunHudPlayer, HiddenInTheMenusShownByARunPausedWithResumeFocusedAndWithoutPauseControlsUnderTheResults)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_run_hud");
    std::ofstream input(folder / "input.txt");
    for (const auto& [frame, key] : {std::pair{kHudRunKeyFrame, CourseRun::kCraftRunKey}, std::pair{kHudPauseFrame, kScreenEscapeKey},
                                     std::pair{kHudResumeFrame, kScreenEscapeKey}})
        input << frame << " key " << key << " down\n" << frame + 1 << " key " << key << " up\n";
    input.close();
    std::string shots;
    for (int frame : {kHudMenuShotFrame, kHudRunShotFrame, kHudPausedShotFrame, kHudResumedShotFrame, kHudFirstPopupShotFrame, kHudPopupsShotFrame,
                      kHudResultsShotFrame})
        shots += (shots.empty() ? "" : ",") + std::to_string(frame);
    const ChildProcessResult r = RunPlayer(folder, "-frames " + std::to_string(kHudResultsShotFrame + 2) + " -virtual-clock 60 -batchmode -input '" +
                                                       (folder / "input.txt").string() + "' -screenshot '" + (folder / "hud.png").string() +
                                                       "' -screenshot-at " + shots + " -datafolder '" + FixtureFolder("game") + "'");
    ASSERT_EQ(0, r.status) << r.output;
    ASSERT_NE(r.output.find(std::string(kCourseProbeLogPrefix) + "run up"), std::string::npos) << "the run started\n" << r.output;
    int destroyedAt = 0;
    for (const std::string& line : LinesWithPrefix(r.output, kCourseProbeLogPrefix))
        if (line.find(" destroyed: ") != std::string::npos)
            std::sscanf(line.c_str(), "frame %d", &destroyedAt);
    ASSERT_GT(destroyedAt, kHudPopupsShotFrame) << r.output;
    ASSERT_LT(destroyedAt, kHudResultsShotFrame) << r.output;

    auto shot = [&](int frameNumber) {
        std::vector<uint8_t> rgba;
        uint32_t width = 0, height = 0;
        char name[64];
        std::snprintf(name, sizeof(name), "hud-%05d.png", frameNumber);
        EXPECT_TRUE(ReadRGBAPNG((folder / name).string(), width, height, rgba)) << name;
        EXPECT_EQ(width, uint32_t(HudScreenWidth()));
        EXPECT_EQ(height, uint32_t(HudScreenHeight()));
        return rgba;
    };
    // Most of a part's compared pixels unlike it: the part is not drawn.
    auto absent = [](const ExpectedFrame& frame, const std::vector<uint8_t>& drawn) {
        return CountPixelsUnlikeTheFrame(frame, drawn, 2) > ComparedPixels(frame) * 9 / 10;
    };
    const ExpectedFrame run = RunHudFrame(), paused = PausedHudFrame();
    const ExpectedFrame panel = HudFrameOf(PausePanelParts()), pauseButton = HudFrameOf({PauseButton()});
    // The pixels of a box (panel units) that a frame draws lighter than another (glyphs blended
    // over whatever lies behind them), their mean row, and the bands of rows they make (runs of
    // inked rows between rows without ink: lines of text that stand apart).
    struct Ink
    {
        size_t pixels = 0;
        double row = 0.0;
        int bands = 0;
    };
    auto inkIn = [](float x, float y, float width, float height, const std::vector<uint8_t>& drawn, const std::vector<uint8_t>& without) {
        const PixelBox b = ToPixels(x, y, width, height);
        const size_t size = size_t(HudScreenWidth()) * size_t(HudScreenHeight()) * 4;
        Ink ink;
        bool inkedAbove = false;
        for (int row = std::max(0, b.top); row < b.bottom && drawn.size() == size && without.size() == size; ++row)
        {
            const size_t before = ink.pixels;
            for (int column = std::max(0, b.left); column < b.right; ++column)
            {
                const size_t at = (size_t(row) * size_t(HudScreenWidth()) + size_t(column)) * 4;
                int lighter = 0;
                for (int c = 0; c < 3; ++c)
                    lighter += int(drawn[at + size_t(c)]) - int(without[at + size_t(c)]);
                if (lighter > 60)
                {
                    ink.pixels += 1;
                    ink.row += double(row);
                }
            }
            const bool inked = ink.pixels > before;
            ink.bands += inked && !inkedAbove ? 1 : 0;
            inkedAbove = inked;
        }
        if (ink.pixels > 0)
            ink.row /= double(ink.pixels);
        return ink;
    };
    auto hintInk = [&](const std::vector<uint8_t>& drawn, const std::vector<uint8_t>& without) {
        const Box& hint = RunHudLayout::kPauseHint;
        return inkIn(hint.x, hint.y, float(hint.width), float(hint.height), drawn, without).pixels;
    };
    const std::vector<uint8_t> menu = shot(kHudMenuShotFrame);
    EXPECT_TRUE(absent(HudFrameOf(RunParts()), menu)) << "the display shows in the menus";
    EXPECT_TRUE(absent(pauseButton, menu));
    const std::vector<uint8_t> running = shot(kHudRunShotFrame);
    EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(run, running, 2)) << "the run's display unlike its layout";
    EXPECT_TRUE(absent(panel, running)) << "the pause panel shows before the pause";
    const std::vector<uint8_t> pausedShot = shot(kHudPausedShotFrame);
    EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(paused, pausedShot, 2)) << "the paused display unlike its layout";
    EXPECT_GT(hintInk(pausedShot, running), 100u) << "the craft's pause hint";
    const std::vector<uint8_t> resumed = shot(kHudResumedShotFrame);
    EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(run, resumed, 2)) << "the resumed display unlike its layout";
    EXPECT_TRUE(absent(panel, resumed)) << "the pause panel stays after resuming";
    EXPECT_EQ(hintInk(resumed, running), 0u) << "the hint goes with the panel";
    // The popups: a column of the popup label's width from the popups' place up past their rise,
    // short of the strip above it.
    const float popupsY = RunHudLayout::kPopupsY, rise = RunHudLayout::kPopupRise;
    const float columnBottom = popupsY - 30.0f, columnTop = popupsY + rise + 20.0f;
    ASSERT_LT(columnTop, RunHudLayout::kCellsY - float(RunHudLayout::kCellFrame.height) / 2.0f);
    auto popupInk = [&](const std::vector<uint8_t>& drawn) {
        return inkIn(0.0f, (columnBottom + columnTop) * 0.5f, 200.0f, columnTop - columnBottom, drawn, running);
    };
    const float pixelsPerUnit = float(HudScreenHeight()) / (2.0f * GameMenu::kOrthographicSize);
    const double popupsRow = double(HudScreenHeight()) * 0.5 - double(popupsY * pixelsPerUnit);
    const Ink first = popupInk(shot(kHudFirstPopupShotFrame));
    EXPECT_GT(first.pixels, 100u) << "the first coin's popup";
    // A few frames old (the coin about 5 frames before the shot), it has not risen far: its glyphs
    // sit at most 8 frames' rise above the popups' place.
    const double risePerFrame = double(rise * pixelsPerUnit) / (double(kRunHudPopupSeconds) * 60.0);
    EXPECT_LE(first.row, popupsRow + 2.0);
    EXPECT_GE(first.row, popupsRow - 8.0 * risePerFrame);
    const Ink later = popupInk(shot(kHudPopupsShotFrame));
    EXPECT_GT(later.pixels, first.pixels) << "three popups up";
    EXPECT_LT(later.row, first.row - 5.0) << "the older popups have risen";
    // Coins six frames apart: each popup on a line of its own, none smeared over the next.
    EXPECT_EQ(first.bands, 1);
    EXPECT_GE(later.bands, 3);
    // A popup's end a second after its coin falls under the results (they come up with the crash's
    // flash); the display's unit tests show it going. Here: the results' backdrop covers every part
    // of the display, its pause button too.
    const std::vector<uint8_t> results = shot(kHudResultsShotFrame);
    EXPECT_TRUE(absent(HudFrameOf(RunParts()), results)) << "the display shows through the results";
    EXPECT_TRUE(absent(pauseButton, results)) << "the pause button shows under the results";
    // The folder stays for a look when a check failed.
    if (!HasFailure())
        std::filesystem::remove_all(folder);
}
#endif
