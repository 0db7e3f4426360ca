#include "tests/Serialization/AssetBundles/AssetBundleTestSupport.h"
#include <cstring>
#include <map>
#include "Runtime/Foundation/Utilities/EngineVersion.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleManager.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Tools/SerializedFileWriter/AssetBundleArchiveWriter.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
// The older stored forms of the table of contents, as files of those versions hold them.
template<int Version>
struct StoredAssetBundleForm
{
    AssetBundle* bundle;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        bundle->NamedObject::Transfer(transfer);
        transfer.SetVersion(Version);
        if constexpr (Version == 1)
        {
            std::map<std::string, PPtr<Object>> container;
            for (const auto& entry : bundle->m_Container)
                container.emplace(entry.first, entry.second.asset);
            PPtr<Object> mainAsset = bundle->m_MainAsset.asset;
            transfer.Transfer(container, "m_Container");
            transfer.Transfer(mainAsset, "m_MainAsset");
        }
        else
        {
            transfer.Transfer(bundle->m_PreloadTable, "m_PreloadTable");
            transfer.Transfer(bundle->m_Container, "m_Container");
            transfer.Transfer(bundle->m_MainAsset, "m_MainAsset");
            transfer.Transfer(bundle->m_AssetBundleName, "m_AssetBundleName");
            transfer.Transfer(bundle->m_Dependencies, "m_Dependencies");
            transfer.Transfer(bundle->m_IsStreamedSceneAssetBundle, "m_IsStreamedSceneAssetBundle");
            transfer.Align();
        }
    }
};

template<int Version, class TransferFunction>
void TransferStoredForm(Object& object, TransferFunction& transfer)
{
    StoredAssetBundleForm<Version> form{&static_cast<AssetBundle&>(object)};
    transfer.TransferWithTypeString(form, "Base", AssetBundle::GetClassStringStatic());
}

// Writes the bundle class in an older form while it lives; the current transfers come back after.
class StoredFormScope
{
public:
    explicit StoredFormScope(int version)
    {
        if (version == AssetBundle::kClassVersion)
            return;
        ObjectTransferFunctions functions = MakeObjectTransfers<AssetBundle>();
        functions.write = version == 1 ? &TransferStoredForm<1, StreamedDataWriter> : &TransferStoredForm<2, StreamedDataWriter>;
        functions.buildTypeTree = version == 1 ? &TransferStoredForm<1, TypeTreeBuilder> : &TransferStoredForm<2, TypeTreeBuilder>;
        RegisterObjectTransfers(AssetBundle::kClassID, functions);
        m_Active = true;
    }
    ~StoredFormScope()
    {
        if (m_Active)
            RegisterObjectTransfersOf<AssetBundle>();
    }

private:
    bool m_Active = false;
};
}

std::vector<uint8_t> MakeTestBundleFile(const TestBundleOptions& options)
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
    bool written;
    {
        StoredFormScope form(options.storedVersion);
        written = writer.WriteToVector(bytes);
    }
    Object::DeleteObject(bundle);
    Object::DeleteObject(first);
    Object::DeleteObject(second);
    SetIPersistentManager(previous);
    if (!written)
        return {};
    std::vector<uint8_t> file(bytes.begin(), bytes.end());
    if (options.targetPlatform != SerializedFileFormat::kTargetPlatform)
    {
        // The build target follows the version text at the start of the little-endian metadata.
        const size_t at = SerializedFileFormat::kHeaderSize + std::strlen(GetEngineVersionString()) + 1;
        int32_t stored = 0;
        if (file.size() < at + 4)
            return {};
        std::memcpy(&stored, file.data() + at, 4);
        if (stored != SerializedFileFormat::kTargetPlatform)
            return {};
        std::memcpy(file.data() + at, &options.targetPlatform, 4);
    }
    return file;
}

std::vector<uint8_t> MakeTestBundle(const TestBundleOptions& options, uint32_t* crc)
{
    AssetBundleArchiveFile file;
    file.path = options.node;
    file.bytes = MakeTestBundleFile(options);
    if (file.bytes.empty())
        return {};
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
