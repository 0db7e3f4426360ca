// vexel-player -virtual-clock 30 -input on the "touch-controls" data
// (Tools/ContentBuilder/TouchControlsContent.h): a scripted drag on the touch pad gives the values
// its distance from the touch-down point over the pad's half size says, and the cube's pitch follows
// them frame by frame by the controller's rules (5 degrees a frame at full deflection, held within
// 60 degrees of level); a touch the system cancels and the same id coming back after its end leave
// the values at 0. The key-binding menu's window, opened by the probe, matches the frame computed
// from its layout's rectangles and the skin's backgrounds (glyph boxes masked) within 2 steps a
// channel; a tap on its first primary slot and then a key rebind that slot: the slot's text and
// the stored preference show the new key; the calibrate button opens the prompt, whose own button
// calibrates and closes it. The log holds the probe's lines and nothing else.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "Game/Core/Input/KeyBindingMenuLayout.h"
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/ContentBuilder/TouchControlsContent.h"
#include "Tools/VexelPlayer/TouchControlsProbe.h"
#include "tests/Player/Tests/ExpectedFrame.h"
#include "tests/Player/Tests/PlayerRun.h"
#include "tests/Player/Tests/ShowcaseGuiFrame.h"

namespace
{
    // The probe's frame count runs one ahead of the input script's presented frames.
    constexpr int kTouchProbeFrameOffset = 1;
    constexpr int kTouchMenuShotFrame = 23;
    // The stack line the log writes after each of the probe's lines.
    constexpr const char* kTouchControlsProbeTrace = "Driven.TouchControlsProbe:LateUpdate()";

    struct TouchProbeLine
    {
        int frame = 0, taps = 0, shown = 0, prompt = 0, listening = 0;
        float x = 0.0f, y = 0.0f, pitch = 0.0f;
        std::string slot, stored;
    };

    std::vector<TouchProbeLine> TouchProbeLines(const std::string& output)
    {
        std::vector<TouchProbeLine> lines;
        for (const std::string& text : LinesWithPrefix(output, kTouchControlsProbeLogPrefix))
        {
            TouchProbeLine l;
            char slot[64] = {0}, stored[256] = {0};
            if (std::sscanf(text.c_str(), "frame %d pad %f %f taps %d pitch %f shown %d prompt %d listening %d slot %63s stored %255s", &l.frame,
                            &l.x, &l.y, &l.taps, &l.pitch, &l.shown, &l.prompt, &l.listening, slot, stored) == 10)
            {
                l.slot = slot;
                l.stored = stored;
                lines.push_back(l);
            }
        }
        return lines;
    }

    float TouchScale() { return GetDefaultDeviceProfile().screens.at(0).scale; }
    int TouchScreenWidth() { return int(std::lround(GetDefaultDeviceProfile().screens.at(0).widthPoints * TouchScale())); }
    int TouchScreenHeight() { return int(std::lround(GetDefaultDeviceProfile().screens.at(0).heightPoints * TouchScale())); }

