// The process-wide memory manager: every engine allocation goes through it under a memory label.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include "Runtime/Foundation/Memory/MemoryLabels.h"

// Options bit 0: the caller copes with failure (null without the out-of-memory report).
enum AllocationOptions : uint32_t
{
    kAllocateOptionNone = 0,
    kAllocateOptionReturnNullIfOutOfMemory = 1
};

void* AllocateWithLabel(size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line);
void* NewWithLabel(size_t size, MemoryLabel label, int alignment, const char* file, int line);
void* ReallocateWithLabel(void* ptr, size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line);
void FreeWithLabel(void* ptr, MemoryLabel label);
void DeleteWithLabel(void* ptr, MemoryLabel label) noexcept;

#define VEXEL_MALLOC(label, size) AllocateWithLabel((size), 16, (label), kAllocateOptionNone, __FILE__, __LINE__)
#define VEXEL_MALLOC_ALIGNED(label, size, align) AllocateWithLabel((size), (align), (label), kAllocateOptionNone, __FILE__, __LINE__)
#define VEXEL_REALLOC(label, ptr, size) ReallocateWithLabel((ptr), (size), 16, (label), kAllocateOptionNone, __FILE__, __LINE__)
#define VEXEL_FREE(label, ptr) FreeWithLabel((ptr), (label))

// Labelled construction: the block comes from NewWithLabel; a throwing constructor frees it.
template<class T, class... Args>
T* VexelNewWithLabel(MemoryLabel label, const char* file, int line, Args&&... args)
{
    void* block = NewWithLabel(sizeof(T), label, alignof(T), file, line);
    if (block == nullptr)
        return nullptr;
    try { return new (block) T(static_cast<Args&&>(args)...); }
    catch (...) { DeleteWithLabel(block, label); throw; }
}

template<class T>
void VexelDeleteWithLabel(T* object, MemoryLabel label)
{
    if (object == nullptr)
        return;
    object->~T();
    FreeWithLabel(object, label);
}

#define VEXEL_NEW(T, label, ...) VexelNewWithLabel<T>((label), __FILE__, __LINE__, ##__VA_ARGS__)
#define VEXEL_DELETE(ptr, label) VexelDeleteWithLabel((ptr), (label))
