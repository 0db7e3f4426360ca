// The per-scene table that ties renderers to realtime-GI systems, light-probe sets, atlases and
// terrain chunk grids: its lookups by system position, by renderer instance id (a binary search of
// the sorted renderer lookup), by system hash and by scene, and the merge of an additively loaded
// scene's mapping and the removal of a scene's part, which renumber every cross-reference. The
// lightmap settings hold one per scene and keep the invariants the lookups assume (ranges and
// indices inside the arrays); its stored form is EnlightenSceneMappingTransfer.h.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Hash/Hash128.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

struct EnlightenRendererInformation
{
    InstanceID renderer = 0;
    // Scale (x, y) and offset (z, w) of the renderer's rectangle in its system's realtime lightmap.
    Vector4f dynamicLightmapSTInSystem = Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    int32_t systemId = 0;
    Hash128 instanceHash;

    static const char* GetTypeString() { return "EnlightenRendererInformation"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct EnlightenSystemInformation
{
    // The system's renderers are rendererSize consecutive entries from rendererIndex on.
    uint32_t rendererIndex = 0;
    uint32_t rendererSize = 0;
    int32_t atlasIndex = 0;
    int32_t atlasOffsetX = 0;
    int32_t atlasOffsetY = 0;
    Hash128 inputSystemHash;
    Hash128 radiositySystemHash;

    static const char* GetTypeString() { return "EnlightenSystemInformation"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct EnlightenSystemAtlasInformation
{
    int32_t atlasSize = 0;
    Hash128 atlasHash;
    int32_t firstSystemId = 0;

    static const char* GetTypeString() { return "EnlightenSystemAtlasInformation"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// A terrain lit as numChunksInX x numChunksInY systems, consecutive from firstSystemId; chunk j is
// at column j mod numChunksInX and row j div numChunksInX.
struct EnlightenTerrainChunksInformation
{
    int32_t firstSystemId = 0;
    int32_t numChunksInX = 0;
    int32_t numChunksInY = 0;

    static const char* GetTypeString() { return "EnlightenTerrainChunksInformation"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

class BaseRenderer;
// The renderer's scale and offset in its system's realtime lightmap: the entry's own, or, for a
// mesh renderer drawing from a statically combined mesh (whose coordinates already carry the
// renderer's realtime tiling), the entry's undone by that tiling.
Vector4f GetRealtimeLightmapST(const BaseRenderer* renderer, const EnlightenRendererInformation& entry);

// Which run of an array came from one loaded scene.
struct SceneRange
{
    int32_t sceneIdentifier = 0;
    int32_t firstPosition = 0;
    int32_t count = 0;
};

// A shift of renderer lightmap indices after a removal: indices at or above `from` move down by
// `count`. A removal that leaves nothing behind it shifts nothing.
struct LightmapIndexShift
{
    bool shifts = false;
    int32_t from = 0;
    int32_t count = 0;
};

// The position of the first range of the scene in the array, or -1.
int32_t FindSceneRangeIndex(const dynamic_array<SceneRange>& ranges, int32_t sceneIdentifier);

class EnlightenSceneMapping
{
public:
    struct RendererLookupEntry
    {
        InstanceID renderer;
        int32_t position;
    };

    // The first renderer entry of the system at that position, and their count; null and 0 for a
    // position outside m_Systems.
    const EnlightenRendererInformation* GetRenderersOfSystem(int32_t systemPosition) const;
    uint32_t GetRendererCountOfSystem(int32_t systemPosition) const;
    // The renderer's entry (the lowest position when it is listed more than once), or null.
    const EnlightenRendererInformation* FindRendererInformation(InstanceID renderer) const;
    // The input hash of the renderer's system; all zero for a renderer without an entry.
    Hash128 GetInputSystemHashOfRenderer(InstanceID renderer) const;
    void GetRadiositySystemHashes(dynamic_array<Hash128>& out) const;
    void GetProbesetHashes(dynamic_array<Hash128>& out) const;
    int32_t FindSceneRange(int32_t sceneIdentifier) const { return FindSceneRangeIndex(m_SceneRanges, sceneIdentifier); }
    // The first terrain entry whose first chunk system's first renderer is the renderer; the count
    // outputs may be null. Nothing is written on a miss.
    bool FindTerrainChunks(int32_t& firstSystem, InstanceID renderer, int32_t* numChunksInX, int32_t* numChunksInY) const;
    // The scale and offset of the renderer's terrain chunk whose system has the hash, in the unit
    // square of the whole terrain; entries with no chunks are skipped. Nothing is written on a miss.
    bool GetTerrainChunkScaleOffset(Vector4f& out, InstanceID renderer, const Hash128* systemHash) const;
    // The grid of the first terrain entry whose first chunk system has the hash.
    bool GetTerrainChunkCounts(int32_t& numChunksInX, int32_t& numChunksInY, const Hash128* systemHash) const;

    // The first system with the input hash: its position or -1, its entry or null; the atlas of a
    // system entry (null for null or an atlas index outside the atlases), and both steps in one.
    int32_t FindSystemIndexByHash(const Hash128& inputSystemHash) const;
    const EnlightenSystemInformation* FindSystemByHash(const Hash128& inputSystemHash) const;
    const EnlightenSystemAtlasInformation* GetSystemAtlas(const EnlightenSystemInformation* system) const;
    const EnlightenSystemAtlasInformation* FindAtlasBySystemHash(const Hash128& inputSystemHash) const;

    // Rebuilds m_RendererLookup from m_Renderers: sorted by instance id, one pair per id with its
    // lowest position. Run after every change of m_Renderers.
    void RebuildRendererLookup();

    // Appends another scene's renderers, systems, atlases and terrain chunks (not its probe sets)
    // with their cross-references moved past the entries already here, and records the scene's
    // system range. The caller raises the scene's renderers' realtime indices by the atlas count
    // there was before.
    void AppendScene(int32_t sceneHandle, const EnlightenSceneMapping& other);
    // Removes the part of the range at rangeIndex (its systems, their renderers and atlases, its
    // terrain chunks and the range) and renumbers what followed. The result is the shift of the
    // renderers' realtime atlas indices behind the removed atlases; none for the last range or an
    // index outside the ranges.
    LightmapIndexShift RemoveScene(int32_t rangeIndex);
    // Everything emptied, the lookup and the ranges too.
    void Clear();

    template<class TransferFunction> void Transfer(TransferFunction& transfer);
    static const char* GetTypeString() { return "EnlightenSceneMapping"; }

    dynamic_array<EnlightenRendererInformation> m_Renderers;
    dynamic_array<EnlightenSystemInformation> m_Systems;
    dynamic_array<Hash128> m_Probesets;
    dynamic_array<SceneRange> m_SceneRanges;
    dynamic_array<EnlightenSystemAtlasInformation> m_SystemAtlases;
    dynamic_array<EnlightenTerrainChunksInformation> m_TerrainChunks;
    dynamic_array<RendererLookupEntry> m_RendererLookup;

private:
    // Read data whose cross-references point outside the arrays is emptied (with an error), so the
    // lookups' invariants hold for whatever a file held.
    void DropIfInconsistent();
    // The renderer instance id of a terrain entry's first chunk system.
    InstanceID FirstChunkRenderer(const EnlightenTerrainChunksInformation& chunks) const;
};
