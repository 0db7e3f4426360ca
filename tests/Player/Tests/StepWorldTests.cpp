// vexel-player on the game's own data ("game") with the step world's run (the course probe on its
// step-world object): the pilot starts a run of the step world at once and the craft flies its
// lane. It takes the lane's coin at full speed, leaves the coin behind the wall, and each block's
// stepper runs its tour of every step type; the lane's tour ends the run when the craft flies
// through its hit sphere. The log (the probe's lines and the step runs, in output order) matches
// the committed one, and three frames read back around the tour's camera shake show the shake in
// the view while the shaken camera's transform (under the craft's camera anchor) never moves. The
// run is signed in, and its only error-level message is the known one of a step's camera target.
#include <gtest/gtest.h>
#include "tests/Player/Tests/PlayerRun.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <cstring>
#include <fstream>
#include <array>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "Game/World/Steps/SoundStep.h"
#include "Tools/ContentBuilder/GameSoundContent.h"
#include "Game/World/Steps/Step.h"
#include "Tools/ContentBuilder/StepWorld.h"
#include "Tools/VexelPlayer/CourseProbe.h"
#include "tests/Player/Tests/ExpectedFrame.h"
#include "tests/Player/Tests/GameCenterAccount.h"

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_PLAYER_TEST_DATA_DIR)
namespace
{
    namespace fs = std::filesystem;

    // The lane's hit comes at frame 383 and ends the run. The shake runs over frames 303 to 329 of
    // the frames read back. The chase camera shows the craft alone before the wall's block comes
    // into view (about frame 255) and again once the craft has passed it (331 to 342).
    constexpr int kStepWorldFrames = 386;
    constexpr int kStepShotBefore = 240;
    constexpr int kStepShotDuring = 315;
    constexpr int kStepShotAfter = 336;

