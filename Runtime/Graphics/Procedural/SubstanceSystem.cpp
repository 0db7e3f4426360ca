#include "Runtime/Graphics/Procedural/SubstanceSystem.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Objects/Managers/ManagerTable.h"

void SubstanceLinkedData::Release()
{
    if (references.fetch_sub(1, std::memory_order_seq_cst) == 1)
        VEXEL_DELETE(this, kMemSubstance);
}

uint64_t GetSubstanceMemoryBudget(int32_t level)
{
    switch (level)
    {
        case 0: return 0x4000000;
        case 1: return 0x8000000;
        case 2: return 0x10000000;
        case 3: return 0;
        default: return 1;
    }
}

uint64_t SubstanceResources::Budget() const
{
    uint64_t budget;
    std::memcpy(&budget, bytes + kBudgetOffset, 8);
    return budget;
}

SubstanceResources MakeSubstanceResources(SubstanceLinkedData& linked, int32_t processorUsage, int32_t processorCount, bool current,
                                          bool raise)
{
    SubstanceResources resources;
    const int32_t half = std::max(processorCount / 2, 1);
    for (int32_t i = 0; i < SubstanceResources::kProcessorCount; ++i)
    {
        const bool unused = (processorUsage == 2 && i >= half) || (processorUsage == 1 && i > 0);
        resources.bytes[SubstanceResources::kProcessorTableOffset + i] = unused ? 1 : 9;
    }
    if (raise)
        ++linked.workingBudgetLevel;
    uint64_t budget = GetSubstanceMemoryBudget(int32_t(current ? linked.workingBudgetLevel : linked.idleBudgetLevel));
    if (current && budget == 1)
        budget = 67108864;
    std::memcpy(resources.bytes + SubstanceResources::kBudgetOffset, &budget, 8);
    return resources;
}

SubstanceSystem::~SubstanceSystem()
{
    for (SubstanceCommand& command : m_Outgoing)
        if (command.state != nullptr)
            VEXEL_DELETE(command.state, kMemSubstance);
}

void SubstanceSystem::Push(int32_t kind, ProceduralMaterialData* state, InstanceID material)
{
    SubstanceCommand command;
    command.kind = kind;
    command.state = state;
    command.material = material;
    m_Outgoing.push_back(command);
    m_PendingCommands.fetch_add(1, std::memory_order_seq_cst);
}

const SubstanceCommand* SubstanceSystem::FindOutgoing(int32_t kind, InstanceID material, const SubstanceLinkedData* linked) const
{
    for (const SubstanceCommand& command : m_Outgoing)
    {
        if (command.kind != kind || command.state == nullptr)
            continue;
        if (linked != nullptr ? command.state->linkedData == linked : command.state->instanceID == material)
            return &command;
    }
    return nullptr;
}

namespace
{
ProceduralMaterialData* MakeSnapshot(const ProceduralMaterial& material)
{
    ProceduralMaterialData* snapshot = VEXEL_NEW(ProceduralMaterialData, kMemSubstance);
    snapshot->TakeSnapshot(material);
    return snapshot;
}
}

void SubstanceSystem::QueueSubstance(ProceduralMaterial& material, bool trim)
{
    const ProceduralMaterialData& data = material.GetData();
    if (data.Has(kProceduralBroken))
        return;
    material.CheckNotFrozen("QueueSubstance");
    if (data.linkedData != nullptr && data.linkedData->engineHandle != nullptr)
    {
        if (trim)
        {
            // Freeing the input images of the handle's materials needs the kit's image records,
            // which are not kept here.
            if (FindOutgoing(SubstanceCommand::kTrim, 0, data.linkedData) == nullptr)
                Push(SubstanceCommand::kTrim, MakeSnapshot(material), material.GetInstanceID());
        }
        else if (FindOutgoing(SubstanceCommand::kGenerate, material.GetInstanceID(), nullptr) != nullptr)
            material.AddPendingGenerations(-1);
        else
            Push(SubstanceCommand::kGenerate, MakeSnapshot(material), material.GetInstanceID());
        return;
    }
    const bool playing = IsWorldPlaying;
    if (playing && data.IsOnDemand())
        material.GetData().Set(kProceduralGenerationRequested);
    if (QueueLink(material) && (!playing || data.m_LoadingBehavior != kProceduralBakeAndDiscard))
        material.AddPendingGenerations(-1);
}

bool SubstanceSystem::QueueLink(ProceduralMaterial& material)
{
    const ProceduralMaterialData& data = material.GetData();
    if (data.Has(kProceduralBroken) || data.linkedData != nullptr)
        return false;
    if (FindOutgoing(SubstanceCommand::kLink, material.GetInstanceID(), nullptr) != nullptr)
        return true;
    Push(SubstanceCommand::kLink, MakeSnapshot(material), material.GetInstanceID());
    m_LinkRequests.fetch_add(1, std::memory_order_seq_cst);
    return false;
}

void SubstanceSystem::AddAnimated(const ProceduralMaterial& material)
{
    if (!material.GetData().Has(kProceduralAnimated))
        return;
    if (std::find(m_Animated.begin(), m_Animated.end(), material.GetInstanceID()) == m_Animated.end())
        m_Animated.push_back(material.GetInstanceID());
}

void SubstanceSystem::RemoveAnimated(InstanceID material)
{
    dynamic_array<InstanceID> kept(kMemSubstance);
    for (InstanceID id : m_Animated)
        if (id != material)
            kept.push_back(id);
    m_Animated.swap(kept);
}

SubstanceSystem* GetSubstanceSystem() { return nullptr; }
