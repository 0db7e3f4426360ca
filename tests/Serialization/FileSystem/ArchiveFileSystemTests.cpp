#include <gtest/gtest.h>
#include "Runtime/Serialization/Archive/ArchiveStorageWriter.h"
#include "Runtime/Serialization/FileSystem/ArchiveFileSystem.h"
#include "Runtime/Serialization/FileSystem/FileSystem.h"
#include "tests/Serialization/Archive/ArchiveTestUtilities.h"

using namespace fixtures;

namespace
{
// Writes an archive whose nodes hold the given texts back to back.
void WriteArchive(const std::string& path, const std::vector<std::pair<std::string, std::string>>& files, uint32_t directoryFlags = 0)
{
    ArchiveStorageWriter writer;
    ASSERT_TRUE(writer.Open(path.c_str(), false, false));
    ASSERT_TRUE(writer.BeginChunkedBlock(kCompressionLz4, 1, 4096));
    uint64_t offset = 0;
    for (const auto& file : files)
    {
        ASSERT_TRUE(writer.AddData(file.second.data(), file.second.size()));
        const bool folder = file.second.empty() && directoryFlags != 0;
        ASSERT_TRUE(writer.AddNode(file.first.c_str(), folder ? directoryFlags : 0, offset, file.second.size()));
        offset += file.second.size();
    }
    ASSERT_TRUE(writer.Finish(nullptr));
}

std::string ReadNode(ArchiveFileSystem& fs, const char* path)
{
    FileEntry entry(path);
    entry.Bind(&fs, &fs);
    if (!fs.Open(entry, kFileOpenRead, 0))
        return "<no>";
    std::string text(size_t(fs.Size(entry)), '\0');
    uint64_t got = 0;
    const bool ok = fs.Read(entry, text.size(), text.data(), &got);
    fs.Close(entry);
    return ok ? text.substr(0, size_t(got)) : "<failed>";
}

FileEntry Bound(ArchiveFileSystem& fs, const char* path)
{
    FileEntry entry(path);
    entry.Bind(&fs, &fs);
    return entry;
}
}

TEST(ArchiveFileSystem, MountedArchiveServesItsNodesReadOnly)
{
    TempFolder temp;
    WriteArchive(temp / "a", {{"dir", ""}, {"dir/one.txt", "first"}, {"dir/sub/two.txt", "second"}, {"top.txt", "top"}}, ArchiveNodeFlags::Directory);
    ArchiveFileSystem fs("archive:/");
    EXPECT_EQ(fs.GetRoot(), "archive:");
    ASSERT_TRUE(fs.MountArchive((temp / "a").c_str(), "prefix/"));
    EXPECT_FALSE(fs.MountArchive((temp / "a").c_str(), "other/"));
    EXPECT_EQ(ReadNode(fs, "archive:/prefix/dir/one.txt"), "first");
    EXPECT_EQ(ReadNode(fs, "prefix/top.txt"), "top");
    EXPECT_EQ(ReadNode(fs, "archive:/other/top.txt"), "<no>");
    EXPECT_EQ(ReadNode(fs, "archive:/prefix/Top.txt"), "<no>"); // lookups are exact

    FileEntry node = Bound(fs, "archive:/prefix/dir/one.txt");
    EXPECT_FALSE(fs.Open(node, kFileOpenReadWrite, 0));
    EXPECT_FALSE(fs.Open(node, kFileOpenWrite, 0));
    EXPECT_FALSE(fs.Delete(node, false));
    EXPECT_EQ(fs.Size(node), 5u);
    EXPECT_TRUE(fs.Exists(node));
    FileEntry folder = Bound(fs, "archive:/prefix/dir");
    EXPECT_TRUE(fs.IsDirectory(folder));
    std::string parent;
    EXPECT_TRUE(fs.GetParentPath("archive:/prefix/dir/one.txt", parent));
    EXPECT_EQ(parent, "archive:/prefix/dir");

    EXPECT_TRUE(fs.HandlesPath("archive:/prefix/top.txt"));
    EXPECT_FALSE(fs.HandlesPath("/data/archive:/prefix/top.txt"));
}

TEST(ArchiveFileSystem, OpenFileSeeksAndReadsWithinItsNode)
{
    TempFolder temp;
    WriteArchive(temp / "a", {{"a", "0123456789"}, {"b", "abcdefghij"}});
    ArchiveFileSystem fs("data");
    ASSERT_TRUE(fs.MountArchive((temp / "a").c_str(), nullptr));
    FileEntry entry = Bound(fs, "data/b");
    ASSERT_TRUE(fs.Open(entry, kFileOpenRead, 0));
    EXPECT_FALSE(fs.Seek(entry, 10, kFileSeekBegin)); // exactly the size
    ASSERT_TRUE(fs.Seek(entry, 1, kFileSeekEnd));
    char c[4] = {};
    uint64_t got = 0;
    ASSERT_TRUE(fs.Read(entry, 4, c, &got));
    EXPECT_EQ(std::string(c, got), "j");
    ASSERT_TRUE(fs.ReadAt(entry, 8, 100, c, &got));
    EXPECT_EQ(std::string(c, got), "ij");
    EXPECT_FALSE(fs.ReadAt(entry, 11, 1, c, &got));
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(fs.Close(entry));
    EXPECT_FALSE(fs.Close(entry));
}

