#include "Runtime/Serialization/Transfer/BlobWriter.h"
#include <cstring>
#include "Runtime/Serialization/Transfer/SwapEndianBytes.h"

namespace
{
    // 64-bit targets: the running player and three others.
    bool HasWideOffsets(int32_t platform) { return platform == -2 || platform == 19 || platform == 24 || platform == 25; }
}

BlobWriter::BlobWriter(dynamic_array<uint8_t>& blob, TransferInstructionFlags flags, int32_t targetPlatform)
    : TransferBase(flags, MemoryLabel(0)), m_Blob(&blob), m_TargetPlatform(targetPlatform), m_PointeePending(true),
      m_ReduceCopy(false), m_WideOffsets(HasWideOffsets(targetPlatform)), m_Swap((flags & kSwapEndianess) != 0)
{
}

void BlobWriter::WriteAligned(size_t size, const void* data, size_t alignment)
{
    const size_t start = AlignUp(m_Blob->size(), alignment);
    m_Blocks.push_back(Block{start, 0, data, size});
    m_Blob->resize_initialized(start + size, 0, true);
    if (data != nullptr && size != 0)
        std::memcpy(m_Blob->data() + start, data, size);
    m_PointeePending = false;
}

void BlobWriter::TransferPtr(bool hasTarget, BlobPtrInfo* info, size_t alignment)
{
    m_PointeePending = hasTarget;
    const size_t target = AlignUp(m_Blob->size(), alignment);
    Block& top = m_Blocks.back();
    const size_t where = size_t(top.start + top.writeOffset);
    WritePtrValue(where, hasTarget ? int64_t(target) - int64_t(where) : 0);
    if (info != nullptr)
        *info = hasTarget ? BlobPtrInfo{where, target, m_Blob->size()} : BlobPtrInfo{kNoTarget, kNoTarget, kNoTarget};
    top.writeOffset += m_WideOffsets ? 8 : 4;
}

void BlobWriter::WriteInBlock(const void* data, size_t size)
{
    Block& top = m_Blocks.back();
    const size_t where = size_t(top.start + top.writeOffset);
    if (where + size > m_Blob->size())
        m_Blob->resize_initialized(where + size, 0, true);
    std::memcpy(m_Blob->data() + where, data, size);
    top.writeOffset += size;
}

void BlobWriter::WritePtrValue(size_t position, int64_t value)
{
    const size_t width = m_WideOffsets ? 8 : 4;
    if (position + width > m_Blob->size())
        m_Blob->resize_initialized(position + width, 0, true);
    if (m_WideOffsets)
    {
        if (m_Swap)
            SwapEndianBytes(value);
        std::memcpy(m_Blob->data() + position, &value, 8);
    }
    else
    {
        int32_t narrow = int32_t(value);
        if (m_Swap)
            SwapEndianBytes(narrow);
        std::memcpy(m_Blob->data() + position, &narrow, 4);
    }
}

void BlobWriter::ReduceCopy(const BlobPtrInfo& info, size_t alignment)
{
    if (!m_ReduceCopy || info.target == kNoTarget || info.target == 0 || info.target > m_Blob->size())
        return;
    const size_t length = m_Blob->size() - info.target;
    const uint8_t* pointee = m_Blob->data() + info.target;
    for (size_t candidate = 0; candidate + length <= info.target; candidate += alignment)
    {
        if (std::memcmp(m_Blob->data() + candidate, pointee, length) == 0)
        {
            WritePtrValue(info.where, int64_t(candidate) - int64_t(info.where));
            m_Blob->resize_uninitialized(info.blobSize);
            return;
        }
    }
}
