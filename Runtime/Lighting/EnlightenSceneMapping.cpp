#include "Runtime/Lighting/EnlightenSceneMapping.h"
#include <algorithm>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"

namespace
{
// Removes [first, last) of the array, keeping the order of what follows.
template<class T>
void EraseRange(dynamic_array<T>& array, size_t first, size_t last)
{
    first = std::min(first, array.size());
    last = std::clamp(last, first, array.size());
    std::move(array.begin() + last, array.end(), array.begin() + first);
    array.resize_uninitialized(array.size() - (last - first));
}

template<class T>
void AppendAll(dynamic_array<T>& to, const dynamic_array<T>& from)
{
    for (const T& entry : from)
        to.push_back(entry);
}
}

int32_t FindSceneRangeIndex(const dynamic_array<SceneRange>& ranges, int32_t sceneIdentifier)
{
    for (size_t i = 0; i < ranges.size(); ++i)
        if (ranges[i].sceneIdentifier == sceneIdentifier)
            return int32_t(i);
    return -1;
}

const EnlightenRendererInformation* EnlightenSceneMapping::GetRenderersOfSystem(int32_t systemPosition) const
{
    if (systemPosition < 0 || size_t(systemPosition) >= m_Systems.size())
        return nullptr;
    return &m_Renderers[m_Systems[size_t(systemPosition)].rendererIndex];
}

uint32_t EnlightenSceneMapping::GetRendererCountOfSystem(int32_t systemPosition) const
{
    if (systemPosition < 0 || size_t(systemPosition) >= m_Systems.size())
        return 0;
    return m_Systems[size_t(systemPosition)].rendererSize;
}

const EnlightenRendererInformation* EnlightenSceneMapping::FindRendererInformation(InstanceID renderer) const
{
    const RendererLookupEntry* end = m_RendererLookup.data() + m_RendererLookup.size();
    const RendererLookupEntry* found = std::lower_bound(m_RendererLookup.data(), end, renderer,
                                                        [](const RendererLookupEntry& e, InstanceID id) { return e.renderer < id; });
    if (found == end || found->renderer != renderer)
        return nullptr;
    return &m_Renderers[size_t(found->position)];
}

Hash128 EnlightenSceneMapping::GetInputSystemHashOfRenderer(InstanceID renderer) const
{
    const EnlightenRendererInformation* info = FindRendererInformation(renderer);
    return info != nullptr ? m_Systems[size_t(info->systemId)].inputSystemHash : Hash128();
}

void EnlightenSceneMapping::GetRadiositySystemHashes(dynamic_array<Hash128>& out) const
{
    out.resize_uninitialized(m_Systems.size());
    for (size_t i = 0; i < m_Systems.size(); ++i)
        out[i] = m_Systems[i].radiositySystemHash;
}

void EnlightenSceneMapping::GetProbesetHashes(dynamic_array<Hash128>& out) const
{
    out.resize_uninitialized(m_Probesets.size());
    std::copy(m_Probesets.begin(), m_Probesets.end(), out.begin());
}

InstanceID EnlightenSceneMapping::FirstChunkRenderer(const EnlightenTerrainChunksInformation& chunks) const
{
    return m_Renderers[m_Systems[size_t(chunks.firstSystemId)].rendererIndex].renderer;
}

bool EnlightenSceneMapping::FindTerrainChunks(int32_t& firstSystem, InstanceID renderer, int32_t* numChunksInX, int32_t* numChunksInY) const
{
    for (const EnlightenTerrainChunksInformation& chunks : m_TerrainChunks)
    {
        if (FirstChunkRenderer(chunks) != renderer)
            continue;
        firstSystem = chunks.firstSystemId;
        if (numChunksInX != nullptr)
            *numChunksInX = chunks.numChunksInX;
        if (numChunksInY != nullptr)
            *numChunksInY = chunks.numChunksInY;
        return true;
    }
    return false;
}

bool EnlightenSceneMapping::GetTerrainChunkScaleOffset(Vector4f& out, InstanceID renderer, const Hash128* systemHash) const
{
    for (const EnlightenTerrainChunksInformation& chunks : m_TerrainChunks)
    {
        if (FirstChunkRenderer(chunks) != renderer)
            continue;
        const int32_t x = chunks.numChunksInX, y = chunks.numChunksInY;
        if (x * y < 1)
            continue; // no chunks: nothing to divide by
        for (int32_t j = 0; j < x * y; ++j)
        {
            if (m_Systems[size_t(chunks.firstSystemId + j)].inputSystemHash != *systemHash)
                continue;
            const float sx = 1.0f / float(x), sy = 1.0f / float(y);
            out = Vector4f(sx, sy, float(j % x) * sx, float(j / x) * sy);
            return true;
        }
    }
    return false;
}

