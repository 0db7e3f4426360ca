// The arena the animation runtime builds its constants in: a chain of blocks under the animation
// label, served by bumping a pointer. Pieces are never freed one by one; the chain goes with the
// allocator. An asset reserves one block of a blob's stored size before it reads the blob.
#pragma once
#include <cstdint>
#include "Runtime/Animation/Allocator.h"

namespace kinetra
{
namespace memory
{
class ChainedAllocator final : public Allocator
{
public:
    // What a clip (and every other owner) chains its blocks in.
    static constexpr uint64_t kDefaultBlockSize = 4096;

    // The head of a block; its usable bytes start at the first 16-byte boundary after it.
    struct Block
    {
        Block* next;
        uint8_t* begin;
        uint64_t capacity;
    };

    explicit ChainedAllocator(uint64_t blockSize = kDefaultBlockSize) : m_BlockSize(blockSize) {}
    ~ChainedAllocator();
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    // Rounds the position in the last block up to the alignment and bumps it. A piece that does
    // not fit there opens a block with room for it at any alignment, at least the block size.
    // Null only when the memory manager could not serve a block (after its out-of-memory report).
    void* Allocate(uint64_t size, uint64_t alignment) override;
    void Deallocate(void*) override {}

    // Makes the next size bytes of pieces come from one new block: of exactly size bytes when the
    // chain is empty, else of at least the block size. 0 does nothing.
    void Reserve(uint64_t size);

    // Frees every block; the chain starts empty again. Every piece served before is gone.
    void FreeBlocks();
    // Trades chains with other: the pieces stay where they are, under their new owner.
    void Swap(ChainedAllocator& other);

    const Block* GetHead() const { return m_Head; }
    const Block* GetTail() const { return m_Tail; }
    // The next free byte of the last block; null while the chain is empty.
    const uint8_t* GetCurrent() const { return m_Current; }
    uint64_t GetBlockSize() const { return m_BlockSize; }

private:
    // Links a block of capacity usable bytes after the tail and continues there.
    bool AppendBlock(uint64_t capacity);

    Block* m_Head = nullptr;
    Block* m_Tail = nullptr;
    uint8_t* m_Current = nullptr;
    uint64_t m_BlockSize;
};
}
}
