// The read cursor that every reading transfer backend embeds: moves through the blocks of a
// CacheReaderBase, guards the byte range the caller opened, and turns any read outside it (or any
// block the source could not deliver) into zeros, a sticky error flag and a corrupted-file message.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Serialization/CacheIO/CacheReaderBase.h"

class BlockCacheReader
{
public:
    BlockCacheReader() {}
    BlockCacheReader(const BlockCacheReader&) = delete;
    BlockCacheReader& operator=(const BlockCacheReader&) = delete;

    // Binds the cursor to cacher, opens the range [position, position + size) and positions the
    // cursor on position. Starts a new cursor life: the error flag is cleared.
    void InitRead(CacheReaderBase& cacher, size_t position, size_t size);

    template<class T>
    void Read(T& value)
    {
        if (m_Cursor + sizeof(T) <= m_BlockEnd)
        {
            std::memcpy(&value, m_Cursor, sizeof(T));
            m_Cursor += sizeof(T);
        }
        else
            Read(&value, sizeof(T));
    }

    // Moves the cursor to an absolute position and reads one value there; the cursor ends after it.
    template<class T>
    void ReadAt(size_t position, T& value)
    {
        // The block end is clamped to the range end; the range start is checked here.
        const size_t blockStart = size_t(m_Block) * m_BlockSize;
        const size_t offset = position - blockStart;
        if (m_Block >= 0 && position >= blockStart && position >= m_RangeStart
            && offset + sizeof(T) <= size_t(m_BlockEnd - m_BlockBegin))
        {
            std::memcpy(&value, m_BlockBegin + offset, sizeof(T));
            m_Cursor = m_BlockBegin + offset + sizeof(T);
        }
        else
            ReadFrom(position, &value, sizeof(T));
    }

    // Block-crossing read at the cursor; size is at most one block.
    void Read(void* dst, size_t size) { ReadFrom(GetPosition(), dst, size); }
    // Reads any number of bytes; whole blocks go straight from the source into dst.
    void ReadDirect(void* dst, size_t size);
    void Skip(size_t size);
    // Advances the cursor to the next multiple of 4 (block sizes are multiples of 4).
    void Align() { m_Cursor = m_BlockBegin + ((uint32_t(m_Cursor - m_BlockBegin) + 3u) & ~3u); }
    void SetPosition(size_t position);
    size_t GetPosition() const { return size_t(m_Cursor - m_BlockBegin) + size_t(m_Block) * m_BlockSize; }
    // Returns the cursor's absolute position and unlocks the current block.
    size_t EndReading();

    bool IsOutOfBounds() const { return m_OutOfBounds; }
    // Runs the bounds check for size bytes at the cursor before a caller commits to them (a count
    // or length read from the data): false, with the corrupted-file report, when they are not there.
    bool ValidateRead(size_t size);
    size_t GetRangeEnd() const { return m_RangeEnd; }
    // Bytes that a read at the cursor may still take, within the range and the data.
    size_t GetBytesRemaining() const;
    CacheReaderBase* GetCacher() const { return m_Cacher; }

private:
    void ReadFrom(size_t position, void* dst, size_t size);
    void BoundsCheck(size_t position, size_t length);
    void LockBlock(int block);
    void ReportCorrupted();

    uint8_t* m_Cursor = nullptr;
    uint8_t* m_BlockBegin = nullptr;
    uint8_t* m_BlockEnd = nullptr;
    CacheReaderBase* m_Cacher = nullptr;
    int32_t m_Block = -1;
    size_t m_BlockSize = 0;
    size_t m_RangeStart = 0;
    size_t m_RangeEnd = 0;
    bool m_OutOfBounds = false;
};
