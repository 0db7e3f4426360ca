// vexel-player -virtual-clock 60 on the game's data, signed in: the start-up opens the main menu in
// its loading state (the loading panel over the menu with its text, two seconds in and just before
// the ready frame), and the menu proper no earlier than 4.0 s, on frame 241: then the loading panel
// has faded out and the menu's column matches the frame computed from its layout (the backdrop,
// the four entries and the quit button in their colours, nothing highlighted; captions, title and
// info line masked as glyph boxes, the rest of the screen, which the in-run display and the world
// share, left out) within 2 steps a channel. The run logs no error. Given -news-url to a loopback
// server answering with the data's news fixture, the menu lists its five entries (their titles
// logged) and its news column matches the frame computed from the panel's layout; without the
// switch the server hears nothing.
#include <gtest/gtest.h>
#include <httplib.h>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <sstream>
#include "Game/Menus/MainMenuScreen.h"
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/ContentBuilder/GameMainMenuContent.h"
#include "Tools/ContentBuilder/GameMenuContent.h"
#include "Tools/ContentBuilder/GameNewsContent.h"
#include "tests/Common/LoopbackHttpServer.h"
#include "tests/Player/Tests/ExpectedFrame.h"
#include "tests/Player/Tests/GameCenterAccount.h"
#include "tests/Player/Tests/MenuFrame.h"
#include "tests/Player/Tests/PlayerRun.h"

namespace
{
    // Presented frames (frame n is Time.frameCount n + 1): the loading state two seconds in and
    // just before the ready frame 241, and the menu once the loading panel's fade has ended.
    constexpr int kLoadingShot = 120;
    constexpr int kBeforeReadyShot = 235;
    constexpr int kMenuShot = 270;

    std::string MainMenuImagePath() { return std::string(VEXEL_PLAYER_TEST_DATA_DIR) + "/MainMenuFrame.png"; }

    // The news column once the five entries are listed: within the backdrop right of the centre
    // line, the box colour with the five rows in the button colour; every row's three lines (whole
    // label rectangles), the status label's place and every rim masked, everything else too.
    ExpectedFrame MainMenuNewsFrame()
    {
        using namespace GameMainMenu;
        ExpectedFrame frame = MaskedScreen();
        const float top = kNewsStatusY + 30.0f;
        const float bottom = kNewsListY - kNewsRowStep * float(GameNews::kEntryCount - 1) - float(kNewsRowHeight) * 0.5f - 10.0f;
        const PixelRect column = ToPixels(kNewsX, (top + bottom) * 0.5f, kNewsRowWidth + 20, int(top - bottom));
        Fill(frame, column, GameMenu::kBoxColour);
        Mask(frame, column, 0, 0);
        Mask(frame, ToPixels(kNewsX, kNewsStatusY, kNewsRowWidth, kLabelHeight), 2, 1);
        for (int i = 0; i < GameNews::kEntryCount; ++i)
        {
            const float y = kNewsListY - kNewsRowStep * float(i);
            const PixelRect row = ToPixels(kNewsX, y, kNewsRowWidth, kNewsRowHeight);
            Fill(frame, row, GameMenu::kButtonColour);
            MaskRim(frame, row);
            for (float line : kNewsLineY)
                Mask(frame, ToPixels(kNewsX, y + line, kNewsRowWidth - 20, kLabelHeight), 2, 1);
        }
        return frame;
    }

