// The lightmap settings: the lightmap limit, an additive scene's merge (renderer indices shifted
// behind the active scene's, reserved ones kept, the range recorded), unloads that shift the later
// scenes' renderers back, the data a newly active scene takes over, the texture-id tables with
// their fallbacks, older stored versions (lightmaps mode, GI settings), and the light-probe hooks,
// which answer and never resolve.
#include <string>
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Lighting/LightProbeHooks.h"
#include "Runtime/Lighting/LightmapSettingsTransfer.h"
#include "tests/Common/StoredFormReader.h"
#include "tests/Lighting/LightingTestSupport.h"

namespace
{
class LightmapSettingsTest : public LightingTest
{
protected:
    void TearDown() override
    {
        SetManagerInContext(kLightmapSettings, nullptr);
        LightingTest::TearDown();
    }

    LightmapSettings& NewLightmapSettings(size_t lightmaps, bool active)
    {
        LightmapSettings& settings = Own(static_cast<LightmapSettings*>(Object::Produce(LightmapSettings::kClassID, 0, kMemBaseObject, kRegisterLocking)));
        settings.SetDefaultValues();
        settings.m_Lightmaps.resize_initialized(lightmaps);
        if (active)
            SetManagerInContext(kLightmapSettings, &settings);
        return settings;
    }

    MeshRenderer& NewRenderer(uint16_t baked, uint16_t realtime = 0xFFFF)
    {
        MeshRenderer& renderer = Own(static_cast<MeshRenderer*>(Object::Produce(MeshRenderer::kClassID, 0, kMemBaseObject, kRegisterLocking)));
        renderer.m_LightmapIndex = baked;
        renderer.m_LightmapIndexDynamic = realtime;
        return renderer;
    }

