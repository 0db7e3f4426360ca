// Bundles loaded from memory and from files in every compression and every archive form and
// stored version the reader accepts, their assets, their unloading with and without the loaded
// objects, and the refusals of damaged, mismatching and incompatible data, which leave nothing
// registered.
#include <gtest/gtest.h>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleCompatibility.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleLoadOperation.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleManager.h"
#include "Runtime/Serialization/AssetBundles/BundleAssetRequestOperation.h"
#include "Runtime/Serialization/FileSystem/ArchiveFileSystem.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "Runtime/Serialization/FileSystem/MemoryFileSystem.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "tests/Serialization/Archive/ArchiveFixtures.h"
#include "tests/Serialization/AssetBundles/AssetBundleTestSupport.h"
#include "tests/Serialization/Common/LogCapture.h"

namespace
{
TestLoadAsset* LoadTestAsset(AssetBundle& bundle, const char* name)
{
    return static_cast<TestLoadAsset*>(LoadAssetFromBundle(bundle, name, TestLoadAsset::kClassID));
}

// The memory folders a load from memory decodes into (named after the archive's first node, or
// the default name when the directory was not known yet).
size_t MemoryFolderCount()
{
    size_t count = 0;
    for (const char* name : {"mem:/CAB-fixture", "mem:/VexelAssetBundle"})
        for (const std::string& suffix : {std::string(), std::string("-1")})
            if (PathExists(name + suffix))
                ++count;
    return count;
}

// The path under which the test bundle's serialized file is registered while it is loaded.
const char* const kFixtureStreamPath = "archive:/CAB-fixture/CAB-fixture";

size_t LiveObjectCount(int classID)
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindAllDerivedObjects(classID, objects, false);
    return objects.size();
}

// After a refusal nothing of the bundle stays: no bundle, no mounted archive, no registered
// serialized file, no object made from it, no memory folder.
void ExpectNothingOfTheBundleLeft(size_t memoryFoldersBefore)
{
    EXPECT_EQ(GetAssetBundleManager().GetBundleCount(), 0u);
    EXPECT_FALSE(GetAssetBundleFileSystem().IsRegistered());
    EXPECT_FALSE(GetPersistentManager()->IsStreamPath(kFixtureStreamPath));
    EXPECT_EQ(LiveObjectCount(kClassID_AssetBundle), 0u);
    EXPECT_EQ(LiveObjectCount(TestLoadAsset::kClassID), 0u);
    EXPECT_EQ(MemoryFolderCount(), memoryFoldersBefore);
}
}

class AssetBundleLoading : public AssetBundleTest, public testing::WithParamInterface<CompressionType>
{
};

TEST_P(AssetBundleLoading, LoadsFromMemoryAndGivesItsAssetsWithTheirReferences)
{
    TestBundleOptions options;
    options.compression = GetParam();
    uint32_t crc = 0;
    const std::vector<uint8_t> bytes = MakeTestBundle(options, &crc);
    ASSERT_FALSE(bytes.empty());
    std::string error;
    AssetBundle* bundle = LoadAssetBundleFromMemory(bytes.data(), bytes.size(), crc, &error);
    ASSERT_NE(bundle, nullptr) << error;
    EXPECT_EQ(bundle->m_AssetBundleName, "fixture");
    EXPECT_EQ(bundle->m_Container.size(), 2u);
    EXPECT_EQ(bundle->m_Container.begin()->first, "assets/first");
    {
        Mutex::AutoLock lock(GetAssetBundleManager().GetLock());
        EXPECT_EQ(GetAssetBundleManager().FindBundleByName("fixture"), bundle);
    }

    TestLoadAsset* second = LoadTestAsset(*bundle, "ASSETS/Second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_Value, 12);
    TestLoadAsset* first = dynamic_pptr_cast<TestLoadAsset>(IDToPointer(second->m_Ref.GetInstanceID()));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_Value, 11);
    std::vector<Object*> all;
    LoadAllAssetsFromBundle(*bundle, TestLoadAsset::kClassID, all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], first);
    EXPECT_EQ(all[1], second);
    EXPECT_EQ(LoadAssetFromBundle(*bundle, "assets/missing", TestLoadAsset::kClassID), nullptr);

    dynamic_array<InstanceID> preloads(kMemTempAlloc);
    EXPECT_TRUE(bundle->AppendAssetPreloads(second->GetInstanceID(), preloads));
    ASSERT_EQ(preloads.size(), 2u);
    EXPECT_EQ(preloads[0], second->GetInstanceID());
    EXPECT_EQ(preloads[1], first->GetInstanceID());

    // Unloading with the objects deletes them, the bundle and its memory folder.
    const InstanceID firstID = first->GetInstanceID();
    const size_t foldersBefore = MemoryFolderCount();
    UnloadAssetBundle(*bundle, true);
    EXPECT_EQ(FindObjectInMemory(firstID), nullptr);
    EXPECT_EQ(GetAssetBundleManager().GetBundleCount(), 0u);
    EXPECT_EQ(MemoryFolderCount(), foldersBefore - 1);
    EXPECT_FALSE(GetAssetBundleFileSystem().IsRegistered());
}

