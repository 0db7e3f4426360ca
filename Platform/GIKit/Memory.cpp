// The kit allocator hook, the heap allocator with its counts, and the kit's console print.
#include "Platform/GIKit/GIKit.h"
#include <cstdlib>
#include <cstring>

namespace GIKit
{
namespace
{
std::atomic<Allocator*> s_Allocator{nullptr};
std::atomic<PrintFunction> s_Print{nullptr};

// Every heap block carries its size in a 16-byte header, so alignment 16 holds for the caller.
const size_t kHeaderSize = 16;
}

void* HeapAllocator::Allocate(size_t size, size_t alignment, const char*, int, const char*)
{
    if (alignment > 16 || size > (size_t(1) << 40))
        return nullptr;
    const int64_t failAfter = m_FailAfter.load(std::memory_order_acquire);
    if (failAfter > 0 && m_FailAfter.fetch_sub(1, std::memory_order_acq_rel) == 1)
        return nullptr;
    void* raw = std::aligned_alloc(16, (size + kHeaderSize + 15) & ~size_t(15));
    if (raw == nullptr)
        return nullptr;
    std::memcpy(raw, &size, sizeof(size));
    m_LiveBlocks.fetch_add(1, std::memory_order_acq_rel);
    m_LiveBytes.fetch_add(int64_t(size), std::memory_order_acq_rel);
    m_TotalAllocations.fetch_add(1, std::memory_order_acq_rel);
    return static_cast<uint8_t*>(raw) + kHeaderSize;
}

void HeapAllocator::Free(void* block, const char*, int)
{
    if (block == nullptr)
        return;
    uint8_t* raw = static_cast<uint8_t*>(block) - kHeaderSize;
    size_t size = 0;
    std::memcpy(&size, raw, sizeof(size));
    m_LiveBlocks.fetch_sub(1, std::memory_order_acq_rel);
    m_LiveBytes.fetch_sub(int64_t(size), std::memory_order_acq_rel);
    std::free(raw);
}

void SetAllocator(Allocator* allocator) { s_Allocator.store(allocator, std::memory_order_release); }
Allocator* GetAllocator() { return s_Allocator.load(std::memory_order_acquire); }

void* KitAllocate(size_t size, size_t alignment, const char* description)
{
    Allocator* allocator = GetAllocator();
    return allocator != nullptr ? allocator->Allocate(size, alignment, __FILE__, __LINE__, description) : nullptr;
}

void KitFree(void* block)
{
    if (block == nullptr)
        return;
    if (Allocator* allocator = GetAllocator())
        allocator->Free(block, __FILE__, __LINE__);
}

void SetPrintFunction(PrintFunction function) { s_Print.store(function, std::memory_order_release); }

void KitPrint(const char* text)
{
    if (PrintFunction print = s_Print.load(std::memory_order_acquire))
        print(text);
}
} // namespace GIKit
