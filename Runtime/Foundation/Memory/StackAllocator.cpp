#include "Runtime/Foundation/Memory/StackAllocator.h"
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/HeapBlockHeader.h"
#include "Runtime/Foundation/Memory/LowLevelAllocator.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

// Each block records its thread's tag, so that a free on another thread is caught.
using AllocatorThreadLane::CurrentThreadTag;

StackAllocator::StackAllocator(size_t blockSize, MemoryLabel fallbackLabel, const char* name)
    : BaseAllocator(name), m_Block(nullptr), m_BlockSize(0), m_FallbackLabel(fallbackLabel),
      m_Last(nullptr), m_TopEnd(nullptr), m_BlockEnd(nullptr), m_TopEndFromBelow(false), m_OverflowInUse(0), m_OverflowPeak(0)
{
    char* block = static_cast<char*>(LowLevelAllocator::Malloc(blockSize));
    if (block != nullptr)
        SetBlock(block, blockSize);
}

StackAllocator::~StackAllocator()
{
    LowLevelAllocator::Free(m_Block.load(std::memory_order_relaxed), GetBlockSize());
}

void StackAllocator::SetBlock(char* block, size_t size)
{
    m_Block.store(block, std::memory_order_relaxed);
    m_BlockSize.store(size, std::memory_order_relaxed);
    m_BlockEnd = block + size;
    m_TopEnd = block;
    m_TopEndFromBelow = false;
    SetReserved(size);
}

void StackAllocator::PopFreedBelowTop()
{
    while (m_Last != nullptr && (HeaderOf(m_Last)->sizeAndFreed & 1))
        m_Last = HeaderOf(m_Last)->previous;
    m_TopEnd = m_Last != nullptr ? m_Last + (HeaderOf(m_Last)->sizeAndFreed >> 1) : m_Block.load(std::memory_order_relaxed);
    if (m_Last == nullptr)
        m_TopEndFromBelow = false;
}

BaseAllocator* StackAllocator::Fallback() const { return GetMemoryManager().GetAllocator(m_FallbackLabel); }

bool StackAllocator::BlockContains(const void* ptr) const
{
    const char* block = m_Block.load(std::memory_order_relaxed);
    const char* p = static_cast<const char*>(ptr);
    return block != nullptr && p >= block && p < block + m_BlockSize.load(std::memory_order_relaxed);
}

bool StackAllocator::InBlock(const void* ptr) const
{
    const char* block = m_Block.load(std::memory_order_relaxed);
    const char* p = static_cast<const char*>(ptr);
    return p >= block + kHeaderSize && p < block + GetBlockSize();
}

void* StackAllocator::Allocate(size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line)
{
    size_t align = HeapBlockHeader::NormalizeAlignment(alignment);
    char* block = m_Block.load(std::memory_order_relaxed);
    char* end = block + GetBlockSize();
    uintptr_t top = reinterpret_cast<uintptr_t>(TopEnd());
    uintptr_t start = (top + align - 1) & ~uintptr_t(align - 1);
    if (block != nullptr && size <= kMaxStackBlock && start < reinterpret_cast<uintptr_t>(end))
    {
        size_t headerRoom = (align - 1 + kHeaderSize) & ~(align - 1);
        size_t needed = (size + align - 1 + headerRoom) & ~(align - 1);
        if (size_t(reinterpret_cast<uintptr_t>(end) - start) >= needed)
        {
            char* user = reinterpret_cast<char*>(start) + headerRoom;
            if (reinterpret_cast<uintptr_t>(HeaderOf(user)) != ((top + 15) & ~uintptr_t(15)))
                m_TopEndFromBelow = true;
            WriteHeader(user, m_Last, size);
            m_Last = user;
            m_TopEnd = user + size;
            AddLive(size);
            return user;
        }
    }

    BaseAllocator* fallback = Fallback();
    if (fallback == nullptr)
        return nullptr;
    void* ptr = fallback->Allocate(size, int(align), label, options, file, line);
    if (ptr == nullptr)
        return nullptr;
    m_OverflowInUse += fallback->GetPtrSize(ptr);
    if (m_OverflowInUse > m_OverflowPeak)
        m_OverflowPeak = m_OverflowInUse;
    return ptr;
}

bool StackAllocator::TryDeallocate(void* ptr)
{
    if (ptr == nullptr)
        return true;
    if (ptr == m_Last || (m_Last != nullptr && InBlock(ptr)))
    {
        Header* header = HeaderOf(ptr);
        if (header->threadTag != CurrentThreadTag())
        {
            // The owning thread may be using its stack right now: touching it would race.
            EmitLogMessage("A TempAlloc block was freed on a thread other than the one that allocated it; the block is not released",
                           0, __FILE__, __LINE__, kLogModeError, 0, 0, 0);
            return true;
        }
        if (header->sizeAndFreed & 1)
        {
            EmitLogMessage("A TempAlloc block was freed twice", 0, __FILE__, __LINE__, kLogModeError, 0, 0, 0);
            return true;
        }
        MarkFreed(header);
        if (ptr == m_Last)
            PopFreed();
        return true;
    }

    BaseAllocator* fallback = Fallback();
    if (fallback == nullptr || !fallback->Contains(ptr))
        return false;
    size_t size = fallback->GetPtrSize(ptr);
    m_OverflowInUse -= size < m_OverflowInUse ? size : m_OverflowInUse;
    fallback->Deallocate(ptr);
    return true;
}

