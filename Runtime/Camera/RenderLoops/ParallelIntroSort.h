// The one sort of the render passes: an introsort on the calling thread that hands
// sides of 32 elements or more to up to four jobs. Insertion sort below 32 elements, median of
// nine above 64, and a heap sort once the depth budget (n, times 3/4 per split) is spent.
#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

constexpr int kMaxSortJobs = 4;
constexpr ptrdiff_t kSortInsertionThreshold = 32;
constexpr ptrdiff_t kSortNinetherThreshold = 64;

// clamp(floor(log2(n)) - 5, 0, 4): no job below 64 items, four from 512.
inline int32_t SortJobSlotLimit(size_t count)
{
    int32_t log2 = -1;
    for (size_t n = count; n != 0; n >>= 1)
        ++log2;
    return std::clamp(log2 - 5, 0, kMaxSortJobs);
}

template<class T, class Less>
struct ParallelSortContext
{
    struct Slot
    {
        ParallelSortContext* context;
        T* first;
        T* last;
        int64_t budget;
        JobSyncPoint fence;
    };

    explicit ParallelSortContext(const Less& order) : less(order) {}

    Less less;
    Slot slots[kMaxSortJobs] = {};
    std::atomic<int32_t> claimed{-1};
    int32_t slotLimit = 0;
};

template<class T, class Less>
void IntroSortRange(ParallelSortContext<T, Less>& context, T* first, T* last, int64_t budget);

namespace SortDetail
{
template<class T, class Less>
T* Median3(T* a, T* b, T* c, const Less& less)
{
    if (less(*a, *b))
        return less(*b, *c) ? b : (less(*a, *c) ? c : a);
    return less(*a, *c) ? a : (less(*b, *c) ? c : b);
}

template<class T, class Less>
void InsertionSort(T* first, T* last, const Less& less)
{
    for (T* i = first + 1; i < last; ++i)
    {
        T value = *i;
        T* j = i;
        for (; j > first && less(value, *(j - 1)); --j)
            *j = *(j - 1);
        *j = value;
    }
}

template<class T, class Less>
void SubSortJob(void* userData)
{
    auto* slot = static_cast<typename ParallelSortContext<T, Less>::Slot*>(userData);
    IntroSortRange(*slot->context, slot->first, slot->last, slot->budget);
}

// A side of 32 elements or more goes to a free job slot; without one it is sorted here.
template<class T, class Less>
void SortSide(ParallelSortContext<T, Less>& context, T* first, T* last, int64_t budget)
{
    if (last - first >= kSortInsertionThreshold && context.slotLimit > 0)
    {
        const int32_t index = context.claimed.fetch_add(1, std::memory_order_acq_rel) + 1;
        if (index < context.slotLimit)
        {
            auto& slot = context.slots[index];
            slot.context = &context;
            slot.first = first;
            slot.last = last;
            slot.budget = budget;
            ScheduleJob(slot.fence, &SubSortJob<T, Less>, &slot);
            return;
        }
        context.claimed.store(context.slotLimit, std::memory_order_release);
    }
    IntroSortRange(context, first, last, budget);
}
}

template<class T, class Less>
void IntroSortRange(ParallelSortContext<T, Less>& context, T* first, T* last, int64_t budget)
{
    const Less& less = context.less;
    while (last - first >= kSortInsertionThreshold && budget > 0)
    {
        const ptrdiff_t n = last - first;
        T* back = last - 1;
        T* middle = first + n / 2;
        T* pivot;
        if (n > kSortNinetherThreshold)
        {
            const ptrdiff_t step = n / 8;
            pivot = SortDetail::Median3(SortDetail::Median3(first, first + step, first + 2 * step, less),
                                        SortDetail::Median3(middle - step, middle, middle + step, less),
                                        SortDetail::Median3(back - 2 * step, back - step, back, less), less);
        }
        else
            pivot = SortDetail::Median3(first, middle, back, less);
        std::swap(*pivot, *back);

        // Hoare partition around the value at the back, scanning from both ends.
        const T value = *back;
        T* i = first - 1;
        T* j = back;
        for (;;)
        {
            do
                ++i;
            while (less(*i, value));
            do
                --j;
            while (j > first && less(value, *j));
            if (i >= j)
                break;
            std::swap(*i, *j);
        }
        std::swap(*i, *back);

        budget = budget / 4 + budget / 2;
        T* leftLast = i;
        T* rightFirst = i + 1;
        if (leftLast - first < last - rightFirst)
        {
            SortDetail::SortSide(context, first, leftLast, budget);
            first = rightFirst;
        }
        else
        {
            SortDetail::SortSide(context, rightFirst, last, budget);
            last = leftLast;
        }
    }
    if (last - first >= kSortInsertionThreshold)
    {
        std::make_heap(first, last, less);
        std::sort_heap(first, last, less);
    }
    else if (last - first >= 2)
        SortDetail::InsertionSort(first, last, less);
}

namespace SortDetail
{
template<class T, class Less>
void FinishSortJob(void* userData)
{
    auto* context = static_cast<ParallelSortContext<T, Less>*>(userData);
    // A slot is only ever claimed by the caller or by the job of an earlier slot, so waiting in
    // slot order sees every fence that was set.
    for (auto& slot : context->slots)
        if (slot.fence.HasGroup())
            SyncFence(slot.fence);
    context->~ParallelSortContext<T, Less>();
    VEXEL_FREE(kMemTempJobAlloc, context);
}
}

// Sorts items in place; the order is final once outFence has been waited for.
template<class T, class Less>
void ParallelIntroSort(T* items, size_t count, const Less& less, JobSyncPoint& outFence)
{
    void* memory = VEXEL_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(ParallelSortContext<T, Less>), 16);
    if (memory == nullptr)
    {
        // No room for a context: sort here without jobs.
        ParallelSortContext<T, Less> local(less);
        IntroSortRange(local, items, items + count, int64_t(count));
        return;
    }
    auto* context = new (memory) ParallelSortContext<T, Less>(less);
    context->slotLimit = JobSystemExists() ? SortJobSlotLimit(count) : 0;
    IntroSortRange(*context, items, items + count, int64_t(count));
    if (JobSystemExists())
        ScheduleJob(outFence, &SortDetail::FinishSortJob<T, Less>, context);
    else
        SortDetail::FinishSortJob<T, Less>(context);
}
