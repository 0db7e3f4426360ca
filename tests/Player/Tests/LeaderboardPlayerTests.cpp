// vexel-player -virtual-clock 30 on the game's data, signed in, with a daily board of 120 scores
// and the local player last: a tap on the main menu's daily-board button opens the leaderboard on
// the page at 101, and a frame of it matches the frame computed from its layout (the backdrop,
// the back and next-board buttons, the previous-page entry and ranks 101 to 120 with the local
// player's row in the highlight colour; the labels' glyph boxes and everything outside the
// backdrop masked) within 2 steps a channel. The run logs no error.
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>
#include "Game/Menus/LeaderboardScreen.h"
#include "Tools/ContentBuilder/GameLeaderboardContent.h"
#include "Tools/ContentBuilder/GameMenuContent.h"
#include "tests/Player/Tests/ExpectedFrame.h"
#include "tests/Player/Tests/GameCenterAccount.h"
#include "tests/Player/Tests/MenuFrame.h"
#include "tests/Player/Tests/PlayerRun.h"

namespace
{
    // The board's scores and the page the local player's rank 120 lies on.
    constexpr int kBoardScores = 120;
    constexpr int kPageStart = 101;
    // Frames at 30 a second: the menu proper opens on frame 121 (4.0 s) and its loading panel has
    // faded out 0.25 s later; the tap, then the shot once the page has arrived.
    constexpr int kBoardTapFrame = 140;
    constexpr int kBoardShot = 175;
    // The list's rows on the page: the previous-page entry, then ranks 101 to 120.
    constexpr int kBoardRows = 1 + kBoardScores - kPageStart + 1;
    constexpr int kHighlightedRow = kBoardRows - 1;
    // The band of a row label's glyphs around its centre line (the font's line height and a little).
    constexpr int kBoardGlyphBand = 24;
    constexpr int kBoardLabelHeight = 40;  // GameMenuContent::AddLabel's

    float BoardRowY(int row) { return GameLeaderboard::kListY - GameLeaderboard::kRowStep * float(row); }

    void AddBoardButton(ExpectedFrame& frame, float x, float y)
    {
        const PixelRect button = ToPixels(x, y, GameMenu::kButtonWidth, GameMenu::kButtonHeight);
        Fill(frame, button, GameMenu::kButtonColour);
        MaskRim(frame, button);
        Mask(frame, ToPixels(x, y, GameMenu::kButtonWidth - 20, kBoardLabelHeight), 2, 1);
    }

    // The open leaderboard on the page at 101, from its layout (GameLeaderboardContent.h).
    ExpectedFrame LeaderboardFrame()
    {
        using namespace GameLeaderboard;
        ExpectedFrame frame;
        frame.width = uint32_t(MenuScreenWidth());
        frame.height = uint32_t(MenuScreenHeight());
        frame.rgba.assign(size_t(frame.width) * frame.height * 4, 0);
        frame.nearOutline.assign(size_t(frame.width) * frame.height, 1);
        const PixelRect back = ToPixels(0.0f, 0.0f, kBackWidth, kBackHeight);
        Fill(frame, back, GameMenu::kBoxColour);
        Mask(frame, back, 0, 0);
        MaskRim(frame, back);
        // The back button and the next-board arrow; the first board has no previous one, and a
        // platform of one challenge day shows no day row.
        AddBoardButton(frame, -kButtonX, kTopY);
        AddBoardButton(frame, kButtonX, kBoardY);
        Mask(frame, ToPixels(kTitleX, kTopY, kTitleWidth, kBoardLabelHeight), 2, 1);
        Mask(frame, ToPixels(kTimeLeftX, kTopY, kTimeLeftWidth, kBoardLabelHeight), 2, 1);
        Mask(frame, ToPixels(0.0f, kBoardY, kMiddleWidth, kBoardLabelHeight), 2, 1);
        Mask(frame, ToPixels(0.0f, kStatusY, kStatusWidth, kBoardLabelHeight), 2, 1);
        for (int row = 0; row < kBoardRows; ++row)
        {
            const float y = BoardRowY(row);
            const PixelRect mark = ToPixels(0.0f, y, kRowWidth, kMarkHeight);
            Fill(frame, mark, row == kHighlightedRow ? kHighlightColour : GameMenu::kBoxColour);
            MaskRim(frame, mark);
            for (auto [x, width] : {std::pair{kRankX, kRankWidth}, std::pair{kPlayerX, kPlayerWidth}, std::pair{kScoreX, kScoreWidth}})
                Mask(frame, ToPixels(x, y, width, kBoardGlyphBand), 2, 1);
        }
        return frame;
    }

