// The "kit" data's level0 in vexel-player: the expected frame holds together with the scene's
// description (each box where and in the colour the description puts it, the picture's texels in
// its quarters, the later over the earlier, the glyph boxes inside the label, the half-alpha panel
// unlike the full one at every box pixel), the committed image is exactly that frame, and under -virtual-clock 30 with an input
// script the player draws it before and after a touch, with text-coloured pixels in the glyph
// boxes; the "kit-faded" data draws every widget at half its alpha; a scripted touch at the
// button's screen position logs its listener's click once, one beside it nothing, and the log holds
// nothing else.
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "Tools/ContentBuilder/KitSceneContent.h"
#include "Tools/VexelPlayer/KitClickLogger.h"
#include "tests/Player/Tests/KitSceneFrame.h"
#include "tests/Player/Tests/PlayerRun.h"

namespace
{
DeviceScreen KitScreen() { return GetDefaultDeviceProfile().screens.at(0); }

KitSceneFrame KitScreenFrame(float panelAlpha = 1.0f)
{
    const DeviceScreen screen = KitScreen();
    return ComputeKitSceneFrame(uint32_t(screen.widthPoints * screen.scale), uint32_t(screen.heightPoints * screen.scale), panelAlpha);
}

size_t KitPixelsOf(const KitSceneFrame& frame, uint8_t surface)
{
    size_t count = 0;
    for (uint8_t s : frame.surface)
        count += s == surface;
    return count;
}

// The frame holds the description: the background in the corners; each box's inner corners and
// centre show it or a box drawn after it over it, in its colour over the background where it lies
// alone; the picture lies over the red box and under the green one, each of its texels showing;
// the blue box and the button are whole; the glyph boxes sit in a row inside the label.
void CheckKitFrameAgainstDescription(const KitSceneFrame& frame)
{
    const uint8_t background[3] = {ChannelByte(KitScene::kBackground.r), ChannelByte(KitScene::kBackground.g), ChannelByte(KitScene::kBackground.b)};
    for (const auto& [x, y] : {std::pair<uint32_t, uint32_t>{0, 0}, {frame.width - 1, 0}, {0, frame.height - 1}, {frame.width - 1, frame.height - 1}})
    {
        EXPECT_EQ(KitSceneFrame::kBackgroundSurface, frame.surface[size_t(y) * frame.width + x]);
        EXPECT_EQ((std::vector<uint8_t>{background[0], background[1], background[2]}),
                  (std::vector<uint8_t>(frame.Pixel(x, y), frame.Pixel(x, y) + 3)));
    }
    const std::vector<const KitScene::Widget*> widgets = KitFrameWidgets();
    ASSERT_EQ(widgets.size(), frame.widgetBoxes.size());
    for (size_t w = 0; w < widgets.size(); ++w)
    {
        const KitScene::Widget& widget = *widgets[w];
        SCOPED_TRACE(widget.name);
        const KitSceneFrame::Box& box = frame.widgetBoxes[w];
        const float scale = float(frame.height) / (2.0f * KitScene::kOrthographicSize);
        EXPECT_EQ(std::lround(widget.width * scale), box.right - box.left);
        EXPECT_EQ(std::lround(widget.height * scale), box.bottom - box.top);
        EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= int32_t(frame.width) && box.bottom <= int32_t(frame.height));
        // The widget's centre: y up in the panel, rows down in the frame.
        EXPECT_EQ(int32_t(frame.width / 2 + widget.x * scale), (box.left + box.right) / 2);
        EXPECT_EQ(int32_t(frame.height / 2 - widget.y * scale), (box.top + box.bottom) / 2);
        for (const auto& [x, y] : {std::pair<int32_t, int32_t>{box.left + 1, box.top + 1}, {box.right - 2, box.top + 1}, {box.left + 1, box.bottom - 2},
                                   {box.right - 2, box.bottom - 2}, {(box.left + box.right) / 2, (box.top + box.bottom) / 2}})
        {
            const uint8_t shown = frame.surface[size_t(y) * frame.width + size_t(x)];
            EXPECT_GE(shown, KitWidgetSurface(w)) << x << ", " << y;
            // The pixel's centre in the panel, and every widget over it blended in depth order.
            const float px = (float(x) + 0.5f - frame.width * 0.5f) / scale, py = (frame.height * 0.5f - float(y) - 0.5f) / scale;
            float color[3] = {float(background[0]) / 255.0f, float(background[1]) / 255.0f, float(background[2]) / 255.0f};
            for (const KitScene::Widget* over : widgets)
                if (std::fabs(px - over->x) < over->width * 0.5f && std::fabs(py - over->y) < over->height * 0.5f)
                {
                    const ColorRGBA drawn = KitWidgetColorAt(*over, (px - over->x) / over->width + 0.5f, (py - over->y) / over->height + 0.5f);
                    for (int c = 0; c < 3; ++c)
                    {
                        const float alpha = over->color.a * frame.panelAlpha;
                        color[c] = drawn[c] * alpha + color[c] * (1.0f - alpha);
                    }
                }
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(frame.Pixel(uint32_t(x), uint32_t(y))[c], color[c] * 255.0f, 1.5f) << "channel " << c << " at " << x << ", " << y;
        }
    }
    // By depth: the red box, the picture, the green and the blue box, the button.
    ASSERT_EQ((std::vector<const KitScene::Widget*>{&KitScene::kSprites[0], &KitScene::kPicture, &KitScene::kSprites[1], &KitScene::kSprites[2],
                                                    &KitScene::kButton}),
              widgets);
    // The blue box lies over the red and green boxes' lower edges; the button over nothing.
    EXPECT_EQ(KitPixelsOf(frame, KitWidgetSurface(3)), size_t(KitScene::kSprites[2].width) * KitScene::kSprites[2].height);
    EXPECT_EQ(KitPixelsOf(frame, KitWidgetSurface(4)), size_t(KitScene::kButton.width) * KitScene::kButton.height);
    EXPECT_LT(KitPixelsOf(frame, KitWidgetSurface(0)), size_t(KitScene::kSprites[0].width) * KitScene::kSprites[0].height);
    EXPECT_LT(KitPixelsOf(frame, KitWidgetSurface(2)), size_t(KitScene::kSprites[1].width) * KitScene::kSprites[1].height);
    // The picture over the red box's right end and under the green box's left edge: of the pixels
    // inside both boxes, the red box's show the picture and the green box's show the green box.
    const int32_t texels = KitScene::kSwatchSize * KitScene::kSwatchSize;
    size_t overRed = 0, underGreen = 0, pictureShown = 0;
    std::vector<size_t> texelPixels(size_t(texels), 0);
    for (uint32_t y = 0; y < frame.height; ++y)
        for (uint32_t x = 0; x < frame.width; ++x)
        {
            const uint8_t shown = frame.surface[size_t(y) * frame.width + x];
            const bool inPicture = frame.widgetBoxes[1].Contains(x, y);
            const bool showsPicture = shown >= KitWidgetSurface(1) && shown < KitWidgetSurface(1, texels);
            if (inPicture && frame.widgetBoxes[0].Contains(x, y))
            {
                EXPECT_TRUE(showsPicture) << x << ", " << y;
                ++overRed;
            }
            if (inPicture && frame.widgetBoxes[2].Contains(x, y))
            {
                EXPECT_EQ(KitWidgetSurface(2), shown) << x << ", " << y;
                ++underGreen;
            }
            if (showsPicture)
            {
                ++pictureShown;
                ++texelPixels[size_t(shown - KitWidgetSurface(1))];
            }
        }
    EXPECT_GT(overRed, 1000u);
    EXPECT_GT(underGreen, 1000u);
    EXPECT_LT(pictureShown, size_t(KitScene::kPicture.width) * KitScene::kPicture.height);
    for (int32_t t = 0; t < texels; ++t)
        EXPECT_GT(texelPixels[size_t(t)], 1000u) << "texel " << t;
    // One box per inked character of "VEXEL KIT", left to right, inside the label's box.
    ASSERT_EQ(8u, frame.glyphBoxes.size());
    const KitSceneFrame::Box label = [&frame] {
        const float scale = float(frame.height) / (2.0f * KitScene::kOrthographicSize);
        const float cx = frame.width * 0.5f + KitScene::kLabel.x * scale, cy = frame.height * 0.5f - KitScene::kLabel.y * scale;
        return KitSceneFrame::Box{int32_t(cx - KitScene::kLabel.width * scale / 2), int32_t(cy - KitScene::kLabel.height * scale / 2),
                                  int32_t(cx + KitScene::kLabel.width * scale / 2), int32_t(cy + KitScene::kLabel.height * scale / 2)};
    }();
    for (size_t g = 0; g < frame.glyphBoxes.size(); ++g)
    {
        const KitSceneFrame::Box& box = frame.glyphBoxes[g];
        EXPECT_TRUE(box.left >= label.left && box.right <= label.right && box.top >= label.top && box.bottom <= label.bottom) << g;
        EXPECT_TRUE(box.right > box.left && box.bottom > box.top) << g;
        if (g > 0)
        {
            EXPECT_GE(box.left, frame.glyphBoxes[g - 1].left) << g;
        }
    }
}