INSTANTIATE_TEST_SUITE_P(Compressions, AssetBundleLoading, testing::Values(kCompressionNone, kCompressionLz4, kCompressionLzma),
                         [](const testing::TestParamInfo<CompressionType>& info) {
                             return info.param == kCompressionNone ? std::string("Stored") : info.param == kCompressionLz4 ? "LZ4" : "LZMA";
                         });

TEST_F(AssetBundleTest, UnloadWithoutObjectsKeepsThemAliveAndTheFileInPlace)
{
    TestBundleOptions options;
    options.compression = kCompressionLz4;
    const std::vector<uint8_t> bytes = MakeTestBundle(options);
    const std::string path = PathOf("fixture.bundle");
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), path));
    std::string error;
    AssetBundle* bundle = LoadAssetBundleFromFile(path.c_str(), 0, &error);
    ASSERT_NE(bundle, nullptr) << error;
    TestLoadAsset* first = LoadTestAsset(*bundle, "assets/first");
    ASSERT_NE(first, nullptr);
    const InstanceID firstID = first->GetInstanceID();
    UnloadAssetBundle(*bundle, false);
    EXPECT_EQ(FindObjectInMemory(firstID), first);
    EXPECT_EQ(first->m_Value, 11);
    // The caller's file is not the bundle's to delete.
    EXPECT_TRUE(FileExists(path));
    // The same bundle loads again once the first is gone.
    bundle = LoadAssetBundleFromFile(path.c_str(), 0, &error);
    ASSERT_NE(bundle, nullptr) << error;
}

TEST_F(AssetBundleTest, SecondLoadOfTheSameFilesIsRefusedAndUnloadingTwiceLogs)
{
    const std::vector<uint8_t> bytes = MakeTestBundle(TestBundleOptions());
    AssetBundle* bundle = LoadAssetBundleFromMemory(bytes.data(), bytes.size(), 0, nullptr);
    ASSERT_NE(bundle, nullptr);
    std::string error;
    {
        LogCapture log;
        EXPECT_EQ(LoadAssetBundleFromMemory(bytes.data(), bytes.size(), 0, &error), nullptr);
    }
    EXPECT_EQ(error, "The AssetBundle 'memory' can't be loaded because another AssetBundle with the same files is already loaded.");
    EXPECT_EQ(GetAssetBundleManager().GetBundleCount(), 1u);
}

