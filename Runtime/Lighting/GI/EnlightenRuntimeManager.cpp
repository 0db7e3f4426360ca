#include "Runtime/Lighting/GI/EnlightenRuntimeManager.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Lighting/GI/GIInputs.h"
#include "Runtime/Lighting/GI/GIKitKeys.h"
#include "Runtime/Lighting/GI/HLRTThreads.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Managers/BuildSettings.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Objects/Scene/RuntimeScene.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
const EnlightenSceneMapping* ActiveSceneMapping()
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings != nullptr ? &settings->GetSceneMapping() : nullptr;
}

bool RealtimeEnabled()
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings != nullptr && settings->GetGISettings().m_EnableRealtimeLightmaps;
}

int32_t CurrentCPUUsage()
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings != nullptr ? settings->m_RuntimeCPUUsage : 25;
}

std::string Hex(const Hash128& key) { return Hash128ToString(key); }

template<class T>
void HashValue(Hash128& hash, const T& value)
{
    HashBytesInto(&value, sizeof(T), hash);
}

// A colour of the ambient light: red, green and blue times the intensity, then to linear.
ColorRGBA PreparedAmbient(const ColorRGBA& colour, float intensity)
{
    return ColorRGBA(GammaToLinearSpace(colour.r * intensity), GammaToLinearSpace(colour.g * intensity), GammaToLinearSpace(colour.b * intensity),
                     colour.a * intensity);
}

Hash128 MaterialHash(const Vexel::Material* material)
{
    Hash128 result;
    if (material == nullptr)
        return result;
    std::vector<Hash128> hashes;
    const VexelPropertySheet& saved = material->GetSavedProperties();
    auto nameHash = [](int32_t id) {
        Hash128 hash;
        const char* name = FindPropertyName(id);
        if (name != nullptr)
            HashBytesInto(name, std::strlen(name), hash);
        return hash;
    };
    for (const auto& entry : saved.m_TexEnvs)
    {
        Hash128 hash = nameHash(entry.first);
        const float st[4] = {entry.second.m_Scale.x, entry.second.m_Scale.y, entry.second.m_Offset.x, entry.second.m_Offset.y};
        HashBytesInto(st, sizeof(st), hash);
        hashes.push_back(hash);
    }
    for (const auto& entry : saved.m_Floats)
    {
        Hash128 hash = nameHash(entry.first);
        HashValue(hash, entry.second);
        hashes.push_back(hash);
    }
    for (const auto& entry : saved.m_Colors)
    {
        Hash128 hash = nameHash(entry.first);
        HashValue(hash, entry.second);
        hashes.push_back(hash);
    }
    std::sort(hashes.begin(), hashes.end());
    if (!hashes.empty())
        HashBytesInto(hashes.data(), hashes.size() * sizeof(Hash128), result);
    HashValue(result, uint32_t(material->GetLightmapFlags()));
    const std::string& keywords = material->GetShaderKeywordsString();
    HashBytesInto(keywords.data(), keywords.size(), result);
    return result;
}

EnlightenRuntimeManager* s_Manager = nullptr;  // main thread only
GIKit::HeapAllocator* s_KitAllocator = nullptr;
void PrintKitText(const char* text) { ConsolePrintf("%s", text); }
}

Hash128 EnlightenRuntimeManager::GetEnvironmentGuid()
{
    Hash128 guid;
    guid.u64[0] = 0;
    guid.u64[1] = 8;
    return guid;
}

