// The words of nodes in the lock-free containers. A node is any object whose first word links
// to the next node; its words are read by threads that may lose a race for the node while its
// new owner rewrites it, so every access is atomic (relaxed unless stated: the container's
// compare-and-swap on its head orders the rest).
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Logging/Assert.h"

struct LockFreeNode
{
    LockFreeNode* next;
};

inline LockFreeNode* LoadNodeLink(const LockFreeNode* node, int order = __ATOMIC_RELAXED)
{
    return __atomic_load_n(&node->next, order);
}

inline void StoreNodeLink(LockFreeNode* node, LockFreeNode* next, int order = __ATOMIC_RELAXED)
{
    __atomic_store_n(&node->next, next, order);
}

// Payload word i (0-2) of a four-word queue node.
inline uintptr_t LoadNodeWord(const LockFreeNode* node, int index)
{
    VEXEL_ASSERT(index >= 0 && index < 3);
    return __atomic_load_n(reinterpret_cast<const uintptr_t*>(node) + 1 + index, __ATOMIC_RELAXED);
}

inline void StoreNodeWord(LockFreeNode* node, int index, uintptr_t value)
{
    VEXEL_ASSERT(index >= 0 && index < 3);
    __atomic_store_n(reinterpret_cast<uintptr_t*>(node) + 1 + index, value, __ATOMIC_RELAXED);
}