    // A point of the main view (points, rows down) as the input script writes it.
    std::string TouchPoint(float x, float y)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "%g %g", double(x), double(y));
        return text;
    }

    // The controller's pitch rules, for one frame of deflection v at speed s.
    float NextPitch(float previous, float v, float s)
    {
        const float d = v * s;
        float next = previous - d;
        const float angle = next;
        if (d < 0.0f && previous <= 60.0f)
            return next > 60.0f ? 60.0f : angle;
        if (d > 0.0f && previous <= 60.0f)
            return next < 0.0f ? std::max(next + 360.0f, 300.0f) : angle;
        if (d > 0.0f && previous >= 300.0f)
            return next < 300.0f ? 300.0f : angle;
        if (d < 0.0f && previous >= 300.0f)
            return next > 360.0f ? std::min(next - 360.0f, 60.0f) : angle;
        return angle;
    }
    float PitchGap(float a, float b)
    {
        const float gap = std::fmod(std::fabs(a - b), 360.0f);
        return gap > 180.0f ? 360.0f - gap : gap;
    }

    // The lines the run logged that speak of a problem, the probe's own aside.
    std::string TouchProblems(const std::string& output)
    {
        std::istringstream lines(ProblemLines(output));
        std::string problems;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(kTouchControlsProbeLogPrefix, 0) != 0 && line != kTouchControlsProbeTrace)
                problems += line + "\n";
        return problems;
    }

    Rectf ToRectf(const VexelEngine::Rect& r) { return Rectf(r.x, r.y, r.width, r.height); }
    Rectf TouchInner(const Rectf& r, float left, float right, float top, float bottom)
    {
        return Rectf(r.x + left, r.y + top, r.width - left - right, r.height - top - bottom);
    }

    // The menu's binding window as the page draws it at the start: the window (focused, so in its
    // "on" look) over the camera's background, the column of buttons (the top one keyboard-focused,
    // which the skin shows as its hover look), the title, headers and name cells as text, and the
    // slot buttons of the five bindings in the list's view. Everything outside the window is left
    // out; the texts' glyph boxes are masked.
    ShowcaseFrame TouchMenuFrame(const std::vector<std::string>& primaries)
    {
        ShowcaseFrame frame;
        frame.width = uint32_t(TouchScreenWidth());
        frame.height = uint32_t(TouchScreenHeight());
        const size_t pixels = size_t(frame.width) * frame.height;
        frame.rgba.assign(pixels * 4, 0);
        frame.nearOutline.assign(pixels, 1);
        frame.unmodelled.assign(pixels, 0);
        frame.filterRamp.assign(pixels, 0);
        const KeyBindingMenuLayout layout =
            ComputeKeyBindingMenuLayout(TouchScreenWidth(), TouchScreenHeight(), VexelEngine::Vector2{1024.0f, 600.0f}, false, false, false, 5);
        const Rectf window = ToRectf(layout.window);
        for (int y = int(window.y); y < int(window.y + window.height); ++y)
            for (int x = int(window.x); x < int(window.x + window.width); ++x)
            {
                const size_t i = size_t(y) * frame.width + size_t(x);
                frame.nearOutline[i] = 0;
                frame.rgba[i * 4 + 0] = ChannelByte(TouchControls::kBackground.r);
                frame.rgba[i * 4 + 1] = ChannelByte(TouchControls::kBackground.g);
                frame.rgba[i * 4 + 2] = ChannelByte(TouchControls::kBackground.b);
                frame.rgba[i * 4 + 3] = 255;
            }
        PaintGuiBackground(frame, "window on", window, 8, 8, 20, 8);
        // The title band's lower edge falls between two texel rows of the background: a ramp.
        for (int y = int(window.y) + 16; y < int(window.y) + 20; ++y)
            for (int x = int(window.x); x < int(window.x + window.width); ++x)
                frame.nearOutline[size_t(y) * frame.width + size_t(x)] = 1;

        auto inWindow = [&](const VexelEngine::Rect& r) { return Rectf(window.x + r.x, window.y + r.y, r.width, r.height); };
        auto button = [&](const Rectf& r, const char* text, bool focused) {
            PaintGuiBackground(frame, focused ? "button hover" : "button", r, 6, 6, 6, 6);
            // The buttons' right ends fall within a pixel (128 and 153.6 wide from fractional
            // corners); the device ends them up to a pixel and a half short of the rect: the last
            // columns of their right border are left out with the rim.
            const int right = int(std::floor(r.x + r.width));
            for (int y = int(r.y) - 2; y < int(r.y + r.height) + 2; ++y)
                for (int x = right - 4; x < right + 3; ++x)
                    if (x >= 0 && y >= 0 && x < int(frame.width) && y < int(frame.height))
                        frame.nearOutline[size_t(y) * frame.width + size_t(x)] = 1;
            PaintGuiText(frame, text, TouchInner(r, 6, 6, 3, 3), 4, focused ? 255 : 230);
        };
        button(inWindow(layout.top), kBindingMenuTopText, true);
        button(inWindow(layout.calibrate), kBindingMenuCalibrateText, false);
        button(inWindow(layout.reset), kBindingMenuResetText, false);
        button(inWindow(layout.close), kBindingMenuCloseText, false);
        PaintGuiText(frame, kBindingMenuTitleText, TouchInner(inWindow(layout.title), 3, 3, 3, 3), 0, 230);
        for (int f = 0; f < 3; ++f)
            PaintGuiText(frame, kBindingMenuHeaderTexts[f], TouchInner(inWindow(layout.headers[f]), 3, 3, 3, 3), 0, 230);

        // The list's content lies at the view's corner, its x in window coordinates (the content
        // rect starts where the view does); the name cells reach left of the view and are clipped
        // there, so each is masked whole.
        const Rectf view = inWindow(layout.scrollPosition);
        for (int i = 0; i < int(primaries.size()); ++i)
        {
            const VexelEngine::Rect name = layout.Cell(i, 0);
            const Rectf nameRect(window.x + name.x, view.y + name.y, name.width, name.height);
            for (int y = int(nameRect.y) - 3; y < int(nameRect.y + nameRect.height) + 3; ++y)
                for (int x = int(nameRect.x) - 3; x < int(nameRect.x + nameRect.width) + 3; ++x)
                    if (x >= 0 && y >= 0 && x < int(frame.width) && y < int(frame.height))
                        frame.nearOutline[size_t(y) * frame.width + size_t(x)] = 1;
            for (int column = 1; column <= 2; ++column)
            {
                const VexelEngine::Rect cell = layout.Cell(i, column);
                button(Rectf(window.x + cell.x, view.y + cell.y, cell.width, cell.height), column == 1 ? primaries[size_t(i)].c_str() : "NoKey", false);
            }
        }
        return frame;
    }

    std::vector<std::string> DefaultPrimaries()
    {
        std::vector<std::string> keys;
        for (const TouchControlsBinding& binding : kTouchControlsBindings)
            keys.push_back(binding.key);
        return keys;
    }

    std::string TouchMenuImagePath() { return std::string(VEXEL_PLAYER_TEST_DATA_DIR) + "/TouchControlsMenu.png"; }
}

