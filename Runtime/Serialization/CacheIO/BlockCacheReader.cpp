#include "Runtime/Serialization/CacheIO/BlockCacheReader.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"

namespace
{
// Where the cursor points while it holds no usable block, so that it never addresses freed memory.
uint8_t s_NoBlock[4];

const int32_t kCorruptedFileLogMode = kLogModeReportBug | kLogModeFatal | kLogModeError;
}

void BlockCacheReader::InitRead(CacheReaderBase& cacher, size_t position, size_t size)
{
    if (m_Cacher != nullptr && m_Block >= 0)
        m_Cacher->UnlockCacheBlock(m_Block);
    m_Cacher = &cacher;
    m_OutOfBounds = false;
    m_BlockSize = cacher.GetCacheSize();
    m_RangeStart = position;
    m_RangeEnd = size > SIZE_MAX - position ? SIZE_MAX : position + size;
    m_Block = int32_t(position / m_BlockSize);
    LockBlock(m_Block);
    SetPosition(position);
}

void BlockCacheReader::LockBlock(int block)
{
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    m_Cacher->LockCacheBlock(block, &begin, &end);
    if (begin == nullptr || end < begin)
    {
        begin = s_NoBlock;
        end = s_NoBlock;
    }
    m_BlockBegin = begin;
    m_BlockEnd = end;
    m_Cursor = begin;
    // Every block ends at the range end at the latest, so that the fast paths, which compare
    // only with the block end, cannot read past the range.
    const size_t blockStart = size_t(block) * m_BlockSize;
    const size_t usable = m_RangeEnd > blockStart ? m_RangeEnd - blockStart : 0;
    if (usable < size_t(m_BlockEnd - m_BlockBegin))
        m_BlockEnd = m_BlockBegin + usable;
    // A block shorter than the data says it is could not be read: fail the reader instead of
    // handing out whatever the block memory held.
    const size_t fileLength = m_Cacher->GetFileLength();
    size_t expected = 0;
    if (blockStart < fileLength)
        expected = fileLength - blockStart < m_BlockSize ? fileLength - blockStart : m_BlockSize;
    if (size_t(end - begin) < expected && !m_OutOfBounds)
        ReportCorrupted();
}

void BlockCacheReader::ReportCorrupted()
{
    EngineString path = m_Cacher != nullptr ? m_Cacher->GetPathName() : EngineString();
    std::string message = "The file '";
    message += PathForLog(std::string_view(path.data(), path.size()));
    message += "' is corrupted! Remove it and launch vexel again!\n[Position out of bounds!]";
    EmitLogMessage(message.c_str(), 0, __FILE__, __LINE__, kCorruptedFileLogMode, 0, 0, 0);
    m_OutOfBounds = true;
    // No fast path may read from the block any more; the cursor keeps its position.
    m_BlockEnd = m_BlockBegin;
}

void BlockCacheReader::BoundsCheck(size_t position, size_t length)
{
    if (m_OutOfBounds)
        return;
    const size_t fileLength = m_Cacher->GetFileLength();
    if (length > fileLength || position > fileLength - length)
        ReportCorrupted();
    if (length > m_RangeEnd || position > m_RangeEnd - length)
        ReportCorrupted();
    if (position < m_RangeStart)
        ReportCorrupted();
}

bool BlockCacheReader::ValidateRead(size_t size)
{
    if (m_Cacher == nullptr)
        return false;
    BoundsCheck(GetPosition(), size);
    return !m_OutOfBounds;
}

size_t BlockCacheReader::GetBytesRemaining() const
{
    if (m_Cacher == nullptr || m_OutOfBounds)
        return 0;
    const size_t position = GetPosition();
    size_t end = m_Cacher->GetFileLength();
    if (m_RangeEnd < end)
        end = m_RangeEnd;
    return position < end ? end - position : 0;
}