Hash128 EnlightenRuntimeManager::ComputeEnvironmentChangeHash()
{
    Hash128 hash;
    const RenderSettings* settings = GetRenderSettingsPtr();
    if (settings == nullptr || settings->m_AmbientIntensity <= 0.0f)
        return hash;
    const float intensity = settings->m_AmbientIntensity;
    const int32_t linear = GetActiveColorSpace() == PlayerSettings::kLinearColorSpace ? 1 : 0;
    const uint32_t constant = 0x0C02C18Au;
    const Vexel::Material* skybox = settings->GetSkyboxMaterial();
    if (settings->m_AmbientMode == 0 && skybox != nullptr)
    {
        Vector3f sun(0.0f, 0.0f, -1.0f);
        if (const Light* light = settings->GetSun())
            sun = light->GetGameObject().GetTransform().TransformDirection(sun);
        const int32_t rounded[3] = {int32_t(sun.x * 1000.0f + 0.5f), int32_t(sun.y * 1000.0f + 0.5f), int32_t(sun.z * 1000.0f + 0.5f)};
        Hash128 sunHash;
        HashBytesInto(rounded, sizeof(rounded), sunHash);
        hash = MaterialHash(skybox);
        HashValue(hash, sunHash);
    }
    else if (settings->m_AmbientMode == 1)
    {
        const ColorRGBA colours[3] = {PreparedAmbient(settings->m_AmbientSkyColor, intensity), PreparedAmbient(settings->m_AmbientEquatorColor, intensity),
                                      PreparedAmbient(settings->m_AmbientGroundColor, intensity)};
        HashBytesInto(colours, sizeof(colours), hash);
    }
    else
    {
        const ColorRGBA sky = PreparedAmbient(settings->m_AmbientSkyColor, intensity);
        if (sky.r != 0.0f || sky.g != 0.0f || sky.b != 0.0f)
            HashValue(hash, sky);
        else
        {
            HashValue(hash, intensity);
            HashValue(hash, constant);
            return hash;
        }
    }
    HashValue(hash, linear);
    HashValue(hash, intensity);
    HashValue(hash, constant);
    return hash;
}

EnlightenRuntimeManager::EnlightenRuntimeManager(int32_t processorCount)
    : m_PendingMaterialRefreshes(kMemGI), m_PendingAlbedoIssues(kMemGI), m_ProbeOutput(kMemDynamicArray), m_ProbeTable(kMemGI),
      m_ProcessorCount(processorCount)
{
}

EnlightenRuntimeManager::~EnlightenRuntimeManager()
{
    // Every system and probe set goes with its data; one last step runs the removals.
    GuidSet none;
    SyncSystems(none, true);
    SyncProbeSets(none, true, m_ProbeTable);
    if (m_UpdateManager != nullptr)
        m_UpdateManager->Update();
    m_PendingMaterialRefreshes.clear();
    m_PendingAlbedoIssues.clear();
    m_Lights.Clear();
    m_EnvironmentHash = Hash128();
    DestroyUpdateManager();
    m_Store.Clear();
    m_Atlases.ReleaseAll();
    if (m_EnvironmentBuffer != nullptr)
        VEXEL_FREE(kMemGI, m_EnvironmentBuffer);
    if (m_FalloffTable != nullptr)
        VEXEL_FREE(kMemGI, m_FalloffTable);
}

std::string EnlightenRuntimeManager::GetGIDataFolder(const std::string& scenePath)
{
    return JoinPath(JoinPath(ParentPath(scenePath), "GI"), RemoveExtension(LastPathComponent(scenePath.c_str())));
}

RadiosityData* EnlightenRuntimeManager::DataOfSystem(const Hash128& systemGuid)
{
    const auto found = m_GuidToKey.find(systemGuid);
    return found != m_GuidToKey.end() ? m_Store.FindSystemData(found->second) : nullptr;
}

const float* EnlightenRuntimeManager::FalloffTable()
{
    if (m_FalloffTable == nullptr)
    {
        m_FalloffTable = static_cast<float*>(VEXEL_MALLOC(kMemGI, 16 * sizeof(float)));
        MakeGIFalloffTable(m_FalloffTable);
    }
    return m_FalloffTable;
}

bool EnlightenRuntimeManager::SetRendererEmission(Renderer* renderer, const ColorRGBA& emission)
{
    const EnlightenSceneMapping* mapping = ActiveSceneMapping();
    if (mapping == nullptr)
        return false;
    const EnlightenRendererInformation* entry = mapping->FindRendererInformation(renderer != nullptr ? renderer->GetInstanceID() : 0);
    if (entry == nullptr || entry->systemId < 0 || size_t(entry->systemId) >= mapping->m_Systems.size())
        return false;
    const EnlightenSystemInformation& system = mapping->m_Systems[size_t(entry->systemId)];
    if (!SetGIRendererEmission(entry->instanceHash, system.inputSystemHash, m_Store.FindSystemData(system.radiositySystemHash), emission))
        return false;
    m_PendingAlbedoIssues.push_back(system.inputSystemHash);
    return true;
}

