// Transfer backend that appends every field to a byte stream in native byte order, through a
// BlockCacheWriter over any CacheWriterBase.
#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Objects/BaseClasses/SerializeTraits.h"
#include "Runtime/Objects/BaseClasses/TransferBase.h"
#include "Runtime/Serialization/CacheIO/BlockCacheWriter.h"

class StreamedDataWriter : public TransferBase
{
public:
    // -2 names the running player as the target platform.
    static const int32_t kTargetPlatformPlayer = -2;

    explicit StreamedDataWriter(TransferInstructionFlags flags = kNoTransferInstructionFlags, MemoryLabel label = kMemDefault)
        : TransferBase(flags, label), m_TargetPlatform(kTargetPlatformPlayer) {}

    // Attaches the writer to cacher (locks block 0).
    void SetupWrite(CacheWriterBase& cacher) { m_Cache.InitWrite(cacher); }
    // Unlocks the current block and tells the cacher how many bytes were written.
    bool CompleteWriting() { return m_Cache.CompleteWriting(); }
    BlockCacheWriter& GetCache() { return m_Cache; }
    int32_t GetTargetPlatform() const { return m_TargetPlatform; }

    static constexpr bool IsWriting() { return true; }
    static constexpr bool IsWritingPPtr() { return true; }
    static constexpr bool IsStreamed() { return true; }

    template<class T>
    void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        (void)name;
        SerializeTraits<T>::Transfer(data, *this);
        if (metaFlags & kTransferMetaAlignBytes)
            Align();
    }

    template<class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeName, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        (void)typeName;
        Transfer(data, name, metaFlags);
    }

    template<class T>
    void TransferBasicData(T& data) { m_Cache.Write(data); }

    template<class Char, class Traits, class Allocator>
    void TransferString(std::basic_string<Char, Traits, Allocator>& data)
    {
        const int32_t length = int32_t(data.size());
        m_Cache.Write(length);
        m_Cache.WriteDirect(data.data(), data.size());
    }

    template<class Container>
    void TransferSTLStyleArray(Container& data, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        typedef typename SerializeArrayTraits<Container>::value_type Element;
        const int32_t count = int32_t(data.size());
        m_Cache.Write(count);
        if constexpr (IsBlockTransferable<Element>::value)
            m_Cache.WriteDirect(data.data(), data.size() * sizeof(Element));
        else
            for (Element& element : data)
                Transfer(element, "data", metaFlags);
    }

    template<class Map>
    void TransferSTLStyleMap(Map& data, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        const int32_t count = int32_t(data.size());
        m_Cache.Write(count);
        for (auto& entry : data)
        {
            // Keys are not changed by writing; the pair transfer takes them by reference.
            auto& key = const_cast<typename Map::key_type&>(entry.first);
            Transfer(key, "first", metaFlags);
            Transfer(entry.second, "second", metaFlags);
        }
    }

    template<class Set>
    void TransferSTLStyleSet(Set& data, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        const int32_t count = int32_t(data.size());
        m_Cache.Write(count);
        for (auto& element : data)
            Transfer(const_cast<typename Set::value_type&>(element), "data", metaFlags);
    }

    // Typeless data: the byte count (TransferTypeless), then the bytes (TransferTypelessData).
    void TransferTypeless(uint32_t* byteSize, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        (void)name;
        (void)metaFlags;
        const int32_t count = int32_t(*byteSize);
        m_Cache.Write(count);
    }

    void TransferTypelessData(uint32_t byteSize, void* copyData, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        (void)metaFlags;
        m_Cache.WriteDirect(copyData, byteSize);
        Align();
    }

    void Align() { m_Cache.Align(); }

private:
    BlockCacheWriter m_Cache;
    int32_t m_TargetPlatform;
};
