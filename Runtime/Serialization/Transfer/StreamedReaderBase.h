// The reading half shared by StreamedDataReader and SwappedStreamedDataReader: the fields and
// containers in stored order through a BlockCacheReader. Counts and lengths read from the data are
// checked against the bytes that remain before anything is allocated for them.
#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Objects/BaseClasses/SerializeTraits.h"
#include "Runtime/Objects/BaseClasses/TransferBase.h"
#include "Runtime/Serialization/CacheIO/BlockCacheReader.h"

// Array elements that take no stored bytes (classes without serialized fields) cannot be
// bounded by the data that remains; their stored count is bounded by this instead.
inline constexpr uint32_t kMaxEmptyElementCount = 65536;

template<class Derived>
class StreamedReaderBase : public TransferBase
{
public:
    explicit StreamedReaderBase(TransferInstructionFlags flags, MemoryLabel label) : TransferBase(flags, label) {}

    // Opens the range [position, position + size) of cacher for reading.
    void SetupRead(CacheReaderBase& cacher, size_t position, size_t size) { m_Cache.InitRead(cacher, position, size); }
    // The absolute position reached; callers compare it with the expected end of the object.
    size_t EndReading() { return m_Cache.EndReading(); }
    BlockCacheReader& GetCache() { return m_Cache; }
    bool IsOutOfBounds() const { return m_Cache.IsOutOfBounds(); }
    // The resource images of the file being read (three slots, each null or a file's bytes).
    void SetResourceImages(dynamic_array<uint8_t>* const* images)
    {
        for (int i = 0; i < 3; ++i)
            m_ResourceImages[i] = images[i];
    }
    dynamic_array<uint8_t>* GetResourceImage(int slot) const { return slot >= 0 && slot < 3 ? m_ResourceImages[slot] : nullptr; }

    static constexpr bool IsReading() { return true; }
    static constexpr bool IsReadingPPtr() { return true; }
    static constexpr bool IsStreamed() { return true; }

    template<class T>
    void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        (void)name;
        SerializeTraits<T>::Transfer(data, Self());
        if (metaFlags & kTransferMetaAlignBytes)
            Align();
    }

    template<class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeName, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        (void)typeName;
        Transfer(data, name, metaFlags);
    }

    template<class Char, class Traits, class Allocator>
    void TransferString(std::basic_string<Char, Traits, Allocator>& data)
    {
        const size_t length = ReadCount(1);
        data.resize(length);
        if (length != 0)
            m_Cache.ReadDirect(&data[0], length);
    }

    template<class Container>
    void TransferSTLStyleArray(Container& data, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        typedef typename SerializeArrayTraits<Container>::value_type Element;
        const bool blockRead = Derived::template ReadsArrayAsBlock<Element>();
        // A block element is stored in exactly its own size, also when it is read one by one.
        const size_t count = ReadCount(IsBlockTransferable<Element>::value ? sizeof(Element) : 1);
        if constexpr (IsBlockTransferable<Element>::value)
        {
            if (blockRead)
            {
                SerializeArrayTraits<Container>::ResizeForRead(data, count, m_MemoryLabel);
                if (data.size() == count && count != 0)
                    m_Cache.ReadDirect(data.data(), count * sizeof(Element));
                return;
            }
        }
        ReadArrayElementsInBatches(
            data, count, m_MemoryLabel, [&](Element& element) { Transfer(element, "data", metaFlags); },
            [&] { return m_Cache.IsOutOfBounds(); });
    }

    template<class Map>
    void TransferSTLStyleMap(Map& data, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        const size_t count = ReadCount(1);
        data.clear();
        for (size_t i = 0; i < count && !m_Cache.IsOutOfBounds(); ++i)
        {
            typename Map::key_type key{};
            typename Map::mapped_type value{};
            Transfer(key, "first", metaFlags);
            Transfer(value, "second", metaFlags);
            data.insert_or_assign(std::move(key), std::move(value));
        }
    }

    template<class Set>
    void TransferSTLStyleSet(Set& data, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        const size_t count = ReadCount(1);
        data.clear();
        for (size_t i = 0; i < count && !m_Cache.IsOutOfBounds(); ++i)
        {
            typename Set::value_type element{};
            Transfer(element, "data", metaFlags);
            data.insert(std::move(element));
        }
    }

    // Typeless data: the byte count, then the bytes (skipped when there is no destination).
    void TransferTypeless(uint32_t* byteSize, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        (void)name;
        (void)metaFlags;
        *byteSize = uint32_t(ReadCount(1));
    }

    void TransferTypelessData(uint32_t byteSize, void* copyData, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        (void)metaFlags;
        if (byteSize != 0)
        {
            if (copyData != nullptr)
                m_Cache.ReadDirect(copyData, byteSize);
            else
                m_Cache.Skip(byteSize);
        }
        // Aligned after an empty block too: the writer aligns after every typeless block.
        Align();
    }

    void Align() { m_Cache.Align(); }

    // Reads a stored element count and checks that count elements of at least minElementBytes
    // each fit in what remains; a count that cannot be right reports the corrupted file and is 0.
    size_t ReadCount(size_t minElementBytes)
    {
        int32_t count = 0;
        Self().TransferBasicData(count);
        if (count <= 0)
        {
            if (count < 0)
                m_Cache.ValidateRead(SIZE_MAX);
            return 0;
        }
        if (!m_Cache.ValidateRead(size_t(count) * minElementBytes))
            return 0;
        return size_t(count);
    }

protected:
    Derived& Self() { return static_cast<Derived&>(*this); }


    BlockCacheReader m_Cache;
    dynamic_array<uint8_t>* m_ResourceImages[3] = {nullptr, nullptr, nullptr};
};
