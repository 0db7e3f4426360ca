// The showcase's particles corner through vexel-player (Tools/ContentBuilder/ShowcaseParticlesContent.h):
// Driven.ParticleProbe's calls through the script ParticleSystem class reach "Sparks" and its
// child system, never "Hidden Sparks" below the holder without one; Play restarts, Play(false)
// plays the receiver alone, the time set is kept by Simulate without restart, which pauses both;
// the restarting Simulate by 2 s emits 2 s of "Sparks"' rate, all inside the bounds it reports,
// which reach down by the physics world's gravity over the longest life; the systems carry their
// stored settings; nothing is logged (the physics module answers the gravity: no warning). Once
// Driven.CornerView has moved the main camera to the corner, the three dots and the three movers
// (at the game time the probe logs for the frame) are drawn as their computed frame and the cone's
// stream inside its region, alike with one and five processors, with one geometry job per visible
// particle renderer; so is the "Fade" row, each system posed paused at its own age by
// Driven.ParticlePoser and drawn with its colour, size, rotation and sheet frame, alike in frames
// 10 and 20.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numeric>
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

namespace
{
    // What the probe logged for one frame before its particle update.
    struct ProbeFrame
    {
        long frame = 0;
        double time = 0.0;
        float delta = 0.0f;
        long playing = 0;
    };

    // The probe's frame lines in frame order.
    std::vector<ProbeFrame> ProbeFrames(const std::string& output)
    {
        std::vector<ProbeFrame> frames;
        for (const std::string& line : LinesWithPrefix(output, "Driven.ParticleProbe frame "))
        {
            ProbeFrame f;
            if (std::sscanf(line.c_str(), "%ld: time %lf delta %f playing %ld", &f.frame, &f.time, &f.delta, &f.playing) == 4)
                frames.push_back(f);
        }
        return frames;
    }

    // The update the loaded scene's systems get at once (frame 0); a negative delta when unlogged.
    ProbeFrame LoadUpdate(const std::string& output)
    {
        ProbeFrame load;
        load.delta = -1.0f;
        for (const std::string& line : LinesWithPrefix(output, "Driven.ParticleProbe load: "))
            if (std::sscanf(line.c_str(), "delta %f playing %ld", &load.delta, &load.playing) != 2)
                load.delta = -1.0f;
        return load;
    }

    // The delta times of the systems' updates through frame last: the load's, then each frame's.
    std::vector<float> DeltasThrough(const std::string& output, const std::vector<ProbeFrame>& frames, long last)
    {
        std::vector<float> deltas{LoadUpdate(output).delta};
        for (const ProbeFrame& f : frames)
            if (f.frame <= last)
                deltas.push_back(f.delta);
        return deltas;
    }

    float Sum(const std::vector<float>& values) { return std::accumulate(values.begin(), values.end(), 0.0f); }
}

