// Allocation cost per label, the global operators and the per-thread temporary stack, each
// against glibc malloc + free doing the same work in the same run. Every iteration times one
// batch of ours and one batch of the peer back to back on the same thread; the counter
// peer_ratio is the peer's time over ours (above 1: faster than malloc + free), once both sides
// allocated as many bytes.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <new>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Memory/StackAllocator.h"
#include "Runtime/Foundation/Memory/TLSAllocator.h"
#include "Platform/Darwin/MallocSize.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"
#include "bench/PeerComparison.h"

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

    // Runs ours and the peer alternately, one batch each per iteration, and reports the ratio once
    // both sides allocated the same bytes (each batch returns the bytes it was given). A batch is
    // opsPerBatch operations.
    template<class Ours, class Peer>
    void RunAgainstPeer(benchmark::State& state, Ours ours, Peer peer, int opsPerBatch = kBatch)
    {
        typedef std::chrono::steady_clock Clock;
        Clock::duration oursTime{0};
        Clock::duration peerTime{0};
        uint64_t oursBytes = 0, peerBytes = 0;
        for (auto _ : state)
        {
            Clock::time_point start = Clock::now();
            oursBytes += ours();
            Clock::time_point middle = Clock::now();
            peerBytes += peer();
            Clock::time_point end = Clock::now();
            oursTime += middle - start;
            peerTime += end - middle;
        }
        double peerSeconds = std::chrono::duration<double>(peerTime).count();
        double oursSeconds = std::chrono::duration<double>(oursTime).count();
        const std::string mismatch = vexelbench::DifferentWork("bytes allocated", oursBytes, peerBytes);
        if (!mismatch.empty())
            state.SkipWithError(mismatch.c_str());
        else
            state.counters["peer_ratio"] = benchmark::Counter(vexelbench::PeerRatio(peerSeconds, oursSeconds), benchmark::Counter::kAvgThreads);
        state.counters["ns_per_op"] = benchmark::Counter(oursSeconds * 1e9 / double(state.iterations() * opsPerBatch), benchmark::Counter::kAvgThreads);
        state.counters["malloc_ns_per_op"] = benchmark::Counter(peerSeconds * 1e9 / double(state.iterations() * opsPerBatch), benchmark::Counter::kAvgThreads);
        state.SetItemsProcessed(state.iterations() * opsPerBatch);
    }

    uint64_t MallocFreeBatch(void** blocks)
    {
        uint64_t bytes = 0;
        for (int i = 0; i < kBatch; ++i)
        {
            blocks[i] = malloc(SizeFor(i));
            bytes += blocks[i] != nullptr ? SizeFor(i) : 0;
        }
        benchmark::DoNotOptimize(blocks);
        for (int i = kBatch - 1; i >= 0; --i)
            free(blocks[i]);
        return bytes;
    }

    // Pairs cost a few nanoseconds each: a timed batch of them repeats the 64 sizes this often,
    // so that reading the clock stays a small part of either side's time.
    const int kPairRounds = 16;

    uint64_t MallocFreePairs()
    {
        uint64_t bytes = 0;
        for (int round = 0; round < kPairRounds; ++round)
            for (int i = 0; i < kBatch; ++i)
            {
                void* block = malloc(SizeFor(i));
                benchmark::DoNotOptimize(block);
                bytes += block != nullptr ? SizeFor(i) : 0;
                free(block);
            }
        return bytes;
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
                uint64_t bytes = 0;
                for (int i = 0; i < kBatch; ++i)
                {
                    blocks[i] = AllocateWithLabel(SizeFor(i), 16, label, kAllocateOptionNone, __FILE__, __LINE__);
                    bytes += blocks[i] != nullptr ? SizeFor(i) : 0;
                }
                benchmark::DoNotOptimize(blocks);
                for (int i = kBatch - 1; i >= 0; --i)
                    FreeWithLabel(blocks[i], label);
                return bytes;
            },
            [&] { return MallocFreeBatch(blocks); });
        state.SetLabel(GetMemoryLabelName(label));
    }
    VEXEL_PEER_BENCHMARK(BM_LabelAllocateFree)->Arg(kMemDefault)->Arg(kMemNewDelete)->Arg(kMemTexture)->Arg(kMemTempJobAlloc)->Arg(kMemTempAlloc)->Threads(1)->Threads(8)->UseRealTime();

    // One block allocated and freed at once, 64 times: the shape of a temporary string.
    void BM_LabelPair(benchmark::State& state)
    {
        ThreadStackScope scope;
        MemoryLabel label = MemoryLabel(state.range(0));
        RunAgainstPeer(
            state,
            [&] {
                uint64_t bytes = 0;
                for (int round = 0; round < kPairRounds; ++round)
                    for (int i = 0; i < kBatch; ++i)
                    {
                        void* block = AllocateWithLabel(SizeFor(i), 16, label, kAllocateOptionNone, __FILE__, __LINE__);
                        benchmark::DoNotOptimize(block);
                        bytes += block != nullptr ? SizeFor(i) : 0;
                        FreeWithLabel(block, label);
                    }
                return bytes;
            },
            [] { return MallocFreePairs(); }, kBatch * kPairRounds);
        state.SetLabel(GetMemoryLabelName(label));
    }
    VEXEL_PEER_BENCHMARK(BM_LabelPair)->Arg(kMemTempAlloc)->Arg(kMemDefault)->Threads(1)->UseRealTime();

    // The same with the label known at compile time, as engine code names it.
    void BM_TempAllocPair(benchmark::State& state)
    {
        ThreadStackScope scope;
        RunAgainstPeer(
            state,
            [] {
                uint64_t bytes = 0;
                for (int round = 0; round < kPairRounds; ++round)
                    for (int i = 0; i < kBatch; ++i)
                    {
                        void* block = AllocateWithLabel(SizeFor(i), 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
                        benchmark::DoNotOptimize(block);
                        bytes += block != nullptr ? SizeFor(i) : 0;
                        FreeWithLabel(block, kMemTempAlloc);
                    }
                return bytes;
            },
            [] { return MallocFreePairs(); }, kBatch * kPairRounds);
    }
    VEXEL_PEER_BENCHMARK(BM_TempAllocPair)->Threads(1)->UseRealTime();

    // The platform heap alone (on this machine a stand-in that heads each block so that the
    // block's size can be asked), which the NewDelete label and the global operators build on.
    void BM_PlatformHeap(benchmark::State& state)
    {
        void* blocks[kBatch];
        RunAgainstPeer(
            state,
            [&] {
                uint64_t bytes = 0;
                for (int i = 0; i < kBatch; ++i)
                    bytes += DarwinHeap::PosixMemalign(&blocks[i], 16, SizeFor(i)) == 0 ? SizeFor(i) : 0;
                benchmark::DoNotOptimize(blocks);
                for (int i = kBatch - 1; i >= 0; --i)
                    DarwinHeap::Free(blocks[i]);
                return bytes;
            },
            [&] { return MallocFreeBatch(blocks); });
    }
    VEXEL_PEER_BENCHMARK(BM_PlatformHeap)->Threads(1)->UseRealTime();

    // The replaced global operators, as plain new and delete expressions reach them.
    void BM_GlobalOperatorNewDelete(benchmark::State& state)
    {
        void* blocks[kBatch];
        RunAgainstPeer(
            state,
            [&] {
                uint64_t bytes = 0;
                for (int i = 0; i < kBatch; ++i)
                {
                    blocks[i] = ::operator new(SizeFor(i));
                    bytes += blocks[i] != nullptr ? SizeFor(i) : 0;
                }
                benchmark::DoNotOptimize(blocks);
                for (int i = kBatch - 1; i >= 0; --i)
                    ::operator delete(blocks[i]);
                return bytes;
            },
            [&] { return MallocFreeBatch(blocks); });
    }
    VEXEL_PEER_BENCHMARK(BM_GlobalOperatorNewDelete)->Threads(1)->Threads(8)->UseRealTime();
}
