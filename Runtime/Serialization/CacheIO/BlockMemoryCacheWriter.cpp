#include "Runtime/Serialization/CacheIO/BlockMemoryCacheWriter.h"

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemoryLabel label) : m_Label(label), m_Blocks(label)
{
    m_Blocks.reserve(256);
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    for (uint8_t* block : m_Blocks)
        VEXEL_FREE(m_Label, block);
}

void BlockMemoryCacheWriter::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    while (m_Blocks.size() < size_t(block) + 1)
        m_Blocks.push_back(static_cast<uint8_t*>(VEXEL_MALLOC_ALIGNED(m_Label, kBlockSize, 16)));
    ++m_LockCount;
    *begin = m_Blocks[block];
    *end = *begin + kBlockSize;
}

bool BlockMemoryCacheWriter::CompleteWriting(size_t size)
{
    m_Size = size;
    const size_t keep = size / kBlockSize + 1;
    while (m_Blocks.size() > keep)
    {
        VEXEL_FREE(m_Label, m_Blocks.back());
        m_Blocks.pop_back();
    }
    return true;
}
