#include "tests/Serialization/AssetBundles/AssetBundleTestSupport.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleManager.h"
#include "Tools/SerializedFileWriter/AssetBundleArchiveWriter.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

std::vector<uint8_t> MakeTestBundle(const TestBundleOptions& options, uint32_t* crc)
{
    // References are written through the identifiers, as the content tools do.
    IPersistentManager* previous = GetIPersistentManager();
    SetIPersistentManager(&TestIdentifiers());
    AssetBundle* bundle = NewTestObject<AssetBundle>();
    TestLoadAsset* first = NewTestObject<TestLoadAsset>();
    TestLoadAsset* second = NewTestObject<TestLoadAsset>();
    first->m_Value = options.value;
    second->m_Value = options.value + 1;
    second->m_Ref = PPtr<Object>(first);
    bundle->m_AssetBundleName = options.bundleName;
    bundle->m_RuntimeCompatibility = options.runtimeCompatibility;
    bundle->m_PreloadTable = {PPtr<Object>(first), PPtr<Object>(second), PPtr<Object>(first)};
    AssetInfo firstInfo{0, 1, PPtr<Object>(first)};
    AssetInfo secondInfo{1, 2, PPtr<Object>(second)};
    bundle->m_Container.Insert("assets/second", secondInfo);
    bundle->m_Container.Insert("assets/first", firstInfo);
    bundle->m_MainAsset = firstInfo;

    SerializedFileWriter writer(TestIdentifiers(), options.node, true);
    writer.AddObject(*bundle, 1);
    writer.AddObject(*first, 2);
    writer.AddObject(*second, 3);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    const bool written = writer.WriteToVector(bytes);
    Object::DeleteObject(bundle);
    Object::DeleteObject(first);
    Object::DeleteObject(second);
    SetIPersistentManager(previous);
    if (!written)
        return {};
    AssetBundleArchiveFile file;
    file.path = options.node;
    file.bytes.assign(bytes.begin(), bytes.end());
    return BuildAssetBundleArchive({file}, options.compression, crc);
}

void AssetBundleTest::SetUp()
{
    PersistentManagerTest::SetUp();
    static bool registered = false;
    if (!registered)
    {
        registered = true;
        RegisterAssetBundleClass();
    }
    InstallManager();
}

void AssetBundleTest::TearDown()
{
    UnloadAllAssetBundles();
    EXPECT_EQ(GetAssetBundleManager().GetBundleCount(), 0u);
    PersistentManagerTest::TearDown();
}
