// vexel-player -virtual-clock 60 -audio-capture on the shipped game's data (PlayerData, what
// scripts/run plays), without -gamecenter: the GameKit stand-in knows the app's own Game Center
// definitions from the data, so the start-up's score sync finds its boards and nothing is logged at
// the error level. A controller plays main world 1. The music's turns, each logged with its frame,
// are heard in the capture, each tone measured by its own frequency's RMS over a window of
// presented frames against the music's level (0.4 x the music setting of 1 x its fade): flown
// straight into the second region, each stage's arrival sting ends at the stage's first pattern,
// where that region's track starts, and the intro chime comes before the second; steered hard out
// of the lane into the field's obstacles the craft crashes, and the death music (the menu clip)
// follows. The sky's sunrise turn at the run's start plays its forward clip through the effects
// volume: with the saved effects setting at half, the clip's tone is half as loud.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Game/Core/GameSession.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/SoundPlayer.h"
#include "Game/Services/IosPlatformServices.h"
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
    // The straight run flies main world 1 into its second region; the other is steered out of the
    // lane there, where the fields are dense enough to crash in at once, and ends a second after
    // the crash, before the results' count-up.
    constexpr int kStraightFrames = 1920;
    constexpr int kSteerFrames = 2340;
    constexpr int kSteerStartFrame = 2215;

    std::string Line(int frame, const std::string& what) { return std::to_string(frame) + " controller 1 " + what + "\n"; }
    std::string StickPulse(int frame, float x, float y)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "stick leftThumbstick %.2f %.2f", double(x), double(y));
        return Line(frame, text) + Line(frame + kPulseFrames, "stick leftThumbstick 0 0");
    }
    std::string PressA(int frame) { return Line(frame, "button buttonA 1") + Line(frame + 2, "button buttonA 0"); }

    // The controller opens the world selection on main world 1 (a small push takes the controller
    // scheme, A opens it), four steps down reach Play, A plays it. With steerOut, from
    // kSteerStartFrame on, the stick held full right takes the craft out of its lane into the
    // field's obstacles.
    std::string PlayMainWorldOne(bool steerOut)
    {
        std::string s = Line(2, "connect extended wired Vexel Pad");
        s += StickPulse(kMenuFrame, 0.0f, 0.3f);
        s += PressA(kMenuFrame + kStepFrames);
        int at = kMenuFrame + 2 * kStepFrames;
        for (int i = 0; i < 4; ++i, at += kStepFrames)
            s += StickPulse(at, 0.0f, -1.0f);
        s += PressA(at + 5);
        if (steerOut)
            s += Line(kSteerStartFrame, "stick leftThumbstick 1 0");
        return s;
    }

    // A run of the shipped data in the folder, without -gamecenter, on the small screen, with its
    // sound captured into sound.wav; with an effects setting (0..100) from a save holding it alone.
    ChildProcessResult RunShipped(const fs::path& folder, bool steerOut, int frames, int effects = -1)
    {
        if (effects >= 0)
        {
            const fs::path documents = folder / "Sandbox" / "Documents";
            fs::create_directories(documents);
            std::ofstream(documents / (kIosSaveFileName + 1), std::ios::binary)
                << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                   "<ArrayOfSaveEntry xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
                   "  <SaveEntry>\n    <key>"
                << kSaveKeyEffectsVolume << "</key>\n    <value xsi:type=\"xsd:int\">" << effects
                << "</value>\n  </SaveEntry>\n</ArrayOfSaveEntry>\n";
        }
        std::ofstream(folder / "input.txt") << PlayMainWorldOne(steerOut);
        std::ofstream(folder / "profile.txt") << "screen = 180x320@1\n";
        return RunPlayer(folder, "-frames " + std::to_string(frames) + " -virtual-clock 60 -batchmode -device-profile '" + (folder / "profile.txt").string() +
                                     "' -input '" + (folder / "input.txt").string() + "' -audio-capture '" + (folder / "sound.wav").string() +
                                     "' -datafolder '" + VEXEL_PLAYER_DATA_DIR + "'");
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

    // The mean level of the run music's 5-s rise from 0 to 0.2 (started on runStart, a 60th of a
    // second a frame) over the frames [first, last).
    double RunMusicLevel(int runStart, int first, int last)
    {
        double sum = 0.0;
        for (int frame = first; frame < last; ++frame)
            sum += std::min(0.2, 0.2 * double(frame - runStart) / (5.0 * kFramesPerSecond));
        return sum / double(last - first);
    }

    // The frame of the session's first line for the state; -1 without one.
    int StateFrame(const std::string& output, int state)
    {
        const size_t line = output.find(std::string(kStateMessage) + std::to_string(state) + " at ");
        const size_t at = line == std::string::npos ? line : output.find("(frame ", line);
        return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + 7);
    }

    // The frame number after the marker in the output's first line holding it; -1 without one.
    int FrameAfter(const std::string& output, const std::string& marker)
    {
        const size_t at = output.find(marker);
        return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + marker.size());
    }
}

