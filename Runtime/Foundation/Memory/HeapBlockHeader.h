// Layout of a heap block carved from a system block: padding (0xAA, its length in the last four
// bytes), an 8-byte header (bit 0: padded; bits 1-63: size), then the caller's bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace HeapBlockHeader
{
    // A power of two of at least 16, whatever the caller passed.
    inline size_t NormalizeAlignment(int alignment)
    {
        size_t align = alignment < 16 ? 16 : size_t(alignment);
        if ((align & (align - 1)) != 0)
            align = size_t(1) << (64 - __builtin_clzll(align));
        return align;
    }

    // Bytes to ask from the system for size bytes at align; false on overflow.
    inline bool SystemSize(size_t size, size_t align, size_t& out)
    {
        return !__builtin_add_overflow(size, align - 1 + 8, &out);
    }

    inline size_t PaddingFor(const void* system, size_t align)
    {
        return (align - 1) & (0 - (reinterpret_cast<uintptr_t>(system) + 8));
    }

    // Writes padding and header into the system block; returns the user pointer.
    inline void* Write(void* system, size_t size, size_t align)
    {
        char* base = static_cast<char*>(system);
        size_t padding = PaddingFor(system, align);
        if (padding > 0)
        {
            memset(base, 0xAA, padding);
            uint32_t length = uint32_t(padding);
            memcpy(base + padding - 4, &length, 4);
        }
        uint64_t header = (uint64_t(size) << 1) | (padding > 0 ? 1u : 0u);
        memcpy(base + padding, &header, 8);
        return base + padding + 8;
    }

    inline uint64_t ReadHeader(const void* user)
    {
        uint64_t header;
        memcpy(&header, static_cast<const char*>(user) - 8, 8);
        return header;
    }

    inline size_t GetSize(const void* user) { return size_t(ReadHeader(user) >> 1); }

    inline size_t GetPadding(const void* user)
    {
        if ((ReadHeader(user) & 1) == 0)
            return 0;
        uint32_t length;
        memcpy(&length, static_cast<const char*>(user) - 12, 4);
        return length;
    }

    inline void* GetSystemBlock(void* user) { return static_cast<char*>(user) - 8 - GetPadding(user); }
}