TEST(ShowcaseParticles, TheCornersDotsMoversAndConeAreDrawn)
{
    using namespace ShowcaseParticles;
    const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
    const uint32_t width = uint32_t(screen.widthPoints * screen.scale), height = uint32_t(screen.heightPoints * screen.scale);
    // The posed row does not move with the frame's steps.
    ShowcaseFadeRow posed;
    {
        // Half a second of even frames: 30 steps, the particles born at the first one's end.
        const std::vector<float> steps = ParticleStepsAfterFirst(std::vector<float>(15, 1.0f / 30.0f));
        ASSERT_EQ(steps.size(), 29u);
        const ShowcaseParticlesFrame expected = ComputeShowcaseParticlesFrame(width, height, steps);
        for (int d = 0; d < 3; ++d)
        {
            // Each dot and mover covers a square of some hundreds of pixels, its middle clear of every mask.
            EXPECT_GT(expected.dotPixels[d], 400u) << kDots[d].name;
            EXPECT_GT(expected.moverPixels[d], 400u) << kMovers[d].name;
            const Vector2f middle = (expected.squares[d][0] + expected.squares[d][2]) * 0.5f;
            EXPECT_EQ(expected.nearOutline[size_t(middle.y) * width + size_t(middle.x)], 0) << kDots[d].name;
            const Vector2f moverMiddle = (expected.moverSquares[d][0] + expected.moverSquares[d][2]) * 0.5f;
            EXPECT_EQ(expected.nearOutline[size_t(moverMiddle.y) * width + size_t(moverMiddle.x)], 0) << kMovers[d].name;
        }
        // The movers follow their modules over their age t: x0 + 0.4 t, y0 - 0.2 t² within a
        // pixel's worth of the steps' sum, x0 + t under the limit.
        const float t = Sum(steps);
        EXPECT_NEAR(expected.moverCentres[0].x, kCorner.x + kMovers[0].position.x + 0.4f * t, 1e-4f);
        EXPECT_NEAR(expected.moverCentres[1].y, kCorner.y + kMovers[1].position.y - 0.2f * t * t, 0.005f);
        EXPECT_NEAR(expected.moverCentres[2].x, kCorner.x + kMovers[2].position.x + t, 1e-4f);
        // The "Fade" row's posed particles: squares of some hundreds of pixels in four unlike colours.
        for (int k = 0; k < ShowcaseFadeRow::kSystems; ++k)
        {
            EXPECT_GT(expected.fade.pixels[k], 300u) << ShowcaseFade::kSystemNames[k];
            const Vector2f middle = (expected.fade.squares[k][0] + expected.fade.squares[k][2]) * 0.5f;
            EXPECT_EQ(expected.nearOutline[size_t(middle.y) * width + size_t(middle.x)], 0) << ShowcaseFade::kSystemNames[k];
            for (int j = 0; j < k; ++j)
                EXPECT_FALSE(std::equal(expected.fade.colors[k], expected.fade.colors[k] + 3, expected.fade.colors[j])) << k << " and " << j;
        }
        posed = expected.fade;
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
        // One job for each visible particle renderer a frame: the dots, the movers and the cone in
        // every frame after the key.
        const std::vector<ProbeFrame> frames = ProbeFrames(r.output);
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
        EXPECT_GE(visible, 7ull * (unsigned long long)(through - 3)) << r.output;
        for (int f = 0; f < 2; ++f)
        {
            const std::string name = std::string("corner-") + processors[run] + (f == 0 ? "-00010.png" : "-00020.png");
            SCOPED_TRACE(name);
            uint32_t w = 0, h = 0;
            ASSERT_TRUE(ReadRGBAPNG((folder / name).string(), w, h, shots[run][f])) << r.output;
            ASSERT_EQ(w, width);
            ASSERT_EQ(h, height);
            // The movers' steps are those of the updates through this presented frame, whose
            // Time.frameCount is one more.
            const long frame = (f == 0 ? 10 : 20) + 1;
            const std::vector<float> deltas = DeltasThrough(r.output, frames, frame);
            ASSERT_EQ(deltas.size(), size_t(frame) + 1) << r.output;
            ASSERT_GT(deltas[0], 0.0f) << r.output;
            const ShowcaseParticlesFrame expected = ComputeShowcaseParticlesFrame(width, height, ParticleStepsAfterFirst(deltas));
            EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(expected, shots[run][f], 2)) << "pixels away from the outlines unlike the computed frame";
            size_t outside = 0, inside = 0;
            CountConePixels(expected, shots[run][f], outside, inside);
            EXPECT_EQ(outside, 0u) << "the cone's colour outside its region";
            EXPECT_GT(inside, 0u) << "the cone's stream is drawn";
        }
        // The posed systems are paused: frame 20 shows them as frame 10 did.
        size_t moved = 0;
        for (int k = 0; k < ShowcaseFadeRow::kSystems; ++k)
            for (uint32_t y = 0; y < height; ++y)
                for (uint32_t x = 0; x < width; ++x)
                {
                    const size_t i = size_t(y) * width + x;
                    if (InsideConvexHull(posed.squares[k], Vector2f(float(x) + 0.5f, float(y) + 0.5f)) &&
                        !std::equal(&shots[run][0][i * 4], &shots[run][0][i * 4] + 4, &shots[run][1][i * 4]))
                        ++moved;
                }
        EXPECT_EQ(moved, 0u) << "pixels of the posed row unlike between frames 10 and 20";
    }
    EXPECT_TRUE(shots[0][0] == shots[1][0]) << "frame 10 differs between one and five processors";
    EXPECT_TRUE(shots[0][1] == shots[1][1]) << "frame 20 differs between one and five processors";
}