TEST(ShippedGameSound, EachStingEndsAtItsStagesFirstPatternWhereTheRegionsTrackStarts)
{
    const fs::path folder = PlayerTestFolder("vexel_player_shipped_sound");
    const ChildProcessResult r = RunShipped(folder, false, kStraightFrames);
    ASSERT_EQ(0, r.status) << r.output;
    // No -gamecenter: the app's definitions answer the score sync, and nothing fails.
    EXPECT_EQ(ErrorLines(r.output), "") << r.output;
    int rate = 0;
    const std::vector<float> left = CapturedLeft(folder / "sound.wav", rate);
    ASSERT_EQ(rate, int(GameSound::kRate));
    ASSERT_GE(left.size(), size_t(kShare) * size_t(kStraightFrames - 2));
    const int runStart = StateFrame(r.output, 1);
    ASSERT_GT(runStart, 0) << r.output;

    // Two stings, one at each stage's arrival, each logged with its lead, which is the sting's
    // length (within a frame of flight): it ends at the stage's first pattern. Right after it the
    // region's track starts (source 1 is silent once the sting has ended), at that region.
    const std::vector<std::string> stings = LinesWithPrefix(r.output, kSoundStingMessage);
    const std::vector<std::string> tracks = LinesWithPrefix(r.output, kSoundRegionTrackMessage);
    ASSERT_EQ(stings.size(), 2u) << r.output;
    ASSERT_EQ(tracks.size(), 2u) << r.output;
    const double length = double(GameSound::kClips[GameSound::kArrivalSting].frames) / double(GameSound::kRate);
    const int stingFrames = int(length * kFramesPerSecond);
    for (int region = 0; region < 2; ++region)
    {
        SCOPED_TRACE(stings[size_t(region)] + " / " + tracks[size_t(region)]);
        int sting = 0, track = -1, trackRegion = -1, switched = 0, counter = -1;
        float distance = 0.0f, speed = 0.0f;
        const std::string format = std::string("%d: %f") + kSoundStingDistanceText + "%f";
        ASSERT_EQ(3, std::sscanf(stings[size_t(region)].c_str(), format.c_str(), &sting, &distance, &speed));
        ASSERT_EQ(4, std::sscanf(tracks[size_t(region)].c_str(), "%d for region %d at frame %d (pattern counter %d)", &track, &trackRegion, &switched, &counter));
        ASSERT_GT(speed, 0.0f);
        EXPECT_LE(double(distance / speed), length + 1e-3);
        EXPECT_GT(double(distance / speed), length - 1.5 / kFramesPerSecond);
        EXPECT_EQ(trackRegion, region);
        EXPECT_EQ(counter, 0) << "the track starts at the stage's first pattern";
        EXPECT_GE(switched, sting + stingFrames);
        EXPECT_LE(switched, sting + stingFrames + 3);
        ASSERT_GE(track, 0);
        ASSERT_LT(track, int(GameSound::kRegionTrackCount));
        const int clip = GameSound::kFirstRegionTrack + track;

        // The levels: in the first stage the run music's 5-s rise to 0.2 is still writing source 1
        // (the fade started last wins while it runs), so the sting plays at the rise's level and the
        // first track at 0.2; at the second stage the intro's fade has ended and the sting's
        // fade of 1 holds for the sting and the track it leads into.
        const double sting0 = region == 0 ? RunMusicLevel(runStart, sting + 2, sting + stingFrames - 2) : 1.0;
        const double track0 = region == 0 ? RunMusicLevel(runStart, switched + 2, switched + 60) : 1.0;
        EXPECT_LT(ToneRms(left, GameSound::kArrivalSting, sting - 30, sting - 1), 0.02 * kMusicRms);
        EXPECT_NEAR(ToneRms(left, GameSound::kArrivalSting, sting + 2, sting + stingFrames - 2), sting0 * kMusicRms, 0.05 * sting0 * kMusicRms);
        EXPECT_LT(ToneRms(left, GameSound::kArrivalSting, switched + 2, switched + 30), 0.02 * kMusicRms) << "the sting ended at the pattern";
        EXPECT_LT(ToneRms(left, clip, sting, switched - 1), 0.02 * kMusicRms) << "the track was not playing before";
        EXPECT_NEAR(ToneRms(left, clip, switched + 2, switched + 60), track0 * kMusicRms, 0.05 * track0 * kMusicRms);
    }
    // Before the second stage the intro chime plays on source 2 at full level, once.
    const int intro = FrameAfter(r.output, kSoundIntroMessage);
    ASSERT_GT(intro, runStart) << r.output;
    const int introFrames = int(GameSound::kClips[GameSound::kIntroChime].frames) * kFramesPerSecond / int(GameSound::kRate);
    EXPECT_NEAR(ToneRms(left, GameSound::kIntroChime, intro + 1, intro + introFrames - 1), kMusicRms, 0.05 * kMusicRms);
    EXPECT_LT(ToneRms(left, GameSound::kIntroChime, intro + introFrames + 2, intro + introFrames + 30), 0.02 * kMusicRms);
}