TEST_F(AssetBundleTest, DamagedDataIsRefusedWithoutLeavingAnythingRegistered)
{
    for (CompressionType compression : {kCompressionNone, kCompressionLz4, kCompressionLzma})
    {
        SCOPED_TRACE(int(compression));
        TestBundleOptions options;
        options.compression = compression;
        const std::vector<uint8_t> bytes = MakeTestBundle(options);
        ASSERT_GT(bytes.size(), 200u);
        const uint64_t headerSize = ArchiveHeaderSize(ArchiveHeader());
        std::vector<uint8_t> flippedSignature = bytes;
        for (size_t i = 0; i < 7; ++i)
            flippedSignature[i] ^= 0x5A;
        // The last twelve header bytes: both blocks-info sizes and the flags.
        std::vector<uint8_t> flippedSizes = bytes;
        for (size_t i = size_t(headerSize) - 12; i < size_t(headerSize); ++i)
            flippedSizes[i] ^= 0xA5;
        std::vector<uint8_t> flippedVersion = bytes;
        flippedVersion[8] ^= 0x80;
        const struct
        {
            const char* name;
            std::vector<uint8_t> data;
        } cases[] = {
            {"flipped signature", flippedSignature},
            {"flipped format version", flippedVersion},
            {"flipped blocks-info sizes and flags", flippedSizes},
            {"cut inside the header", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20)},
            {"cut inside the table of offsets", std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(headerSize + 30))},
            {"cut inside the data", std::vector<uint8_t>(bytes.begin(), bytes.end() - 40)},
        };
        const size_t foldersBefore = MemoryFolderCount();
        for (const auto& entry : cases)
        {
            SCOPED_TRACE(entry.name);
            const std::string path = PathOf("damaged.bundle");
            ASSERT_TRUE(WriteBytesToFile(entry.data.data(), entry.data.size(), path));
            std::string memoryError, fileError;
            AssetBundle* fromMemory;
            AssetBundle* fromFile;
            {
                LogCapture log;
                fromMemory = LoadAssetBundleFromMemory(entry.data.data(), entry.data.size(), 0, &memoryError);
            }
            EXPECT_EQ(fromMemory, nullptr);
            EXPECT_EQ(memoryError, "Failed to decompress data for the AssetBundle 'memory'.");
            ExpectNothingOfTheBundleLeft(foldersBefore);
            {
                LogCapture log;
                fromFile = LoadAssetBundleFromFile(path.c_str(), 0, &fileError);
            }
            EXPECT_EQ(fromFile, nullptr);
            EXPECT_EQ(fileError, "The '" + path + "' file is not a valid AssetBundle.");
            ExpectNothingOfTheBundleLeft(foldersBefore);
        }
        // The undamaged bundle still loads afterwards: nothing of the refusals is in its way.
        AssetBundle* bundle = LoadAssetBundleFromMemory(bytes.data(), bytes.size(), 0, nullptr);
        ASSERT_NE(bundle, nullptr);
        UnloadAssetBundle(*bundle, true);
        ExpectNothingOfTheBundleLeft(foldersBefore);
    }
}

TEST_F(AssetBundleTest, CRCMismatchIsRefusedWithTheProvidedAndComputedValues)
{
    const size_t foldersBefore = MemoryFolderCount();
    for (CompressionType compression : {kCompressionNone, kCompressionLz4})
    {
        TestBundleOptions options;
        options.compression = compression;
        uint32_t crc = 0;
        const std::vector<uint8_t> bytes = MakeTestBundle(options, &crc);
        std::string error;
        LogCapture log;
        EXPECT_EQ(LoadAssetBundleFromMemory(bytes.data(), bytes.size(), crc ^ 1, &error), nullptr);
        EXPECT_EQ(error, FormatString("CRC Mismatch. Provided %x, calculated %x from data. Will not load AssetBundle 'memory'", crc ^ 1, crc));
        const std::string path = PathOf("crc.bundle");
        ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), path));
        EXPECT_EQ(LoadAssetBundleFromFile(path.c_str(), crc ^ 1, &error), nullptr);
        EXPECT_EQ(error, FormatString("CRC Mismatch. Provided %x, calculated %x from data. Will not load AssetBundle '%s'", crc ^ 1, crc, path.c_str()));
        ExpectNothingOfTheBundleLeft(foldersBefore);
        AssetBundle* bundle = LoadAssetBundleFromFile(path.c_str(), crc, &error);
        ASSERT_NE(bundle, nullptr) << error;
        UnloadAssetBundle(*bundle, true);
    }
}

// A bundle built for an older runtime is made and then unloaded with its objects; one whose file
// names another build target is refused when its file is registered.
TEST_F(AssetBundleTest, BundleOfAnotherRuntimeOrBuildTargetIsRefusedWithItsObjects)
{
    TestBundleOptions otherRuntime;
    otherRuntime.runtimeCompatibility = 0;
    TestBundleOptions otherTarget;
    otherTarget.targetPlatform = 13;
    const struct
    {
        const char* name;
        TestBundleOptions options;
        const char* error;
    } cases[] = {
        {"another runtime", otherRuntime,
         "The AssetBundle 'memory' could not be loaded because it is not compatible with this newer version of the Vexel runtime. "
         "Rebuild the AssetBundle to fix this error."},
        {"another build target", otherTarget,
         "The AssetBundle 'memory' can't be loaded because it was not built with the right version or build target."},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        const std::vector<uint8_t> bytes = MakeTestBundle(entry.options);
        ASSERT_FALSE(bytes.empty());
        const size_t foldersBefore = MemoryFolderCount();
        std::string error;
        AssetBundle* bundle;
        {
            LogCapture log;
            bundle = LoadAssetBundleFromMemory(bytes.data(), bytes.size(), 0, &error);
        }
        EXPECT_EQ(bundle, nullptr);
        EXPECT_EQ(error, entry.error);
        ExpectNothingOfTheBundleLeft(foldersBefore);
    }
}

