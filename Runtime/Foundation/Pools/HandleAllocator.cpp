#include "Runtime/Foundation/Pools/HandleAllocator.h"
#include "Runtime/Foundation/Logging/LogAssert.h"

HandleAllocator::HandleAllocator(MemoryLabel label) : m_Slots(label), m_FreeHead(1)
{
    m_Slots.push_back(kIndexMask); // slot 0 is reserved: handle 0 is never valid
}

HandleAllocator::~HandleAllocator()
{
    m_FreeHead = 0xFFFFFFFFu;
}

uint32_t HandleAllocator::Allocate()
{
    uint32_t count = uint32_t(m_Slots.size());
    if (m_FreeHead == count)
    {
        if (count >= kMaxSlots)
        {
            ErrorString("HandleAllocator is full");
            return 0;
        }
        m_Slots.push_back(count + 1);
        if (m_Slots.size() == count)
            return 0;
    }
    uint32_t index = m_FreeHead;
    uint32_t slot = m_Slots[index];
    m_FreeHead = slot & kIndexMask;
    uint32_t generation = ((slot >> kGenerationShift) + 1) & 0xFFu;
    uint32_t handle = index | (generation << kGenerationShift);
    m_Slots[index] = handle;
    return handle;
}

void HandleAllocator::PushFree(uint32_t index)
{
    m_Slots[index] = m_FreeHead | (m_Slots[index] & ~kIndexMask);
    m_FreeHead = index;
}

void HandleAllocator::Free(uint32_t handle)
{
    if (!IsValid(handle))
    {
        ErrorString(FormatString("HandleAllocator: freeing handle 0x%08x that is not allocated", handle).c_str());
        return;
    }
    PushFree(GetIndex(handle));
}

void HandleAllocator::FreeIndex(uint32_t index)
{
    if (index == 0 || index >= m_Slots.size() || (m_Slots[index] & kIndexMask) != index)
    {
        ErrorString(FormatString("HandleAllocator: freeing index %u that is not allocated", index).c_str());
        return;
    }
    PushFree(index);
}

void HandleAllocator::FreeAll()
{
    for (uint32_t i = 1; i < m_Slots.size(); ++i)
        if ((m_Slots[i] & kIndexMask) == i)
            PushFree(i);
}

bool HandleAllocator::IsValid(uint32_t handle) const
{
    uint32_t index = GetIndex(handle);
    return index != 0 && index < m_Slots.size() && m_Slots[index] == handle;
}
