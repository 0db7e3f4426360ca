// The GI data store: a system's core group rolled back as one (a missing chart map leaves no entry
// and neither set holding it), commit and prune (an equal wanted set walks nothing, an unwanted
// system goes), probe sets, and the material buffers that need the material data.
#include "Runtime/Lighting/GI/GIDataStore.h"
#include "tests/Lighting/GI/GITestSupport.h"

namespace
{
class GIDataStoreTest : public GITest
{
protected:
    void LoadAll(GIDataStore& store, const Hash128& key)
    {
        store.LoadInputWorkspace(Folder(), key);
        store.LoadVisibilityData(Folder(), key);
        store.LoadSystemCore(Folder(), key);
        store.LoadMaterialData(Folder(), key);
    }
    static GuidSet SetOf(std::initializer_list<Hash128> keys)
    {
        GuidSet set;
        for (const Hash128& key : keys)
            set.Add(key);
        return set;
    }
};

TEST_F(GIDataStoreTest, AMissingChartMapUnloadsTheWholeSystem)
{
    const Hash128 key = Key(1);
    WriteSystem(key, FloorStrip(Key(101), 4), {"ecm"});
    GIDataStore store;
    EXPECT_TRUE(store.LoadInputWorkspace(Folder(), key));
    EXPECT_TRUE(store.LoadVisibilityData(Folder(), key));
    EXPECT_FALSE(store.LoadSystemCore(Folder(), key));
    EXPECT_EQ(store.FindSystemData(key), nullptr) << "the blocks loaded before went too";
    EXPECT_EQ(store.GetLoadedSystems().Find(key), store.GetLoadedSystems().end());
    store.Commit();
    EXPECT_EQ(store.GetCommittedSystems().Find(key), store.GetCommittedSystems().end());
    EXPECT_EQ(CountLogged("Failed opening GI file"), 1u);
    // The material data loaded after a failed group makes an entry of its own, without a core.
    EXPECT_TRUE(store.LoadMaterialData(Folder(), key));
    ASSERT_NE(store.FindSystemData(key), nullptr);
    EXPECT_EQ(store.FindSystemData(key)->systemCore, nullptr);
    store.Clear();
}

TEST_F(GIDataStoreTest, CommitAndPruneKeepWhatIsWanted)
{
    const Hash128 a = Key(1), b = Key(2);
    WriteSystem(a, FloorStrip(Key(101), 4));
    WriteSystem(b, FloorStrip(Key(102), 2));
    GIDataStore store;
    LoadAll(store, a);
    LoadAll(store, b);
    EXPECT_EQ(store.GetLoadedSystems().size(), 2u);
    store.Commit();
    EXPECT_TRUE(store.GetLoadedSystems().empty());
    EXPECT_EQ(store.GetCommittedSystems().size(), 2u);

    store.PruneSystems(SetOf({b, a}));
    EXPECT_EQ(store.GetLastPruneWalkCount(), 0u) << "an equal set is one hash comparison";
    EXPECT_EQ(store.GetSystemEntryCount(), 2u);

    store.PruneSystems(SetOf({b}));
    EXPECT_EQ(store.FindSystemData(a), nullptr);
    ASSERT_NE(store.FindSystemData(b), nullptr);
    EXPECT_EQ(store.GetCommittedSystems().size(), 1u);
    store.PruneSystems(GuidSet());
    EXPECT_EQ(store.GetSystemEntryCount(), 0u);
}

TEST_F(GIDataStoreTest, MaterialBuffersNeedTheMaterialData)
{
    const Hash128 full = Key(1), bare = Key(2);
    WriteSystem(full, FloorStrip(Key(101), 4));
    WriteSystem(bare, FloorStrip(Key(102), 4), {"caw"});
    GIDataStore store;
    LoadAll(store, full);
    LoadAll(store, bare);
    RadiosityData* withData = store.FindSystemData(full);
    RadiosityData* without = store.FindSystemData(bare);
    ASSERT_NE(withData, nullptr);
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(without->GetAlbedoBuffer(), nullptr);
    EXPECT_EQ(without->GetEmissiveBuffer(), nullptr);
    EXPECT_EQ(without->GetDynamicMaterialWorkspace(), nullptr);
    EXPECT_EQ(without->GetAlbedoTextureData(), nullptr);
    EXPECT_EQ(without->GetEmissiveTextureData(), nullptr);
    EXPECT_NE(withData->GetAlbedoBuffer(), nullptr);
    EXPECT_NE(withData->GetDynamicMaterialWorkspace(), nullptr);
    int32_t width = 0, height = 0;
    ASSERT_TRUE(withData->GetAlbedoTextureSize(width, height));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 1);
    ASSERT_NE(withData->GetAlbedoTextureData(), nullptr);
    EXPECT_EQ(withData->GetAlbedoTextureData()[15], 0) << "zeroed";
    store.Clear();
    EXPECT_EQ(m_KitAllocator.GetLiveBlockCount(), 0);
}

TEST_F(GIDataStoreTest, ProbeSetsLoadAsCoreAndPositions)
{
    const Hash128 key = Key(9);
    ASSERT_TRUE(WriteGIBlockFiles(Folder(), MakeGIProbeSetBlockFiles(key, Key(0x99), {0, 1, 0, 1, 2, 1, 0, 1})));
    GIDataStore store;
    ASSERT_TRUE(store.LoadProbeSet(Folder(), key));
    ProbeSetData* data = store.FindProbeSetData(key);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->core->header.probeCount, 2);
    ASSERT_EQ(data->positions->size(), 2u);
    EXPECT_EQ((*data->positions)[1].x, 2.0f);
    store.Commit();
    store.PruneProbeSets(GuidSet());
    EXPECT_EQ(store.FindProbeSetData(key), nullptr);

    // A core without its positions rolls back.
    const Hash128 lone = Key(10);
    GIBlockFiles files = MakeGIProbeSetBlockFiles(lone, Key(0x98), {});
    files.pop_back();
    ASSERT_TRUE(WriteGIBlockFiles(Folder(), files));
    EXPECT_FALSE(store.LoadProbeSet(Folder(), lone));
    EXPECT_EQ(store.FindProbeSetData(lone), nullptr);
    EXPECT_TRUE(store.GetLoadedProbeSets().empty());
}
}
