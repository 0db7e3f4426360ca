// The showcase's HUD panel driven through vexel-player's -input on the virtual clock: a tap on the
// button logs "clicked" once, a press on the slider's track dragged along it logs the value its
// rect gives the release point, a tap on the window's button logs its own line, and a tap on the
// text field opens the on-screen keyboard stand-in, whose typed text the field shows in a later
// screenshot; nothing else is logged.
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/ContentBuilder/ShowcaseGuiContent.h"
#include "tests/Player/Tests/ExpectedFrame.h"
#include "tests/Player/Tests/PlayerRun.h"
#include "tests/Player/Tests/ShowcaseFrame.h"
#include "tests/Player/Tests/ShowcaseGuiFrame.h"

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_PLAYER_SHOWCASE_DIR)
namespace
{
namespace fs = std::filesystem;

float HudScale() { return GetDefaultDeviceProfile().screens.at(0).scale; }

// A GUI pixel as the input script's main-view points (both rows down).
std::string HudTouchAt(float x, float y)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%g %g", double(x / HudScale()), double(y / HudScale()));
    return text;
}
std::string HudCentre(const Rectf& r) { return HudTouchAt(r.x + r.width * 0.5f, r.y + r.height * 0.5f); }

// The lines of the log the panel wrote, without its prefix.
std::vector<std::string> HudLines(const std::string& output)
{
    std::vector<std::string> lines;
    for (const std::string& line : LinesWithPrefix(output, ShowcaseGui::kLogPrefix))
        lines.push_back(line);
    return lines;
}
// How many messages the run logged (each is followed by its "(Filename: ...)" line).
size_t LoggedMessageCount(const std::string& output)
{
    size_t count = 0;
    for (size_t at = output.find("\n(Filename: "); at != std::string::npos; at = output.find("\n(Filename: ", at + 1))
        ++count;
    return count;
}
}

TEST(ShowcaseInput, TouchesOnTheHudPanelClickDragAndTypeIntoItsControls)
{
    using namespace ShowcaseGui;
    const fs::path folder = PlayerTestFolder("vexel_player_showcase_input");
    const Rectf slider = SliderRect();
    const float sliderY = slider.y + slider.height * 0.5f;
    // On the track left of the thumb (it stands at kSliderValue), then along it to the right.
    const float pressX = slider.x + 30.0f, releaseX = slider.x + slider.width - 40.0f;
    const Rectf field(kAreaRect.x + kFieldRectInArea.x, kAreaRect.y + kFieldRectInArea.y, kFieldRectInArea.width, kFieldRectInArea.height);
    const Rectf windowButton(kWindowRect.x + kWindowButtonRect.x, kWindowRect.y + kWindowButtonRect.y, kWindowButtonRect.width,
                             kWindowButtonRect.height);
    const std::string typed = "XY";
    const std::string script = "3 touch 1 began " + HudCentre(kButtonRect) + "\n4 touch 1 ended\n" +
                               "6 touch 2 began " + HudTouchAt(pressX, sliderY) + "\n7 touch 2 moved " + HudTouchAt(releaseX, sliderY) +
                               "\n8 touch 2 ended\n" + "10 touch 3 began " + HudCentre(windowButton) + "\n11 touch 3 ended\n" +
                               "13 touch 4 began " + HudCentre(field) + "\n14 touch 4 ended\n" + "16 keyboard type " + typed + "\n";
    const fs::path input = folder / "input.txt";
    std::ofstream(input, std::ios::binary) << script;
    const ChildProcessResult run = RunPlayer(folder, "-frames 20 -virtual-clock 30 -input '" + input.string() + "' -datafolder '" +
                                                         VEXEL_PLAYER_SHOWCASE_DIR + "' -screenshot '" + (folder / "hud.png").string() +
                                                         "' -screenshot-at 12,20");
    ASSERT_EQ(0, run.status) << run.output;

    char slid[32];
    std::snprintf(slid, sizeof(slid), "slider %.3f", double(SliderValueAt(releaseX)));
    EXPECT_EQ((std::vector<std::string>{kButtonLog, slid, kWindowButtonLog}), HudLines(run.output)) << run.output;
    // Those three and nothing else.
    EXPECT_EQ(3u, LoggedMessageCount(run.output)) << run.output;

    // The field's text before the tap and after the typing: the typed characters' ink joins it,
    // right of the text it held.
    const ShowcaseFrame expected = ComputeShowcaseFrame(uint32_t(375 * HudScale()), uint32_t(667 * HudScale()), 12);
    ShowcaseTextBox text;
    for (const ShowcaseTextBox& box : expected.textBoxes)
        if (box.text == kFieldText)
            text = box;
    ASSERT_EQ(text.text, kFieldText);
    ShowcaseTextBox after = text;
    after.x0 = text.x1;
    after.x1 = int(field.x + field.width) - 3;
    size_t inked[2] = {};
    int index = 0;
    for (const char* name : {"hud-00012.png", "hud-00020.png"})
    {
        SCOPED_TRACE(name);
        uint32_t width = 0, height = 0;
        std::vector<uint8_t> shot;
        ASSERT_TRUE(ReadRGBAPNG((folder / name).string(), width, height, shot)) << run.output;
        ASSERT_EQ(width, expected.width);
        EXPECT_GT(CountInkedPixels(text, width, shot), text.glyphPixels / 2) << "the field's own text";
        inked[index++] = CountInkedPixels(after, width, shot);
    }
    EXPECT_EQ(0u, inked[0]) << "nothing right of the field's text before the typing";
    EXPECT_GT(inked[1], 20u) << "the typed text shows in the field";
    fs::remove_all(folder);
}
#endif