namespace
{
    // One system's line of the probe: the frame, its particles, time and playing state.
    struct SystemLine
    {
        long frame = 0;
        size_t particles = 0;
        float time = 0.0f;
        int playing = 0;
    };

    std::vector<SystemLine> SystemLines(const std::string& output, const char* system)
    {
        std::vector<SystemLine> lines;
        const std::string format = std::string("%ld: ") + system + ": particles %zu time %f playing %d";
        for (const std::string& line : LinesWithPrefix(output, "Driven.ParticleProbe frame "))
        {
            SystemLine l;
            if (std::sscanf(line.c_str(), format.c_str(), &l.frame, &l.particles, &l.time, &l.playing) == 4)
                lines.push_back(l);
        }
        return lines;
    }
}

// 150 frames of the virtual clock at one and at five processors: "Sparks", playing on from its
// simulated 2 s, holds 10 particles a second of its time (its 5 s lifetimes cap that at 50) and its
// time wraps at 5 s; "Burst" holds its 30 particles until their lifetimes end and leaves the
// playing list in the frame its cycle and its last particle have both ended; the exit report's
// particle updates are the systems playing each frame, summed; both runs print the same lines.
TEST(ShowcaseParticles, SparksAndBurstOverFiveSecondsAtOneAndFiveProcessors)
{
    using namespace ShowcaseParticles;
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_showcase_particles_frames");
    std::vector<std::string> probeLines[2];
    const char* const processors[2] = {"1", "5"};
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(processors[run]);
        const ChildProcessResult r = RunPlayer(folder, std::string("-frames 150 -virtual-clock 30 -processors ") + processors[run] + " -datafolder '" +
                                                           VEXEL_PLAYER_SHOWCASE_DIR + "'");
        ASSERT_EQ(0, r.status) << r.output;
        EXPECT_EQ("", ProblemLines(r.output)) << r.output;
        EXPECT_EQ("", LoggedMessages(r.output)) << r.output;
        probeLines[run] = LinesWithPrefix(r.output, "Driven.ParticleProbe");

        // Every frame logged once, in order, after the load's update.
        const ProbeFrame load = LoadUpdate(r.output);
        ASSERT_GT(load.delta, 0.0f) << r.output;
        const std::vector<ProbeFrame> frames = ProbeFrames(r.output);
        ASSERT_GE(frames.size(), 150u) << r.output;
        for (size_t i = 0; i < frames.size(); ++i)
            ASSERT_EQ(frames[i].frame, long(i) + 1) << r.output;

        // Sparks: its time after the restarting Simulate, then every frame's delta time before the
        // line's frame.
        const std::string restart = std::string("Driven.ParticleProbe: ") + kProbeSteps[kProbeSimulateRestart] + ": " + kSparks.name +
                                    ": playing 0 paused 1 time ";
        const std::vector<std::string> restartLines = LinesWithPrefix(r.output, restart);
        ASSERT_FALSE(restartLines.empty()) << r.output;
        const double simulated = std::stod(restartLines.front());
        const std::vector<SystemLine> sparks = SystemLines(r.output, kSparks.name);
        ASSERT_EQ(sparks.size(), frames.size() / size_t(kProbeEveryFrames)) << r.output;
        bool wrapped = false;
        for (size_t i = 0; i < sparks.size(); ++i)
        {
            const SystemLine& line = sparks[i];
            SCOPED_TRACE(testing::Message() << "Sparks at frame " << line.frame);
            EXPECT_EQ(line.frame, long(i + 1) * kProbeEveryFrames);
            EXPECT_EQ(line.playing, 1);
            double played = simulated;
            for (long f = 1; f < line.frame; ++f)
                played += frames[size_t(f - 1)].delta;
            const double cycle = std::fmod(played, double(kSparks.lengthInSec));
            // Clear of the wrap itself, where rounding could put the time on either side.
            ASSERT_GT(std::min(cycle, kSparks.lengthInSec - cycle), 0.01);
            EXPECT_NEAR(line.time, cycle, 1e-3);
            EXPECT_NEAR(double(line.particles), kSparks.rate * std::min(played, double(kSparks.startLifetime)), 1.0);
            wrapped = wrapped || (i > 0 && line.time < sparks[i - 1].time);
        }
        EXPECT_TRUE(wrapped) << "Sparks' time never wrapped at its length";

        // Burst: every line before it stops holds all 30, from the load's update on.
        const std::vector<SystemLine> burst = SystemLines(r.output, kBurst.name);
        ASSERT_FALSE(burst.empty()) << r.output;
        EXPECT_EQ(burst.front().frame, 1);
        size_t stopped = 0;
        while (stopped < burst.size() && burst[stopped].playing == 1)
        {
            EXPECT_EQ(burst[stopped].particles, size_t(kBurstCount)) << "frame " << burst[stopped].frame;
            ++stopped;
        }
        ASSERT_LT(stopped, burst.size()) << r.output;
        const SystemLine& stop = burst[stopped];
        EXPECT_EQ(stop.particles, 0u);
        EXPECT_NEAR(stop.time, kBurst.lengthInSec, 1e-4f);
        // Its state changed in the update of the frame before the one that first saw it: the first
        // whose steps take the particles, born at the end of the first, past their lifetime.
        const long left = stop.frame - 1;
        long expectedLeft = 0;
        for (long f = 1; f <= long(frames.size()) && expectedLeft == 0; ++f)
        {
            const float age = Sum(ParticleStepsAfterFirst(DeltasThrough(r.output, frames, f)));
            // Far enough from the lifetime for the rounding of the engine's sums to agree.
            ASSERT_GT(std::fabs(age - kBurst.startLifetime), 1e-4f) << "frame " << f;
            if (age > kBurst.startLifetime)
                expectedLeft = f;
        }
        EXPECT_EQ(left, expectedLeft) << r.output;
        // Every later line is the stopped one's.
        for (size_t i = stopped; i < burst.size(); ++i)
            EXPECT_TRUE(burst[i].particles == 0 && burst[i].playing == 0) << "frame " << burst[i].frame;
        // The frame after it left takes one system fewer.
        ASSERT_GE(left, 1);
        EXPECT_EQ(frames[size_t(left)].playing, frames[size_t(left - 1)].playing - 1) << r.output;

        // The exit report: one update per system playing each frame, the load's and those through
        // its last frame (whose Time.frameCount is one more).
        long through = -1;
        unsigned long long updates = 0, playing = 0;
        for (const std::string& line : LinesWithPrefix(r.output, "player: through frame "))
            if (std::sscanf(line.c_str(), "%ld, %llu particle updates for %llu playing systems", &through, &updates, &playing) == 3)
                break;
        ASSERT_GT(through, 0) << r.output;
        ASSERT_LE(size_t(through) + 1, frames.size()) << r.output;
        unsigned long long sum = (unsigned long long)load.playing;
        for (long f = 1; f <= through + 1; ++f)
            sum += (unsigned long long)frames[size_t(f - 1)].playing;
        EXPECT_EQ(playing, sum) << r.output;
        EXPECT_EQ(updates, playing) << r.output;
    }
    EXPECT_EQ(probeLines[0], probeLines[1]) << "the probe's lines differ between one and five processors";
}
#endif
