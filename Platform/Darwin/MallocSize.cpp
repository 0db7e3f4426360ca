#include "Platform/Darwin/MallocSize.h"
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/auxv.h>

namespace
{
    // Header right before the user pointer: a tag derived from the user address and a
    // per-process secret, and the requested size with log2 of the distance to the system block
    // in the top byte. A copied or stale header does not match at another address, and a freed
    // block's tag is wiped, so only live block starts pass.
    struct BlockHeader
    {
        uint64_t tag;
        uint64_t sizeAndShift;
    };
    static_assert(sizeof(BlockHeader) == 16, "the header keeps 16-byte alignment");

    const uint64_t kSizeMask = (uint64_t(1) << 56) - 1;

    // The kernel's per-process random bytes: no allocation, usable from any allocator path.
    uint64_t ReadSecret()
    {
        uint64_t value = 0x6A09E667F3BCC909ull;
        if (const void* random = reinterpret_cast<const void*>(getauxval(AT_RANDOM)))
            memcpy(&value, random, sizeof(value));
        return value | 1;
    }

    // Read on every block's birth and death: kept in a plain word once read (0 until then).
    uint64_t s_Secret = 0;

    inline uint64_t Secret()
    {
        uint64_t secret = __atomic_load_n(&s_Secret, __ATOMIC_RELAXED);
        if (__builtin_expect(secret == 0, 0))
        {
            secret = ReadSecret();
            __atomic_store_n(&s_Secret, secret, __ATOMIC_RELAXED);
        }
        return secret;
    }

    uint64_t TagFor(const void* user) { return (reinterpret_cast<uintptr_t>(user) * 0x9E3779B97F4A7C15ull) ^ Secret(); }

    BlockHeader* HeaderOf(void* user) { return static_cast<BlockHeader*>(user) - 1; }

    void* Publish(void* system, unsigned shift, size_t size)
    {
        char* user = static_cast<char*>(system) + (size_t(1) << shift);
        BlockHeader* header = HeaderOf(user);
        header->sizeAndShift = uint64_t(size) | (uint64_t(shift) << 56);
        // The tag is read by malloc_size from any thread, so it is written atomically.
        __atomic_store_n(&header->tag, TagFor(user), __ATOMIC_RELAXED);
        return user;
    }

    // Reads the 16 bytes before an arbitrary heap pointer. They belong to the same system
    // allocation or its allocator's own header, never to an unmapped page, but they may be an
    // address sanitizer's red zone: this read is deliberately not instrumented.
    __attribute__((no_sanitize_address, no_sanitize("thread")))
    bool ReadHeader(const void* user, BlockHeader& out)
    {
        const uint64_t* words = reinterpret_cast<const uint64_t*>(user) - 2;
        out.tag = __atomic_load_n(&words[0], __ATOMIC_RELAXED);
        out.sizeAndShift = __atomic_load_n(&words[1], __ATOMIC_RELAXED);
        return out.tag == TagFor(user);
    }

    void* SystemOf(void* user)
    {
        unsigned shift = unsigned(HeaderOf(user)->sizeAndShift >> 56);
        return static_cast<char*>(user) - (size_t(1) << shift);
    }

    unsigned ShiftFor(size_t alignment)
    {
        unsigned shift = 4;
        while ((size_t(1) << shift) < alignment)
            ++shift;
        return shift;
    }
}

size_t malloc_size(const void* ptr)
{
    if (ptr == nullptr || (reinterpret_cast<uintptr_t>(ptr) & 15) != 0)
        return 0;
    BlockHeader header;
    if (!ReadHeader(ptr, header))
        return 0;
    return size_t(header.sizeAndShift & kSizeMask);
}

namespace DarwinHeap
{
    // A zero-size request gets one byte, so that its block start is still recognised.
    void* Malloc(size_t size)
    {
        if (size == 0)
            size = 1;
        if (size > kSizeMask - 16)
            return nullptr;
        // The system heap's own blocks are 16-aligned here, as on the device.
        static_assert(alignof(std::max_align_t) >= 16, "malloc gives 16-byte alignment");
        void* system = malloc(size + 16);
        if (system == nullptr)
            return nullptr;
        return Publish(system, 4, size);
    }

    int PosixMemalign(void** result, size_t alignment, size_t size)
    {
        if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        if (alignment <= 16)
        {
            *result = Malloc(size);
            return *result != nullptr ? 0 : ENOMEM;
        }
        if (size == 0)
            size = 1;
        unsigned shift = ShiftFor(alignment);
        size_t room = size_t(1) << shift;
        if (size > kSizeMask - room)
            return ENOMEM;
        void* system = nullptr;
        if (posix_memalign(&system, room, size + room) != 0)
            return ENOMEM;
        *result = Publish(system, shift, size);
        return 0;
    }

    void* Realloc(void* ptr, size_t size)
    {
        if (ptr == nullptr)
            return Malloc(size);
        // Moved by hand: the system realloc neither keeps larger alignments nor lets the old
        // header be wiped only when the block actually moves.
        unsigned shift = unsigned(HeaderOf(ptr)->sizeAndShift >> 56);
        void* moved = nullptr;
        if (PosixMemalign(&moved, size_t(1) << shift, size) != 0)
            return nullptr;
        size_t old = size_t(HeaderOf(ptr)->sizeAndShift & kSizeMask);
        memcpy(moved, ptr, old < size ? old : size);
        Free(ptr);
        return moved;
    }

    bool FreeIfBlock(void* ptr)
    {
        BlockHeader header;
        if (ptr == nullptr || (reinterpret_cast<uintptr_t>(ptr) & 15) != 0 || !ReadHeader(ptr, header))
            return false;
        __atomic_store_n(&HeaderOf(ptr)->tag, uint64_t(0), __ATOMIC_RELAXED);
        free(static_cast<char*>(ptr) - (size_t(1) << unsigned(header.sizeAndShift >> 56)));
        return true;
    }

    void Free(void* ptr)
    {
        if (ptr == nullptr)
            return;
        void* system = SystemOf(ptr);
        __atomic_store_n(&HeaderOf(ptr)->tag, uint64_t(0), __ATOMIC_RELAXED);
        free(system);
    }
}
