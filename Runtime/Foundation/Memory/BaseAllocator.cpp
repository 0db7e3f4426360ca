#include "Runtime/Foundation/Memory/BaseAllocator.h"

BaseAllocator::BaseAllocator(const char* name) : m_Name(name) {}

BaseAllocator::~BaseAllocator() {}

bool BaseAllocator::TryDeallocate(void* ptr)
{
    if (!Contains(ptr))
        return false;
    Deallocate(ptr);
    return true;
}

void BaseAllocator::AddLiveBlock(size_t used, size_t bookKeeping)
{
    m_NumAllocations.store(m_NumAllocations.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    Add(m_BookKeepingBytes, ptrdiff_t(bookKeeping));
    AddUsed(ptrdiff_t(used));
}

void BaseAllocator::RemoveLiveBlock(size_t used, size_t bookKeeping)
{
    m_NumAllocations.store(m_NumAllocations.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
    Add(m_BookKeepingBytes, -ptrdiff_t(bookKeeping));
    AddUsed(-ptrdiff_t(used));
}

void BaseAllocator::AddUsed(ptrdiff_t delta)
{
    Add(m_UsedBytes, delta);
    size_t used = m_UsedBytes.load(std::memory_order_relaxed);
    if (used > m_PeakUsedBytes.load(std::memory_order_relaxed))
        m_PeakUsedBytes.store(used, std::memory_order_relaxed);
}
