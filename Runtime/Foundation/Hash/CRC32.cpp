#include "Runtime/Foundation/Hash/CRC32.h"

namespace
{
struct CRC32Table
{
    uint32_t entries[256];
    constexpr CRC32Table() : entries()
    {
        for (uint32_t i = 0; i < 256; ++i)
        {
            uint32_t c = i;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
            entries[i] = c;
        }
    }
};

// Built at compile time so no thread ever sees it half filled.
constexpr CRC32Table kTable;
}

uint32_t CRC32Update(uint32_t crc, const void* bytes, size_t length)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < length; ++i)
        crc = kTable.entries[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}
