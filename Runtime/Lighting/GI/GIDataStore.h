// GIDataStore: the precomputed GI data loaded for each realtime-GI system and probe set, keyed by
// GUID, with the sets of what was loaded since the last commit and what is committed; loads roll
// back a system's or probe set's core group as one, and a prune drops what is no longer wanted.
#pragma once
#include <map>
#include <string>
#include "Platform/GIKit/GIKit.h"
#include "Runtime/Lighting/GI/GIDataBlocks.h"
#include "Runtime/Lighting/GI/GuidSet.h"

struct RadiosityData
{
    GIKit::InputWorkspace* inputWorkspace = nullptr;
    GIVisibilityData* visibilityData = nullptr;
    GIKit::RadSystemCore* systemCore = nullptr;
    GIKit::ClusterAlbedoWorkspaceMaterialData* materialData = nullptr;
    GIKit::RGBXTexture* rgbxTexture = nullptr;
    GIImage* chartMap = nullptr;
    uint8_t* albedoTextureData = nullptr;
    uint8_t* emissiveTextureData = nullptr;
    GIKit::DynamicMaterialWorkspace* dynamicMaterialWorkspace = nullptr;
    GIKit::AlbedoBuffer* albedoBuffer = nullptr;
    GIKit::EmissiveBuffer* emissiveBuffer = nullptr;

    // Each makes the material buffers when its member is null (they need the system core, the
    // material data and the input workspace) and answers the member, null when they cannot be made.
    uint8_t* GetAlbedoTextureData();
    uint8_t* GetEmissiveTextureData();
    GIKit::AlbedoBuffer* GetAlbedoBuffer();
    GIKit::EmissiveBuffer* GetEmissiveBuffer();
    GIKit::DynamicMaterialWorkspace* GetDynamicMaterialWorkspace();
    // The albedo texture size of the system core (shift 1); false without a core.
    bool GetAlbedoTextureSize(int32_t& width, int32_t& height) const;

private:
    bool MakeMaterialBuffers();
};

struct ProbeSetData
{
    GIKit::RadProbeSetCore* core = nullptr;
    ProbeSetPositions* positions = nullptr;
};

void FreeRadiosityData(RadiosityData& data);
void FreeProbeSetData(ProbeSetData& data);

class GIDataStore
{
public:
    GIDataStore();
    ~GIDataStore();
    GIDataStore(const GIDataStore&) = delete;
    GIDataStore& operator=(const GIDataStore&) = delete;

    RadiosityData* FindSystemData(const Hash128& guid);
    ProbeSetData* FindProbeSetData(const Hash128& guid);

    // One block of a system, stored in its entry (made when missing); the reader's result.
    bool LoadInputWorkspace(const std::string& folder, const Hash128& guid);
    bool LoadVisibilityData(const std::string& folder, const Hash128& guid);
    bool LoadMaterialData(const std::string& folder, const Hash128& guid);
    // "rsc", then "rgb", then "ecm" as one group: a failure after the core unloads the system.
    bool LoadSystemCore(const std::string& folder, const Hash128& guid);
    // "rpc" and "pos" as one group.
    bool LoadProbeSet(const std::string& folder, const Hash128& guid);

    void UnloadSystem(const Hash128& guid);
    void UnloadProbeSet(const Hash128& guid);
    // What was loaded since the last commit joins the committed sets.
    void Commit();
    // Unloads what is committed and not wanted; nothing is walked when the sets hash equal.
    void PruneSystems(const GuidSet& wanted);
    void PruneProbeSets(const GuidSet& wanted);
    // Unloads everything.
    void Clear();

    const GuidSet& GetCommittedSystems() const { return m_CommittedSystems; }
    const GuidSet& GetLoadedSystems() const { return m_LoadedSystems; }
    const GuidSet& GetCommittedProbeSets() const { return m_CommittedProbeSets; }
    const GuidSet& GetLoadedProbeSets() const { return m_LoadedProbeSets; }
    size_t GetSystemEntryCount() const { return m_Systems.size(); }
    size_t GetProbeSetEntryCount() const { return m_ProbeSets.size(); }
    // How many GUIDs the last prune walked (0 when the hashes matched).
    size_t GetLastPruneWalkCount() const { return m_LastPruneWalk; }

private:
    RadiosityData& EntryOf(const Hash128& guid) { return m_Systems[guid]; }
    void Prune(const GuidSet& committed, const GuidSet& wanted, bool systems);

    GuidSet m_CommittedSystems;
    GuidSet m_LoadedSystems;
    std::map<Hash128, RadiosityData> m_Systems;
    GuidSet m_CommittedProbeSets;
    GuidSet m_LoadedProbeSets;
    std::map<Hash128, ProbeSetData> m_ProbeSets;
    size_t m_LastPruneWalk = 0;
};
