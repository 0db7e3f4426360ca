// vexel-player's input replay against the injector calls it makes: every frame, 1,000 events of an
// input script (five fingers on the shell's main view that begin, move 98 times and end; 250
// samples of an extended controller's A button and left thumbstick; 250 key presses and releases)
// replayed through InputReplayer, and the same 1,000 calls made from a plain loop with its own
// injector and controller, in the same iteration on the started player. Each side's frame ends
// with two touch steps, outside the timing (the second reports its fingers ended), so a side's
// fingers are gone before the other's begin, as each injector is a device of its own whose event
// lists only its own touches. Reports `peer_ratio`
// (the loop's time over the replay's) and skips with an error when the two did not inject the same
// number of events, their touches did not all reach the view, or the engine's input state after
// each side's frame differs: the touch records, the keys' held, down and up states, and the side's
// own controller's joystick axes and buttons (the replay's controller is joystick 1, the loop's 2).
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>
#include "Classes/UI/VexelView.h"
#include "Platform/UIKit/GameController.h"
#include "Runtime/Foundation/Hash/CRC32.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Input/KeyCodeNames.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/TouchInput.h"
#include "bench/PeerComparison.h"
#include "Tools/VexelPlayer/InputReplayer.h"
#include "Tools/VexelPlayer/InputScript.h"

namespace
{
    typedef std::chrono::steady_clock Clock;

    constexpr int kFingers = 5;
    constexpr int kMovesPerFinger = 98;
    constexpr int kTouchEvents = kFingers * (kMovesPerFinger + 2);
    constexpr int kControllerSamples = 250;
    constexpr int kKeyEvents = 250;
    constexpr int kEventsPerFrame = kTouchEvents + kControllerSamples + kKeyEvents;
    static_assert(kEventsPerFrame == 1000, "1,000 events a frame");
    constexpr int kFrames = 200;
    // The script's set-up frame; the measured frames follow it.
    constexpr long kFirstFrame = 2;

    // The main view, counting the touches that reach it before they go to the engine.
    class CountingView : public VexelView
    {
    public:
        using VexelView::VexelView;
        void TouchesBegan(const UITouchSet& touches, const UIEvent& event) override
        {
            seen += touches.size();
            VexelView::TouchesBegan(touches, event);
        }
        void TouchesMoved(const UITouchSet& touches, const UIEvent& event) override
        {
            seen += touches.size();
            VexelView::TouchesMoved(touches, event);
        }
        void TouchesEnded(const UITouchSet& touches, const UIEvent& event) override
        {
            seen += touches.size();
            VexelView::TouchesEnded(touches, event);
        }
        size_t seen = 0;
    };

    // The values of a frame's events, shared by the script and the plain loop.
    CGPoint FingerAt(long frame, int move, int finger) { return CGPoint{10.0 + finger * 60 + move % 10, 100.0 + frame % 50 + move * 0.5}; }
    float ButtonValueAt(int sample) { return float(sample % 2); }
    float StickAt(int sample) { return float(sample % 9 - 4) * 0.25f; }
    int KeyAt(int event) { return 97 + (event / 2) % 26; }
    bool KeyDownAt(int event) { return event % 2 == 0; }

