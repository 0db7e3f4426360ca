// Block source of serialized data: hands out fixed-size blocks of memory on request, and
// ReadFileCache, which reads any byte range through any source block by block.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/Strings/EngineString.h"

class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() {}

    // Copies size bytes starting at the absolute position into dst, bypassing the cursor.
    // False when the source could not deliver them (dst then holds zeros where data is missing).
    virtual bool DirectRead(void* dst, size_t position, size_t size) = 0;
    // Makes block number block available and returns its first byte and one past its last valid
    // byte; a block the source cannot deliver comes back shorter than the data says it is.
    virtual void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(int block) = 0;
    virtual size_t GetCacheSize() const = 0;
    virtual EngineString GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    virtual void* GetAddressOfMemory();
};

// Reads [position, position + size) through cacher by locking each block it touches. Missing
// bytes (a source that delivers short blocks) are zeros; the result says whether all were there.
bool ReadFileCache(CacheReaderBase& cacher, void* dst, size_t position, size_t size);
