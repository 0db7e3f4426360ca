#include "Runtime/Foundation/Pools/PoolAllocator.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/StaticCallbacks/RuntimeStatic.h"

PoolAllocator::PoolAllocator(const char*, int blockSize, int bubbleSize, MemoryLabel label, int alignment)
    : m_Bubbles(label), m_FreeList(nullptr), m_AllowGrowth(true), m_Alignment(alignment), m_Label(label)
{
    m_BlockSize = blockSize < kMinBlockSize ? kMinBlockSize : blockSize;
    // A block never spans bubbles, so a bubble holds at least one block.
    int wanted = bubbleSize < m_BlockSize ? m_BlockSize : bubbleSize;
    m_BubbleSize = (wanted + kBubbleGranularity - 1) / kBubbleGranularity * kBubbleGranularity;
    m_BlocksPerBubble = m_BubbleSize / m_BlockSize;
}

PoolAllocator::~PoolAllocator()
{
    for (void* bubble : m_Bubbles)
        FreeWithLabel(bubble, m_Label);
    m_FreeList = nullptr;
}

bool PoolAllocator::AddBubble()
{
    char* bubble = static_cast<char*>(AllocateWithLabel(size_t(m_BubbleSize), m_Alignment, m_Label,
                                                        kAllocateOptionNone, __FILE__, __LINE__));
    if (bubble == nullptr)
        return false;
    size_t before = m_Bubbles.size();
    m_Bubbles.push_back(bubble);
    if (m_Bubbles.size() == before)
    {
        FreeWithLabel(bubble, m_Label);
        return false;
    }
    for (int i = 0; i < m_BlocksPerBubble; ++i)
    {
        FreeBlock* block = reinterpret_cast<FreeBlock*>(bubble + size_t(i) * size_t(m_BlockSize));
        block->next = i + 1 < m_BlocksPerBubble
            ? reinterpret_cast<FreeBlock*>(bubble + size_t(i + 1) * size_t(m_BlockSize))
            : m_FreeList;
    }
    m_FreeList = reinterpret_cast<FreeBlock*>(bubble);
    return true;
}

void* PoolAllocator::Allocate(int size)
{
    if (size > m_BlockSize)
    {
        std::string message = FormatString("requested larger amount than block size! requested: %d, blocksize: %d", size, m_BlockSize);
        EmitLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, 0, 0, 0);
        return nullptr;
    }
    if (m_FreeList == nullptr && (!m_AllowGrowth || !AddBubble()))
        return nullptr;
    FreeBlock* block = m_FreeList;
    m_FreeList = block->next;
    return block;
}

void PoolAllocator::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    FreeBlock* block = static_cast<FreeBlock*>(pointer);
    block->next = m_FreeList;
    m_FreeList = block;
}

namespace
{
    // The pools handed over with RegisterPoolAllocator, destroyed at runtime cleanup.
    struct PoolList
    {
        dynamic_array<PoolAllocator*> pools{kMemPoolAlloc};
        ~PoolList()
        {
            for (PoolAllocator* pool : pools)
                VEXEL_DELETE(pool, kMemPoolAlloc);
        }
    };
    RuntimeStatic<PoolList> s_PoolList(kMemPoolAlloc, 16, "", "PoolAllocators", kRuntimeStaticCreateByOwner, 0);
}

void RegisterPoolAllocator(PoolAllocator* pool)
{
    if (pool == nullptr)
        return;
    if (s_PoolList.Get() == nullptr)
        s_PoolList.Create();
    if (s_PoolList.Get() != nullptr)
        s_PoolList->pools.push_back(pool);
}
