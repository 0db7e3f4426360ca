#include "Runtime/Lighting/LightmapSettings.h"
#include <algorithm>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Lighting/LightProbeHooks.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Lifetime/AwakeAfterLoadQueue.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Serialization/SceneManager/RuntimeSceneManager.h"

namespace
{
const BakedLightmapTextureIDs kNoBakedTextures;
const RealtimeLightmapTextureIDs kNoRealtimeTextures;

LightmapSettings* SettingsOfScene(const RuntimeScene* scene)
{
    if (scene == nullptr)
        return nullptr;
    return dynamic_pptr_cast<LightmapSettings>(scene->GetLevelGameManager(int(kLightmapSettings) - int(RuntimeScene::kFirstLevelManagerSlot)));
}

// The engine events hand the loaded objects over as the load's wake queue.
void SceneObjectsAwoken(int32_t sceneHandle, AwakeFromLoadQueue* queue, LoadSceneMode mode)
{
    dynamic_array<RuntimeScene::LoadedObject> loaded(kMemTempAlloc);
    if (const AwakeAfterLoadQueue* objects = reinterpret_cast<const AwakeAfterLoadQueue*>(queue))
        for (int bucket = 0; bucket < AwakeAfterLoadQueue::kBucketCount; ++bucket)
            for (const AwakeAfterLoadQueue::Item& item : objects->Bucket(bucket))
                loaded.push_back({item.instanceID, item.classID});
    LightmapSettings::OnSceneLoaded(sceneHandle, loaded.data(), loaded.size(), mode);
}

void SceneUnloading(int32_t sceneHandle) { LightmapSettings::OnSceneUnloading(sceneHandle); }

// Moves the pair of every non-persistent renderer in memory down by the shifts; indices below a
// shift's start (those of the removed ranges among them) and reserved ones stay.
void ShiftRenderersDown(const LightmapIndexShift& baked, const LightmapIndexShift& realtime)
{
    dynamic_array<Object*> renderers(kMemTempAlloc);
    Object::FindAllDerivedObjects(kClassID_Renderer, renderers, false);
    for (Object* object : renderers)
    {
        if (object->IsPersistent())
            continue;
        Renderer& renderer = *static_cast<Renderer*>(object);
        if (realtime.shifts && renderer.m_LightmapIndexDynamic < kNoLightmapIndex && renderer.m_LightmapIndexDynamic >= realtime.from)
            renderer.m_LightmapIndexDynamic = uint16_t(renderer.m_LightmapIndexDynamic - realtime.count);
        if (baked.shifts && renderer.m_LightmapIndex < kNoLightmapIndex && renderer.m_LightmapIndex >= baked.from)
            renderer.m_LightmapIndex = uint16_t(renderer.m_LightmapIndex - baked.count);
    }
}
}

LightmapSettings::LightmapSettings(MemoryLabel label, ObjectCreationMode mode)
    : LevelGameManager(label, mode), m_Lightmaps(label), m_BakedTextureIDs(label), m_RealtimeTextureIDs(label), m_LightmapSceneRanges(label)
{
}

LightmapSettings::~LightmapSettings() = default;

void LightmapSettings::InitializeClass()
{
    InitializeLightmapBinding();
    EngineEventCallbacks& events = GetEngineEventCallbacks();
    if (!events.afterLoadedObjectsAwake.IsRegistered(&SceneObjectsAwoken))
        events.afterLoadedObjectsAwake.Register(&SceneObjectsAwoken);
    if (!events.beforeSceneUnload.IsRegistered(&SceneUnloading))
        events.beforeSceneUnload.Register(&SceneUnloading);
    if (!events.activeSceneChanged.IsRegistered(&LightmapSettings::OnActiveSceneChanged))
        events.activeSceneChanged.Register(&LightmapSettings::OnActiveSceneChanged);
}

void LightmapSettings::CleanupClass()
{
    EngineEventCallbacks& events = GetEngineEventCallbacks();
    events.afterLoadedObjectsAwake.Unregister(&SceneObjectsAwoken);
    events.beforeSceneUnload.Unregister(&SceneUnloading);
    events.activeSceneChanged.Unregister(&LightmapSettings::OnActiveSceneChanged);
}

void LightmapSettings::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    RebuildLightmapTextureIDs();
}

void LightmapSettings::SetDefaultValues()
{
    Super::SetDefaultValues();
    m_LightmapsMode = kCombinedDirectional;
    m_RuntimeCPUUsage = 25;
    m_GISettings = GISettings();
}