// The craft steered out of the lane crashes; the death music then loops the menu clip at the music's full level,
// which the run never played before it.
TEST(ShippedGameSound, TheDeathMusicFollowsTheCrash)
{
    const fs::path folder = PlayerTestFolder("vexel_player_shipped_crash_sound");
    const ChildProcessResult r = RunShipped(folder, true, kSteerFrames);
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ(ErrorLines(r.output), "") << r.output;
    int rate = 0;
    const std::vector<float> left = CapturedLeft(folder / "sound.wav", rate);
    ASSERT_EQ(rate, int(GameSound::kRate));
    const int runOver = StateFrame(r.output, 2);
    const int death = FrameAfter(r.output, kSoundDeathMusicMessage);
    ASSERT_GT(death, kSteerStartFrame) << r.output;
    EXPECT_EQ(death, runOver) << "the death music starts as the run ends";
    ASSERT_LT(death + 62, kSteerFrames) << "the crash came too late to hear the death music";
    EXPECT_LT(ToneRms(left, GameSound::kMenuMusic, death - 120, death - 1), 0.02 * kMusicRms) << "the run played no menu music";
    EXPECT_NEAR(ToneRms(left, GameSound::kMenuMusic, death + 2, death + 62), kMusicRms, 0.05 * kMusicRms);
}

// The run's start turns the sun forward, its clip a one-shot on the main camera's source through
// the effects volume (the listener's): at the saved setting of 50 the clip's tone over its half
// second has half the RMS it has at 100, and at 100 it plays at the listener's 0.75 of the
// clip's level.
TEST(ShippedGameSound, TheSunsTurnClipFollowsTheEffectsVolume)
{
    constexpr int kFrames = 700;
    const int clipFrames = int(GameSound::kClips[GameSound::kSunForward].frames) * kFramesPerSecond / int(GameSound::kRate);
    double rms[2] = {};
    const int settings[2] = {100, 50};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE("effects " + std::to_string(settings[i]));
        const fs::path folder = PlayerTestFolder(("vexel_player_shipped_turn_sound_" + std::to_string(settings[i])).c_str());
        const ChildProcessResult r = RunShipped(folder, false, kFrames, settings[i]);
        ASSERT_EQ(0, r.status) << r.output;
        EXPECT_EQ(ErrorLines(r.output), "") << r.output;
        int rate = 0;
        const std::vector<float> left = CapturedLeft(folder / "sound.wav", rate);
        ASSERT_EQ(rate, int(GameSound::kRate));
        const int runStart = StateFrame(r.output, 1);
        ASSERT_GT(runStart, 0) << r.output;
        ASSERT_LT(runStart + clipFrames + 30, kFrames) << r.output;
        EXPECT_LT(ToneRms(left, GameSound::kSunForward, runStart - 60, runStart - 1), 0.01 * GameSound::kToneAmplitude) << "no turn before the run";
        rms[i] = ToneRms(left, GameSound::kSunForward, runStart + 2, runStart + clipFrames - 2);
        EXPECT_LT(ToneRms(left, GameSound::kSunForward, runStart + clipFrames + 2, runStart + clipFrames + 30), 0.01 * GameSound::kToneAmplitude)
            << "the clip plays once";
    }
    const double full = GameSound::kToneAmplitude * kSoundEffectsFactor / std::sqrt(2.0);
    EXPECT_NEAR(rms[0], full, 0.05 * full);
    EXPECT_NEAR(rms[1] / rms[0], 0.5, 0.02) << rms[1] << " against " << rms[0];
}

// The data holds the app's Game Center definitions: among them one leaderboard for each world whose
// score the start-up syncs, the boards the signed-in test account names too.
TEST(ShippedGameSound, TheDataHoldsALeaderboardForEachScoredWorld)
{
    std::ifstream in(fs::path(VEXEL_PLAYER_DATA_DIR) / kGameCenterDefinitionsFile);
    ASSERT_TRUE(in) << kGameCenterDefinitionsFile;
    std::vector<std::string> boards;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("leaderboard ", 0) == 0)
            boards.push_back(line);
    for (const char* world : kScoredWorldIds)
        EXPECT_EQ(std::count(boards.begin(), boards.end(), std::string("leaderboard ") + world + kLeaderboardSuffix + " " + world), 1) << world;
    EXPECT_GE(boards.size(), std::size(kScoredWorldIds));
}
}  // namespace ShippedGameSoundRun
#endif
