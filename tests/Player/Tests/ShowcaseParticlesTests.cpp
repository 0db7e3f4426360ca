// The showcase's particles corner through vexel-player (Tools/ContentBuilder/ShowcaseParticlesContent.h):
// Driven.ParticleProbe's calls through the script ParticleSystem class reach "Sparks" and its
// child system, never "Hidden Sparks" below the holder without one; Play restarts, Play(false)
// plays the receiver alone, the time set is kept by Simulate without restart, which pauses both;
// the restarting Simulate by 2 s emits 2 s of "Sparks"' rate, all inside the bounds it reports,
// which reach down by the physics world's gravity over the longest life; the systems carry their
// stored settings; nothing is logged (the physics module answers the gravity: no warning). Once
// Driven.CornerView has moved the main camera to the corner, the three dots are drawn as their
// computed frame, alike with one and five processors, with one geometry job per visible particle
// renderer; so is the "Fade" row, each system posed paused at its own age by Driven.ParticlePoser
// and drawn with its colour, size, rotation and sheet frame, alike in frames 10 and 20.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/ContentBuilder/ShowcaseParticlesContent.h"
#include "tests/Player/Tests/PlayerRun.h"
#include "tests/Player/Tests/ShowcaseParticlesFrame.h"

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

TEST(ShowcaseParticles, TheCornersDotsAreDrawnAsTheirBillboards)
{
    using namespace ShowcaseParticles;
    const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
    const uint32_t width = uint32_t(screen.widthPoints * screen.scale), height = uint32_t(screen.heightPoints * screen.scale);
    const ShowcaseParticlesFrame expected = ComputeShowcaseParticlesFrame(width, height);
    for (int d = 0; d < 3; ++d)
    {
        // Each dot covers a square of some hundreds of pixels, its middle clear of every mask.
        EXPECT_GT(expected.dotPixels[d], 400u) << kDots[d].name;
        const Vector2f middle = (expected.squares[d][0] + expected.squares[d][2]) * 0.5f;
        EXPECT_EQ(expected.nearOutline[size_t(middle.y) * width + size_t(middle.x)], 0) << kDots[d].name;
    }
    // The "Fade" row's posed particles: squares of some hundreds of pixels in four unlike colours.
    for (int k = 0; k < ShowcaseFadeRow::kSystems; ++k)
    {
        EXPECT_GT(expected.fade.pixels[k], 300u) << ShowcaseFade::kSystemNames[k];
        const Vector2f middle = (expected.fade.squares[k][0] + expected.fade.squares[k][2]) * 0.5f;
        EXPECT_EQ(expected.nearOutline[size_t(middle.y) * width + size_t(middle.x)], 0) << ShowcaseFade::kSystemNames[k];
        for (int j = 0; j < k; ++j)
            EXPECT_FALSE(std::equal(expected.fade.colors[k], expected.fade.colors[k] + 3, expected.fade.colors[j])) << k << " and " << j;
    }

    const std::filesystem::path folder = PlayerTestFolder("vexel_player_showcase_particles_corner");
    const std::filesystem::path input = folder / "keys.txt";
    std::ofstream(input) << "2 key " << kCornerViewKey << " down\n3 key " << kCornerViewKey << " up\n";
    std::vector<uint8_t> shots[2][2];
    const char* const processors[2] = {"1", "5"};
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(processors[run]);
        const std::filesystem::path shot = folder / (std::string("corner-") + processors[run] + ".png");
        const ChildProcessResult r = RunPlayer(folder, std::string("-frames 20 -virtual-clock 30 -processors ") + processors[run] + " -input '" +
                                                           input.string() + "' -screenshot '" + shot.string() + "' -screenshot-at 10,20 -datafolder '" +
                                                           VEXEL_PLAYER_SHOWCASE_DIR + "'");
        ASSERT_EQ(0, r.status) << r.output;
        EXPECT_EQ("", ProblemLines(r.output)) << r.output;
        EXPECT_EQ("", LoggedMessages(r.output)) << r.output;
        // One job for each visible particle renderer a frame: the three dots in every frame after
        // the key.
        const std::vector<std::string> report = LinesWithPrefix(r.output, "player: through frame ");
        long through = 0;
        unsigned long long jobs = 0, visible = 0;
        bool found = false;
        for (const std::string& line : report)
            if (std::sscanf(line.c_str(), "%ld, %llu particle geometry jobs for %llu visible particle renderers", &through, &jobs,
                            &visible) == 3)
                found = true;
        ASSERT_TRUE(found) << r.output;
        EXPECT_EQ(jobs, visible) << r.output;
        EXPECT_GE(visible, 3ull * (unsigned long long)(through - 3)) << r.output;
        for (int f = 0; f < 2; ++f)
        {
            const std::string name = std::string("corner-") + processors[run] + (f == 0 ? "-00010.png" : "-00020.png");
            SCOPED_TRACE(name);
            uint32_t w = 0, h = 0;
            ASSERT_TRUE(ReadRGBAPNG((folder / name).string(), w, h, shots[run][f])) << r.output;
            ASSERT_EQ(w, width);
            ASSERT_EQ(h, height);
            EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(expected, shots[run][f], 2)) << "pixels away from the outlines unlike the computed frame";
        }
        // The posed systems are paused: frame 20 shows them as frame 10 did.
        size_t moved = 0;
        for (int k = 0; k < ShowcaseFadeRow::kSystems; ++k)
            for (uint32_t y = 0; y < height; ++y)
                for (uint32_t x = 0; x < width; ++x)
                {
                    const size_t i = size_t(y) * width + x;
                    if (InsideConvexHull(expected.fade.squares[k], Vector2f(float(x) + 0.5f, float(y) + 0.5f)) &&
                        !std::equal(&shots[run][0][i * 4], &shots[run][0][i * 4] + 4, &shots[run][1][i * 4]))
                        ++moved;
                }
        EXPECT_EQ(moved, 0u) << "pixels of the posed row unlike between frames 10 and 20";
    }
    EXPECT_TRUE(shots[0][0] == shots[1][0]) << "frame 10 differs between one and five processors";
    EXPECT_TRUE(shots[0][1] == shots[1][1]) << "frame 20 differs between one and five processors";
}
#endif
