#include "Runtime/Foundation/Hash/StringHash.h"

uint32_t HashCString(const char* text)
{
    uint32_t h = 0x811C9DC5u;
    for (const char* p = text; *p != '\0'; ++p)
    {
        // The byte enters sign-extended, as a signed char widened to 32 bits: stored hashes
        // of names with bytes of 0x80 and above depend on it.
        h ^= uint32_t(int32_t(static_cast<signed char>(*p)));
        h *= 0x01000193u;
    }
    h += h << 13;
    h ^= h >> 7;
    h += h << 3;
    h ^= h >> 17;
    h += h << 5;
    return h;
}