    // The output's probe lines and step runs, whole, in their order.
    std::vector<std::string> StepWorldLogLines(const std::string& output)
    {
        std::vector<std::string> lines;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(kCourseProbeLogPrefix, 0) == 0 || line.rfind(kStepRunLogPrefix, 0) == 0)
                lines.push_back(line);
        return lines;
    }

    std::vector<std::string> StepWorldFileLines(const std::string& path)
    {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                lines.push_back(line);
        return lines;
    }

    std::vector<uint8_t> StepWorldShot(const fs::path& folder, int frame)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "shot-%05d.png", frame);
        uint32_t w = 0, h = 0;
        std::vector<uint8_t> pixels;
        EXPECT_TRUE(ReadRGBAPNG((folder / name).string(), w, h, pixels)) << name;
        return pixels;
    }

    // Pixels of one colour in `first` show one surface at one depth; where `second` shows the same
    // surfaces under another light, those pixels keep one colour there as well. The widest spread,
    // in any channel, of `second`'s colours over the pixels of one colour in `first`.
    int SpreadOverSameColour(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second)
    {
        std::map<uint32_t, std::array<int, 6>> ranges;  // per colour of `first`: the low and high of each channel in `second`
        for (size_t i = 0; i + 3 < first.size() && i + 3 < second.size(); i += 4)
        {
            const uint32_t key = uint32_t(first[i]) << 16 | uint32_t(first[i + 1]) << 8 | first[i + 2];
            auto [range, added] = ranges.try_emplace(key, std::array<int, 6>{255, 255, 255, 0, 0, 0});
            for (int c = 0; c < 3; ++c)
            {
                range->second[size_t(c)] = std::min(range->second[size_t(c)], int(second[i + size_t(c)]));
                range->second[size_t(c) + 3] = std::max(range->second[size_t(c) + 3], int(second[i + size_t(c)]));
            }
        }
        int widest = 0;
        for (const auto& [colour, range] : ranges)
            for (int c = 0; c < 3; ++c)
                widest = std::max(widest, range[size_t(c) + 3] - range[size_t(c)]);
        return widest;
    }

    std::string StepWorldLogPath() { return std::string(VEXEL_PLAYER_TEST_DATA_DIR) + "/StepWorldLog.txt"; }

    // The step world's run on the small screen, with its three frames read back into the folder.
    ChildProcessResult RunStepWorld(const fs::path& folder)
    {
        std::ofstream(folder / "profile.txt") << "screen = 180x320@1\n";
        // Signed in with the scored worlds' boards, which the start-up's score sync looks up.
        std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
        return RunPlayer(folder, "-frames " + std::to_string(kStepWorldFrames) + " -virtual-clock 60 -batchmode -gamecenter '" +
                                     (folder / "gamecenter.txt").string() + "' -input '" +
                                     std::string(VEXEL_PLAYER_TEST_DATA_DIR) + "/StepWorldPilot.txt' -device-profile '" + (folder / "profile.txt").string() +
                                     "' -screenshot '" + (folder / "shot.png").string() + "' -screenshot-at " + std::to_string(kStepShotBefore) + "," +
                                     std::to_string(kStepShotDuring) + "," + std::to_string(kStepShotAfter) + " -audio-capture '" +
                                     (folder / "sound.wav").string() + "' -datafolder '" + FixtureFolder("game") + "'");
    }

    // The capture's first channel.
    std::vector<float> CapturedLeft(const fs::path& wave)
    {
        std::ifstream in(wave, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> left;
        uint16_t format = 0, channels = 0;
        if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0)
            return left;
        std::memcpy(&format, &bytes[20], 2);
        std::memcpy(&channels, &bytes[22], 2);
        if (format != 3 || channels == 0)
            return left;
        for (size_t at = 44; at + 4 * size_t(channels) <= bytes.size(); at += 4 * size_t(channels))
        {
            float sample = 0.0f;
            std::memcpy(&sample, &bytes[at], 4);
            left.push_back(sample);
        }
        return left;
    }

    // The RMS of the chime's tone (the step's clip) over the presented frames [first, last).
    double ChimeRms(const std::vector<float>& left, int first, int last)
    {
        const GameSound::Clip& chime = GameSound::kClips[GameSound::kIntroChime];
        const size_t share = GameSound::kRate / 60;
        const double w = 2.0 * M_PI * double(chime.cycles) / double(chime.frames);
        double re = 0.0, im = 0.0;
        const size_t begin = size_t(first) * share, end = std::min(left.size(), size_t(last) * share);
        for (size_t i = begin; i < end; ++i)
        {
            re += double(left[i]) * std::cos(w * double(i));
            im -= double(left[i]) * std::sin(w * double(i));
        }
        return end > begin ? 2.0 * std::hypot(re, im) / double(end - begin) / std::sqrt(2.0) : -1.0;
    }

    // The step world's first sound step: logged with its frame on the session's camera object,
    // silent before that frame and heard through the clip's quarter second after it, at least at the
    // effects volume (the listener's 0.75 x the setting of 1) and the centre of the 3D pan (cos 45 degrees).
    void ExpectTheFirstSoundStepHeard(const fs::path& wave, const std::string& output)
    {
        const std::vector<std::string> played = LinesWithPrefix(output, kSoundStepPlayedMessage);
        ASSERT_FALSE(played.empty()) << output;
        const size_t at = played.front().find(" at frame ");
        ASSERT_NE(at, std::string::npos) << played.front();
        const int frame = std::atoi(played.front().c_str() + at + 10);
        const std::vector<float> left = CapturedLeft(wave);
        ASSERT_GT(left.size(), size_t(frame + 20) * (GameSound::kRate / 60));
        const int clipFrames = int(GameSound::kClips[GameSound::kIntroChime].frames * 60 / GameSound::kRate);
        const double expected = double(GameSound::kToneAmplitude) * 0.75 * std::cos(M_PI / 4.0) / std::sqrt(2.0);
        // Each block's stepper plays its chime: those of the same frame add up, so at least one
        // whole chime is heard.
        EXPECT_LT(ChimeRms(left, frame - 30, frame - 1), 0.1 * expected) << played.front();
        EXPECT_GT(ChimeRms(left, frame + 1, frame + clipFrames - 1), 0.9 * expected) << played.front();
    }

    // The run in the folder and its log lines: it ended well and logged.
    void RunStepWorldAndReadLog(const fs::path& folder, ChildProcessResult& r, std::vector<std::string>& log)
    {
        r = RunStepWorld(folder);
        ASSERT_EQ(0, r.status) << r.output;
        log = StepWorldLogLines(r.output);
        ASSERT_FALSE(log.empty()) << r.output;
    }
}

