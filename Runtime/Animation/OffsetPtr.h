// The pointer of the animation runtime's relocatable blobs: a signed 64-bit byte distance from the
// pointer's own address to its target, 0 for null. A blob whose records reach each other only
// through these stays valid wherever its bytes are moved as one block; a single record is never
// copied alone, so the pointer cannot be copied.
//
// An offset-pointer array is two consecutive fields of the owning record: a 32-bit unsigned count,
// then an OffsetPtr to the first of that many elements (null for 0).
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include "Runtime/Animation/Allocator.h"

namespace kinetra
{
template<class T>
class OffsetPtr
{
public:
    typedef T value_type;

    OffsetPtr() = default;
    OffsetPtr(const OffsetPtr&) = delete;
    OffsetPtr& operator=(const OffsetPtr&) = delete;

    // The target, or null.
    T* Get() const
    {
        if (m_Offset == 0)
            return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(this) + uint64_t(m_Offset));
    }
    // Points at target (null stores 0).
    void Set(T* target)
    {
        m_Offset = target != nullptr ? int64_t(reinterpret_cast<uintptr_t>(target) - reinterpret_cast<uintptr_t>(this)) : 0;
    }
    OffsetPtr& operator=(T* target)
    {
        Set(target);
        return *this;
    }
    bool IsNull() const { return m_Offset == 0; }
    int64_t GetOffset() const { return m_Offset; }

    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    T& operator[](size_t index) const { return Get()[index]; }

private:
    int64_t m_Offset = 0;
};

// A default record from allocator, or null when it cannot serve one. Blob records live in arenas
// that never run destructors.
template<class T>
T* NewBlobRecord(memory::Allocator& allocator)
{
    static_assert(std::is_trivially_destructible_v<T>, "a blob record is never destroyed");
    void* memory = allocator.Allocate(sizeof(T), alignof(T));
    return memory != nullptr ? new (memory) T() : nullptr;
}

// Gives the array newCount fresh elements of their default value from allocator (null for 0);
// what it held before is left to the allocator's region. False, with the array empty, when the
// allocator could not serve the elements.
template<class T>
bool ResizeOffsetPtrArray(uint32_t& count, OffsetPtr<T>& data, uint32_t newCount, memory::Allocator& allocator)
{
    static_assert(std::is_trivially_destructible_v<T>, "blob array elements are never destroyed");
    count = 0;
    data = nullptr;
    if (newCount == 0)
        return true;
    void* memory = allocator.Allocate(uint64_t(newCount) * sizeof(T), alignof(T));
    if (memory == nullptr)
        return false;
    T* elements = static_cast<T*>(memory);
    for (uint32_t i = 0; i < newCount; ++i)
        new (elements + i) T();
    count = newCount;
    data = elements;
    return true;
}
}