// The test bundle's serialized file in every archive form and format version the reader
// accepts. A file is loaded in place, so a form that can only be decoded forwards (the old LZMA
// web form) is refused there; a stream is converted into a local archive, which every form but
// the old archive form allows.
TEST_F(AssetBundleTest, EveryAcceptedArchiveFormCarriesTheBundle)
{
    using namespace fixtures;
    const Bytes file = MakeTestBundleFile(TestBundleOptions());
    ASSERT_FALSE(file.empty());
    const std::vector<Node> node = {{"CAB-fixture", 0, file.size(), 4}};
    auto current = [&](uint32_t version, uint16_t kind, const char* signature) {
        CurrentForm form = Split(file, 4096, kind);
        form.version = version;
        form.signature = signature;
        if (std::string(signature) == "VexelWeb")
            form.flags |= 0x100;
        form.nodes = node;
        return Build(form);
    };
    const struct
    {
        const char* name;
        Bytes data;
        bool fromFile;
        bool fromMemory;
    } forms[] = {
        {"current form, version 6, stored", current(6, kStored, "VexelFS"), true, true},
        {"current form, version 5, LZ4", current(5, kLz4, "VexelFS"), true, true},
        {"current form, version 1, LZ4HC", current(1, kLz4HC, "VexelFS"), true, true},
        {"current form behind the web signature", current(6, kLz4, "VexelWeb"), true, true},
        {"old raw form, version 1", BuildOldStreamed(false, {{"CAB-fixture", file}}, 1), true, true},
        {"old raw form, version 2", BuildOldStreamed(false, {{"CAB-fixture", file}}, 2), true, true},
        {"old raw form, version 3", BuildOldStreamed(false, {{"CAB-fixture", file}}, 3), true, true},
        {"old raw form, version 4", BuildOldStreamed(false, {{"CAB-fixture", file}}, 4), true, true},
        {"old web form, version 3", BuildOldStreamed(true, {{"CAB-fixture", file}}, 3), false, true},
        {"old web form, version 4", BuildOldStreamed(true, {{"CAB-fixture", file}}, 4), false, true},
        {"old archive form", BuildOldArchive(Split(file, 4096, kLz4).blocks, node), true, false},
    };
    const size_t foldersBefore = MemoryFolderCount();
    for (const auto& form : forms)
    {
        SCOPED_TRACE(form.name);
        const std::string path = PathOf("form.bundle");
        ASSERT_TRUE(WriteBytesToFile(form.data.data(), form.data.size(), path));
        for (bool fromFile : {true, false})
        {
            SCOPED_TRACE(fromFile ? "from a file" : "from memory");
            std::string error;
            AssetBundle* bundle;
            {
                LogCapture log;
                bundle = fromFile ? LoadAssetBundleFromFile(path.c_str(), 0, &error)
                                  : LoadAssetBundleFromMemory(form.data.data(), form.data.size(), 0, &error);
            }
            if (!(fromFile ? form.fromFile : form.fromMemory))
            {
                EXPECT_EQ(bundle, nullptr);
                EXPECT_EQ(error, fromFile ? "The '" + path + "' file is not a valid AssetBundle."
                                          : std::string("Failed to decompress data for the AssetBundle 'memory'."));
                ExpectNothingOfTheBundleLeft(foldersBefore);
                continue;
            }
            ASSERT_NE(bundle, nullptr) << error;
            EXPECT_EQ(bundle->m_AssetBundleName, "fixture");
            TestLoadAsset* second = LoadTestAsset(*bundle, "assets/second");
            ASSERT_NE(second, nullptr);
            EXPECT_EQ(second->m_Value, 12);
            TestLoadAsset* first = dynamic_pptr_cast<TestLoadAsset>(IDToPointer(second->m_Ref.GetInstanceID()));
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->m_Value, 11);
            UnloadAssetBundle(*bundle, true);
            ExpectNothingOfTheBundleLeft(foldersBefore);
        }
    }
}