TEST(StepWorldRun, TheLaneCoinIsTakenAtSpeedTheWallsCoinStaysEveryStepRunsOnceInOrderAndTheShakeMovesOnlyTheView)
{
    const fs::path folder = PlayerTestFolder("vexel_player_step_world");
    ChildProcessResult r;
    std::vector<std::string> log;
    ASSERT_NO_FATAL_FAILURE(RunStepWorldAndReadLog(folder, r, log));
    EXPECT_EQ(StepWorldFileLines(StepWorldLogPath()), log) << r.output;
    EXPECT_EQ(r.output.find(kSoundStepUnknownSoundMessage), std::string::npos) << "the step registry lists the sound step's clip";
    // Every step finds its target (the camera object's sound step too): nothing at the error level.
    EXPECT_EQ(ErrorLines(r.output), "") << r.output;
    EXPECT_EQ(r.output.find(kStepTargetMissingMessage), std::string::npos) << r.output;
    // The first sound step plays its chime on the camera object, heard from its frame on.
    ExpectTheFirstSoundStepHeard(folder / "sound.wav", r.output);

    // The coin: taken once, the score up by its worth, the craft's speed on that frame not below
    // the frame before's (its trigger does not hold the craft back). The wall's coin is never taken.
    const std::string probe = kCourseProbeLogPrefix;
    int coinLines = 0, coins = 0, destroyedAt = 0, shakeFirst = 0, shakeEnd = 0;
    long long score = 0, scoreBefore = 0, coinGain = 0;
    std::vector<std::string> cameraPoses;
    std::map<int, std::vector<std::string>> runsByContext;
    int endContext = -1;
    for (const std::string& line : log)
    {
        if (line.rfind(kStepRunLogPrefix, 0) == 0)
        {
            char type[64] = {}, name[64] = {};
            int context = -1;
            ASSERT_EQ(3, std::sscanf(line.c_str() + std::strlen(kStepRunLogPrefix), "%63s %63s context %d", type, name, &context)) << line;
            runsByContext[context].push_back(std::string(type) + " " + name);
            if (std::string(type) == "MessageStep")
                endContext = context;
            continue;
        }
        const char* text = line.c_str() + probe.size();
        int frame = 0, nowCoins = 0, shaking = 0;
        long long nowScore = 0;
        float before = 0.0f, after = 0.0f;
        char pose[256] = {};
        if (std::sscanf(text, "frame %d coin speed %f %f", &frame, &before, &after) == 3)
        {
            ++coinLines;
            EXPECT_GE(after, before) << line;
            EXPECT_GT(after, 0.0f) << line;
        }
        else if (std::sscanf(text, "frame %d score %lld coins %d", &frame, &nowScore, &nowCoins) == 3)
        {
            if (nowCoins > coins)
                coinGain = nowScore - scoreBefore;
            coins = nowCoins;
            scoreBefore = score = nowScore;
        }
        else if (std::sscanf(text, "frame %d camera %255[-0-9. ] shaking %d", &frame, pose, &shaking) == 3)
        {
            cameraPoses.push_back(pose);
            if (shaking != 0 && shakeFirst == 0)
                shakeFirst = frame;
            if (shaking == 0 && shakeFirst != 0 && shakeEnd == 0)
                shakeEnd = frame;
        }
        else if (line.find(" destroyed:") != std::string::npos)
            std::sscanf(text, "frame %d", &destroyedAt);
    }
    EXPECT_EQ(1, coinLines);
    EXPECT_EQ(1, coins) << "the coin behind the wall is not taken";
    EXPECT_GE(coinGain, 100);
    EXPECT_GT(score, coinGain);

    // The lane's tour is the one whose hit ended the run: each of its steps ran once, in the order
    // the world holds them (the tour, then the hit event it fired), and nothing of it ran twice.
    std::vector<std::string> expected;
    for (const StepWorld::EventRecord& event : StepWorld::Events())
        for (const StepWorld::StepRecord& step : event.steps)
            expected.push_back(std::string(step.type) + " " + step.name);
    ASSERT_GE(endContext, 0) << "the hit sphere's event never ended the run\n" << r.output;
    EXPECT_EQ(expected, runsByContext[endContext]);
    std::vector<std::string> types;
    for (const std::string& run : runsByContext[endContext])
        types.push_back(run.substr(0, run.find(' ')));
    for (const char* type : {"TextStep", "MessageStep", "CameraShakeStep", "ColorOverrideStep", "SoundStep", "DelayStep", "WaitForEventStep", "RunEventStep",
                             "DespawnStep", "GravityStep", "FollowStep", "MoveStep", "RotateStep", "HitSphereStep", "SpawnStep"})
        EXPECT_EQ(1, std::count(types.begin(), types.end(), type)) << type;
    // The other blocks' tours run the same steps but are never hit: no despawn, no message.
    for (const auto& [context, runs] : runsByContext)
        if (context != endContext)
            for (const std::string& run : runs)
            {
                EXPECT_EQ(run.find("DespawnStep"), std::string::npos) << "context " << context;
                EXPECT_EQ(run.find("MessageStep"), std::string::npos) << "context " << context;
            }
    ASSERT_GT(destroyedAt, 0) << r.output;

    // The shake: the camera's transform is the same on every frame of it and the one after; the
    // still frames before and after show the same surfaces on every pixel, the frame read back
    // during it does not. The sun turns between them, so the same surface is lit differently: the
    // still frames are compared by the surfaces their pixels show, not by their colours.
    ASSERT_GT(shakeFirst, 0) << r.output;
    ASSERT_GT(shakeEnd, shakeFirst);
    ASSERT_FALSE(cameraPoses.empty());
    for (const std::string& pose : cameraPoses)
        EXPECT_EQ(cameraPoses.front(), pose);
    EXPECT_LT(kStepShotBefore, shakeFirst - 1);
    EXPECT_GE(kStepShotDuring, shakeFirst);
    EXPECT_LT(kStepShotDuring, shakeEnd - 1);
    EXPECT_GE(kStepShotAfter, shakeEnd);
    const std::vector<uint8_t> before = StepWorldShot(folder, kStepShotBefore);
    const std::vector<uint8_t> during = StepWorldShot(folder, kStepShotDuring);
    const std::vector<uint8_t> after = StepWorldShot(folder, kStepShotAfter);
    ASSERT_FALSE(before.empty());
    // The in-run display's top band (score, strip, popups, messages) changes as the run scores:
    // the view is compared below it, over the 180 x 320 screen of the profile.
    constexpr size_t band = size_t(96) * 180 * 4;
    ASSERT_EQ(before.size(), size_t(180) * 320 * 4);
    auto below = [](const std::vector<uint8_t>& frame) { return std::vector<uint8_t>(frame.begin() + long(band), frame.end()); };
    EXPECT_LE(SpreadOverSameColour(below(before), below(after)), 3) << "the still frames around the shake show other surfaces";
    EXPECT_GT(SpreadOverSameColour(below(before), below(during)), 48) << "the shake does not show in the view";
}

// Writes the expected log from a run, after a change that moves the run's frames on purpose (check
// the reason first: the test's own checks still hold on the new log):
//   build/default/tests/player_tests --gtest_also_run_disabled_tests --gtest_filter=StepWorldRun.DISABLED_*
TEST(StepWorldRun, DISABLED_WriteExpectedLog)
{
    ChildProcessResult r;
    std::vector<std::string> log;
    ASSERT_NO_FATAL_FAILURE(RunStepWorldAndReadLog(PlayerTestFolder("vexel_player_step_world_log"), r, log));
    std::ofstream out(StepWorldLogPath());
    for (const std::string& line : log)
        out << line << "\n";
    ASSERT_TRUE(out.good()) << StepWorldLogPath();
}
#endif
