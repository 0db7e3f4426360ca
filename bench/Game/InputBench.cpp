// The input binder beside plain code in the same run (peer_ratio: the peer's time over ours).
// UpdateStates over 17 and 99 bindings (keys, a held key every third binding, a controller axis on
// every fourth binding's secondary slot, an axis per pair of bindings) beside a plain loop that
// makes the same engine key and axis calls and the same smoothing on plain structs; both sides must
// end with the same values (a checksum of every binding's value, raw value and held flag), and the
// collector bytes per frame of ours are reported and must be 0. Binding lookup: FindBinding of every
// name by its hash beside std::unordered_map<std::string, int>::find of the same names; both must
// find the same indices. TouchJoystick: one touch pad's Update over 64 frames of five touches each
// (one finger dragging on the pad, four elsewhere) beside a plain loop that applies the same rules
// to the same touch records read straight from the table; both must count the same records and
// end with the same checksum of the values and tap counts of every frame.
#include <benchmark/benchmark.h>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>
#include <algorithm>
#include <cmath>
#include "Game/Core/Input/InputBinder.h"
#include "Game/Core/Input/TouchJoystick.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "ScriptApi/Input/Input.h"
#include "bench/ClassLibrary/ClassLibraryBench.h"
#include "bench/Game/GameBench.h"

using namespace VexelEngine;

namespace
{
    // An input manager with controller 1's ten axes, in the context for the binder's engine calls.
    InputManager* BenchInput()
    {
        static InputManager* input = [] {
            auto* made = static_cast<InputManager*>(Object::Produce(kClassID_InputManager, 0, kMemBaseObject, kRegisterLocking));
            made->SetDefaultValues();
            for (int32_t k = 1; k <= kInputBinderJoystickAxes; ++k)
            {
                const std::string name = kInputJoystickPrefix + std::string("1") + kInputJoystickAxisInfix + std::to_string(k);
                InputAxis axis(name.c_str());
                axis.ConfigureJoystickAxis(k - 1);
                axis.SetJoyNum(1);
                axis.SetDead(0.0f);
                made->GetAxes().push_back(axis);
            }
            SetManagerInContext(kInputManager, made);
            return made;
        }();
        return input;
    }

    int32_t KeyOf(int32_t i) { return 97 + i % 26; }

    // Fresh binder statics with n bindings and n / 2 axes; keys of every third binding held and
    // controller 1's axes at 0.6.
    void MakeBindings(int32_t n)
    {
        ResetInputBinderStatics();
        InputBinder_BuildKeyNameTable(nullptr, nullptr);
        InputManager* input = BenchInput();
        input->ResetInputAxes();
        for (int32_t i = 0; i < n; ++i)
        {
            const std::string name = "Binding" + std::to_string(i);
            ManagedString* secondary = i % 4 == 0 ? Game::Text("Pad1Axis" + std::to_string(i % 10 + 1) + "+") : nullptr;
            InputBinder_DefineButtonAt(nullptr, i, Game::Text(name), InputBinder_KeyName(nullptr, KeyOf(i), nullptr), secondary, nullptr, nullptr,
                                       nullptr);
            if (i % 3 == 0)
                input->SetKeyState(KeyOf(i), true);
        }
        for (int32_t k = 0; k < kInputBinderJoystickAxes; ++k)
            input->SetJoystickPosition(1, k, 0.6f);
        for (int32_t a = 0; a + 1 < n; a += 2)
            InputBinder_DefineAxisAt(nullptr, a / 2, Game::Text("Axis" + std::to_string(a)), a, a + 1, nullptr);
        input->ProcessInput();
        input->NewInputFrame();
    }

    // The plain side: the same slots in plain structs.
    struct PlainBinding
    {
        int32_t primaryKey, secondaryKey;
        ManagedString* secondaryAxis;  // null for a key slot
        float value, rawValue;
        bool held, wentDown, wentUp, active;
    };

    std::vector<PlainBinding> PlainBindings(int32_t n)
    {
        std::vector<PlainBinding> plain;
        for (int32_t i = 0; i < n; ++i)
        {
            InputBinding_Instance* binding = InputBinderBinding(i);
            plain.push_back(PlainBinding{binding->primaryKey, binding->secondaryKey, binding->secondaryAxis, 0.0f, 0.0f, false, false, false, false});
        }
        return plain;
    }

