#include "Runtime/Particles/SubEmitterRecords.h"
#include <algorithm>
#include "Runtime/Foundation/Memory/MemoryManager.h"

void SubEmitterFrameRecords::AllocateSpawnRecords(uint32_t capacity)
{
    if (spawnRecords != nullptr)
        VEXEL_FREE(kMemTempAlloc, spawnRecords);
    spawnRecords = nullptr;
    spawnRecordCount = 0;
    spawnRecordCapacity = std::min(capacity, kMaxSubEmitterSpawnRecords);
    if (spawnRecordCapacity != 0)
        spawnRecords = static_cast<SubEmitterSpawnRecord*>(VEXEL_MALLOC(kMemTempAlloc, spawnRecordCapacity * sizeof(SubEmitterSpawnRecord)));
}

bool SubEmitterFrameRecords::AppendSpawnRecord(const SubEmitterSpawnRecord& record)
{
    if (spawnRecordCount >= spawnRecordCapacity)
        return false;
    spawnRecords[spawnRecordCount++] = record;
    return true;
}

void SubEmitterFrameRecords::Release()
{
    for (int kind = 0; kind < kSubEmitterKindCount; ++kind)
    {
        if (snapshots[kind] != nullptr)
            VEXEL_FREE(kMemTempAlloc, snapshots[kind]);
        snapshots[kind] = nullptr;
        snapshotCounts[kind] = 0;
    }
    if (spawnRecords != nullptr)
        VEXEL_FREE(kMemTempAlloc, spawnRecords);
    spawnRecords = nullptr;
    spawnRecordCount = 0;
    spawnRecordCapacity = 0;
}
