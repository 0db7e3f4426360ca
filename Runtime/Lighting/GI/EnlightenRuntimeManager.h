// EnlightenRuntimeManager: the engine side of realtime GI and the one IEnlighten. It keeps the GI
// kit's systems, probe sets, lights and environment equal to what the loaded scenes describe:
// loads each scene's GI data into the data store, adds and removes kit systems, sends changed
// lights, steps the solver once a frame on the kit's worker threads and publishes the atlas
// textures to the lightmap settings. Main thread only.
#pragma once
#include <map>
#include <string>
#include "Platform/GIKit/GIKit.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Lighting/GI/GIDataStore.h"
#include "Runtime/Lighting/GI/GILightUpdates.h"
#include "Runtime/Lighting/GI/GIOutputTextures.h"
#include "Runtime/Lighting/GI/GITextureAdapters.h"
#include "Runtime/Lighting/GI/GuidSet.h"
#include "Runtime/Lighting/LightProbeHooks.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"

class HLRTManager;
class HLRTThreadGroup;
struct ColorRGBA;

class EnlightenRuntimeManager final : public IEnlighten
{
public:
    struct ProbeRecord
    {
        float sh[27];
    };

    explicit EnlightenRuntimeManager(int32_t processorCount);
    ~EnlightenRuntimeManager();
    EnlightenRuntimeManager(const EnlightenRuntimeManager&) = delete;
    EnlightenRuntimeManager& operator=(const EnlightenRuntimeManager&) = delete;

    bool SetRendererEmission(Renderer* renderer, const ColorRGBA& emission) override;
    bool QueueRendererSystemUpdate(InstanceID renderer) override;
    void LoadSceneSystems(RuntimeScene& scene) override;
    void SyncSceneSystems(const char* folder) override;
    void QueueAllSystemsUpdate() override;

    // The player loop's GI hook: once a frame.
    void Update();

    // The scene's GI data folder: its path's folder joined with "GI" and its name.
    static std::string GetGIDataFolder(const std::string& scenePath);

    // An atlas texture (0..2) of the system with the data key; null when it has none.
    Texture2D* GetAtlasTexture(const Hash128& dataKey, int32_t index);

    // The debug textures of a system (by its input system hash) and GI texture type: the change
    // hash, which moves with the albedo issues (types 1, 2) or the output version (3, 4, 7), and a
    // new texture "Vexel GI textype:%d (%dx%d)" holding the system's albedo (1), emission (2),
    // atlas output (3) or directionality (4) or the lit input points (7), the caller's to delete;
    // null for other types, missing data or a missing atlas texture (GIDebugTextures.cpp).
    Hash128 GetDebugTextureHash(const Hash128& systemGuid, int32_t type) const;
    Texture2D* FetchDebugTexture(const Hash128& systemGuid, int32_t type);

    HLRTManager* GetUpdateManager() const { return m_UpdateManager; }
    GIDataStore& GetDataStore() { return m_Store; }
    GIAtlasMap& GetAtlases() { return m_Atlases; }
    const GILightList& GetLightList() const { return m_Lights; }
    const SortedGuidArray<GuidPairRecord>& GetSystemsInKit() const { return m_SystemsInKit; }
    const SortedGuidArray<GuidPairRecord>& GetProbeSetsInKit() const { return m_ProbeSetsInKit; }
    const dynamic_array<Hash128>& GetPendingMaterialRefreshes() const { return m_PendingMaterialRefreshes; }
    const dynamic_array<Hash128>& GetPendingAlbedoIssues() const { return m_PendingAlbedoIssues; }
    const dynamic_array<ProbeRecord>& GetProbeOutput() const { return m_ProbeOutput; }
    int32_t GetWorkerThreadCount() const { return m_WorkerThreadCount; }
    uint32_t GetAlbedoIssueCount() const { return m_AlbedoIssueCount; }
    uint32_t GetGITextureVersion() const { return m_GITextureVersion; }
    uint32_t GetUpdateCount() const { return m_UpdateCount; }
    const Hash128& GetEnvironmentHash() const { return m_EnvironmentHash; }
    const GIKit::WorkerProperties& GetWorkerProperties() const { return m_WorkerProperties; }
    static Hash128 GetEnvironmentGuid();
    // The environment change hash of the active render settings (0: no ambient light).
    static Hash128 ComputeEnvironmentChangeHash();
    // Steps run inside Update on the solver's group (tests see the outputs at once).
    void SetSynchronousSteps(bool synchronous) { m_Synchronous = synchronous; }

private:
    void CreateUpdateManager();
    void DestroyUpdateManager();
    void SyncSystems(const GuidSet& wanted, bool release);
    void SyncProbeSets(const GuidSet& wanted, bool release, const dynamic_array<ProbeSetEntry>& table);
    void RemoveAllFromKit();
    void CheckSettings(bool forced);
    void UpdateEnvironment();
    void PublishAtlasTextures();
    RadiosityData* DataOfSystem(const Hash128& systemGuid);
    // One system's texels of a debug type (1, 2 or 7) at its own size; false without them.
    bool DebugTexels(const Hash128& systemGuid, int32_t type, int32_t width, int32_t height, dynamic_array<uint32_t>& out);
    bool DebugTextureSize(const Hash128& systemGuid, int32_t type, int32_t& width, int32_t& height);
    const float* FalloffTable();

    dynamic_array<Hash128> m_PendingMaterialRefreshes;
    dynamic_array<Hash128> m_PendingAlbedoIssues;
    uint32_t m_AlbedoIssueCount = 0;
    uint32_t m_GITextureVersion = 0;
    GIDataStore m_Store;
    int32_t m_WorkerThreadCount = 1;
    HLRTManager* m_UpdateManager = nullptr;
    HLRTThreadGroup* m_ThreadGroup = nullptr;
    GIKit::WorkerProperties m_WorkerProperties;
    bool m_ResendWorkerProperties = false;
    VexelGPUTextureAllocator m_TextureAllocator;
    std::map<Hash128, Hash128> m_GuidToKey;
    std::map<Hash128, GIKit::CpuSystem*> m_GuidToSystem;
    GIAtlasMap m_Atlases;
    GILightList m_Lights;
    std::map<Hash128, GIKit::ProbeSet*> m_GuidToProbeSet;
    dynamic_array<ProbeRecord> m_ProbeOutput;
    dynamic_array<ProbeSetEntry> m_ProbeTable;
    SortedGuidArray<GuidPairRecord> m_SystemsInKit;
    SortedGuidArray<GuidPairRecord> m_ProbeSetsInKit;
    Hash128 m_EnvironmentHash;
    int32_t m_EnvironmentResolution = 8;
    float* m_EnvironmentBuffer = nullptr;
    size_t m_EnvironmentBufferSize = 0;
    uint32_t m_UpdateCount = 0;
    int32_t m_ProcessorCount;
    float* m_FalloffTable = nullptr;
    bool m_Synchronous = false;
};

// Start-up: the kit allocator (label "GI") installed, the manager made and published as
// IEnlighten. Shutdown undoes it in reverse. The player runs both and installs the GI hook.
void InitializeRealtimeGI(int32_t processorCount);
void CleanupRealtimeGI();
EnlightenRuntimeManager* GetEnlightenRuntimeManager();
bool IsRealtimeGIPresent();
// The player loop's GI hook (RealtimeGIUpdate).
void RealtimeGIUpdate();
