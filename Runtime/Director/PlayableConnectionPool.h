// PlayableConnectionPool: the process's pooled connection records, one lock-free free list per size
// class (4, 8, 16, 32 and 64 entries a list). Records move to the next class as a playable's
// inputs grow; after a frame in which a class ran dry, Refill puts spare records ahead of need.
// Acquire and Release may run on job threads; Refill and the teardown run on the main thread.
#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Director/PlayableConnections.h"

class LockFreeStack;

class PlayableConnectionPool
{
public:
    enum { kSizeClassCount = 5 };

    PlayableConnectionPool();
    // Frees every spare record and the free lists; records still in use belong to their playables.
    ~PlayableConnectionPool();
    PlayableConnectionPool(const PlayableConnectionPool&) = delete;
    PlayableConnectionPool& operator=(const PlayableConnectionPool&) = delete;

    // A record of the class with both lists empty, from the free list or newly allocated.
    PlayableConnections* Acquire(uint32_t sizeClass);
    // A new record of the class, counted as allocated and in use.
    PlayableConnections* Allocate(uint32_t sizeClass);
    void Release(PlayableConnections* record);
    // The record exchanged for the next class with both lists copied; a class-4 record doubles its
    // lists in place and is returned.
    PlayableConnections* Grow(PlayableConnections* record);
    // After a frame that allocated: every exhausted class gets allocated x growth factor spares.
    void Refill();

    void SetGrowthFactor(float factor) { m_GrowthFactor = factor; }
    int32_t GetAllocatedCount(uint32_t sizeClass) const { return m_Allocated[sizeClass].load(std::memory_order_relaxed); }
    int32_t GetInUseCount(uint32_t sizeClass) const { return m_InUse[sizeClass].load(std::memory_order_relaxed); }
    bool Grew() const { return m_Grew.load(std::memory_order_relaxed) != 0; }
    // Records on the free list of the class (main thread, for diagnostics and tests).
    int32_t GetSpareCount(uint32_t sizeClass) const;

private:
    PlayableConnections* NewRecord(uint32_t sizeClass);

    float m_GrowthFactor = 1.0f;
    std::atomic<int32_t> m_Grew{0};
    std::atomic<int32_t> m_Allocated[kSizeClassCount] = {};
    std::atomic<int32_t> m_InUse[kSizeClassCount] = {};
    LockFreeStack* m_Free[kSizeClassCount] = {};
};

// The process's pool, made on first use under label Director.
PlayableConnectionPool& GetPlayableConnectionPool();
// Frees the pool (the director's shutdown); a later use makes a new one.
void DestroyPlayableConnectionPool();
// Hands a record back to the pool, or frees it when the pool is gone.
void ReleasePlayableConnections(PlayableConnections* record);
