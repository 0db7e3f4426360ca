// The program's global operator new and delete: plain new and delete expressions go through the
// memory manager under the label NewDelete. The non-throwing forms return null after the
// out-of-memory report (the engine builds with -fcheck-new, and its own callers test for it).
// The throwing forms stop the process after the report instead: their callers (the standard
// containers above all) cannot test for null and would write through it, and the engine is not
// built to unwind from an arbitrary allocation. Counts read from outside bytes are bounded before
// anything is allocated for them, so such a failure is real exhaustion, not bad data.
// Every form is replaced, so that no block of ours reaches another runtime's delete.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include "Runtime/Foundation/Memory/MemoryManager.h"

// Referenced by the memory manager, so that this file is linked into every program that uses
// the manager, even when another library (a sanitizer runtime) already defines these operators.
extern const char g_OperatorNewDeleteReplaced = 1;

namespace
{
    // The labelled calls serve the small blocks inline, and everything else (and a failure)
    // through the manager.
    inline void* NewBlock(size_t size, size_t alignment, const char* file)
    {
        return AllocateWithLabel(size, int(alignment < 16 ? 16 : alignment), kMemNewDelete, kAllocateOptionNone, file, 0);
    }

    // The manager has printed the out-of-memory report (or the overflow message); this line needs
    // no memory of its own.
    [[noreturn]] void StopWithoutMemory(size_t size, const char* file)
    {
        std::fprintf(stderr, "Fatal error: %s could not allocate %zu bytes and cannot return null; the player stops.\n", file, size);
        std::fflush(stderr);
        std::abort();
    }

    inline void* NewBlockOrStop(size_t size, size_t alignment, const char* file)
    {
        if (void* block = NewBlock(size, alignment, file))
            return block;
        StopWithoutMemory(size, file);
    }

    inline void DeleteBlock(void* ptr) noexcept { FreeWithLabel(ptr, kMemNewDelete); }
}

void* operator new(size_t size) { return NewBlockOrStop(size == 0 ? 4 : size, 16, "Overloaded New"); }
void* operator new[](size_t size) { return NewBlockOrStop(size == 0 ? 4 : size, 16, "Overloaded New[]"); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return NewBlock(size, 16, "Overloaded New"); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return NewBlock(size, 16, "Overloaded New[]"); }

void* operator new(size_t size, std::align_val_t alignment) { return NewBlockOrStop(size == 0 ? 4 : size, size_t(alignment), "Overloaded New"); }
void* operator new[](size_t size, std::align_val_t alignment) { return NewBlockOrStop(size == 0 ? 4 : size, size_t(alignment), "Overloaded New[]"); }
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
