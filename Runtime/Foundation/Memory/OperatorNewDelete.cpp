// The program's global operator new and delete: plain new and delete expressions go through the
// memory manager under the label NewDelete. Allocation failure returns null after the
// out-of-memory report instead of throwing (the engine builds with -fcheck-new).
// Every form is replaced, so that no block of ours reaches another runtime's delete.
#include <cstddef>
#include <new>
#include "Runtime/Foundation/Memory/MemoryManager.h"

// Referenced by the memory manager, so that this file is linked into every program that uses
// the manager, even when another library (a sanitizer runtime) already defines these operators.
extern const char g_OperatorNewDeleteReplaced = 1;

namespace
{
    inline void* NewBlock(size_t size, size_t alignment, const char* file)
    {
        return GetMemoryManager().Allocate(size, int(alignment < 16 ? 16 : alignment), kMemNewDelete, kAllocateOptionNone, file, 0);
    }

    inline void DeleteBlock(void* ptr) noexcept { GetMemoryManager().Deallocate(ptr, kMemNewDelete); }
}

void* operator new(size_t size) { return NewBlock(size == 0 ? 4 : size, 16, "Overloaded New"); }
void* operator new[](size_t size) { return NewBlock(size == 0 ? 4 : size, 16, "Overloaded New[]"); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return NewBlock(size, 16, "Overloaded New"); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return NewBlock(size, 16, "Overloaded New[]"); }

void* operator new(size_t size, std::align_val_t alignment) { return NewBlock(size == 0 ? 4 : size, size_t(alignment), "Overloaded New"); }
void* operator new[](size_t size, std::align_val_t alignment) { return NewBlock(size == 0 ? 4 : size, size_t(alignment), "Overloaded New[]"); }
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return NewBlock(size, size_t(alignment), "Overloaded New"); }
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return NewBlock(size, size_t(alignment), "Overloaded New[]"); }

void operator delete(void* ptr) noexcept { DeleteBlock(ptr); }
void operator delete[](void* ptr) noexcept { DeleteBlock(ptr); }
void operator delete(void* ptr, size_t) noexcept { DeleteBlock(ptr); }
void operator delete[](void* ptr, size_t) noexcept { DeleteBlock(ptr); }
void operator delete(void* ptr, const std::nothrow_t&) noexcept { DeleteBlock(ptr); }
void operator delete[](void* ptr, const std::nothrow_t&) noexcept { DeleteBlock(ptr); }
void operator delete(void* ptr, std::align_val_t) noexcept { DeleteBlock(ptr); }
void operator delete[](void* ptr, std::align_val_t) noexcept { DeleteBlock(ptr); }
void operator delete(void* ptr, size_t, std::align_val_t) noexcept { DeleteBlock(ptr); }
void operator delete[](void* ptr, size_t, std::align_val_t) noexcept { DeleteBlock(ptr); }
void operator delete(void* ptr, std::align_val_t, const std::nothrow_t&) noexcept { DeleteBlock(ptr); }
void operator delete[](void* ptr, std::align_val_t, const std::nothrow_t&) noexcept { DeleteBlock(ptr); }
