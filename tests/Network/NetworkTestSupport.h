// The network tests' helpers: an object written with the stream writer and read back with the
// stream, swapped-stream or type-tree matching reader, its type tree, a byte swap of chosen
// fields, and a bare object of a class.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/Transfer/TypeTreeMatchReader.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"

inline dynamic_array<uint8_t> WriteObject(Object& object)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(object, bytes, 0);
    return bytes;
}

// False when the reader ran past the end.
template<class Reader>
bool ReadObjectWith(Object& object, dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader cacher(bytes);
    Reader reader(0, object.GetMemoryLabel());
    reader.SetupRead(cacher, 0, bytes.size());
    TransferObject(object, reader);
    reader.EndReading();
    return !reader.IsOutOfBounds();
}

inline void BuildTypeTree(Object& object, TypeTree& tree) { GenerateTypeTree(object, tree, 0); }

inline bool MatchReadObject(Object& object, dynamic_array<uint8_t>& bytes, const TypeTree& stored)
{
    MemoryCacheReader cacher(bytes);
    TypeTreeMatchReader reader(0, object.GetMemoryLabel());
    reader.SetupRead(cacher, 0, bytes.size(), stored.Root());
    TransferObject(object, reader);
    reader.EndReading();
    return !reader.IsOutOfBounds();
}

// Byte-swaps a native stream whose fields have the given sizes, in order; false when the sizes do
// not cover the stream exactly.
inline bool SwapFields(dynamic_array<uint8_t>& bytes, const std::vector<size_t>& sizes)
{
    size_t position = 0;
    for (size_t size : sizes)
    {
        if (position + size > bytes.size())
            return false;
        for (size_t i = 0; i < size / 2; ++i)
            std::swap(bytes[position + i], bytes[position + size - 1 - i]);
        position += size;
    }
    return position == bytes.size();
}

template<class T>
T& ProduceBare()
{
    return *static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kRegisterLocking));
}
