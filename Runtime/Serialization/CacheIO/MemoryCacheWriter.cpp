#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"

void MemoryCacheWriter::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    ++m_LockCount;
    const size_t needed = (size_t(block) + 1) * kBlockSize;
    if (needed > m_Data->size())
    {
        if (needed > m_Data->capacity())
        {
            const size_t doubled = m_Data->capacity() * 2;
            m_Data->reserve(needed > doubled ? needed : doubled);
        }
        m_Data->resize_uninitialized(needed);
    }
    *begin = m_Data->data() + size_t(block) * kBlockSize;
    *end = *begin + kBlockSize;
}

bool MemoryCacheWriter::CompleteWriting(size_t size)
{
    if (size > m_Data->capacity())
        m_Data->reserve(size);
    m_Data->resize_uninitialized(size);
    if (m_Data->owns_data() && m_Data->capacity() != size)
    {
        dynamic_array<uint8_t> exact(m_Data->get_label());
        exact.assign(m_Data->begin(), m_Data->end());
        m_Data->swap(exact);
    }
    return true;
}
