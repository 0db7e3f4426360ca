// vexel-player on the "game" data under the virtual clock, signed in with the scored worlds'
// boards, with the sky probe's run key pressed: the session's start-up makes the sky from its
// prefab and the probe sets a world up on it (fog density from the world's amount), the run state
// starts from the menu state, and on every frame after the sky's first run step the logged fog
// colour is the sky's colour keys (the builder's, GameSkyContent.h) at the angle the sky coloured
// from, and the sun light keeps the colour the builder gave it; the sun turns at the world's speed
// on the sky's every other frame and passes two keys. The same run's start flashes the screen
// white (the screen probe, on the controller the start-up made from its start-up prefab): the
// frames read back are white through the hold, then the tint the test computes from the flash's
// hold and fade over the run's world as the frame after the flash shows it (before the run the main
// menu's loading state covers the world); the overlay's pass with a
// tint of alpha 0.001 keeps it on, one with 0 switches it off, and both leave the GUI colour as
// they found it. The sound player the start-up makes from the session's prefab after the score
// sync plays the menu music: the capture is silent for the first half second of the menu state,
// then carries the menu clip's tone at the volume its 5-second fade gives, the run state changing
// nothing. The log holds nothing but the probes' lines, the controls' set-up, the sound player's
// volume line (and the engine's warning for each of its two new sources), the catalogue's start
// and the session's start-up.
#include <gtest/gtest.h>
#include "tests/Player/Tests/PlayerRun.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include "Game/Core/GameSession.h"
#include "Game/Core/SkyController.h"
#include "Game/Core/TextTable.h"
#include "Game/World/WorldFiles.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/ScreenController.h"
#include "Game/Core/SoundPlayer.h"
#include "Game/Menus/MainMenuScreen.h"
#include "Tools/ContentBuilder/GameScreenContent.h"
#include "Tools/ContentBuilder/GameSkyContent.h"
#include "Tools/ContentBuilder/GameSoundContent.h"
#include "Tools/VexelPlayer/InputBinderProbe.h"
#include "Tools/VexelPlayer/ScreenProbe.h"
#include "Tools/VexelPlayer/SessionProbe.h"
#include "Tools/VexelPlayer/SkyProbe.h"
#include "Tools/VexelPlayer/ProgressProbe.h"
#include "Tools/VexelPlayer/SoundProbe.h"
#include "Tools/VexelPlayer/WorldProbe.h"
#include "tests/Player/Tests/ExpectedFrame.h"
#include "tests/Player/Tests/GameCenterAccount.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    // The start-up makes the sky in step 6 (frame 7, after five frames of steps 1 to 5) and
    // enters the menu state in step 7 on the next frame: the run key goes down on the frame after
    // that, so the run starts from the menu state with the sky up.
    constexpr int kSkyRunKeyFrame = 9;
    // Step 8, whose sound player starts the menu music, comes once the score sync's three lookups
    // have answered (frame 39); the music is measured over the last 30 frames, which begin after
    // its half-second of silence.
    constexpr int kSkyRunFrames = 90;
    // Read back: before the run key, in the flash's hold, in its fade, after it (the run key's
    // frame plus the offsets the flash's hold and fade give).
    constexpr int kFlashBeforeFrame = kSkyRunKeyFrame - 1;
    constexpr int kFlashHoldFrame = kSkyRunKeyFrame + 5;
    constexpr int kFlashFadeFrame = kSkyRunKeyFrame + 35;
    constexpr int kFlashAfterFrame = kSkyRunKeyFrame + 53;
    // As far past the after frame as the fade is before it: the world's own drift over that span
    // (the sky follows its keys) bounds how far the world under the fade may be from the after frame.
    constexpr int kFlashDriftFrame = kFlashAfterFrame + (kFlashAfterFrame - kFlashFadeFrame);
    static_assert(kFlashDriftFrame < kSkyRunFrames);
    static_assert(GameScreen::kTintCheckFrame < kFlashAfterFrame && GameScreen::kTintCheckFrame > kFlashFadeFrame);

    struct SkyFrameLine
    {
        int frame = 0;
        float angle = 0.0f;
        float sun[4] = {};
        float fog[4] = {};
    };

    std::vector<SkyFrameLine> SkyFrameLines(const std::string& output)
    {
        std::vector<SkyFrameLine> frames;
        for (const std::string& line : LinesWithPrefix(output, kSkyProbeLogPrefix))
        {
            SkyFrameLine f;
            if (std::sscanf(line.c_str(), "frame %d angle %f sun %f %f %f %f fog %f %f %f %f", &f.frame, &f.angle, &f.sun[0], &f.sun[1], &f.sun[2],
                            &f.sun[3], &f.fog[0], &f.fog[1], &f.fog[2], &f.fog[3]) == 10)
                frames.push_back(f);
        }
        return frames;
    }

    // The keys' colour at the angle, as the sky blends them: the last key at or below the angle
    // toward the next, clamped at both ends.
    void SkyKeyColour(float angle, float out[3])
    {
        const auto& keys = GameSky::kColourKeys;
        const size_t count = std::size(keys);
        size_t i = 0;
        while (i + 1 < count && keys[i + 1].angle <= angle)
            ++i;
        const size_t j = i + 1 < count ? i + 1 : i;
        float t = j == i ? 1.0f : (angle - keys[i].angle) / (keys[j].angle - keys[i].angle);
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        for (int c = 0; c < 3; ++c)
        {
            const float a = keys[i].sky[c] / 255.0f, b = keys[j].sky[c] / 255.0f;
            out[c] = a + (b - a) * t;
        }
    }

    // Every logged message comes from a probe or the session's start-up (each message ends with
    // its "(Filename: ...)" line), and no line speaks of an error or a failure.
    void ExpectOnlySkyRunMessages(const std::string& output)
    {
        const std::string allowed[] = {kInputBinderProbeLogPrefix,  kWorldProbeLogPrefix,   kSkyProbeLogPrefix,
                                       kScreenProbeLogPrefix,       "ControlsManager: ",    kWorldLoadingBuiltInMessage,
                                       "GameSession: ",             "SaveData: registered keys", kTextTableLoadedMessage,
                                       kPrepareBuildingMessage,    kSessionProbeLogPrefix,
                                       kSoundProbeLogPrefix,        kSoundInitMessage,           kProgressProbeLogPrefix,
                                       kProgressStartMessage,            "IosPlatformServices: ",
                                       // the main menu's news feed, which asks nobody without an address
                                       kMainMenuNewsSkippedLog,     kMainMenuNewsStepLog,
                                       // the two new sources of the start-up's sound player, playing on awake with no clip yet
                                       std::string("Only custom filters can be played. Please add a custom filter or an audioclip to the audiosource (") +
                                           kSoundPlayerCopyName + ")."};
        size_t known = 0;
        for (const std::string& prefix : allowed)
            known += CountOf(output, prefix);
        // The achievements' progress, reported when the start-up makes the player's record.
        std::istringstream all(output);
        for (std::string line; std::getline(all, line);)
            if (line.rfind("vexel.", 0) == 0 && line.find(" progress ") != std::string::npos)
                ++known;
        EXPECT_EQ(CountOf(output, "(Filename: "), known) << output;
        EXPECT_EQ(ErrorLines(output), "") << output;
    }

    // The white flash's tint alpha in the frame's GUI pass: pushed in the flash frame's late
    // update (after that frame's sky step) and blended by kFlashFirstBlend, then by two frames of
    // the clock on each later even frame; held, then fading out linearly, then gone.
    float FlashAlpha(int flashFrame, int frame)
    {
        const int steps = frame / 2 - flashFrame / 2;
        const float remaining = kWhiteFlashHold - kFlashFirstBlend - float(steps) * 2.0f / 30.0f;
        if (remaining >= 0.0f)
            return 1.0f;
        return std::max(0.0f, 1.0f + remaining / kWhiteFlashFadeOut);
    }

    struct FlashFrame
    {
        uint32_t width = 0, height = 0;
        std::vector<uint8_t> rgba;
    };

    FlashFrame ReadFlashFrame(const std::filesystem::path& folder, int frame)
    {
        char name[32];
        std::snprintf(name, sizeof name, "sky-%05d.png", frame);
        FlashFrame f;
        EXPECT_TRUE(ReadRGBAPNG((folder / name).string(), f.width, f.height, f.rgba)) << name;
        return f;
    }

    // The worst channel difference between the frame and the background under a white tint of
    // the alpha, as the overlay's alpha blend gives it.
    long WorstUnderWhiteTint(const FlashFrame& frame, const FlashFrame& background, float alpha)
    {
        long worst = 0;
        for (size_t i = 0; i < frame.rgba.size(); ++i)
        {
            if (i % 4 == 3)
                continue;
            const float expected = float(background.rgba[i]) * (1.0f - alpha) + 255.0f * alpha;
            worst = std::max(worst, std::labs(long(frame.rgba[i]) - std::lround(expected)));
        }
        return worst;
    }

    void ExpectTheRunStartFlash(const std::string& output, const std::filesystem::path& folder)
    {
        int flashFrame = -1;
        for (const std::string& line : LinesWithPrefix(output, kScreenProbeLogPrefix))
            if (std::sscanf(line.c_str(), "white flash at frame %d", &flashFrame) == 1)
                break;
        // The controller is the start-up's copy of its start-up prefab.
        ASSERT_EQ(1u, CountOf(output, std::string(kScreenProbeLogPrefix) + "screen up: " + kScreenControllerObjectName + "(Clone)\n")) << output;
        ASSERT_GT(flashFrame, kFlashBeforeFrame) << output;
        ASSERT_LT(flashFrame, kFlashHoldFrame) << output;
        // The tint of every pass from the flash on follows the hold and the fade, to nothing.
        int logged = 0, lastFrame = 0;
        float lastAlpha = 1.0f;
        for (const std::string& line : LinesWithPrefix(output, kScreenProbeLogPrefix))
        {
            int frame = 0;
            float c[4] = {};
            if (std::sscanf(line.c_str(), "frame %d tint %f %f %f %f", &frame, &c[0], &c[1], &c[2], &c[3]) != 5)
                continue;
            SCOPED_TRACE("tint of frame " + std::to_string(frame));
            EXPECT_EQ(frame, flashFrame + logged);
            ++logged;
            EXPECT_FLOAT_EQ(c[0], 1.0f);
            EXPECT_FLOAT_EQ(c[1], 1.0f);
            EXPECT_FLOAT_EQ(c[2], 1.0f);
            EXPECT_NEAR(c[3], FlashAlpha(flashFrame, frame), 1e-4f);
            lastFrame = frame;
            lastAlpha = c[3];
        }
        EXPECT_EQ(lastAlpha, 0.0f) << "the log stops once the tint is gone";
        EXPECT_LT(lastFrame, GameScreen::kTintCheckFrame);
        EXPECT_LT(lastFrame, kFlashAfterFrame);

        const FlashFrame before = ReadFlashFrame(folder, kFlashBeforeFrame);
        ASSERT_FALSE(before.rgba.empty());
        EXPECT_GT(WorstUnderWhiteTint(before, before, 1.0f), 100) << "the frame before the flash is not white already";
        // The run's world under the tint: the frame after the flash, once the tint is gone (before
        // the run the main menu's loading state covers the world; the run takes the menu away).
        const FlashFrame background = ReadFlashFrame(folder, kFlashAfterFrame);
        ASSERT_EQ(background.rgba.size(), before.rgba.size());
        EXPECT_GT(WorstUnderWhiteTint(background, background, 1.0f), 100) << "the world after the flash is not white";
        // The world keeps changing under the flash (the sky's colour steps with the sun): the
        // frames hold the white tint over the world as it stands then, which differs from the
        // after frame by no more than the world drifts over as many frames past it, scaled by the
        // world's share of the blend. At the hold's full tint the world does not show at all.
        const FlashFrame drift = ReadFlashFrame(folder, kFlashDriftFrame);
        ASSERT_EQ(drift.rgba.size(), background.rgba.size());
        const long drifted = WorstUnderWhiteTint(drift, background, 0.0f);
        EXPECT_LT(drifted, 100) << "the world drifts; it does not jump";
        const struct
        {
            int frame;
            float alpha;
        } reads[] = {{kFlashHoldFrame, 1.0f}, {kFlashFadeFrame, FlashAlpha(flashFrame, kFlashFadeFrame)}};
        for (const auto& read : reads)
        {
            SCOPED_TRACE("frame " + std::to_string(read.frame) + " alpha " + std::to_string(read.alpha));
            const FlashFrame frame = ReadFlashFrame(folder, read.frame);
            ASSERT_EQ(frame.rgba.size(), background.rgba.size());
            EXPECT_LE(WorstUnderWhiteTint(frame, background, read.alpha), 1 + std::lround(double(drifted) * (1.0 - read.alpha)));
            // Every channel holds at least the tint's white share, whatever the world under it.
            long darkest = 255;
            for (size_t i = 0; i < frame.rgba.size(); ++i)
                if (i % 4 != 3)
                    darkest = std::min(darkest, long(frame.rgba[i]));
            EXPECT_GE(darkest, std::lround(255.0 * read.alpha) - 1);
        }
        // The fade frame is neither white nor the background.
        EXPECT_GT(FlashAlpha(flashFrame, kFlashFadeFrame), 0.2f);
        EXPECT_LT(FlashAlpha(flashFrame, kFlashFadeFrame), 0.8f);

        // The overlay's two passes: drawn at 0.001 (still on), off at 0, the GUI colour kept.
        const float (&gui)[4] = kScreenProbeGuiColour;
        for (const auto& [alpha, active] : {std::pair<float, int>{kScreenProbeFaintAlpha, 1}, std::pair<float, int>{0.0f, 0}})
        {
            char pass[160];
            std::snprintf(pass, sizeof pass, "%spass tint %.6f active %d colour %.6f %.6f %.6f %.6f\n", kScreenProbeLogPrefix, double(alpha), active,
                          double(gui[0]), double(gui[1]), double(gui[2]), double(gui[3]));
            EXPECT_EQ(1u, CountOf(output, pass)) << pass << output;
        }
        EXPECT_EQ(2u, CountOf(output, std::string(kScreenProbeLogPrefix) + "pass ")) << output;
    }

    // The capture's first channel (the music is 2D: both channels carry it whole).
    std::vector<float> CapturedLeft(const std::filesystem::path& wave, int& rate)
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

    // The frame of the start-up's step 8, where the sound player last hears the menu state.
    int MenuStateFrame(const std::string& output)
    {
        const std::string marker = std::string(kStartupStepMessage) + "8: " + kStartupSoundStepText + " (frame ";
        const size_t at = output.find(marker);
        return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + marker.size());
    }

    // The menu music as the menu state plays it from the start-up's step 8: silent for half a
    // second (the half-second fade to 0 holds it), then along the 5-second line from 0 to 0.2,
    // times the music base and a music setting of 1. Measured over the presented frames [first, last).
    void ExpectTheMenuMusic(const std::filesystem::path& wave, int menuFrame)
    {
        int rate = 0;
        const std::vector<float> left = CapturedLeft(wave, rate);
        ASSERT_EQ(rate, int(GameSound::kRate));
        const size_t share = size_t(rate) / 30;
        ASSERT_GE(left.size(), share * size_t(kSkyRunFrames - 2));
        auto window = [&](int first, int last) { return std::vector<float>(left.begin() + long(share) * first, left.begin() + long(share) * last); };
        float loudest = 0.0f;
        for (float s : window(0, 12))
            loudest = std::max(loudest, std::fabs(s));
        EXPECT_EQ(loudest, 0.0f) << "silent through the first 0.4 s";
        // One second late in the run: the menu clip's tone (two sign changes a cycle) at the
        // volume of the line's middle.
        const GameSound::Clip& menu = GameSound::kClips[GameSound::kMenuMusic];
        const std::vector<float> late = window(kSkyRunFrames - 32, kSkyRunFrames - 2);
        double power = 0.0;
        int crossings = 0;
        for (size_t i = 0; i < late.size(); ++i)
        {
            power += double(late[i]) * double(late[i]);
            if (i > 0 && (late[i - 1] < 0.0f) != (late[i] < 0.0f))
                ++crossings;
        }
        const double frequency = double(menu.cycles) * double(GameSound::kRate) / double(menu.frames);
        EXPECT_NEAR(crossings, 2.0 * frequency * double(late.size()) / rate, 4.0);
        const double middle = ((double(kSkyRunFrames - 32) + double(kSkyRunFrames - 2)) / 2.0 - double(menuFrame)) / 30.0;
        const double volume = kSoundMusicBase * 1.0 * 0.2 * middle / 5.0;
        const double rms = std::sqrt(power / double(late.size()));
        EXPECT_NEAR(rms, GameSound::kToneAmplitude * volume / std::sqrt(2.0), 0.1 * GameSound::kToneAmplitude * volume / std::sqrt(2.0));
    }
}

