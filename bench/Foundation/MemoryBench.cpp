// Allocation cost per label, the global operators and the per-thread temporary stack, each
// against glibc malloc + free doing the same work in the same run. Every iteration times one
// batch of ours and one batch of the peer back to back on the same thread; the counter
// peer_ratio is the peer's time over ours (above 1: faster than malloc + free), once both sides
// allocated as many bytes.
#include <benchmark/benchmark.h>
#include <barrier>
#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>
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

    // The game's shape: 10,000 small blocks a round allocated and freed across 4 threads, each
    // thread freeing (interleaved with its own allocations) the blocks its neighbour made in the
    // round before. A coordinator times each round of ours and of malloc + free alternately, on
    // the same 4 threads.
    class FourThreadRounds
    {
    public:
        static const int kThreads = 4;
        static const int kPerThread = 2500;
        typedef void* (*AllocateFunction)(size_t);
        typedef void (*FreeFunction)(void*);

        FourThreadRounds() : m_Start(kThreads + 1), m_Done(kThreads + 1)
        {
            for (int t = 0; t < kThreads; ++t)
                m_Threads.emplace_back([this, t] { Work(t); });
        }
        ~FourThreadRounds()
        {
            m_Quit = true;
            m_Start.arrive_and_wait();
            for (std::thread& thread : m_Threads)
                thread.join();
        }
        // One round with the given functions; returns its seconds.
        double Round(AllocateFunction allocate, FreeFunction release, int side)
        {
            m_Allocate = allocate;
            m_Free = release;
            m_Side = side;
            const auto start = std::chrono::steady_clock::now();
            m_Start.arrive_and_wait();
            m_Done.arrive_and_wait();
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        // Frees what the last rounds of a side left.
        void Finish(FreeFunction release, int side)
        {
            for (auto& round : m_Blocks[side])
                for (auto& thread : round)
                    for (void*& block : thread)
                    {
                        release(block);
                        block = nullptr;
                    }
        }
        uint64_t Bytes(int side) const { return m_Bytes[side].load(); }

    private:
        void Work(int t)
        {
            ThreadStackScope scope;
            for (uint64_t round = 0;; ++round)
            {
                m_Start.arrive_and_wait();
                if (m_Quit)
                    return;
                const int side = m_Side;
                std::vector<void*>& mine = m_Blocks[side][m_Rounds[side] & 1][t];
                std::vector<void*>& neighbours = m_Blocks[side][(m_Rounds[side] + 1) & 1][(t + 1) % kThreads];
                uint64_t bytes = 0;
                for (int i = 0; i < kPerThread; ++i)
                {
                    m_Free(neighbours[i]);
                    neighbours[i] = nullptr;
                    mine[i] = m_Allocate(SizeFor(i));
                    bytes += mine[i] != nullptr ? SizeFor(i) : 0;
                }
                m_Bytes[side].fetch_add(bytes);
                m_Done.arrive_and_wait();
                if (t == 0)
                    ++m_Rounds[side];
                (void)round;
            }
        }

        std::barrier<> m_Start;
        std::barrier<> m_Done;
        std::vector<std::thread> m_Threads;
        AllocateFunction m_Allocate = nullptr;
        FreeFunction m_Free = nullptr;
        int m_Side = 0;
        bool m_Quit = false;
        uint64_t m_Rounds[2] = {0, 0};
        std::vector<void*> m_Blocks[2][2][kThreads] = {
            {{std::vector<void*>(kPerThread), std::vector<void*>(kPerThread), std::vector<void*>(kPerThread), std::vector<void*>(kPerThread)},
             {std::vector<void*>(kPerThread), std::vector<void*>(kPerThread), std::vector<void*>(kPerThread), std::vector<void*>(kPerThread)}},
            {{std::vector<void*>(kPerThread), std::vector<void*>(kPerThread), std::vector<void*>(kPerThread), std::vector<void*>(kPerThread)},
             {std::vector<void*>(kPerThread), std::vector<void*>(kPerThread), std::vector<void*>(kPerThread), std::vector<void*>(kPerThread)}}};
        std::atomic<uint64_t> m_Bytes[2] = {0, 0};
    };

    void* AllocateDefault(size_t size) { return AllocateWithLabel(size, 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__); }
    void FreeDefault(void* ptr) { FreeWithLabel(ptr, kMemDefault); }

    void BM_SmallBlocksAcrossFourThreads(benchmark::State& state)
    {
        FourThreadRounds rounds;
        double oursSeconds = 0.0, peerSeconds = 0.0;
        for (auto _ : state)
        {
            const double ours = rounds.Round(AllocateDefault, FreeDefault, 0);
            peerSeconds += rounds.Round(malloc, free, 1);
            oursSeconds += ours;
            state.SetIterationTime(ours);
        }
        rounds.Finish(FreeDefault, 0);
        rounds.Finish(free, 1);
        const std::string mismatch = vexelbench::DifferentWork("bytes allocated", rounds.Bytes(0), rounds.Bytes(1));
        if (!mismatch.empty())
            state.SkipWithError(mismatch.c_str());
        else
            state.counters["peer_ratio"] = vexelbench::PeerRatio(peerSeconds, oursSeconds);
        state.SetItemsProcessed(state.iterations() * FourThreadRounds::kThreads * FourThreadRounds::kPerThread);
    }
    VEXEL_PEER_BENCHMARK(BM_SmallBlocksAcrossFourThreads)->UseManualTime();
}
