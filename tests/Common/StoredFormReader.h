// Reads a stand-in's stored form into an object through the type-tree reader, as a file that
// stores only some of the object's fields would: the fields the stand-in lacks keep their values.
// Also the object's own streamed bytes, for round trips.
#pragma once
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuilder.h"
#include "Runtime/Serialization/Transfer/TypeTreeMatchReader.h"

// False when the reader ran out of bytes.
template<class Stored>
bool ReadStoredForm(Object& object, Stored& stored)
{
    TypeTree tree;
    TypeTreeBuilder builder(tree);
    builder.Transfer(stored, "Base");
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    {
        MemoryCacheWriter cache(bytes);
        StreamedDataWriter writer;
        writer.SetupWrite(cache);
        writer.Transfer(stored, "Base");
        writer.CompleteWriting();
    }
    MemoryCacheReader cache(bytes);
    TypeTreeMatchReader reader(0, object.GetMemoryLabel());
    reader.SetupRead(cache, 0, bytes.size(), tree.Root());
    TransferObject(object, reader);
    reader.EndReading();
    return !reader.IsOutOfBounds();
}

// The object's fields as the streamed writer writes them.
inline dynamic_array<uint8_t> WriteStreamedForm(Object& object)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter cache(bytes);
    StreamedDataWriter writer;
    writer.SetupWrite(cache);
    TransferObject(object, writer);
    writer.CompleteWriting();
    return bytes;
}
