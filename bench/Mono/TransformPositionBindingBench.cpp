// transform.position read and written by script code: the script API's property through its
// internal call and the engine's binding, beside the same read and write of the native Transform.
// Both run in every iteration (a batch each, back to back); `peer_ratio` is the native calls' time
// over the binding's, once both batches moved the transform as far in every iteration.
#include "bench/Mono/TransformPositionBindingBench.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <string>
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "ScriptApi/EngineScriptImage.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Common/ObjectClassRegistration.h"
#include "bench/PeerComparison.h"

void RegisterTransformBindingBenchImages() { RegisterEngineScriptImage(); }

namespace
{
    using Clock = std::chrono::steady_clock;
    constexpr int kBatch = 256;

    // The object registry and the scripting bridge over the running runtime, once.
    void StartEngine()
    {
        static bool started = false;
        if (started)
            return;
        started = true;
        StaticCallbackRegistry::RunInitCallbacks();
        RegisterObjectClassesWithTransfers();
        RegisterMonoBehaviourClasses();
        Object::InitializeAllClasses();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        ManagerTable::InitializeClassIDs(GetManagerTable());
        RegisterMonoScriptClasses();
        RegisterAllInternalCalls();
        ManagedImage* images[] = {GetEngineScriptImage()};
        ScriptingSetAssemblyImages(images, 1);
        InstallScriptingWrapperHooks();
        GetCommonScriptingClasses();
        FillBuiltinScriptingClasses();
        GetScriptingManager().RebuildClassIDToScriptingClass();
    }

    void BM_TransformPositionGetSet(benchmark::State& state)
    {
        StartEngine();
        const char* const components[] = {"Transform", nullptr};
        GameObject& gameObject = CreateGameObject("Bench", components);
        Transform& transform = gameObject.GetTransform();
        // A parent, so that both paths convert through a hierarchy as scenes do.
        GameObject& parent = CreateGameObject("Parent", components);
        transform.SetParent(parent.GetTransformPtr());
        parent.GetTransform().SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
        auto* wrapper = reinterpret_cast<VexelEngine::Transform_Instance*>(GetManagedWrapper(&transform));
        if (wrapper == nullptr)
        {
            state.SkipWithError("the transform has no managed wrapper");
            return;
        }

        double bindingSeconds = 0.0, nativeSeconds = 0.0;
        // The batches that moved the transform by their whole distance, read outside the timing.
        uint64_t bindingMoves = 0, nativeMoves = 0;
        const float kBatchDistance = 0.001f * kBatch;
        float x = transform.GetPosition().x;
        for (auto _ : state)
        {
            const Clock::time_point start = Clock::now();
            for (int i = 0; i < kBatch; ++i)
            {
                VexelEngine::Vector3 position = VexelEngine::Transform_get_position(wrapper, nullptr);
                position.x += 0.001f;
                VexelEngine::Transform_set_position(wrapper, position, nullptr);
            }
            const Clock::time_point middle = Clock::now();
            state.PauseTiming();
            const float afterBinding = transform.GetPosition().x;
            bindingMoves += std::fabs(afterBinding - x - kBatchDistance) < 0.01f;
            state.ResumeTiming();
            const Clock::time_point nativeStart = Clock::now();
            for (int i = 0; i < kBatch; ++i)
            {
                Vector3f position = transform.GetPosition();
                position.x -= 0.001f;
                transform.SetPosition(position);
            }
            const Clock::time_point end = Clock::now();
            bindingSeconds += std::chrono::duration<double>(middle - start).count();
            nativeSeconds += std::chrono::duration<double>(end - nativeStart).count();
            state.PauseTiming();
            x = transform.GetPosition().x;
            nativeMoves += std::fabs(afterBinding - x - kBatchDistance) < 0.01f;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(transform.GetPosition());
        const double pairs = double(state.iterations()) * kBatch;
        state.counters["binding_ns"] = bindingSeconds * 1e9 / pairs;
        state.counters["native_ns"] = nativeSeconds * 1e9 / pairs;
        const std::string mismatch = vexelbench::DifferentWork("whole batch moves", bindingMoves, nativeMoves);
        if (!mismatch.empty())
            state.SkipWithError(mismatch.c_str());
        else
            state.counters["peer_ratio"] = vexelbench::PeerRatio(nativeSeconds, bindingSeconds);
        DestroyObjectHighLevel(&parent);
    }
    VEXEL_PEER_BENCHMARK(BM_TransformPositionGetSet);
}
