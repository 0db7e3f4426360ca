// Transfer backend that ignores plain data and hands every object reference to a functor,
// optionally storing the returned id back (cloning remaps copies, id collection only looks).
#pragma once
#include <string>
#include <type_traits>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Objects/BaseClasses/SerializeTraits.h"
#include "Runtime/Objects/BaseClasses/TransferBase.h"
#include "Runtime/Serialization/Transfer/GenerateIDFunctor.h"

class PPtrRemapper : public TransferBase
{
public:
    PPtrRemapper(GenerateIDFunctor& functor, bool writeBack, TransferInstructionFlags flags = kNoTransferInstructionFlags)
        : TransferBase(flags, kMemDefault), m_Functor(&functor), m_MetaFlagStack(kMemTempAlloc), m_WriteBack(writeBack ? 1 : 0)
    {
        m_MetaFlagStack.reserve(4);
        m_MetaFlagStack.push_back(kNoTransferFlags);
    }

    static constexpr bool IsRemapPPtrTransfer() { return true; }

    template<class T>
    void Transfer(T& data, const char*, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        if constexpr (!SerializeTraits<T>::kIsBasicType)
        {
            if (metaFlags != 0)
                PushMetaFlag(metaFlags);
            SerializeTraits<T>::Transfer(data, *this);
            if (metaFlags != 0)
                PopMetaFlag();
        }
    }

    template<class T>
    void TransferWithTypeString(T& data, const char* name, const char*, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        Transfer(data, name, metaFlags);
    }

    template<class T>
    void TransferBasicData(T&) {}
    template<class String>
    void TransferString(String&) {}

    template<class Container>
    void TransferSTLStyleArray(Container& data, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        typedef typename SerializeArrayTraits<Container>::value_type Element;
        if constexpr (!std::is_arithmetic_v<Element>)
            for (Element& element : data)
                Transfer(element, "data", metaFlags);
    }

    // Keys are remapped on copies; with write-back the container is rebuilt, since a changed key
    // may change its place.
    template<class Map>
    void TransferSTLStyleMap(Map& data, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        Map rebuilt;
        for (auto& entry : data)
        {
            typename Map::key_type key = entry.first;
            Transfer(key, "first", metaFlags);
            Transfer(entry.second, "second", metaFlags);
            if (m_WriteBack)
                rebuilt.insert_or_assign(std::move(key), std::move(entry.second));
        }
        if (m_WriteBack)
            data.swap(rebuilt);
    }

    template<class Set>
    void TransferSTLStyleSet(Set& data, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        Set rebuilt;
        for (const auto& element : data)
        {
            typename Set::value_type copy = element;
            Transfer(copy, "data", metaFlags);
            if (m_WriteBack)
                rebuilt.insert(std::move(copy));
        }
        if (m_WriteBack)
            data.swap(rebuilt);
    }

    void TransferTypeless(uint32_t*, const char*, TransferMetaFlags = kNoTransferFlags) {}
    void TransferTypelessData(uint32_t, void*, TransferMetaFlags = kNoTransferFlags) {}

    void PushMetaFlag(TransferMetaFlags flags) { m_MetaFlagStack.push_back(flags | CurrentMetaFlags()); }
    void PopMetaFlag() { if (m_MetaFlagStack.size() > 1) m_MetaFlagStack.pop_back(); }
    TransferMetaFlags CurrentMetaFlags() const { return m_MetaFlagStack.back(); }
    // Whether the ids the functor returns replace the ones passed (cloning), or are only observed.
    bool IsWritingBackIDs() const { return m_WriteBack != 0; }
    // The functor's id for id under the current meta flags, without storing it anywhere.
    InstanceID MapInstanceID(InstanceID id) { return m_Functor->GenerateInstanceID(id, CurrentMetaFlags()); }

    void RemapInstanceID(InstanceID& id)
    {
        const InstanceID mapped = m_Functor->GenerateInstanceID(id, CurrentMetaFlags());
        if (m_WriteBack)
            id = mapped;
    }

private:
    GenerateIDFunctor* m_Functor;
    dynamic_array<TransferMetaFlags> m_MetaFlagStack;
    int32_t m_WriteBack;
};
