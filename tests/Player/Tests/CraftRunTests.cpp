// vexel-player on the game's own data ("game") with the craft's run (the course probe on its
// craft-run object): the pilot script starts a run of the craft test world at once, then steers
// the craft out of its lane and back before the coins; the craft takes the lane's coins and ends
// head-on at the wall, the logged cause naming it. The run over shows the results screen on top of
// the menus' screens, and after its count-up a scripted tap on its replay button starts a new run
// (the session's states logged). The world's preparation primes the beacon's particle system
// once. The probe's log (the primed system, score and coin changes, the end, the states) matches
// the committed one frame for frame, and the screenshot the craft takes after its crash, saved
// under the persistent data path about 90 frames later, equals the player's own frame of that
// moment pixel for pixel and neither of its neighbours. Each coin's collect effect shows on the
// frame after it as a square of the coin's colour where the probe's camera pose of that frame
// projects the effect's place, where the sky showed the frame before the coin.
#include <gtest/gtest.h>
#include "tests/Player/Tests/PlayerRun.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "Game/Core/Pickup.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/WorldController.h"
#include "Game/Core/MenuHub.h"
#include "Tools/ContentBuilder/CraftWorld.h"
#include "Tools/ContentBuilder/GameCourseContent.h"
#include "Tools/ContentBuilder/GameMenuContent.h"
#include "Tools/ContentBuilder/GameProgressContent.h"
#include "Tools/ContentBuilder/GameResultsContent.h"
#include "Tools/VexelPlayer/CourseProbe.h"
#include "tests/Player/Tests/ExpectedFrame.h"
#include "tests/Player/Tests/GameRunFrame.h"
#include "tests/Player/Tests/MenuFrame.h"

#ifdef VEXEL_PLAYER_TEST_DATA_DIR
namespace
{
    constexpr uint32_t kResultsFrameWidth = 180;
    constexpr uint32_t kResultsFrameHeight = 320;

    // The craft world has no leaderboard: its results hide that button. Their progress panel shows a
    // fresh record's level, none of its points banked, and no goal rows (the craft world gives none).
    ExpectedFrame CraftRunResultsFrame()
    {
        ResultsPanelPips pips;
        pips.levelPips = GameProgress::kLevelSteps[0].cost;
        return ResultsScreenFrame(kResultsFrameWidth, kResultsFrameHeight, false, &pips);
    }

    std::string CraftRunResultsImagePath() { return std::string(VEXEL_PLAYER_TEST_DATA_DIR) + "/ResultsFrame.png"; }
}

TEST(CraftRunResultsFrame, TheCommittedImageIsTheComputedFrame) { ExpectImageIsTheFrame(CraftRunResultsImagePath(), CraftRunResultsFrame()); }

// Writes the expected image:
//   build/default/tests/player_tests --gtest_also_run_disabled_tests --gtest_filter=CraftRunResultsFrame.DISABLED_*
TEST(CraftRunResultsFrame, DISABLED_WriteExpectedImage) { WriteExpectedImageUnlessFailed(CraftRunResultsImagePath(), CraftRunResultsFrame()); }
#endif

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_PLAYER_TEST_DATA_DIR)
namespace
{
    namespace fs = std::filesystem;

    // The crash comes at frame 344 and the results screen shows on the next; the craft holds its
    // screenshot 92 frames later, and the player's presented frame 434 is the one it read back. The
    // results' count-up ends about 2.0 s after they show and their buttons are ready by then: the
    // frame after it is held to the results' expected image, and a tap on the replay button
    // starts a new run.
    constexpr int kCraftRunFrames = 500;
    constexpr int kCraftRunShotFrame = 434;
    constexpr int kCraftRunResultsFrame = 470;
    constexpr int kCraftRunReplayTap = 475;
    constexpr float kCraftRunScreenHeight = 320.0f;
    constexpr float kCraftRunScreenWidth = 180.0f;