bool EnlightenRuntimeManager::QueueRendererSystemUpdate(InstanceID renderer)
{
    const EnlightenSceneMapping* mapping = ActiveSceneMapping();
    if (mapping == nullptr || mapping->FindRendererInformation(renderer) == nullptr)
        return false;
    const Hash128 guid = mapping->GetInputSystemHashOfRenderer(renderer);
    if (!guid.IsValid())
        return false;
    m_PendingMaterialRefreshes.push_back(guid);
    return true;
}

void EnlightenRuntimeManager::LoadSceneSystems(RuntimeScene& scene)
{
    std::string path = scene.GetPath().c_str();
    if (scene.GetBuildIndex() != -1)
        if (const BuildSettings* build = GetBuildSettingsPtr())
            path = build->GetLevelPathName(scene.GetBuildIndex()).c_str();
    SyncSceneSystems(GetGIDataFolder(path).c_str());
}

void EnlightenRuntimeManager::QueueAllSystemsUpdate()
{
    for (const GuidPairRecord& record : m_SystemsInKit)
        m_PendingMaterialRefreshes.push_back(record.payload);
}

void EnlightenRuntimeManager::SyncSceneSystems(const char* folderText)
{
    const std::string folder = folderText != nullptr ? folderText : "";
    if (m_UpdateManager != nullptr)
        m_UpdateManager->Flush();
    GuidSet wantedSystems, wantedProbeSets;
    if (const EnlightenSceneMapping* mapping = ActiveSceneMapping())
    {
        for (const EnlightenSystemInformation& system : mapping->m_Systems)
            wantedSystems.Add(system.radiositySystemHash);
        for (const Hash128& probeSet : mapping->m_Probesets)
            wantedProbeSets.Add(probeSet);
    }
    wantedSystems.Normalise();
    for (const Hash128& key : wantedSystems)
    {
        if (m_Store.FindSystemData(key) != nullptr)
            continue;
        bool ok = m_Store.LoadInputWorkspace(folder, key);
        ok = m_Store.LoadVisibilityData(folder, key) && ok;
        ok = m_Store.LoadSystemCore(folder, key) && ok;
        ok = m_Store.LoadMaterialData(folder, key) && ok;
        if (!ok)
            ErrorString(FormatString("Failed loading Enlighten system data for hash: 0x%s", Hex(key).c_str()).c_str());
    }
    wantedProbeSets.Normalise();
    for (const Hash128& key : wantedProbeSets)
        if (m_Store.FindProbeSetData(key) == nullptr)
            m_Store.LoadProbeSet(folder, key);

    // The probe buffer is sized once per probe-set change, before any probe set points into it:
    // the probe sets that pointed into the old one leave the kit and join again below.
    // The records are the light probes' probes; no light-probe class exists (GetLightProbes is
    // always null), so there are none and no probe table.
    const size_t wantedRecords = 0;
    if (wantedRecords != m_ProbeOutput.size() || wantedProbeSets.Hash() != m_Store.GetCommittedProbeSets().Hash())
    {
        if (m_UpdateManager != nullptr)
            m_UpdateManager->Flush();
        for (const GuidPairRecord& record : m_ProbeSetsInKit)
        {
            if (m_UpdateManager != nullptr)
                m_UpdateManager->RemoveProbeSet(ToKitGuid(record.payload));
            m_GuidToProbeSet.erase(record.payload);
            m_GuidToKey.erase(record.payload);
        }
        m_ProbeSetsInKit.Clear();
        m_ProbeOutput.resize_initialized(wantedRecords);
        if (!m_ProbeOutput.empty())
            std::memset(m_ProbeOutput.data(), 0, m_ProbeOutput.size() * sizeof(ProbeRecord));
    }
    m_ProbeTable.clear();

    if (m_UpdateManager == nullptr)
        CreateUpdateManager();
    SyncSystems(wantedSystems, true);
    SyncProbeSets(wantedProbeSets, true, m_ProbeTable);
    m_Store.Commit();
    m_Store.PruneSystems(wantedSystems);
    m_Store.PruneProbeSets(wantedProbeSets);
    if (m_UpdateManager == nullptr)
        CreateUpdateManager();
    SyncSystems(m_Store.GetCommittedSystems(), false);
    SyncProbeSets(m_Store.GetCommittedProbeSets(), false, m_ProbeTable);
    if (RealtimeEnabled())
    {
        QueueAllSystemsUpdate();
        m_EnvironmentHash.u64[0] = m_EnvironmentHash.u64[1] = ~0ull;
    }
    PublishAtlasTextures();
}

