// Transfer backend that describes a type instead of moving data: every field becomes a node of a
// TypeTree (name, type, stream size, meta flags, byte offset in the object); the root is "Base".
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include "Runtime/Objects/BaseClasses/SerializeTraits.h"
#include "Runtime/Objects/BaseClasses/TransferBase.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"

class TypeTreeBuilder : public TransferBase
{
public:
    TypeTreeBuilder(TypeTree& tree, TransferInstructionFlags flags = kNoTransferInstructionFlags);

    // Where the described object lives, so that fields inside it get byte offsets.
    void SetObjectRange(const void* base, int32_t size) { m_ObjectBase = static_cast<const uint8_t*>(base); m_ObjectSize = size; }
    // Script components: fields inside the script instance get offsets with bit 31 set.
    void SetScriptInstanceRange(const void* base, int32_t size) { m_ScriptBase = static_cast<const uint8_t*>(base); m_ScriptSize = size; }

    static constexpr bool IsBuildingTypeTree() { return true; }

    template<class T>
    void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        TransferWithTypeString(data, name, SerializeTraits<T>::GetTypeString(&data), metaFlags);
    }

    template<class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeName, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        BeginField(name, typeName, &data, metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        EndField();
        if (metaFlags & kTransferMetaAlignBytes)
            Align();
    }

    template<class T>
    void TransferBasicData(T&) { CurrentNode().m_ByteSize = int32_t(sizeof(T)); }

    template<class Char, class Traits, class Allocator>
    void TransferString(std::basic_string<Char, Traits, Allocator>&)
    {
        BeginArray("Array", "Array", nullptr, kTransferMetaHidden);
        BeginField("data", "char", nullptr, kNoTransferFlags);
        CurrentNode().m_ByteSize = 1;
        EndField();
        EndArray();
    }

    template<class Container>
    void TransferSTLStyleArray(Container&, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        typename SerializeArrayTraits<Container>::value_type sample{};
        BeginArray("Array", "Array", nullptr, metaFlags);
        Transfer(sample, "data", metaFlags);
        EndArray();
    }

    template<class Map>
    void TransferSTLStyleMap(Map&, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        std::pair<typename Map::key_type, typename Map::mapped_type> sample{};
        BeginArray("Array", "Array", nullptr, metaFlags);
        Transfer(sample, "data", metaFlags);
        EndArray();
    }

    template<class Set>
    void TransferSTLStyleSet(Set&, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        typename Set::value_type sample{};
        BeginArray("Array", "Array", nullptr, metaFlags);
        Transfer(sample, "data", metaFlags);
        EndArray();
    }

    void TransferTypeless(uint32_t* byteSize, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags);
    void TransferTypelessData(uint32_t, void*, TransferMetaFlags = kNoTransferFlags) { m_InsideTypelessData = false; }

    void SetVersion(int version) { CurrentNode().m_Version = uint16_t(version); }
    void AddMetaFlag(TransferMetaFlags flags) { CurrentNode().m_MetaFlag |= uint32_t(flags); }
    void Align();

    // The begin/end vocabulary, also used directly by callers with their own layouts.
    void BeginField(const char* name, const char* typeName, const void* address, TransferMetaFlags metaFlags);
    void EndField();
    void BeginArray(const char* name, const char* typeName, const void* sizeAddress, TransferMetaFlags metaFlags);
    void EndArray();

private:
    TypeTreeNode& CurrentNode() { return m_Tree->GetNode(m_Current); }

    TypeTree* m_Tree;
    TypeTreeIterator m_Current;
    const uint8_t* m_ObjectBase = nullptr;
    int32_t m_ObjectSize = 0;
    const uint8_t* m_ScriptBase = nullptr;
    int32_t m_ScriptSize = 0;
    int32_t m_NextIndex = 0;
    int32_t m_Position = 0;
    bool m_InsideTypelessData = false;
};
