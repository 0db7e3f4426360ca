// The "showcase" data run by vexel-player on the virtual clock: the frames -screenshot-at names are
// the same with no job worker and with four, logging nothing, and each is the expected frame
// (ShowcaseFrame) within 2 per channel away from its edges, filter ramps and masked regions;
// the checker's cells, the sprite's texels (tinted, mirrored), the line's colour and the texture
// camera's view of the checker on the render-texture quad show where the cameras put them, the PNG's
// and the JPEG's blocks, decoded by a script at its start, show on their quads, and the
// trail the last kTrailTime of the circle its script moves it on, and the skinned bar bent where
// its script turned its second bone; the non-power-of-two texture shows scaled bilinearly on a
// device profile that restricts such sizes, unscaled on the default one; and the compressed cube draws within its quantisation of the same cube stored
// uncompressed, in a second run.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <fstream>
#include <string>
#include <vector>
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/ContentBuilder/LitSceneContent.h"
#include "Tools/ContentBuilder/ShowcaseContent.h"
#include "tests/Common/BilinearScaleExpected.h"
#include "tests/Player/Tests/ExpectedFrame.h"
#include "tests/Player/Tests/PlayerRun.h"
#include "tests/Player/Tests/ShowcaseFrame.h"
#include "tests/Player/Tests/ShowcaseGuiFrame.h"
#include "tests/Player/Tests/ShowcaseSamples.h"
#include "Tools/VexelPlayer/ShowcaseScripts.h"

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_PLAYER_SHOWCASE_DIR)
namespace
{
namespace fs = std::filesystem;

struct ShowcaseShot
{
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* Pixel(uint32_t x, uint32_t y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

// A copy: the profile comes by value.
DeviceScreen MainScreen() { return GetDefaultDeviceProfile().screens.at(0); }
uint32_t ScreenWidth() { return uint32_t(MainScreen().widthPoints * MainScreen().scale); }
uint32_t ScreenHeight() { return uint32_t(MainScreen().heightPoints * MainScreen().scale); }

// Runs vexel-player on the data with the arguments and reads the frames named `<stem>-<frame>.png`.
std::vector<ShowcaseShot> RunShowcase(const fs::path& folder, const std::string& dataFolder, const std::string& stem,
                                      const std::string& arguments, const std::vector<int>& frames, std::string& output)
{
    const ChildProcessResult run =
        RunPlayer(folder, arguments + " -datafolder '" + dataFolder + "' -screenshot '" + (folder / (stem + ".png")).string() + "'");
    output = run.output;
    EXPECT_EQ(0, run.status) << run.output;
    std::vector<ShowcaseShot> shots;
    for (int frame : frames)
    {
        char name[64];
        std::snprintf(name, sizeof(name), "%s-%05d.png", stem.c_str(), frame);
        ShowcaseShot shot;
        EXPECT_TRUE(ReadRGBAPNG((folder / name).string(), shot.width, shot.height, shot.rgba)) << name << "\n" << run.output;
        EXPECT_EQ(shot.width, ScreenWidth());
        EXPECT_EQ(shot.height, ScreenHeight());
        shots.push_back(std::move(shot));
    }
    return shots;
}

// The samples' pixels hold their colours within `tolerance` per channel.
void ExpectSamples(const ShowcaseShot& shot, const std::vector<ShowcaseSample>& samples, int tolerance)
{
    ASSERT_FALSE(samples.empty());
    for (const ShowcaseSample& sample : samples)
    {
        SCOPED_TRACE(sample.what);
        const uint32_t x = uint32_t(sample.pixel.x), y = uint32_t(sample.pixel.y);
        ASSERT_LT(x, shot.width);
        ASSERT_LT(y, shot.height);
        const uint8_t* p = shot.Pixel(x, y);
        const uint8_t expected[3] = {sample.expected.r, sample.expected.g, sample.expected.b};
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(int(p[c]), int(expected[c]), tolerance) << "channel " << c << " at " << x << "," << y;
    }
}

ShowcaseSample LineSample()
{
    using namespace Showcase;
    const Vector3f middle = (kLinePoints[0] + kLinePoints[1]) * 0.5f;
    return {"the line's first segment", ProjectShowcasePoint(middle, ScreenWidth(), ScreenHeight()),
            ColorRGBA32(ChannelByte(kLineColor.r), ChannelByte(kLineColor.g), ChannelByte(kLineColor.b), 255)};
}
// The trail at frame `frame`: the circle's point of seven frames before is inside it (it keeps
// 16.5 frames of points), the point of thirty frames before, opposite, has expired.
std::vector<ShowcaseSample> TrailSamples(int frame)
{
    using namespace Showcase;
    std::vector<ShowcaseSample> samples;
    for (int back : {7, 30})
    {
        const Vector3f point = CircleMoverPositionAt(frame - back);
        const ColorRGBA& color = back == 7 ? kTrailColor : kBackground;
        samples.push_back({"the circle " + std::to_string(back) + " frames back", ProjectShowcasePoint(point, ScreenWidth(), ScreenHeight()),
                           ColorRGBA32(ChannelByte(color.r), ChannelByte(color.g), ChannelByte(color.b), 255)});
    }
    return samples;
}
// The skinned bar: its first segment in place, its second turned about the joint by the script;
// where the second would lie unturned shows the background.
std::vector<ShowcaseSample> SkinnedBarSamples()
{
    using namespace Showcase;
    const Vector3f origin = Find(kSkinnedBar).position;
    const Vector3f joint = origin + Vector3f(kBarSegment, 0.0f, 0.0f);
    const float turn = kBarBendDegrees * 3.14159265f / 180.0f;
    const ColorRGBA32 bar(ChannelByte(kBarColor.r), ChannelByte(kBarColor.g), ChannelByte(kBarColor.b), 255);
    const ColorRGBA32 background(ChannelByte(kBackground.r), ChannelByte(kBackground.g), ChannelByte(kBackground.b), 255);
    const float along = 0.75f * kBarSegment;
    return {{"the bar's first segment", ProjectShowcasePoint(origin + Vector3f(0.4f * kBarSegment, 0.0f, 0.0f), ScreenWidth(), ScreenHeight()), bar},
            {"the bar's turned second segment",
             ProjectShowcasePoint(joint + Vector3f(std::cos(turn), std::sin(turn), 0.0f) * along, ScreenWidth(), ScreenHeight()), bar},
            {"where the second segment would lie unturned", ProjectShowcasePoint(joint + Vector3f(along, 0.0f, 0.0f), ScreenWidth(), ScreenHeight()),
             background}};
}
ShowcaseSample BackgroundSample()
{
    using namespace Showcase;
    return {"the background", Vector2f(2.0f, 2.0f), ColorRGBA32(ChannelByte(kBackground.r), ChannelByte(kBackground.g), ChannelByte(kBackground.b), 255)};
}
}

TEST(Showcase, FramesAreTheSameWithAnyNumberOfJobWorkersAndShowTheirTexelsLoggingNothing)
{
    const fs::path folder = PlayerTestFolder("vexel_player_showcase");
    const std::vector<int> frames = {10, 20, 30};
    std::vector<ShowcaseShot> runs[2];
    const char* processors[2] = {"1", "5"};
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(std::string("processors ") + processors[run]);
        std::string output;
        runs[run] = RunShowcase(folder, VEXEL_PLAYER_SHOWCASE_DIR, std::string("showcase-") + processors[run],
                                "-frames 30 -virtual-clock " + std::to_string(kShowcaseFramesPerSecond) + " -screenshot-at 10,20,30 -processors " +
                                    processors[run],
                                frames, output);
        EXPECT_EQ("", LoggedMessages(output)) << output;
        ASSERT_EQ(runs[run].size(), frames.size());
    }
    for (size_t i = 0; i < frames.size(); ++i)
    {
        SCOPED_TRACE("frame " + std::to_string(frames[i]));
        const ShowcaseFrame expected = ComputeShowcaseFrame(ScreenWidth(), ScreenHeight(), frames[i]);
        EXPECT_TRUE(runs[0][i].rgba == runs[1][i].rgba) << "the frames with 0 and 4 job workers differ";
        const ShowcaseShot& shot = runs[0][i];
        // The whole frame, away from the projected edges and the masked regions.
        EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(expected, shot.rgba, 2)) << "pixels away from the edges unlike the expected frame";
        // Each 4 x 4 cell of one grey spans a dozen pixels: filtering leaves its middle that grey.
        ExpectSamples(shot, CheckerQuadSamples(shot.width, shot.height), 2);
        // Tint and texel are multiplied in 8 bits: one more step.
        ExpectSamples(shot, SpriteSamples(shot.width, shot.height), 3);
        ExpectSamples(shot, {LineSample(), BackgroundSample()}, 2);
        // The texture's cells are a few texels across and filtered twice: their middles stay.
        ExpectSamples(shot, RenderTextureQuadSamples(shot.width, shot.height), 3);
        ExpectSamples(shot, TrailSamples(frames[i]), 2);
        // The PNG's blocks are its texels exactly, drawn within the render's rounding; the JPEG's
        // also within a sixteenth of its coefficients' quantisation step (rounded up) and the
        // colour conversion's round trip, two steps (a half step in each of Y, Cb and Cr, the
        // colour's Cr or Cb term scaled by up to 1.772 on the way back).
        ExpectSamples(shot, DecodedImageSamples(Showcase::kPngQuad, shot.width, shot.height), 1);
        ExpectSamples(shot, DecodedImageSamples(Showcase::kJpegQuad, shot.width, shot.height), 1 + (Showcase::kJpegDCStep + 15) / 16 + 2);
        ExpectSamples(shot, SkinnedBarSamples(), 2);
        // Inside each masked glyph box the text's ink covers about as many pixels as FreeType's
        // glyphs do: a box drawn solid, a missing text or one of another size falls outside.
        ASSERT_FALSE(expected.textBoxes.empty());
        for (const ShowcaseTextBox& box : expected.textBoxes)
        {
            const double inked = double(CountInkedPixels(box, shot.width, shot.rgba));
            EXPECT_NEAR(inked, double(box.glyphPixels), 0.35 * double(box.glyphPixels)) << box.text;
        }
    }
    fs::remove_all(folder);
}