    std::string MainMenuNewsImagePath() { return std::string(VEXEL_PLAYER_TEST_DATA_DIR) + "/MainMenuNewsFrame.png"; }

#ifdef VEXEL_PLAYER_EXECUTABLE
    const uint8_t* At(const std::vector<uint8_t>& rgba, int width, int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    bool Near(const uint8_t* p, const ColorRGBA& colour)
    {
        return std::abs(int(p[0]) - ChannelByte(colour.r)) <= 2 && std::abs(int(p[1]) - ChannelByte(colour.g)) <= 2 &&
               std::abs(int(p[2]) - ChannelByte(colour.b)) <= 2;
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

TEST(MainMenuFrame, TheCommittedNewsImageIsTheComputedFrame)
{
    ExpectImageIsTheFrame(MainMenuNewsImagePath(), MainMenuNewsFrame());
}

// Writes the expected image:
//   build/default/tests/player_tests --gtest_also_run_disabled_tests --gtest_filter=MainMenuFrame.DISABLED_WriteExpectedNewsImage
TEST(MainMenuFrame, DISABLED_WriteExpectedNewsImage)
{
    WriteExpectedImageUnlessFailed(MainMenuNewsImagePath(), MainMenuNewsFrame());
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

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    // A loopback server answering the news request with the data's fixture; it keeps the forms posted.
    struct NewsServer
    {
        NewsServer()
        {
            std::ifstream file(std::filesystem::path(FixtureFolder("game")) / GameNews::kFixtureFileName, std::ios::binary);
            fixture.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            server.Routes().Post("/news", [this](const httplib::Request& request, httplib::Response& response) {
                std::lock_guard<std::mutex> lock(mutex);
                forms.push_back(request.body);
                response.set_content(fixture, "application/json");
            });
            server.Start();
        }
        LoopbackHttpServer server;
        std::string fixture;
        std::mutex mutex;
        std::vector<std::string> forms;
    };

    constexpr int kNewsShot = 200;  // presented frames at 30 per second: well after the menu opened at 4 s
}

TEST(MainMenuPlayer, WithANewsAddressTheMenuListsTheFixturesFiveEntriesAndItsNewsColumnMatchesItsLayout)
{
    NewsServer news;
    ASSERT_TRUE(news.server.IsRunning());
    ASSERT_NE(news.fixture, "");
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_main_menu_news");
    std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
    const ChildProcessResult r = RunPlayer(folder, "-frames " + std::to_string(kNewsShot + 2) + " -virtual-clock 30 -gamecenter '" +
                                                       (folder / "gamecenter.txt").string() + "' -datafolder '" + FixtureFolder("game") + "' -news-url '" +
                                                       news.server.URL("/news") + "' -screenshot '" + (folder / "news.png").string() + "' -screenshot-at " +
                                                       std::to_string(kNewsShot));
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ(ErrorLines(r.output), "") << r.output;
    std::vector<std::string> titles;
    for (const GameNews::Entry& entry : GameNews::kEntries)
        titles.push_back(entry.title);
    std::vector<std::string> logged;
    for (int i = 0; i < GameNews::kEntryCount; ++i)
        for (const std::string& line : LinesWithPrefix(r.output, kMainMenuNewsArrivedLog + std::to_string(i) + ": "))
            logged.push_back(line);
    EXPECT_EQ(logged, titles) << r.output;
    {
        std::lock_guard<std::mutex> lock(news.mutex);
        EXPECT_EQ(news.forms, std::vector<std::string>{std::string(kWebListFieldName1) + "=" + kMainMenuNewsFormValue + "&" + kWebListFieldName2 + "=vexel-run%2fios"});
    }
    char name[64];
    std::snprintf(name, sizeof(name), "news-%05d.png", kNewsShot);
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(ReadRGBAPNG((folder / name).string(), width, height, rgba));
    ASSERT_EQ(int(width), MenuScreenWidth());
    ASSERT_EQ(int(height), MenuScreenHeight());
    EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(MainMenuNewsFrame(), rgba, 2)) << "pixels of the news column unlike the expected image";
    std::filesystem::remove_all(folder);
}

TEST(MainMenuPlayer, WithoutANewsAddressTheServerHearsNothing)
{
    NewsServer news;
    ASSERT_TRUE(news.server.IsRunning());
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_main_menu_no_news");
    std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
    const ChildProcessResult r = RunPlayer(folder, "-frames 150 -virtual-clock 30 -gamecenter '" + (folder / "gamecenter.txt").string() + "' -datafolder '" +
                                                       FixtureFolder("game") + "'");
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ(news.server.RequestCount(), 0);
    EXPECT_EQ(CountOf(r.output, kMainMenuNewsSkippedLog), 1u) << r.output;
    EXPECT_EQ(CountOf(r.output, kMainMenuNewsArrivedLog), 0u) << r.output;
    std::filesystem::remove_all(folder);
}
#endif

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_SOURCE_ROOT)
// scripts/run -menu's player run (scripts/run-player -menu, what scripts/run -menu does once it has
// built) on the build's own data, the shipped game, with only a sandbox and a screenshot path of the test's: it
// ends with status 0, logs no line of vexel-player's probes ("Driven."), and its last frame is the
// ready main menu, matching the menu's expected image. Without a -gamecenter file the stand-in
// knows the app's Game Center definitions from the data, so nothing is logged at the error level.
TEST(MainMenuPlayer, ScriptsRunEndsOnTheReadyMainMenu)
{
    namespace fs = std::filesystem;
    const fs::path folder = PlayerTestFolder("vexel_player_scripts_run");
    const fs::path build = fs::path(VEXEL_PLAYER_DATA_DIR).parent_path();
    ASSERT_TRUE(fs::equivalent(build / "Tools" / "VexelPlayer" / "vexel-player", VEXEL_PLAYER_EXECUTABLE)) << build;
    const fs::path shot = folder / "last-frame.png";
    const ChildProcessResult r = RunChildProcess("'" + std::string(VEXEL_SOURCE_ROOT) + "/scripts/run-player' '" + build.string() + "' -menu -sandbox '" +
                                                 (folder / "Sandbox").string() + "' -screenshot '" + shot.string() + "'");
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ(CountOf(r.output, "scripts/run: last frame: " + shot.string()), 1u) << r.output;
    EXPECT_EQ(CountOf(r.output, "GameSession: isReady at 4.000000 s"), 1u) << r.output;
    EXPECT_EQ(CountOf(r.output, "Driven."), 0u) << r.output;
    // Without -gamecenter the stand-in knows the app's boards from the data: every look-up finds its board.
    EXPECT_EQ(ErrorLines(r.output), "") << r.output;

    std::vector<uint8_t> rgba;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(ReadRGBAPNG(shot.string(), width, height, rgba));
    ASSERT_EQ(int(width), MenuScreenWidth());
    ASSERT_EQ(int(height), MenuScreenHeight());
    EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(MainMenuFrame(), rgba, 2)) << "pixels of the last frame unlike the main menu's image";

    // The shipped data's script objects whose stored fields are their classes' take the streamed
    // reader: the report at exit counts them (found anywhere in its line, whatever the console
    // puts before it).
    long long streamed = -1, scriptStreamed = -1;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);)
        if (const size_t at = line.find("objects read by the streamed reader "); at != std::string::npos)
            std::sscanf(line.c_str() + at, "objects read by the streamed reader %lld (script objects %lld)", &streamed, &scriptStreamed);
    EXPECT_GT(scriptStreamed, 0) << r.output;
    EXPECT_GE(streamed, scriptStreamed) << r.output;
    fs::remove_all(folder);
}
#endif
