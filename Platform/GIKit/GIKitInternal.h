// What the kit's files share and the host does not see.
#pragma once
#include "Platform/GIKit/GIKit.h"

namespace GIKit
{
void KitPrint(const char* text);

// Reads exactly count elements; false otherwise.
template<class T>
bool ReadExact(IStream& stream, T* out, size_t count = 1)
{
    return stream.Read(out, sizeof(T), count) == count;
}
} // namespace GIKit
