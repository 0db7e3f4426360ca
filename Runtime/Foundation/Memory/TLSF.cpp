#include "Runtime/Foundation/Memory/TLSF.h"
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{
    enum : size_t
    {
        kAlignSizeLog2 = 3,
        kAlignSize = size_t(1) << kAlignSizeLog2,
        kSlIndexCountLog2 = 5,
        kSlIndexCount = size_t(1) << kSlIndexCountLog2,
        kFlIndexMax = 32,
        kFlIndexShift = kSlIndexCountLog2 + kAlignSizeLog2,
        kFlIndexCount = kFlIndexMax - kFlIndexShift + 1,
        kSmallBlockSize = size_t(1) << kFlIndexShift
    };

    // A block's header. prevPhys lies in the last word of the previous block and is valid only
    // while that block is free; the size word is the only overhead of a used block.
    struct BlockHeader
    {
        BlockHeader* prevPhys;
        size_t size;
        BlockHeader* nextFree;
        BlockHeader* prevFree;
    };

    const size_t kBlockFreeBit = 1;
    const size_t kBlockPrevFreeBit = 2;
    const size_t kBlockHeaderOverhead = sizeof(size_t);
    const size_t kBlockStartOffset = offsetof(BlockHeader, size) + sizeof(size_t);
    const size_t kBlockSizeMin = sizeof(BlockHeader) - sizeof(BlockHeader*);
    const size_t kBlockSizeMax = size_t(1) << kFlIndexMax;

    struct Control
    {
        BlockHeader blockNull;
        uint32_t flBitmap;
        uint32_t slBitmap[kFlIndexCount];
        BlockHeader* blocks[kFlIndexCount][kSlIndexCount];
    };

    static_assert(kFlIndexCount == 25, "25 first-level classes");
    static_assert(sizeof(Control) == kTlsfControlSize, "control structure size");
    static_assert(kBlockSizeMin == kTlsfBlockSizeMin, "smallest block");
    static_assert(2 * kBlockHeaderOverhead == kTlsfPoolOverhead, "pool overhead");

    int Ffs(uint32_t word) { return word ? __builtin_ctz(word) : -1; }
    int Fls(size_t word) { return word ? 63 - __builtin_clzll(word) : -1; }

    size_t BlockSize(const BlockHeader* block) { return block->size & ~(kBlockFreeBit | kBlockPrevFreeBit); }
    void BlockSetSize(BlockHeader* block, size_t size) { block->size = size | (block->size & (kBlockFreeBit | kBlockPrevFreeBit)); }
    bool BlockIsLast(const BlockHeader* block) { return BlockSize(block) == 0; }
    bool BlockIsFree(const BlockHeader* block) { return (block->size & kBlockFreeBit) != 0; }
    void BlockSetFree(BlockHeader* block) { block->size |= kBlockFreeBit; }
    void BlockSetUsed(BlockHeader* block) { block->size &= ~kBlockFreeBit; }
    bool BlockIsPrevFree(const BlockHeader* block) { return (block->size & kBlockPrevFreeBit) != 0; }
    void BlockSetPrevFree(BlockHeader* block) { block->size |= kBlockPrevFreeBit; }
    void BlockSetPrevUsed(BlockHeader* block) { block->size &= ~kBlockPrevFreeBit; }

    BlockHeader* BlockFromPtr(const void* ptr) { return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(ptr)) - kBlockStartOffset); }
    void* BlockToPtr(const BlockHeader* block) { return const_cast<char*>(reinterpret_cast<const char*>(block)) + kBlockStartOffset; }
    BlockHeader* OffsetToBlock(const void* ptr, ptrdiff_t offset) { return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(ptr)) + offset); }

    BlockHeader* BlockNext(const BlockHeader* block)
    {
        return OffsetToBlock(BlockToPtr(block), ptrdiff_t(BlockSize(block) - kBlockHeaderOverhead));
    }

    BlockHeader* BlockLinkNext(BlockHeader* block)
    {
        BlockHeader* next = BlockNext(block);
        next->prevPhys = block;
        return next;
    }

    void BlockMarkAsFree(BlockHeader* block)
    {
        BlockHeader* next = BlockLinkNext(block);
        BlockSetPrevFree(next);
        BlockSetFree(block);
    }

    void BlockMarkAsUsed(BlockHeader* block)
    {
        BlockSetPrevUsed(BlockNext(block));
        BlockSetUsed(block);
    }

    size_t AlignUp(size_t x, size_t align) { return (x + (align - 1)) & ~(align - 1); }
    size_t AlignDown(size_t x, size_t align) { return x - (x & (align - 1)); }
    char* AlignPtr(const void* ptr, size_t align)
    {
        uintptr_t aligned = (reinterpret_cast<uintptr_t>(ptr) + (align - 1)) & ~uintptr_t(align - 1);
        return reinterpret_cast<char*>(aligned);
    }

    // The block size for a request: at least the minimum, aligned; 0 when too large.
    size_t AdjustRequestSize(size_t size, size_t align)
    {
        if (size == 0 || size > kBlockSizeMax)
            return 0;
        size_t aligned = AlignUp(size, align);
        if (aligned >= kBlockSizeMax)
            return 0;
        return aligned < kBlockSizeMin ? kBlockSizeMin : aligned;
    }

    void MappingInsert(size_t size, int& fl, int& sl)
    {
        if (size < kSmallBlockSize)
        {
            fl = 0;
            sl = int(size / (kSmallBlockSize / kSlIndexCount));
        }
        else
        {
            fl = Fls(size);
            sl = int(size >> (fl - int(kSlIndexCountLog2))) ^ int(kSlIndexCount);
            fl -= int(kFlIndexShift - 1);
        }
    }

    // Rounds up to the next list so that any block found there is large enough.
    void MappingSearch(size_t size, int& fl, int& sl)
    {
        if (size >= kSmallBlockSize)
            size += (size_t(1) << (Fls(size) - int(kSlIndexCountLog2))) - 1;
        MappingInsert(size, fl, sl);
    }

    BlockHeader* SearchSuitableBlock(Control* control, int& fl, int& sl)
    {
        uint32_t slMap = control->slBitmap[fl] & (~0u << sl);
        if (slMap == 0)
        {
            uint32_t flMap = fl + 1 < 32 ? control->flBitmap & (~0u << (fl + 1)) : 0;
            if (flMap == 0)
                return nullptr;
            fl = Ffs(flMap);
            slMap = control->slBitmap[fl];
        }
        sl = Ffs(slMap);
        return control->blocks[fl][sl];
    }

    void RemoveFreeBlock(Control* control, BlockHeader* block, int fl, int sl)
    {
        BlockHeader* prev = block->prevFree;
        BlockHeader* next = block->nextFree;
        next->prevFree = prev;
        prev->nextFree = next;
        if (control->blocks[fl][sl] == block)
        {
            control->blocks[fl][sl] = next;
            if (next == &control->blockNull)
            {
                control->slBitmap[fl] &= ~(1u << sl);
                if (control->slBitmap[fl] == 0)
                    control->flBitmap &= ~(1u << fl);
            }
        }
    }

    void InsertFreeBlock(Control* control, BlockHeader* block, int fl, int sl)
    {
        BlockHeader* current = control->blocks[fl][sl];
        block->nextFree = current;
        block->prevFree = &control->blockNull;
        current->prevFree = block;
        control->blocks[fl][sl] = block;
        control->flBitmap |= 1u << fl;
        control->slBitmap[fl] |= 1u << sl;
    }

    void BlockRemove(Control* control, BlockHeader* block)
    {
        int fl, sl;
        MappingInsert(BlockSize(block), fl, sl);
        RemoveFreeBlock(control, block, fl, sl);
    }

    void BlockInsert(Control* control, BlockHeader* block)
    {
        int fl, sl;
        MappingInsert(BlockSize(block), fl, sl);
        InsertFreeBlock(control, block, fl, sl);
    }

    bool BlockCanSplit(const BlockHeader* block, size_t size) { return BlockSize(block) >= sizeof(BlockHeader) + size; }

    BlockHeader* BlockSplit(BlockHeader* block, size_t size)
    {
        BlockHeader* remaining = OffsetToBlock(BlockToPtr(block), ptrdiff_t(size - kBlockHeaderOverhead));
        size_t remainSize = BlockSize(block) - (size + kBlockHeaderOverhead);
        BlockSetSize(remaining, remainSize);
        BlockSetSize(block, size);
        BlockMarkAsFree(remaining);
        return remaining;
    }

    BlockHeader* BlockAbsorb(BlockHeader* prev, BlockHeader* block)
    {
        prev->size += BlockSize(block) + kBlockHeaderOverhead;
        BlockLinkNext(prev);
        return prev;
    }

    BlockHeader* BlockMergePrev(Control* control, BlockHeader* block)
    {
        if (BlockIsPrevFree(block))
        {
            BlockHeader* prev = block->prevPhys;
            BlockRemove(control, prev);
            block = BlockAbsorb(prev, block);
        }
        return block;
    }

    BlockHeader* BlockMergeNext(Control* control, BlockHeader* block)
    {
        BlockHeader* next = BlockNext(block);
        if (BlockIsFree(next))
        {
            BlockRemove(control, next);
            block = BlockAbsorb(block, next);
        }
        return block;
    }

    void BlockTrimFree(Control* control, BlockHeader* block, size_t size)
    {
        if (BlockCanSplit(block, size))
        {
            BlockHeader* remaining = BlockSplit(block, size);
            BlockLinkNext(block);
            BlockSetPrevFree(remaining);
            BlockInsert(control, remaining);
        }
    }

    void BlockTrimUsed(Control* control, BlockHeader* block, size_t size)
    {
        if (BlockCanSplit(block, size))
        {
            BlockHeader* remaining = BlockSplit(block, size);
            BlockSetPrevUsed(remaining);
            remaining = BlockMergeNext(control, remaining);
            BlockInsert(control, remaining);
        }
    }

    BlockHeader* BlockTrimFreeLeading(Control* control, BlockHeader* block, size_t size)
    {
        BlockHeader* remaining = block;
        if (BlockCanSplit(block, size))
        {
            remaining = BlockSplit(block, size - kBlockHeaderOverhead);
            BlockSetPrevFree(remaining);
            BlockLinkNext(block);
            BlockInsert(control, block);
        }
        return remaining;
    }

    BlockHeader* BlockLocateFree(Control* control, size_t size)
    {
        if (size == 0)
            return nullptr;
        int fl = 0, sl = 0;
        MappingSearch(size, fl, sl);
        if (fl >= int(kFlIndexCount))
            return nullptr;
        BlockHeader* block = SearchSuitableBlock(control, fl, sl);
        if (block == nullptr || block == &control->blockNull)
            return nullptr;
        RemoveFreeBlock(control, block, fl, sl);
        return block;
    }

    void* BlockPrepareUsed(Control* control, BlockHeader* block, size_t size)
    {
        if (block == nullptr)
            return nullptr;
        BlockTrimFree(control, block, size);
        BlockMarkAsUsed(block);
        return BlockToPtr(block);
    }

    void ControlConstruct(Control* control)
    {
        control->blockNull.nextFree = &control->blockNull;
        control->blockNull.prevFree = &control->blockNull;
        control->flBitmap = 0;
        for (size_t i = 0; i < kFlIndexCount; ++i)
        {
            control->slBitmap[i] = 0;
            for (size_t j = 0; j < kSlIndexCount; ++j)
                control->blocks[i][j] = &control->blockNull;
        }
    }

    void* PoolOf(tlsf_t tlsf) { return static_cast<char*>(tlsf) + kTlsfControlSize; }

    void PrintBlock(void* ptr, size_t size, int used, void*)
    {
        printf("\t%p %s size: %x (%p)\n", ptr, used ? "used" : "free", unsigned(size), static_cast<void*>(BlockFromPtr(ptr)));
    }
}

