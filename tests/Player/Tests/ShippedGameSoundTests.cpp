// vexel-player -virtual-clock 60 -audio-capture on the shipped game's data (PlayerData, what
// scripts/run plays), without -gamecenter: the GameKit stand-in knows the app's own Game Center
// definitions from the data, so the start-up's score sync finds every board and nothing is logged
// at the error level. A controller plays main world 1 and then weaves across the course until the
// craft crashes. The music's turns, each logged with its frame, are heard in the capture at the
// music's volume (0.4 x the music setting of 1): the arrival sting, started so that it ends as the
// craft reaches the first stage pattern and silent after it; the region track of the next region;
// and the death music (the menu clip) after the crash, which the run never played before it. Each
// tone is measured by its own frequency's RMS over a window of presented frames.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Game/Core/GameSession.h"
#include "Game/Core/SoundPlayer.h"
#include "Tools/ContentBuilder/GameSoundContent.h"
#include "Tools/VexelPlayer/GameCenterService.h"
#include "tests/Player/Tests/GameCenterAccount.h"
#include "tests/Player/Tests/PlayerRun.h"

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_PLAYER_DATA_DIR)
// A namespace of its own: the player tests build as unity batches.
namespace ShippedGameSoundRun
{
namespace
{
    namespace fs = std::filesystem;

    constexpr int kFramesPerSecond = 60;
    constexpr int kShare = int(GameSound::kRate) / kFramesPerSecond;  // capture samples a frame
    // The main menu is ready on frame 241; the controller's first push comes after it.
    constexpr int kMenuFrame = 280;
    constexpr int kStepFrames = 20;
    constexpr int kPulseFrames = 8;
    // The weave starts this long after Play and lasts until the run's frame limit.
    constexpr int kWeaveDelayFrames = 2 * kFramesPerSecond;
    constexpr int kRunFrames = 2400;

    std::string Line(int frame, const std::string& what) { return std::to_string(frame) + " controller 1 " + what + "\n"; }
    std::string StickPulse(int frame, float x, float y)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "stick leftThumbstick %.2f %.2f", double(x), double(y));
        return Line(frame, text) + Line(frame + kPulseFrames, "stick leftThumbstick 0 0");
    }
    std::string PressA(int frame) { return Line(frame, "button buttonA 1") + Line(frame + 2, "button buttonA 0"); }

    // The controller opens the world selection on main world 1 (a small push takes the controller
    // scheme, A opens it), four steps down reach Play, A plays it; then wide weaves, full left and
    // full right, take the craft out of its lane until it hits something.
    std::string WeaveIntoTheCourse()
    {
        std::string s = Line(2, "connect extended wired Vexel Pad");
        s += StickPulse(kMenuFrame, 0.0f, 0.3f);
        s += PressA(kMenuFrame + kStepFrames);
        int at = kMenuFrame + 2 * kStepFrames;
        for (int i = 0; i < 4; ++i, at += kStepFrames)
            s += StickPulse(at, 0.0f, -1.0f);
        const int play = at + 5;
        s += PressA(play);
        for (int t = play + kWeaveDelayFrames; t + 160 < kRunFrames; t += 180)
            s += Line(t, "stick leftThumbstick -1 0") + Line(t + 40, "stick leftThumbstick 1 0") + Line(t + 120, "stick leftThumbstick -1 0") +
                 Line(t + 160, "stick leftThumbstick 0 0");
        return s;
    }

    // The capture's first channel (the music is 2D: both channels carry it whole).
    std::vector<float> CapturedLeft(const fs::path& wave, int& rate)
    {
        std::ifstream in(wave, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> left;
        uint16_t format = 0, channels = 0;
        uint32_t frequency = 0;
        if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0)
            return left;
        std::memcpy(&format, &bytes[20], 2);
        std::memcpy(&channels, &bytes[22], 2);
        std::memcpy(&frequency, &bytes[24], 4);
        rate = int(frequency);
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

    double Frequency(int clip) { return double(GameSound::kClips[clip].cycles) * double(GameSound::kRate) / double(GameSound::kClips[clip].frames); }

    // The RMS of the clip's tone over the presented frames [first, last): its frequency's share of
    // the capture alone, whatever else plays beside it.
    double ToneRms(const std::vector<float>& left, int clip, int first, int last)
    {
        const double w = 2.0 * M_PI * Frequency(clip) / double(GameSound::kRate);
        double re = 0.0, im = 0.0;
        const size_t begin = size_t(first) * kShare, end = std::min(left.size(), size_t(last) * kShare);
        if (end <= begin)
            return -1.0;
        for (size_t i = begin; i < end; ++i)
        {
            re += double(left[i]) * std::cos(w * double(i));
            im -= double(left[i]) * std::sin(w * double(i));
        }
        return 2.0 * std::hypot(re, im) / double(end - begin) / std::sqrt(2.0);
    }

    // The RMS of a tone at the full music volume (a fade of 1, the music setting 1).
    constexpr double kMusicRms = GameSound::kToneAmplitude * kSoundMusicBase / 1.41421356237;

    // The frame number after the marker in the output's first line holding it; -1 without one.
    int FrameAfter(const std::string& output, const std::string& marker)
    {
        const size_t at = output.find(marker);
        return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + marker.size());
    }
}