void EnlightenRuntimeManager::SyncSystems(const GuidSet& wanted, bool release)
{
    GuidSetDifference<GuidPairRecord, Hash128> difference;
    if (GuidSetsDifference(m_SystemsInKit, wanted, difference) == 0)
        return;
    for (const GuidPairRecord& removed : difference.removed)
    {
        if (m_UpdateManager != nullptr)
            m_UpdateManager->RemoveSystem(ToKitGuid(removed.payload));
        m_GuidToSystem.erase(removed.payload);
        m_GuidToKey.erase(removed.payload);
        m_SystemsInKit.Erase(removed.guid);
    }
    for (const Hash128& key : difference.added)
    {
        RadiosityData* data = m_Store.FindSystemData(key);
        if (data == nullptr || data->systemCore == nullptr)
        {
            WarningString(FormatString("Error adding Enlighten system data: %s. RadiosityData is missing.", Hex(key).c_str()).c_str());
            continue;
        }
        if (m_UpdateManager == nullptr)
            continue;
        GIKit::CpuSystem* system = m_UpdateManager->CreateSystem(data->systemCore, data->inputWorkspace, data->visibilityData, 1);
        if (system == nullptr)
        {
            ErrorString(FormatString("Error adding Enlighten system %s: Failed to allocate system.", Hex(key).c_str()).c_str());
            continue;
        }
        const Hash128 guid = FromKitGuid(data->systemCore->header.guid);
        if (!m_UpdateManager->AddSystem(system))
        {
            m_UpdateManager->RemoveSystem(ToKitGuid(guid));
            m_UpdateManager->ReleaseSystem(system);
            ErrorString(FormatString("Error adding Enlighten system %s: Failed to add system to manager.", Hex(key).c_str()).c_str());
            continue;
        }
        system->m_EnvironmentGuid = ToKitGuid(GetEnvironmentGuid());
        m_SystemsInKit.Add(GuidPairRecord{key, guid});
        m_GuidToSystem[guid] = system;
        m_GuidToKey[guid] = key;
        m_PendingMaterialRefreshes.push_back(guid);
    }
    if (m_UpdateManager != nullptr)
        m_UpdateManager->SetAllUpdateCounters(-1);
    if (release)
        for (const GuidPairRecord& removed : difference.removed)
        {
            if (m_UpdateManager != nullptr)
                m_UpdateManager->Flush();
            m_Store.UnloadSystem(removed.guid);
        }
}

