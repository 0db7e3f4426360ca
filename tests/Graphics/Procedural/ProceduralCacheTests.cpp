// Cache files of procedural outputs: the folder name, the file layout, the info list, what happens
// to files that are short, long, of another magic or undecodable, and to what a killed writer left.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/ShellPaths/ShellPaths.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterialData.h"
#include "Runtime/Serialization/Caching/CacheInfoFiles.h"
#include "Runtime/Serialization/Caching/CachingManager.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "Runtime/Serialization/FileSystem/FolderOperations.h"
#include "tests/Common/ReplacingFileLeftovers.h"
#include "tests/Serialization/Common/TempFolder.h"

namespace
{
std::string ReadBytes(const std::string& path)
{
    std::string text;
    ReadStringFromFile(&text, path);
    return text;
}

class ProceduralCacheTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_PreviousCaches = ShellGetCachesPath();
        ShellPathsOverride(nullptr, (m_Temp / "Caches").c_str(), nullptr);
        CreateDirectoryRecursive(m_Temp / "Caches/VexelCache/Procedural");
        GetCachingManager().CreateCache("Procedural", 1 << 30, false);

        // Hash bytes 7 and 12, then zeros; two RGBA32 outputs of package UIDs 5 and 6.
        reinterpret_cast<uint8_t*>(m_Data.m_Hash.u64)[0] = 7;
        reinterpret_cast<uint8_t*>(m_Data.m_Hash.u64)[1] = 12;
        m_Data.m_LoadingBehavior = kProceduralGenerateOnLoadCached;
        m_Data.outputs.resize(2);
        for (int i = 0; i < 2; ++i)
        {
            m_Data.outputs[i].textureID = 11 + i;
            m_Data.outputs[i].outputUID = (uint64_t(5 + i) << 32) | 99u;
            m_Data.outputs[i].textureFormat = 4;
        }
        AddRecord(m_Written, 11, 4, 4, 0);  // the full chain: 16 + 4 + 1 pixels
        AddRecord(m_Written, 12, 2, 2, 1);
    }
    void TearDown() override
    {
        FreeSubstanceOutputs(m_Written);
        GetCachingManager().Cleanup();
        ShellPathsOverride(nullptr, m_PreviousCaches.c_str(), nullptr);
    }

    static void AddRecord(SubstanceOutputMap& records, InstanceID texture, uint16_t width, uint16_t height, uint8_t mips)
    {
        SubstanceOutputRecord& record = records[texture];
        const size_t size = mips == 0 ? 84 : size_t(width) * height * 4;
        record.pixels = static_cast<uint8_t*>(VEXEL_MALLOC(kMemSubstance, size));
        for (size_t i = 0; i < size; ++i)
            record.pixels[i] = uint8_t(i / 8 + texture);
        record.width = width;
        record.height = height;
        record.pixelFormat = 17;
        record.formatByte2 = 3;
        record.mipCount = mips;
    }
    std::string Folder() const { return m_Temp / ("Caches/VexelCache/Procedural/712" + std::string(14, '0')); }
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> names;
        ReadCacheEntryInfo(Folder(), nullptr, &names);
        return names;
    }

    TempFolder m_Temp;
    std::string m_PreviousCaches;
    ProceduralMaterialData m_Data;
    SubstanceOutputMap m_Written;
};
}

TEST(ProceduralCacheNames, FolderNamesAreUnpaddedDecimalBytes)
{
    Hash128 zero;
    EXPECT_EQ(GetProceduralCacheFolderName(zero), "0000000000000000");
    Hash128 a, b;
    reinterpret_cast<uint8_t*>(a.u64)[0] = 7;
    reinterpret_cast<uint8_t*>(a.u64)[1] = 12;
    reinterpret_cast<uint8_t*>(b.u64)[0] = 71;
    reinterpret_cast<uint8_t*>(b.u64)[1] = 2;
    EXPECT_EQ(GetProceduralCacheFolderName(a), GetProceduralCacheFolderName(b));
    reinterpret_cast<uint8_t*>(a.u64)[15] = 255;
    EXPECT_EQ(GetProceduralCacheFolderName(a), "712" + std::string(13, '0') + "255");
    ProceduralOutputDesc output;
    output.outputUID = 0xFFFFFFFF00000001ull;
    EXPECT_EQ(GetCacheFileName(output), "4294967295.cache");
}

