// Allocation cost per label against the system heap, on one and on eight threads, and the
// per-thread temporary stack against malloc.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Memory/StackAllocator.h"
#include "Runtime/Foundation/Memory/TLSAllocator.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"

namespace
{
    const int kBatch = 64;

    size_t SizeFor(int i) { return size_t(16 + (i * 40) % 1000); }

    // Gives a benchmark thread its temporary stack for the run, as ThreadMain would.
    class ThreadStackScope
    {
    public:
        ThreadStackScope()
        {
            MemoryManager& manager = GetMemoryManager();
            m_Owned = !manager.GetThreadTempAllocator()->IsAssigned();
            if (m_Owned)
                manager.ThreadInitialize(0);
        }
        ~ThreadStackScope()
        {
            if (m_Owned && !CurrentThread::IsMainThread())
                GetMemoryManager().ThreadCleanup();
        }

    private:
        bool m_Owned;
    };

    void BM_LabelAllocateFree(benchmark::State& state)
    {
        MemoryLabel label = MemoryLabel(state.range(0));
        void* blocks[kBatch];
        for (auto _ : state)
        {
            for (int i = 0; i < kBatch; ++i)
                blocks[i] = AllocateWithLabel(SizeFor(i), 16, label, kAllocateOptionNone, __FILE__, __LINE__);
            benchmark::DoNotOptimize(blocks);
            for (int i = kBatch - 1; i >= 0; --i)
                FreeWithLabel(blocks[i], label);
        }
        state.SetLabel(GetMemoryLabelName(label));
        state.SetItemsProcessed(state.iterations() * kBatch);
    }
    BENCHMARK(BM_LabelAllocateFree)->Arg(kMemDefault)->Arg(kMemNewDelete)->Arg(kMemTexture)->Arg(kMemTempJobAlloc)->Threads(1)->Threads(8)->UseRealTime();

    void BM_MallocFree(benchmark::State& state)
    {
        void* blocks[kBatch];
        for (auto _ : state)
        {
            for (int i = 0; i < kBatch; ++i)
                blocks[i] = malloc(SizeFor(i));
            benchmark::DoNotOptimize(blocks);
            for (int i = kBatch - 1; i >= 0; --i)
                free(blocks[i]);
        }
        state.SetItemsProcessed(state.iterations() * kBatch);
    }
    BENCHMARK(BM_MallocFree)->Threads(1)->Threads(8)->UseRealTime();

    void BM_TempAllocLastInFirstOut(benchmark::State& state)
    {
        ThreadStackScope scope;
        void* blocks[kBatch];
        for (auto _ : state)
        {
            for (int i = 0; i < kBatch; ++i)
                blocks[i] = AllocateWithLabel(SizeFor(i), 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
            benchmark::DoNotOptimize(blocks);
            for (int i = kBatch - 1; i >= 0; --i)
                FreeWithLabel(blocks[i], kMemTempAlloc);
        }
        state.SetItemsProcessed(state.iterations() * kBatch);
    }
    BENCHMARK(BM_TempAllocLastInFirstOut)->Threads(1)->Threads(8)->UseRealTime();

    void BM_NewDeleteExpression(benchmark::State& state)
    {
        for (auto _ : state)
        {
            int* value = new int(1);
            benchmark::DoNotOptimize(value);
            delete value;
        }
        state.SetItemsProcessed(state.iterations());
    }
    BENCHMARK(BM_NewDeleteExpression)->Threads(1)->Threads(8)->UseRealTime();
}