void EnlightenRuntimeManager::SyncProbeSets(const GuidSet& wanted, bool release, const dynamic_array<ProbeSetEntry>& table)
{
    GuidSetDifference<GuidPairRecord, Hash128> difference;
    if (GuidSetsDifference(m_ProbeSetsInKit, wanted, difference) == 0)
        return;
    for (const GuidPairRecord& removed : difference.removed)
    {
        if (m_UpdateManager != nullptr)
            m_UpdateManager->RemoveProbeSet(ToKitGuid(removed.payload));
        m_GuidToProbeSet.erase(removed.payload);
        m_GuidToKey.erase(removed.payload);
        m_ProbeSetsInKit.Erase(removed.guid);
    }
    bool changed = !difference.removed.empty();
    for (const Hash128& key : difference.added)
    {
        ProbeSetData* data = m_Store.FindProbeSetData(key);
        if (data == nullptr || data->core == nullptr || data->positions == nullptr)
        {
            WarningString(FormatString("Error adding Enlighten probeset %s: Data not available.", Hex(key).c_str()).c_str());
            continue;
        }
        const int32_t first = FindProbeSet(table, key);
        if (first < 0 || m_UpdateManager == nullptr)
            continue;
        // The probe records and positions must hold every probe of the set.
        const int32_t count = data->core->header.probeCount;
        if (size_t(first) + size_t(count) > m_ProbeOutput.size() || size_t(count) > data->positions->size())
        {
            ErrorString(FormatString("Error adding Enlighten probe set: Failed to allocate probe set %s.", Hex(key).c_str()).c_str());
            continue;
        }
        GIKit::ProbeSet* probeSet = m_UpdateManager->CreateProbeSet(data->core, 0, &data->positions->data()->x, 9, m_ProbeOutput[size_t(first)].sh);
        if (probeSet == nullptr)
        {
            ErrorString(FormatString("Error adding Enlighten probe set: Failed to allocate probe set %s.", Hex(key).c_str()).c_str());
            continue;
        }
        const Hash128 guid = FromKitGuid(probeSet->GetGuid());
        if (!m_UpdateManager->AddProbeSet(probeSet))
        {
            m_UpdateManager->ReleaseProbeSet(probeSet);
            ErrorString(FormatString("Error adding Enlighten probe set: Failed to add probe set %s to update manager.", Hex(key).c_str()).c_str());
            continue;
        }
        probeSet->m_EnvironmentGuid = ToKitGuid(GetEnvironmentGuid());
        m_GuidToProbeSet[guid] = probeSet;
        m_GuidToKey[guid] = key;
        m_ProbeSetsInKit.Add(GuidPairRecord{key, guid});
        changed = true;
    }
    if (changed && m_UpdateManager != nullptr)
        m_UpdateManager->SetAllUpdateCounters(-1);
    if (release)
        for (const GuidPairRecord& removed : difference.removed)
        {
            if (m_UpdateManager != nullptr)
                m_UpdateManager->Flush();
            m_Store.UnloadProbeSet(removed.guid);
        }
}

void EnlightenRuntimeManager::RemoveAllFromKit()
{
    for (const GuidPairRecord& record : m_SystemsInKit)
    {
        if (m_UpdateManager != nullptr)
            m_UpdateManager->RemoveSystem(ToKitGuid(record.payload));
        m_GuidToSystem.erase(record.payload);
        m_GuidToKey.erase(record.payload);
    }
    m_SystemsInKit.Clear();
    for (const GuidPairRecord& record : m_ProbeSetsInKit)
    {
        if (m_UpdateManager != nullptr)
            m_UpdateManager->RemoveProbeSet(ToKitGuid(record.payload));
        m_GuidToProbeSet.erase(record.payload);
        m_GuidToKey.erase(record.payload);
    }
    m_ProbeSetsInKit.Clear();
}

void EnlightenRuntimeManager::DestroyUpdateManager()
{
    if (m_UpdateManager != nullptr)
    {
        m_UpdateManager->Flush();
        m_UpdateManager->StopWorker();
        m_UpdateManager->Release();
        m_UpdateManager = nullptr;
    }
    if (m_ThreadGroup != nullptr)
    {
        m_ThreadGroup->Release();
        m_ThreadGroup = nullptr;
    }
}

void EnlightenRuntimeManager::CreateUpdateManager()
{
    RemoveAllFromKit();
    DestroyUpdateManager();
    m_Lights.Clear();
    m_EnvironmentHash = Hash128();
    m_WorkerThreadCount = ComputeGIThreadCount(m_ProcessorCount, CurrentCPUUsage());
    m_ThreadGroup = VEXEL_NEW(HLRTThreadGroup, kMemGI, m_WorkerThreadCount);
    m_ThreadGroup->StartThreads();
    GIKit::UpdateManagerProperties properties = MakeHLRTProperties(&m_TextureAllocator, m_ThreadGroup);
    properties.synchronous = m_Synchronous;
    GIAtlasContext context;
    context.atlases = &m_Atlases;
    context.store = &m_Store;
    context.mapping = &ActiveSceneMapping;
    m_UpdateManager = MakeHLRTManager(properties, context);
    if (m_UpdateManager == nullptr)
    {
        DestroyUpdateManager();
        return;
    }
    CheckSettings(true);
    SyncSystems(m_Store.GetCommittedSystems(), true);
    SyncProbeSets(m_Store.GetCommittedProbeSets(), true, m_ProbeTable);
}