TEST_F(ProceduralCacheTest, WrittenOutputsAreListedAndReadBack)
{
    m_Data.WriteOutputsToCache(m_Written, {});
    EXPECT_TRUE(m_Data.Has(kProceduralCacheWritten));
    const std::string first = Folder() + "/5.cache", second = Folder() + "/6.cache";
    EXPECT_EQ(Listed(), (std::vector<std::string>{first, second}));

    // The header keeps mip count 0; the data size is the full chain's.
    const std::string bytes = ReadBytes(first);
    ASSERT_GE(bytes.size(), 20u);
    const uint8_t head[12] = {0x01, 0x0D, 0x00, 0xF0, 4, 0, 4, 0, 17, 3, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data(), head, 12), 0);
    uint32_t compressed = 0, data = 0;
    std::memcpy(&compressed, bytes.data() + 12, 4);
    std::memcpy(&data, bytes.data() + 16, 4);
    EXPECT_EQ(data, 84u);
    EXPECT_EQ(bytes.size(), compressed + 20u);

    // A second pass writes nothing: the flag stops it.
    DeleteFileOrDirectory(second, false);
    m_Data.WriteOutputsToCache(m_Written, {});
    EXPECT_FALSE(FileExists(second));

    // Read back from a new state (as the next run loads it): every record, pixel for pixel. What a
    // writer killed before its rename left beside the files goes when the folder is opened; a write
    // in flight stays.
    m_Data.Clear(kProceduralCacheWritten);
    m_Data.WriteOutputsToCache(m_Written, {});
    const std::string leftBehind = MakeReplacingTemporaryFile(first, 1, true);
    const std::string inFlight = MakeReplacingTemporaryFile(second, 2, false);
    ProceduralMaterialData next = m_Data;
    next.Clear(kProceduralCacheWritten);
    std::set<uint32_t> readSet;
    SubstanceOutputMap read;
    EXPECT_TRUE(next.ReadOutputsFromCache(readSet, read));
    EXPECT_EQ(readSet, (std::set<uint32_t>{5, 6}));
    ASSERT_EQ(read.size(), 2u);
    for (const auto& entry : m_Written)
    {
        const SubstanceOutputRecord& got = read[entry.first];
        EXPECT_EQ(got.width, entry.second.width);
        EXPECT_EQ(got.mipCount, entry.second.mipCount);
        EXPECT_EQ(got.pixelFormat, 17);
        EXPECT_EQ(got.formatByte2, 3);
        ASSERT_TRUE(got.pixels != nullptr);
        EXPECT_EQ(std::memcmp(got.pixels, entry.second.pixels, entry.second.mipCount == 0 ? 84 : 16), 0);
    }
    FreeSubstanceOutputs(read);
    EXPECT_FALSE(FileExists(leftBehind));
    EXPECT_TRUE(FileExists(inFlight));

    // Outputs already read are not written again.
    next.WriteOutputsToCache(m_Written, readSet);
    EXPECT_TRUE(next.Has(kProceduralCacheWritten));
    EXPECT_EQ(Listed().size(), 2u);
}

