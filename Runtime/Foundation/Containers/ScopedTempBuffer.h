// Holds one TempAlloc block and frees it when the holder leaves its scope (also on exceptions).
// Scratch buffers use the call stack below a caller-chosen size and the holder above it.
#pragma once
#include <alloca.h>
#include <cstddef>
#include "Runtime/Foundation/Memory/MemoryManager.h"

class ScopedTempBuffer
{
public:
    ScopedTempBuffer() : m_Block(nullptr) {}
    explicit ScopedTempBuffer(void* block) : m_Block(block) {}
    ~ScopedTempBuffer() { Release(); }
    ScopedTempBuffer(const ScopedTempBuffer&) = delete;
    ScopedTempBuffer& operator=(const ScopedTempBuffer&) = delete;

    // Allocates under TempAlloc and takes the block (a block held before is freed first).
    void* Allocate(size_t size, int alignment = 16)
    {
        Release();
        m_Block = AllocateWithLabel(size, alignment, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
        return m_Block;
    }

    // Takes a block that was allocated under TempAlloc on this thread.
    void Assign(void* block)
    {
        Release();
        m_Block = block;
    }

    void Release()
    {
        if (m_Block != nullptr)
            FreeWithLabel(m_Block, kMemTempAlloc);
        m_Block = nullptr;
    }

    void* Get() const { return m_Block; }

private:
    void* m_Block;
};

// Declares `T* name` with room for count elements: on the call stack when count is at most
// stackLimit, else a TempAlloc block freed at the end of the scope. Null when that allocation fails.
#define VEXEL_ALLOC_TEMP(name, T, count, stackLimit)                                                   \
    ScopedTempBuffer name##TempHolder;                                                                 \
    T* name = (size_t(count) <= size_t(stackLimit))                                                    \
        ? static_cast<T*>(alloca(sizeof(T) * (size_t(count) == 0 ? 1 : size_t(count))))                  \
        : static_cast<T*>(name##TempHolder.Allocate(sizeof(T) * size_t(count), alignof(T) < 16 ? 16 : int(alignof(T))))
