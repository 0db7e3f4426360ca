// The realtime-GI scene mapping's merge of another scene's mapping and removal of a scene's part
// (every cross-reference renumbered, the atlas shift returned), its stored form through the
// streamed writer and reader (the lookup rebuilt, cross-references outside the arrays dropped) and
// the renderer's realtime rectangle. The lookups themselves are tested with the camera layer's
// users (tests/Camera/EnlightenSceneMappingTests.cpp).
#include <gtest/gtest.h>
#include "Runtime/Lighting/EnlightenSceneMappingTransfer.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "tests/Foundation/Logging/LogCapture.h"

namespace
{
Hash128 MergeHash(uint64_t value)
{
    Hash128 h;
    h.u64[0] = value;
    h.u64[1] = value * 3 + 1;
    return h;
}

// A scene's mapping: systems of the given renderer counts, renderers 1000 * tag + i, the systems'
// atlases as given (indices into `atlases` atlases), and a terrain on the last system.
EnlightenSceneMapping SceneMapping(int tag, std::initializer_list<uint32_t> renderersPerSystem, std::initializer_list<int32_t> atlasOfSystem,
                                   int atlases, bool terrain)
{
    EnlightenSceneMapping mapping;
    int32_t system = 0;
    auto atlas = atlasOfSystem.begin();
    for (uint32_t count : renderersPerSystem)
    {
        EnlightenSystemInformation info;
        info.rendererIndex = uint32_t(mapping.m_Renderers.size());
        info.rendererSize = count;
        info.atlasIndex = *atlas++;
        info.inputSystemHash = MergeHash(uint64_t(tag) * 100 + uint64_t(system));
        mapping.m_Systems.push_back(info);
        for (uint32_t i = 0; i < count; ++i)
        {
            EnlightenRendererInformation renderer;
            renderer.renderer = tag * 1000 + int32_t(mapping.m_Renderers.size());
            renderer.systemId = system;
            mapping.m_Renderers.push_back(renderer);
        }
        ++system;
    }
    for (int a = 0; a < atlases; ++a)
    {
        EnlightenSystemAtlasInformation info;
        info.atlasSize = 64;
        info.firstSystemId = a;
        mapping.m_SystemAtlases.push_back(info);
    }
    if (terrain)
        mapping.m_TerrainChunks.push_back(EnlightenTerrainChunksInformation{system - 1, 1, 1});
    mapping.m_Probesets.push_back(MergeHash(uint64_t(tag)));
    mapping.RebuildRendererLookup();
    return mapping;
}

TEST(SceneMappingMerge, AppendMovesEveryReferencePastTheEntriesThere)
{
    // 3 systems, 5 renderers and 1 atlas; the appended scene has 2 systems, its second with
    // rendererIndex 1 and atlasIndex 0.
    EnlightenSceneMapping mapping = SceneMapping(1, {2, 2, 1}, {0, 0, 0}, 1, false);
    const EnlightenSceneMapping other = SceneMapping(2, {1, 2}, {0, 0}, 1, true);
    ASSERT_EQ(other.m_Systems[1].rendererIndex, 1u);
    mapping.AppendScene(77, other);

    ASSERT_EQ(mapping.m_Systems.size(), 5u);
    EXPECT_EQ(mapping.m_Systems[4].rendererIndex, 6u);
    EXPECT_EQ(mapping.m_Systems[4].atlasIndex, 1);
    EXPECT_EQ(mapping.m_Renderers[6].systemId, 4) << "the appended renderer of system 1";
    EXPECT_EQ(mapping.m_SystemAtlases[1].firstSystemId, 3);
    EXPECT_EQ(mapping.m_TerrainChunks.back().firstSystemId, 4);
    ASSERT_EQ(mapping.m_SceneRanges.size(), 1u);
    EXPECT_EQ(mapping.m_SceneRanges[0].sceneIdentifier, 77);
    EXPECT_EQ(mapping.m_SceneRanges[0].firstPosition, 3);
    EXPECT_EQ(mapping.m_SceneRanges[0].count, 2);
    EXPECT_EQ(mapping.m_Probesets.size(), 1u) << "probe sets are not merged";
    // The lookup knows the new renderers at once.
    EXPECT_EQ(mapping.FindRendererInformation(2001), &mapping.m_Renderers[6]);
    EXPECT_EQ(mapping.GetInputSystemHashOfRenderer(2002), MergeHash(201));
    EXPECT_EQ(mapping.FindAtlasBySystemHash(MergeHash(201)), &mapping.m_SystemAtlases[1]);
    EXPECT_EQ(mapping.FindSystemIndexByHash(MergeHash(999)), -1);
    EXPECT_EQ(mapping.GetSystemAtlas(nullptr), nullptr);
}

TEST(SceneMappingMerge, RemovingARangeRenumbersWhatFollowsAndShiftsAtlases)
{
    struct Case
    {
        const char* what;
        int32_t removed;  // range index
        bool shifts;
        int32_t from, count;
    };
    const Case cases[] = {
        {"the first", 0, true, 1, 1},
        {"the middle", 1, true, 3, 2},
        {"the last", 2, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        // Three scenes: 2 systems on 1 atlas, 2 systems on 2 atlases, 1 system on 1 atlas, each
        // with a terrain on its last system.
        EnlightenSceneMapping mapping;
        mapping.AppendScene(10, SceneMapping(1, {1, 2}, {0, 0}, 1, true));
        mapping.AppendScene(20, SceneMapping(2, {2, 1}, {0, 1}, 2, true));
        mapping.AppendScene(30, SceneMapping(3, {3}, {0}, 1, true));
        ASSERT_EQ(mapping.m_Renderers.size(), 9u);
        ASSERT_EQ(mapping.m_SystemAtlases.size(), 4u);

        const LightmapIndexShift shift = mapping.RemoveScene(c.removed);
        EXPECT_EQ(shift.shifts, c.shifts) << c.what;
        EXPECT_EQ(shift.from, c.from) << c.what;
        EXPECT_EQ(shift.count, c.count) << c.what;
        ASSERT_EQ(mapping.m_SceneRanges.size(), 2u) << c.what;

        // What is left is consistent: each system's renderers point back at it, each range and
        // terrain names its own systems, and the lookup finds every remaining renderer.
        for (size_t s = 0; s < mapping.m_Systems.size(); ++s)
        {
            const EnlightenSystemInformation& system = mapping.m_Systems[s];
            for (uint32_t r = system.rendererIndex; r < system.rendererIndex + system.rendererSize; ++r)
                EXPECT_EQ(mapping.m_Renderers[r].systemId, int32_t(s)) << c.what << " system " << s;
            EXPECT_LT(size_t(system.atlasIndex), mapping.m_SystemAtlases.size()) << c.what;
            EXPECT_EQ(mapping.FindRendererInformation(mapping.m_Renderers[system.rendererIndex].renderer),
                      &mapping.m_Renderers[system.rendererIndex])
                << c.what;
        }
        int32_t next = 0;
        for (const SceneRange& range : mapping.m_SceneRanges)
        {
            EXPECT_EQ(range.firstPosition, next) << c.what << " ranges stay contiguous";
            next += range.count;
        }
        EXPECT_EQ(size_t(next), mapping.m_Systems.size()) << c.what;
        ASSERT_EQ(mapping.m_TerrainChunks.size(), 2u) << c.what << ": the removed scene's terrain goes";
        for (const EnlightenTerrainChunksInformation& chunks : mapping.m_TerrainChunks)
            EXPECT_NE(mapping.m_Renderers[mapping.m_Systems[size_t(chunks.firstSystemId)].rendererIndex].renderer / 1000, c.removed + 1)
                << c.what << ": a terrain of a remaining scene, on its own renderer";
        EXPECT_EQ(mapping.FindSystemIndexByHash(MergeHash(uint64_t(c.removed + 1) * 100)), -1) << c.what << ": its systems are gone";
    }

    // The third scene after the middle one went: systems 2.. are its, renderer 3000 at 3.
    EnlightenSceneMapping mapping;
    mapping.AppendScene(10, SceneMapping(1, {1, 2}, {0, 0}, 1, true));
    mapping.AppendScene(20, SceneMapping(2, {2, 1}, {0, 1}, 2, true));
    mapping.AppendScene(30, SceneMapping(3, {3}, {0}, 1, true));
    mapping.RemoveScene(mapping.FindSceneRange(20));
    ASSERT_EQ(mapping.m_Systems.size(), 3u);
    EXPECT_EQ(mapping.m_Systems[2].rendererIndex, 3u);
    EXPECT_EQ(mapping.m_Systems[2].atlasIndex, 1);
    EXPECT_EQ(mapping.m_SystemAtlases[1].firstSystemId, 2);
    EXPECT_EQ(mapping.m_TerrainChunks[1].firstSystemId, 2);
    EXPECT_EQ(mapping.m_SceneRanges[1].sceneIdentifier, 30);
    EXPECT_EQ(mapping.m_SceneRanges[1].firstPosition, 2);
    EXPECT_EQ(mapping.FindRendererInformation(3000), &mapping.m_Renderers[3]);
    EXPECT_EQ(mapping.FindRendererInformation(2000), nullptr);

    // A range index outside the ranges removes nothing.
    const LightmapIndexShift none = mapping.RemoveScene(5);
    EXPECT_FALSE(none.shifts);
    EXPECT_EQ(mapping.m_Systems.size(), 3u);
}

dynamic_array<uint8_t> WriteMapping(EnlightenSceneMapping& mapping)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter cache(bytes);
    StreamedDataWriter writer;
    writer.SetupWrite(cache);
    writer.Transfer(mapping, "Base");
    writer.CompleteWriting();
    return bytes;
}

EnlightenSceneMapping ReadMapping(dynamic_array<uint8_t> bytes)
{
    EnlightenSceneMapping mapping;
    MemoryCacheReader cache(bytes);
    StreamedDataReader reader;
    reader.SetupRead(cache, 0, bytes.size());
    reader.Transfer(mapping, "Base");
    reader.EndReading();
    return mapping;
}

TEST(SceneMappingMerge, StoredFormRoundTripsAndBadReferencesAreDropped)
{
    EnlightenSceneMapping stored = SceneMapping(4, {2, 1}, {0, 1}, 2, true);
    stored.m_Renderers[1].dynamicLightmapSTInSystem = Vector4f(0.5f, 0.25f, 0.125f, 0.75f);
    stored.m_Renderers[2].instanceHash = MergeHash(42);
    stored.m_Systems[1].radiositySystemHash = MergeHash(43);
    stored.m_SystemAtlases[1].atlasHash = MergeHash(44);
    const EnlightenSceneMapping read = ReadMapping(WriteMapping(stored));
    ASSERT_EQ(read.m_Renderers.size(), 3u);
    EXPECT_EQ(read.m_Renderers[1].dynamicLightmapSTInSystem, Vector4f(0.5f, 0.25f, 0.125f, 0.75f));
    EXPECT_EQ(read.m_Renderers[2].instanceHash, MergeHash(42));
    EXPECT_EQ(read.m_Systems[1].radiositySystemHash, MergeHash(43));
    EXPECT_EQ(read.m_SystemAtlases[1].atlasHash, MergeHash(44));
    EXPECT_EQ(read.m_Probesets[0], MergeHash(4));
    EXPECT_EQ(read.m_TerrainChunks[0].firstSystemId, 1);
    EXPECT_EQ(read.FindRendererInformation(4002), &read.m_Renderers[2]) << "the lookup is rebuilt by the read";

    struct Case
    {
        const char* what;
        void (*damage)(EnlightenSceneMapping&);
    };
    const Case cases[] = {
        {"renderer's system", [](EnlightenSceneMapping& m) { m.m_Renderers[0].systemId = 2; }},
        {"system's renderers", [](EnlightenSceneMapping& m) { m.m_Systems[1].rendererSize = 0xFFFFFFFFu; }},
        {"system's atlas", [](EnlightenSceneMapping& m) { m.m_Systems[0].atlasIndex = -1; }},
        {"atlas's system", [](EnlightenSceneMapping& m) { m.m_SystemAtlases[0].firstSystemId = 7; }},
        {"terrain grid", [](EnlightenSceneMapping& m) { m.m_TerrainChunks[0].numChunksInX = 0x10000; m.m_TerrainChunks[0].numChunksInY = 0x10000; }},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        EnlightenSceneMapping damaged = SceneMapping(4, {2, 1}, {0, 1}, 2, true);
        c.damage(damaged);
        const EnlightenSceneMapping dropped = ReadMapping(WriteMapping(damaged));
        EXPECT_TRUE(dropped.m_Systems.empty()) << c.what;
        EXPECT_TRUE(dropped.m_Renderers.empty()) << c.what;
        EXPECT_EQ(dropped.FindRendererInformation(4000), nullptr) << c.what;
        size_t errors = 0;
        for (const LogCapture::Message& message : log.Messages())
            errors += message.message.find("The realtime GI scene mapping is inconsistent") != std::string::npos ? 1 : 0;
        EXPECT_EQ(errors, 1u) << c.what;
    }
}

TEST(SceneMappingMerge, RealtimeRectangleOfAPlainRendererIsTheEntrys)
{
    EnlightenRendererInformation entry;
    entry.dynamicLightmapSTInSystem = Vector4f(0.5f, 0.5f, 0.25f, 0.0f);
    EXPECT_EQ(GetRealtimeLightmapST(nullptr, entry), entry.dynamicLightmapSTInSystem);
}
}
