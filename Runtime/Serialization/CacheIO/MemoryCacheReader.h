// Block source over a growable byte array (a stream that MemoryCacheWriter filled).
#pragma once
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Serialization/CacheIO/CacheReaderBase.h"

class MemoryCacheReader : public CacheReaderBase
{
public:
    static const size_t kBlockSize = 256;

    explicit MemoryCacheReader(dynamic_array<uint8_t>& data) : m_Data(&data) {}

    bool DirectRead(void* dst, size_t position, size_t size) override;
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int) override { --m_LockCount; }
    size_t GetCacheSize() const override { return kBlockSize; }
    EngineString GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Data->size(); }
    void* GetAddressOfMemory() override { return m_Data->data(); }

private:
    dynamic_array<uint8_t>* m_Data;
    int32_t m_LockCount = 0;
};
