#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include <cstring>

bool MemoryCacheReader::DirectRead(void* dst, size_t position, size_t size)
{
    const size_t length = m_Data->size();
    const size_t available = position < length ? length - position : 0;
    const size_t count = available < size ? available : size;
    if (count != 0)
        std::memcpy(dst, m_Data->data() + position, count);
    if (count < size)
        std::memset(static_cast<uint8_t*>(dst) + count, 0, size - count);
    return count == size;
}

void MemoryCacheReader::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    ++m_LockCount;
    const size_t start = size_t(block) * kBlockSize;
    const size_t length = m_Data->size();
    if (block < 0 || start >= length)
    {
        *begin = *end = nullptr;
        return;
    }
    const size_t count = length - start < kBlockSize ? length - start : kBlockSize;
    *begin = m_Data->data() + start;
    *end = *begin + count;
}
