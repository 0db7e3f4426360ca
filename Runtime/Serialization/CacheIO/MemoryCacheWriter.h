// Block sink that writes into a growable byte array, enlarging it as blocks are requested and
// trimming it to the bytes written at the end.
#pragma once
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Serialization/CacheIO/CacheWriterBase.h"

class MemoryCacheWriter : public CacheWriterBase
{
public:
    static const size_t kBlockSize = 256;

    explicit MemoryCacheWriter(dynamic_array<uint8_t>& data) : m_Data(&data) {}

    bool CompleteWriting(size_t size) override;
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