void EnlightenRuntimeManager::CheckSettings(bool forced)
{
    float bounce = 1.0f, indirect = 1.0f, temporal = 1.0f;
    if (const LightmapSettings* settings = GetLightmapSettingsPtr())
    {
        bounce = settings->GetGISettings().m_BounceScale;
        indirect = settings->GetGISettings().m_IndirectOutputScale;
        temporal = settings->GetGISettings().m_TemporalCoherenceThreshold;
    }
    GIKit::WorkerProperties& p = m_WorkerProperties;
    if (!(forced || bounce != p.bounceScale || indirect != p.indirectOutputScale || temporal != p.temporalCoherenceThreshold ||
          m_ResendWorkerProperties || p.mode != 2))
        return;
    p.fifth = 0.2f;
    m_ResendWorkerProperties = false;
    p.bounceScale = bounce;
    p.indirectOutputScale = indirect;
    p.temporalCoherenceThreshold = temporal;
    p.mode = 2;
    if (m_UpdateManager != nullptr)
    {
        m_UpdateManager->SetWorkerProperties(p);
        m_UpdateManager->SetAllUpdateCounters(-1);
    }
}

void EnlightenRuntimeManager::UpdateEnvironment()
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    const Hash128 hash = settings != nullptr && settings->GetGISettings().UsesRealtimeEnvironment() ? ComputeEnvironmentChangeHash() : Hash128();
    if (hash == m_EnvironmentHash)
        return;
    const Hash128 environment = GetEnvironmentGuid();
    if (hash.IsValid())
    {
        const size_t bytes = size_t(m_EnvironmentResolution) * size_t(m_EnvironmentResolution) * 96;
        if (bytes != m_EnvironmentBufferSize)
        {
            if (m_EnvironmentBuffer != nullptr)
                VEXEL_FREE(kMemGI, m_EnvironmentBuffer);
            m_EnvironmentBuffer = static_cast<float*>(VEXEL_MALLOC(kMemGI, bytes));
            m_EnvironmentBufferSize = m_EnvironmentBuffer != nullptr ? bytes : 0;
        }
        if (m_EnvironmentBuffer != nullptr && CaptureGIEnvironment(m_EnvironmentBuffer, m_EnvironmentResolution))
            m_UpdateManager->SetEnvironment(ToKitGuid(environment), m_EnvironmentResolution, m_EnvironmentBuffer);
        else
            m_UpdateManager->ClearEnvironment(ToKitGuid(environment));
    }
    else
        m_UpdateManager->ClearEnvironment(ToKitGuid(environment));
    m_UpdateManager->MarkEverythingForUpdate();
    m_EnvironmentHash = hash;
}

void EnlightenRuntimeManager::Update()
{
    if (!RealtimeEnabled() || m_UpdateManager == nullptr)
        return;
    if (ComputeGIThreadCount(m_ProcessorCount, CurrentCPUUsage()) != m_WorkerThreadCount)
        CreateUpdateManager();
    if (m_UpdateManager == nullptr || m_UpdateManager->IsBusy())
        return;
    for (const Hash128& guid : m_PendingMaterialRefreshes)
        if (RefreshGISystemMaterials(guid, DataOfSystem(guid), ActiveSceneMapping(), true, false))
            m_PendingAlbedoIssues.push_back(guid);
    m_PendingMaterialRefreshes.clear();
    UpdateEnvironment();
    GILightList gathered;
    GatherGILights(4, gathered);
    UpdateGILights(m_Lights, gathered, m_UpdateManager, FalloffTable());
    CheckSettings(false);
    for (const Hash128& guid : m_PendingAlbedoIssues)
        if (!IssueGIAlbedoUpdate(guid, DataOfSystem(guid), m_UpdateManager))
            ErrorString("Failed to issue albedo update.");
    if (!m_PendingAlbedoIssues.empty())
        ++m_AlbedoIssueCount;
    m_PendingAlbedoIssues.clear();
    m_UpdateManager->Update();
    ++m_UpdateCount;
    bool applied = false;
    m_Atlases.ForEach([&](GIAtlasRecord& record) {
        for (int32_t i = 0; i < 3; ++i)
        {
            if (record.dirty[i] == 0)
                continue;
            record.dirty[i] = 0;
            if (Texture2D* texture = GetGIAtlasTexture(&record, i))
            {
                texture->ApplyWithoutMipLevels();
                applied = true;
            }
        }
    });
    if (applied)
        ++m_GITextureVersion;
    for (auto& entry : m_GuidToProbeSet)
        entry.second->TestAndClearNewOutput();
    m_Atlases.ReleaseUnused();
}

