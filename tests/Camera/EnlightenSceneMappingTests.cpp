// The realtime-GI scene mapping's lookups: by system position (its range test), by renderer
// (lowest position of a repeated renderer, misses around the keys), by hash, by scene, and the
// terrain chunk grids (scale and offset of a chunk, entries without chunks skipped).
#include <gtest/gtest.h>
#include "Runtime/Lighting/EnlightenSceneMapping.h"

namespace
{
Hash128 HashOf(uint64_t value)
{
    Hash128 h;
    h.u64[0] = value;
    h.u64[1] = ~value;
    return h;
}

// Eight renderers (ids 100 + i, renderer 103 also at 7), three systems of them, two scenes.
EnlightenSceneMapping MakeMapping()
{
    EnlightenSceneMapping mapping;
    for (int i = 0; i < 8; ++i)
    {
        EnlightenRendererInformation r;
        r.renderer = i == 7 ? 103 : 100 + i;
        r.systemId = i < 3 ? 0 : i < 6 ? 1 : 2;
        r.dynamicLightmapSTInSystem = Vector4f(float(i), 0, 0, 0);
        mapping.m_Renderers.push_back(r);
    }
    const uint32_t ranges[3][2] = {{0, 3}, {3, 3}, {6, 2}};
    for (int s = 0; s < 3; ++s)
    {
        EnlightenSystemInformation system;
        system.rendererIndex = ranges[s][0];
        system.rendererSize = ranges[s][1];
        system.inputSystemHash = HashOf(10 + uint64_t(s));
        system.radiositySystemHash = HashOf(20 + uint64_t(s));
        mapping.m_Systems.push_back(system);
    }
    mapping.m_SceneRanges.push_back(SceneRange{5, 0, 2});
    mapping.m_SceneRanges.push_back(SceneRange{6, 2, 1});
    mapping.m_SceneRanges.push_back(SceneRange{5, 3, 0});
    mapping.RebuildRendererLookup();
    return mapping;
}

TEST(EnlightenSceneMapping, LookupsBySystemRendererHashAndScene)
{
    const EnlightenSceneMapping mapping = MakeMapping();
    for (int32_t position : {-1, 3})
    {
        EXPECT_EQ(mapping.GetRenderersOfSystem(position), nullptr) << position;
        EXPECT_EQ(mapping.GetRendererCountOfSystem(position), 0u) << position;
    }
    EXPECT_EQ(mapping.GetRenderersOfSystem(1), &mapping.m_Renderers[3]);
    EXPECT_EQ(mapping.GetRendererCountOfSystem(2), 2u);

    EXPECT_EQ(mapping.FindRendererInformation(103), &mapping.m_Renderers[3]) << "listed at 3 and 7";
    EXPECT_EQ(mapping.FindRendererInformation(107), nullptr) << "its position went to the repeat";
    EXPECT_EQ(mapping.m_RendererLookup.size(), 7u);
    for (InstanceID missing : {99, 108, -5})
    {
        EXPECT_EQ(mapping.FindRendererInformation(missing), nullptr) << missing;
        EXPECT_FALSE(mapping.GetInputSystemHashOfRenderer(missing).IsValid()) << missing;
    }
    EXPECT_EQ(mapping.GetInputSystemHashOfRenderer(106), HashOf(12));

    dynamic_array<Hash128> hashes;
    mapping.GetRadiositySystemHashes(hashes);
    ASSERT_EQ(hashes.size(), 3u);
    EXPECT_EQ(hashes[2], HashOf(22));
    EnlightenSceneMapping empty;
    empty.GetRadiositySystemHashes(hashes);
    EXPECT_EQ(hashes.size(), 0u);

    EXPECT_EQ(mapping.FindSceneRange(5), 0) << "the first of two ranges";
    EXPECT_EQ(mapping.FindSceneRange(6), 1);
    EXPECT_EQ(mapping.FindSceneRange(7), -1);
}

TEST(EnlightenSceneMapping, TerrainChunkGrids)
{
    EnlightenSceneMapping mapping;
    // Terrain 500: an entry without chunks first, then a 4 x 2 grid of systems 1..8.
    for (int s = 0; s < 9; ++s)
    {
        EnlightenSystemInformation system;
        system.rendererIndex = uint32_t(s);
        system.rendererSize = 1;
        system.inputSystemHash = HashOf(1000 + uint64_t(s));
        mapping.m_Systems.push_back(system);
        EnlightenRendererInformation r;
        r.renderer = s <= 1 ? 500 : 600 + s;
        r.systemId = s;
        mapping.m_Renderers.push_back(r);
    }
    mapping.m_TerrainChunks.push_back(EnlightenTerrainChunksInformation{0, 0, 3});
    mapping.m_TerrainChunks.push_back(EnlightenTerrainChunksInformation{1, 4, 2});
    mapping.RebuildRendererLookup();

    struct Case
    {
        int chunk;
        Vector4f expected;
    };
    for (const Case& c : {Case{5, Vector4f(0.25f, 0.5f, 0.25f, 0.5f)}, Case{0, Vector4f(0.25f, 0.5f, 0.0f, 0.0f)}})
    {
        const Hash128 hash = HashOf(1001 + uint64_t(c.chunk));
        Vector4f out(9, 9, 9, 9);
        ASSERT_TRUE(mapping.GetTerrainChunkScaleOffset(out, 500, &hash)) << c.chunk;
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(out[k], c.expected[k]) << c.chunk << " " << k;
    }
    const Hash128 stranger = HashOf(77);
    Vector4f untouched(9, 9, 9, 9);
    EXPECT_FALSE(mapping.GetTerrainChunkScaleOffset(untouched, 500, &stranger));
    EXPECT_EQ(untouched.x, 9.0f);

    int32_t first = -1, x = -1, y = -1;
    ASSERT_TRUE(mapping.FindTerrainChunks(first, 500, nullptr, nullptr));
    EXPECT_EQ(first, 0) << "the first matching entry, even without chunks";
    EXPECT_FALSE(mapping.FindTerrainChunks(first, 999, &x, &y));
    EXPECT_EQ(x, -1);

    const Hash128 firstChunk = HashOf(1001), secondChunk = HashOf(1002);
    EXPECT_FALSE(mapping.GetTerrainChunkCounts(x, y, &secondChunk));
    ASSERT_TRUE(mapping.GetTerrainChunkCounts(x, y, &firstChunk));
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 2);

    // A 2 x 2 grid: its last chunk (j = 3) is the upper right quarter.
    EnlightenSceneMapping square;
    for (int s = 0; s < 4; ++s)
    {
        EnlightenSystemInformation system;
        system.rendererIndex = 0;
        system.rendererSize = 1;
        system.inputSystemHash = HashOf(2000 + uint64_t(s));
        square.m_Systems.push_back(system);
    }
    EnlightenRendererInformation terrain;
    terrain.renderer = 700;
    square.m_Renderers.push_back(terrain);
    square.m_TerrainChunks.push_back(EnlightenTerrainChunksInformation{0, 2, 2});
    square.RebuildRendererLookup();
    const Hash128 lastChunk = HashOf(2003);
    Vector4f quarter;
    ASSERT_TRUE(square.GetTerrainChunkScaleOffset(quarter, 700, &lastChunk));
    EXPECT_EQ(quarter, Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
}
}
