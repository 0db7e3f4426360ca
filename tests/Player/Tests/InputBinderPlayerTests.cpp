// vexel-player -virtual-clock 60 -input on the game's data: Driven.InputBinderProbe's bindings
// follow the scripted Space key and the scripted controller's left stick frame by frame as the
// binding layer's smoothing computes from the engine's own reads (sensitivity and gravity 3, dead
// zone 0.001), nothing listens before the probe's key, the rebinding its key starts (on frame 20)
// captures the scripted controller's A button as the any-controller button, and the next run on
// the same sandbox loads it from the preferences.
#include <gtest/gtest.h>
#include "tests/Player/Tests/PlayerRun.h"
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "Tools/VexelPlayer/InputBinderProbe.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    struct BinderProbeFrame
    {
        int frame = 0;
        float dt = 0.0f, stick = 0.0f, lift = 0.0f, raw = 0.0f;
        int space = 0, button = 0, listening = 0;
        std::string sink2;
    };

    std::vector<BinderProbeFrame> BinderProbeFrames(const std::string& output)
    {
        std::vector<BinderProbeFrame> frames;
        std::istringstream lines(output);
        const std::string prefix = kInputBinderProbeLogPrefix;
        for (std::string line; std::getline(lines, line);)
        {
            const size_t at = line.find(prefix);
            if (at == std::string::npos)
                continue;
            BinderProbeFrame f;
            char sink2[64] = {0};
            if (std::sscanf(line.c_str() + at + prefix.size(), "frame %d dt %f space %d stick %f button %d lift %f raw %f listening %d sink2 %63s",
                            &f.frame, &f.dt, &f.space, &f.stick, &f.button, &f.lift, &f.raw, &f.listening, sink2) == 9)
            {
                f.sink2 = sink2;
                frames.push_back(f);
            }
        }
        return frames;
    }

    // One binding's smoothing, as the binding layer defines it.
    struct Smoothed
    {
        float value = 0.0f, raw = 0.0f;
        void Step(float a, float b, float dt)
        {
            const float S = 3.0f, G = 3.0f, D = 0.001f;
            if (dt == 0.0f)
                dt = 0.012f;
            if (a > D || b > D)
            {
                raw = a > b ? a : b;
                if (value < raw)
                    value = std::min(value + dt * S, raw);
                if (value > raw)
                    value = std::max(raw, value - dt * G);
            }
            else
            {
                raw = 0.0f;
                if (value > 0.0f)
                    value = std::max(0.0f, value - dt * G);
            }
        }
    };

    // The script frame of the probe's key and the frame count the rebinding starts on (a script's
    // frame count is the presented frame's plus one).
    constexpr int kRebindKeyFrame = 19;
    constexpr int kRebindFrame = kRebindKeyFrame + 1;

    int CountBinderFrames(const std::vector<BinderProbeFrame>& frames, int BinderProbeFrame::*field)
    {
        return int(std::count_if(frames.begin(), frames.end(), [&](const BinderProbeFrame& f) { return f.*field != 0; }));
    }
}

TEST(InputBinderPlayer, BindingsFollowTheScriptFrameByFrameAndARebindingReloadsInTheNextRun)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_input_binder");
    std::ofstream(folder / "input.txt") << "# A controller, Space held for ten frames, the probe's key, A pressed while listening, the stick half right.\n"
                                           "2 controller 1 connect extended wired Vexel Pad\n"
                                           "5 key 32 down\n"
                                           "15 key 32 up\n"
                                        << kRebindKeyFrame << " key " << kInputBinderProbeRebindKey << " down\n"
                                        << kRebindKeyFrame + 1 << " key " << kInputBinderProbeRebindKey << " up\n"
                                        << "24 controller 1 button buttonA 1\n"
                                           "26 controller 1 button buttonA 0\n"
                                           "30 controller 1 stick leftThumbstick 0.5 0\n"
                                           "40 controller 1 stick leftThumbstick 0 0\n";
    const std::string data = "-datafolder '" + FixtureFolder("game") + "'";
    const ChildProcessResult r =
        RunPlayer(folder, "-frames 60 -virtual-clock 60 -batchmode -input '" + (folder / "input.txt").string() + "' " + data);
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ(CountOf(r.output, "InputBinder: "), 0u) << "no warning or error of the binder";
    const std::vector<BinderProbeFrame> frames = BinderProbeFrames(r.output);
    ASSERT_GE(frames.size(), 55u) << r.output;
    EXPECT_EQ(CountBinderFrames(frames, &BinderProbeFrame::space), 10) << "Space held for ten frames";
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(), [](const BinderProbeFrame& f) { return f.stick == 0.5f; }), 10);
    EXPECT_EQ(CountBinderFrames(frames, &BinderProbeFrame::button), 2);

    Smoothed rise, sink;
    bool listeningBefore = false, committed = false;
    int commitFrame = -1;
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const BinderProbeFrame& f = frames[i];
        SCOPED_TRACE("frame " + std::to_string(f.frame));
        if (i > 0)
        {
            EXPECT_EQ(f.frame, frames[i - 1].frame + 1);
        }
        if (!listeningBefore)
        {
            rise.Step(f.space != 0 ? 1.0f : 0.0f, f.stick > 0.0f ? f.stick : 0.0f, f.dt);
            sink.Step(0.0f, committed && f.button != 0 ? 1.0f : 0.0f, f.dt);
        }
        else if (!f.listening)
        {
            committed = true;
            commitFrame = f.frame;
        }
        EXPECT_NEAR(f.lift, rise.value - sink.value, 1e-6f);
        EXPECT_NEAR(f.raw, rise.raw - sink.raw, 1e-6f);
        if (f.frame < kRebindFrame)
        {
            EXPECT_EQ(f.listening, 0) << "nothing listens before the probe's key";
        }
        if (f.frame == kRebindFrame)
        {
            EXPECT_EQ(f.listening, 1);
            EXPECT_EQ(f.sink2, "...");
        }
        listeningBefore = f.listening != 0;
    }
    EXPECT_GT(commitFrame, kRebindFrame) << r.output;
    EXPECT_EQ(frames.back().sink2, "Gamepad_Button14") << "the any-controller A button; the single controller's is excluded";
    float highest = 0.0f;
    for (const BinderProbeFrame& f : frames)
        highest = std::max(highest, f.lift);
    EXPECT_NEAR(highest, 0.5f, 1e-5f) << "ten frames of Space at 1/60 s rise to 0.5";

    const ChildProcessResult again = RunPlayer(folder, "-frames 5 -virtual-clock 60 -batchmode " + data);
    ASSERT_EQ(0, again.status) << again.output;
    const std::vector<BinderProbeFrame> reloaded = BinderProbeFrames(again.output);
    ASSERT_FALSE(reloaded.empty()) << again.output;
    EXPECT_EQ(reloaded.front().sink2, "Gamepad_Button14") << again.output;
}
#endif
