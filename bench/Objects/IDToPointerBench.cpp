// Lookup of live objects by instance id with 100,000 objects in the map.
#include <benchmark/benchmark.h>
#include <vector>
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Objects/BaseClasses/EditorExtension.h"
#include "tests/Common/ObjectClassRegistration.h"

namespace
{
    struct LiveObjects
    {
        std::vector<Object*> objects;
        std::vector<InstanceID> ids;
        LiveObjects()
        {
            for (int i = 0; i < 100000; ++i)
            {
                Object* object = Object::Produce(EditorExtension::kClassID, 0, kMemBaseObject, kRegisterLocking);
                objects.push_back(object);
                ids.push_back(object->GetInstanceID());
            }
        }
    };

    LiveObjects& Objects()
    {
        static LiveObjects* s_Objects = new LiveObjects();
        return *s_Objects;
    }

    void BM_IDToPointer(benchmark::State& state)
    {
        LiveObjects& live = Objects();
        size_t i = 0;
        for (auto _ : state)
        {
            benchmark::DoNotOptimize(IDToPointer(live.ids[i]));
            i = (i + 7919) % live.ids.size();
        }
        state.SetItemsProcessed(int64_t(state.iterations()));
    }
    BENCHMARK(BM_IDToPointer);

    void BM_IDToPointerMiss(benchmark::State& state)
    {
        Objects();
        InstanceID id = -3; // odd: never a run-time id; no persistent manager, so nothing loads
        for (auto _ : state)
            benchmark::DoNotOptimize(IDToPointer(id));
    }
    BENCHMARK(BM_IDToPointerMiss);

    void BM_IsDerivedFromClassID(benchmark::State& state)
    {
        int derived = EditorExtension::kClassID;
        for (auto _ : state)
            benchmark::DoNotOptimize(IsDerivedFromClassID(derived, kClassID_Object));
    }
    BENCHMARK(BM_IsDerivedFromClassID);
}

int main(int argc, char** argv)
{
    RuntimeInitialize();
    StaticCallbackRegistry::RunInitCallbacks();
    RegisterObjectClassesWithTransfers();
    Object::InitializeAllClasses();
    // Numbers the messages, creates the behaviour managers and builds the dispatch table.
    Object::CallInitializeClassCallbacks();
    Object::CallPostInitializeClassCallbacks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RuntimeCleanup();
    return 0;
}
