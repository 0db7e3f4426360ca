// The per-frame records of a system's sub-emitters: one snapshot per sub-emitter system, made on
// the main thread before the jobs, and the spawn records the job appends for the main thread to
// emit after it. Both live in TempAlloc memory from a system's pre-update to its end of update.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Vector3.h"

class ParticleSystem;

enum SubEmitterKind : int32_t
{
    kSubEmitterBirth = 0,
    kSubEmitterCollision = 1,
    kSubEmitterDeath = 2,
    kSubEmitterKindCount = 3
};

struct SubEmitterSnapshot
{
    ParticleSystem* system = nullptr;
    // Birth sub-emitters: the start lifetime scalar, the start delay from the sub-emitter's own
    // seed, and the duration (the largest float when it loops).
    float startLifetime = 0.0f;
    float startDelay = 0.0f;
    float duration = 0.0f;
};

struct SubEmitterSpawnRecord
{
    float spacing;      // the emission accumulator after the count was computed
    float remainder;
    Vector3f position;  // the parent particle's, world space
    Vector3f velocity;  // velocity + animated velocity, world space
    int32_t kind;       // SubEmitterKind
    int32_t index;      // within the kind: 0 or 1
    int32_t count;
    int32_t spreadCount;
    float spreadLength;  // seconds
    float emissionTime;  // cycle time for the start values
    float age;           // since the event; simulated after emission
};

// At most this many spawn records per system and frame; more are dropped.
constexpr uint32_t kMaxSubEmitterSpawnRecords = 1024;

struct SubEmitterFrameRecords
{
    SubEmitterSnapshot* snapshots[kSubEmitterKindCount] = {nullptr, nullptr, nullptr};
    uint32_t snapshotCounts[kSubEmitterKindCount] = {0, 0, 0};
    SubEmitterSpawnRecord* spawnRecords = nullptr;
    uint32_t spawnRecordCount = 0;
    uint32_t spawnRecordCapacity = 0;

    uint32_t SnapshotTotal() const { return snapshotCounts[0] + snapshotCounts[1] + snapshotCounts[2]; }
    bool Holds() const { return spawnRecords != nullptr || snapshots[0] != nullptr || snapshots[1] != nullptr || snapshots[2] != nullptr; }
    // Room for capacity records (none for 0), count 0.
    void AllocateSpawnRecords(uint32_t capacity);
    // A record while there is room; false (dropped) when the array is full.
    bool AppendSpawnRecord(const SubEmitterSpawnRecord& record);
    // Frees the snapshots and the spawn records.
    void Release();
};
