// Two-level segregated fit heap over one memory range: constant-time allocation and freeing.
// 8-byte granule, 32 second-level lists per class, classes up to 2^32-byte blocks.
#pragma once
#include <cstddef>

typedef void* tlsf_t;

// Control structure size, and the per-pool overhead (leading size word and closing sentinel).
enum : size_t
{
    kTlsfControlSize = 6536,
    kTlsfPoolOverhead = 16,
    kTlsfBlockSizeMin = 24,
    kTlsfMinimumMemory = kTlsfControlSize + kTlsfPoolOverhead + kTlsfBlockSizeMin
};

// Formats bytes of memory as a control structure followed by one pool; null (with a printed
// message) when the memory is too small or too large.
tlsf_t tlsf_create(void* memory, size_t bytes);
void tlsf_destroy(tlsf_t tlsf);
void* tlsf_memalign(tlsf_t tlsf, size_t alignment, size_t size);
void tlsf_free(tlsf_t tlsf, void* ptr);
// Grows or shrinks in place when ptr is already aligned to alignment and the space allows;
// otherwise moves within the pool. Null when the pool cannot serve (the old block is kept).
void* tlsf_realloc(tlsf_t tlsf, void* ptr, size_t alignment, size_t size);
// The block's size without its flag bits; 0 for null.
size_t tlsf_block_size(const void* ptr);
// 0 when the heap is consistent, else minus the number of failed checks.
int tlsf_check(tlsf_t tlsf);

typedef void (*tlsf_walker)(void* ptr, size_t size, int used, void* user);
// Calls walker for every block of the pool; with no walker each block is printed.
void tlsf_walk_heap(tlsf_t tlsf, tlsf_walker walker, void* user);