// At half the panel's alpha every box pixel away from the outlines is unlike the full frame beyond
// the comparison's two steps, and the background is the same.
void CheckTheFadedFrameHalvesEveryWidget(const KitSceneFrame& full, const KitSceneFrame& faded)
{
    size_t boxPixels = 0, unlike = 0, backgroundChanged = 0;
    for (size_t i = 0; i < full.surface.size(); ++i)
    {
        if (full.nearOutline[i] != 0)
            continue;
        int most = 0;
        for (int c = 0; c < 3; ++c)
            most = std::max(most, std::abs(int(full.rgba[i * 4 + c]) - int(faded.rgba[i * 4 + c])));
        if (full.surface[i] == KitSceneFrame::kBackgroundSurface)
            backgroundChanged += most != 0;
        else
        {
            ++boxPixels;
            unlike += most > 2;
        }
    }
    EXPECT_GT(boxPixels, 100000u);
    EXPECT_EQ(boxPixels, unlike);
    EXPECT_EQ(0u, backgroundChanged);
}

TEST(KitSceneFrame, DescriptionPlacesTheBoxesInDepthOrderAndTheGlyphsInTheLabel) { CheckKitFrameAgainstDescription(KitScreenFrame()); }

TEST(KitSceneFrame, HalfThePanelsAlphaFadesEveryBoxBeyondTheComparisonsTolerance)
{
    const KitSceneFrame faded = KitScreenFrame(KitScene::kFadedPanelAlpha);
    CheckKitFrameAgainstDescription(faded);
    CheckTheFadedFrameHalvesEveryWidget(KitScreenFrame(), faded);
}

