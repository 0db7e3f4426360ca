// The showcase's animation corner through vexel-player (Tools/ContentBuilder/ShowcaseAnimationContent.h):
// the clips the content builder wrote load through the resource table with their range, rate, wrap
// mode, legacy flag, events and muscle clip (a legacy clip holds none; the compressed "Turn" keeps
// its quarter turn's second), and "Glide"'s events fired forward over [0.2, 0.7) and across the
// wrap over [1.9, 0.6) reach the listener's logger, each method with the argument of its parameter's
// kind (an object argument loaded from the clip's file, an event with every field); the event at
// 1.5 s lies in neither window. Nothing else is printed by the corner and nothing is logged. Once
// Driven.CornerView has shown the corner, "Sampled Glider" is drawn untouched until
// Driven.ClipSampler writes "Glide" at 1.25 s through the binding cache, then as the clip has it
// there: moved along its rail, its renderer's red, "Mark"'s sprite, "Flag" still active and its
// logger still enabled.
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/ContentBuilder/ShowcaseAnimationContent.h"
#include "tests/Player/Tests/PlayerRun.h"
#include "tests/Player/Tests/ShowcaseAnimationFrame.h"

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_PLAYER_SHOWCASE_DIR)
namespace ShowcaseAnimation
{
    std::string Decimal(float value)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%.4f", value);
        return text;
    }

    std::string ClipLine(const ClipDescription& clip, size_t events)
    {
        char text[256];
        std::snprintf(text, sizeof(text), "%s: range %.4f %.4f length %.4f frame rate %.4f wrap %d legacy %d events %zu muscle clip %d", clip.name,
                      clip.rangeStart, clip.rangeStop, clip.rangeStop - clip.rangeStart, clip.sampleRate, clip.wrapMode, clip.legacy ? 1 : 0,
                      events, clip.muscleClip ? 1 : 0);
        return text;
    }

    // The logger's line for one event, as its method's parameter receives it.
    std::string LoggerLine(const GlideEvent& glide)
    {
        const EventDescription& e = glide.event;
        const std::string object = e.objectName != nullptr ? e.objectName : "null";
        std::string argument;
        switch (glide.method)
        {
            case kLogFloat: argument = Decimal(e.floatParameter); break;
            case kLogInt: argument = std::to_string(e.intParameter); break;
            case kLogString: argument = e.stringParameter; break;
            case kLogObject: argument = object; break;
            case kLogEvent:
                argument = "time " + Decimal(e.time) + " function " + e.functionName + " string " + e.stringParameter + " float " +
                           Decimal(e.floatParameter) + " int " + std::to_string(e.intParameter) + " object " + object + " source 0";
                break;
        }
        return std::string("AnimationEventLogger: ") + e.functionName + " " + argument;
    }

    // The logger's per-frame line, which the event lines leave out.
    constexpr const char* kUpdateLine = "AnimationEventLogger: update ";
    bool IsLoggerCall(const std::string& line) { return line.rfind("AnimationEventLogger: ", 0) == 0 && line.rfind(kUpdateLine, 0) != 0; }

    // Forward: from < t <= to; across the wrap: t > from, then t < to.
    bool Crossed(const FireWindow& window, float time)
    {
        return window.from < window.to ? time > window.from && time <= window.to : time > window.from || time < window.to;
    }
}

TEST(ShowcaseAnimation, TheProbeReadsTheClipsAndFiresGlidesEventsIntoTheLogger)
{
    using namespace ShowcaseAnimation;
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_showcase_animation");
    const ChildProcessResult run = RunPlayer(folder, std::string("-frames 3 -virtual-clock 30 -datafolder '") + VEXEL_PLAYER_SHOWCASE_DIR + "'");
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_EQ("", ProblemLines(run.output)) << run.output;
    EXPECT_EQ("", LoggedMessages(run.output)) << run.output;

    std::vector<std::string> expected;
    for (const ClipDescription* clip : kClips)
        expected.push_back("ClipProbe: " + ClipLine(*clip, clip == &kGlide ? kGlideEventCount : 0));
    for (const FireWindow& window : kWindows)
    {
        expected.push_back("ClipProbe: fire " + Decimal(window.from) + " " + Decimal(window.to));
        // The listed events of one window ascend in time: the wrapped one's late events first.
        std::vector<const GlideEvent*> late, early;
        for (const GlideEvent& glide : kGlideEvents)
            if (Crossed(window, glide.event.time))
                (window.from > window.to && glide.event.time < window.to ? early : late).push_back(&glide);
        for (const std::vector<const GlideEvent*>* part : {&late, &early})
            for (const GlideEvent* glide : *part)
                expected.push_back(LoggerLine(*glide));
    }
    std::vector<std::string> lines;
    for (const std::string& line : LinesWithPrefix(run.output, "Driven."))
        if (line.rfind("ClipProbe: ", 0) == 0 || IsLoggerCall(line))
            lines.push_back(line);
    EXPECT_EQ(lines, expected) << run.output;
}

