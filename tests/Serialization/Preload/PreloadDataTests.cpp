#include <gtest/gtest.h>
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "tests/Serialization/Persistent/PersistentTestClasses.h"

namespace
{
    class PreloadDataTest : public PersistentManagerTest
    {
    protected:
        static void SetUpTestSuite()
        {
            PersistentManagerTest::SetUpTestSuite();
            RegisterPreloadDataClass();
        }
    };
}

TEST_F(PreloadDataTest, ListedAssetsLoadFromTheirOwnFiles)
{
    {
        TestObjectPtr<TestLoadAsset> asset = MakeTestObject<TestLoadAsset>();
        asset->m_Value = 42;
        TestObjectPtr<PreloadData> preload(NewTestObject<PreloadData>());
        preload->SetName("preload");
        preload->m_Assets.push_back(PPtr<Object>(asset.get()));
        preload->m_Assets.push_back(PPtr<Object>());
        preload->m_Dependencies.push_back("bundle one");
        SerializedFileWriter assets(TestIdentifiers(), PathOf("assets.dat"), true);
        assets.AddObject(*asset, 1);
        SerializedFileWriter list(TestIdentifiers(), PathOf("preload.dat"), true);
        list.AddObject(*preload, 1);
        ASSERT_TRUE(assets.WriteToFile(PathOf("assets.dat").c_str()));
        ASSERT_TRUE(list.WriteToFile(PathOf("preload.dat").c_str()));
    }
    InstallManager();
    const InstanceID preloadID = m_Manager->GetInstanceIDOfPath(PathOf("preload.dat"), 1);
    PreloadData* preload = dynamic_pptr_cast<PreloadData>(m_Manager->ReadObjectIntoTable(preloadID));
    ASSERT_NE(nullptr, preload);
    EXPECT_TRUE(preload->IsLeafAsset());
    ASSERT_EQ(1u, preload->m_Dependencies.size());
    EXPECT_EQ("bundle one", preload->m_Dependencies[0]);

    dynamic_array<InstanceID> ids(kMemTempAlloc);
    ASSERT_TRUE(m_Manager->GetPreloadDataAssets(preload, ids));
    ASSERT_EQ(2u, ids.size());
    EXPECT_EQ(m_Manager->GetInstanceIDOfPath(PathOf("assets.dat"), 1), ids[0]);
    EXPECT_EQ(0, ids[1]);
    m_Manager->LoadObjects(ids.data(), int(ids.size()), 0);
    EXPECT_EQ(0u, m_Manager->GetThreadedLoadCount());
    TestLoadAsset* loaded = dynamic_pptr_cast<TestLoadAsset>(IDToPointer(ids[0]));
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(42, loaded->m_Value);
    EXPECT_EQ(preload, IDToPointer(preloadID));
    Object::DeleteObject(preload);
}
