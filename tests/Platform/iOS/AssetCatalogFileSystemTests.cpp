// The "res:" file system over the asset catalog's data assets: names, reads, seeks, the
// operations that must fail, and paths that try to leave the catalog.
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/UIKit/DataAsset.h"
#include "Runtime/Platform/iOS/AssetCatalogFileSystem.h"
#include "Runtime/Serialization/FileSystem/FileAccessor.h"
#include "Runtime/Serialization/FileSystem/FileEntry.h"
#include "Runtime/Serialization/FileSystem/FileSystem.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"

namespace
{
class AssetCatalogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vexel-catalog-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Bundle = pattern;
        std::filesystem::create_directories(m_Bundle / "DataAssets" / "levels");
        Write(m_Bundle / "DataAssets" / "levels" / "first", std::string(120, 'a') );
        Write(m_Bundle / "DataAssets" / "greeting", "hello");
        Write(m_Bundle / "secret", "outside the catalog");
        m_Saved = GetDeviceProfile();
        DeviceProfile profile = m_Saved;
        profile.bundlePath = m_Bundle.string();
        SetDeviceProfile(profile);
        GetFileSystem().Mount(&m_Handler);
    }
    void TearDown() override
    {
        GetFileSystem().Unmount(&m_Handler);
        SetDeviceProfile(m_Saved);
        std::filesystem::remove_all(m_Bundle);
    }
    static void Write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    std::filesystem::path m_Bundle;
    DeviceProfile m_Saved;
    AssetCatalogFileSystemHandler m_Handler{"res:"};
};
}

TEST_F(AssetCatalogTest, PathsNameAssetsAndReadThroughTheFileSystem)
{
    EXPECT_EQ(m_Handler.AssetNameOf("res:greeting"), "greeting");
    EXPECT_EQ(m_Handler.AssetNameOf("res://levels/first"), "levels/first");
    EXPECT_TRUE(m_Handler.HandlesPath("res:x"));
    EXPECT_FALSE(m_Handler.HandlesPath("/res:x"));
    EXPECT_EQ(m_Handler.ToAbsolutePath("greeting"), "res:/greeting");

    std::string text;
    EXPECT_TRUE(ReadStringFromFile(&text, "res:greeting"));
    EXPECT_EQ(text, "hello");
    EXPECT_TRUE(FileExists("res:/levels/first"));
    EXPECT_EQ(GetFileLength("res:levels/first"), 120u); // never opened: the asset's length
    EXPECT_FALSE(FileExists("res:missing"));
    EXPECT_FALSE(DirectoryExists("res:levels"));

    // Names are catalog names: nothing outside the catalog folder is reached.
    for (const char* path : {"res:../secret", "res:levels/../../secret", "res:levels//first", "res:./greeting", "res:" , "res:levels"})
    {
        EXPECT_FALSE(FileExists(path)) << path;
        EXPECT_FALSE(ReadStringFromFile(&text, path)) << path;
    }
}

TEST_F(AssetCatalogTest, ReadsAndSeeksStayInsideTheAsset)
{
    FileEntry entry("res:levels/first");
    ASSERT_EQ(entry.GetHandler(), &m_Handler);
    EXPECT_FALSE(m_Handler.Close(entry)); // never opened
    EXPECT_FALSE(m_Handler.Open(entry, kFileOpenWrite, 0));
    EXPECT_FALSE(m_Handler.Open(entry, kFileOpenReadWrite, 0));
    ASSERT_TRUE(m_Handler.Open(entry, kFileOpenRead, 0));

    char buffer[128];
    uint64_t count = 0;
    EXPECT_TRUE(m_Handler.ReadAt(entry, 90, 100, buffer, &count));
    EXPECT_EQ(count, 30u);
    EXPECT_EQ(m_Handler.Position(entry), 120u);
    EXPECT_TRUE(m_Handler.ReadAt(entry, 500, 10, buffer, &count));
    EXPECT_EQ(count, 0u);

    struct Case
    {
        int64_t offset;
        FileSeekOrigin origin;
        bool succeeds;
        uint64_t position;
    };
    const Case cases[] = {
        {10, kFileSeekBegin, true, 10},   {5, kFileSeekCurrent, true, 15},  {0, kFileSeekEnd, true, 120},
        {121, kFileSeekEnd, false, 120},  {121, kFileSeekBegin, false, 120}, {-200, kFileSeekCurrent, false, 120},
        {20, kFileSeekEnd, true, 100},    {7, FileSeekOrigin(9), true, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(m_Handler.Seek(entry, c.offset, c.origin), c.succeeds) << c.offset << " from " << int(c.origin);
        EXPECT_EQ(m_Handler.Position(entry), c.position) << c.offset << " from " << int(c.origin);
    }
    EXPECT_TRUE(m_Handler.Read(entry, 4, buffer, &count));
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(m_Handler.Position(entry), 4u);
    EXPECT_TRUE(m_Handler.Close(entry));
    EXPECT_EQ(m_Handler.Position(entry), 0u);
    EXPECT_FALSE(m_Handler.Read(entry, 4, buffer, &count));
}

TEST_F(AssetCatalogTest, NothingChangesTheCatalog)
{
    FileEntry entry("res:greeting");
    FileEntry other("res:copy");
    EXPECT_FALSE(entry.CreateFile());
    EXPECT_FALSE(entry.CreateDirectory());
    EXPECT_FALSE(entry.Delete(true));
    EXPECT_FALSE(entry.SetFlags(1, 1));
    EXPECT_FALSE(m_Handler.Copy(entry, other));
    EXPECT_EQ(entry.GetError(), kFileErrorNotSupported);
    EXPECT_FALSE(m_Handler.Move(entry, other));
    EXPECT_FALSE(WriteBytesToFile("x", 1, "res:greeting"));
    FileInfoList items(kMemFile);
    EXPECT_FALSE(GetFileSystem().Enumerate("res:", items, true, 0));
    std::string text;
    EXPECT_TRUE(ReadStringFromFile(&text, "res:greeting"));
    EXPECT_EQ(text, "hello");
}

TEST_F(AssetCatalogTest, BeforeTheSystemHasDataAssetsNothingOpens)
{
    DeviceProfile profile = GetDeviceProfile();
    profile.systemVersion = "8.4";
    SetDeviceProfile(profile);
    EXPECT_FALSE(DataAsset::IsClassAvailable());
    testing::internal::CaptureStdout();
    FileEntry entry("res:greeting");
    EXPECT_FALSE(m_Handler.Open(entry, kFileOpenRead, 0));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Asset catalog file system is since iOS9 (path: \"greeting\")"), std::string::npos) << printed;
}
