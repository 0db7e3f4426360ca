#include "Runtime/Foundation/Memory/ThreadsafeLinearAllocator.h"
#include <cstring>
#include <new>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/HeapBlockHeader.h"
#include "Runtime/Foundation/Memory/LowLevelAllocator.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

namespace
{
    // Live count of a block while it is being recycled: far below any count of allocations.
    const int32_t kRecycling = -0x40000000;
}

ThreadsafeLinearAllocator::ThreadsafeLinearAllocator(int blockSize, int maxBlocks, const char* name)
    : BaseAllocator(name), m_Blocks(nullptr), m_BlockTable(nullptr), m_LanesWithoutBlock(0), m_BlockCount(0), m_OverflowCount(0),
      m_BlockSize(blockSize), m_MaxBlocks(maxBlocks < 0 ? 0 : (maxBlocks > 256 ? 256 : maxBlocks)), m_FrameSlot(0)
{
    for (Lane& lane : m_Lanes)
    {
        lane.current.store(kNotYetAssigned);
        for (std::atomic<int32_t>& counter : lane.frameLive)
            counter.store(0);
    }
    for (std::atomic<int32_t>& base : m_FrameBase)
        base.store(0);
    m_BlockTable = LowLevelAllocator::Malloc(sizeof(Block) * (m_MaxBlocks > 0 ? m_MaxBlocks : 1) + alignof(Block));
    if (m_BlockTable == nullptr)
    {
        m_MaxBlocks = 0;
        return;
    }
    m_Blocks = reinterpret_cast<Block*>((reinterpret_cast<uintptr_t>(m_BlockTable) + alignof(Block) - 1) & ~uintptr_t(alignof(Block) - 1));
    for (int i = 0; i < m_MaxBlocks; ++i)
        new (&m_Blocks[i]) Block{{nullptr}, {0}, {0}, {0}, {-1}};
    // The first block, current for the constructing thread.
    Mutex::AutoLock lock(m_Mutex);
    SelectBlock(CurrentLane());
}

ThreadsafeLinearAllocator::~ThreadsafeLinearAllocator()
{
    Mutex::AutoLock lock(m_Mutex);
    int count = m_BlockCount.load();
    for (int i = 0; i < count; ++i)
        LowLevelAllocator::Free(m_Blocks[i].memory.load(), size_t(m_BlockSize));
    m_BlockCount.store(0);
    for (Lane& lane : m_Lanes)
        lane.current.store(kNoBlock);
    if (m_BlockTable != nullptr)
        LowLevelAllocator::Free(m_BlockTable, sizeof(Block) * m_MaxBlocks + alignof(Block));
    m_Blocks = nullptr;
    m_BlockTable = nullptr;
}

int ThreadsafeLinearAllocator::GetCurrentBlock() const
{
    int32_t current = m_Lanes[AllocatorThreadLane::CurrentLane()].current.load();
    return current < 0 ? -1 : current;
}

int ThreadsafeLinearAllocator::GetFrameLiveAllocations(int slot) const
{
    int total = 0;
    for (const Lane& lane : m_Lanes)
        total += lane.frameLive[slot & 3].load();
    return total - m_FrameBase[slot & 3].load();
}

bool ThreadsafeLinearAllocator::IsCurrentInAnyLane(int index) const { return m_Blocks[index].currentLane.load() >= 0; }

void ThreadsafeLinearAllocator::SetCurrent(Lane& lane, int32_t index)
{
    int32_t previous = lane.current.exchange(index);
    if (previous != index)
    {
        if (previous >= 0)
            m_Blocks[previous].currentLane.store(-1);
        if (index >= 0)
            m_Blocks[index].currentLane.store(int32_t(&lane - m_Lanes));
    }
    if (previous == kNoBlock && index != kNoBlock)
        m_LanesWithoutBlock.fetch_sub(1);
    else if (previous != kNoBlock && index == kNoBlock)
        m_LanesWithoutBlock.fetch_add(1);
}

bool ThreadsafeLinearAllocator::TryRecycle(int index, Lane& lane)
{
    Block& block = m_Blocks[index];
    int32_t idle = 0;
    // Taking the live count far negative first shuts out allocations that still hold an old
    // index of this block: they see a non-positive count and back off before touching the fill.
    if (!block.live.compare_exchange_strong(idle, kRecycling))
        return false;
    block.used.store(0);
    block.live.fetch_sub(kRecycling);
    SetCurrent(lane, index);
    return true;
}

bool ThreadsafeLinearAllocator::SelectBlock(Lane& lane)
{
    int count = m_BlockCount.load();
    for (int i = 0; i < count; ++i)
        if (m_Blocks[i].live.load() == 0 && !IsCurrentInAnyLane(i) && TryRecycle(i, lane))
            return true;
    if (count >= m_MaxBlocks)
        return false;
    char* memory = static_cast<char*>(LowLevelAllocator::Malloc(size_t(m_BlockSize)));
    if (memory == nullptr)
        return false;
    m_Blocks[count].memory.store(memory);
    m_Blocks[count].used.store(0);
    m_Blocks[count].live.store(0);
    m_BlockCount.fetch_add(1);
    SetCurrent(lane, count);
    return true;
}

