// vexel-player on the "share-probe" data under the virtual clock, the share sheet end to end: a
// tap on the trigger's second button presents the activity sheet with the text and the decoded
// streaming-assets image; the sheet finished with the camera-roll type turns the main camera's
// background magenta on the next frames and blue two seconds later; a cancelled sheet turns it
// red; the fifth button logs both connection answers; and the "game" data starts its share sheet
// on "Diffusion" without an error line.
#include <gtest/gtest.h>
#include "tests/Player/Tests/PlayerRun.h"
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "Game/Services/Plugins/ShareSheet.h"
#include "Game/Services/Plugins/ShareTrigger.h"
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/ContentBuilder/ShareProbeContent.h"
#include "tests/Player/Tests/ExpectedFrame.h"
#include "tests/Player/Tests/GameCenterAccount.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    // The trigger's buttons lie at x 20..120 and y 20 + ... in GUI pixels; touches are in points.
    std::string TapButton(int frame, int touch, float guiY)
    {
        const double scale = GetDefaultDeviceProfile().screens.at(0).scale;
        const std::string x = std::to_string(70.0 / scale), y = std::to_string((guiY + 25.0) / scale);
        return std::to_string(frame) + " touch " + std::to_string(touch) + " began " + x + " " + y + "\n" + std::to_string(frame + 1) + " touch " +
               std::to_string(touch) + " ended\n";
    }

    // The colour of the frame's corner pixel (the background: the cubes and buttons lie inside).
    std::vector<uint8_t> Corner(const std::filesystem::path& file)
    {
        uint32_t width = 0, height = 0;
        std::vector<uint8_t> rgba;
        if (!ReadRGBAPNG(file.string(), width, height, rgba) || width == 0)
            return {};
        const size_t at = (size_t(height - 1) * width + (width - 1)) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2]};
    }

    const std::vector<uint8_t> kBlue = {0, 0, 255}, kMagenta = {255, 0, 255}, kRed = {255, 0, 0};
}

TEST(ShareProbe, TheSheetsResultsColourTheBackgroundAndTheConnectionsAreLogged)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_share_probe");
    std::ofstream(folder / "input.txt") << "# The second button shares the file; the sheet completes on the camera roll.\n"
                                        << TapButton(3, 0, 100) << "8 sheet finish com.apple.UIKit.activity.SaveToCameraRoll\n"
                                        << "# Again, cancelled, after the first colour went back to blue.\n"
                                        << TapButton(80, 1, 100) << "85 sheet cancel\n"
                                        << "# The fifth button: the connection answers.\n"
                                        << TapButton(90, 2, 400);
    const ChildProcessResult r = RunPlayer(folder, "-frames 96 -virtual-clock 30 -input '" + (folder / "input.txt").string() + "' -screenshot '" +
                                                       (folder / "shot.png").string() + "' -screenshot-at 7,10,64,75,88 -datafolder '" +
                                                       FixtureFolder("share-probe") + "'");
    ASSERT_EQ(0, r.status) << r.output;
    const std::string image = "image " + std::to_string(kShareProbeImageWidth) + "x" + std::to_string(kShareProbeImageHeight);
    EXPECT_EQ(1u, CountOf(r.output, "player: activity sheet gives com.apple.UIKit.activity.SaveToCameraRoll: text \"" + std::string(kShareTriggerText) +
                                        "\", " + image + "\n"))
        << r.output;
    EXPECT_EQ(1u, CountOf(r.output, "Vexel message to Diffusion: Completed (512)\n")) << r.output;
    EXPECT_EQ(1u, CountOf(r.output, std::string(kShareTriggerCompletedLabel) + "512\n")) << r.output;
    EXPECT_EQ(1u, CountOf(r.output, "Vexel message to Diffusion: Cancelled ()\n")) << r.output;
    EXPECT_EQ(1u, CountOf(r.output, std::string(kShareTriggerCancelledText) + "\n")) << r.output;
    EXPECT_EQ(1u, CountOf(r.output, std::string(kShareTriggerFacebookLabel) + "False\n")) << r.output;
    EXPECT_EQ(1u, CountOf(r.output, std::string(kShareTriggerTwitterLabel) + "False\n")) << r.output;
    EXPECT_EQ(1u, CountOf(r.output, "Diffusion initialized\n")) << r.output;
    EXPECT_EQ("", ErrorLines(r.output)) << r.output;

    struct Shot
    {
        int frame;
        std::vector<uint8_t> colour;
    };
    const Shot shots[] = {{7, kBlue}, {10, kMagenta}, {64, kMagenta}, {75, kBlue}, {88, kRed}};
    for (const Shot& shot : shots)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "shot-%05d.png", shot.frame);
        EXPECT_EQ(shot.colour, Corner(folder / name)) << "frame " << shot.frame;
    }
    std::filesystem::remove_all(folder);
}

TEST(ShareProbe, TheGameDataStartsItsShareSheetOnDiffusionCleanly)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_game_share_sheet");
    // Signed in with the scored worlds' boards: the start-up's score sync (from frame 8) finds
    // them, so an error line would be the sheet's.
    std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
    const ChildProcessResult r = RunPlayer(folder, "-frames 20 -virtual-clock 30 -batchmode -gamecenter '" + (folder / "gamecenter.txt").string() +
                                                       "' -datafolder '" + FixtureFolder("game") + "'");
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ(1u, CountOf(r.output, "Diffusion initialized\n")) << "the sheet's start-up prewarm\n" << r.output;
    EXPECT_EQ("", ErrorLines(r.output)) << r.output;
    std::filesystem::remove_all(folder);
}
#endif