    // A panel point of the menus (units, y up) in the main view's points (y down) of the 180 x 320 screen.
    std::string CraftRunTouchAt(float x, float y)
    {
        const float scale = kCraftRunScreenHeight / (2.0f * GameMenu::kOrthographicSize);
        return std::to_string(int(kCraftRunScreenWidth * 0.5f + x * scale)) + " " + std::to_string(int(kCraftRunScreenHeight * 0.5f - y * scale));
    }

    std::vector<std::string> CraftRunFileLines(const std::string& path)
    {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                lines.push_back(line);
        return lines;
    }

    std::string CraftRunLogPath() { return std::string(VEXEL_PLAYER_TEST_DATA_DIR) + "/CraftRunLog.txt"; }

    // The frames of the committed log on which the coin count rose: the run is the same frame for
    // frame, so the frames around each coin are known before it starts.
    std::vector<int> CraftRunCoinFrames()
    {
        std::vector<int> frames;
        int seen = 0;
        for (const std::string& line : CraftRunFileLines(CraftRunLogPath()))
        {
            int frame = 0, coins = 0;
            long long score = 0;
            if (std::sscanf(line.c_str(), "frame %d score %lld coins %d", &frame, &score, &coins) == 3 && coins > seen)
            {
                frames.push_back(frame);
                seen = coins;
            }
        }
        return frames;
    }

    // The presented frame whose frame count is the given one (a frame's count is one more).
    int PresentedFrame(int frameCount) { return frameCount - 1; }

