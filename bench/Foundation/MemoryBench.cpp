// Allocation cost per label, the global operators and the per-thread temporary stack, each
// against glibc malloc + free doing the same work in the same run. Every iteration times one
// batch of ours and one batch of the peer back to back on the same thread; the counter
// ratio_vs_malloc is our time over the peer's (below 1: faster than malloc + free).
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <new>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Memory/StackAllocator.h"
#include "Runtime/Foundation/Memory/TLSAllocator.h"
#include "Platform/Darwin/MallocSize.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"

namespace
{
    const int kBatch = 64;

    // 16-271 bytes: the small requests that dominate an engine's heap traffic.
    size_t SizeFor(int i) { return size_t(16 + (i * 41) % 256); }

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

    // Runs ours and the peer alternately, one batch each per iteration, and reports the ratio.
    // A batch is opsPerBatch operations.
    template<class Ours, class Peer>
    void RunAgainstPeer(benchmark::State& state, Ours ours, Peer peer, int opsPerBatch = kBatch)
    {
        typedef std::chrono::steady_clock Clock;
        Clock::duration oursTime{0};
        Clock::duration peerTime{0};
        for (auto _ : state)
        {
            Clock::time_point start = Clock::now();
            ours();
            Clock::time_point middle = Clock::now();
            peer();
            Clock::time_point end = Clock::now();
            oursTime += middle - start;
            peerTime += end - middle;
        }
        double peerSeconds = std::chrono::duration<double>(peerTime).count();
        double oursSeconds = std::chrono::duration<double>(oursTime).count();
        state.counters["ratio_vs_malloc"] = benchmark::Counter(peerSeconds > 0 ? oursSeconds / peerSeconds : 0, benchmark::Counter::kAvgThreads);
        state.counters["ns_per_op"] = benchmark::Counter(oursSeconds * 1e9 / double(state.iterations() * opsPerBatch), benchmark::Counter::kAvgThreads);
        state.counters["malloc_ns_per_op"] = benchmark::Counter(peerSeconds * 1e9 / double(state.iterations() * opsPerBatch), benchmark::Counter::kAvgThreads);
        state.SetItemsProcessed(state.iterations() * opsPerBatch);
    }

    void MallocFreeBatch(void** blocks)
    {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = malloc(SizeFor(i));
        benchmark::DoNotOptimize(blocks);
        for (int i = kBatch - 1; i >= 0; --i)
            free(blocks[i]);
    }

    // Pairs cost a few nanoseconds each: a timed batch of them repeats the 64 sizes this often,
    // so that reading the clock stays a small part of either side's time.
    const int kPairRounds = 16;

    void MallocFreePairs()
    {
        for (int round = 0; round < kPairRounds; ++round)
            for (int i = 0; i < kBatch; ++i)
            {
                void* block = malloc(SizeFor(i));
                benchmark::DoNotOptimize(block);
                free(block);
            }
    }

    // A batch of 64 blocks under one label, freed last first.
    void BM_LabelAllocateFree(benchmark::State& state)
    {
        ThreadStackScope scope;
        MemoryLabel label = MemoryLabel(state.range(0));
        void* blocks[kBatch];
        RunAgainstPeer(
            state,
            [&] {
                for (int i = 0; i < kBatch; ++i)
                    blocks[i] = AllocateWithLabel(SizeFor(i), 16, label, kAllocateOptionNone, __FILE__, __LINE__);
                benchmark::DoNotOptimize(blocks);
                for (int i = kBatch - 1; i >= 0; --i)
                    FreeWithLabel(blocks[i], label);
            },
            [&] { MallocFreeBatch(blocks); });
        state.SetLabel(GetMemoryLabelName(label));
    }
    BENCHMARK(BM_LabelAllocateFree)->Arg(kMemDefault)->Arg(kMemNewDelete)->Arg(kMemTexture)->Arg(kMemTempJobAlloc)->Arg(kMemTempAlloc)->Threads(1)->Threads(8)->UseRealTime();

    // One block allocated and freed at once, 64 times: the shape of a temporary string.
    void BM_LabelPair(benchmark::State& state)
    {
        ThreadStackScope scope;
        MemoryLabel label = MemoryLabel(state.range(0));
        RunAgainstPeer(
            state,
            [&] {
                for (int round = 0; round < kPairRounds; ++round)
                    for (int i = 0; i < kBatch; ++i)
                    {
                        void* block = AllocateWithLabel(SizeFor(i), 16, label, kAllocateOptionNone, __FILE__, __LINE__);
                        benchmark::DoNotOptimize(block);
                        FreeWithLabel(block, label);
                    }
            },
            [] { MallocFreePairs(); }, kBatch * kPairRounds);
        state.SetLabel(GetMemoryLabelName(label));
    }
    BENCHMARK(BM_LabelPair)->Arg(kMemTempAlloc)->Arg(kMemDefault)->Threads(1)->UseRealTime();

    // The same with the label known at compile time, as engine code names it.
    void BM_TempAllocPair(benchmark::State& state)
    {
        ThreadStackScope scope;
        RunAgainstPeer(
            state,
            [] {
                for (int round = 0; round < kPairRounds; ++round)
                    for (int i = 0; i < kBatch; ++i)
                    {
                        void* block = AllocateWithLabel(SizeFor(i), 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
                        benchmark::DoNotOptimize(block);
                        FreeWithLabel(block, kMemTempAlloc);
                    }
            },
            [] { MallocFreePairs(); }, kBatch * kPairRounds);
    }
    BENCHMARK(BM_TempAllocPair)->Threads(1)->UseRealTime();

    // The platform heap alone (on this machine a stand-in that heads each block so that the
    // block's size can be asked), which the NewDelete label and the global operators build on.
    void BM_PlatformHeap(benchmark::State& state)
    {
        void* blocks[kBatch];
        RunAgainstPeer(
            state,
            [&] {
                for (int i = 0; i < kBatch; ++i)
                    DarwinHeap::PosixMemalign(&blocks[i], 16, SizeFor(i));
                benchmark::DoNotOptimize(blocks);
                for (int i = kBatch - 1; i >= 0; --i)
                    DarwinHeap::Free(blocks[i]);
            },
            [&] { MallocFreeBatch(blocks); });
    }
    BENCHMARK(BM_PlatformHeap)->Threads(1)->UseRealTime();

    // The replaced global operators, as plain new and delete expressions reach them.
    void BM_GlobalOperatorNewDelete(benchmark::State& state)
    {
        void* blocks[kBatch];
        RunAgainstPeer(
            state,
            [&] {
                for (int i = 0; i < kBatch; ++i)
                    blocks[i] = ::operator new(SizeFor(i));
                benchmark::DoNotOptimize(blocks);
                for (int i = kBatch - 1; i >= 0; --i)
                    ::operator delete(blocks[i]);
            },
            [&] { MallocFreeBatch(blocks); });
    }
    BENCHMARK(BM_GlobalOperatorNewDelete)->Threads(1)->Threads(8)->UseRealTime();
}