TEST(TouchControlsFrame, TheCommittedMenuImageIsTheComputedFrame)
{
    ExpectImageIsTheFrame(TouchMenuImagePath(), TouchMenuFrame(DefaultPrimaries()));
}

// Writes the expected image:
//   build/default/tests/player_tests --gtest_also_run_disabled_tests --gtest_filter=TouchControlsFrame.DISABLED_*
TEST(TouchControlsFrame, DISABLED_WriteExpectedImage)
{
    WriteExpectedImageUnlessFailed(TouchMenuImagePath(), TouchMenuFrame(DefaultPrimaries()));
}

#ifdef VEXEL_PLAYER_EXECUTABLE
TEST(TouchControlsPlayer, DragOnThePadPitchesTheCubeAndCancelledOrReusedTouchesRestAtZero)
{
    using namespace TouchControls;
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_touch_controls_drag");
    // The pad spans the screen's lower left (pixels, rows up): points 0..225 across, 517..667 down.
    const float halfWidth = kPadInset.width * 0.5f, halfHeight = kPadInset.height * 0.5f;
    struct Event
    {
        int frame;
        const char* what;
        float x, y;  // points
    };
    const Event events[] = {
        {3, "began", 100.0f, 640.0f}, {4, "moved", 110.0f, 630.0f}, {5, "moved", 130.0f, 610.0f}, {6, "moved", 150.0f, 560.0f},
        {20, "moved", 120.0f, 660.0f}, {24, "moved", 100.0f, 600.0f}, {26, "cancelled", 0.0f, 0.0f},
        // The same id again after its end, at another point: a fresh start.
        {29, "began", 60.0f, 600.0f}, {30, "moved", 80.0f, 600.0f}, {32, "ended", 0.0f, 0.0f},
    };
    std::string script;
    for (const Event& e : events)
        script += std::to_string(e.frame) + " touch 1 " + e.what + (e.x != 0.0f ? " " + TouchPoint(e.x, e.y) : std::string()) + "\n";
    std::ofstream(folder / "input.txt") << script;
    const ChildProcessResult r = RunPlayer(folder, "-frames 40 -virtual-clock 30 -input '" + (folder / "input.txt").string() + "' -datafolder '" +
                                                       FixtureFolder("touch-controls") + "'");
    ASSERT_EQ(0, r.status) << r.output;
    const std::vector<TouchProbeLine> lines = TouchProbeLines(r.output);
    ASSERT_GE(lines.size(), 38u) << r.output;

    // The values each frame from the script alone: the drag from the touch-down point over the
    // half size (pixels, rows up), clamped; 0 while no finger is down and on the frame it lifts.
    float startX = 0.0f, startY = 0.0f, atX = 0.0f, atY = 0.0f;
    bool down = false;
    size_t next = 0;
    float pitch = 0.0f;
    bool reachedLimit = false;
    for (const TouchProbeLine& line : lines)
    {
        const int frame = line.frame - kTouchProbeFrameOffset;
        bool lifts = false;
        for (; next < std::size(events) && events[next].frame <= frame; ++next)
        {
            const Event& e = events[next];
            if (std::string(e.what) == "began")
            {
                down = true;
                startX = atX = e.x;
                startY = atY = e.y;
            }
            else if (std::string(e.what) == "moved")
            {
                atX = e.x;
                atY = e.y;
            }
            else
                lifts = true;
        }
        float x = 0.0f, y = 0.0f;
        if (down && !lifts)
        {
            x = std::clamp((atX - startX) * TouchScale() / halfWidth, -1.0f, 1.0f);
            y = std::clamp((startY - atY) * TouchScale() / halfHeight, -1.0f, 1.0f);
        }
        if (lifts)
            down = false;
        EXPECT_NEAR(line.x, x, 1e-5f) << "frame " << line.frame;
        EXPECT_NEAR(line.y, y, 1e-5f) << "frame " << line.frame;
        // The cube from its own last pitch by the value the pad shows this frame.
        pitch = NextPitch(pitch, line.y, kPitchSpeed);
        EXPECT_LT(PitchGap(line.pitch, pitch), 1e-3f) << "frame " << line.frame << ": pad " << line.y;
        pitch = line.pitch;
        reachedLimit = reachedLimit || std::fabs(line.pitch - 300.0f) < 1e-3f;
    }
    EXPECT_TRUE(reachedLimit) << "the long full drag holds the pitch at 300";
    EXPECT_EQ(TouchProblems(r.output), "") << r.output;
    std::filesystem::remove_all(folder);
}

