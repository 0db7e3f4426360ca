// A menu frame of the controls beside plain code in the same run (peer_ratio: the peer's time over
// ours). Ours: the controls defined by ControlsManager::Init with one controller connected, then
// per frame the binder's update, the controller poll on every 30th frame and three reads each of
// the steering and second axes through ControlsManager::GetAxis (the kit, the menu root and the
// craft each read them). The peer: a plain loop that asks for the controller names on the same
// frames and reads the same engine axes (the controller's left stick) three times each, mapped as
// the layout maps them. Both must poll equally often and sum the same axis values; the collector
// bytes of a frame without a poll are reported and must be 0 (a poll's names array is the engine
// call's own and is reported beside it).
#include <benchmark/benchmark.h>
#include <string>
#include <vector>
#include "Game/Core/Input/ControlActions.h"
#include "Game/Core/Input/ControlsManager.h"
#include "Game/Core/Input/InputBinder.h"
#include "Game/GameImage.h"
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
    constexpr const char* kMenuBenchController = "[extended,wireless] joystick 1 by Vexel Pad";
    constexpr float kMenuBenchSteer = -0.6f;  // controller 1's left stick: left and down
    constexpr float kMenuBenchRise = 0.4f;
    constexpr int32_t kMenuBenchFrames = 60;
    constexpr int32_t kMenuBenchReadsPerAxis = 3;

    int32_t s_MenuBenchFrame = 0;
    int64_t s_MenuBenchNameCalls = 0;

    int32_t MenuBenchFrameCount() { return s_MenuBenchFrame; }
    // As the shell's binding does: a fresh array of the connected controllers' names per call.
    ManagedArray* MenuBenchJoystickNames()
    {
        ++s_MenuBenchNameCalls;
        ManagedArray* names = NewManagedArray(ArrayClassOf(&::String_Class), 1);
        ArrayStoreReference(names, 0, Game::Text(kMenuBenchController));
        return names;
    }

    // An input manager with the any-controller axes and controller 1's, in the context.
    InputManager* MenuBenchInput()
    {
        static InputManager* input = [] {
            auto* made = static_cast<InputManager*>(Object::Produce(kClassID_InputManager, 0, kMemBaseObject, kRegisterLocking));
            made->SetDefaultValues();
            for (int32_t row = 0; row <= 1; ++row)
                for (int32_t k = 1; k <= kInputBinderJoystickAxes; ++k)
                {
                    const std::string name = row == 0 ? kInputAnyJoystickPrefix + std::to_string(k)
                                                      : kInputJoystickPrefix + std::string("1") + kInputJoystickAxisInfix + std::to_string(k);
                    InputAxis axis(name.c_str());
                    axis.ConfigureJoystickAxis(k - 1);
                    axis.SetJoyNum(row);
                    axis.SetDead(0.0f);
                    made->GetAxes().push_back(axis);
                }
            SetManagerInContext(kInputManager, made);
            return made;
        }();
        return input;
    }

    // Fresh controls as the start-up makes them, the binder's tables built, the stick held.
    bool MakeMenuControls()
    {
        RegisterInternalCallDouble<InternalCalls::Time_get_frameCount>(&MenuBenchFrameCount);
        RegisterInternalCallDouble<InternalCalls::Input_GetJoystickNames>(&MenuBenchJoystickNames);
        ResetInputBinderStatics();
        ResetControlsManagerStatics();
        InputManager* input = MenuBenchInput();
        input->ResetInputAxes();
        ControlsManager_Init(nullptr, nullptr);
        // The binder's start: its tables, then the stored (here: the code's) definitions applied.
        InputBinder_BuildKeyNameTable(nullptr, nullptr);
        InputBinder_LoadFromPreferences(nullptr, nullptr);
        input->SetJoystickPosition(1, 0, kMenuBenchSteer);
        input->SetJoystickPosition(1, 1, kMenuBenchRise);
        input->ProcessInput();
        input->NewInputFrame();
        return InputBinder_GetBindingCount(nullptr, nullptr) == 14 &&
               Game::Utf8(InputBinder_GetBindingText(nullptr, Game::Text(kControlActionNames[1]), 2, nullptr)) == "PadAnyAxis1-";
    }

    struct MenuFrameWork
    {
        double axisSum = 0.0;
        int64_t polls = 0;
        int64_t nameCalls = 0;
        uint64_t reads = 0;
    };

    void BM_MenuControlsFrameBesidePlainAxisReads(benchmark::State& state)
    {
        if (!StartGameBenchEngine())
        {
            state.SkipWithError("the managed runtime did not start");
            return;
        }
        if (!MakeMenuControls())
        {
            state.SkipWithError("the controls were not defined with the controller's layout");
            return;
        }
        ManagedString* steer = Game::Text(kControlSteerAxis);
        ManagedString* rise = Game::Text(kControlRiseAxis);
        ManagedString* engineSteer = Game::Text(std::string(kInputAnyJoystickPrefix) + "1");
        ManagedString* engineRise = Game::Text(std::string(kInputAnyJoystickPrefix) + "2");
        // Warm-up: the axis cache takes its two entries on the first read.
        ++s_MenuBenchFrame;
        ControlsManager_GetAxis(nullptr, steer, nullptr);
        ControlsManager_GetAxis(nullptr, rise, nullptr);
        int32_t peerFrame = s_MenuBenchFrame;
        size_t steadyBytes = 0, pollBytes = 0;
        int64_t steadyFrames = 0, pollFrames = 0;
        RunBesidePeer(
            state,
            [&] {
                MenuFrameWork work;
                const int64_t callsBefore = s_MenuBenchNameCalls;
                for (int32_t f = 0; f < kMenuBenchFrames; ++f)
                {
                    const size_t before = GCGetTotalAllocatedBytes();
                    ++s_MenuBenchFrame;
                    const bool poll = s_MenuBenchFrame % kControlsPollInterval == 0;
                    if (poll)
                    {
                        ControlsManager_PollControllers(nullptr, nullptr);
                        ++work.polls;
                    }
                    InputBinder_UpdateStates(nullptr, nullptr);
                    for (int32_t r = 0; r < kMenuBenchReadsPerAxis; ++r)
                    {
                        work.axisSum += double(ControlsManager_GetAxis(nullptr, steer, nullptr));
                        work.axisSum += double(ControlsManager_GetAxis(nullptr, rise, nullptr));
                        work.reads += 2;
                    }
                    const size_t spent = GCGetTotalAllocatedBytes() - before;
                    (poll ? pollBytes : steadyBytes) += spent;
                    ++(poll ? pollFrames : steadyFrames);
                }
                work.nameCalls = s_MenuBenchNameCalls - callsBefore;
                return work;
            },
            [&] {
                MenuFrameWork work;
                const int64_t callsBefore = s_MenuBenchNameCalls;
                int32_t controllers = 1;
                for (int32_t f = 0; f < kMenuBenchFrames; ++f)
                {
                    ++peerFrame;
                    if (peerFrame % kControlsPollInterval == 0)
                    {
                        controllers = Input_GetJoystickNames(nullptr, nullptr)->GetLength();
                        ++work.polls;
                    }
                    for (int32_t r = 0; r < kMenuBenchReadsPerAxis; ++r)
                    {
                        work.axisSum += double(Input_GetAxisRaw(nullptr, engineSteer, nullptr));
                        work.axisSum += double(-Input_GetAxisRaw(nullptr, engineRise, nullptr));
                        work.reads += 2;
                    }
                }
                benchmark::DoNotOptimize(controllers);
                work.nameCalls = s_MenuBenchNameCalls - callsBefore;
                return work;
            },
            [&](const MenuFrameWork& ours, const MenuFrameWork& peer) {
                if (steadyBytes != 0)
                    return "a menu frame without a poll allocated " + std::to_string(steadyBytes) + " collector bytes";
                if (std::string why = vexelbench::DifferentWork("controller polls", uint64_t(ours.polls), uint64_t(peer.polls)); !why.empty())
                    return why;
                if (std::string why = vexelbench::DifferentWork("controller name calls", uint64_t(ours.nameCalls), uint64_t(peer.nameCalls));
                    !why.empty())
                    return why;
                if (std::string why = vexelbench::DifferentWork("axis reads", ours.reads, peer.reads); !why.empty())
                    return why;
                return vexelbench::DifferentSums("axis value sum", ours.axisSum, peer.axisSum);
            });
        state.counters["collector_bytes_per_steady_frame"] = steadyFrames > 0 ? double(steadyBytes) / double(steadyFrames) : 0.0;
        state.counters["collector_bytes_per_poll"] = pollFrames > 0 ? double(pollBytes) / double(pollFrames) : 0.0;
        state.SetItemsProcessed(int64_t(state.iterations()) * kMenuBenchFrames);
    }

    VEXEL_PEER_BENCHMARK(BM_MenuControlsFrameBesidePlainAxisReads)->UseManualTime()->Unit(benchmark::kMicrosecond);
}
