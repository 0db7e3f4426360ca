// The input binder beside plain code in the same run (peer_ratio: the peer's time over ours).
// UpdateStates over 17 and 99 bindings (keys, a held key every third binding, a controller axis on
// every fourth binding's secondary slot, an axis per pair of bindings) beside a plain loop that
// makes the same engine key and axis calls and the same smoothing on plain structs; both sides must
// end with the same values (a checksum of every binding's value, raw value and held flag), and the
// collector bytes per frame of ours are reported and must be 0. Binding lookup: FindBinding of every
// name by its hash beside std::unordered_map<std::string, int>::find of the same names; both must
// find the same indices.
#include <benchmark/benchmark.h>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>
#include "Game/Core/Input/InputBinder.h"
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

    VEXEL_PEER_BENCHMARK(BM_UpdateStatesBesideAPlainLoop)->Arg(17)->Arg(99)->UseManualTime()->Unit(benchmark::kMicrosecond);
    VEXEL_PEER_BENCHMARK(BM_FindBindingBesideUnorderedMap)->Arg(17)->Arg(99)->UseManualTime()->Unit(benchmark::kMicrosecond);
}