void LightmapSettings::RebuildLightmapTextureIDs()
{
    m_BakedTextureIDs.resize_uninitialized(m_Lightmaps.size());
    for (size_t i = 0; i < m_Lightmaps.size(); ++i)
    {
        m_BakedTextureIDs[i].color = GetTextureIDOrBlack(PPtr<Texture2D>(m_Lightmaps[i].m_Lightmap).Get());
        m_BakedTextureIDs[i].directional = GetTextureIDOrBlack(PPtr<Texture2D>(m_Lightmaps[i].m_IndirectLightmap).Get());
    }
}

void LightmapSettings::SetDynamicLightmapTextures(const RealtimeLightmapTextureIDs* ids, size_t count)
{
    if (ids == nullptr)
        count = 0;
    m_RealtimeTextureIDs.assign(ids, ids + count);
}

const BakedLightmapTextureIDs& LightmapSettings::GetBakedTextureIDs(uint32_t index) const
{
    return index < m_BakedTextureIDs.size() ? m_BakedTextureIDs[index] : kNoBakedTextures;
}

const RealtimeLightmapTextureIDs& LightmapSettings::GetRealtimeTextureIDs(uint32_t index) const
{
    return index < m_RealtimeTextureIDs.size() ? m_RealtimeTextureIDs[index] : kNoRealtimeTextures;
}

void LightmapSettings::AppendLightmaps(int32_t sceneHandle, const dynamic_array<LightmapData>& lightmaps)
{
    const int32_t count = int32_t(lightmaps.size());
    if (count <= 0)
        return;
    const int64_t current = int64_t(m_Lightmaps.size());
    if (current + count > kMaxLightmaps)
    {
        ErrorString(FormatString("Can't append %i lightmaps, since that would exceed the %i lightmaps limit. ", count, kMaxLightmaps).c_str());
        return;
    }
    for (const LightmapData& lightmap : lightmaps)
        m_Lightmaps.push_back(lightmap);
    m_LightmapSceneRanges.push_back(SceneRange{sceneHandle, int32_t(current), count});
    RebuildLightmapTextureIDs();
}

LightmapIndexShift LightmapSettings::RemoveSceneLightmaps(int32_t sceneHandle)
{
    const int32_t index = FindSceneRangeIndex(m_LightmapSceneRanges, sceneHandle);
    if (index < 0)
        return LightmapIndexShift();
    const SceneRange range = m_LightmapSceneRanges[size_t(index)];
    // Ranges made by the merge always fit; clamp anyway so a stale one cannot reach past the array.
    const size_t first = std::min(size_t(std::max(range.firstPosition, 0)), m_Lightmaps.size());
    const size_t last = std::min(first + size_t(std::max(range.count, 0)), m_Lightmaps.size());
    std::move(m_Lightmaps.begin() + last, m_Lightmaps.end(), m_Lightmaps.begin() + first);
    m_Lightmaps.resize_uninitialized(m_Lightmaps.size() - (last - first));
    const bool wasLast = size_t(index) + 1 == m_LightmapSceneRanges.size();
    std::move(m_LightmapSceneRanges.begin() + index + 1, m_LightmapSceneRanges.end(), m_LightmapSceneRanges.begin() + index);
    m_LightmapSceneRanges.pop_back();
    for (size_t i = size_t(index); i < m_LightmapSceneRanges.size(); ++i)
        m_LightmapSceneRanges[i].firstPosition -= int32_t(last - first);
    RebuildLightmapTextureIDs();
    if (wasLast)
        return LightmapIndexShift();
    return LightmapIndexShift{true, int32_t(last), int32_t(last - first)};
}

LightProbes* LightmapSettings::GetLightProbes() const
{
    // No light-probe class is registered, so no object can be the set the reference names.
    return nullptr;
}

bool LightmapSettings::HasLightProbes() const { return GetLightProbes() != nullptr; }

bool LightmapSettings::HasLightProbesSecondCount() const { return GetLightProbes() != nullptr; }

void LightmapSettings::OnSceneLoaded(int32_t sceneHandle, const RuntimeScene::LoadedObject* objects, size_t count, int32_t loadMode)
{
    LightmapSettings* active = GetLightmapSettingsPtr();
    if (active == nullptr)
        return;
    if (loadMode == 1 || loadMode == 5)
    {
        // Additive: the scene's own settings are the first of its objects that are settings.
        for (size_t i = 0; i < count; ++i)
        {
            if (!IsDerivedFromClassID(objects[i].classID, kClassID))
                continue;
            if (const LightmapSettings* loaded = dynamic_pptr_cast<LightmapSettings>(FindObjectInMemory(objects[i].instanceID)))
                if (loaded != active)
                    active->MergeLoadedScene(sceneHandle, *loaded, objects, count);
            break;
        }
    }
    else
    {
        EnlightenSceneMapping& mapping = active->m_EnlightenSceneMapping;
        mapping.m_SceneRanges.clear();
        if (!mapping.m_Systems.empty())
            mapping.m_SceneRanges.push_back(SceneRange{sceneHandle, 0, int32_t(mapping.m_Systems.size())});
        active->m_LightmapSceneRanges.clear();
        if (!active->m_Lightmaps.empty())
            active->m_LightmapSceneRanges.push_back(SceneRange{sceneHandle, 0, int32_t(active->m_Lightmaps.size())});
    }
    if (IEnlighten* enlighten = GetIEnlighten())
        if (RuntimeScene* scene = GetRuntimeSceneManager().GetSceneByHandle(sceneHandle))
            enlighten->LoadSceneSystems(*scene);
}

