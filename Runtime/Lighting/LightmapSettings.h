// LightmapSettings (class 157): a scene's baked lightmaps, light-probe set, lightmaps mode,
// realtime-GI scene mapping and GI settings, and the share of cores the realtime GI may use. Every
// loaded scene has one; the active scene's, in manager slot 25, accumulates the lightmaps and
// mapping of every loaded scene: an additive load appends its scene's and shifts that scene's
// renderer indices behind the ones already there, an unload takes them out and shifts the
// renderers behind them back, and a scene that becomes active takes the accumulated data over.
// It holds the texture-id tables the renderer lightmap binding reads (SetupRendererLightmaps).
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Lighting/EnlightenSceneMapping.h"
#include "Runtime/Lighting/GISettings.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Scene/RuntimeScene.h"

class LightProbes;
class Texture;
class BaseRenderer;
struct GlobalShaderState;

// One baked lightmap: its colour texture and its directional companion.
struct LightmapData
{
    InstanceID m_Lightmap = 0;
    InstanceID m_IndirectLightmap = 0;

    static const char* GetTypeString() { return "LightmapData"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The graphics texture ids of one baked lightmap and of one realtime atlas.
struct BakedLightmapTextureIDs
{
    int32_t color = 0;
    int32_t directional = 0;
};
struct RealtimeLightmapTextureIDs
{
    int32_t lightmap = 0;
    int32_t directionality = 0;
    int32_t normal = 0;
};

class LightmapSettings : public LevelGameManager
{
    VEXEL_DECLARE_OBJECT_CLASS(LightmapSettings, LevelGameManager, false)
public:
    enum { kClassVersion = 6 };
    enum LightmapsMode : int32_t { kNonDirectional = 0, kCombinedDirectional = 1, kSeparateDirectional = 2 };
    // Renderer indices 0xFFFE and 0xFFFF are reserved, so at most 0xFFFD lightmaps.
    static constexpr int32_t kMaxLightmaps = 0xFFFD;
    // A baked index above this, or a realtime index of 0xFFFF, binds no lightmap.
    static constexpr uint16_t kLastLightmapIndex = 0xFFFD;
    static constexpr uint16_t kNoRealtimeLightmap = 0xFFFF;

    LightmapSettings(MemoryLabel label, ObjectCreationMode mode);
    ~LightmapSettings() override;

    // The lightmap keywords' and decode properties' ids, and the scene event handlers.
    static void InitializeClass();
    static void CleanupClass();

    // Any awake rebuilds the baked texture-id table.
    void AwakeAfterLoad(int mode) override;
    void SetDefaultValues() override;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // One entry per lightmap: the resolved textures' ids, the black texture's for what does not
    // resolve.
    void RebuildLightmapTextureIDs();
    // Replaces the realtime table with a copy of the count triples (0 empties it).
    void SetDynamicLightmapTextures(const RealtimeLightmapTextureIDs* ids, size_t count);
    // The entry of an index, or the fallback (all 0) past the table.
    const BakedLightmapTextureIDs& GetBakedTextureIDs(uint32_t index) const;
    const RealtimeLightmapTextureIDs& GetRealtimeTextureIDs(uint32_t index) const;
    size_t GetBakedTextureIDCount() const { return m_BakedTextureIDs.size(); }

    // Appends the scene's lightmaps and records its range; with too many lightmaps logs an error
    // and appends nothing.
    void AppendLightmaps(int32_t sceneHandle, const dynamic_array<LightmapData>& lightmaps);
    // Removes the scene's lightmaps and range; the result shifts the baked indices behind them.
    LightmapIndexShift RemoveSceneLightmaps(int32_t sceneHandle);

    // The light-probe set, never resolved: no light-probe class exists, so there is no probe
    // data; the queries answer false.
    LightProbes* GetLightProbes() const;
    bool HasLightProbes() const;
    bool HasLightProbesSecondCount() const;

    const GISettings& GetGISettings() const { return m_GISettings; }
    int32_t GetLightmapsMode() const { return m_LightmapsMode; }
    const dynamic_array<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    const dynamic_array<SceneRange>& GetLightmapSceneRanges() const { return m_LightmapSceneRanges; }
    EnlightenSceneMapping& GetSceneMapping() { return m_EnlightenSceneMapping; }
    const EnlightenSceneMapping& GetSceneMapping() const { return m_EnlightenSceneMapping; }

    // The scene events, on the active settings (slot 25): a loaded scene's objects (an additive
    // load merges its settings into the active ones; any other makes this scene's ranges its own),
    // a scene about to unload, and a change of the active scene.
    static void OnSceneLoaded(int32_t sceneHandle, const RuntimeScene::LoadedObject* objects, size_t count, int32_t loadMode);
    static void OnSceneUnloading(int32_t sceneHandle);
    static void OnActiveSceneChanged(RuntimeScene* previous, RuntimeScene* next);

    // The renderer binding: the three lightmap keyword groups in the state's keywords and the
    // baked and realtime textures of the index pair (baked in the low half) on the device's
    // built-in texture slots.
    void SetupRendererLightmaps(uint32_t lightmapIndices, GlobalShaderState& state) const;
    // "vexel_Lightmap_HDR" and "vexel_DynamicLightmap_HDR" on the state's sheet; once per
    // render-loop run.
    void SetLightmapDecodeProperties(GlobalShaderState& state) const;

    // Stored fields, in their stored order.
    EnlightenSceneMapping m_EnlightenSceneMapping;
    InstanceID m_LightProbes = 0;
    dynamic_array<LightmapData> m_Lightmaps;
    int32_t m_LightmapsMode = kCombinedDirectional;
    GISettings m_GISettings;
    int32_t m_RuntimeCPUUsage = 25;

private:
    // An additively loaded scene's settings merged into these (the active ones).
    void MergeLoadedScene(int32_t sceneHandle, const LightmapSettings& loaded, const RuntimeScene::LoadedObject* objects, size_t count);

    dynamic_array<BakedLightmapTextureIDs> m_BakedTextureIDs;
    dynamic_array<RealtimeLightmapTextureIDs> m_RealtimeTextureIDs;
    dynamic_array<SceneRange> m_LightmapSceneRanges;
};

// The active scene's settings (manager slot 25), or null while no scene is loaded.
LightmapSettings* GetLightmapSettingsPtr();
// The lightmap keywords' and the decode properties' ids, taken once at class start-up.
void InitializeLightmapBinding();
// The texture's graphics id, or the black texture's for null.
int32_t GetTextureIDOrBlack(const Texture* texture);
// Raises an index by count unless it is reserved (0xFFFE or above); saturates at 0xFFFE, so a
// shift past the 16 bits never wraps onto a real lightmap.
uint16_t ShiftLightmapIndexUp(uint16_t index, int32_t count);
