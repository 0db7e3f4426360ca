// The showcase's particles corner through vexel-player (Tools/ContentBuilder/ShowcaseParticlesContent.h):
// Driven.ParticleProbe's calls through the script ParticleSystem class reach "Sparks" and its
// child system, never "Hidden Sparks" below the holder without one; Play restarts, Play(false)
// plays the receiver alone, the time set is kept by Simulate without restart, which pauses both;
// the systems carry their stored settings; nothing is logged.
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

    // After each step, the receiver then its child system; the holder hides the third.
    std::vector<std::string> expected;
    for (int step = 0; step < kProbeStepCount; ++step)
    {
        const bool playing = step != kProbeSimulate;
        const float sparksTime = step >= kProbeSetTime ? kProbeTime : 0.0f;
        expected.push_back(Line(kProbeSteps[step], kSparks, playing, sparksTime));
        expected.push_back(Line(kProbeSteps[step], kSparksChild, playing, 0.0f));
    }
    EXPECT_EQ(LinesWithPrefix(run.output, "Driven.ParticleProbe: "), expected) << run.output;
    EXPECT_EQ(run.output.find(kHiddenSparks.name), std::string::npos) << run.output;
}
#endif
