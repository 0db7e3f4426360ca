// Eight threads allocate, reallocate and free under several labels (some blocks freed under
// another label than their own, through the ownership search) while one more thread asks who
// owns the blocks that are live at that moment. Every answer is checked.
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

namespace
{
    const int kWorkers = 8;
    const int kSlotsPerWorker = 32;
    const int kOperationsPerWorker = 100000;

    // A worker's live block, shown to the checker. The checker pins a shown block while it asks,
    // so that the worker cannot free it in the meantime.
    enum SlotState { kEmpty, kShown, kPinned };
    struct Slot
    {
        std::atomic<int> state{kEmpty};
        unsigned char* ptr = nullptr;
        size_t size = 0;
        MemoryLabel label = kMemDefault;
        unsigned char pattern = 0;
    };

    struct Failures
    {
        std::atomic<int> count{0};
        std::mutex mutex;
        std::string first;
        void Add(const std::string& what)
        {
            if (count.fetch_add(1) == 0)
            {
                std::lock_guard<std::mutex> lock(mutex);
                first = what;
            }
        }
    };

    const MemoryLabel kLabels[] = {kMemDefault, kMemTexture, kMemBaseObject, kMemNewDelete, kMemTempJobAlloc, kMemString};

    bool Intact(const Slot& slot)
    {
        for (size_t i = 0; i < slot.size; ++i)
            if (slot.ptr[i] != slot.pattern)
                return false;
        return true;
    }
}

TEST(AllocatorStress, OwnershipAnswersStayRightWhileEightThreadsAllocate)
{
    MemoryManager& manager = GetMemoryManager();
    ASSERT_TRUE(manager.IsInitialized());
    static Slot slots[kWorkers][kSlotsPerWorker];
    Failures failures;
    std::atomic<int> running{kWorkers};
    std::atomic<long> answers{0};

    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            manager.ThreadInitialize(0);
            uint32_t random = 0x9E3779B9u * uint32_t(w + 1);
            for (int op = 0; op < kOperationsPerWorker; ++op)
            {
                random = random * 1664525u + 1013904223u;
                Slot& slot = slots[w][(random >> 8) % kSlotsPerWorker];
                int state = slot.state.load(std::memory_order_acquire);
                if (state == kEmpty)
                {
                    slot.label = kLabels[(random >> 20) % (sizeof(kLabels) / sizeof(kLabels[0]))];
                    slot.size = 16 + (random >> 4) % 600;
                    slot.pattern = uint8_t(random >> 24) | 1;
                    slot.ptr = static_cast<unsigned char*>(AllocateWithLabel(slot.size, 16, slot.label, kAllocateOptionNone, __FILE__, __LINE__));
                    if (slot.ptr == nullptr)
                    {
                        failures.Add("allocation failed");
                        continue;
                    }
                    memset(slot.ptr, slot.pattern, slot.size);
                    slot.state.store(kShown, std::memory_order_release);
                }
                else if (state == kShown && slot.state.compare_exchange_strong(state, kEmpty, std::memory_order_acquire))
                {
                    if (!Intact(slot))
                        failures.Add("a live block was overwritten");
                    switch ((random >> 12) % 4)
                    {
                    case 0:
                    {
                        // Grown or shrunk in place or moved, keeping the bytes it keeps.
                        size_t size = 16 + (random >> 3) % 900;
                        unsigned char* moved = static_cast<unsigned char*>(ReallocateWithLabel(slot.ptr, size, 16, slot.label, kAllocateOptionNone, __FILE__, __LINE__));
                        for (size_t i = 0; moved != nullptr && i < (size < slot.size ? size : slot.size); ++i)
                            if (moved[i] != slot.pattern)
                            {
                                failures.Add("reallocation lost bytes");
                                break;
                            }
                        slot.ptr = moved;
                        slot.size = size;
                        memset(slot.ptr, slot.pattern, slot.size);
                        slot.state.store(kShown, std::memory_order_release);
                        break;
                    }
                    case 1:
                        // Freed under another regular label: found by the ownership search.
                        FreeWithLabel(slot.ptr, slot.label == kMemTempJobAlloc ? kMemTempJobAlloc : (slot.label == kMemTexture ? kMemDefault : kMemTexture));
                        break;
                    default:
                        FreeWithLabel(slot.ptr, slot.label);
                        break;
                    }
                }
                // The thread's own temporary stack, for traffic of every kind at once.
                void* temp = AllocateWithLabel(32 + op % 200, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
                FreeWithLabel(temp, kMemTempAlloc);
            }
            for (Slot& slot : slots[w])
            {
                int state = kShown;
                while (!slot.state.compare_exchange_weak(state, kEmpty, std::memory_order_acquire))
                {
                    if (state == kEmpty)
                        break;
                    state = kShown;
                }
                if (state == kShown)
                    FreeWithLabel(slot.ptr, slot.label);
            }
            manager.ThreadCleanup();
            running.fetch_sub(1);
        });

    std::thread checker([&] {
        uint32_t random = 12345;
        while (running.load() > 0)
        {
            random = random * 1664525u + 1013904223u;
            Slot& slot = slots[(random >> 4) % kWorkers][(random >> 12) % kSlotsPerWorker];
            int state = kShown;
            if (!slot.state.compare_exchange_strong(state, kPinned, std::memory_order_acquire))
                continue;
            BaseAllocator* expected = manager.GetAllocator(slot.label);
            BaseAllocator* owner = manager.GetAllocatorContainingPtr(slot.ptr);
            if (owner != expected)
                failures.Add(std::string("owner of a ") + GetMemoryLabelName(slot.label) + " block: " + (owner != nullptr ? owner->GetName() : "none"));
            else if (!expected->Contains(slot.ptr))
                failures.Add(std::string("Contains is false for a live ") + GetMemoryLabelName(slot.label) + " block");
            else if (expected->GetPtrSize(slot.ptr) < slot.size)
                failures.Add(std::string("GetPtrSize too small for a ") + GetMemoryLabelName(slot.label) + " block");
            // A pointer into the middle of a heap block starts no block of any allocator.
            if (slot.label != kMemTempJobAlloc && slot.size > 32 && manager.GetAllocatorContainingPtr(slot.ptr + 32) != nullptr)
                failures.Add(std::string("an interior pointer of a ") + GetMemoryLabelName(slot.label) + " block has an owner");
            if (!Intact(slot))
                failures.Add("a pinned block was overwritten");
            answers.fetch_add(1);
            slot.state.store(kShown, std::memory_order_release);
        }
    });

    for (std::thread& worker : workers)
        worker.join();
    checker.join();
    EXPECT_EQ(failures.count.load(), 0) << failures.first;
    EXPECT_GT(answers.load(), 0);
}