void BlockCacheReader::SetPosition(size_t position)
{
    BoundsCheck(position, 0);
    if (m_OutOfBounds)
        return;
    const int32_t block = int32_t(position / m_BlockSize);
    if (block != m_Block)
    {
        if (m_Block >= 0)
            m_Cacher->UnlockCacheBlock(m_Block);
        m_Block = block;
        LockBlock(block);
        if (m_OutOfBounds)
            return;
    }
    m_Cursor = m_BlockBegin + (position - size_t(m_Block) * m_BlockSize);
}

void BlockCacheReader::ReadFrom(size_t position, void* dst, size_t size)
{
    uint8_t* out = static_cast<uint8_t*>(dst);
    if (m_Cacher == nullptr)
    {
        std::memset(out, 0, size);
        return;
    }
    BoundsCheck(position, size);
    if (!m_OutOfBounds)
        SetPosition(position);
    size_t done = 0;
    while (!m_OutOfBounds)
    {
        const size_t available = m_Cursor < m_BlockEnd ? size_t(m_BlockEnd - m_Cursor) : 0;
        const size_t count = available < size - done ? available : size - done;
        if (count == 0)
        {
            ReportCorrupted();
            break;
        }
        std::memcpy(out + done, m_Cursor, uint32_t(count));
        done += count;
        m_Cursor += count;
        if (done == size)
            return;
        SetPosition(position + done);
    }
    std::memset(out, 0, size);
}

void BlockCacheReader::ReadDirect(void* dst, size_t size)
{
    if (size == 0)
        return;
    if (m_Cursor <= m_BlockEnd && size <= size_t(m_BlockEnd - m_Cursor))
    {
        std::memcpy(dst, m_Cursor, size);
        m_Cursor += size;
        return;
    }
    uint8_t* out = static_cast<uint8_t*>(dst);
    if (m_Cacher == nullptr)
    {
        std::memset(out, 0, size);
        return;
    }
    size_t position = GetPosition();
    BoundsCheck(position, size);
    if (m_OutOfBounds)
    {
        std::memset(out, 0, size);
        return;
    }
    size_t done = 0;
    if (position % m_BlockSize != 0)
    {
        const size_t toBoundary = m_BlockSize - position % m_BlockSize;
        done = toBoundary < size ? toBoundary : size;
        ReadFrom(position, out, done);
        position += done;
    }
    const size_t fileLength = m_Cacher->GetFileLength();
    const size_t wanted = position + (size - done);
    const size_t stop = fileLength < wanted ? fileLength : wanted;
    const size_t wholeBlocks = stop > position ? (stop - position) / m_BlockSize : 0;
    if (wholeBlocks != 0 && !m_OutOfBounds)
    {
        const size_t bytes = wholeBlocks * m_BlockSize;
        if (!m_Cacher->DirectRead(out + done, position, bytes))
            ReportCorrupted();
        else
        {
            // The cursor may now lie beyond the block end; the next read switches blocks.
            m_Cursor += bytes;
            done += bytes;
            position += bytes;
        }
    }
    while (done < size && !m_OutOfBounds)
    {
        const size_t piece = size - done < m_BlockSize ? size - done : m_BlockSize;
        ReadFrom(GetPosition(), out + done, piece);
        done += piece;
    }
    if (m_OutOfBounds)
        std::memset(out, 0, size);
}

void BlockCacheReader::Skip(size_t size)
{
    if (m_Cursor <= m_BlockEnd && size <= size_t(m_BlockEnd - m_Cursor))
        m_Cursor += size;
    else if (m_Cacher != nullptr)
        SetPosition(GetPosition() + size);
}

size_t BlockCacheReader::EndReading()
{
    const size_t position = GetPosition();
    if (m_Cacher == nullptr)
        return position;
    BoundsCheck(position, 0);
    if (m_Block >= 0)
        m_Cacher->UnlockCacheBlock(m_Block);
    m_Block = -1;
    return position;
}
