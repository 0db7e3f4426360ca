// How the animation runtime's blob records are transferred by every backend: offset pointers
// ("OffsetPtr" with the target as "data"), offset-pointer arrays ("vector") and fixed-length arrays
// ("staticvector"); xform and float4 transfer as records (Xform.h). The stream carries no offsets:
// a reader sets each pointer when it allocates the target, from the blob allocator that the blob's
// owner places in the transfer's user data, and the writer gives a null pointer a default target
// first. Blobs hold no object references, so the remapper visits none of these fields. Included by
// the records' sources, which compile their transfers once (RecordTransfers.h).
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include "Runtime/Animation/OffsetPtr.h"
#include "Runtime/Animation/RecordTransfers.h"
#include "Runtime/Animation/StaticVector.h"
#include "Runtime/Animation/Xform.h"
#include "Runtime/Foundation/Logging/LogAssert.h"

namespace kinetra
{
// The allocator the blob's owner placed in the transfer's user data, or null.
template<class TransferFunction>
memory::Allocator* GetBlobAllocator(TransferFunction& transfer)
{
    return static_cast<memory::Allocator*>(transfer.GetUserData());
}

namespace blobtransfer
{
template<class TransferFunction>
constexpr bool kIsMatchReader = std::is_same_v<TransferFunction, TypeTreeMatchReader>;

// The fewest bytes an element takes in a stream, which bounds a stored count: a block element's
// own size (every element of a blob array is a block of 32-bit values), else one byte.
template<class T>
constexpr size_t kMinStoredBytes = IsBlockTransferable<T>::value ? sizeof(T) : 1;

inline void ReportUnservedRead()
{
    ErrorString("A blob record read without memory for it (no blob allocator in the transfer's user data, or one out of "
                "memory): its stored data is passed over");
}

// Gives a read array newCount fresh elements from the transfer's allocator; false, with the array
// empty and the failure reported, when there is no memory for them.
template<class T, class TransferFunction>
bool ResizeForRead(uint32_t& count, OffsetPtr<T>& data, size_t newCount, TransferFunction& transfer)
{
    memory::Allocator* allocator = GetBlobAllocator(transfer);
    if (newCount == 0 && allocator == nullptr)
    {
        count = 0;
        data = nullptr;
        return true;
    }
    if (allocator != nullptr && newCount <= UINT32_MAX && ResizeOffsetPtrArray(count, data, uint32_t(newCount), *allocator))
        return true;
    ReportUnservedRead();
    count = 0;
    data = nullptr;
    return false;
}

// Streamed readers: count stored elements into elements, in one block copy where the reader moves
// the element type that way.
template<class T, class TransferFunction>
void ReadElements(T* elements, size_t count, TransferFunction& transfer)
{
    if constexpr (TransferFunction::template ReadsArrayAsBlock<T>())
    {
        if (count != 0)
            transfer.GetCache().ReadDirect(elements, count * sizeof(T));
    }
    else
        for (size_t i = 0; i < count && !transfer.IsOutOfBounds(); ++i)
            transfer.Transfer(elements[i], "data");
}

// Streamed readers: passes over count stored elements, so that the next field is read from its own place.
template<class T, class TransferFunction>
void SkipElements(size_t count, TransferFunction& transfer)
{
    if constexpr (IsBlockTransferable<T>::value)
    {
        if (count != 0)
            transfer.GetCache().Skip(count * sizeof(T));
    }
    else
        for (size_t i = 0; i < count && !transfer.IsOutOfBounds(); ++i)
        {
            T scratch{};
            transfer.Transfer(scratch, "data");
        }
}

// The writer: the count, then the elements.
template<class T, class TransferFunction>
void WriteElements(T* elements, uint32_t count, TransferFunction& transfer)
{
    int32_t stored = int32_t(count);
    transfer.TransferBasicData(stored);
    if constexpr (IsBlockTransferable<T>::value)
        transfer.GetCache().WriteDirect(elements, size_t(count) * sizeof(T));
    else
        for (uint32_t i = 0; i < count; ++i)
            transfer.Transfer(elements[i], "data");
}

// The matching reader: the stored array field name of type typeName into values, as the reader
// reads any array. False when the field is not stored as that type (no converter turns another
// type into an array); values are then unchanged.
template<class T>
bool MatchReadArray(TypeTreeMatchReader& reader, const char* name, const char* typeName, dynamic_array<T>& values)
{
    ConversionFunction converter = nullptr;
    const int result = reader.BeginField(name, typeName, &converter, false);
    if (result == TypeTreeMatchReader::kNotFound)
        return false;
    if (result > 0)
        reader.TransferSTLStyleArray(values);
    reader.EndField();
    return result > 0;
}

// An OffsetPtr field as the backends see it: type "OffsetPtr", the target as its child "data".
template<class T>
struct OffsetPtrField
{
    OffsetPtr<T>& pointer;

