#include "Runtime/Serialization/CacheIO/BlockCacheWriter.h"

void BlockCacheWriter::InitWrite(CacheWriterBase& cacher)
{
    m_Cacher = &cacher;
    m_Block = 0;
    m_BlockBegin = m_BlockEnd = nullptr;
    cacher.LockCacheBlock(0, &m_BlockBegin, &m_BlockEnd);
    m_Cursor = m_BlockBegin;
}

size_t BlockCacheWriter::GetPosition() const
{
    if (m_Cacher == nullptr)
        return 0;
    return size_t(m_Cursor - m_BlockBegin) + size_t(m_Block) * m_Cacher->GetCacheSize();
}

void BlockCacheWriter::SetPosition(size_t position)
{
    const size_t blockSize = m_Cacher->GetCacheSize();
    const int32_t block = int32_t(position / blockSize);
    if (block == m_Block + 1)
    {
        m_Cacher->UnlockCacheBlock(m_Block);
        m_Block = block;
        m_BlockBegin = m_BlockEnd = nullptr;
        m_Cacher->LockCacheBlock(block, &m_BlockBegin, &m_BlockEnd);
    }
    else if (block != m_Block)
        return; // writers move forward only, block by block
    m_Cursor = m_BlockBegin + (position - size_t(m_Block) * blockSize);
}

void BlockCacheWriter::Write(const void* src, size_t size)
{
    if (m_Cacher == nullptr || m_Cacher->GetCacheSize() < size)
        return;
    const uint8_t* in = static_cast<const uint8_t*>(src);
    const size_t position = GetPosition();
    const size_t room = m_Cursor < m_BlockEnd ? size_t(m_BlockEnd - m_Cursor) : 0;
    const size_t first = room < size ? room : size;
    if (first != 0)
        std::memcpy(m_Cursor, in, first);
    SetPosition(position + size);
    const size_t rest = size - first;
    if (rest != 0 && m_BlockBegin != nullptr && size_t(m_Cursor - m_BlockBegin) >= rest)
        std::memcpy(m_Cursor - rest, in + first, rest);
}

void BlockCacheWriter::WriteDirect(const void* src, size_t size)
{
    if (size == 0)
        return;
    if (m_Cursor < m_BlockEnd && size < size_t(m_BlockEnd - m_Cursor))
    {
        std::memcpy(m_Cursor, src, size);
        m_Cursor += size;
        return;
    }
    if (m_Cacher == nullptr)
        return;
    const size_t blockSize = m_Cacher->GetCacheSize();
    const uint8_t* in = static_cast<const uint8_t*>(src);
    while (size != 0)
    {
        const size_t piece = size < blockSize ? size : blockSize;
        Write(in, piece);
        in += piece;
        size -= piece;
    }
}

void BlockCacheWriter::Align()
{
    const uint8_t zero = 0;
    while ((size_t(m_Cursor - m_BlockBegin) & 3) != 0)
        Write(zero);
}

bool BlockCacheWriter::CompleteWriting()
{
    if (m_Cacher == nullptr)
        return false;
    const size_t position = GetPosition();
    m_Cacher->UnlockCacheBlock(m_Block);
    return m_Cacher->CompleteWriting(position);
}