namespace
{
// The player's report of the engine's per-frame work, from its lines at exit.
struct FrameWorkReport
{
    long through = -1;  // the last frame counted
    unsigned long long skinJobs = 0, visibleSkinned = 0;
    long framesUnlike = -1;  // frames without one skin job per visible skinned renderer
    unsigned long long reallocations = 0;
    long lastReallocationFrame = -1;  // -1: none
    bool reallocationLine = false;
    long particleThrough = -1;  // -1: no particle line
    unsigned long long particleUpdates = 0, playingParticleSystems = 0;
};

FrameWorkReport ReadFrameWorkReport(const std::string& output)
{
    FrameWorkReport report;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
    {
        // Both the skinning and the particle lines begin alike: a line counts only when all of it matched.
        FrameWorkReport read;
        if (std::sscanf(line.c_str(), "player: through frame %ld, %llu skin jobs for %llu visible skinned renderers, %ld frames without", &read.through,
                        &read.skinJobs, &read.visibleSkinned, &read.framesUnlike) == 4)
        {
            report.through = read.through, report.skinJobs = read.skinJobs, report.visibleSkinned = read.visibleSkinned;
            report.framesUnlike = read.framesUnlike;
            continue;
        }
        if (std::sscanf(line.c_str(), "player: through frame %ld, %llu particle updates for %llu playing systems", &read.particleThrough,
                        &read.particleUpdates, &read.playingParticleSystems) == 3)
        {
            report.particleThrough = read.particleThrough, report.particleUpdates = read.particleUpdates;
            report.playingParticleSystems = read.playingParticleSystems;
            continue;
        }
        if (line == "player: dynamic geometry buffers never reallocated")
            report.reallocationLine = true;
        else if (std::sscanf(line.c_str(), "player: dynamic geometry buffers reallocated %llu times, the last in frame %ld", &report.reallocations,
                             &report.lastReallocationFrame) == 2)
            report.reallocationLine = true;
    }
    return report;
}
}