void LightmapSettings::MergeLoadedScene(int32_t sceneHandle, const LightmapSettings& loaded, const RuntimeScene::LoadedObject* objects, size_t count)
{
    if (!loaded.m_Lightmaps.empty() || !loaded.m_EnlightenSceneMapping.m_Systems.empty())
    {
        if (loaded.m_LightmapsMode != m_LightmapsMode)
            WarningString(FormatString("The loaded level has a different lightmaps mode than the current one. Current: %d. Loaded: %d. Will use: %d.",
                                       m_LightmapsMode, loaded.m_LightmapsMode, m_LightmapsMode)
                              .c_str());
        const int32_t bakedShift = int32_t(m_Lightmaps.size());
        const int32_t atlasShift = int32_t(m_EnlightenSceneMapping.m_SystemAtlases.size());
        if (bakedShift != 0 || atlasShift != 0)
            for (size_t i = 0; i < count; ++i)
            {
                if (!IsDerivedFromClassID(objects[i].classID, kClassID_Renderer))
                    continue;
                Renderer* renderer = dynamic_pptr_cast<Renderer>(FindObjectInMemory(objects[i].instanceID));
                if (renderer == nullptr)
                    continue;
                renderer->m_LightmapIndex = ShiftLightmapIndexUp(renderer->m_LightmapIndex, bakedShift);
                renderer->m_LightmapIndexDynamic = ShiftLightmapIndexUp(renderer->m_LightmapIndexDynamic, atlasShift);
            }
        AppendLightmaps(sceneHandle, loaded.m_Lightmaps);
        if (!loaded.m_EnlightenSceneMapping.m_Systems.empty())
            m_EnlightenSceneMapping.AppendScene(sceneHandle, loaded.m_EnlightenSceneMapping);
    }
    // The last additive scene with probe data would provide them; no probe data ever resolves.
    if (loaded.HasLightProbesSecondCount())
        m_LightProbes = loaded.m_LightProbes;
}

void LightmapSettings::OnSceneUnloading(int32_t sceneHandle)
{
    LightmapSettings* active = GetLightmapSettingsPtr();
    if (active == nullptr)
        return;
    EnlightenSceneMapping& mapping = active->m_EnlightenSceneMapping;
    const int32_t range = mapping.FindSceneRange(sceneHandle);
    const LightmapIndexShift realtime = mapping.RemoveScene(range);
    const LightmapIndexShift baked = active->RemoveSceneLightmaps(sceneHandle);
    if (realtime.shifts || baked.shifts)
        ShiftRenderersDown(baked, realtime);
    // The realtime GI lets go of what the scene's part of the mapping listed; nothing new loads.
    if (range >= 0)
        if (IEnlighten* enlighten = GetIEnlighten())
            enlighten->SyncSceneSystems("");
}

void LightmapSettings::OnActiveSceneChanged(RuntimeScene* previous, RuntimeScene* next)
{
    LightmapSettings* from = SettingsOfScene(previous);
    LightmapSettings* to = SettingsOfScene(next);
    if (from == nullptr || to == nullptr)
        return;
    to->m_LightProbes = from->m_LightProbes;
    if (from != to)
    {
        to->m_Lightmaps = from->m_Lightmaps;
        to->m_LightmapSceneRanges = from->m_LightmapSceneRanges;
        to->m_EnlightenSceneMapping = from->m_EnlightenSceneMapping;
        to->m_RealtimeTextureIDs = from->m_RealtimeTextureIDs;
    }
    to->RebuildLightmapTextureIDs();
}

LightmapSettings* GetLightmapSettingsPtr()
{
    GameManager* manager = GetManagerFromContext(kLightmapSettings);
    return manager != nullptr && manager->IsDerivedFrom(LightmapSettings::kClassID) ? static_cast<LightmapSettings*>(manager) : nullptr;
}

int32_t GetTextureIDOrBlack(const Texture* texture)
{
    return texture != nullptr ? int32_t(texture->GetTextureHandle()) : int32_t(GetBlackTextureHandle());
}

uint16_t ShiftLightmapIndexUp(uint16_t index, int32_t count)
{
    if (index >= kNoLightmapIndex)
        return index;
    return uint16_t(std::min<int32_t>(int32_t(index) + count, kNoLightmapIndex));
}
