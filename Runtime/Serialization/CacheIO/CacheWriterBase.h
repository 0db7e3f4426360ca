// Block sink of serialized data: hands out writable fixed-size blocks on request and is told
// the final byte count when writing is done.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/Strings/EngineString.h"

class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() {}

    // The writer is done; size is the number of bytes written.
    virtual bool CompleteWriting(size_t size) = 0;
    // Whether the sink writes a file; the memory sinks answer false.
    virtual bool IsFileWriter() const { return false; }
    virtual void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(int block) = 0;
    virtual size_t GetCacheSize() const = 0;
    virtual EngineString GetPathName() const = 0;
    // Bytes stored so far; after CompleteWriting the final size.
    virtual size_t GetFileLength() const = 0;
    virtual void* GetAddressOfMemory();
};
