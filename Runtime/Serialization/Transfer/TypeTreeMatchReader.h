// Transfer backend for data whose stored layout differs from the running one: every field is
// looked up by name (or registered old name) in the stored type tree, its position computed from
// the stored sizes, and read, converted between scalar types, or left untouched when missing.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Objects/BaseClasses/SerializeTraits.h"
#include "Runtime/Objects/BaseClasses/TransferBase.h"
#include "Runtime/Serialization/CacheIO/BlockCacheReader.h"
#include "Runtime/Serialization/Transfer/FieldRenames.h"
#include "Runtime/Serialization/Transfer/SwapEndianBytes.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuilder.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"

class TypeTreeMatchReader;
// Reads the current stored field with its stored type and writes it to data as the expected type.
typedef bool (*ConversionFunction)(void* data, TypeTreeMatchReader& reader);
// The converter for (stored type, expected type), or null.
ConversionFunction FindConverter(const char* storedType, const char* expectedType);

class TypeTreeMatchReader : public TransferBase
{
public:
    enum FieldResult { kNotFound = 0, kFound = 1, kFoundFixedSize = 2, kFoundOtherType = -1 };

    explicit TypeTreeMatchReader(TransferInstructionFlags flags = kNoTransferInstructionFlags, MemoryLabel label = kMemDefault);

    // One object: its bytes [position, position + size) of cacher, described by the stored tree.
    void SetupRead(CacheReaderBase& cacher, size_t position, size_t size, const TypeTreeIterator& storedRoot);
    size_t EndReading() { return m_Cache.EndReading(); }
    BlockCacheReader& GetCache() { return m_Cache; }
    bool IsOutOfBounds() const { return m_Cache.IsOutOfBounds(); }
    // Old names known only to this caller; searched before the global renames.
    void SetExtraRenames(const FieldRenameTable* renames) { m_ExtraRenames = renames; }
    // The type whose registered old field names apply to the children of the open node (a
    // script's fields lie in its MonoBehaviour node but take the renames of the script's class);
    // returns the type it replaces, null without an open node.
    const char* SetOpenNodeRenameType(const char* typeName)
    {
        if (m_Top == nullptr)
            return nullptr;
        const char* previous = m_Top->expectedType;
        m_Top->expectedType = typeName;
        return previous;
    }

    static constexpr bool IsReading() { return true; }
    static constexpr bool IsReadingPPtr() { return true; }

