// dynamic_array: the engine's growable array of plain-data elements, with its memory label chosen
// per array. It can wrap memory it does not own (assign_external) and copies out only when it must grow.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

template<class T>
class dynamic_array
{
    static_assert(sizeof(size_t) == 8, "the capacity's top bit marks foreign memory");

public:
    typedef T value_type;
    typedef T* iterator;
    typedef const T* const_iterator;
    typedef size_t size_type;

    dynamic_array() : dynamic_array(kMemDynamicArray) {}
    explicit dynamic_array(MemoryLabel label) : m_Data(nullptr), m_Label(label), m_Size(0), m_Capacity(0) {}

    dynamic_array(const dynamic_array& other) : dynamic_array(other.m_Label) { assign(other.begin(), other.end()); }
    dynamic_array(dynamic_array&& other) noexcept
        : m_Data(other.m_Data), m_Label(other.m_Label), m_Size(other.m_Size), m_Capacity(other.m_Capacity)
    {
        other.m_Data = nullptr;
        other.m_Size = 0;
        other.m_Capacity = 0;
    }

    dynamic_array& operator=(const dynamic_array& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }

    dynamic_array& operator=(dynamic_array&& other) noexcept
    {
        if (this != &other)
        {
            FreeOwned();
            m_Data = other.m_Data;
            m_Label = other.m_Label;
            m_Size = other.m_Size;
            m_Capacity = other.m_Capacity;
            other.m_Data = nullptr;
            other.m_Size = 0;
            other.m_Capacity = 0;
        }
        return *this;
    }

    ~dynamic_array() { FreeOwned(); }

    // Makes room for n elements (exactly n); a foreign buffer is copied into an owned one.
    // False when the memory manager could not serve the request: the array is unchanged.
    bool reserve(size_t n)
    {
        if (capacity() >= n)
            return true;
        T* data;
        if (!owns_data())
        {
            data = static_cast<T*>(AllocateWithLabel(n * sizeof(T), alignof(T), m_Label, kAllocateOptionNone, __FILE__, __LINE__));
            if (data == nullptr)
                return false;
            if (m_Size != 0)
                std::memcpy(static_cast<void*>(data), m_Data, m_Size * sizeof(T));
        }
        else
        {
            data = static_cast<T*>(ReallocateWithLabel(m_Data, n * sizeof(T), alignof(T), m_Label, kAllocateOptionNone, __FILE__, __LINE__));
            if (data == nullptr)
                return false;
        }
        m_Data = data;
        m_Capacity = n;
        return true;
    }

    void push_back(const T& value)
    {
        const T copy = value; // value may live in the buffer that is about to move
        if (!GrowForOneMore())
            return;
        m_Data[m_Size++] = copy;
    }

    // Appends one uninitialised element and returns it. Running out of memory here leaves nothing
    // to return; the memory manager has reported it, and the process stops.
    T& emplace_back()
    {
        if (!GrowForOneMore())
            std::abort();
        return m_Data[m_Size++];
    }

    void pop_back() { if (m_Size != 0) --m_Size; }

    // New elements are set to value. With doubleOnGrow, a growing array takes twice its capacity
    // when that is enough, else exactly n.
    void resize_initialized(size_t n, const T& value = T(), bool doubleOnGrow = false)
    {
        const T fill = value;
        if (n > capacity())
        {
            size_t doubled = capacity() * 2;
            if (!reserve(doubleOnGrow && n < doubled ? doubled : n))
                return;
        }
        for (size_t i = m_Size; i < n; ++i)
            m_Data[i] = fill;
        m_Size = n;
    }

    // New elements are left uninitialised.
    void resize_uninitialized(size_t n, bool doubleOnGrow = false)
    {
        if (n > capacity())
        {
            size_t doubled = capacity() * 2;
            if (!reserve(doubleOnGrow && n < doubled ? doubled : n))
                return;
        }
        m_Size = n;
    }

    void assign(const T* first, const T* last)
    {
        size_t count = size_t(last - first);
        if (count > capacity() && !reserve(count))
            return;
        if (count != 0)
            std::memmove(static_cast<void*>(m_Data), first, count * sizeof(T));
        m_Size = count;
    }

    // Refers to [first, last) without copying; that memory is never freed or reallocated by the array.
    void assign_external(T* first, T* last)
    {
        FreeOwned();
        size_t count = size_t(last - first);
        m_Data = first;
        m_Size = count;
        m_Capacity = count | kNotOwnedBit;
    }

    void clear() { m_Size = 0; }

    void swap(dynamic_array& other) noexcept
    {
        std::swap(m_Data, other.m_Data);
        std::swap(m_Label, other.m_Label);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Capacity, other.m_Capacity);
    }

    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    size_t capacity() const { return m_Capacity & ~kNotOwnedBit; }
    bool owns_data() const { return (m_Capacity & kNotOwnedBit) == 0; }
    MemoryLabel get_label() const { return m_Label; }

    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    T* begin() { return m_Data; }
    T* end() { return m_Data + m_Size; }
    const T* begin() const { return m_Data; }
    const T* end() const { return m_Data + m_Size; }
    T& operator[](size_t i) { VEXEL_ASSERT(i < m_Size); return m_Data[i]; }
    const T& operator[](size_t i) const { VEXEL_ASSERT(i < m_Size); return m_Data[i]; }
    T& front() { VEXEL_ASSERT(m_Size != 0); return m_Data[0]; }
    T& back() { VEXEL_ASSERT(m_Size != 0); return m_Data[m_Size - 1]; }
    const T& front() const { VEXEL_ASSERT(m_Size != 0); return m_Data[0]; }
    const T& back() const { VEXEL_ASSERT(m_Size != 0); return m_Data[m_Size - 1]; }

private:
    static constexpr size_t kNotOwnedBit = size_t(1) << 63;

    bool GrowForOneMore()
    {
        if (m_Size + 1 <= capacity())
            return true;
        size_t cap = capacity();
        return reserve(cap == 0 ? 1 : cap * 2);
    }

    void FreeOwned()
    {
        if (owns_data() && m_Data != nullptr)
            FreeWithLabel(m_Data, m_Label);
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
    }

    T* m_Data;
    MemoryLabel m_Label; // int32 in an 8-byte slot
    size_t m_Size;
    size_t m_Capacity;   // bits 0-62 element count; bit 63 set: the buffer belongs to someone else
};
