// What a script reads of the platform each frame, through the script API's members, their internal
// calls and the iOS layer's bindings, beside the native reads those bindings wrap, in the same
// iteration (a batch each, back to back):
// - Input.touchCount and Input.GetTouch of each of five touches held on the engine's view, beside
//   GetTouchCount and GetTouch of the touch table;
// - SystemInfo.systemMemorySize, graphicsShaderLevel and deviceModel, beside GetPhysicalMemoryMB,
//   the graphics capabilities' shader level and GetDeviceModel.
// Each row reports `peer_ratio` (the native reads' time over the script reads') and skips with an
// error unless both sides read the same values (a checksum of every value read).
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <string>
#include "Classes/UI/VexelView.h"
#include "Platform/UIKit/UITouch.h"
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Foundation/Utilities/PhysicalMemory.h"
#include "Runtime/Graphics/GraphicsCapsScriptBindings.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Platform/iOS/PlatformInternalCalls.h"
#include "Runtime/Platform/iOS/SystemInfoIOS.h"
#include "Runtime/Platform/iOS/TouchInput.h"
#include "Runtime/Player/PlayerClasses.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/Application/InternalCallWrapper.h"
#include "ScriptApi/Input/Input.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "bench/PeerComparison.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"

namespace
{
    using Clock = std::chrono::steady_clock;
    constexpr int kBatch = 256;
    constexpr int kFingers = 5;

    bool StartScripts()
    {
        static const bool s_Started = [] {
            RegisterPlayerClasses();
            if (!StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE))
                return false;
            RegisterPlatformInternalCalls();
            RegisterGraphicsCapsInternalCalls();
            return true;
        }();
        return s_Started;
    }

    // The SystemInfo members as compiled script code calls them.
    int32_t ScriptMemorySize()
    {
        return VexelEngine::StaticInternalCall<VexelEngine::InternalCalls::SystemInfo_get_systemMemorySize, &VexelEngine::SystemInfo_Class>(
            nullptr, nullptr);
    }
    int32_t ScriptShaderLevel()
    {
        return VexelEngine::StaticInternalCall<VexelEngine::InternalCalls::SystemInfo_get_graphicsShaderLevel, &VexelEngine::SystemInfo_Class>(
            nullptr, nullptr);
    }
    ManagedString* ScriptDeviceModel()
    {
        return VexelEngine::StaticInternalCall<VexelEngine::InternalCalls::SystemInfo_get_deviceModel, &VexelEngine::SystemInfo_Class>(nullptr,
                                                                                                                                 nullptr);
    }

    void BM_ScriptTouchReads(benchmark::State& state)
    {
        if (!StartScripts())
        {
            state.SkipWithError("the script runtime did not start");
            return;
        }
        StartTouchInput();
        VexelView view(CGRectMake(0, 0, 320, 480), 2.0);
        UITouchInjector injector;
        for (int finger = 0; finger < kFingers; ++finger)
            injector.Begin(&view, CGPoint{20.0 + 50.0 * finger, 100.0 + 30.0 * finger}, 1.0);
        UpdateTouches();

        double scriptSeconds = 0.0, nativeSeconds = 0.0;
        double scriptSum = 0.0, nativeSum = 0.0;
        for (auto _ : state)
        {
            const Clock::time_point start = Clock::now();
            for (int i = 0; i < kBatch; ++i)
            {
                const int32_t count = VexelEngine::Input_get_touchCount(nullptr, nullptr);
                for (int32_t t = 0; t < count; ++t)
                {
                    const VexelEngine::Touch touch = VexelEngine::Input_GetTouch(nullptr, t, nullptr);
                    scriptSum += touch.fingerId + touch.phase + touch.position.x + touch.position.y;
                }
            }
            const Clock::time_point middle = Clock::now();
            for (int i = 0; i < kBatch; ++i)
            {
                const int count = GetTouchCount();
                for (int t = 0; t < count; ++t)
                {
                    TouchRecord record;
                    if (GetTouch(t, &record))
                        nativeSum += record.slotId + record.phase + record.screenPosition[0] + record.screenPosition[1];
                }
            }
            const Clock::time_point end = Clock::now();
            scriptSeconds += std::chrono::duration<double>(middle - start).count();
            nativeSeconds += std::chrono::duration<double>(end - middle).count();
        }
        const int touches = GetTouchCount();
        StopTouchInput();
        if (touches != kFingers)
            state.SkipWithError("the injected touches did not all reach the touch table");
        else if (const std::string different = vexelbench::DifferentSums("touch checksum", scriptSum, nativeSum); !different.empty())
            state.SkipWithError(different.c_str());
        const double reads = double(state.iterations()) * kBatch * (kFingers + 1);
        state.SetItemsProcessed(int64_t(reads));
        state.counters["script_ns"] = scriptSeconds * 1e9 / reads;
        state.counters["native_ns"] = nativeSeconds * 1e9 / reads;
        if (!state.error_occurred())
            state.counters["peer_ratio"] = vexelbench::PeerRatio(nativeSeconds, scriptSeconds);
    }
    VEXEL_PEER_BENCHMARK(BM_ScriptTouchReads);

    void BM_ScriptSystemInfoReads(benchmark::State& state)
    {
        if (!StartScripts())
        {
            state.SkipWithError("the script runtime did not start");
            return;
        }
        double scriptSeconds = 0.0, nativeSeconds = 0.0;
        int64_t scriptSum = 0, nativeSum = 0;
        for (auto _ : state)
        {
            const Clock::time_point start = Clock::now();
            for (int i = 0; i < kBatch; ++i)
            {
                ManagedString* model = ScriptDeviceModel();
                scriptSum += ScriptMemorySize() + ScriptShaderLevel() + (model != nullptr ? model->length : -1);
            }
            const Clock::time_point middle = Clock::now();
            for (int i = 0; i < kBatch; ++i)
            {
                const char* model = GetDeviceModel();
                nativeSum += GetPhysicalMemoryMB() + GetGraphicsCaps().shaderLevel + (model != nullptr ? int64_t(std::strlen(model)) : -1);
            }
            const Clock::time_point end = Clock::now();
            scriptSeconds += std::chrono::duration<double>(middle - start).count();
            nativeSeconds += std::chrono::duration<double>(end - middle).count();
        }
        if (const std::string different = vexelbench::DifferentWork("value checksum", uint64_t(scriptSum), uint64_t(nativeSum)); !different.empty())
            state.SkipWithError(different.c_str());
        const double reads = double(state.iterations()) * kBatch * 3;
        state.SetItemsProcessed(int64_t(reads));
        state.counters["script_ns"] = scriptSeconds * 1e9 / reads;
        state.counters["native_ns"] = nativeSeconds * 1e9 / reads;
        if (!state.error_occurred())
            state.counters["peer_ratio"] = vexelbench::PeerRatio(nativeSeconds, scriptSeconds);
    }
    VEXEL_PEER_BENCHMARK(BM_ScriptSystemInfoReads);
}

int main(int argc, char** argv)
{
    RuntimeInitialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (ManagedRuntimeIsRunning())
        ManagedRuntimeShutdown();
    RuntimeCleanup();
    return 0;
}