TEST(ShowcaseAnimation, TheComputedCornerFrameShowsTheGliderItsMarkAndItsFlagApart)
{
    const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
    const uint32_t width = uint32_t(screen.widthPoints * screen.scale), height = uint32_t(screen.heightPoints * screen.scale);
    const ShowcaseAnimationFrame before = ComputeShowcaseAnimationFrame(width, height, std::nullopt);
    const ShowcaseAnimationFrame after = ComputeShowcaseAnimationFrame(width, height, ShowcaseAnimation::kSampleTime);
    for (const ShowcaseAnimationFrame* frame : {&before, &after})
    {
        // Each shape covers hundreds of pixels; the cube and the flag never overlap, and the mark
        // lies wholly inside the cube's outline.
        EXPECT_GT(frame->gliderPixels, 4000u);
        EXPECT_GT(frame->flagPixels, 200u);
        EXPECT_GT(frame->markPixels, 600u);
        EXPECT_EQ(frame->overlappingPixels, 0u);
        for (const Vector2f& corner : frame->mark)
            EXPECT_TRUE(InsideConvexHull(frame->glider, corner));
    }
    // Sampled at 1.25 s the glider has moved right by "Glide"'s x of 1.0.
    float left[2] = {1e9f, 1e9f};
    for (int f = 0; f < 2; ++f)
        for (const Vector2f& p : (f == 0 ? before : after).glider)
            left[f] = std::min(left[f], p.x);
    EXPECT_GT(left[1] - left[0], 50.0f);
}

TEST(ShowcaseAnimation, TheClipSamplerWritesGlideOntoTheSampledGlider)
{
    using namespace ShowcaseAnimation;
    const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
    const uint32_t width = uint32_t(screen.widthPoints * screen.scale), height = uint32_t(screen.heightPoints * screen.scale);
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_showcase_animation_corner");
    const std::filesystem::path input = folder / "keys.txt";
    std::ofstream(input) << "2 key " << kCornerViewKey << " down\n3 key " << kCornerViewKey << " up\n";
    const std::filesystem::path shot = folder / "corner.png";
    const ChildProcessResult run = RunPlayer(folder, "-frames 10 -virtual-clock 30 -input '" + input.string() + "' -screenshot '" + shot.string() +
                                                         "' -screenshot-at 4,10 -datafolder '" + VEXEL_PLAYER_SHOWCASE_DIR + "'");
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_EQ("", ProblemLines(run.output)) << run.output;
    EXPECT_EQ("", LoggedMessages(run.output)) << run.output;

    // The sampler writes once; the logger, still enabled at 1.25 s, logs every frame from its first
    // Update to the last frame.
    EXPECT_EQ(LinesWithPrefix(run.output, "Driven.ClipSampler: "), std::vector<std::string>{"Glide at 1.2500"}) << run.output;
    std::vector<int> frames;
    for (const std::string& line : LinesWithPrefix(run.output, std::string("Driven.") + kUpdateLine + kSampledGliderName + " "))
        frames.push_back(std::stoi(line));
    ASSERT_FALSE(frames.empty()) << run.output;
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_EQ(frames[i], frames[i - 1] + 1) << run.output;
    // Time.frameCount of presented frame n is n + 1: the logger runs from the first step to frame 10.
    EXPECT_EQ(frames.front(), 1) << run.output;
    EXPECT_EQ(frames.back(), 11) << run.output;

    const struct
    {
        const char* file;
        std::optional<float> sampled;
    } shots[] = {{"corner-00004.png", std::nullopt}, {"corner-00010.png", kSampleTime}};
    for (const auto& expected : shots)
    {
        SCOPED_TRACE(expected.file);
        const ShowcaseAnimationFrame frame = ComputeShowcaseAnimationFrame(width, height, expected.sampled);
        std::vector<uint8_t> drawn;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(ReadRGBAPNG((folder / expected.file).string(), w, h, drawn)) << run.output;
        ASSERT_EQ(w, width);
        ASSERT_EQ(h, height);
        EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(frame, drawn, 2)) << "pixels away from the outlines unlike the computed frame";
    }
}
#endif
