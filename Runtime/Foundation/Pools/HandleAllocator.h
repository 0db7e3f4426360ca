// 32-bit handles of a 24-bit slot index and an 8-bit generation, so that a stale handle can be
// told from a live one after its slot was reused. Not locked: one thread at a time, or the owner's lock.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Memory/MemoryLabels.h"

class HandleAllocator
{
public:
    enum : uint32_t
    {
        kIndexMask = 0x00FFFFFFu,
        kGenerationShift = 24,
        kMaxSlots = 0x00FFFFFFu // slot indices stay below the reserved value of slot 0
    };

    explicit HandleAllocator(MemoryLabel label = kMemDynamicArray);
    ~HandleAllocator();
    HandleAllocator(const HandleAllocator&) = delete;
    HandleAllocator& operator=(const HandleAllocator&) = delete;

    // A new handle (never 0); 0 when the allocator is full or out of memory.
    uint32_t Allocate();
    uint32_t AllocateIndex() { return Allocate() & kIndexMask; }

    // Freeing a handle that is not live (stale, freed twice, out of range) logs an error and
    // changes nothing, so the free list cannot be corrupted.
    void Free(uint32_t handle);
    void FreeIndex(uint32_t index);
    void FreeAll();

    bool IsValid(uint32_t handle) const;
    size_t GetSlotCount() const { return m_Slots.size(); }

    static uint32_t GetIndex(uint32_t handle) { return handle & kIndexMask; }
    static uint32_t GetGeneration(uint32_t handle) { return handle >> kGenerationShift; }

private:
    void PushFree(uint32_t index);

    // While allocated a slot's low 24 bits hold its own index, while free the next free index;
    // the high 8 bits hold the generation of its last allocation.
    dynamic_array<uint32_t> m_Slots;
    uint32_t m_FreeHead;
};
