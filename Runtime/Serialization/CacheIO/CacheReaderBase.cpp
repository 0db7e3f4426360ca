#include "Runtime/Serialization/CacheIO/CacheReaderBase.h"
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"

void* CacheReaderBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

bool ReadFileCache(CacheReaderBase& cacher, void* dst, size_t position, size_t size)
{
    if (size == 0)
        return true;
    const size_t blockSize = cacher.GetCacheSize();
    const size_t end = position + size;
    const size_t first = position / blockSize;
    const size_t last = (end - 1) / blockSize;
    uint8_t* out = static_cast<uint8_t*>(dst);
    bool complete = true;
    for (size_t block = first; block <= last; ++block)
    {
        uint8_t* begin = nullptr;
        uint8_t* blockEnd = nullptr;
        cacher.LockCacheBlock(int(block), &begin, &blockEnd);
        const size_t blockStart = block * blockSize;
        const size_t from = position > blockStart ? position : blockStart;
        const size_t to = end < blockStart + blockSize ? end : blockStart + blockSize;
        const size_t available = (begin != nullptr && blockEnd > begin) ? size_t(blockEnd - begin) : 0;
        const size_t offset = from - blockStart;
        size_t copied = 0;
        if (offset < available)
        {
            copied = (to - blockStart <= available ? to - blockStart : available) - offset;
            std::memcpy(out + (from - position), begin + offset, copied);
        }
        if (copied < to - from)
        {
            std::memset(out + (from - position) + copied, 0, (to - from) - copied);
            complete = false;
        }
        cacher.UnlockCacheBlock(int(block));
    }
    return complete;
}