void* ThreadsafeLinearAllocator::Allocate(size_t size, int alignment, MemoryLabel, uint32_t, const char*, int)
{
    size_t align = HeapBlockHeader::NormalizeAlignment(alignment);
    size_t needed = 0;
    if (__builtin_add_overflow(size, align + 15, &needed))
        return nullptr;

    unsigned laneIndex = AllocatorThreadLane::CurrentLane();
    Lane& lane = m_Lanes[laneIndex];
    char* region = nullptr;
    int index = -1;
    if (needed < size_t(m_BlockSize))
    {
        for (;;)
        {
            index = lane.current.load();
            if (index == kNotYetAssigned)
            {
                Mutex::AutoLock lock(m_Mutex);
                if (lane.current.load() == kNotYetAssigned && !SelectBlock(lane))
                    SetCurrent(lane, kNoBlock);
                continue;
            }
            if (index < 0)
                break;
            Block& block = m_Blocks[index];
            if (laneIndex != AllocatorThreadLane::kSharedLane)
            {
                // A lane of its own is the only writer of its current block's fill and pending
                // count: a block is current in one lane at most, and recycled by another only
                // when current in none.
                const int32_t used = block.used.load(std::memory_order_relaxed) + int32_t(needed);
                if (used <= m_BlockSize)
                {
                    block.used.store(used, std::memory_order_relaxed);
                    block.pending.store(block.pending.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
                    region = block.memory.load(std::memory_order_relaxed) + (used - int32_t(needed));
                    break;
                }
                // Full. When every allocation of it is freed already (the usual case for memory
                // that lives a frame at most), the lane starts the block over in place, without
                // the lock; otherwise it moves on.
                const bool empty = block.Outstanding() == 0;
                block.Publish();
                if (empty && TryRecycle(index, lane))
                    continue;
            }
            else
            {
                if (block.live.fetch_add(1) + 1 <= 0)
                {
                    // Being recycled right now: retry with a fresh current index.
                    block.live.fetch_sub(1);
                    continue;
                }
                const int32_t used = block.used.fetch_add(int32_t(needed)) + int32_t(needed);
                if (used <= m_BlockSize)
                {
                    region = block.memory.load(std::memory_order_relaxed) + (used - int32_t(needed));
                    break;
                }
                block.live.fetch_sub(1);
            }
            Mutex::AutoLock lock(m_Mutex);
            if (lane.current.load() == index && !SelectBlock(lane))
            {
                int32_t expected = index;
                if (lane.current.compare_exchange_strong(expected, kNoBlock))
                {
                    m_Blocks[index].currentLane.store(-1);
                    m_LanesWithoutBlock.fetch_add(1);
                    index = -1;
                    break;
                }
            }
        }
    }

    uint64_t word = 0;
    char* user = nullptr;
    if (region == nullptr)
    {
        // An overflow block starts exactly one alignment before the user pointer, so that the
        // ownership test can find the TempOverflow block from the pointer alone.
        size_t overflowSize = 0;
        if (align > 0x400000 || __builtin_add_overflow(size, align, &overflowSize))
            return nullptr;
        m_OverflowCount.fetch_add(1);
        region = static_cast<char*>(AllocateWithLabel(overflowSize, int(align), kMemTempOverflow, kAllocateOptionNone, __FILE__, __LINE__));
        if (region == nullptr)
        {
            m_OverflowCount.fetch_sub(1);
            return nullptr;
        }
        word = kOverflowBit;
        user = region + align;
    }
    else
    {
        word = uint64_t(index);
        user = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(region) + align + 15) & ~uintptr_t(align - 1));
    }

    int slot = m_FrameSlot.load(std::memory_order_relaxed);
    word |= uint64_t(user - region) << 9;
    word |= kLiveMagic << 32;
    word |= uint64_t(slot) << 60;
    AllocationHeader* header = HeaderOf(user);
    header->size = size;
    header->word = word;
    AllocatorThreadLane::Add(lane.frameLive[slot], 1, laneIndex);
    return user;
}

