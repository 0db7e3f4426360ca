#include "Runtime/Graphics/JobRanges.h"
#include <algorithm>
#include "Runtime/Foundation/Jobs/JobSystem.h"

uint32_t CalculateJobRangeCount(uint64_t items, uint64_t minimumPerRange, uint32_t workerCount)
{
    if (workerCount == 0)
        return 1;
    const uint64_t minimum = std::max<uint64_t>(minimumPerRange, 1);
    const uint64_t byMinimum = (items + minimum - 1) / minimum;
    const uint64_t byWorkers = 2 * uint64_t(workerCount) + 2;
    return uint32_t(std::min<uint64_t>(std::min(byWorkers, byMinimum), kMaxJobRanges));
}

uint32_t CalculateJobRangeCount(uint64_t items, uint64_t minimumPerRange)
{
    return CalculateJobRangeCount(items, minimumPerRange, GetJobWorkerCount());
}

uint32_t FillJobRanges(JobRange* ranges, uint64_t items, uint32_t rangeCount)
{
    if (rangeCount == 0 || items == 0)
        return 0;
    const uint64_t per = (items + rangeCount - 1) / rangeCount;
    const uint64_t count = (items + per - 1) / per;
    for (uint64_t i = 0; i < count; ++i)
        ranges[i] = JobRange{i * per, i + 1 < count ? per : items - (count - 1) * per, count};
    return uint32_t(count);
}

uint32_t SplitIntoJobRanges(JobRange* ranges, uint64_t items, uint64_t minimumPerRange, uint32_t workerCount)
{
    return FillJobRanges(ranges, items, CalculateJobRangeCount(items, minimumPerRange, workerCount));
}

uint32_t SplitIntoJobRanges(JobRange* ranges, uint64_t items, uint64_t minimumPerRange)
{
    return SplitIntoJobRanges(ranges, items, minimumPerRange, GetJobWorkerCount());
}

AppendedJobRanges AppendBlockedJobRanges(BlockedJobRangeState& state, uint64_t items, std::vector<BlockedJobRange>& ranges,
                                         std::vector<int32_t>& lists)
{
    const AppendedJobRanges result{ranges.size(), 0};
    uint64_t placed = 0;
    // A capacity of 0 could never place an item; nothing is appended then.
    while (placed < items && state.capacity > 0)
    {
        if (state.currentBlock < 0 || state.usedInBlock >= state.capacity)
        {
            ++state.currentBlock;
            state.blocks.push_back(JobRangeBlock{ranges.size(), 0});
            state.usedInBlock = 0;
        }
        const uint64_t count = std::min(state.capacity - state.usedInBlock, items - placed);
        ranges.push_back(BlockedJobRange{placed, count});
        lists.push_back(int32_t(state.listCounter));
        ++state.blocks.back().rangeCount;
        state.usedInBlock += count;
        placed += count;
    }
    ++state.listCounter;
    return AppendedJobRanges{result.firstRange, ranges.size() - result.firstRange};
}
