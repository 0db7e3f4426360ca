// Block source over an array of memory blocks owned by someone else (what BlockMemoryCacheWriter
// wrote, when an object is copied through memory).
#pragma once
#include "Runtime/Serialization/CacheIO/CacheReaderBase.h"

class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    MemoryCacherReadBlocks(uint8_t** blocks, int32_t length, size_t blockSize)
        : m_Blocks(blocks), m_Length(length < 0 ? 0 : int64_t(length)), m_BlockSize(blockSize) {}

    bool DirectRead(void* dst, size_t position, size_t size) override { return ReadFileCache(*this, dst, position, size); }
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int) override {}
    size_t GetCacheSize() const override { return m_BlockSize; }
    EngineString GetPathName() const override { return "none"; }
    size_t GetFileLength() const override { return size_t(m_Length); }
    void* GetAddressOfMemory() override { return m_Blocks != nullptr ? m_Blocks[0] : nullptr; }

private:
    uint8_t** m_Blocks;
    int64_t m_Length;
    size_t m_BlockSize;
};
