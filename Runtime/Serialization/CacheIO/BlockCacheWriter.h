// The write cursor embedded in StreamedDataWriter: fills the blocks of a CacheWriterBase front to
// back, asking for the next block only when a value reaches the end of the current one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Serialization/CacheIO/CacheWriterBase.h"

class BlockCacheWriter
{
public:
    BlockCacheWriter() {}
    BlockCacheWriter(const BlockCacheWriter&) = delete;
    BlockCacheWriter& operator=(const BlockCacheWriter&) = delete;

    // Locks block 0 and puts the cursor on its first byte.
    void InitWrite(CacheWriterBase& cacher);

    template<class T>
    void Write(const T& value)
    {
        // Strictly less: a value that exactly fills the block goes through Write, which moves on.
        if (m_Cursor + sizeof(T) < m_BlockEnd)
        {
            std::memcpy(m_Cursor, &value, sizeof(T));
            m_Cursor += sizeof(T);
        }
        else
            Write(&value, sizeof(T));
    }

    // Block-crossing write; a size larger than one block writes nothing.
    void Write(const void* src, size_t size);
    // Writes any number of bytes in block-sized pieces.
    void WriteDirect(const void* src, size_t size);
    // Writes zero bytes until the position is a multiple of 4.
    void Align();
    size_t GetPosition() const;
    // Unlocks the current block and hands the byte count to the cacher's CompleteWriting.
    bool CompleteWriting();
    CacheWriterBase* GetCacher() const { return m_Cacher; }

private:
    void SetPosition(size_t position);

    uint8_t* m_Cursor = nullptr;
    uint8_t* m_BlockBegin = nullptr;
    uint8_t* m_BlockEnd = nullptr;
    int32_t m_Block = -1;
    CacheWriterBase* m_Cacher = nullptr;
};
