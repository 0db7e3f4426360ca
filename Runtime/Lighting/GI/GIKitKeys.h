// Realtime-GI keys between the engine's Hash128 and the GI kit's GUID: the same two words.
#pragma once
#include "Platform/GIKit/GIKit.h"
#include "Runtime/Foundation/Hash/Hash128.h"

inline GIKit::Guid ToKitGuid(const Hash128& key)
{
    GIKit::Guid guid;
    guid.words[0] = key.u64[0];
    guid.words[1] = key.u64[1];
    return guid;
}

inline Hash128 FromKitGuid(const GIKit::Guid& guid)
{
    Hash128 key;
    key.u64[0] = guid.words[0];
    key.u64[1] = guid.words[1];
    return key;
}