tlsf_t tlsf_create(void* memory, size_t bytes)
{
    if (memory == nullptr || bytes < kTlsfControlSize + kTlsfPoolOverhead)
    {
        printf("tlsf_create: Pool size must be at least %d bytes.\n", int(kTlsfMinimumMemory));
        return nullptr;
    }
    size_t poolBytes = AlignDown(bytes - kTlsfControlSize - kTlsfPoolOverhead, kAlignSize);
    if (poolBytes < kBlockSizeMin || poolBytes > kBlockSizeMax)
    {
        printf("tlsf_create: Pool size must be at least %d bytes.\n", int(kTlsfMinimumMemory));
        return nullptr;
    }
    Control* control = static_cast<Control*>(memory);
    ControlConstruct(control);

    // The pool's first block starts one word early: its prevPhys is never read, because
    // nothing precedes it and it is marked as following a used block.
    BlockHeader* block = OffsetToBlock(PoolOf(control), -ptrdiff_t(kBlockHeaderOverhead));
    block->size = 0;
    BlockSetSize(block, poolBytes);
    BlockSetFree(block);
    BlockSetPrevUsed(block);
    BlockInsert(control, block);

    BlockHeader* sentinel = BlockLinkNext(block);
    sentinel->size = 0;
    BlockSetUsed(sentinel);
    BlockSetPrevFree(sentinel);
    return control;
}

