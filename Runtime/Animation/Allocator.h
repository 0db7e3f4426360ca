// The allocator interface of the animation runtime: its structures and blobs take their memory
// through it, each piece at an explicit alignment. Owners destroy the concrete allocator
// themselves, so the interface has no virtual destructor.
#pragma once
#include <cstdint>

namespace kinetra
{
namespace memory
{
class Allocator
{
public:
    // At least size bytes at a multiple of alignment (a power of two), or null.
    virtual void* Allocate(uint64_t size, uint64_t alignment) = 0;
    // Gives back memory of this allocator; null does nothing.
    virtual void Deallocate(void* pointer) = 0;

protected:
    ~Allocator() = default;
};
}
}
