// OpenHashMap: the integer-keyed hash map of the engine, sparsehash's dense_hash_map with the
// engine's 32-bit integer hash and a labelled allocator. Owners choose the empty and deleted keys.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <sparsehash/dense_hash_map>
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"

// Robert Jenkins' six-step 32-bit integer hash.
constexpr uint32_t ComputeIntegerHash(uint32_t k)
{
    k = (k + 0x7ed55d16u) + (k << 12);
    k = (k ^ 0xc761c23cu) ^ (k >> 19);
    k = (k + 0x165667b1u) + (k << 5);
    k = (k + 0xd3a2646cu) ^ (k << 9);
    k = (k + 0xfd7046c5u) + (k << 3);
    k = (k ^ 0xb55a4f09u) ^ (k >> 16);
    return k;
}

template<class Key>
struct IntegerHashFunction
{
    size_t operator()(Key key) const { return ComputeIntegerHash(static_cast<uint32_t>(key)); }
};

template<class Key, class Value, MemoryLabel Label = kMemSTL, class Hash = IntegerHashFunction<Key>>
class OpenHashMap
    : public google::dense_hash_map<Key, Value, Hash, std::equal_to<Key>, StlLabelAllocator<std::pair<const Key, Value>, Label>>
{
    typedef google::dense_hash_map<Key, Value, Hash, std::equal_to<Key>, StlLabelAllocator<std::pair<const Key, Value>, Label>> Base;

public:
    using Base::Base;
};