void tlsf_destroy(tlsf_t) {}

void* tlsf_memalign(tlsf_t tlsf, size_t alignment, size_t size)
{
    Control* control = static_cast<Control*>(tlsf);
    if (alignment < kAlignSize)
        alignment = kAlignSize;
    size_t adjust = AdjustRequestSize(size, kAlignSize);
    if (adjust == 0)
        return nullptr;
    // Room for a leading gap large enough to become a free block of its own.
    const size_t gapMinimum = sizeof(BlockHeader);
    size_t alignedSize = adjust;
    if (alignment > kAlignSize)
    {
        alignedSize = AdjustRequestSize(adjust + alignment + gapMinimum, alignment);
        if (alignedSize == 0)
            return nullptr;
    }
    BlockHeader* block = BlockLocateFree(control, alignedSize);
    if (block != nullptr)
    {
        char* ptr = static_cast<char*>(BlockToPtr(block));
        char* aligned = AlignPtr(ptr, alignment);
        size_t gap = size_t(aligned - ptr);
        if (gap != 0 && gap < gapMinimum)
        {
            size_t gapRemain = gapMinimum - gap;
            size_t offset = gapRemain > alignment ? gapRemain : alignment;
            aligned = AlignPtr(aligned + offset, alignment);
            gap = size_t(aligned - ptr);
        }
        if (gap != 0)
            block = BlockTrimFreeLeading(control, block, gap);
    }
    return BlockPrepareUsed(control, block, adjust);
}