namespace
{
    // A ring of blocks handed from one thread to the next, one producer and one consumer.
    struct Handoff
    {
        static const uint32_t kCapacity = 1024;
        struct Entry
        {
            void* ptr;
            MemoryLabel label;
        };
        Entry entries[kCapacity];
        std::atomic<uint32_t> head{0};
        std::atomic<uint32_t> tail{0};
        bool Push(const Entry& entry)
        {
            const uint32_t t = tail.load(std::memory_order_relaxed);
            if (t - head.load(std::memory_order_acquire) == kCapacity)
                return false;
            entries[t % kCapacity] = entry;
            tail.store(t + 1, std::memory_order_release);
            return true;
        }
        bool Pop(Entry& entry)
        {
            const uint32_t h = head.load(std::memory_order_relaxed);
            if (h == tail.load(std::memory_order_acquire))
                return false;
            entry = entries[h % kCapacity];
            head.store(h + 1, std::memory_order_release);
            return true;
        }
    };
}

TEST(AllocatorStress, EveryLabelsCountsReturnAfterAMillionBlocksFreedOnOtherThreads)
{
    MemoryManager& manager = GetMemoryManager();
    const int kThreads = 8;
    const int kPerThread = 1000000 / kThreads;
    const MemoryLabel labels[] = {kMemDefault, kMemString, kMemTexture, kMemVertexData, kMemBaseObject, kMemProfiler,
                                  kMemNewDelete, kMemTempJobAlloc, kMemSTL};
    // The counts of every allocator behind these labels (TempJobAlloc's and new/delete's keep none).
    std::vector<BaseAllocator*> counted;
    for (MemoryLabel label : labels)
    {
        if (label == kMemTempJobAlloc || label == kMemNewDelete)
            continue;
        BaseAllocator* allocator = manager.GetAllocator(label);
        bool seen = false;
        for (BaseAllocator* other : counted)
            seen = seen || other == allocator;
        if (!seen)
            counted.push_back(allocator);
    }
    std::vector<int32_t> liveBefore;
    std::vector<size_t> usedBefore;
    for (BaseAllocator* allocator : counted)
    {
        liveBefore.push_back(allocator->GetNumberOfAllocations());
        usedBefore.push_back(allocator->GetAllocatedMemorySize());
    }

    static Handoff rings[kThreads];
    std::atomic<int> producing{kThreads};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            manager.ThreadInitialize(0);
            Handoff& out = rings[t];
            Handoff& in = rings[(t + kThreads - 1) % kThreads];
            auto freeSome = [&](int most) {
                Handoff::Entry entry;
                for (int i = 0; i < most && in.Pop(entry); ++i)
                {
                    // The block carries its label in its first byte: it arrived whole.
                    if (*static_cast<unsigned char*>(entry.ptr) != uint8_t(entry.label))
                        failures.fetch_add(1);
                    FreeWithLabel(entry.ptr, entry.label);
                }
            };
            uint32_t random = 0x2545F491u * uint32_t(t + 1);
            for (int i = 0; i < kPerThread; ++i)
            {
                random = random * 1664525u + 1013904223u;
                const MemoryLabel label = labels[(random >> 24) % (sizeof(labels) / sizeof(labels[0]))];
                // Mostly small blocks, every 64th beyond the small-block heap.
                const size_t size = (random & 63) == 0 ? 9000 + (random >> 8) % 4000 : 1 + (random >> 8) % 600;
                void* block = AllocateWithLabel(size, 16, label, kAllocateOptionNone, __FILE__, __LINE__);
                if (block == nullptr)
                {
                    failures.fetch_add(1);
                    continue;
                }
                *static_cast<unsigned char*>(block) = uint8_t(label);
                while (!out.Push({block, label}))
                    freeSome(64);
                freeSome(2);
            }
            producing.fetch_sub(1);
            while (producing.load() > 0 || in.head.load() != in.tail.load())
                freeSome(1 << 30);
            manager.ThreadCleanup();
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    for (size_t i = 0; i < counted.size(); ++i)
    {
        EXPECT_EQ(counted[i]->GetNumberOfAllocations(), liveBefore[i]) << counted[i]->GetName();
        EXPECT_EQ(counted[i]->GetAllocatedMemorySize(), usedBefore[i]) << counted[i]->GetName();
    }
}
