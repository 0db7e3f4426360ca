// Standard-library allocator adaptor that draws from the memory manager under a fixed label.
// Stateless: the label is part of the type, so all instances compare equal.
#pragma once
#include <cstddef>
#include <new>
#include <stdexcept>
#include <type_traits>
#include "Runtime/Foundation/Memory/MemoryManager.h"

template<class T, MemoryLabel Label>
class StlLabelAllocator
{
public:
    typedef T value_type;
    typedef size_t size_type;
    typedef ptrdiff_t difference_type;
    typedef T* pointer;
    typedef const T* const_pointer;
    typedef T& reference;
    typedef const T& const_reference;
    typedef std::true_type is_always_equal;
    typedef std::true_type propagate_on_container_move_assignment;
    template<class U> struct rebind { typedef StlLabelAllocator<U, Label> other; };

    static constexpr MemoryLabel kLabel = Label;

    StlLabelAllocator() noexcept {}
    template<class U> StlLabelAllocator(const StlLabelAllocator<U, Label>&) noexcept {}

    T* allocate(size_t n)
    {
        if (n > max_size())
            throw std::length_error("StlLabelAllocator: too many elements");
        void* p = AllocateWithLabel(n * sizeof(T), 16, Label, kAllocateOptionNone, __FILE__, __LINE__);
        // The memory manager has already reported the failure; a container cannot go on with null.
        if (p == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) noexcept { FreeWithLabel(p, Label); }
    size_t max_size() const noexcept { return 0x7fffffff; }

    template<class U> bool operator==(const StlLabelAllocator<U, Label>&) const noexcept { return true; }
    template<class U> bool operator!=(const StlLabelAllocator<U, Label>&) const noexcept { return false; }
};