    std::string BenchScript()
    {
        std::string text;
        char line[128];
        text += std::to_string(kFirstFrame) + " controller 1 connect extended wireless Bench Pad\n";
        for (long frame = kFirstFrame + 1; frame <= kFirstFrame + kFrames; ++frame)
        {
            for (int finger = 0; finger < kFingers; ++finger)
            {
                const CGPoint at = FingerAt(frame, -1, finger);
                std::snprintf(line, sizeof(line), "%ld touch %d began %g %g\n", frame, finger, at.x, at.y);
                text += line;
            }
            for (int move = 0; move < kMovesPerFinger; ++move)
                for (int finger = 0; finger < kFingers; ++finger)
                {
                    const CGPoint at = FingerAt(frame, move, finger);
                    std::snprintf(line, sizeof(line), "%ld touch %d moved %g %g\n", frame, finger, at.x, at.y);
                    text += line;
                }
            for (int finger = 0; finger < kFingers; ++finger)
                text += std::to_string(frame) + " touch " + std::to_string(finger) + " ended\n";
            for (int sample = 0; sample < kControllerSamples; ++sample)
            {
                if (sample % 2 == 0)
                    std::snprintf(line, sizeof(line), "%ld controller 1 button buttonA %g\n", frame, double(ButtonValueAt(sample / 2)));
                else
                    std::snprintf(line, sizeof(line), "%ld controller 1 stick leftThumbstick %g %g\n", frame, double(StickAt(sample)), double(-StickAt(sample)));
                text += line;
            }
            for (int event = 0; event < kKeyEvents; ++event)
            {
                std::snprintf(line, sizeof(line), "%ld key %d %s\n", frame, KeyAt(event), KeyDownAt(event) ? "down" : "up");
                text += line;
            }
        }
        return text;
    }

    template<class T>
    uint32_t Add(uint32_t crc, const T& value) { return CRC32Update(crc, &value, sizeof(value)); }

    // The engine's input state after a side's frame has gone through the touch step, which also
    // reports the controllers: what the side's events must have left there.
    uint32_t EngineInputChecksum(int joystick)
    {
        uint32_t crc = Add(CRC32Init(), GetTouchCount());
        for (int i = 0; i < GetTouchCount(); ++i)
        {
            TouchRecord record;
            GetTouch(i, &record);
            crc = Add(Add(Add(Add(Add(crc, record.slotId), record.screenPosition), record.viewPosition), record.tapCount), record.phase);
        }
        const InputManager& input = GetInputManager();
        for (int event = 0; event < 2 * 26; event += 2)
            crc = Add(Add(Add(crc, input.GetKey(KeyAt(event))), input.GetKeyDown(KeyAt(event))), input.GetKeyUp(KeyAt(event)));
        for (int axis = 0; axis < 4; ++axis)
            crc = Add(crc, input.GetJoystickPosition(joystick, axis));
        for (int button = 0; button < kJoystickButtonCount; ++button)
            crc = Add(crc, input.GetKey(kFirstJoystickButtonKey + kJoystickButtonCount * (joystick - 1) + button));
        return CRC32Finalize(crc);
    }

    // A side's frame through the touch step, folded into its running checksum, and one more touch
    // step, which reports the fingers that ended in it as ended and frees their slots, so the other
    // side starts from the same state; the frame's key changes are then cleared, as the end of a
    // player frame clears them.
    void EndSideFrame(int joystick, uint64_t& checksum)
    {
        UpdateTouches();
        checksum = checksum * 31 + EngineInputChecksum(joystick);
        UpdateTouches();
        checksum = checksum * 31 + EngineInputChecksum(joystick);
        GetInputManager().NewInputFrame();
    }

    GCControllerButtonInput Pressed(float value) { return GCControllerButtonInput{value > 0.0f, value}; }

    void SetStick(GCControllerDirectionPad& pad, float x, float y)
    {
        pad.x = x;
        pad.y = y;
        pad.up = Pressed(y > 0.0f ? y : 0.0f);
        pad.down = Pressed(y < 0.0f ? -y : 0.0f);
        pad.right = Pressed(x > 0.0f ? x : 0.0f);
        pad.left = Pressed(x < 0.0f ? -x : 0.0f);
    }