    void PlainUpdate(std::vector<PlainBinding>& bindings)
    {
        const float dead = 0.001f, S = 3.0f, G = 3.0f;
        const float dt = VEXEL_ICALL(Time_get_deltaTime)() == 0.0f ? kInputBinderZeroFrameTime : VEXEL_ICALL(Time_get_deltaTime)();
        for (PlainBinding& b : bindings)
        {
            const bool kp = Input_GetKey(nullptr, b.primaryKey, nullptr) != 0;
            const bool ks = Input_GetKey(nullptr, b.secondaryKey, nullptr) != 0;
            const float a = kp ? 1.0f : 0.0f;
            const float s = b.secondaryAxis != nullptr ? Input_GetAxisRaw(nullptr, b.secondaryAxis, nullptr) : (ks ? 1.0f : 0.0f);
            b.held = kp || ks || (b.secondaryAxis != nullptr && s > dead);
            b.wentDown = Input_GetKeyDown(nullptr, b.primaryKey, nullptr) != 0 || Input_GetKeyDown(nullptr, b.secondaryKey, nullptr) != 0;
            if (!b.wentDown && b.secondaryAxis != nullptr && s > dead && !b.active)
                b.active = b.wentDown = true;
            b.wentUp = Input_GetKeyUp(nullptr, b.primaryKey, nullptr) != 0 || Input_GetKeyUp(nullptr, b.secondaryKey, nullptr) != 0;
            if (a > dead || s > dead)
            {
                b.rawValue = a > s ? a : s;
                if (b.value < b.rawValue)
                    b.value = std::min(b.value + dt * S, b.rawValue);
                if (b.value > b.rawValue)
                    b.value = std::max(b.rawValue, b.value - dt * G);
            }
            else
            {
                b.rawValue = 0.0f;
                if (b.value > 0.0f)
                    b.value = std::max(0.0f, b.value - dt * G);
            }
        }
    }

    double Checksum(float value, float raw, bool held) { return double(value) * 3.0 + double(raw) * 5.0 + (held ? 7.0 : 0.0); }

    double OurChecksum(int32_t n)
    {
        double sum = 0.0;
        for (int32_t i = 0; i < n; ++i)
        {
            InputBinding_Instance* binding = InputBinderBinding(i);
            sum += Checksum(binding->value, binding->rawValue, binding->held != 0);
        }
        return sum;
    }

    double PlainChecksum(const std::vector<PlainBinding>& bindings)
    {
        double sum = 0.0;
        for (const PlainBinding& b : bindings)
            sum += Checksum(b.value, b.rawValue, b.held);
        return sum;
    }

    void BM_UpdateStatesBesideAPlainLoop(benchmark::State& state)
    {
        if (!StartGameBenchEngine())
        {
            state.SkipWithError("the managed runtime did not start");
            return;
        }
        const int32_t n = int32_t(state.range(0));
        MakeBindings(n);
        std::vector<PlainBinding> plain = PlainBindings(n);
        constexpr int32_t kFrames = 64;
        size_t collectorBytes = 0;
        int64_t frames = 0;
        RunBesidePeer(
            state,
            [&] {
                const size_t before = GCGetTotalAllocatedBytes();
                for (int32_t f = 0; f < kFrames; ++f)
                    InputBinder_UpdateStates(nullptr, nullptr);
                collectorBytes += GCGetTotalAllocatedBytes() - before;
                frames += kFrames;
                return OurChecksum(n);
            },
            [&] {
                for (int32_t f = 0; f < kFrames; ++f)
                    PlainUpdate(plain);
                return PlainChecksum(plain);
            },
            [&](double ours, double peer) {
                if (collectorBytes != 0)
                    return std::string("UpdateStates allocated ") + std::to_string(collectorBytes) + " collector bytes";
                return vexelbench::DifferentSums("binding value checksum", ours, peer);
            });
        state.counters["collector_bytes_per_frame"] = frames > 0 ? double(collectorBytes) / double(frames) : 0.0;
        state.SetItemsProcessed(int64_t(state.iterations()) * kFrames * n);
    }

