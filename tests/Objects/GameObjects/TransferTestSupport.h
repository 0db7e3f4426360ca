// Round-trip helpers of the scene graph transfer tests: an object written with the stream writer,
// read back with the stream, swapped-stream or type-tree matching reader, and its type tree.
#pragma once
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Objects/GameObjects/GameObjectTransfer.h"
#include "Runtime/Objects/Transform/TransformTransfer.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "tests/Common/TableRemapFunctor.h"
#include "tests/Objects/GameObjects/TestComponents.h"

// The object library's classes have their transfers from the test environment's class list.
inline void EnsureTestComponentTransfersRegistered()
{
    // The test components store only their Component fields.
    static const bool registered = (RegisterObjectTransfersOf<TestProbe>(),
                                    RegisterObjectTransfersOf<StandInClass<kClassID_MeshFilter>>(), true);
    (void)registered;
}

inline dynamic_array<uint8_t> WriteObject(Object& object, TransferInstructionFlags flags = 0)
{
    EnsureTestComponentTransfersRegistered();
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(object, bytes, flags);
    return bytes;
}

template<class Reader>
bool ReadObjectWith(Object& object, dynamic_array<uint8_t>& bytes, TransferInstructionFlags flags = 0)
{
    EnsureTestComponentTransfersRegistered();
    MemoryCacheReader cacher(bytes);
    Reader reader(flags, object.GetMemoryLabel());
    reader.SetupRead(cacher, 0, bytes.size());
    TransferObject(object, reader);
    reader.EndReading();
    return !reader.IsOutOfBounds();
}

inline void BuildTypeTree(Object& object, TypeTree& tree, TransferInstructionFlags flags = 0)
{
    EnsureTestComponentTransfersRegistered();
    GenerateTypeTree(object, tree, flags);
}

inline bool MatchReadObject(Object& object, dynamic_array<uint8_t>& bytes, const TypeTree& stored, TransferInstructionFlags flags = 0)
{
    EnsureTestComponentTransfersRegistered();
    MemoryCacheReader cacher(bytes);
    TypeTreeMatchReader reader(flags, object.GetMemoryLabel());
    reader.SetupRead(cacher, 0, bytes.size(), stored.Root());
    TransferObject(object, reader);
    reader.EndReading();
    return !reader.IsOutOfBounds();
}

// The direct children of a tree's root: (name, type, meta flags) in order.
struct FieldDescription
{
    const char* name;
    const char* type;
    uint32_t metaFlags;
};

inline std::vector<std::string> DescribeRootFields(const TypeTree& tree)
{
    std::vector<std::string> out;
    for (TypeTreeIterator it = tree.Root().Children(); it; it = it.Next())
        out.push_back(std::string(it.Name()) + ":" + it.Type() + ":" + std::to_string(it.GetNode().m_MetaFlag & ~0xC000u));
    return out;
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
