#include "Runtime/Lighting/EnlightenSceneMapping.h"
#include <algorithm>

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