TEST(ArchiveFileSystem, EnumerateListsDirectChildrenUnlessRecursive)
{
    TempFolder temp;
    WriteArchive(temp / "a", {{"dir", ""}, {"dir/one.txt", "1"}, {"dir/sub/two.txt", "2"}, {"top.txt", "3"}}, ArchiveNodeFlags::Directory);
    ArchiveFileSystem fs("archive:");
    ASSERT_TRUE(fs.MountArchive((temp / "a").c_str(), nullptr));
    FileInfoList list(kMemFile);
    FileEntry root = Bound(fs, "archive:");
    ASSERT_TRUE(fs.Enumerate(root, list, false, nullptr, 0));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_STREQ(list[0].path, "archive:/dir");
    EXPECT_TRUE(list[0].isDirectory);
    EXPECT_STREQ(list[1].path, "archive:/top.txt");
    list.clear();
    FileEntry dir = Bound(fs, "dir");
    ASSERT_TRUE(fs.Enumerate(dir, list, true, nullptr, 0));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_STREQ(list[0].path, "dir/one.txt");
    EXPECT_STREQ(list[1].path, "dir/sub/two.txt");
    FileEntry noNode = Bound(fs, "dir/sub");
    EXPECT_FALSE(fs.Enumerate(noNode, list, false, nullptr, 0));
}

TEST(ArchiveFileSystem, LaterReaderWinsASharedKeyAndItsUnmountRemovesTheKey)
{
    TempFolder temp;
    WriteArchive(temp / "1", {{"shared", "one"}, {"only1", "x"}});
    WriteArchive(temp / "2", {{"shared", "two"}});
    ScopedReader first, second;
    ASSERT_EQ(first.Open(temp / "1"), 0);
    ASSERT_EQ(second.Open(temp / "2"), 0);
    ArchiveFileSystem fs("archive:/");
    ASSERT_TRUE(fs.MountReader(first.get()));
    ASSERT_TRUE(fs.MountReader(second.get()));
    EXPECT_EQ(ReadNode(fs, "archive:/shared"), "two");
    ASSERT_TRUE(fs.UnmountReader(second.get()));
    EXPECT_EQ(ReadNode(fs, "archive:/shared"), "<no>");
    EXPECT_EQ(ReadNode(fs, "archive:/only1"), "x");
    EXPECT_TRUE(fs.HasReaders());
    ASSERT_TRUE(fs.UnmountReader(first.get()));
    EXPECT_FALSE(fs.HasReaders());
}

TEST(ArchiveFileSystem, OpenFileKeepsItsReaderAfterTheUnmount)
{
    TempFolder temp;
    WriteArchive(temp / "1", {{"node", "still readable"}});
    ArchiveStorageReader* reader = VEXEL_NEW(ArchiveStorageReader, kMemFile);
    ASSERT_EQ(reader->Open((temp / "1").c_str()), 0);
    reader->EndUse();
    ArchiveFileSystem fs("archive:/");
    fs.MountReader(reader);
    FileEntry entry = Bound(fs, "archive:/node");
    ASSERT_TRUE(fs.Open(entry, kFileOpenRead, 0));
    fs.UnmountReader(reader);
    reader->Release();
    char text[32] = {};
    uint64_t got = 0;
    EXPECT_TRUE(fs.Read(entry, sizeof(text), text, &got));
    EXPECT_EQ(std::string(text, got), "still readable");
    EXPECT_TRUE(fs.Close(entry));
}

TEST(AssetBundleFileSystem, ClaimsArchivePathsOnlyWhileABundleIsMounted)
{
    TempFolder temp;
    WriteArchive(temp / "bundle", {{"CAB-1/asset", "bundle data"}});
    ScopedReader reader;
    ASSERT_EQ(reader.Open(temp / "bundle"), 0);
    reader->SetMountPrefix("");
    AssetBundleFileSystem& bundles = GetAssetBundleFileSystem();
    EXPECT_EQ(&bundles, &GetAssetBundleFileSystem());
    EXPECT_NE(FileEntry("archive:/CAB-1/asset").GetHandler(), static_cast<FileSystemHandler*>(bundles.GetArchiveFileSystem()));
    ASSERT_TRUE(bundles.MountReader(reader.get()));
    EXPECT_TRUE(bundles.IsRegistered());
    FileAccessor file;
    ASSERT_TRUE(file.OpenPath("archive:/CAB-1/asset", kFileOpenRead, 0));
    EXPECT_EQ(file.GetEntry().GetHandler(), static_cast<FileSystemHandler*>(bundles.GetArchiveFileSystem()));
    char text[32] = {};
    uint64_t got = 0;
    ASSERT_TRUE(file.Read(sizeof(text), text, &got));
    EXPECT_EQ(std::string(text, got), "bundle data");
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(bundles.HandlesPath("/x/archive:/CAB-1/asset"));
    EXPECT_EQ(bundles.ToAbsolutePath("CAB-1/asset"), "archive:/CAB-1/asset");
    bundles.UnmountReader(reader.get());
    EXPECT_FALSE(bundles.IsRegistered());
    FileEntry after("archive:/CAB-1/asset");
    EXPECT_EQ(after.GetHandler(), GetFileSystem().GetTopHandler());
    EXPECT_FALSE(after.Exists());
}
