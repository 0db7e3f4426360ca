#include "Runtime/Serialization/CacheIO/MemoryCacherReadBlocks.h"

void MemoryCacherReadBlocks::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    const int64_t start = int64_t(block) * int64_t(m_BlockSize);
    // Blocks at or past the end of the data are not in the array: never index them.
    if (block < 0 || m_Blocks == nullptr || start >= m_Length)
    {
        *begin = *end = nullptr;
        return;
    }
    const int64_t remaining = m_Length - start;
    const int64_t count = remaining < int64_t(m_BlockSize) ? remaining : int64_t(m_BlockSize);
    *begin = m_Blocks[block];
    *end = *begin + count;
}
