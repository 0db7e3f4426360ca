// vexel-player on the "game" data under the virtual clock, with the sky probe's run key pressed:
// the sky comes up as the session's start-up brings it (fog density from the world's amount), the
// run state starts, and on every frame after the sky's first run step the logged fog colour is
// the sky's colour keys (the builder's, GameSkyContent.h) at the angle the sky coloured from, and
// the sun light keeps the colour the builder gave it; the sun turns at the world's speed on the
// sky's every other frame and passes two keys; the log holds nothing but the probes' lines and
// the session's start-up.
#include <gtest/gtest.h>
#include "tests/Player/Tests/PlayerRun.h"
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "Game/Core/GameSession.h"
#include "Game/Core/SkyController.h"
#include "Game/Core/TextTable.h"
#include "Game/World/WorldFiles.h"
#include "Tools/ContentBuilder/GameSkyContent.h"
#include "Tools/VexelPlayer/InputBinderProbe.h"
#include "Tools/VexelPlayer/SkyProbe.h"
#include "Tools/VexelPlayer/WorldProbe.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    constexpr int kSkyRunKeyFrame = 5;
    constexpr int kSkyRunFrames = 50;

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
        const std::string allowed[] = {kInputBinderProbeLogPrefix, kWorldProbeLogPrefix, kSkyProbeLogPrefix, kWorldLoadingBuiltInMessage,
                                       kSessionStartedMessage, "SaveData: registered keys", kTextTableLoadedMessage,
                                       "IosPlatformServices: "};
        size_t known = 0;
        for (const std::string& prefix : allowed)
            known += CountOf(output, prefix);
        EXPECT_EQ(CountOf(output, "(Filename: "), known) << output;
        std::string problems;
        std::istringstream lines(ProblemLines(output));
        for (std::string line; std::getline(lines, line);)
            if (line.find("rror") != std::string::npos || line.find("ailed") != std::string::npos || line.find("xception") != std::string::npos)
                problems += line + "\n";
        EXPECT_EQ(problems, "") << output;
    }
}

TEST(GameSky, TheRunsFogFollowsTheSkyKeysFrameByFrameAndTheSunKeepsItsColour)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_game_sky");
    std::ofstream(folder / "keys.txt") << kSkyRunKeyFrame << " key " << GameSky::kRunKey << " down\n"
                                       << kSkyRunKeyFrame + 1 << " key " << GameSky::kRunKey << " up\n";
    const ChildProcessResult r = RunPlayer(folder, "-frames " + std::to_string(kSkyRunFrames) + " -virtual-clock 30 -batchmode -input '" +
                                                       (folder / "keys.txt").string() + "' -datafolder '" + FixtureFolder("game") + "'");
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
}
#endif