    std::string ShotName(int presented)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "shot-%05d.png", presented);
        return name;
    }

    // The craft's run on the small screen: the pilot's keys, then a tap on the results' replay
    // button; the frames around the screenshot and the results' frame read back into the folder.
    ChildProcessResult RunCraft(const fs::path& folder)
    {
        std::ofstream(folder / "profile.txt") << "screen = 180x320@1\n";
        std::ifstream pilot(std::string(VEXEL_PLAYER_TEST_DATA_DIR) + "/CraftPilot.txt");
        std::ofstream input(folder / "input.txt");
        input << pilot.rdbuf() << kCraftRunReplayTap << " touch 1 began " << CraftRunTouchAt(GameResults::kButtonColumnX[0], GameResults::kButtonRowY[0])
              << "\n"
              << kCraftRunReplayTap + 1 << " touch 1 ended\n";
        input.close();
        // The frame before each coin and the frame after it, then the screenshot's and the results'.
        std::string shots;
        for (int coin : CraftRunCoinFrames())
            shots += std::to_string(PresentedFrame(coin - 1)) + "," + std::to_string(PresentedFrame(coin + 1)) + ",";
        shots += std::to_string(kCraftRunShotFrame - 1) + "," + std::to_string(kCraftRunShotFrame) + "," + std::to_string(kCraftRunShotFrame + 1) + "," +
                 std::to_string(kCraftRunResultsFrame);
        return RunPlayer(folder, "-frames " + std::to_string(kCraftRunFrames) + " -virtual-clock 60 -batchmode -input '" + (folder / "input.txt").string() +
                                     "' -device-profile '" + (folder / "profile.txt").string() + "' -screenshot '" + (folder / "shot.png").string() +
                                     "' -screenshot-at " + shots + " -datafolder '" + FixtureFolder("game") + "'");
    }

    // The probe's lines of a run without the one naming the saved screenshot, whose path is the
    // sandbox's: that one's frame and path are handed back apart (0 and empty without one).
    std::vector<std::string> CraftRunLog(const std::string& output, int& shotFrame, std::string& path)
    {
        std::vector<std::string> log = LinesWithPrefix(output, kCourseProbeLogPrefix);
        shotFrame = 0;
        path.clear();
        char named[1024] = {};
        for (auto line = log.begin(); line != log.end(); ++line)
            if (std::sscanf(line->c_str(), "frame %d screenshot %1023s", &shotFrame, named) == 2)
            {
                path = named;
                log.erase(line);
                break;
            }
        return log;
    }

    // The craft's run in the folder and its probe lines: it ended well, logged, and named its
    // screenshot.
    struct CraftRunRecord
    {
        ChildProcessResult run;
        std::vector<std::string> log;
        int shotFrame = 0;
        std::string path;
    };
    void RunCraftAndReadLog(const fs::path& folder, CraftRunRecord& record)
    {
        record.run = RunCraft(folder);
        ASSERT_EQ(0, record.run.status) << record.run.output;
        record.log = CraftRunLog(record.run.output, record.shotFrame, record.path);
        ASSERT_FALSE(record.log.empty()) << record.run.output;
        ASSERT_NE(record.shotFrame, 0) << record.run.output;
    }

    // Each coin's collect effect in the frames around it. The k-th coin is the lane's k-th row of
    // coins in the block under the camera (the camera trails the craft, which takes a coin before
    // it is past it); its effect is one still View billboard kEffectSize across in the coin's
    // colour at the coin's place + (kPickupEffectLeadX, 0, 0), raised to kEffectHeight. On the frame
    // after the coin, drawn from the pose the probe logs for it, the square that billboard projects
    // to is the colour within 2 per channel away from its outline; on the frame before the coin its
    // centre showed something else (the sky above the coins). Its end, 0.75 s on, is out of view
    // in this run: the chase camera passes the effect's place within a tenth of a second, and the
    // run ends at the wall before the last coin's effect is over.
    void ExpectCollectEffects(const fs::path& folder, const std::vector<std::string>& log)
    {
        const float* coin = GamePickups::kPickupKinds[0].colour;
        const ColorRGBA32 colour(ColorRGBA(coin[0], coin[1], coin[2], 1.0f));
        const float cell = kWorldBlockSize / float(kPatternColumns);
        std::vector<std::pair<int, RunCameraPose>> views;
        for (const std::string& line : log)
        {
            int frame = 0, logged = 0, at = 0;
            RunCameraPose pose = {};
            if (std::sscanf(line.c_str(), "frame %d view %n", &frame, &at) == 1 && at > 0 && ReadRunCameraPose(line.substr(size_t(at)), pose, logged))
            {
                EXPECT_EQ(frame, logged) << line;
                views.emplace_back(frame, pose);
            }
        }
        const std::vector<int> coins = CraftRunCoinFrames();
        ASSERT_EQ(views.size(), coins.size());
        ASSERT_EQ(coins.size(), std::size(CraftWorld::kCoinRows));
        for (size_t k = 0; k < coins.size(); ++k)
        {
            SCOPED_TRACE("coin " + std::to_string(k + 1) + " at frame " + std::to_string(coins[k]));
            ASSERT_EQ(views[k].first, coins[k] + 1) << "the pose is the frame after the coin's";
            const RunCameraPose& pose = views[k].second;
            const float block = std::floor(pose.position[0] / kWorldBlockSize) * kWorldBlockSize;
            const float place[3] = {block + (float(CraftWorld::kCoinRows[k]) + 0.5f) * cell + kPickupEffectLeadX, GamePickups::kEffectHeight, 0.0f};
            Vector2f centre;
            ASSERT_TRUE(ProjectRunPoint(pose, uint32_t(kCraftRunScreenWidth), uint32_t(kCraftRunScreenHeight), place, centre));
            // A View billboard lies in a plane of the camera's: its size on screen goes by its depth along the view.
            using namespace GameRunFrameParts;
            const float depth = Dot(Sub(V3{place[0], place[1], place[2]}, V3{pose.position[0], pose.position[1], pose.position[2]}), Rotate(pose, {0.0f, 0.0f, 1.0f}));
            const float half = GamePickups::kEffectSize * 0.5f / (depth * std::tan(pose.fieldOfView * 0.5f * 3.14159265f / 180.0f)) * kCraftRunScreenHeight * 0.5f;
            ASSERT_GT(half, 4.0f) << "the effect is too far to be seen";

            uint32_t w = 0, h = 0;
            std::vector<uint8_t> after, before;
            ASSERT_TRUE(ReadRGBAPNG((folder / ShotName(PresentedFrame(coins[k] + 1))).string(), w, h, after));
            ASSERT_EQ(w, uint32_t(kCraftRunScreenWidth));
            ASSERT_EQ(h, uint32_t(kCraftRunScreenHeight));
            ASSERT_TRUE(ReadRGBAPNG((folder / ShotName(PresentedFrame(coins[k] - 1))).string(), w, h, before));
            auto near = [&](const std::vector<uint8_t>& image, int x, int y, int tolerance) {
                const uint8_t* p = &image[(size_t(y) * w + size_t(x)) * 4];
                return std::abs(int(p[0]) - int(colour.r)) <= tolerance && std::abs(int(p[1]) - int(colour.g)) <= tolerance &&
                       std::abs(int(p[2]) - int(colour.b)) <= tolerance;
            };
            // Pixels whose centres lie a pixel and a half inside the square's outline.
            int checked = 0, unlike = 0;
            for (int y = 0; y < int(h); ++y)
                for (int x = 0; x < int(w); ++x)
                    if (std::fabs(float(x) + 0.5f - centre.x) <= half - 1.5f && std::fabs(float(y) + 0.5f - centre.y) <= half - 1.5f)
                    {
                        ++checked;
                        unlike += near(after, x, y, 2) ? 0 : 1;
                    }
            EXPECT_GT(checked, 16);
            EXPECT_EQ(unlike, 0) << "of " << checked << " pixels about (" << centre.x << ", " << centre.y << ")";
            EXPECT_FALSE(near(before, int(centre.x), int(centre.y), 60)) << "the effect's place showed the colour before the coin";
        }
    }
}