    std::string LeaderboardImagePath() { return std::string(VEXEL_PLAYER_TEST_DATA_DIR) + "/LeaderboardFrame.png"; }
}

TEST(LeaderboardFrame, TheCommittedLeaderboardImageIsTheComputedFrame)
{
    ExpectImageIsTheFrame(LeaderboardImagePath(), LeaderboardFrame());
}

// Writes the expected image:
//   build/default/tests/player_tests --gtest_also_run_disabled_tests --gtest_filter=LeaderboardFrame.DISABLED_*
TEST(LeaderboardFrame, DISABLED_WriteExpectedImage)
{
    WriteExpectedImageUnlessFailed(LeaderboardImagePath(), LeaderboardFrame());
}

#ifdef VEXEL_PLAYER_EXECUTABLE
TEST(LeaderboardPlayer, ATapOnTheDailyBoardOpensThePageOfThePlayersRankWithTheirRowHighlighted)
{
    using namespace GameLeaderboard;
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_leaderboard");
    std::ofstream(folder / "gamecenter.txt") << DailyBoardGameCenterFile(kBoardScores);
    // The opener's centre in points of the main view (pixels over the screen's scale).
    const PixelRect opener = ToPixels(kOpenX, kOpenY, GameMenu::kButtonWidth, GameMenu::kButtonHeight);
    const float scale = float(MenuScreenWidth()) / 375.0f;
    std::ofstream(folder / "input.txt") << kBoardTapFrame << " touch 1 began " << float(opener.x0 + opener.x1) * 0.5f / scale << " "
                                        << float(opener.y0 + opener.y1) * 0.5f / scale << "\n"
                                        << kBoardTapFrame + 2 << " touch 1 ended\n";
    const ChildProcessResult r = RunPlayer(folder, "-frames " + std::to_string(kBoardShot + 2) + " -virtual-clock 30 -gamecenter '" + (folder / "gamecenter.txt").string() +
                                                       "' -input '" + (folder / "input.txt").string() + "' -datafolder '" + FixtureFolder("game") +
                                                       "' -screenshot '" + (folder / "board.png").string() + "' -screenshot-at " + std::to_string(kBoardShot));
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ(CountOf(r.output, std::string(kLeaderboardOpenedLog) + std::to_string(kPageStart) + "\n"), 1u) << r.output;
    EXPECT_EQ(CountOf(r.output, kLeaderboardMatchedLog), 1u) << r.output;
    EXPECT_EQ(ErrorLines(r.output), "") << r.output;

    char name[64];
    std::snprintf(name, sizeof(name), "board-%05d.png", kBoardShot);
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(ReadRGBAPNG((folder / name).string(), width, height, rgba));
    ASSERT_EQ(int(width), MenuScreenWidth());
    ASSERT_EQ(int(height), MenuScreenHeight());
    // The local player's row: its mark shows the highlight colour between its labels.
    const PixelRect gap = ToPixels((kPlayerX + float(kPlayerWidth) * 0.5f + kScoreX - float(kScoreWidth) * 0.5f) * 0.5f, BoardRowY(kHighlightedRow), 4, 4);
    const uint8_t* p = &rgba[(size_t(gap.y0) * width + size_t(gap.x0)) * 4];
    EXPECT_NEAR(p[0], ChannelByte(kHighlightColour.r), 2);
    EXPECT_NEAR(p[1], ChannelByte(kHighlightColour.g), 2);
    EXPECT_NEAR(p[2], ChannelByte(kHighlightColour.b), 2);
    EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(LeaderboardFrame(), rgba, 2)) << "pixels of the leaderboard unlike the expected image";
    if (!HasFailure())
        std::filesystem::remove_all(folder);
}
#endif
