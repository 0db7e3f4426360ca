// Cutting work into contiguous ranges for the job system: near-equal ranges sized to the worker
// count, and packing successive lists into blocks of a fixed item capacity.
#pragma once
#include <cstdint>
#include <vector>

constexpr uint32_t kMaxJobRanges = 16;

struct JobRange
{
    uint64_t start;
    uint64_t count;
    uint64_t rangeCount;  // the same in every record of one split
};

// min(2 x workers + 2, ceil(items / minimum), 16); 1 without workers.
uint32_t CalculateJobRangeCount(uint64_t items, uint64_t minimumPerRange, uint32_t workerCount);
uint32_t CalculateJobRangeCount(uint64_t items, uint64_t minimumPerRange);
// Ranges of ceil(items / rangeCount) items, the last one the rest. The count is recomputed from the
// range size, so no range is ever empty (5 items in 4 ranges give 2, 2, 1). Returns the records written.
uint32_t FillJobRanges(JobRange* ranges, uint64_t items, uint32_t rangeCount);
// `ranges` must hold kMaxJobRanges records; uses the job system's worker count.
uint32_t SplitIntoJobRanges(JobRange* ranges, uint64_t items, uint64_t minimumPerRange);
uint32_t SplitIntoJobRanges(JobRange* ranges, uint64_t items, uint64_t minimumPerRange, uint32_t workerCount);

struct BlockedJobRange
{
    uint64_t start;
    uint64_t count;
};

struct JobRangeBlock
{
    uint64_t firstRange;
    uint64_t rangeCount;
};

// Packs the items of successive lists into blocks of `capacity` items; a block may hold ranges of
// several lists. Start with currentBlock = -1 (no block yet) or an empty block list.
struct BlockedJobRangeState
{
    int64_t currentBlock = -1;
    uint64_t usedInBlock = 0;
    uint64_t listCounter = 0;
    uint64_t capacity = 0;
    std::vector<JobRangeBlock> blocks;
};

struct AppendedJobRanges
{
    uint64_t firstRange;
    uint64_t rangeCount;
};

AppendedJobRanges AppendBlockedJobRanges(BlockedJobRangeState& state, uint64_t items, std::vector<BlockedJobRange>& ranges,
                                         std::vector<int32_t>& lists);