// The skinned bar, visible in every frame, is skinned once a frame, by the skinning pass or, in
// the frame it first shows, by its draw; and the dynamic geometry buffers, which the device sizes
// exactly to each frame's chunks, stop changing once every frame draws the same geometry: after
// the frame the lit data's lens flare first shows (its halo draws from the start), and on the showcase once the trail holds its
// kTrailTime of points (one more each frame from frame 2 on) and only moves them. At one and at
// five processors (the device is direct either way).
TEST(Showcase, SkinsTheBarOnceAFrameAndStopsReallocatingDynamicBuffersOnceTheGeometryIsSteady)
{
    struct Case
    {
        const char* what;
        std::string dataFolder;
        unsigned long long skinnedPerFrame;
        long lastReallocationAtMost;
    };
    const long trailFull = 2 + long(std::ceil(Showcase::kTrailTime * 30.0f));
    const Case cases[] = {
        {"showcase", VEXEL_PLAYER_SHOWCASE_DIR, 1, trailFull},
        {"lit", FixtureFolder("lit"), 0, long(LitScene::kFlareShowFrame)},
    };
    const fs::path folder = PlayerTestFolder("vexel_player_showcase_frame_work");
    for (const Case& c : cases)
        for (const char* processors : {"1", "5"})
        {
            SCOPED_TRACE(std::string(c.what) + ", processors " + processors);
            const ChildProcessResult run =
                RunPlayer(folder, std::string("-frames 30 -virtual-clock 30 -processors ") + processors + " -datafolder '" + c.dataFolder + "'");
            ASSERT_EQ(0, run.status) << run.output;
            EXPECT_EQ("", LoggedMessages(run.output)) << run.output;
            const FrameWorkReport report = ReadFrameWorkReport(run.output);
            // Counted at the last frame's start: frames 0 (shown by the shell, not presented) to 29.
            EXPECT_EQ(29, report.through) << run.output;
            EXPECT_EQ(0, report.framesUnlike) << run.output;
            EXPECT_EQ(30 * c.skinnedPerFrame, report.visibleSkinned) << run.output;
            EXPECT_EQ(report.visibleSkinned, report.skinJobs) << run.output;
            // Every playing particle system got its one update a frame from the jobs.
            EXPECT_EQ(29, report.particleThrough) << run.output;
            EXPECT_EQ(report.playingParticleSystems, report.particleUpdates) << run.output;
            ASSERT_TRUE(report.reallocationLine) << run.output;
            // Something was drawn through them: the first frames give the buffers their sizes.
            EXPECT_GT(report.reallocations, 0u) << run.output;
            EXPECT_LE(report.lastReallocationFrame, c.lastReallocationAtMost) << run.output;
        }
    fs::remove_all(folder);
}

