// The object readers a fuzz input's mode byte chooses between: the stream reader, the byte-swapped
// stream reader, or the type-tree matching reader over the object's own tree (in either byte order).
#pragma once
#include <cstdint>
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedDataReader.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/Transfer/TypeTreeMatchReader.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"

namespace ObjectReaderFuzzDetail
{
    template<class Reader>
    void ReadStream(Object& object, dynamic_array<uint8_t>& bytes, TransferInstructionFlags flags)
    {
        MemoryCacheReader cacher(bytes);
        Reader reader(flags, kMemBaseObject);
        reader.SetupRead(cacher, 0, bytes.size());
        TransferObject(object, reader);
        reader.EndReading();
    }
}

// swapped: the bytes are big-endian; typeTree: read through the matching reader.
inline void ReadObjectAsFuzzed(Object& object, dynamic_array<uint8_t>& bytes, bool swapped, bool typeTree)
{
    const TransferInstructionFlags flags = swapped ? kSwapEndianess : 0;
    if (typeTree)
    {
        TypeTree tree;
        GenerateTypeTree(object, tree);
        MemoryCacheReader cacher(bytes);
        TypeTreeMatchReader reader(flags, kMemBaseObject);
        reader.SetupRead(cacher, 0, bytes.size(), tree.Root());
        TransferObject(object, reader);
        reader.EndReading();
    }
    else if (swapped)
        ObjectReaderFuzzDetail::ReadStream<SwappedStreamedDataReader>(object, bytes, flags);
    else
        ObjectReaderFuzzDetail::ReadStream<StreamedDataReader>(object, bytes, flags);
}