    // A scene's loaded objects: its settings and its renderers.
    static dynamic_array<RuntimeScene::LoadedObject> Loaded(LightmapSettings& settings, std::initializer_list<MeshRenderer*> renderers)
    {
        dynamic_array<RuntimeScene::LoadedObject> objects(kMemTempAlloc);
        for (MeshRenderer* renderer : renderers)
            objects.push_back({renderer->GetInstanceID(), MeshRenderer::kClassID});
        objects.push_back({settings.GetInstanceID(), LightmapSettings::kClassID});
        return objects;
    }
};

TEST_F(LightmapSettingsTest, AppendingPastTheLimitLogsAndChangesNothing)
{
    LightmapSettings& active = NewLightmapSettings(65532, true);
    dynamic_array<LightmapData> two(kMemTempAlloc);
    two.resize_initialized(2);
    active.AppendLightmaps(7, two);
    EXPECT_EQ(active.m_Lightmaps.size(), 65532u);
    EXPECT_TRUE(active.GetLightmapSceneRanges().empty());
    EXPECT_EQ(CountLogged("Can't append 2 lightmaps, since that would exceed the 65533 lightmaps limit. "), 1u);

    // One more fits exactly: 65533 lightmaps, the last index 0xFFFC.
    dynamic_array<LightmapData> one(kMemTempAlloc);
    one.resize_initialized(1);
    active.AppendLightmaps(8, one);
    EXPECT_EQ(active.m_Lightmaps.size(), 65533u);
    EXPECT_EQ(active.GetBakedTextureIDCount(), 65533u);
    active.AppendLightmaps(9, dynamic_array<LightmapData>(kMemTempAlloc));
    EXPECT_EQ(active.GetLightmapSceneRanges().size(), 1u) << "nothing to append records nothing";
}

TEST_F(LightmapSettingsTest, AdditiveScenesShiftTheirRenderersAndUnloadsShiftThemBack)
{
    // The active scene holds no lightmaps; two scenes of 2 and 3 are loaded additively.
    LightmapSettings& active = NewLightmapSettings(0, true);
    LightmapSettings& first = NewLightmapSettings(2, false);
    LightmapSettings& second = NewLightmapSettings(3, false);
    MeshRenderer& a0 = NewRenderer(0);
    MeshRenderer& a1 = NewRenderer(1);
    MeshRenderer& b0 = NewRenderer(0);
    MeshRenderer& b2 = NewRenderer(2, 0);
    MeshRenderer& off = NewRenderer(0xFFFE, 0xFFFE);
    MeshRenderer& none = NewRenderer(0xFFFF);

    const dynamic_array<RuntimeScene::LoadedObject> firstObjects = Loaded(first, {&a0, &a1});
    LightmapSettings::OnSceneLoaded(101, firstObjects.data(), firstObjects.size(), 1);
    EXPECT_EQ(a1.m_LightmapIndex, 1) << "nothing before it: no shift";
    const dynamic_array<RuntimeScene::LoadedObject> secondObjects = Loaded(second, {&b0, &b2, &off, &none});
    LightmapSettings::OnSceneLoaded(102, secondObjects.data(), secondObjects.size(), 1);

    struct Expected
    {
        const char* what;
        const MeshRenderer& renderer;
        uint16_t baked, realtime;
    };
    const Expected loaded[] = {{"b0", b0, 2, 0xFFFF}, {"b2", b2, 4, 0}, {"0xFFFE kept", off, 0xFFFE, 0xFFFE}, {"0xFFFF kept", none, 0xFFFF, 0xFFFF}};
    for (const Expected& e : loaded)
    {
        EXPECT_EQ(e.renderer.m_LightmapIndex, e.baked) << e.what;
        EXPECT_EQ(e.renderer.m_LightmapIndexDynamic, e.realtime) << e.what << ": no atlases, no realtime shift";
    }
    ASSERT_EQ(active.GetLightmapSceneRanges().size(), 2u);
    EXPECT_EQ(active.GetLightmapSceneRanges()[1].sceneIdentifier, 102);
    EXPECT_EQ(active.GetLightmapSceneRanges()[1].firstPosition, 2);
    EXPECT_EQ(active.GetLightmapSceneRanges()[1].count, 3);
    EXPECT_EQ(active.m_Lightmaps.size(), 5u);

    // Unloading the first: the second's renderers move from 2..4 to 0..2; indices inside the
    // removed range stay as they are.
    LightmapSettings::OnSceneUnloading(101);
    EXPECT_EQ(a0.m_LightmapIndex, 0);
    EXPECT_EQ(a1.m_LightmapIndex, 1);
    EXPECT_EQ(b0.m_LightmapIndex, 0);
    EXPECT_EQ(b2.m_LightmapIndex, 2);
    EXPECT_EQ(off.m_LightmapIndex, 0xFFFE);
    EXPECT_EQ(none.m_LightmapIndex, 0xFFFF);
    ASSERT_EQ(active.GetLightmapSceneRanges().size(), 1u);
    EXPECT_EQ(active.GetLightmapSceneRanges()[0].firstPosition, 0);
    EXPECT_EQ(active.GetLightmapSceneRanges()[0].count, 3);
    EXPECT_EQ(active.m_Lightmaps.size(), 3u);

    // Unloading the last range shifts nothing; an unknown scene neither.
    LightmapSettings::OnSceneUnloading(555);
    EXPECT_EQ(b2.m_LightmapIndex, 2);
    LightmapSettings::OnSceneUnloading(102);
    EXPECT_EQ(b2.m_LightmapIndex, 2);
    EXPECT_TRUE(active.m_Lightmaps.empty());
}

TEST_F(LightmapSettingsTest, AdditiveSceneOfThreeOverFourAndAShiftThatWouldWrap)
{
    LightmapSettings& active = NewLightmapSettings(4, true);
    LightmapSettings::OnSceneLoaded(40, nullptr, 0, 0);
    ASSERT_EQ(active.GetLightmapSceneRanges().size(), 1u) << "a single load makes the scene's lightmaps its range";
    LightmapSettings& added = NewLightmapSettings(3, false);
    added.m_LightmapsMode = LightmapSettings::kSeparateDirectional;
    MeshRenderer& r0 = NewRenderer(0);
    MeshRenderer& r2 = NewRenderer(2);
    MeshRenderer& reserved = NewRenderer(0xFFFE);
    const dynamic_array<RuntimeScene::LoadedObject> objects = Loaded(added, {&r0, &r2, &reserved});
    LightmapSettings::OnSceneLoaded(41, objects.data(), objects.size(), 1);
    EXPECT_EQ(r0.m_LightmapIndex, 4);
    EXPECT_EQ(r2.m_LightmapIndex, 6);
    EXPECT_EQ(reserved.m_LightmapIndex, 0xFFFE);
    const SceneRange& range = active.GetLightmapSceneRanges()[1];
    EXPECT_EQ(range.sceneIdentifier, 41);
    EXPECT_EQ(range.firstPosition, 4);
    EXPECT_EQ(range.count, 3);
    EXPECT_EQ(active.m_LightmapsMode, LightmapSettings::kCombinedDirectional) << "the active mode stays";
    EXPECT_EQ(CountLogged("The loaded level has a different lightmaps mode than the current one. Current: 1. Loaded: 2. Will use: 1."), 1u);

    // Indices never wrap past 16 bits onto a real lightmap: a shift beyond the reserved values
    // stops at 0xFFFE, which binds none.
    EXPECT_EQ(ShiftLightmapIndexUp(4, 65532), 0xFFFE);
    EXPECT_EQ(ShiftLightmapIndexUp(0, 65532), 65532);
    EXPECT_EQ(ShiftLightmapIndexUp(0xFFFF, 3), 0xFFFF);
}

TEST_F(LightmapSettingsTest, NewlyActiveSceneTakesTheAccumulatedData)
{
    ManagerTable::InitializeClassIDs(GetManagerTable());
    // Each scene owns its level managers (the missing ones are made) and destroys them at the end.
    LightmapSettings* previous = static_cast<LightmapSettings*>(Object::Produce(LightmapSettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
    LightmapSettings* next = static_cast<LightmapSettings*>(Object::Produce(LightmapSettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
    previous->m_Lightmaps.resize_initialized(3);
    previous->GetSceneMapping().AppendScene(9, EnlightenSceneMapping());
    const RealtimeLightmapTextureIDs atlas{11, 12, 13};
    previous->SetDynamicLightmapTextures(&atlas, 1);
    const uint8_t guid[16] = {};
    RuntimeScene p(-100, "p", "", guid, -1), q(-101, "q", "", guid, -1);
    const RuntimeScene::LoadedObject pObjects[] = {{previous->GetInstanceID(), LightmapSettings::kClassID}};
    const RuntimeScene::LoadedObject qObjects[] = {{next->GetInstanceID(), LightmapSettings::kClassID}};
    p.ExtractLevelGameManagers(pObjects, 1);
    q.ExtractLevelGameManagers(qObjects, 1);

    LightmapSettings::OnActiveSceneChanged(nullptr, &q);
    EXPECT_TRUE(next->m_Lightmaps.empty()) << "no previous scene: nothing copied";
    LightmapSettings::OnActiveSceneChanged(&p, &q);
    EXPECT_EQ(next->m_Lightmaps.size(), 3u);
    EXPECT_EQ(next->GetBakedTextureIDCount(), 3u) << "its table is rebuilt";
    EXPECT_EQ(next->GetSceneMapping().m_SceneRanges.size(), 1u);
    EXPECT_EQ(next->GetRealtimeTextureIDs(0).normal, 13);
    p.DestroyLevelGameManagers();
    q.DestroyLevelGameManagers();
}

TEST_F(LightmapSettingsTest, TextureTablesFallBackAndUnresolvedTexturesBindBlack)
{
    LightmapSettings& settings = NewLightmapSettings(0, true);
    Texture2D& color = NewTexture(4, 4);
    LightmapData data;
    data.m_Lightmap = color.GetInstanceID();
    data.m_IndirectLightmap = 987654;  // resolves to nothing
    settings.m_Lightmaps.push_back(data);
    settings.RebuildLightmapTextureIDs();
    EXPECT_EQ(settings.GetBakedTextureIDs(0).color, int32_t(color.GetTextureHandle()));
    EXPECT_EQ(settings.GetBakedTextureIDs(0).directional, int32_t(GetBlackTextureHandle()));
    EXPECT_EQ(settings.GetBakedTextureIDs(1).color, 0) << "past the table: the fallback";
    EXPECT_EQ(settings.GetRealtimeTextureIDs(0xFFFE).lightmap, 0);
    settings.SetDynamicLightmapTextures(nullptr, 4);
    EXPECT_EQ(settings.GetRealtimeTextureIDs(0).lightmap, 0);
    EXPECT_EQ(GetTextureIDOrBlack(nullptr), int32_t(GetBlackTextureHandle()));
}

// Stand-ins of older stored forms.
struct GIStandIn
{
    int version = 2;
    bool storeDynamicEnv = false;
    bool dynamicEnv = false;
    uint32_t mode = 1;
    static const char* GetTypeString() { return "GISettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        if (version >= 2)
            transfer.Transfer(mode, "m_EnvironmentLightingMode");
        if (storeDynamicEnv)
            transfer.Transfer(dynamicEnv, "m_DynamicEnv");
    }
};
struct LightmapSettingsStandIn
{
    int version = 6;
    int32_t mode = 2;
    GIStandIn gi;
    static const char* GetTypeString() { return "LightmapSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(mode, "m_LightmapsMode");
        transfer.Transfer(gi, "m_GISettings");
    }
};

TEST_F(LightmapSettingsTest, OlderStoredVersions)
{
    struct Case
    {
        const char* what;
        int version, giVersion;
        bool storeDynamicEnv, dynamicEnv;
        int32_t expectedMode;
        uint32_t expectedEnvironment;
        bool expectedRealtime;
    };
    const Case cases[] = {
        {"current", 6, 2, false, false, 2, 1, true},
        {"class version 3, separate directional", 3, 2, false, false, 1, 1, true},
        {"GI version 1 without m_DynamicEnv", 6, 1, false, false, 2, 0, true},
        {"GI version 1, static environment", 6, 1, true, false, 2, 1, true},
        {"GI version 1, dynamic environment", 6, 1, true, true, 2, 0, true},
        {"class version 1: baked lightmaps only", 1, 2, false, false, 1, 1, false},
    };
    for (const Case& c : cases)
    {
        LightmapSettings& settings = NewLightmapSettings(0, false);
        LightmapSettingsStandIn stored;
        stored.version = c.version;
        stored.gi.version = c.giVersion;
        stored.gi.storeDynamicEnv = c.storeDynamicEnv;
        stored.gi.dynamicEnv = c.dynamicEnv;
        ASSERT_TRUE(ReadStoredForm(settings, stored)) << c.what;
        EXPECT_EQ(settings.m_LightmapsMode, c.expectedMode) << c.what;
        EXPECT_EQ(settings.GetGISettings().m_EnvironmentLightingMode, c.expectedEnvironment) << c.what;
        EXPECT_EQ(settings.GetGISettings().m_EnableRealtimeLightmaps, c.expectedRealtime) << c.what;
        EXPECT_TRUE(settings.GetGISettings().m_EnableBakedLightmaps) << c.what;
    }

    GISettings gi;
    EXPECT_TRUE(gi.UsesRealtimeEnvironment());
    gi.m_EnvironmentLightingMode = GISettings::kEnvironmentBaked;
    EXPECT_FALSE(gi.UsesRealtimeEnvironment());
    gi.m_EnableBakedLightmaps = false;
    EXPECT_TRUE(gi.UsesRealtimeEnvironment());
    gi.m_EnableRealtimeLightmaps = false;
    EXPECT_FALSE(gi.UsesRealtimeEnvironment());
}

TEST_F(LightmapSettingsTest, StreamRoundTripKeepsLightmapsAndMapping)
{
    LightmapSettings& stored = NewLightmapSettings(0, false);
    LightmapData data;
    data.m_Lightmap = 0;
    stored.m_Lightmaps.push_back(data);
    stored.m_LightmapsMode = LightmapSettings::kNonDirectional;
    stored.m_GISettings.m_EnableRealtimeLightmaps = false;
    stored.m_RuntimeCPUUsage = 50;
    dynamic_array<uint8_t> bytes = WriteStreamedForm(stored);
    LightmapSettings& read = NewLightmapSettings(0, false);
    MemoryCacheReader cache(bytes);
    StreamedDataReader reader;
    reader.SetupRead(cache, 0, bytes.size());
    TransferObject(read, reader);
    reader.EndReading();
    EXPECT_EQ(read.m_Lightmaps.size(), 1u);
    EXPECT_EQ(read.m_LightmapsMode, LightmapSettings::kNonDirectional);
    EXPECT_FALSE(read.m_GISettings.m_EnableRealtimeLightmaps);
    EXPECT_EQ(read.m_RuntimeCPUUsage, 50);
}

TEST_F(LightmapSettingsTest, LightProbeHooksAnswerAndNeverResolve)
{
    const auto id = [](uint64_t first, uint64_t second) {
        Hash128 h;
        h.u64[0] = first;
        h.u64[1] = second;
        return h;
    };
    dynamic_array<ProbeSetEntry> mapping(kMemTempAlloc);
    EXPECT_EQ(FindProbeSet(mapping, id(1, 1)), -1) << "empty mapping";
    mapping.push_back(ProbeSetEntry{id(5, 0), 9, 2});
    mapping.push_back(ProbeSetEntry{id(2, 7), 5, 4});
    SortProbeMapping(mapping);
    EXPECT_EQ(FindProbeSet(mapping, id(5, 0)), 9);
    EXPECT_EQ(FindProbeSet(mapping, id(2, 7)), 5);
    EXPECT_EQ(FindProbeSet(mapping, id(3, 0)), -1) << "between the two ids";
    EXPECT_EQ(FindProbeSet(mapping, id(9, 0)), -1) << "beyond every id";

    EXPECT_EQ(GetLightProbes(), nullptr) << "no settings";
    LightmapSettings& settings = NewLightmapSettings(0, true);
    settings.m_LightProbes = NewTexture(2, 2).GetInstanceID();  // names an object, not probe data
    EXPECT_EQ(GetLightProbes(), nullptr);
    EXPECT_FALSE(settings.HasLightProbes());
    EXPECT_FALSE(settings.HasLightProbesSecondCount());
}
}