// The non-power-of-two quad's 100 x 60 texture with mip levels: on a device profile that restricts
// such sizes (npotTextureSupport = 1) the device holds it scaled bilinearly to 128 x 64, and each
// of those texels shows at its middle on the quad; on the default profile it shows as it is, 100 x
// 60. Everywhere away from that quad the two frames are the same.
TEST(Showcase, TheNonPowerOfTwoTextureIsScaledBilinearlyOnlyOnARestrictingDeviceProfile)
{
    using namespace Showcase;
    const fs::path folder = PlayerTestFolder("vexel_player_showcase_npot");
    const fs::path profile = folder / "restricting-profile.txt";
    {
        std::ofstream file(profile);
        file << "# a device whose driver cannot sample mip levels of non-power-of-two textures\nnpotTextureSupport = 1\n";
    }
    std::vector<uint8_t> texels(size_t(kNpotWidth) * kNpotHeight * 4);
    for (int y = 0; y < kNpotHeight; ++y)
        for (int x = 0; x < kNpotWidth; ++x)
        {
            const ColorRGBA32 c = NpotTexel(x, y);
            uint8_t* p = &texels[(size_t(y) * kNpotWidth + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    struct Case
    {
        const char* name;
        std::string arguments;
        int width, height;  // the texture as the device holds it
        std::vector<uint8_t> held;
    };
    const Case cases[] = {
        {"restricting", "-device-profile '" + profile.string() + "'", 128, 64, ExpectedBilinearScaleRGBA32(texels, kNpotWidth, kNpotHeight, 128, 64)},
        {"default", "", kNpotWidth, kNpotHeight, texels},
    };
    std::vector<ShowcaseShot> shots;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string output;
        const std::vector<ShowcaseShot> run =
            RunShowcase(folder, VEXEL_PLAYER_SHOWCASE_DIR, c.name, "-frames 10 -virtual-clock 30 -screenshot-at 10 " + c.arguments, {10}, output);
        EXPECT_EQ("", LoggedMessages(output)) << output;
        ASSERT_EQ(run.size(), 1u);
        ASSERT_FALSE(c.held.empty());
        const std::vector<ShowcaseSample> samples = NpotQuadSamples(c.held, c.width, c.height, run[0].width, run[0].height);
        ASSERT_EQ(samples.size(), size_t(c.width) * size_t(c.height));
        // Point-filtered and drawn unlit under a white tint: each texel exactly, and every one of them.
        size_t wrong = 0;
        for (const ShowcaseSample& sample : samples)
        {
            const uint8_t* p = run[0].Pixel(uint32_t(sample.pixel.x), uint32_t(sample.pixel.y));
            if (p[0] != sample.expected.r || p[1] != sample.expected.g || p[2] != sample.expected.b)
            {
                if (++wrong <= 5)
                    ADD_FAILURE() << sample.what << " at " << sample.pixel.x << "," << sample.pixel.y << ": " << int(p[0]) << " " << int(p[1]) << " "
                                  << int(p[2]) << ", expected " << int(sample.expected.r) << " " << int(sample.expected.g) << " "
                                  << int(sample.expected.b);
            }
        }
        EXPECT_EQ(wrong, 0u) << "of " << samples.size() << " texels";
        shots.push_back(run[0]);
    }
    ASSERT_EQ(shots.size(), 2u);
    ASSERT_EQ(shots[0].rgba.size(), shots[1].rgba.size());
    Vector2f low, high;
    NpotQuadScreenBox(shots[0].width, shots[0].height, low, high);
    size_t outsideDiffering = 0;
    for (uint32_t y = 0; y < shots[0].height; ++y)
        for (uint32_t x = 0; x < shots[0].width; ++x)
        {
            const bool inBox = float(x) + 1.0f >= low.x && float(x) <= high.x + 1.0f && float(y) + 1.0f >= low.y && float(y) <= high.y + 1.0f;
            if (!inBox && std::memcmp(shots[0].Pixel(x, y), shots[1].Pixel(x, y), 3) != 0)
                ++outsideDiffering;
        }
    EXPECT_EQ(outsideDiffering, 0u) << "the restricting profile changed pixels away from the non-power-of-two quad";
    fs::remove_all(folder);
}

namespace
{
// The count of the report's "player: GPU skin draws N" line; -1 without the line.
long long GPUSkinDraws(const std::string& output)
{
    std::istringstream lines(output);
    std::string line;
    long long draws = -1;
    while (std::getline(lines, line))
        std::sscanf(line.c_str(), "player: GPU skin draws %lld", &draws);
    return draws;
}
}

// With the player setting "gpuSkinning" on, the OpenGL ES 3 device skins the bar by transform
// feedback in every frame (the report counts its draws; the CPU-skinned showcase none), and the
// frame is the CPU-skinned one within 2 per channel everywhere, the bar's turned segment included.
TEST(Showcase, TheBarSkinnedByTransformFeedbackDrawsTheCPUSkinnedFrame)
{
    const fs::path folder = PlayerTestFolder("vexel_player_showcase_gpu_skinning");
    const std::string arguments = "-frames 10 -virtual-clock 30 -screenshot-at 10";
    std::string cpuOutput, gpuOutput;
    const std::vector<ShowcaseShot> cpu = RunShowcase(folder, VEXEL_PLAYER_SHOWCASE_DIR, "cpu", arguments, {10}, cpuOutput);
    const std::vector<ShowcaseShot> gpu = RunShowcase(folder, FixtureFolder("showcase-gpu-skinning"), "gpu", arguments, {10}, gpuOutput);
    EXPECT_EQ("", LoggedMessages(gpuOutput)) << gpuOutput;
    EXPECT_EQ(0, GPUSkinDraws(cpuOutput)) << cpuOutput;
    // The bar is visible in every frame, 0 to 9: skinned once each.
    EXPECT_GE(GPUSkinDraws(gpuOutput), 10) << gpuOutput;
    ASSERT_EQ(cpu.size(), 1u);
    ASSERT_EQ(gpu.size(), 1u);
    ASSERT_EQ(cpu[0].rgba.size(), gpu[0].rgba.size());
    size_t beyond = 0;
    int most = 0;
    for (size_t i = 0; i < cpu[0].rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
        {
            const int difference = std::abs(int(cpu[0].rgba[i + c]) - int(gpu[0].rgba[i + c]));
            most = std::max(most, difference);
            beyond += difference > 2 ? 1 : 0;
        }
    EXPECT_EQ(beyond, 0u) << "channels more than 2 away from the CPU-skinned frame (the most " << most << ")";
    // And the bar is where its script bent it.
    ExpectSamples(gpu[0], SkinnedBarSamples(), 2);
    fs::remove_all(folder);
}

// The same cube with its mesh written uncompressed draws nearly the same pixels: away from its
// outlines and seams (where a neighbouring pixel jumps by more than the checker's filtered slope
// allows) no channel differs by more than the texture coordinates' 8-bit quantisation and the
// positions' 10-bit one can move the filtered checker, and outside the cube the frames are the same.
TEST(Showcase, TheCompressedCubeDrawsWithinItsQuantisationOfTheUncompressedCube)
{
    const fs::path folder = PlayerTestFolder("vexel_player_showcase_compressed");
    std::string output;
    const std::vector<ShowcaseShot> compressed = RunShowcase(folder, VEXEL_PLAYER_SHOWCASE_DIR, "compressed", "-frames 10 -virtual-clock 30 -screenshot-at 10", {10}, output);
    const std::vector<ShowcaseShot> plain =
        RunShowcase(folder, FixtureFolder("showcase-uncompressed"), "plain", "-frames 10 -virtual-clock 30 -screenshot-at 10", {10}, output);
    ASSERT_EQ(compressed.size(), 1u);
    ASSERT_EQ(plain.size(), 1u);
    const ShowcaseShot& a = compressed[0];
    const ShowcaseShot& b = plain[0];
    ASSERT_EQ(a.rgba.size(), b.rgba.size());

    // The cube's screen box: the projections' extremes over the corners of the box around its
    // sphere (radius sqrt 3 / 2 of its scale).
    const Showcase::Placement& cube = Showcase::Find(Showcase::kCompressedCube);
    const float reach = cube.scale * 0.8661f;
    Vector2f low(1e9f, 1e9f), high(-1e9f, -1e9f);
    for (int corner = 0; corner < 8; ++corner)
    {
        const Vector3f offset((corner & 1) ? reach : -reach, (corner & 2) ? reach : -reach, (corner & 4) ? reach : -reach);
        const Vector2f p = ProjectShowcasePoint(cube.position + offset, a.width, a.height);
        low = Vector2f(std::min(low.x, p.x), std::min(low.y, p.y));
        high = Vector2f(std::max(high.x, p.x), std::max(high.y, p.y));
    }
    // Texture coordinates of 8 bits move a lookup by up to a step, 1/255, which is 16/255 of a texel:
    // the filtered greys (60 to 200, times the tint) move by at most 140 * 16 / 255 < 9, and each
    // run rounds once. Positions of 10 bits move the surface by a fraction of a pixel, which moves
    // the colour by that fraction of the frame's own step to the next pixel: half of it is allowed
    // (on faces seen edge-on a texel spans a few pixels only).
    const int kQuantisation = 9 + 1;
    const int kJump = 40;
    size_t cubePixels = 0, beyond = 0, differing = 0;
    for (uint32_t y = 1; y + 1 < a.height; ++y)
        for (uint32_t x = 1; x + 1 < a.width; ++x)
        {
            // A pixel of margin: an outline pixel is drawn where the surface covers its centre.
            const bool inBox = float(x) + 1.0f >= low.x && float(x) <= high.x + 1.0f && float(y) + 1.0f >= low.y && float(y) <= high.y + 1.0f;
            const uint8_t* pa = a.Pixel(x, y);
            const uint8_t* pb = b.Pixel(x, y);
            int most = 0;
            for (int c = 0; c < 3; ++c)
                most = std::max(most, std::abs(int(pa[c]) - int(pb[c])));
            differing += most != 0;
            if (!inBox)
            {
                EXPECT_EQ(most, 0) << "outside the cube at " << x << "," << y;
                if (most != 0)
                    return;
                continue;
            }
            ++cubePixels;
            // The uncompressed frame's steepest step to a neighbour: an edge beyond kJump.
            int slope = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    const uint8_t* n = b.Pixel(x + dx, y + dy);
                    for (int c = 0; c < 3; ++c)
                        slope = std::max(slope, std::abs(int(n[c]) - int(pb[c])));
                }
            const bool edge = slope > kJump;
            if (!edge && most > kQuantisation + slope / 2)
                ++beyond;
        }
    EXPECT_GT(cubePixels, 20000u);
    EXPECT_EQ(beyond, 0u) << "pixels of the cube unlike the uncompressed cube beyond the quantisation";
    EXPECT_GT(differing, 0u) << "the two runs drew the same frame: the mesh was not stored compressed";
    fs::remove_all(folder);
}
#endif
