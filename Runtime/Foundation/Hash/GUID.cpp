#include "Runtime/Foundation/Hash/GUID.h"
#include <uuid/uuid.h>
#include <cstdio>

VexelGUID GUIDFromBytes(const uint8_t bytes[16])
{
    VexelGUID guid;
    for (int i = 0; i < 4; ++i)
    {
        const uint8_t* p = bytes + i * 4;
        guid.data[i] = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }
    return guid;
}

VexelGUID CreateGUID()
{
    uuid_t uuid;
    uuid_generate_random(uuid);
    return GUIDFromBytes(uuid);
}

std::string GUIDToString(const VexelGUID& guid)
{
    char text[33];
    for (int i = 0; i < 4; ++i)
        snprintf(text + i * 8, 9, "%08x", guid.data[i]);
    return std::string(text, 32);
}