    template<class T>
    void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        TransferWithTypeString(data, name, SerializeTraits<T>::GetTypeString(&data), metaFlags);
    }

    template<class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeName, TransferMetaFlags = kNoTransferFlags)
    {
        ConversionFunction converter = nullptr;
        const int result = BeginField(name, typeName, &converter, false);
        if (result == kNotFound)
            return;
        if (result > 0)
            SerializeTraits<T>::Transfer(data, *this);
        else if (converter != nullptr)
            converter(&data, *this);
        EndField();
    }

    template<class T>
    void TransferBasicData(T& data) { ReadStored(GetCurrentPosition(), data); }

    void TransferBasicData(bool& data)
    {
        uint8_t byte = 0;
        ReadStored(GetCurrentPosition(), byte);
        data = byte != 0;
    }

    template<class Char, class Traits, class Allocator>
    void TransferString(std::basic_string<Char, Traits, Allocator>& data)
    {
        int32_t size = int32_t(data.size());
        if (!BeginArray("Array", "Array", size))
            return;
        const size_t count = BoundCount(size);
        data.resize(count);
        if (count != 0)
        {
            ConversionFunction converter = nullptr;
            const int result = BeginField("data", "char", &converter, false);
            if (result == kFoundFixedSize && CurrentNode().m_ByteSize == 1)
                ReadBytesAt(GetCurrentPosition(), &data[0], count);
            if (result != kNotFound)
                EndField();
        }
        EndArray();
    }

    template<class Container>
    void TransferSTLStyleArray(Container& data, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        typedef typename SerializeArrayTraits<Container>::value_type Element;
        int32_t size = int32_t(data.size());
        if (!BeginArray("Array", "Array", size))
            return;
        const size_t count = BoundCount(size);
        bool done = count == 0;
        // Elements stored in exactly our size are bounded by the bytes as they are: they may take
        // their storage at once and be read as one block when laid out as ours.
        if (!done && StoredElementByteSize() == int64_t(sizeof(Element)))
        {
            SerializeArrayTraits<Container>::ResizeForRead(data, count, m_MemoryLabel);
            done = data.size() != count;
            if constexpr (std::is_arithmetic_v<Element> && IsBlockTransferable<Element>::value)
                done = done || TryReadPlainArray(data.data(), count, SerializeTraits<Element>::GetTypeString());
            else if constexpr (IsBlockTransferable<Element>::value)
            {
                // Block records of this byte order whose stored element is laid out as ours.
                if (!done && (m_Flags & kSwapEndianess) == 0)
                {
                    TypeTree layout(kMemTempAlloc);
                    TypeTreeBuilder builder(layout);
                    Element sample{};
                    builder.Transfer(sample, "data");
                    const TypeTreeIterator root = layout.Root();
                    done = TryReadPlainArray(data.data(), count, root.Type(), sizeof(Element), &root);
                }
            }
        }
        // Others grow in batches as they are read, so that memory follows the bytes read.
        if (!done || count == 0)
            ReadArrayElementsInBatches(
                data, count, m_MemoryLabel, [&](Element& element) { Transfer(element, "data", metaFlags); },
                [&] { return m_Cache.IsOutOfBounds(); });
        EndArray();
    }

    template<class Map>
    void TransferSTLStyleMap(Map& data, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        int32_t size = int32_t(data.size());
        if (!BeginArray("Array", "Array", size))
            return;
        const size_t count = BoundCount(size);
        data.clear();
        for (size_t i = 0; i < count && !m_Cache.IsOutOfBounds(); ++i)
        {
            std::pair<typename Map::key_type, typename Map::mapped_type> entry{};
            Transfer(entry, "data", metaFlags);
            data.insert_or_assign(std::move(entry.first), std::move(entry.second));
        }
        EndArray();
    }

    template<class Set>
    void TransferSTLStyleSet(Set& data, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        int32_t size = int32_t(data.size());
        if (!BeginArray("Array", "Array", size))
            return;
        const size_t count = BoundCount(size);
        data.clear();
        for (size_t i = 0; i < count && !m_Cache.IsOutOfBounds(); ++i)
        {
            typename Set::value_type element{};
            Transfer(element, "data", metaFlags);
            data.insert(std::move(element));
        }
        EndArray();
    }

    // Typeless data: the stored count, then the bytes that follow it in the stream.
    void TransferTypeless(uint32_t* byteSize, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags);
    void TransferTypelessData(uint32_t byteSize, void* copyData, TransferMetaFlags metaFlags = kNoTransferFlags);

    void SetVersion(int version) { if (m_Top != nullptr) m_Top->expectedVersion = version; }
    bool IsCurrentVersion() const { return m_Top != nullptr && StoredVersion() == m_Top->expectedVersion; }
    bool IsOldVersion(int version) const { return m_Top != nullptr && StoredVersion() == version; }
    bool IsVersionSmallerOrEqual(int version) const { return m_Top != nullptr && version >= StoredVersion(); }
    void Align() {}

    // The field lookup vocabulary.
    int BeginField(const char* name, const char* expectedType, ConversionFunction* converter, bool allowConversion);
    void EndField();
    bool BeginArray(const char* name, const char* typeName, int32_t& size);
    void EndArray();
    // A stored count, bounded by the bytes that remain in the object's range.
    size_t BoundCount(int32_t size);
    // The fixed stored size of the open array's element; -1 when it varies or is not stored.
    int64_t StoredElementByteSize() const;
    bool DidReadLastProperty() const { return m_DidReadLastProperty; }
    // Stored nodes walked and compared since SetupRead: the work done for the object. Past the
    // budget (a base and a multiple of the object's bytes, far above what any stored layout needs)
    // the object fails as a corrupted one and no further field is found.
    uint64_t GetSteps() const { return m_Steps; }
    uint64_t GetStepBudget() const { return m_StepBudget; }
    static constexpr uint64_t kBaseStepBudget = uint64_t(1) << 20;
    static constexpr uint64_t kStepBudgetPerByte = 64;

    // The current field: its stored node and absolute position (for converters).
    const TypeTreeNode& CurrentNode() const { return m_Top->type.GetNode(); }
    const char* CurrentStoredType() const { return m_Top->type.Type(); }
    int64_t GetCurrentPosition() const { return m_Top != nullptr ? m_Top->bytePosition : 0; }

    // Reads one stored scalar at an absolute position, swapped for big-endian data.
    template<class T>
    void ReadStored(int64_t position, T& value)
    {
        if (position < 0)
            position = int64_t(m_Cache.GetRangeEnd()) + 1; // outside: the bounds check reports it
        m_Cache.ReadAt(size_t(position), value);
        if (m_Flags & kSwapEndianess)
            SwapEndianBytes(value);
    }

private:
    struct PositionEntry
    {
        TypeTreeIterator type;
        const char* expectedType;
        int64_t bytePosition;
        int32_t expectedVersion;
        int64_t cachedBytePosition;
        TypeTreeIterator cachedChild;
    };
    struct ArrayEntry
    {
        int32_t arrayIndex;
        int64_t cachedBytePosition;
        int32_t cachedArrayIndex;
    };

    int StoredVersion() const { return m_Top->type.GetNode().m_Version; }
    // True once the steps pass the budget; the first time it also fails the object.
    bool OverStepBudget();
    // The stored size of a field in the stream, stepping p past it.
    void Walk(const TypeTreeIterator& node, int64_t& p, int depth);
    void PushPosition(const PositionEntry& entry);
    void ReadBytesAt(int64_t position, void* dst, size_t size);
    // The elements as one block when the stored element is of that type and size (and, for
    // records, laid out as layout is).
    bool TryReadPlainArray(void* dst, size_t count, const char* elementType, size_t elementSize, const TypeTreeIterator* layout = nullptr);
    template<class T>
    bool TryReadPlainArray(T* dst, size_t count, const char* elementType)
    {
        if (!TryReadPlainArray(static_cast<void*>(dst), count, elementType, sizeof(T)))
            return false;
        if ((m_Flags & kSwapEndianess) && sizeof(T) > 1)
            for (size_t i = 0; i < count; ++i)
                SwapEndianBytes(dst[i]);
        return true;
    }

    BlockCacheReader m_Cache;
    int64_t m_BaseBytePosition = 0;
    int64_t m_ByteSize = 0;
    TypeTreeIterator m_OldBaseType;
    dynamic_array<PositionEntry> m_PositionStack;
    PositionEntry* m_Top = nullptr;
    dynamic_array<ArrayEntry> m_ArrayStack;
    ArrayEntry* m_CurrentArray = nullptr;
    bool m_DidReadLastProperty = false;
    // Where the bytes of the last typeless block start; -1 when it was not stored.
    int64_t m_TypelessPosition = -1;
    const FieldRenameTable* m_ExtraRenames = nullptr;
    uint64_t m_Steps = 0;
    uint64_t m_StepBudget = kBaseStepBudget;
};
