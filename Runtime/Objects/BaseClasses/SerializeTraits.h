// How each C++ type is transferred: scalars as basic data, strings as a length and bytes, arrays
// and maps as a count and elements, and every other type through its own Transfer(transfer).
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>
#include "Runtime/Foundation/Containers/DynamicArray.h"

template<class T>
struct SerializeTraits
{
    static const char* GetTypeString(const void* = nullptr) { return T::GetTypeString(); }
    static constexpr bool kIsBasicType = false;
    template<class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer) { data.Transfer(transfer); }
};

#define VEXEL_BASIC_SERIALIZE_TRAITS(TYPE, NAME)                                            \
    template<>                                                                              \
    struct SerializeTraits<TYPE>                                                            \
    {                                                                                       \
        static const char* GetTypeString(const void* = nullptr) { return NAME; }            \
        static constexpr bool kIsBasicType = true;                                          \
        template<class TransferFunction>                                                    \
        static void Transfer(TYPE& data, TransferFunction& transfer) { transfer.TransferBasicData(data); } \
    };

VEXEL_BASIC_SERIALIZE_TRAITS(float, "float")
VEXEL_BASIC_SERIALIZE_TRAITS(double, "double")
VEXEL_BASIC_SERIALIZE_TRAITS(int32_t, "int")
VEXEL_BASIC_SERIALIZE_TRAITS(uint32_t, "unsigned int")
VEXEL_BASIC_SERIALIZE_TRAITS(int64_t, "SInt64")
VEXEL_BASIC_SERIALIZE_TRAITS(uint64_t, "UInt64")
VEXEL_BASIC_SERIALIZE_TRAITS(long long, "SInt64")
VEXEL_BASIC_SERIALIZE_TRAITS(unsigned long long, "UInt64")
VEXEL_BASIC_SERIALIZE_TRAITS(int16_t, "SInt16")
VEXEL_BASIC_SERIALIZE_TRAITS(uint16_t, "UInt16")
VEXEL_BASIC_SERIALIZE_TRAITS(int8_t, "SInt8")
VEXEL_BASIC_SERIALIZE_TRAITS(uint8_t, "UInt8")
VEXEL_BASIC_SERIALIZE_TRAITS(char, "char")
VEXEL_BASIC_SERIALIZE_TRAITS(bool, "bool")
#undef VEXEL_BASIC_SERIALIZE_TRAITS

// A record that says kStoredAsBlock: numbers only, no padding, stored field by field in memory
// order, so that its native stream is its object representation.
template<class T, class = void>
struct DeclaresBlockStorage : std::false_type {};
template<class T>
struct DeclaresBlockStorage<T, std::void_t<decltype(T::kStoredAsBlock)>> : std::bool_constant<T::kStoredAsBlock> {};

// Element types whose arrays move as one block of bytes in the native stream: numbers and block
// records. bool is excluded: a stored byte other than 0 or 1 must not become a bool's object
// representation.
template<class T>
struct IsBlockTransferable
    : std::bool_constant<(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) || DeclaresBlockStorage<T>::value> {};

template<class Char, class Traits, class Allocator>
struct SerializeTraits<std::basic_string<Char, Traits, Allocator>>
{
    static_assert(sizeof(Char) == 1, "strings are stored as bytes");
    typedef std::basic_string<Char, Traits, Allocator> value_type;
    static const char* GetTypeString(const void* = nullptr) { return "string"; }
    static constexpr bool kIsBasicType = false;
    template<class TransferFunction>
    static void Transfer(value_type& data, TransferFunction& transfer)
    {
        transfer.TransferString(data);
        transfer.Align();
    }
};

// Arrays: the element count as a signed 32-bit value, then the elements.
template<class Container>
struct SerializeArrayTraits
{
    typedef typename Container::value_type value_type;
    static void ResizeForRead(Container& data, size_t count, MemoryLabel) { data.resize(count); }
};

template<class T>
struct SerializeArrayTraits<dynamic_array<T>>
{
    typedef T value_type;
    static void ResizeForRead(dynamic_array<T>& data, size_t count, MemoryLabel label)
    {
        // An array without storage yet takes the reader's label before it is filled.
        if (data.capacity() == 0 && data.owns_data())
            data = dynamic_array<T>(label);
        data.resize_initialized(count);
    }
};

// For readers that read an array's elements one by one: the storage grows in batches as the
// elements are read, so that a stored count the bytes do not back runs out of data after a few
// batches and the memory taken follows what was read, not what was claimed. read(element) reads
// one; outOfBounds() tells that the data ran out (the array then keeps the elements read).
template<class Container, class Read, class OutOfBounds>
void ReadArrayElementsInBatches(Container& data, size_t count, MemoryLabel label, Read read, OutOfBounds outOfBounds)
{
    const size_t kFirstBatch = 256;
    if (count == 0)
        SerializeArrayTraits<Container>::ResizeForRead(data, 0, label);
    for (size_t done = 0; done < count;)
    {
        const size_t next = count - done <= done || count <= kFirstBatch ? count : (done == 0 ? kFirstBatch : done * 2);
        SerializeArrayTraits<Container>::ResizeForRead(data, next, label);
        if (data.size() != next)
            return;
        for (auto element = data.begin() + ptrdiff_t(done); done < next; ++done, ++element)
            read(*element);
        if (outOfBounds())
            return;
    }
}

template<class T, class Allocator>
struct SerializeTraits<std::vector<T, Allocator>>
{
    static_assert(!std::is_same_v<T, bool>, "std::vector<bool> has no element storage to transfer");
    static const char* GetTypeString(const void* = nullptr) { return "vector"; }
    static constexpr bool kIsBasicType = false;
    template<class TransferFunction>
    static void Transfer(std::vector<T, Allocator>& data, TransferFunction& transfer) { transfer.TransferSTLStyleArray(data); }
};

template<class T>
struct SerializeTraits<dynamic_array<T>>
{
    static const char* GetTypeString(const void* = nullptr) { return "vector"; }
    static constexpr bool kIsBasicType = false;
    template<class TransferFunction>
    static void Transfer(dynamic_array<T>& data, TransferFunction& transfer) { transfer.TransferSTLStyleArray(data); }
};

template<class First, class Second>
struct SerializeTraits<std::pair<First, Second>>
{
    static const char* GetTypeString(const void* = nullptr) { return "pair"; }
    static constexpr bool kIsBasicType = false;
    template<class TransferFunction>
    static void Transfer(std::pair<First, Second>& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.first, "first");
        transfer.Transfer(data.second, "second");
    }
};

template<class Key, class Value, class Compare, class Allocator>
struct SerializeTraits<std::map<Key, Value, Compare, Allocator>>
{
    static const char* GetTypeString(const void* = nullptr) { return "map"; }
    static constexpr bool kIsBasicType = false;
    template<class TransferFunction>
    static void Transfer(std::map<Key, Value, Compare, Allocator>& data, TransferFunction& transfer) { transfer.TransferSTLStyleMap(data); }
};

template<class Key, class Compare, class Allocator>
struct SerializeTraits<std::set<Key, Compare, Allocator>>
{
    static const char* GetTypeString(const void* = nullptr) { return "set"; }
    static constexpr bool kIsBasicType = false;
    template<class TransferFunction>
    static void Transfer(std::set<Key, Compare, Allocator>& data, TransferFunction& transfer) { transfer.TransferSTLStyleSet(data); }
};
