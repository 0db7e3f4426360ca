// Block sink that keeps its data in separately allocated 256-byte blocks; object copying reads
// them back through MemoryCacherReadBlocks.
#pragma once
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Memory/MemoryLabels.h"
#include "Runtime/Serialization/CacheIO/CacheWriterBase.h"

class BlockMemoryCacheWriter : public CacheWriterBase
{
public:
    static const size_t kBlockSize = 256;

    explicit BlockMemoryCacheWriter(MemoryLabel label);
    ~BlockMemoryCacheWriter() override;
    BlockMemoryCacheWriter(const BlockMemoryCacheWriter&) = delete;
    BlockMemoryCacheWriter& operator=(const BlockMemoryCacheWriter&) = delete;

    bool CompleteWriting(size_t size) override;
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int) override { --m_LockCount; }
    size_t GetCacheSize() const override { return kBlockSize; }
    EngineString GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Size; }

    uint8_t** GetCacheBlocks() { return m_Blocks.data(); }
    size_t GetBlockCount() const { return m_Blocks.size(); }

private:
    size_t m_Size = 0;
    int32_t m_LockCount = 0;
    MemoryLabel m_Label;
    dynamic_array<uint8_t*> m_Blocks;
};
