#include "Runtime/Foundation/Hash/Hash128.h"
#include "Runtime/Foundation/Hash/SpookyHash.h"
#include <cstdio>
#include <cstring>

void HashBytesInto(const void* bytes, size_t length, Hash128& hash)
{
    SpookyHashV2Hash128(bytes, length, &hash.u64[0], &hash.u64[1]);
}

std::string Hash128ToString(const Hash128& hash)
{
    uint8_t bytes[16];
    memcpy(bytes, hash.u64, 16);
    char text[33];
    for (int i = 0; i < 16; ++i)
        snprintf(text + i * 2, 3, "%02hhx", bytes[i]);
    return std::string(text, 32);
}
