#include "Runtime/Animation/ChainedAllocator.h"
#include <new>
#include <utility>
#include "Runtime/Foundation/Memory/MemoryManager.h"

namespace kinetra
{
namespace memory
{
namespace
{
// A block's allocation: its head, up to 15 bytes to the first 16-byte boundary, the usable bytes.
constexpr uint64_t kBlockOverhead = sizeof(ChainedAllocator::Block) + 15;
// Larger requests cannot be served and would overflow the sums below.
constexpr uint64_t kLargestRequest = uint64_t(1) << 62;

uintptr_t AlignUp(uintptr_t address, uint64_t alignment) { return address + ((0 - address) & (alignment - 1)); }
}

ChainedAllocator::~ChainedAllocator() { FreeBlocks(); }

void ChainedAllocator::FreeBlocks()
{
    for (Block* block = m_Head; block != nullptr;)
    {
        Block* next = block->next;
        VEXEL_FREE(kMemAnimation, block);
        block = next;
    }
    m_Head = nullptr;
    m_Tail = nullptr;
    m_Current = nullptr;
}

void ChainedAllocator::Swap(ChainedAllocator& other)
{
    std::swap(m_Head, other.m_Head);
    std::swap(m_Tail, other.m_Tail);
    std::swap(m_Current, other.m_Current);
    std::swap(m_BlockSize, other.m_BlockSize);
}

bool ChainedAllocator::AppendBlock(uint64_t capacity)
{
    if (capacity > kLargestRequest)
        return false;
    void* memory = VEXEL_MALLOC_ALIGNED(kMemAnimation, size_t(capacity + kBlockOverhead), 16);
    if (memory == nullptr)
        return false;
    uint8_t* const base = static_cast<uint8_t*>(memory);
    const uintptr_t headEnd = reinterpret_cast<uintptr_t>(base) + sizeof(Block);
    uint8_t* begin = base + sizeof(Block) + (AlignUp(headEnd, 16) - headEnd);
    Block* block = new (memory) Block{nullptr, begin, capacity};
    if (m_Tail != nullptr)
        m_Tail->next = block;
    else
        m_Head = block;
    m_Tail = block;
    m_Current = begin;
    return true;
}

void* ChainedAllocator::Allocate(uint64_t size, uint64_t alignment)
{
    if (alignment == 0)
        alignment = 1;
    if (size > kLargestRequest || alignment > kLargestRequest)
        return nullptr;
    if (m_Tail == nullptr && !AppendBlock(m_BlockSize))
        return nullptr;
    // In addresses, so that a rounding past the block's end is only compared, never formed.
    uintptr_t at = AlignUp(reinterpret_cast<uintptr_t>(m_Current), alignment);
    const uintptr_t end = reinterpret_cast<uintptr_t>(m_Tail->begin) + m_Tail->capacity;
    if (at > end || size > end - at)
    {
        const uint64_t need = size + alignment - 1;
        if (!AppendBlock(need > m_BlockSize ? need : m_BlockSize))
            return nullptr;
        at = AlignUp(reinterpret_cast<uintptr_t>(m_Current), alignment);
    }
    uint8_t* piece = m_Current + (at - reinterpret_cast<uintptr_t>(m_Current));
    m_Current = piece + size;
    return piece;
}

void ChainedAllocator::Reserve(uint64_t size)
{
    if (size == 0)
        return;
    AppendBlock(m_Head == nullptr || size > m_BlockSize ? size : m_BlockSize);
}
}
}