TEST(KitSceneFrame, ExpectedImageIsTheFrameOfTheDescription) { ExpectImageIsTheFrame(KitSceneExpectedImagePath(), KitScreenFrame()); }

// Writes the expected image after checking the frame against the description. Run by hand when
// the description changes:
//   build/default/tests/player_tests --gtest_also_run_disabled_tests --gtest_filter=KitSceneFrame.DISABLED_*
TEST(KitSceneFrame, DISABLED_WriteExpectedImage)
{
    const KitSceneFrame frame = KitScreenFrame();
    CheckKitFrameAgainstDescription(frame);
    CheckTheFadedFrameHalvesEveryWidget(frame, KitScreenFrame(KitScene::kFadedPanelAlpha));
    WriteExpectedImageUnlessFailed(KitSceneExpectedImagePath(), frame);
}
}

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
namespace fs = std::filesystem;

fs::path WriteKitInput(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The screen position of a panel point, in the main view's points (y down), as the input script takes it.
std::string TouchAt(float x, float y)
{
    const DeviceScreen screen = KitScreen();
    const float pixelHeight = screen.heightPoints * screen.scale;
    const float scale = pixelHeight / (2.0f * KitScene::kOrthographicSize) / screen.scale;
    return std::to_string(int(screen.widthPoints * 0.5f + x * scale)) + " " + std::to_string(int(screen.heightPoints * 0.5f - y * scale));
}

void ReadShot(const fs::path& path, const KitSceneFrame& frame, std::vector<uint8_t>& shot)
{
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(ReadRGBAPNG(path.string(), width, height, shot)) << path;
    ASSERT_EQ(frame.width, width);
    ASSERT_EQ(frame.height, height);
}

// The run's problems, leaving out the click logger's own lines (a logged message and the lines of
// its stack trace up to the "(Filename: ...)" line).
std::string ProblemsBesideTheClicks(const std::string& output)
{
    const std::string problems = ProblemLines(output);
    std::string others;
    size_t start = 0;
    while (start < problems.size())
    {
        const size_t end = problems.find('\n', start);
        const std::string line = problems.substr(start, end - start);
        if (line.rfind("UICamera:", 0) != 0 && line.rfind(kKitClickLoggerLogPrefix, 0) != 0)
            others += line + "\n";
        start = end == std::string::npos ? problems.size() : end + 1;
    }
    return others;
}
}