TEST(GameSky, TheRunsFogFollowsTheSkyKeysItsStartFlashesTheScreenWhiteAndTheMenuMusicPlays)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_game_sky");
    std::ofstream(folder / "keys.txt") << kSkyRunKeyFrame << " key " << GameSky::kRunKey << " down\n"
                                       << kSkyRunKeyFrame + 1 << " key " << GameSky::kRunKey << " up\n";
    const std::string shots = std::to_string(kFlashBeforeFrame) + "," + std::to_string(kFlashHoldFrame) + "," + std::to_string(kFlashFadeFrame) + "," +
                              std::to_string(kFlashAfterFrame) + "," + std::to_string(kFlashDriftFrame);
    // Signed in, with the scored worlds' boards: the start-up's score sync finds them.
    std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
    const ChildProcessResult r =
        RunPlayer(folder, "-frames " + std::to_string(kSkyRunFrames) + " -virtual-clock 30 -batchmode -gamecenter '" + (folder / "gamecenter.txt").string() +
                              "' -input '" + (folder / "keys.txt").string() +
                              "' -screenshot '" + (folder / "sky.png").string() + "' -screenshot-at " + shots + " -audio-capture '" +
                              (folder / "music.wav").string() + "' -datafolder '" + FixtureFolder("game") + "'");
    ASSERT_EQ(0, r.status) << r.output;
    ExpectOnlySkyRunMessages(r.output);
    // The world's fog amount 0.5 gives the density halfway between the sky's bounds.
    const float density = kSkyMinFogDensity + (kSkyMaxFogDensity - kSkyMinFogDensity) * GameSky::kFogAmount;
    char upLine[64];
    std::snprintf(upLine, sizeof upLine, "sky up, fog density %.6f", double(density));
    EXPECT_EQ(1u, CountOf(r.output, std::string(kSkyProbeLogPrefix) + upLine)) << r.output;

    const std::vector<SkyFrameLine> frames = SkyFrameLines(r.output);
    ASSERT_GE(frames.size(), size_t(kSkyRunFrames - kSkyRunKeyFrame - 8)) << r.output;
    // The first step colours from the start angle; the sky steps every other frame, each step
    // two frames of the 30 Hz clock at the world's speed.
    EXPECT_FLOAT_EQ(frames.front().angle, GameSky::kStartAngle);
    const float step = GameSky::kSunSpeed * 2.0f / 30.0f;
    bool passedSecondKey = false, passedThirdKey = false;
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const SkyFrameLine& f = frames[i];
        SCOPED_TRACE("frame " + std::to_string(f.frame));
        if (i > 0)
        {
            EXPECT_EQ(f.frame, frames[i - 1].frame + 1);
            const float turned = f.angle - frames[i - 1].angle;
            EXPECT_TRUE(std::fabs(turned) < 1e-4f || std::fabs(turned - step) < 1e-3f) << turned;
        }
        float sky[3];
        SkyKeyColour(f.angle, sky);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(f.fog[c], sky[c], 1e-4f) << "channel " << c;
        EXPECT_FLOAT_EQ(f.fog[3], 1.0f);
        const float sun[4] = {kGameSunColor.r, kGameSunColor.g, kGameSunColor.b, kGameSunColor.a};
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(f.sun[c], sun[c], 1e-6f) << "channel " << c;
        passedSecondKey = passedSecondKey || f.angle > GameSky::kColourKeys[1].angle;
        passedThirdKey = passedThirdKey || f.angle > GameSky::kColourKeys[2].angle;
    }
    // The run crosses two keys, so a wrong key pick or blend shows.
    EXPECT_TRUE(passedSecondKey && passedThirdKey) << frames.back().angle;
    ExpectTheRunStartFlash(r.output, folder);
    const int menuFrame = MenuStateFrame(r.output);
    ASSERT_GT(menuFrame, 0) << r.output;
    ExpectTheMenuMusic(folder / "music.wav", menuFrame);
}
#endif
