#include "Runtime/Lighting/GI/GIDataStore.h"
#include <cstring>

namespace
{
template<class T>
void KitFreeAndClear(T*& block)
{
    GIKit::KitFree(block);
    block = nullptr;
}
}

bool RadiosityData::MakeMaterialBuffers()
{
    if (systemCore == nullptr || materialData == nullptr || inputWorkspace == nullptr)
        return false;
    if (dynamicMaterialWorkspace == nullptr)
    {
        const int32_t size = GIKit::CalcDynamicMaterialWorkspaceSize(materialData);
        void* memory = size > 0 ? GIKit::KitAllocate(size_t(size), 16, "GI dynamic material workspace") : nullptr;
        dynamicMaterialWorkspace = GIKit::CreateDynamicMaterialWorkspace(materialData, memory);
        if (dynamicMaterialWorkspace == nullptr)
            GIKit::KitFree(memory);
    }
    if (albedoBuffer == nullptr)
    {
        const int32_t size = GIKit::CalcAlbedoBufferSize(inputWorkspace);
        void* memory = size > 0 ? GIKit::KitAllocate(size_t(size), 16, "GI albedo buffer") : nullptr;
        albedoBuffer = GIKit::CreateAlbedoBuffer(inputWorkspace, memory);
        if (albedoBuffer == nullptr)
            GIKit::KitFree(memory);
    }
    if (emissiveBuffer == nullptr)
    {
        const int32_t size = GIKit::CalcEmissiveBufferSize(inputWorkspace);
        void* memory = size > 0 ? GIKit::KitAllocate(size_t(size), 16, "GI emissive buffer") : nullptr;
        emissiveBuffer = GIKit::CreateEmissiveBuffer(inputWorkspace, memory);
        if (emissiveBuffer == nullptr)
            GIKit::KitFree(memory);
    }
    if (albedoTextureData == nullptr || emissiveTextureData == nullptr)
    {
        int32_t width = 0, height = 0;
        if (GIKit::GetTextureSize(systemCore, 1, width, height))
        {
            KitFreeAndClear(albedoTextureData);
            KitFreeAndClear(emissiveTextureData);
            const size_t bytes = size_t(width) * size_t(height) * 4;
            albedoTextureData = static_cast<uint8_t*>(GIKit::KitAllocate(bytes, 16, "GI albedo texture"));
            emissiveTextureData = static_cast<uint8_t*>(GIKit::KitAllocate(bytes, 16, "GI emissive texture"));
            if (albedoTextureData != nullptr)
                std::memset(albedoTextureData, 0, bytes);
            if (emissiveTextureData != nullptr)
                std::memset(emissiveTextureData, 0, bytes);
        }
    }
    return dynamicMaterialWorkspace != nullptr && albedoBuffer != nullptr && emissiveBuffer != nullptr && albedoTextureData != nullptr &&
           emissiveTextureData != nullptr;
}

uint8_t* RadiosityData::GetAlbedoTextureData() { return albedoTextureData != nullptr || MakeMaterialBuffers() ? albedoTextureData : nullptr; }
uint8_t* RadiosityData::GetEmissiveTextureData() { return emissiveTextureData != nullptr || MakeMaterialBuffers() ? emissiveTextureData : nullptr; }
GIKit::AlbedoBuffer* RadiosityData::GetAlbedoBuffer() { return albedoBuffer != nullptr || MakeMaterialBuffers() ? albedoBuffer : nullptr; }
GIKit::EmissiveBuffer* RadiosityData::GetEmissiveBuffer() { return emissiveBuffer != nullptr || MakeMaterialBuffers() ? emissiveBuffer : nullptr; }
GIKit::DynamicMaterialWorkspace* RadiosityData::GetDynamicMaterialWorkspace()
{
    return dynamicMaterialWorkspace != nullptr || MakeMaterialBuffers() ? dynamicMaterialWorkspace : nullptr;
}

bool RadiosityData::GetAlbedoTextureSize(int32_t& width, int32_t& height) const { return GIKit::GetTextureSize(systemCore, 1, width, height); }

void FreeRadiosityData(RadiosityData& data)
{
    GIKit::FreeInputWorkspace(data.inputWorkspace);
    data.inputWorkspace = nullptr;
    FreeVisibilityData(data.visibilityData);
    data.visibilityData = nullptr;
    GIKit::FreeSystemCore(data.systemCore);
    data.systemCore = nullptr;
    GIKit::FreeMaterialData(data.materialData);
    data.materialData = nullptr;
    if (data.rgbxTexture != nullptr)
        data.rgbxTexture->Release();
    data.rgbxTexture = nullptr;
    FreeGIImage(data.chartMap);
    data.chartMap = nullptr;
    KitFreeAndClear(data.dynamicMaterialWorkspace);
    KitFreeAndClear(data.albedoBuffer);
    KitFreeAndClear(data.emissiveBuffer);
    KitFreeAndClear(data.albedoTextureData);
    KitFreeAndClear(data.emissiveTextureData);
}

void FreeProbeSetData(ProbeSetData& data)
{
    GIKit::FreeProbeSetCore(data.core);
    data.core = nullptr;
    FreeProbeSetPositions(data.positions);
    data.positions = nullptr;
}

GIDataStore::GIDataStore()
    : m_CommittedSystems(kMemDefault), m_LoadedSystems(kMemDefault), m_CommittedProbeSets(kMemDefault), m_LoadedProbeSets(kMemDefault)
{
}

GIDataStore::~GIDataStore() {}