// One run: frame 3 before any touch, a touch down and up on the button's centre, one beside the
// button, frame 14 after both: the panel is the expected frame both times, the label's glyph boxes
// hold text-coloured pixels, the button's listener logs one click and the log holds nothing else.
TEST(KitScene, ThePanelIsTheExpectedFrameAndATouchOnTheButtonClicksItOnce)
{
    const fs::path folder = PlayerTestFolder("vexel_player_kit");
    const KitSceneFrame frame = KitScreenFrame();
    const std::string button = TouchAt(KitScene::kButton.x, KitScene::kButton.y);
    // Beside the button, on its row, clear of every widget.
    const std::string beside = TouchAt(KitScene::kButton.x - KitScene::kButton.width * 0.5f - 60.0f, KitScene::kButton.y);
    const fs::path input = WriteKitInput(folder / "input.txt", "4 touch 0 began " + button + "\n6 touch 0 ended\n" + "8 touch 1 began " + beside +
                                                                   "\n10 touch 1 ended\n");
    const ChildProcessResult run = RunPlayer(folder, "-frames 14 -virtual-clock 30 -input '" + input.string() + "' -datafolder '" +
                                                         FixtureFolder("kit") + "' -screenshot '" + (folder / "kit.png").string() +
                                                         "' -screenshot-at 3,14");
    ASSERT_EQ(0, run.status) << run.output;
    const std::vector<std::string> clicks = LinesWithPrefix(run.output, kKitClickLoggerLogPrefix);
    EXPECT_EQ((std::vector<std::string>{std::string("click ") + KitScene::kButton.name + " frame 7"}), clicks) << run.output;
    EXPECT_EQ("", ProblemsBesideTheClicks(run.output)) << run.output;
    for (const char* name : {"kit-00003.png", "kit-00014.png"})
    {
        SCOPED_TRACE(name);
        std::vector<uint8_t> shot;
        ReadShot(folder / name, frame, shot);
        EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(frame, shot, 2)) << "pixels away from the outlines unlike the expected image";
        // Glyph pixels in the label's colour, the most inked nearly full.
        EXPECT_GT(CountTextColoredPixels(frame, shot, 0.5f), 40u) << "the label's glyphs are not drawn in its colour";
        const float largest = LargestTextShare(frame, shot);
        EXPECT_TRUE(largest > 0.8f && largest < 1.02f) << largest;
    }
    fs::remove_all(folder);
}

// "kit-faded": the panel's alpha 0.5 halves every widget's alpha in the read-back, the label's too.
TEST(KitScene, HalfThePanelsAlphaHalvesEveryWidgetsAlpha)
{
    const fs::path folder = PlayerTestFolder("vexel_player_kit_faded");
    const KitSceneFrame faded = KitScreenFrame(KitScene::kFadedPanelAlpha);
    const fs::path input = WriteKitInput(folder / "input.txt", "");
    const ChildProcessResult run = RunPlayer(folder, "-frames 4 -virtual-clock 30 -input '" + input.string() + "' -datafolder '" +
                                                         FixtureFolder("kit-faded") + "' -screenshot '" + (folder / "faded.png").string() +
                                                         "' -screenshot-at 3");
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_EQ("", ProblemLines(run.output)) << run.output;
    std::vector<uint8_t> shot;
    ReadShot(folder / "faded-00003.png", faded, shot);
    EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(faded, shot, 2)) << "pixels away from the outlines unlike the half-alpha frame";
    // The glyphs in the label's colour at half its alpha: the most inked nearly the faded text
    // colour, and none beyond half of the full one.
    EXPECT_GT(CountTextColoredPixels(faded, shot, 0.5f), 40u) << "the label's glyphs are not drawn at half alpha";
    const float largest = LargestTextShare(faded, shot);
    EXPECT_TRUE(largest > 0.8f && largest < 1.02f) << largest;
    EXPECT_LT(LargestTextShare(KitScreenFrame(), shot), 0.52f) << "a glyph pixel at the label's full alpha";
    fs::remove_all(folder);
}
#endif