TEST(TouchControlsPlayer, TheMenuShowsItsRowsATapOnTheFirstSlotThenAKeyRebindsItAndThePromptCalibrates)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_touch_controls_menu");
    const KeyBindingMenuLayout layout =
        ComputeKeyBindingMenuLayout(TouchScreenWidth(), TouchScreenHeight(), VexelEngine::Vector2{1024.0f, 600.0f}, false, false, false, 5);
    const VexelEngine::Rect cell = layout.Cell(0, 1);
    const float tapX = (layout.window.x + cell.x + cell.width * 0.5f) / TouchScale();
    const float tapY = (layout.window.y + layout.scrollPosition.y + cell.y + cell.height * 0.5f) / TouchScale();
    constexpr int kLetterQ = 113;
    // Then the calibrate button, and the prompt's own button in the prompt window.
    const float calibrateX = (layout.window.x + layout.calibrate.x + layout.calibrate.width * 0.5f) / TouchScale();
    const float calibrateY = (layout.window.y + layout.calibrate.y + layout.calibrate.height * 0.5f) / TouchScale();
    const VexelEngine::Rect& done = KeyBindingMenuLayout::kPromptButton;
    const float doneX = (layout.prompt.x + done.x + done.width * 0.5f) / TouchScale();
    const float doneY = (layout.prompt.y + done.y + done.height * 0.5f) / TouchScale();
    const std::string script = "26 touch 5 began " + TouchPoint(tapX, tapY) + "\n27 touch 5 ended\n" + "30 key " + std::to_string(kLetterQ) +
                               " down\n32 key " + std::to_string(kLetterQ) + " up\n" + "36 touch 6 began " + TouchPoint(calibrateX, calibrateY) +
                               "\n37 touch 6 ended\n" + "42 touch 7 began " + TouchPoint(doneX, doneY) + "\n43 touch 7 ended\n";
    std::ofstream(folder / "input.txt") << script;
    const ChildProcessResult r = RunPlayer(folder, "-frames 48 -virtual-clock 30 -input '" + (folder / "input.txt").string() + "' -datafolder '" +
                                                       FixtureFolder("touch-controls") + "' -screenshot '" + (folder / "menu.png").string() +
                                                       "' -screenshot-at " + std::to_string(kTouchMenuShotFrame));
    ASSERT_EQ(0, r.status) << r.output;
    const std::vector<TouchProbeLine> lines = TouchProbeLines(r.output);
    ASSERT_GE(lines.size(), 46u) << r.output;

    int listenedAt = 0, reboundAt = 0, promptFrom = 0, promptUntil = 0;
    for (const TouchProbeLine& line : lines)
    {
        if (line.prompt != 0 && promptFrom == 0)
            promptFrom = line.frame;
        if (line.prompt != 0)
            promptUntil = line.frame;
        EXPECT_EQ(line.shown, line.frame >= kTouchControlsMenuFrame ? 1 : 0) << "frame " << line.frame;
        if (line.listening != 0 && listenedAt == 0)
            listenedAt = line.frame;
        if (line.slot == "LetterQ" && reboundAt == 0)
            reboundAt = line.frame;
    }
    EXPECT_EQ(listenedAt, 27 + kTouchProbeFrameOffset) << "the release of the tap on the slot starts the capture\n" << r.output;
    EXPECT_GT(reboundAt, 30) << r.output;
    EXPECT_EQ(promptFrom, 37 + kTouchProbeFrameOffset) << "the calibrate button opens the prompt\n" << r.output;
    EXPECT_EQ(promptUntil, 43 + kTouchProbeFrameOffset - 1) << "its own button calibrates and closes it\n" << r.output;
    EXPECT_EQ(lines.back().prompt, 0);
    EXPECT_EQ(lines.back().shown, 1) << "the page stays";
    EXPECT_EQ(lines.back().slot, "LetterQ");
    EXPECT_EQ(lines.back().listening, 0);
    EXPECT_EQ(lines.back().stored, "LetterQ*LetterW*LetterA*LetterD*LetterP*") << "the stored primaries";
    EXPECT_EQ(TouchProblems(r.output), "") << r.output;

    uint32_t width = 0, height = 0;
    std::vector<uint8_t> shot;
    char name[64];
    std::snprintf(name, sizeof(name), "menu-%05d.png", kTouchMenuShotFrame);
    ASSERT_TRUE(ReadRGBAPNG((folder / name).string(), width, height, shot)) << r.output;
    const ShowcaseFrame expected = TouchMenuFrame(DefaultPrimaries());
    ASSERT_EQ(width, expected.width);
    ASSERT_EQ(height, expected.height);
    EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(expected, shot, 2)) << "the menu's window unlike its layout";
    // The texts are there: each glyph box holds about as much ink as the font's glyphs.
    for (const ShowcaseTextBox& box : expected.textBoxes)
        EXPECT_GT(CountInkedPixels(box, width, shot), box.glyphPixels / 2) << box.text;
    std::filesystem::remove_all(folder);
}
#endif
