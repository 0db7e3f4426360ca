#include "Runtime/Foundation/Memory/IphoneNewLabelAllocator.h"
#include <cstring>
#include "Platform/Darwin/MallocSize.h"

IphoneNewLabelAllocator::IphoneNewLabelAllocator(const char* name) : BaseAllocator(name) {}

IphoneNewLabelAllocator::~IphoneNewLabelAllocator() {}

void* IphoneNewLabelAllocator::Allocate(size_t size, int alignment, MemoryLabel, uint32_t, const char*, int)
{
    if (alignment <= 16 && size <= SmallBlockHeap::kMaxSize)
        return m_Small.Allocate(size);
    if (alignment > 8)
    {
        void* block = nullptr;
        if (DarwinHeap::PosixMemalign(&block, size_t(alignment), size) != 0)
            return nullptr;
        return block;
    }
    return DarwinHeap::Malloc(size);
}

void* IphoneNewLabelAllocator::Reallocate(void* ptr, size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line)
{
    if (ptr != nullptr && SmallBlockPages::Contains(ptr))
    {
        if (!m_Small.Contains(ptr))
            return nullptr;
        if (size == 0)
        {
            m_Small.TryFree(ptr);
            return nullptr;
        }
        if (alignment <= 16 && m_Small.ResizeInPlace(ptr, size))
            return ptr;
        return m_Small.FinishMove(ptr, Allocate(size, alignment, label, options, file, line), size);
    }
    if (size != 0 && alignment > 8)
    {
        void* block = Allocate(size, alignment, label, options, file, line);
        if (block == nullptr)
            return nullptr;
        size_t old = ptr != nullptr ? malloc_size(ptr) : 0;
        if (old != 0)
        {
            memcpy(block, ptr, old < size ? old : size);
            DarwinHeap::Free(ptr);
        }
        return block;
    }
    if (size == 0)
    {
        DarwinHeap::Free(ptr);
        return nullptr;
    }
    return DarwinHeap::Realloc(ptr, size);
}

void IphoneNewLabelAllocator::Deallocate(void* ptr) { TryDeallocate(ptr); }

bool IphoneNewLabelAllocator::TryDeallocate(void* ptr)
{
    const SmallBlockHeap::FreeResult small = m_Small.TryFree(ptr);
    if (small != SmallBlockHeap::kNotInPages)
        return small == SmallBlockHeap::kFreed;
    return DarwinHeap::FreeIfBlock(ptr);
}

bool IphoneNewLabelAllocator::Contains(const void* ptr)
{
    if (SmallBlockPages::Contains(ptr))
        return m_Small.Contains(ptr);
    return ptr != nullptr && malloc_size(ptr) != 0;
}

size_t IphoneNewLabelAllocator::GetPtrSize(const void* ptr)
{
    return SmallBlockPages::Contains(ptr) ? SmallBlockHeap::GetBlockSize(ptr) : malloc_size(ptr);
}