RadiosityData* GIDataStore::FindSystemData(const Hash128& guid)
{
    const auto found = m_Systems.find(guid);
    return found != m_Systems.end() ? &found->second : nullptr;
}

ProbeSetData* GIDataStore::FindProbeSetData(const Hash128& guid)
{
    const auto found = m_ProbeSets.find(guid);
    return found != m_ProbeSets.end() ? &found->second : nullptr;
}

bool GIDataStore::LoadInputWorkspace(const std::string& folder, const Hash128& guid)
{
    GIKit::InputWorkspace* workspace = nullptr;
    if (!ReadInputWorkspaceBlock(workspace, folder, guid, -1, false))
        return false;
    RadiosityData& entry = EntryOf(guid);
    GIKit::FreeInputWorkspace(entry.inputWorkspace);
    entry.inputWorkspace = workspace;
    return true;
}

bool GIDataStore::LoadVisibilityData(const std::string& folder, const Hash128& guid)
{
    GIVisibilityData* data = nullptr;
    if (!ReadVisibilityBlock(data, folder, guid, false))
        return false;
    RadiosityData& entry = EntryOf(guid);
    FreeVisibilityData(entry.visibilityData);
    entry.visibilityData = data;
    return true;
}

bool GIDataStore::LoadMaterialData(const std::string& folder, const Hash128& guid)
{
    GIKit::ClusterAlbedoWorkspaceMaterialData* data = nullptr;
    if (!ReadMaterialDataBlock(data, folder, guid, false))
        return false;
    RadiosityData& entry = EntryOf(guid);
    GIKit::FreeMaterialData(entry.materialData);
    entry.materialData = data;
    return true;
}

bool GIDataStore::LoadSystemCore(const std::string& folder, const Hash128& guid)
{
    GIKit::RadSystemCore* core = nullptr;
    if (!ReadSystemCoreBlock(core, folder, guid, -1, false))
        return false;
    RadiosityData& entry = EntryOf(guid);
    GIKit::FreeSystemCore(entry.systemCore);
    entry.systemCore = core;
    GIKit::RGBXTexture* texture = nullptr;
    GIImage* chartMap = nullptr;
    if (!ReadRGBXTextureBlock(texture, folder, guid, false) || !ReadChartMapBlock(chartMap, folder, guid, false))
    {
        if (texture != nullptr)
            texture->Release();
        UnloadSystem(guid);
        return false;
    }
    if (entry.rgbxTexture != nullptr)
        entry.rgbxTexture->Release();
    entry.rgbxTexture = texture;
    FreeGIImage(entry.chartMap);
    entry.chartMap = chartMap;
    m_LoadedSystems.Add(guid);
    return true;
}

bool GIDataStore::LoadProbeSet(const std::string& folder, const Hash128& guid)
{
    GIKit::RadProbeSetCore* core = nullptr;
    if (!ReadProbeSetCoreBlock(core, folder, guid, -1, false))
        return false;
    ProbeSetData& entry = m_ProbeSets[guid];
    GIKit::FreeProbeSetCore(entry.core);
    entry.core = core;
    ProbeSetPositions* positions = nullptr;
    if (!ReadProbeSetPositionsBlock(positions, folder, guid, false))
    {
        UnloadProbeSet(guid);
        return false;
    }
    FreeProbeSetPositions(entry.positions);
    entry.positions = positions;
    m_LoadedProbeSets.Add(guid);
    return true;
}

void GIDataStore::UnloadSystem(const Hash128& guid)
{
    const auto found = m_Systems.find(guid);
    if (found != m_Systems.end())
    {
        FreeRadiosityData(found->second);
        m_Systems.erase(found);
    }
    m_LoadedSystems.Erase(guid);
    m_CommittedSystems.Erase(guid);
}

void GIDataStore::UnloadProbeSet(const Hash128& guid)
{
    const auto found = m_ProbeSets.find(guid);
    if (found != m_ProbeSets.end())
    {
        FreeProbeSetData(found->second);
        m_ProbeSets.erase(found);
    }
    m_LoadedProbeSets.Erase(guid);
    m_CommittedProbeSets.Erase(guid);
}

void GIDataStore::Commit()
{
    m_CommittedSystems.AppendAll(m_LoadedSystems);
    m_LoadedSystems.Clear();
    m_CommittedProbeSets.AppendAll(m_LoadedProbeSets);
    m_LoadedProbeSets.Clear();
}

void GIDataStore::Prune(const GuidSet& committed, const GuidSet& wanted, bool systems)
{
    GuidSetDifference<Hash128, Hash128> difference;
    m_LastPruneWalk = 0;
    if (GuidSetsDifference(committed, wanted, difference) == 0)
        return;
    m_LastPruneWalk = committed.size() + wanted.size();
    for (const Hash128& guid : difference.removed)
    {
        if (systems)
            UnloadSystem(guid);
        else
            UnloadProbeSet(guid);
    }
}

void GIDataStore::PruneSystems(const GuidSet& wanted) { Prune(m_CommittedSystems, wanted, true); }
void GIDataStore::PruneProbeSets(const GuidSet& wanted) { Prune(m_CommittedProbeSets, wanted, false); }

void GIDataStore::Clear()
{
    for (auto& entry : m_Systems)
        FreeRadiosityData(entry.second);
    m_Systems.clear();
    for (auto& entry : m_ProbeSets)
        FreeProbeSetData(entry.second);
    m_ProbeSets.clear();
    m_CommittedSystems.Clear();
    m_LoadedSystems.Clear();
    m_CommittedProbeSets.Clear();
    m_LoadedProbeSets.Clear();
}