Texture2D* EnlightenRuntimeManager::GetAtlasTexture(const Hash128& dataKey, int32_t index)
{
    for (const GuidPairRecord& record : m_SystemsInKit)
        if (record.guid == dataKey)
        {
            const auto found = m_GuidToSystem.find(record.payload);
            if (found == m_GuidToSystem.end())
                return nullptr;
            return GetGIAtlasTexture(static_cast<AtlasedSystem*>(found->second)->GetAtlasRecord(), index);
        }
    return nullptr;
}

void EnlightenRuntimeManager::PublishAtlasTextures()
{
    LightmapSettings* settings = GetLightmapSettingsPtr();
    if (settings == nullptr)
        return;
    const EnlightenSceneMapping& mapping = settings->GetSceneMapping();
    dynamic_array<RealtimeLightmapTextureIDs> ids(kMemTempAlloc);
    for (const EnlightenSystemAtlasInformation& atlas : mapping.m_SystemAtlases)
    {
        RealtimeLightmapTextureIDs triple;
        if (atlas.firstSystemId >= 0 && size_t(atlas.firstSystemId) < mapping.m_Systems.size())
        {
            const EnlightenSystemInformation& system = mapping.m_Systems[size_t(atlas.firstSystemId)];
            Texture2D* textures[3] = {GetAtlasTexture(system.radiositySystemHash, 0), GetAtlasTexture(system.radiositySystemHash, 1),
                                      GetAtlasTexture(system.radiositySystemHash, 2)};
            if (textures[0] == nullptr)
                WarningString(FormatString("GI output for inputsystem: %s (%s) is missing.", Hex(system.inputSystemHash).c_str(),
                                           Hex(system.radiositySystemHash).c_str())
                                  .c_str());
            triple.lightmap = GetTextureIDOrBlack(textures[0]);
            triple.directionality = GetTextureIDOrBlack(textures[1]);
            triple.normal = GetTextureIDOrBlack(textures[2]);
        }
        else
            triple.lightmap = triple.directionality = triple.normal = GetTextureIDOrBlack(nullptr);
        ids.push_back(triple);
    }
    settings->SetDynamicLightmapTextures(ids.data(), ids.size());
}

void InitializeRealtimeGI(int32_t processorCount)
{
    if (s_Manager != nullptr)
        return;
    s_KitAllocator = VEXEL_NEW(GIKit::HeapAllocator, kMemGI);
    GIKit::SetAllocator(s_KitAllocator);
    GIKit::SetPrintFunction(&PrintKitText);
    s_Manager = VEXEL_NEW(EnlightenRuntimeManager, kMemGI, processorCount);
    SetIEnlighten(s_Manager);
}

void CleanupRealtimeGI()
{
    if (s_Manager == nullptr)
        return;
    if (GetIEnlighten() == s_Manager)
        SetIEnlighten(nullptr);
    VEXEL_DELETE(s_Manager, kMemGI);
    s_Manager = nullptr;
    GIKit::SetPrintFunction(nullptr);
    GIKit::SetAllocator(nullptr);
    VEXEL_DELETE(s_KitAllocator, kMemGI);
    s_KitAllocator = nullptr;
}

EnlightenRuntimeManager* GetEnlightenRuntimeManager() { return s_Manager; }
bool IsRealtimeGIPresent() { return s_Manager != nullptr; }

void RealtimeGIUpdate()
{
    if (s_Manager != nullptr)
        s_Manager->Update();
}