    void BM_FindBindingBesideUnorderedMap(benchmark::State& state)
    {
        if (!StartGameBenchEngine())
        {
            state.SkipWithError("the managed runtime did not start");
            return;
        }
        const int32_t n = int32_t(state.range(0));
        MakeBindings(n);
        std::unordered_map<std::string, int> peerMap;
        std::vector<std::string> names;
        std::vector<ManagedString*> managedNames;
        for (int32_t i = 0; i < n; ++i)
        {
            names.push_back("Binding" + std::to_string(i));
            managedNames.push_back(InputBinderBinding(i)->name);
            peerMap.emplace(names.back(), i);
        }
        RunBesidePeer(
            state,
            [&] {
                uint64_t found = 0;
                for (ManagedString* name : managedNames)
                    found += uint64_t(InputBinder_FindBinding(nullptr, name, nullptr) + 1);
                return found;
            },
            [&] {
                uint64_t found = 0;
                for (const std::string& name : names)
                {
                    auto it = peerMap.find(name);
                    found += it == peerMap.end() ? 0 : uint64_t(it->second + 1);
                }
                return found;
            },
            [](uint64_t ours, uint64_t peer) { return vexelbench::DifferentWork("found index sum", ours, peer); });
        state.SetItemsProcessed(int64_t(state.iterations()) * n);
    }

    // The touch records of the joystick rows: kTouchFrames frames of five touches; finger 0 goes
    // down on the pad, drags across it and lifts every 16 frames, fingers 1-4 rest off the pad.
    constexpr int32_t kTouchFrames = 64;
    constexpr int32_t kTouchesPerFrame = 5;
    const Rect kBenchPadArea{0.0f, 0.0f, 400.0f, 300.0f};
    std::vector<Touch> s_BenchTouches;
    int32_t s_BenchFrame = 0;
    uint64_t s_BenchTouchReads = 0;

    void MakeBenchTouches()
    {
        s_BenchTouches.clear();
        for (int32_t f = 0; f < kTouchFrames; ++f)
            for (int32_t t = 0; t < kTouchesPerFrame; ++t)
            {
                Touch touch{};
                touch.fingerId = t;
                touch.tapCount = 1;
                const int32_t step = f % 16;
                if (t == 0)
                {
                    touch.position = Vector2{100.0f + 17.0f * float(step), 120.0f - 9.0f * float(step)};
                    touch.phase = step == 0 ? 0 : (step == 15 ? 3 : 1);
                }
                else
                {
                    touch.position = Vector2{500.0f + 40.0f * float(t), 350.0f + float(f)};
                    touch.phase = 2;
                }
                s_BenchTouches.push_back(touch);
            }
    }

    int32_t BenchTouchCount() { return kTouchesPerFrame; }
    void BenchGetTouch(int32_t index, Touch* touch)
    {
        ++s_BenchTouchReads;
        *touch = s_BenchTouches[size_t(s_BenchFrame * kTouchesPerFrame + index)];
    }

    double TouchChecksum(Vector2 value, int32_t taps, int32_t frame)
    {
        return double(value.x) * double(frame + 1) + double(value.y) * 3.0 + double(taps) * 0.5;
    }

    // The plain side: the touch-pad rules on a plain struct.
    struct PlainPad
    {
        Rect area;
        Vector2 deadZone;
        bool normalize;
        Vector2 value;
        int32_t taps;
        int32_t finger;
        float window;
        Vector2 start;
    };

    float PlainDeadZone(float v, float zone, bool normalize)
    {
        const float m = std::fabs(v);
        if (m < zone)
            return 0.0f;
        return normalize ? (v < 0.0f ? -1.0f : 1.0f) * (m - zone) / (1.0f - zone) : v;
    }

    void PlainPadUpdate(PlainPad& pad, const Touch* touches, int32_t count, float dt, uint64_t& reads)
    {
        if (pad.window > 0.0f)
            pad.window -= dt;
        else
            pad.taps = 0;
        if (count == 0)
        {
            pad.finger = -1;
            pad.value = Vector2{0.0f, 0.0f};
            pad.start = Vector2{0.0f, 0.0f};
        }
        for (int32_t i = 0; i < count; ++i)
        {
            const Touch& touch = touches[i];
            ++reads;
            const Rect& a = pad.area;
            const bool hit = touch.position.x >= a.x && touch.position.x < a.x + a.width && touch.position.y >= a.y && touch.position.y < a.y + a.height;
            if (hit && pad.finger != touch.fingerId)
            {
                pad.finger = touch.fingerId;
                pad.start = touch.position;
                if (pad.window > 0.0f)
                    ++pad.taps;
                else
                {
                    pad.taps = 1;
                    pad.window = kTouchJoystickTapInterval;
                }
            }
            if (pad.finger != touch.fingerId)
                continue;
            pad.taps = std::max(pad.taps, touch.tapCount);
            pad.value.x = std::clamp((touch.position.x - pad.start.x) / (a.width * 0.5f), -1.0f, 1.0f);
            pad.value.y = std::clamp((touch.position.y - pad.start.y) / (a.height * 0.5f), -1.0f, 1.0f);
            if (touch.phase == 3 || touch.phase == 4)
            {
                pad.finger = -1;
                pad.value = Vector2{0.0f, 0.0f};
                pad.start = Vector2{0.0f, 0.0f};
            }
        }
        pad.value.x = PlainDeadZone(pad.value.x, pad.deadZone.x, pad.normalize);
        pad.value.y = PlainDeadZone(pad.value.y, pad.deadZone.y, pad.normalize);
    }