TEST(ShippedGameSound, TheStingEndsAtTheFirstStagePatternTheNextRegionChangesTrackAndTheDeathMusicFollowsTheCrash)
{
    const fs::path folder = PlayerTestFolder("vexel_player_shipped_sound");
    std::ofstream(folder / "input.txt") << WeaveIntoTheCourse();
    std::ofstream(folder / "profile.txt") << "screen = 180x320@1\n";
    const ChildProcessResult r = RunPlayer(folder, "-frames " + std::to_string(kRunFrames) + " -virtual-clock 60 -batchmode -device-profile '" +
                                                       (folder / "profile.txt").string() + "' -input '" + (folder / "input.txt").string() +
                                                       "' -audio-capture '" + (folder / "sound.wav").string() + "' -datafolder '" +
                                                       VEXEL_PLAYER_DATA_DIR + "'");
    ASSERT_EQ(0, r.status) << r.output;
    // No -gamecenter: the app's definitions answer the score sync, and nothing fails.
    EXPECT_EQ(ErrorLines(r.output), "") << r.output;
    int rate = 0;
    const std::vector<float> left = CapturedLeft(folder / "sound.wav", rate);
    ASSERT_EQ(rate, int(GameSound::kRate));
    ASSERT_GE(left.size(), size_t(kShare) * size_t(kRunFrames - 2));

    // The sting: logged with its lead, which is the sting's length (within a frame of flight), so
    // that it ends at the pattern; heard at the music's volume through it, silent after it.
    const std::vector<std::string> stings = LinesWithPrefix(r.output, kSoundStingMessage);
    ASSERT_FALSE(stings.empty()) << r.output;
    int sting = 0;
    float distance = 0.0f, speed = 0.0f;
    const std::string format = std::string("%d: %f") + kSoundStingDistanceText + "%f";
    ASSERT_EQ(3, std::sscanf(stings.front().c_str(), format.c_str(), &sting, &distance, &speed)) << stings.front();
    const double length = double(GameSound::kClips[GameSound::kArrivalSting].frames) / double(GameSound::kRate);
    ASSERT_GT(speed, 0.0f);
    EXPECT_LE(double(distance / speed), length + 1e-3) << stings.front();
    EXPECT_GT(double(distance / speed), length - 1.5 / kFramesPerSecond) << stings.front();
    const int stingFrames = int(length * kFramesPerSecond);
    EXPECT_NEAR(ToneRms(left, GameSound::kArrivalSting, sting + 2, sting + stingFrames - 2), kMusicRms, 0.1 * kMusicRms) << stings.front();
    EXPECT_LT(ToneRms(left, GameSound::kArrivalSting, sting + stingFrames + 2, sting + 2 * stingFrames), 0.05 * kMusicRms) << "the sting ended at the pattern";

    // The next region's track, on the frame its line names: the track's tone, looping at the
    // music's volume, which was not playing before it.
    const std::vector<std::string> tracks = LinesWithPrefix(r.output, kSoundRegionTrackMessage);
    ASSERT_FALSE(tracks.empty()) << r.output;
    int track = -1, region = -1, switched = 0;
    ASSERT_EQ(3, std::sscanf(tracks.front().c_str(), "%d for region %d at frame %d", &track, &region, &switched)) << tracks.front();
    ASSERT_GE(track, 0);
    ASSERT_LT(track, int(GameSound::kRegionTrackCount));
    EXPECT_GE(region, 1);
    EXPECT_GT(switched, sting + stingFrames);
    const int clip = GameSound::kFirstRegionTrack + track;
    EXPECT_LT(ToneRms(left, clip, switched - 30, switched - 1), 0.05 * kMusicRms) << tracks.front();
    EXPECT_NEAR(ToneRms(left, clip, switched + 2, switched + 60), kMusicRms, 0.1 * kMusicRms) << tracks.front();

    // The crash ends the run; the death music then loops the menu clip at the music's volume.
    const int death = FrameAfter(r.output, kSoundDeathMusicMessage);
    ASSERT_GT(death, switched) << r.output;
    ASSERT_LT(death + 62, kRunFrames) << "the crash came too late to hear the death music";
    EXPECT_LT(ToneRms(left, GameSound::kMenuMusic, death - 120, death - 1), 0.05 * kMusicRms) << "the run played no menu music";
    EXPECT_NEAR(ToneRms(left, GameSound::kMenuMusic, death + 2, death + 62), kMusicRms, 0.1 * kMusicRms);
}

// The data holds the app's Game Center definitions: a leaderboard for each scored world, the same
// boards the signed-in test account names.
TEST(ShippedGameSound, TheDataHoldsALeaderboardForEachScoredWorld)
{
    std::ifstream in(fs::path(VEXEL_PLAYER_DATA_DIR) / kGameCenterDefinitionsFile);
    ASSERT_TRUE(in) << kGameCenterDefinitionsFile;
    std::vector<std::string> boards;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("leaderboard ", 0) == 0)
            boards.push_back(line);
    std::vector<std::string> expected;
    for (const char* world : kScoredWorldIds)
        expected.push_back(std::string("leaderboard ") + world + kLeaderboardSuffix + " " + world);
    EXPECT_EQ(boards, expected);
}
}  // namespace ShippedGameSoundRun
#endif
