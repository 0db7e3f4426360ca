// The showcase's animation corner through vexel-player (Tools/ContentBuilder/ShowcaseAnimationContent.h):
// the clips the content builder wrote load through the resource table with their range, rate, wrap
// mode, legacy flag, events and muscle clip (a legacy clip holds none; the compressed "Turn" keeps
// its quarter turn's second), and "Glide"'s events fired forward over [0.2, 0.7) and across the
// wrap over [1.9, 0.6) reach the listener's logger, each method with the argument of its parameter's
// kind (an object argument loaded from the clip's file, an event with every field); the event at
// 1.5 s lies in neither window. Nothing else is printed by the corner and nothing is logged.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "Tools/ContentBuilder/ShowcaseAnimationContent.h"
#include "tests/Player/Tests/PlayerRun.h"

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
    EXPECT_EQ(LinesWithPrefix(run.output, "Driven.ClipProbe: ").size() + LinesWithPrefix(run.output, "Driven.AnimationEventLogger: ").size(),
              expected.size())
        << run.output;
    std::vector<std::string> lines;
    for (const std::string& line : LinesWithPrefix(run.output, "Driven."))
        if (line.rfind("ClipProbe: ", 0) == 0 || line.rfind("AnimationEventLogger: ", 0) == 0)
            lines.push_back(line);
    EXPECT_EQ(lines, expected) << run.output;
}
#endif
