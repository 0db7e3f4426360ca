#include <benchmark/benchmark.h>
#include "Tools/BuildPaths/BuildPaths.h"
#include "bench/Mono/TransformPositionBindingBench.h"
#include <atomic>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

namespace
{
    struct Counter : ManagedObjectHeader
    {
        int32_t value;
        ManagedObjectHeader* next;
    };
    ManagedClassRecord Counter_Class;
    ManagedClassRecord ICounter_Class;
    enum { kSlotIncrement = kObjectVirtualSlotCount };

    int32_t Counter_Increment(Counter* self, int32_t by, const MethodRecord*)
    {
        self->value += by;
        return self->value;
    }
    __attribute__((noinline)) int32_t NativeAdd(int32_t a, int32_t b)
    {
        return a + b;
    }
    MethodRecord s_Increment = MakeMethod<&Counter_Increment>("Increment");
    MethodRecord s_ICounterIncrement = MakeMethodWithoutCode("Increment", kMethodVirtual | kMethodAbstract, 1);

    void Define(ManagedImage* image)
    {
        ManagedClassBuilder(image, ICounter_Class, "Bench", "ICounter", nullptr, 0).Interface().Method(s_ICounterIncrement);
        ManagedClassBuilder(image, Counter_Class, "Bench", "Counter", &Object_Class, sizeof(Counter))
            .Field("value", offsetof(Counter, value), kTypeI4, &Int32_Class)
            .Field("next", offsetof(Counter, next), kTypeObject, &Object_Class)
            .Virtual(kSlotIncrement, s_Increment)
            .Implements(&ICounter_Class, kSlotIncrement);
    }
    ManagedImage s_Image = {"Bench.dll", &Define, nullptr, nullptr};

    typedef int32_t (*AddFn)(int32_t, int32_t);
    std::atomic<AddFn> s_AddSlot{nullptr};

    // The wrapper shape of an internal call: one slot load and an indirect call after the first use.
    __attribute__((noinline)) int32_t Native_Add_Wrapper(void*, int32_t a, int32_t b, const MethodRecord*)
    {
        return InternalCallCode(s_AddSlot, "Bench.Native::Add(System.Int32,System.Int32)")(a, b);
    }

    void BM_VirtualCall(benchmark::State& state)
    {
        Counter* counter = reinterpret_cast<Counter*>(NewManagedObject(&Counter_Class));
        ManagedObjectHeader* object = counter;
        benchmark::DoNotOptimize(object);
        for (auto _ : state)
            benchmark::DoNotOptimize(VirtualCall<int32_t>(kSlotIncrement, object, 1));
    }
    BENCHMARK(BM_VirtualCall);

    void BM_InterfaceCall(benchmark::State& state)
    {
        ManagedObjectHeader* object = NewManagedObject(&Counter_Class);
        benchmark::DoNotOptimize(object);
        for (auto _ : state)
            benchmark::DoNotOptimize(InterfaceCall<int32_t>(&ICounter_Class, 0, object, 1));
    }
    BENCHMARK(BM_InterfaceCall);

    void BM_InternalCallWrapper(benchmark::State& state)
    {
        Native_Add_Wrapper(nullptr, 1, 2, nullptr);
        int32_t x = 0;
        for (auto _ : state)
            benchmark::DoNotOptimize(x = Native_Add_Wrapper(nullptr, x, 1, nullptr));
    }
    BENCHMARK(BM_InternalCallWrapper);

    void BM_DirectNativeCall(benchmark::State& state)
    {
        int32_t x = 0;
        for (auto _ : state)
            benchmark::DoNotOptimize(x = NativeAdd(x, 1));
    }
    BENCHMARK(BM_DirectNativeCall);

    void BM_NewManagedObject(benchmark::State& state)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize(NewManagedObject(&Counter_Class));
        state.SetItemsProcessed(state.iterations());
    }
    BENCHMARK(BM_NewManagedObject);

    // A full collection with about 100 MB of live objects held by a pinned handle.
    void BM_CollectionPause100MB(benchmark::State& state)
    {
        const int32_t chunks = 100;
        ManagedArray* roots = NewManagedArray(ArrayClassOf(&Object_Class), chunks);
        uint32_t handle = GCHandleNew(roots, true);
        for (int32_t i = 0; i < chunks; ++i)
        {
            // One MB per chunk: an object array of small linked objects.
            ManagedArray* chunk = NewManagedArray(ArrayClassOf(&Object_Class), 1024);
            roots->At<ManagedObjectHeader*>(i) = chunk;
            for (int32_t j = 0; j < 1024; ++j)
            {
                ManagedArray* payload = NewManagedArray(ArrayClassOf(&Byte_Class), 1000);
                chunk->At<ManagedObjectHeader*>(j) = payload;
            }
        }
        state.counters["live_MB"] = static_cast<double>(GCGetUsedSize()) / (1024.0 * 1024.0);
        for (auto _ : state)
            GCCollect();
        GCHandleFree(handle);
        GCCollect();
    }
    BENCHMARK(BM_CollectionPause100MB)->Unit(benchmark::kMillisecond)->Iterations(5);
}

int main(int argc, char** argv)
{
    RuntimeInitialize();
    RegisterInternalCall<AddFn>("Bench.Native::Add", &NativeAdd);
    RegisterManagedImage(&s_Image);
    RegisterTransformBindingBenchImages();
    // The program's metadata file also holds the engine script assembly's rows.
    RegisterScriptApiMetadata();
    if (!ManagedRuntimeStart(VEXEL_MANAGED_METADATA_FILE))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ManagedRuntimeShutdown();
    RuntimeCleanup();
    return 0;
}
