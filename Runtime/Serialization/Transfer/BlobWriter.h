// Writes a relocatable blob: nested structures laid out in one byte array, where every pointer is
// stored as an offset relative to its own position, so the blob is usable as loaded.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Objects/BaseClasses/TransferBase.h"

struct BlobPtrInfo
{
    size_t where;
    size_t target;
    size_t blobSize;
};

class BlobWriter : public TransferBase
{
public:
    enum : size_t { kNoTarget = 0xFFFFF };

    BlobWriter(dynamic_array<uint8_t>& blob, TransferInstructionFlags flags, int32_t targetPlatform);

    // Opens a block of size bytes (copied from data when given) at the next aligned end.
    void WriteAligned(size_t size, const void* data, size_t alignment);
    // Closes the innermost block.
    void PopBlock() { if (!m_Blocks.empty()) m_Blocks.pop_back(); }
    // Writes one offset pointer at the top block's write position; the pointee, when there is
    // one, is expected to open its block at the next aligned end.
    void TransferPtr(bool hasTarget, BlobPtrInfo* info, size_t alignment);
    // Folds the pointee just written onto an identical earlier block (when reduce copy is on).
    void ReduceCopy(const BlobPtrInfo& info, size_t alignment);
    void WritePtrValue(size_t position, int64_t value);
    // Writes raw bytes at the top block's write position and advances it.
    void WriteInBlock(const void* data, size_t size);

    bool IsPointeePending() const { return m_PointeePending; }
    bool UsesWideOffsets() const { return m_WideOffsets; }
    void SetReduceCopy(bool reduce) { m_ReduceCopy = reduce; }
    // The two trivial operations that structure transfers call.
    int GetActiveOffset() const { return 0; }
    void Align() {}

private:
    struct Block
    {
        uint64_t start;
        uint64_t writeOffset;
        const void* data;
        uint64_t size;
    };
    static size_t AlignUp(size_t value, size_t alignment) { return value + ((0 - value) & (alignment - 1)); }

    dynamic_array<uint8_t>* m_Blob;
    // Kept as given; no blob layout differs by platform yet.
    [[maybe_unused]] int32_t m_TargetPlatform;
    bool m_PointeePending;
    bool m_ReduceCopy;
    bool m_WideOffsets;
    bool m_Swap;
    std::deque<Block> m_Blocks;
};