bool EnlightenSceneMapping::GetTerrainChunkCounts(int32_t& numChunksInX, int32_t& numChunksInY, const Hash128* systemHash) const
{
    for (const EnlightenTerrainChunksInformation& chunks : m_TerrainChunks)
        if (m_Systems[size_t(chunks.firstSystemId)].inputSystemHash == *systemHash)
        {
            numChunksInX = chunks.numChunksInX;
            numChunksInY = chunks.numChunksInY;
            return true;
        }
    return false;
}

void EnlightenSceneMapping::RebuildRendererLookup()
{
    m_RendererLookup.clear();
    for (size_t i = 0; i < m_Renderers.size(); ++i)
        m_RendererLookup.push_back(RendererLookupEntry{m_Renderers[i].renderer, int32_t(i)});
    std::stable_sort(m_RendererLookup.begin(), m_RendererLookup.end(),
                     [](const RendererLookupEntry& a, const RendererLookupEntry& b) { return a.renderer < b.renderer; });
    // Of equal ids the stable sort keeps the lowest position first; keep only that one.
    RendererLookupEntry* end = std::unique(m_RendererLookup.begin(), m_RendererLookup.end(),
                                           [](const RendererLookupEntry& a, const RendererLookupEntry& b) { return a.renderer == b.renderer; });
    m_RendererLookup.resize_uninitialized(size_t(end - m_RendererLookup.begin()));
}

int32_t EnlightenSceneMapping::FindSystemIndexByHash(const Hash128& inputSystemHash) const
{
    for (size_t i = 0; i < m_Systems.size(); ++i)
        if (m_Systems[i].inputSystemHash == inputSystemHash)
            return int32_t(i);
    return -1;
}

const EnlightenSystemInformation* EnlightenSceneMapping::FindSystemByHash(const Hash128& inputSystemHash) const
{
    const int32_t index = FindSystemIndexByHash(inputSystemHash);
    return index < 0 ? nullptr : &m_Systems[size_t(index)];
}

const EnlightenSystemAtlasInformation* EnlightenSceneMapping::GetSystemAtlas(const EnlightenSystemInformation* system) const
{
    if (system == nullptr || system->atlasIndex < 0 || size_t(system->atlasIndex) >= m_SystemAtlases.size())
        return nullptr;
    return &m_SystemAtlases[size_t(system->atlasIndex)];
}

const EnlightenSystemAtlasInformation* EnlightenSceneMapping::FindAtlasBySystemHash(const Hash128& inputSystemHash) const
{
    return GetSystemAtlas(FindSystemByHash(inputSystemHash));
}

void EnlightenSceneMapping::AppendScene(int32_t sceneHandle, const EnlightenSceneMapping& other)
{
    const int32_t rendererBase = int32_t(m_Renderers.size());
    const int32_t systemBase = int32_t(m_Systems.size());
    const int32_t atlasBase = int32_t(m_SystemAtlases.size());
    m_SceneRanges.push_back(SceneRange{sceneHandle, systemBase, int32_t(other.m_Systems.size())});

    for (EnlightenRendererInformation renderer : other.m_Renderers)
    {
        renderer.systemId += systemBase;
        m_Renderers.push_back(renderer);
    }
    for (EnlightenSystemInformation system : other.m_Systems)
    {
        system.rendererIndex += uint32_t(rendererBase);
        system.atlasIndex += atlasBase;
        m_Systems.push_back(system);
    }
    for (EnlightenSystemAtlasInformation atlas : other.m_SystemAtlases)
    {
        atlas.firstSystemId += systemBase;
        m_SystemAtlases.push_back(atlas);
    }
    for (EnlightenTerrainChunksInformation chunks : other.m_TerrainChunks)
    {
        chunks.firstSystemId += systemBase;
        m_TerrainChunks.push_back(chunks);
    }
    RebuildRendererLookup();
}