void tlsf_free(tlsf_t tlsf, void* ptr)
{
    if (ptr == nullptr)
        return;
    Control* control = static_cast<Control*>(tlsf);
    BlockHeader* block = BlockFromPtr(ptr);
    BlockMarkAsFree(block);
    block = BlockMergePrev(control, block);
    block = BlockMergeNext(control, block);
    BlockInsert(control, block);
}

void* tlsf_realloc(tlsf_t tlsf, void* ptr, size_t alignment, size_t size)
{
    if (ptr != nullptr && size == 0)
    {
        tlsf_free(tlsf, ptr);
        return nullptr;
    }
    if (ptr == nullptr)
        return tlsf_memalign(tlsf, alignment, size);
    if (alignment < kAlignSize)
        alignment = kAlignSize;

    Control* control = static_cast<Control*>(tlsf);
    BlockHeader* block = BlockFromPtr(ptr);
    BlockHeader* next = BlockNext(block);
    size_t current = BlockSize(block);
    size_t combined = current + BlockSize(next) + kBlockHeaderOverhead;
    size_t adjust = AdjustRequestSize(size, kAlignSize);
    if (adjust == 0)
        return nullptr;

    bool aligned = (reinterpret_cast<uintptr_t>(ptr) & (alignment - 1)) == 0;
    if (aligned && (adjust <= current || (BlockIsFree(next) && adjust <= combined)))
    {
        if (adjust > current)
        {
            BlockMergeNext(control, block);
            BlockMarkAsUsed(block);
        }
        BlockTrimUsed(control, block, adjust);
        return ptr;
    }
    void* moved = tlsf_memalign(tlsf, alignment, size);
    if (moved != nullptr)
    {
        memcpy(moved, ptr, current < size ? current : size);
        tlsf_free(tlsf, ptr);
    }
    return moved;
}

size_t tlsf_block_size(const void* ptr)
{
    return ptr != nullptr ? BlockSize(BlockFromPtr(ptr)) : 0;
}

int tlsf_check(tlsf_t tlsf)
{
    Control* control = static_cast<Control*>(tlsf);
    int status = 0;
    auto check = [&status](bool ok) { if (!ok) --status; };
    for (int i = 0; i < int(kFlIndexCount); ++i)
    {
        for (int j = 0; j < int(kSlIndexCount); ++j)
        {
            bool flBit = (control->flBitmap & (1u << i)) != 0;
            uint32_t slList = control->slBitmap[i];
            bool slBit = (slList & (1u << j)) != 0;
            BlockHeader* block = control->blocks[i][j];
            check(flBit || slList == 0);
            if (!slBit)
            {
                check(block == &control->blockNull);
                continue;
            }
            check(slList != 0 && block != &control->blockNull);
            while (block != &control->blockNull)
            {
                check(BlockIsFree(block));
                check(!BlockIsPrevFree(block));
                check(!BlockIsFree(BlockNext(block)));
                check(BlockIsPrevFree(BlockNext(block)));
                check(BlockSize(block) >= kBlockSizeMin);
                int fl, sl;
                MappingInsert(BlockSize(block), fl, sl);
                check(fl == i && sl == j);
                block = block->nextFree;
            }
        }
    }
    return status;
}

void tlsf_walk_heap(tlsf_t tlsf, tlsf_walker walker, void* user)
{
    if (walker == nullptr)
        walker = PrintBlock;
    BlockHeader* block = OffsetToBlock(PoolOf(tlsf), -ptrdiff_t(kBlockHeaderOverhead));
    while (block != nullptr && !BlockIsLast(block))
    {
        walker(BlockToPtr(block), BlockSize(block), !BlockIsFree(block), user);
        block = BlockNext(block);
    }
}