TEST(CraftRun, ThePilotsCoinsRaiseTheScoreTheWallEndsTheRunAndTheSavedScreenshotIsThatFrame)
{
    const fs::path folder = PlayerTestFolder("vexel_player_craft_run");
    CraftRunRecord record;
    ASSERT_NO_FATAL_FAILURE(RunCraftAndReadLog(folder, record));
    const ChildProcessResult& r = record.run;
    const std::vector<std::string>& log = record.log;
    const int shotFrame = record.shotFrame;
    const std::string& path = record.path;
    EXPECT_EQ(CraftRunFileLines(CraftRunLogPath()), log) << r.output;
    // The world's preparation primed the beacon's system by its restarting Simulate of 0.01 s and
    // left it paused, before the run's first frame is logged. A Simulate steps by the Fixed
    // Timestep (0.02 s), so the 0.01 s is received and still pending, the cycle at 0.
    const std::string primed = std::string("primed ") + CraftWorld::kDefinitions[CraftWorld::kBeacon].id + " " + GameCourse::kBeaconSparksName +
                               " time 0.000 pending 0.010 playing 0";
    ASSERT_GE(log.size(), 2u) << r.output;
    EXPECT_EQ(log[1], primed) << r.output;
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("primed ", 0) == 0; }), 1) << r.output;
    // The run over shows the results on top of the screens; the tap on their replay button after
    // the count-up starts the next run.
    std::vector<std::pair<int, int>> states;
    for (const std::string& line : log)
    {
        int frame = 0, state = 0;
        char top[64] = {};
        if (std::sscanf(line.c_str(), "frame %d state %d top %63s", &frame, &state, top) == 3)
        {
            states.emplace_back(frame, state);
            if (state == 2)
            {
                EXPECT_STREQ(top, kMenuResultsScreenName) << line;
            }
        }
    }
    ASSERT_EQ(states.size(), 3u) << r.output;
    EXPECT_EQ(states[0].second, 1);
    EXPECT_EQ(states[1].second, 2);
    EXPECT_EQ(states[2].second, 1) << "the replay tap starts a new run";
    EXPECT_GT(states[2].first, kCraftRunReplayTap);
    EXPECT_LE(states[2].first, kCraftRunReplayTap + 3);

    // Every coin of the lane is taken, and the score rose with each.
    int coins = 0, destroyedAt = 0;
    std::string cause;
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
        else if (const size_t at = line.find(" destroyed: "); at != std::string::npos)
        {
            std::sscanf(line.c_str(), "frame %d", &destroyedAt);
            cause = line.substr(at + std::strlen(" destroyed: "));
        }
        else if (line.find(" widest swerve ") != std::string::npos)
            std::sscanf(line.c_str(), "frame %d widest swerve %f", &frame, &swerve);
        if (destroyedAt > 0)
            break;
    }
    // The pilot's keys steer: the craft went well out of its lane (the wall is 50 units wide) and
    // came back for the coins. The wall's head-on contact ends the run, not a stall.
    EXPECT_GT(swerve, 10.0f);
    EXPECT_LT(swerve, 25.0f);
    EXPECT_EQ(r.output.find(kCraftStallMessage), std::string::npos) << r.output;
    EXPECT_EQ(int(std::size(CraftWorld::kCoinRows)), coins);
    ASSERT_GT(destroyedAt, 0) << r.output;
    // The wall stays a piece of its own in the prepared world, so the crash names its definition.
    EXPECT_EQ(cause, CraftWorld::kDisplayNames[CraftWorld::kWall]);
    // The screenshot is taken 1.5 s after the crash at the end of a frame and saved on the next,
    // where the probe sees it: the frame read back is presented frame kCraftRunShotFrame, whose
    // frame count is one more, and the probe logs one later; a slower or faster capture fails here.
    EXPECT_GE(shotFrame - destroyedAt, 90);
    EXPECT_LE(shotFrame - destroyedAt, 93);
    EXPECT_EQ(shotFrame, kCraftRunShotFrame + 2);

    uint32_t w = 0, h = 0;
    std::vector<uint8_t> saved;
    ASSERT_TRUE(ReadRGBAPNG(path, w, h, saved)) << path;
    EXPECT_EQ(fs::path(path).parent_path().parent_path().filename(), "Sandbox") << path;
    // The counting results change every frame: the saved screenshot is that frame and neither neighbour.
    for (int at = kCraftRunShotFrame - 1; at <= kCraftRunShotFrame + 1; ++at)
    {
        uint32_t ew = 0, eh = 0;
        std::vector<uint8_t> frame;
        char shotName[32];
        std::snprintf(shotName, sizeof(shotName), "shot-%05d.png", at);
        ASSERT_TRUE(ReadRGBAPNG((folder / shotName).string(), ew, eh, frame));
        ASSERT_EQ(ew, w);
        ASSERT_EQ(eh, h);
        EXPECT_EQ(saved == frame, at == kCraftRunShotFrame) << "frame " << at;
    }

    // After the count-up the results screen is its expected image, away from edges and glyph boxes.
    uint32_t rw = 0, rh = 0;
    std::vector<uint8_t> results;
    char resultsName[32];
    std::snprintf(resultsName, sizeof(resultsName), "shot-%05d.png", kCraftRunResultsFrame);
    ASSERT_TRUE(ReadRGBAPNG((folder / resultsName).string(), rw, rh, results));
    EXPECT_EQ(CountPixelsUnlikeTheFrame(CraftRunResultsFrame(), results, 2), 0u);

    ExpectCollectEffects(folder, log);
}

// Writes the expected log from a run, after a change that moves the run's frames on purpose (check
// the reason first: the test's own checks still hold on the new log):
//   build/default/tests/player_tests --gtest_also_run_disabled_tests --gtest_filter=CraftRun.DISABLED_*
TEST(CraftRun, DISABLED_WriteExpectedLog)
{
    CraftRunRecord record;
    ASSERT_NO_FATAL_FAILURE(RunCraftAndReadLog(PlayerTestFolder("vexel_player_craft_run_log"), record));
    std::ofstream out(CraftRunLogPath());
    for (const std::string& line : record.log)
        out << line << "\n";
    ASSERT_TRUE(out.good()) << CraftRunLogPath();
}
#endif
