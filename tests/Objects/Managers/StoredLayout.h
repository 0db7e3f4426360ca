// Stored layouts written directly by the manager tests: a struct that names its fields as a file
// would (older names, fields left out, records out of order) becomes stream bytes and a type tree.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuilder.h"

template<class Layout>
dynamic_array<uint8_t> WriteStoredLayout(Layout& layout)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter cache(bytes);
    StreamedDataWriter writer;
    writer.SetupWrite(cache);
    writer.Transfer(layout, "Base");
    writer.CompleteWriting();
    return bytes;
}

template<class Layout>
void BuildStoredLayoutTree(Layout& layout, TypeTree& tree)
{
    TypeTreeBuilder builder(tree);
    builder.Transfer(layout, "Base");
}
