// The procedural generation system's parts that need no generation kit: the linked data shared by
// materials linked together, the command list the main thread fills for the worker (generation,
// link and trim requests with their snapshots), the animated materials, the memory budget levels
// and the kit's resource record with its processor table.
//
// The generation kit is proprietary and not part of this system, so nothing creates the system:
// GetSubstanceSystem answers null, every caller skips its procedural work and the player loop's
// procedural step stays empty. The worker, packing, generation and the hand-back of results need
// the kit and are not built.
#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class ProceduralMaterial;
struct ProceduralMaterialData;

// What materials linked in one batch share. Counts change atomically; the last Release frees it.
struct SubstanceLinkedData
{
    void* engineHandle = nullptr;  // the kit's handle on the linked binary
    std::atomic<uint32_t> references{0};
    std::atomic<uint32_t> users{0};
    bool linkedBytesNotOwned = false;
    uint32_t idleBudgetLevel = 0;
    uint32_t workingBudgetLevel = 4;

    void AddReference() { references.fetch_add(1, std::memory_order_seq_cst); }
    void Release();
};

// The kit's memory budget of a level: 64, 128 and 256 MiB for 0 to 2, nothing for 3, one byte for
// any other level.
uint64_t GetSubstanceMemoryBudget(int32_t level);

// The kit's resource record: 112 bytes, the processor table at byte 4 (1 do not use, 9 use) and
// the 64-bit budget at byte 72.
struct SubstanceResources
{
    enum { kSize = 112, kProcessorTableOffset = 4, kProcessorCount = 32, kBudgetOffset = 72 };
    uint8_t bytes[kSize] = {};
    uint8_t Processor(int32_t index) const { return bytes[kProcessorTableOffset + index]; }
    uint64_t Budget() const;
};
// Processor usage 0 uses all processors, 1 one, 2 half of processorCount (at least one). The
// budget is the working level's while current (1 byte meaning 64 MiB there) and the idle level's
// otherwise; raise moves the working level up first.
SubstanceResources MakeSubstanceResources(SubstanceLinkedData& linked, int32_t processorUsage, int32_t processorCount, bool current,
                                          bool raise);

struct SubstanceCommand
{
    enum Kind : int32_t
    {
        kAddHandleMapping = 0,
        kTrim = 1,
        kError = 2,
        kPack = 3,
        kNothing = 4,
        kEnableGeneration = 5,
        kGenerate = 6,
        kQueueTrimmed = 7,
        kLink = 8,
        kApplyAndGenerate = 9,
        kReleaseHandle = 10,
        kApply = 11,
        kOutput = 12,
        kWaitFence = 13,
        kGenerationRefused = 14,
    };
    int32_t kind = kNothing;
    ProceduralMaterialData* state = nullptr;  // the snapshot of kinds 1, 6, 8, 9 and 11
    InstanceID material = 0;
};

class SubstanceSystem
{
public:
    SubstanceSystem() = default;
    // Deletes the snapshots of the commands still queued.
    ~SubstanceSystem();
    SubstanceSystem(const SubstanceSystem&) = delete;
    SubstanceSystem& operator=(const SubstanceSystem&) = delete;

    // A generation request; an unlinked material is queued for linking first.
    void QueueSubstance(ProceduralMaterial& material, bool trim);
    // Whether a link request of the material was queued already.
    bool QueueLink(ProceduralMaterial& material);
    void AddAnimated(const ProceduralMaterial& material);
    void RemoveAnimated(InstanceID material);

    const dynamic_array<SubstanceCommand>& GetOutgoing() const { return m_Outgoing; }
    const dynamic_array<InstanceID>& GetAnimated() const { return m_Animated; }
    int32_t GetPendingCommands() const { return m_PendingCommands.load(); }
    int32_t GetLinkRequests() const { return m_LinkRequests.load(); }
    int32_t GetProcessorUsage() const { return m_ProcessorUsage; }

private:
    void Push(int32_t kind, ProceduralMaterialData* state, InstanceID material);
    const SubstanceCommand* FindOutgoing(int32_t kind, InstanceID material, const SubstanceLinkedData* linked) const;

    dynamic_array<SubstanceCommand> m_Outgoing{kMemSubstance};
    dynamic_array<InstanceID> m_Animated{kMemSubstance};
    std::atomic<int32_t> m_PendingCommands{0};
    std::atomic<int32_t> m_LinkRequests{0};
    int32_t m_ProcessorUsage = 0;
};

// Null: nothing in this system creates the generation system (the kit is absent).
SubstanceSystem* GetSubstanceSystem();