LightmapIndexShift EnlightenSceneMapping::RemoveScene(int32_t rangeIndex)
{
    if (rangeIndex < 0 || size_t(rangeIndex) >= m_SceneRanges.size())
        return LightmapIndexShift();
    const SceneRange range = m_SceneRanges[size_t(rangeIndex)];
    const bool wasLast = size_t(rangeIndex) + 1 == m_SceneRanges.size();
    const int32_t s = range.firstPosition, n = range.count;
    if (n <= 0 || s < 0 || int64_t(s) + n > int64_t(m_Systems.size()))
    {
        // A range without systems (or one that no longer fits) leaves only its record.
        EraseRange(m_SceneRanges, size_t(rangeIndex), size_t(rangeIndex) + 1);
        return LightmapIndexShift();
    }

    const EnlightenSystemInformation& firstSystem = m_Systems[size_t(s)];
    const EnlightenSystemInformation& lastSystem = m_Systems[size_t(s + n - 1)];
    const uint32_t r0 = firstSystem.rendererIndex;
    const uint32_t r1 = lastSystem.rendererIndex + lastSystem.rendererSize;
    int32_t atlasMin = firstSystem.atlasIndex, atlasMax = firstSystem.atlasIndex;
    for (int32_t i = s; i < s + n; ++i)
    {
        atlasMin = std::min(atlasMin, m_Systems[size_t(i)].atlasIndex);
        atlasMax = std::max(atlasMax, m_Systems[size_t(i)].atlasIndex);
    }
    const uint32_t removedRenderers = r1 - r0;
    const int32_t removedAtlases = atlasMax + 1 - atlasMin;

    EraseRange(m_Renderers, r0, r1);
    EraseRange(m_Systems, size_t(s), size_t(s + n));
    EraseRange(m_SceneRanges, size_t(rangeIndex), size_t(rangeIndex) + 1);
    EraseRange(m_SystemAtlases, size_t(atlasMin), size_t(atlasMax) + 1);

    for (size_t i = r0; i < m_Renderers.size(); ++i)
        m_Renderers[i].systemId -= n;
    for (size_t i = size_t(s); i < m_Systems.size(); ++i)
    {
        m_Systems[i].rendererIndex -= removedRenderers;
        m_Systems[i].atlasIndex -= removedAtlases;
    }
    for (size_t i = size_t(rangeIndex); i < m_SceneRanges.size(); ++i)
        m_SceneRanges[i].firstPosition -= n;
    for (size_t i = size_t(atlasMin); i < m_SystemAtlases.size(); ++i)
        m_SystemAtlases[i].firstSystemId -= n;
    size_t kept = 0;
    for (size_t i = 0; i < m_TerrainChunks.size(); ++i)
    {
        EnlightenTerrainChunksInformation chunks = m_TerrainChunks[i];
        if (chunks.firstSystemId >= s && chunks.firstSystemId < s + n)
            continue; // the removed scene's terrain
        if (chunks.firstSystemId >= s + n)
            chunks.firstSystemId -= n;
        m_TerrainChunks[kept++] = chunks;
    }
    m_TerrainChunks.resize_uninitialized(kept);
    RebuildRendererLookup();

    if (wasLast)
        return LightmapIndexShift();
    return LightmapIndexShift{true, atlasMax + 1, removedAtlases};
}

void EnlightenSceneMapping::Clear()
{
    m_Renderers.clear();
    m_Systems.clear();
    m_Probesets.clear();
    m_SceneRanges.clear();
    m_SystemAtlases.clear();
    m_TerrainChunks.clear();
    m_RendererLookup.clear();
}

void EnlightenSceneMapping::DropIfInconsistent()
{
    const int64_t renderers = int64_t(m_Renderers.size()), systems = int64_t(m_Systems.size()), atlases = int64_t(m_SystemAtlases.size());
    const char* fault = nullptr;
    for (const EnlightenRendererInformation& renderer : m_Renderers)
        if (renderer.systemId < 0 || renderer.systemId >= systems)
            fault = "a renderer's system";
    for (const EnlightenSystemInformation& system : m_Systems)
        if (int64_t(system.rendererIndex) + int64_t(system.rendererSize) > renderers || system.atlasIndex < 0 || system.atlasIndex >= atlases)
            fault = "a system's renderers or atlas";
    for (const EnlightenSystemAtlasInformation& atlas : m_SystemAtlases)
        if (atlas.firstSystemId < 0 || atlas.firstSystemId >= systems)
            fault = "an atlas's first system";
    for (const EnlightenTerrainChunksInformation& chunks : m_TerrainChunks)
        if (chunks.firstSystemId < 0 || chunks.numChunksInX < 0 || chunks.numChunksInY < 0 ||
            int64_t(chunks.firstSystemId) + int64_t(chunks.numChunksInX) * int64_t(chunks.numChunksInY) > systems ||
            chunks.firstSystemId >= systems || int64_t(m_Systems[size_t(chunks.firstSystemId)].rendererIndex) >= renderers)
            fault = "a terrain's chunk systems";
    if (fault == nullptr)
        return;
    ErrorString(FormatString("The realtime GI scene mapping is inconsistent (%s lies outside its arrays); it is dropped.", fault).c_str());
    Clear();
}

Vector4f GetRealtimeLightmapST(const BaseRenderer* renderer, const EnlightenRendererInformation& entry)
{
    const Vector4f& st = entry.dynamicLightmapSTInSystem;
    const MeshRenderer* mesh = renderer != nullptr && renderer->GetRendererType() == MeshRenderer::kRendererType ? static_cast<const MeshRenderer*>(renderer) : nullptr;
    if (mesh == nullptr || mesh->GetCachedMesh() == nullptr || mesh->GetSubsetIndices().empty())
        return st;
    const Vector4f& tiling = renderer->m_LightmapTilingOffsetDynamic;
    return Vector4f(st.x / tiling.x, st.y / tiling.y, st.z - st.x * tiling.z / tiling.x, st.w - st.y * tiling.w / tiling.y);
}
