// The connection storage of one playable: its input and output lists in one pooled record. An
// input names its source and blend weight, an output its destination (weight 0).
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Concurrency/LockFreeNode.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"

class Playable;

// The destination of an output bound to a player; never dereferenced.
inline Playable* const kPlayableBoundToPlayer = reinterpret_cast<Playable*>(uintptr_t(2));

// A destination or source that names a playable (neither empty nor the player mark).
inline bool IsPlayablePointer(const Playable* playable) { return playable != nullptr && playable != kPlayableBoundToPlayer; }

struct PlayableConnection
{
    float weight;
    Playable* playable;  // null: unconnected
};

struct PlayableConnections
{
    LockFreeNode link;  // the pool's free list; first word
    dynamic_array<PlayableConnection> inputs;
    dynamic_array<PlayableConnection> outputs;
    uint32_t sizeClass;  // 0-4: lists reserved at 4 << sizeClass entries

    explicit PlayableConnections(uint32_t sizeClass_);
};