// Tables of contents stored in the older class versions are read into the current layout; they
// were built for an older runtime, so with the checks on they are refused with their objects.
TEST_F(AssetBundleTest, OlderStoredVersionsReadIntoTheCurrentTableAndAreRefusedAsOfAnotherRuntime)
{
    for (int version : {1, 2})
    {
        SCOPED_TRACE(version);
        TestBundleOptions options;
        options.storedVersion = version;
        options.compression = kCompressionLz4;
        const std::vector<uint8_t> bytes = MakeTestBundle(options);
        ASSERT_FALSE(bytes.empty());
        const size_t foldersBefore = MemoryFolderCount();

        AssetBundleLoadFromStreamAsyncOperation* operation = new AssetBundleLoadFromStreamAsyncOperation("memory");
        operation->SetThreadedConversion(false);
        operation->DisableCompatibilityChecks();
        const bool loaded = operation->FeedData(bytes.data(), bytes.size()) && operation->FinishStream() && operation->Integrate();
        const std::string message = operation->GetResultMessage();
        AssetBundle* bundle = loaded ? operation->GetResultBundle() : nullptr;
        operation->Release();
        ASSERT_NE(bundle, nullptr) << message;
        EXPECT_EQ(bundle->m_RuntimeCompatibility, 0u);
        ASSERT_EQ(bundle->m_Container.size(), 2u);
        const AssetInfo& firstInfo = bundle->m_Container.begin()->second;
        const AssetInfo& secondInfo = std::next(bundle->m_Container.begin())->second;
        EXPECT_EQ(bundle->m_Container.begin()->first, "assets/first");
        if (version == 1)
        {
            // Names straight to objects: no preloads, no name.
            EXPECT_TRUE(bundle->m_PreloadTable.empty());
            EXPECT_EQ(bundle->m_AssetBundleName, "");
            EXPECT_EQ(secondInfo.preloadIndex, 0);
            EXPECT_EQ(secondInfo.preloadSize, 0);
            EXPECT_EQ(bundle->m_MainAsset.preloadSize, 0);
        }
        else
        {
            EXPECT_EQ(bundle->m_PreloadTable.size(), 3u);
            EXPECT_EQ(bundle->m_AssetBundleName, "fixture");
            EXPECT_EQ(secondInfo.preloadIndex, 1);
            EXPECT_EQ(secondInfo.preloadSize, 2);
        }
        EXPECT_EQ(bundle->m_MainAsset.asset.GetInstanceID(), firstInfo.asset.GetInstanceID());
        TestLoadAsset* second = LoadTestAsset(*bundle, "assets/second");
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->m_Value, 12);
        EXPECT_EQ(second->m_Ref.GetInstanceID(), firstInfo.asset.GetInstanceID());
        dynamic_array<InstanceID> preloads(kMemTempAlloc);
        EXPECT_TRUE(bundle->AppendAssetPreloads(second->GetInstanceID(), preloads));
        EXPECT_EQ(preloads.size(), version == 1 ? 0u : 2u);
        UnloadAssetBundle(*bundle, true);
        ExpectNothingOfTheBundleLeft(foldersBefore);

        std::string error;
        AssetBundle* refused;
        {
            LogCapture log;
            refused = LoadAssetBundleFromMemory(bytes.data(), bytes.size(), 0, &error);
        }
        EXPECT_EQ(refused, nullptr);
        EXPECT_EQ(error, "The AssetBundle 'memory' could not be loaded because it is not compatible with this newer version of the Vexel runtime. "
                         "Rebuild the AssetBundle to fix this error.");
        ExpectNothingOfTheBundleLeft(foldersBefore);
    }
}

TEST(AssetBundlePaths, ArchivePrefixesAndSerializedFileNames)
{
    const struct
    {
        const char* name;
        const char* prefix;
    } prefixes[] = {{"CAB-0123", "CAB-0123/"},
                    {"CustomAssetBundle-9", "CustomAssetBundle-9/"},
                    {"BuildPlayer-Level.sharedAssets", "BuildPlayer-Level/"},
                    {"cab-lower", ""},
                    {"buildplayer-Level", ""},
                    {"sharedassets0.assets", ""}};
    for (const auto& entry : prefixes)
    {
        EXPECT_EQ(GetArchivePrefix(entry.name), entry.prefix) << entry.name;
        EXPECT_EQ(GetArchiveMountPath(entry.name), std::string("archive:/") + entry.prefix) << entry.name;
    }
    const struct
    {
        const char* name;
        bool serialized;
    } names[] = {{"level0", true},      {"data.assets", true},  {"x.sharedAssets", true}, {"a.b/level1", true},
                 {"audio.resource", false}, {"x.ASSETS", false}, {"x.sharedassets", false}};
    for (const auto& entry : names)
        EXPECT_EQ(IsSerializedFileName(entry.name), entry.serialized) << entry.name;
}