TEST_F(ProceduralCacheTest, BadFilesAreDeletedUnlistedAndTheOthersStayRead)
{
    struct Case
    {
        const char* what;
        void (*spoil)(const std::string& path);
    };
    const Case cases[] = {
        {"one byte longer", [](const std::string& path) { std::string b = ReadBytes(path); b += 'x'; WriteBytesToFile(b.data(), b.size(), path); }},
        {"one byte shorter", [](const std::string& path) { std::string b = ReadBytes(path); b.pop_back(); WriteBytesToFile(b.data(), b.size(), path); }},
        {"other magic", [](const std::string& path) { std::string b = ReadBytes(path); b[3] = 0; WriteBytesToFile(b.data(), b.size(), path); }},
        {"header only", [](const std::string& path) { std::string b = ReadBytes(path).substr(0, 10); WriteBytesToFile(b.data(), b.size(), path); }},
        {"missing", [](const std::string& path) { DeleteFileOrDirectory(path, false); }},
        {"undecodable", [](const std::string& path) { std::string b = ReadBytes(path); for (size_t i = 20; i < b.size(); ++i) b[i] = char(0xFF); WriteBytesToFile(b.data(), b.size(), path); }},
        {"zero data size", [](const std::string& path) { std::string b = ReadBytes(path); std::memset(&b[16], 0, 4); WriteBytesToFile(b.data(), b.size(), path); }},
    };
    for (const Case& c : cases)
    {
        DeleteFileOrDirectory(Folder(), true);
        ProceduralMaterialData data = m_Data;
        data.WriteOutputsToCache(m_Written, {});
        const std::string bad = Folder() + "/5.cache", good = Folder() + "/6.cache";
        c.spoil(bad);
        data.Clear(kProceduralCacheWritten);
        std::set<uint32_t> readSet;
        SubstanceOutputMap read;
        EXPECT_FALSE(data.ReadOutputsFromCache(readSet, read)) << c.what;
        EXPECT_EQ(readSet, std::set<uint32_t>{6}) << c.what;
        EXPECT_FALSE(FileExists(bad)) << c.what;
        EXPECT_EQ(Listed(), std::vector<std::string>{good}) << c.what;
        EXPECT_TRUE(read[11].pixels == nullptr) << c.what;
        FreeSubstanceOutputs(read);

        // The write pass after it puts the regenerated output back.
        data.WriteOutputsToCache(m_Written, readSet);
        EXPECT_TRUE(FileExists(bad)) << c.what;
        EXPECT_EQ(Listed(), (std::vector<std::string>{good, bad})) << c.what;
    }

    // When every file fails the folder goes.
    ProceduralMaterialData data = m_Data;
    data.WriteOutputsToCache(m_Written, {});
    DeleteFileOrDirectory(Folder() + "/5.cache", false);
    DeleteFileOrDirectory(Folder() + "/6.cache", false);
    data.Clear(kProceduralCacheWritten);
    std::set<uint32_t> readSet;
    SubstanceOutputMap read;
    EXPECT_FALSE(data.ReadOutputsFromCache(readSet, read));
    EXPECT_TRUE(readSet.empty());
    EXPECT_FALSE(DirectoryExists(Folder()));
    FreeSubstanceOutputs(read);
}

TEST_F(ProceduralCacheTest, OnlyCachedMaterialsWithUnchangedInputsUseTheFolder)
{
    std::set<uint32_t> readSet;
    SubstanceOutputMap read;
    // Behaviour 1 never makes the folder.
    ProceduralMaterialData uncached = m_Data;
    uncached.m_LoadingBehavior = kProceduralGenerateOnLoad;
    uncached.WriteOutputsToCache(m_Written, {});
    EXPECT_FALSE(uncached.ReadOutputsFromCache(readSet, read));
    EXPECT_FALSE(DirectoryExists(Folder()));

    // Changed inputs stop reads and writes.
    ProceduralMaterialData changed = m_Data;
    changed.m_LoadingBehavior = kProceduralOnDemandCached;
    changed.Set(kProceduralInputsChangedSinceCache);
    changed.WriteOutputsToCache(m_Written, {});
    EXPECT_FALSE(DirectoryExists(Folder()));
    m_Data.WriteOutputsToCache(m_Written, {});
    EXPECT_FALSE(changed.ReadOutputsFromCache(readSet, read));
    EXPECT_TRUE(read.empty());

    // Without "__info" the files are never read; the next write pass lists them again.
    DeleteFileOrDirectory(Folder() + "/__info", false);
    ProceduralMaterialData next = m_Data;
    next.Clear(kProceduralCacheWritten);
    EXPECT_FALSE(next.ReadOutputsFromCache(readSet, read));
    EXPECT_TRUE(read.empty() && readSet.empty());
    next.WriteOutputsToCache(m_Written, {});
    EXPECT_EQ(Listed().size(), 2u);
}
