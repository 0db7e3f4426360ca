// vexel-player on the game's own data ("game") with the craft's run (the course probe on its
// craft-run object): the pilot script starts a run of the craft test world at once, then steers
// the craft out of its lane and back before the coins; the craft takes the lane's coins and ends
// head-on at the wall. The probe's log (score and coin changes, the end)
// matches the committed one frame for frame, and the screenshot the craft takes after its crash,
// saved under the persistent data path about 90 frames later, equals the player's own frame of
// that moment pixel for pixel.
#include <gtest/gtest.h>
#include "tests/Player/Tests/PlayerRun.h"
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "Game/World/Craft/PlayerCraft.h"
#include "Tools/ContentBuilder/CraftWorld.h"
#include "Tools/VexelPlayer/CourseProbe.h"
#include "tests/Player/Tests/ExpectedFrame.h"

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_PLAYER_TEST_DATA_DIR)
namespace
{
    namespace fs = std::filesystem;

    // The crash comes at frame 344; the craft holds its screenshot 90 frames later, and the
    // player's frame 432 is the one it read back.
    constexpr int kCraftRunFrames = 440;
    constexpr int kCraftRunShotFrame = 432;

    std::vector<std::string> CraftRunFileLines(const std::string& path)
    {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                lines.push_back(line);
        return lines;
    }
}

TEST(CraftRun, ThePilotsCoinsRaiseTheScoreTheWallEndsTheRunAndTheSavedScreenshotIsThatFrame)
{
    const fs::path folder = PlayerTestFolder("vexel_player_craft_run");
    std::ofstream(folder / "profile.txt") << "screen = 180x320@1\n";
    const std::string data = VEXEL_PLAYER_TEST_DATA_DIR;
    const ChildProcessResult r = RunPlayer(folder, "-frames " + std::to_string(kCraftRunFrames) + " -virtual-clock 60 -batchmode -input '" + data +
                                                       "/CraftPilot.txt' -device-profile '" + (folder / "profile.txt").string() + "' -screenshot '" +
                                                       (folder / "shot.png").string() + "' -screenshot-at " + std::to_string(kCraftRunShotFrame) +
                                                       " -datafolder '" + FixtureFolder("game") + "'");
    ASSERT_EQ(0, r.status) << r.output;
    std::vector<std::string> log = LinesWithPrefix(r.output, kCourseProbeLogPrefix);
    ASSERT_FALSE(log.empty()) << r.output;
    // The last line names the saved screenshot: a path of the sandbox, so it is checked apart.
    const std::string last = log.back();
    log.pop_back();
    int shotFrame = 0;
    char path[1024] = {};
    ASSERT_EQ(2, std::sscanf(last.c_str(), "frame %d screenshot %1023s", &shotFrame, path)) << r.output;
    EXPECT_EQ(CraftRunFileLines(data + "/CraftRunLog.txt"), log) << r.output;

    // Every coin of the lane is taken, and the score rose with each.
    int coins = 0, destroyedAt = 0;
    float swerve = 0.0f;
    long long score = 0, before = 0;
    for (const std::string& line : log)
    {
        int frame = 0, nowCoins = 0;
        long long nowScore = 0;
        if (std::sscanf(line.c_str(), "frame %d score %lld coins %d", &frame, &nowScore, &nowCoins) == 3)
        {
            if (nowCoins > coins)
            {
                EXPECT_GE(nowScore - before, 100) << line;
            }
            coins = nowCoins;
            before = score = nowScore;
        }
        else if (line.find(" destroyed:") != std::string::npos)
            std::sscanf(line.c_str(), "frame %d", &destroyedAt);
        else if (line.find(" widest swerve ") != std::string::npos)
            std::sscanf(line.c_str(), "frame %d widest swerve %f", &frame, &swerve);
    }
    // The pilot's keys steer: the craft went well out of its lane (the wall is 50 units wide) and
    // came back for the coins. The wall's head-on contact ends the run, not a stall.
    EXPECT_GT(swerve, 10.0f);
    EXPECT_LT(swerve, 25.0f);
    EXPECT_EQ(r.output.find(kCraftStallMessage), std::string::npos) << r.output;
    EXPECT_EQ(int(std::size(CraftWorld::kCoinRows)), coins);
    ASSERT_GT(destroyedAt, 0) << r.output;
    // The screenshot is taken 1.5 s after the crash and saved on the frame the probe sees it.
    EXPECT_GE(shotFrame - destroyedAt, 90);
    EXPECT_LE(shotFrame - destroyedAt, 93);

    uint32_t w = 0, h = 0, ew = 0, eh = 0;
    std::vector<uint8_t> saved, frame;
    char shotName[32];
    std::snprintf(shotName, sizeof(shotName), "shot-%05d.png", kCraftRunShotFrame);
    ASSERT_TRUE(ReadRGBAPNG(path, w, h, saved)) << path;
    EXPECT_EQ(fs::path(path).parent_path().parent_path().filename(), "Sandbox") << path;
    ASSERT_TRUE(ReadRGBAPNG((folder / shotName).string(), ew, eh, frame));
    ASSERT_EQ(ew, w);
    ASSERT_EQ(eh, h);
    EXPECT_TRUE(saved == frame) << "the saved screenshot differs from frame " << kCraftRunShotFrame;
}
#endif