    void BM_InputReplayThousandEventsPerFrame(benchmark::State& state)
    {
        InputScript script;
        std::string error;
        if (!ParseInputScript(BenchScript(), "bench.txt", script, error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        GCControllerResetForTests();
        StartTouchInput();
        CountingView view(CGRectMake(0, 0, 320, 480), 2.0);
        double timestamp = 1.0;

        InputReplayer replay(std::move(script), &view);
        const size_t setUp = replay.DeliverThrough(kFirstFrame, timestamp);
        // The plain loop's own injector and controller.
        UITouchInjector injector;
        UITouch* fingers[kFingers] = {};
        GCController* pad = GCControllerInjectConnect("Plain Pad", true, false);
        UpdateTouches();
        // Joysticks are numbered in connection order: the script's controller came first.
        const std::vector<GCController*> connected = GCControllerControllers();
        const bool padsInOrder = connected.size() == 2 && connected[1] == pad;
        constexpr int kReplayJoystick = 1, kLoopJoystick = 2;

        size_t replayed = 0, looped = 0, replaySeen = 0, loopSeen = 0;
        uint64_t replayState = 0, loopState = 0;
        double replaySeconds = 0.0, loopSeconds = 0.0;
        long frame = kFirstFrame;
        for (auto _ : state)
        {
            ++frame;
            timestamp += 1.0 / 60.0;
            size_t before = view.seen;
            const Clock::time_point r0 = Clock::now();
            replayed += replay.DeliverThrough(frame, timestamp);
            replaySeconds += std::chrono::duration<double>(Clock::now() - r0).count();
            replaySeen += view.seen - before;
            EndSideFrame(kReplayJoystick, replayState);

            before = view.seen;
            const Clock::time_point p0 = Clock::now();
            for (int finger = 0; finger < kFingers; ++finger, ++looped)
                fingers[finger] = injector.Begin(&view, FingerAt(frame, -1, finger), timestamp);
            for (int move = 0; move < kMovesPerFinger; ++move)
                for (int finger = 0; finger < kFingers; ++finger, ++looped)
                    injector.Move(fingers[finger], FingerAt(frame, move, finger), timestamp);
            for (int finger = 0; finger < kFingers; ++finger, ++looped)
                injector.End(fingers[finger], timestamp);
            for (int sample = 0; sample < kControllerSamples; ++sample, ++looped)
            {
                if (sample % 2 == 0)
                    pad->extendedGamepad.buttonA = Pressed(ButtonValueAt(sample / 2));
                else
                    SetStick(pad->extendedGamepad.leftThumbstick, StickAt(sample), -StickAt(sample));
            }
            for (int event = 0; event < kKeyEvents; ++event, ++looped)
                EngineSetJoystickButton(KeyAt(event), KeyDownAt(event));
            loopSeconds += std::chrono::duration<double>(Clock::now() - p0).count();
            loopSeen += view.seen - before;
            EndSideFrame(kLoopJoystick, loopState);
        }
        GCControllerInjectDisconnect(pad);
        StopTouchInput();

        const size_t frames = size_t(state.iterations());
        if (setUp != 1 || !padsInOrder)
            state.SkipWithError("the script's set-up is not its controller's connection, before the loop's");
        else if (const std::string events = vexelbench::DifferentWork("events injected", replayed, looped); !events.empty())
            state.SkipWithError(events.c_str());
        else if (replayed != frames * kEventsPerFrame)
            state.SkipWithError("the replay injected fewer events than the script holds");
        else if (const std::string touches = vexelbench::DifferentWork("touches seen by the view", replaySeen, loopSeen); !touches.empty())
            state.SkipWithError(touches.c_str());
        else if (replaySeen != frames * kTouchEvents)
            state.SkipWithError("the touches did not all reach the view");
        else if (const std::string engine = vexelbench::DifferentWork("engine input state checksum", replayState, loopState); !engine.empty())
            state.SkipWithError(engine.c_str());
        state.SetItemsProcessed(int64_t(replayed));
        state.counters["events_per_frame"] = double(kEventsPerFrame);
        if (!state.error_occurred())
            state.counters["peer_ratio"] = vexelbench::PeerRatio(loopSeconds, replaySeconds);
    }
    // The script holds kFrames measured frames.
    VEXEL_PEER_BENCHMARK(BM_InputReplayThousandEventsPerFrame)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
}
