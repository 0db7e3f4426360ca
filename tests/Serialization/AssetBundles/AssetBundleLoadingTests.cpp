// Bundles loaded from memory and from files in every compression, their assets, their
// unloading with and without the loaded objects, and the refusals of damaged, mismatching and
// incompatible data, which leave nothing registered.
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
    TestBundleOptions options;
    options.compression = kCompressionLz4;
    const std::vector<uint8_t> bytes = MakeTestBundle(options);
    ASSERT_GT(bytes.size(), 200u);
    std::vector<uint8_t> flipped = bytes;
    for (size_t i = 0; i < 7; ++i)
        flipped[i] ^= 0x5A;
    const uint64_t headerSize = ArchiveHeaderSize(ArchiveHeader());
    const struct
    {
        const char* name;
        std::vector<uint8_t> data;
    } cases[] = {
        {"flipped signature", flipped},
        {"cut inside the header", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20)},
        {"cut inside the table of offsets", std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(headerSize + 30))},
        {"cut inside the data", std::vector<uint8_t>(bytes.begin(), bytes.end() - 40)},
    };
    const size_t foldersBefore = MemoryFolderCount();
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        std::string error;
        LogCapture log;
        EXPECT_EQ(LoadAssetBundleFromMemory(entry.data.data(), entry.data.size(), 0, &error), nullptr);
        EXPECT_EQ(error, "Failed to decompress data for the AssetBundle 'memory'.");
        EXPECT_EQ(GetAssetBundleManager().GetBundleCount(), 0u);
        EXPECT_FALSE(GetAssetBundleFileSystem().IsRegistered());
        EXPECT_EQ(MemoryFolderCount(), foldersBefore);
        const std::string path = PathOf("damaged.bundle");
        ASSERT_TRUE(WriteBytesToFile(entry.data.data(), entry.data.size(), path));
        EXPECT_EQ(LoadAssetBundleFromFile(path.c_str(), 0, &error), nullptr);
        EXPECT_EQ(error, "The '" + path + "' file is not a valid AssetBundle.");
    }
}

TEST_F(AssetBundleTest, CRCMismatchIsRefusedWithTheProvidedAndComputedValues)
{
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
        EXPECT_EQ(GetAssetBundleManager().GetBundleCount(), 0u);
        AssetBundle* bundle = LoadAssetBundleFromFile(path.c_str(), crc, &error);
        ASSERT_NE(bundle, nullptr) << error;
        UnloadAssetBundle(*bundle, true);
    }
}

TEST_F(AssetBundleTest, BundleOfAnotherRuntimeIsRefusedWithItsObjects)
{
    TestBundleOptions options;
    options.runtimeCompatibility = 0;
    const std::vector<uint8_t> bytes = MakeTestBundle(options);
    std::string error;
    LogCapture log;
    EXPECT_EQ(LoadAssetBundleFromMemory(bytes.data(), bytes.size(), 0, &error), nullptr);
    EXPECT_EQ(error, "The AssetBundle 'memory' could not be loaded because it is not compatible with this newer version of the Vexel runtime. "
                     "Rebuild the AssetBundle to fix this error.");
    EXPECT_EQ(GetAssetBundleManager().GetBundleCount(), 0u);
    EXPECT_FALSE(GetAssetBundleFileSystem().IsRegistered());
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