bool StackAllocator::Contains(const void* ptr)
{
    if (ptr != nullptr && (ptr == m_Last || (m_Last != nullptr && InBlock(ptr))))
        return true;
    BaseAllocator* fallback = Fallback();
    return fallback != nullptr && fallback->Contains(ptr);
}

size_t StackAllocator::GetPtrSize(const void* ptr)
{
    if (ptr == m_Last || (m_Last != nullptr && InBlock(ptr)))
        return HeaderOf(ptr)->sizeAndFreed >> 1;
    BaseAllocator* fallback = Fallback();
    return fallback != nullptr ? fallback->GetPtrSize(ptr) : 0;
}

void* StackAllocator::Reallocate(void* ptr, size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line)
{
    if (ptr == nullptr)
        return Allocate(size, alignment, label, options, file, line);
    size_t align = HeapBlockHeader::NormalizeAlignment(alignment);

    bool stackBlock = ptr == m_Last || (m_Last != nullptr && InBlock(ptr));
    if (!stackBlock)
    {
        BaseAllocator* fallback = Fallback();
        if (fallback == nullptr || !fallback->Contains(ptr))
        {
            EmitLogMessage("TempAlloc reallocation of a block that this thread's temporary allocator does not own",
                           0, __FILE__, __LINE__, kLogModeError, 0, 0, 0);
            return nullptr;
        }
        size_t oldSize = fallback->GetPtrSize(ptr);
        void* moved = fallback->Reallocate(ptr, size, int(align), label, options, file, line);
        if (moved != nullptr)
        {
            m_OverflowInUse += fallback->GetPtrSize(moved);
            m_OverflowInUse -= oldSize < m_OverflowInUse ? oldSize : m_OverflowInUse;
            if (m_OverflowInUse > m_OverflowPeak)
                m_OverflowPeak = m_OverflowInUse;
        }
        return moved;
    }

    Header* header = HeaderOf(ptr);
    if (header->threadTag != CurrentThreadTag())
    {
        EmitLogMessage("A TempAlloc block was reallocated on a thread other than the one that allocated it",
                       0, __FILE__, __LINE__, kLogModeError, 0, 0, 0);
        return nullptr;
    }
    size_t oldSize = header->sizeAndFreed >> 1;
    bool aligned = (reinterpret_cast<uintptr_t>(ptr) & (align - 1)) == 0;
    char* end = m_Block.load(std::memory_order_relaxed) + GetBlockSize();
    uintptr_t alignedTop = (reinterpret_cast<uintptr_t>(TopEnd()) + align - 1) & ~uintptr_t(align - 1);
    size_t freeAbove = alignedTop < reinterpret_cast<uintptr_t>(end) ? size_t(reinterpret_cast<uintptr_t>(end) - alignedTop) : 0;
    if (aligned && (ptr == m_Last || size <= oldSize) && oldSize + freeAbove > size && size <= kMaxStackBlock)
    {
        header->sizeAndFreed = (uint32_t(size) << 1) | (header->sizeAndFreed & 1);
        if (ptr == m_Last)
            m_TopEnd = static_cast<char*>(ptr) + size;
        else if (size < oldSize)
            m_TopEndFromBelow = true;
        ResizeLive(oldSize, size);
        return ptr;
    }
    void* moved = Allocate(size, int(align), label, options, file, line);
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, ptr, oldSize < size ? oldSize : size);
    TryDeallocate(ptr);
    return moved;
}

void StackAllocator::FrameMaintenance(bool)
{
    if (m_Last != nullptr || m_OverflowInUse != 0 || m_OverflowPeak == 0)
        return;
    size_t oldSize = GetBlockSize();
    size_t target = oldSize + m_OverflowPeak;
    const size_t kMiB = 1024 * 1024;
    size_t newSize = 1;
    while (newSize < target)
        newSize = newSize <= kMiB ? newSize * 2 : newSize + kMiB;
    // The new block is obtained first, so that a refusal leaves the old one in service.
    char* block = static_cast<char*>(LowLevelAllocator::Malloc(newSize));
    if (block == nullptr)
        return;
    LowLevelAllocator::Free(m_Block.load(std::memory_order_relaxed), oldSize);
    SetBlock(block, newSize);
    m_OverflowInUse = 0;
    m_OverflowPeak = 0;
}

bool StackAllocator::SetBlockSize(size_t size)
{
    if (m_Last != nullptr)
    {
        EmitLogMessage("The temporary allocator cannot be resized while it holds blocks", 0, __FILE__, __LINE__, kLogModeError, 0, 0, 0);
        return false;
    }
    char* old = m_Block.load(std::memory_order_relaxed);
    char* block = static_cast<char*>(LowLevelAllocator::Realloc(old, size, GetBlockSize()));
    if (block == nullptr)
        return false;
    SetBlock(block, size);
    return true;
}