    // The touch pad as a script object on its own (no engine object: the pad mode reads no
    // texture), with the scene's joystick list already gathered.
    TouchJoystick_Instance* NewBenchPad()
    {
        auto* pad = static_cast<TouchJoystick_Instance*>(NewManagedObject(&TouchJoystick_Class));
        pad->isTouchPad = 1;
        pad->touchArea = kBenchPadArea;
        pad->deadZone = Vector2{0.1f, 0.1f};
        pad->normalizeOutput = 1;
        pad->activeFingerId = -1;
        TouchJoystick_Statics* statics = TouchJoystickStatics();
        statics->allJoysticks = NewManagedArray(ArrayClassOf(&VexelEngine::Object_Class), 1);
        ArrayElement<TouchJoystick_Instance*>(statics->allJoysticks, 0) = pad;
        statics->joysticksFound = 1;
        return pad;
    }

    void BM_TouchJoystickBesideAPlainLoop(benchmark::State& state)
    {
        if (!StartGameBenchEngine())
        {
            state.SkipWithError("the managed runtime did not start");
            return;
        }
        MakeBenchTouches();
        RegisterInternalCallDouble<InternalCalls::Input_get_touchCount>(&BenchTouchCount);
        RegisterInternalCallDouble<InternalCalls::Input_INTERNAL_CALL_GetTouch>(&BenchGetTouch);
        ResetTouchJoystickStatics();
        TouchJoystick_Instance* pad = NewBenchPad();
        const uint32_t handle = GCHandleNew(pad, false);
        const float dt = VEXEL_ICALL(Time_get_deltaTime)();
        typedef std::pair<double, uint64_t> Work;
        RunBesidePeer(
            state,
            [&] {
                pad->activeFingerId = -1;
                pad->tapCount = 0;
                pad->tapWindowLeft = 0.0f;
                s_BenchTouchReads = 0;
                double sum = 0.0;
                for (s_BenchFrame = 0; s_BenchFrame < kTouchFrames; ++s_BenchFrame)
                {
                    TouchJoystick_Update(pad, nullptr);
                    sum += TouchChecksum(pad->stickValue, pad->tapCount, s_BenchFrame);
                }
                return Work{sum, s_BenchTouchReads};
            },
            [&] {
                PlainPad plain{kBenchPadArea, Vector2{0.1f, 0.1f}, true, Vector2{0.0f, 0.0f}, 0, -1, 0.0f, Vector2{0.0f, 0.0f}};
                uint64_t reads = 0;
                double sum = 0.0;
                for (int32_t f = 0; f < kTouchFrames; ++f)
                {
                    PlainPadUpdate(plain, &s_BenchTouches[size_t(f * kTouchesPerFrame)], kTouchesPerFrame, dt, reads);
                    sum += TouchChecksum(plain.value, plain.taps, f);
                }
                return Work{sum, reads};
            },
            [](const Work& ours, const Work& peer) {
                if (std::string why = vexelbench::DifferentWork("touch records read", ours.second, peer.second); !why.empty())
                    return why;
                return vexelbench::DifferentSums("joystick value checksum", ours.first, peer.first);
            });
        GCHandleFree(handle);
        state.SetItemsProcessed(int64_t(state.iterations()) * kTouchFrames * kTouchesPerFrame);
    }

    VEXEL_PEER_BENCHMARK(BM_UpdateStatesBesideAPlainLoop)->Arg(17)->Arg(99)->UseManualTime()->Unit(benchmark::kMicrosecond);
    VEXEL_PEER_BENCHMARK(BM_FindBindingBesideUnorderedMap)->Arg(17)->Arg(99)->UseManualTime()->Unit(benchmark::kMicrosecond);
    VEXEL_PEER_BENCHMARK(BM_TouchJoystickBesideAPlainLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);
}