void ThreadsafeLinearAllocator::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    AllocationHeader* header = HeaderOf(ptr);
    uint64_t word = header->word;
    if (((word >> 32) & 0xFFFFFFF) != kLiveMagic)
    {
        EmitLogMessage("Invalid memory pointer was detected in ThreadsafeLinearAllocator::Deallocate!", 0, __FILE__, __LINE__, kLogModeError, 0, 0, 0);
        return;
    }
    header->word = (word & ~(uint64_t(0xFFFFFFF) << 32)) | (kFreedMagic << 32);
    unsigned laneIndex = AllocatorThreadLane::CurrentLane();
    AllocatorThreadLane::Add(m_Lanes[laneIndex].frameLive[(word >> 60) & 3], -1, laneIndex);

    if (word & kOverflowBit)
    {
        size_t offset = size_t((word >> 9) & 0x7FFFFF);
        FreeWithLabel(static_cast<char*>(ptr) - offset, kMemTempOverflow);
        m_OverflowCount.fetch_sub(1);
        return;
    }
    int index = int(word & 0xFF);
    Block& block = m_Blocks[index];
    if (laneIndex != AllocatorThreadLane::kSharedLane && block.currentLane.load(std::memory_order_relaxed) == int32_t(laneIndex))
    {
        // The lane's own current block: every allocation still in it was counted in the lane's
        // pending count (older ones were all freed before the block became current), so the
        // free takes one from there without an atomic read-modify-write. A block that empties
        // starts over in place, so that the next allocations reuse memory still in the cache.
        const int32_t pending = block.pending.load(std::memory_order_relaxed) - 1;
        block.pending.store(pending, std::memory_order_relaxed);
        if (pending + block.live.load() == 0)
            StartOver(index, int(laneIndex));
        return;
    }
    if (block.live.fetch_sub(1) - 1 == 0 && m_LanesWithoutBlock.load() > 0)
    {
        // The emptied block goes to a lane without one: the freeing thread's own if it is such.
        Mutex::AutoLock lock(m_Mutex);
        Lane* target = nullptr;
        if (CurrentLane().current.load() == kNoBlock)
            target = &CurrentLane();
        for (int i = 0; target == nullptr && i < AllocatorThreadLane::kLaneCount; ++i)
            if (m_Lanes[i].current.load() == kNoBlock)
                target = &m_Lanes[i];
        if (target != nullptr && !IsCurrentInAnyLane(index))
            TryRecycle(index, *target);
    }
}

void ThreadsafeLinearAllocator::StartOver(int index, int lane)
{
    m_Blocks[index].Publish();
    TryRecycle(index, m_Lanes[lane]);
}

void* ThreadsafeLinearAllocator::Reallocate(void* ptr, size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line)
{
    if (ptr == nullptr)
        return Allocate(size, alignment, label, options, file, line);
    size_t align = HeapBlockHeader::NormalizeAlignment(alignment);
    size_t recorded = size_t(HeaderOf(ptr)->size);
    if (recorded >= size && (reinterpret_cast<uintptr_t>(ptr) & (align - 1)) == 0)
        return ptr;
    void* moved = Allocate(size, int(align), label, options, file, line);
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, ptr, recorded < size ? recorded : size);
    Deallocate(ptr);
    return moved;
}

bool ThreadsafeLinearAllocator::Contains(const void* ptr)
{
    const char* p = static_cast<const char*>(ptr);
    int count = m_BlockCount.load();
    for (int i = 0; i < count; ++i)
    {
        const char* memory = m_Blocks[i].memory.load();
        if (p >= memory && p < memory + m_BlockSize)
            return true;
    }
    if (m_OverflowCount.load() <= 0)
        return false;
    BaseAllocator* overflow = GetMemoryManager().GetAllocator(kMemTempOverflow);
    if (overflow == nullptr || overflow == this)
        return false;
    // An overflow block lies one (power of two) alignment before the user pointer; once the
    // TempOverflow allocator owns that block, the header inside it can be read and must agree.
    uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    for (uintptr_t align = 16; align <= 0x400000 && align <= address; align <<= 1)
    {
        if ((address & (align - 1)) != 0)
            break;
        const void* region = reinterpret_cast<const void*>(address - align);
        if (!overflow->Contains(region) || overflow->GetPtrSize(region) < align)
            continue;
        uint64_t word = HeaderOf(ptr)->word;
        return (word & kOverflowBit) != 0 && ((word >> 9) & 0x7FFFFF) == align && ((word >> 32) & 0xFFFFFFF) == kLiveMagic;
    }
    return false;
}

size_t ThreadsafeLinearAllocator::GetPtrSize(const void* ptr) { return size_t(HeaderOf(ptr)->size); }

size_t ThreadsafeLinearAllocator::GetAllocatedMemorySize() const
{
    size_t total = 0;
    int count = m_BlockCount.load();
    for (int i = 0; i < count; ++i)
        if (m_Blocks[i].Outstanding() > 0)
            total += size_t(m_Blocks[i].used.load());
    return total;
}

size_t ThreadsafeLinearAllocator::GetReservedMemorySize() const
{
    return size_t(m_BlockCount.load()) * size_t(m_BlockSize);
}

void ThreadsafeLinearAllocator::FrameMaintenance(bool cleanup)
{
    int slot = m_FrameSlot.load();
    int cleared = (slot + 3) & 3;
    m_FrameBase[cleared].fetch_add(GetFrameLiveAllocations(cleared));
    m_FrameSlot.store((slot + 1) & 3);
    if (!cleanup)
        return;
    int count = m_BlockCount.load();
    for (int i = 0; i < count; ++i)
    {
        if (m_Blocks[i].Outstanding() > 0)
        {
            EmitLogMessage("There are remaining Allocations on the JobTempAlloc. This is a leak, and will impact performance", 0, __FILE__, __LINE__, kLogModeError, 0, 0, 0);
            return;
        }
    }
}