    static const char* GetTypeString() { return "OffsetPtr"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (TransferFunction::IsBuildingTypeTree())
        {
            T sample{};
            transfer.Transfer(sample, "data");
        }
        else
        {
            if (pointer.IsNull())
                if (memory::Allocator* allocator = GetBlobAllocator(transfer))
                    pointer = NewBlobRecord<T>(*allocator);
            if (T* target = pointer.Get())
                transfer.Transfer(*target, "data");
            else
            {
                // Without memory for the target its stored fields still pass, and the pointer stays null.
                if constexpr (TransferFunction::IsReading())
                    ReportUnservedRead();
                T scratch{};
                transfer.Transfer(scratch, "data");
            }
        }
    }
};
}

// An OffsetPtr field: a null pointer met while reading or writing first gets a default target
// from the blob allocator; a set one is filled in place. The matching reader leaves a pointer
// whose field is not stored as it is.
template<class T, class TransferFunction>
void TransferOffsetPtr(const char* name, OffsetPtr<T>& pointer, TransferFunction& transfer)
{
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        blobtransfer::OffsetPtrField<T> field{pointer};
        transfer.Transfer(field, name);
    }
}

// An offset-pointer array field ("vector"): readers give it fresh storage of the stored count
// (ResizeOffsetPtrArray) and read the elements into it; the writer writes the count and the elements.
template<class T, class TransferFunction>
void TransferOffsetPtrArray(const char* name, uint32_t& count, OffsetPtr<T>& data, TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    else if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        dynamic_array<T> sample(kMemTempAlloc);
        transfer.Transfer(sample, name);
    }
    else if constexpr (TransferFunction::IsWriting())
        blobtransfer::WriteElements(data.Get(), data.IsNull() ? 0 : count, transfer);
    else if constexpr (blobtransfer::kIsMatchReader<TransferFunction>)
    {
        dynamic_array<T> stored(kMemTempAlloc);
        if (blobtransfer::MatchReadArray(transfer, name, "vector", stored) && blobtransfer::ResizeForRead(count, data, stored.size(), transfer))
            std::copy(stored.begin(), stored.end(), data.Get());
    }
    else
    {
        const size_t stored = transfer.ReadCount(blobtransfer::kMinStoredBytes<T>);
        if (blobtransfer::ResizeForRead(count, data, stored, transfer))
            blobtransfer::ReadElements(data.Get(), stored, transfer);
        else
            blobtransfer::SkipElements<T>(stored, transfer);
    }
}

// A fixed-length array field ("staticvector") of capacity elements: the writer always writes the
// capacity as the count; readers keep the first min(count, capacity) stored elements, leave the
// others as they were, and pass over the rest of the stored ones.
template<class T, class TransferFunction>
void TransferStaticArray(const char* name, T* array, uint32_t capacity, TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    else if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        dynamic_array<T> sample(kMemTempAlloc);
        transfer.TransferWithTypeString(sample, name, "staticvector");
    }
    else if constexpr (TransferFunction::IsWriting())
        blobtransfer::WriteElements(array, capacity, transfer);
    else if constexpr (blobtransfer::kIsMatchReader<TransferFunction>)
    {
        dynamic_array<T> stored(kMemTempAlloc);
        stored.assign(array, array + capacity);
        if (blobtransfer::MatchReadArray(transfer, name, "staticvector", stored))
            std::copy_n(stored.begin(), std::min<size_t>(stored.size(), capacity), array);
    }
    else
    {
        const size_t stored = transfer.ReadCount(blobtransfer::kMinStoredBytes<T>);
        const size_t kept = std::min<size_t>(stored, capacity);
        blobtransfer::ReadElements(array, kept, transfer);
        blobtransfer::SkipElements<T>(stored - kept, transfer);
    }
}

template<class T, uint32_t N, class TransferFunction>
void TransferStaticArray(const char* name, staticvector<T, N>& array, TransferFunction& transfer)
{
    TransferStaticArray(name, array.data(), N, transfer);
}
}
