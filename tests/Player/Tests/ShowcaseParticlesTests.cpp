// The showcase's particles corner through vexel-player (Tools/ContentBuilder/ShowcaseParticlesContent.h):
// Driven.ParticleProbe's calls through the script ParticleSystem class reach "Sparks" and its
// child system, never "Hidden Sparks" below the holder without one; Play restarts, Play(false)
// plays the receiver alone, the time set is kept by Simulate without restart, which pauses both;
// the restarting Simulate by 2 s emits 2 s of "Sparks"' rate, all inside the bounds it reports,
// which reach down by the physics world's gravity over the longest life; the systems carry their
// stored settings; nothing is logged (the physics module answers the gravity: no warning).
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "Tools/ContentBuilder/ShowcaseParticlesContent.h"
#include "tests/Player/Tests/PlayerRun.h"

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_PLAYER_SHOWCASE_DIR)
namespace
{
    std::string Line(const char* step, const ShowcaseParticles::SystemDescription& system, bool playing, float time)
    {
        char text[256];
        std::snprintf(text, sizeof(text), "%s: %s: playing %d paused %d time %.4f length %.4f looping %d seed %u lifetime %.4f", step, system.name,
                      playing ? 1 : 0, playing ? 0 : 1, time, system.lengthInSec, system.looping ? 1 : 0, system.randomSeed, system.startLifetime);
        return text;
    }
}

TEST(ShowcaseParticles, TheProbesCallsReachTheChainOfSystemsInThePlayer)
{
    using namespace ShowcaseParticles;
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_showcase_particles");
    const ChildProcessResult run = RunPlayer(folder, std::string("-frames 3 -virtual-clock 30 -datafolder '") + VEXEL_PLAYER_SHOWCASE_DIR + "'");
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_EQ("", ProblemLines(run.output)) << run.output;
    EXPECT_EQ("", LoggedMessages(run.output)) << run.output;

    // After each step before the last, the receiver then its child system; the holder hides the
    // third.
    std::vector<std::string> expected;
    for (int step = 0; step < kProbeSimulateRestart; ++step)
    {
        const bool playing = step != kProbeSimulate;
        const float sparksTime = step >= kProbeSetTime ? kProbeTime : 0.0f;
        expected.push_back(Line(kProbeSteps[step], kSparks, playing, sparksTime));
        expected.push_back(Line(kProbeSteps[step], kSparksChild, playing, 0.0f));
    }
    std::vector<std::string> lines = LinesWithPrefix(run.output, "Driven.ParticleProbe: ");
    ASSERT_EQ(lines.size(), expected.size() + 3) << run.output;
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + std::ptrdiff_t(expected.size())), expected) << run.output;
    EXPECT_EQ(run.output.find(kHiddenSparks.name), std::string::npos) << run.output;

    // The restarting Simulate leaves both paused about 2 s into their cycles: every Fixed Timestep
    // step of the 2 s but perhaps the last, which rounding may leave short.
    const char* const restart = kProbeSteps[kProbeSimulateRestart];
    const ShowcaseParticles::SystemDescription* systems[] = {&kSparks, &kSparksChild};
    for (int i = 0; i < 2; ++i)
    {
        const std::string& line = lines[expected.size() + size_t(i)];
        const std::string head = std::string(restart) + ": " + systems[i]->name + ": playing 0 paused 1 time ";
        ASSERT_EQ(line.compare(0, head.size(), head), 0) << line;
        const float time = std::stof(line.substr(head.size()));
        EXPECT_GE(time, kProbeSimulateTime - 0.0201f) << line;
        EXPECT_LE(time, kProbeSimulateTime + 0.0001f) << line;
        EXPECT_EQ(Line(restart, *systems[i], false, time), line);
    }

    // Sparks: 10 a second for 2 s, inside its bounds; the bounds run from the corner along the
    // emitter's +z by the start speed over the longest life, down by half the gravity over it
    // squared, with the start size's margin of 0.71 on every side.
    const std::string& data = lines.back();
    const std::string head = std::string(restart) + ": " + kSparks.name + ": ";
    ASSERT_EQ(data.compare(0, head.size(), head), 0) << data;
    size_t count = 0;
    float b[6] = {}, p[6] = {};
    ASSERT_EQ(std::sscanf(data.c_str() + head.size(), "particles %zu bounds %f %f %f %f %f %f spread %f %f %f %f %f %f", &count, &b[0], &b[1], &b[2],
                          &b[3], &b[4], &b[5], &p[0], &p[1], &p[2], &p[3], &p[4], &p[5]),
              13)
        << data;
    const float rateCount = kSparks.rate * kProbeSimulateTime;
    EXPECT_GE(float(count), rateCount - 1.0f) << data;
    EXPECT_LE(float(count), rateCount) << data;
    const float lifetime = kSparks.startLifetime, margin = 0.71f;
    const float fall = 0.5f * -9.81f * kSparks.gravityModifier * lifetime * lifetime;
    const float low[3] = {kCorner.x - margin, kCorner.y + fall - margin, kCorner.z - margin};
    const float high[3] = {kCorner.x + margin, kCorner.y + margin, kCorner.z + lifetime + margin};
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(b[axis], low[axis], 1e-3f) << data;
        EXPECT_NEAR(b[3 + axis], high[axis], 1e-3f) << data;
        EXPECT_GE(p[axis], b[axis]) << data;
        EXPECT_LE(p[3 + axis], b[3 + axis]) << data;
    }
    // The first particle comes once the rate has made one, after 0.1 s: it has fallen about 1.9 s.
    EXPECT_LT(p[1], kCorner.y + 0.5f * -9.81f * 1.8f * 1.8f) << data;
}
#endif
