// What the kit's files share and the host does not see.
#pragma once
#include "Platform/GIKit/GIKit.h"

namespace GIKit
{
void KitPrint(const char* text);

// The bytes of a stream that remain after its position; -1 when its length is unknown.
inline int64_t BytesLeft(const IStream& stream)
{
    const int64_t length = stream.GetLength();
    return length < 0 ? -1 : length - stream.GetPosition();
}

// Reads exactly count elements; false otherwise.
template<class T>
bool ReadExact(IStream& stream, T* out, size_t count = 1)
{
    return stream.Read(out, sizeof(T), count) == count;
}
} // namespace GIKit
