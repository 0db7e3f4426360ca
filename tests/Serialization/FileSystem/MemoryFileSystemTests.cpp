#include <gtest/gtest.h>
#include <cstring>
#include <thread>
#include <vector>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Serialization/FileSystem/FileAccessor.h"
#include "Runtime/Serialization/FileSystem/FileSystem.h"
#include "Runtime/Serialization/FileSystem/MemoryFileData.h"
#include "Runtime/Serialization/FileSystem/MemoryFileSystem.h"

namespace
{
std::vector<uint8_t> PatternBytes(size_t size, uint8_t seed)
{
    std::vector<uint8_t> out(size);
    for (size_t i = 0; i < size; ++i)
        out[i] = uint8_t(seed + i * 7);
    return out;
}

struct DataHolder
{
    MemoryFileData* data;
    ~DataHolder() { data->Release(); }
};
}

TEST(MemoryFileData, MultiBlockSparseWriteAllocatesOnlyTouchedBlocksAndReadsZeros)
{
    MultiBlocksMemoryFileData* data = VEXEL_NEW(MultiBlocksMemoryFileData, kMemFile, kMemFile, 8192);
    DataHolder holder{data};
    const std::vector<uint8_t> ten = PatternBytes(10, 1);
    EXPECT_EQ(data->WriteData(20000, 10, ten.data()), 10u);
    EXPECT_EQ(data->GetDataLength(), 20010u);
    EXPECT_EQ(data->GetAllocatedBlockCount(), 1u);
    std::vector<uint8_t> head(16384, 0xAA);
    EXPECT_EQ(data->ReadData(0, head.size(), head.data()), head.size());
    EXPECT_EQ(std::count(head.begin(), head.end(), 0), long(head.size()));
    uint8_t tail[20] = {};
    EXPECT_EQ(data->ReadData(20000, 20, tail), 10u); // cut at the length
    EXPECT_EQ(std::memcmp(tail, ten.data(), 10), 0);

    // Locking gives one contiguous copy that matches what ReadData gives.
    const uint8_t* all = nullptr;
    ASSERT_TRUE(data->LockData(&all));
    EXPECT_EQ(std::memcmp(all + 20000, ten.data(), 10), 0);
    EXPECT_EQ(all[100], 0);
    data->UnlockData(all);
}

TEST(MemoryFileData, MultiBlockShrinkKeepsLeadingBytesAndRegrowsWithZeros)
{
    MultiBlocksMemoryFileData* data = VEXEL_NEW(MultiBlocksMemoryFileData, kMemFile, kMemFile, 8192);
    DataHolder holder{data};
    const std::vector<uint8_t> content = PatternBytes(20000, 3);
    ASSERT_EQ(data->WriteData(0, content.size(), content.data()), content.size());
    data->SetDataLength(10000);
    EXPECT_EQ(data->GetDataLength(), 10000u);
    std::vector<uint8_t> back(10000);
    EXPECT_EQ(data->ReadData(0, back.size(), back.data()), 10000u);
    EXPECT_TRUE(std::equal(back.begin(), back.end(), content.begin()));
    data->SetDataLength(12000);
    uint8_t after[2000];
    EXPECT_EQ(data->ReadData(10000, 2000, after), 2000u);
    EXPECT_EQ(std::count(after, after + 2000, 0), 2000); // no stale bytes of the old content
}

TEST(MemoryFileData, SingleBlockOverCallerBytesNeverWritesPastThem)
{
    uint8_t caller[100] = {};
    SingleBlockMemoryFileData* data = VEXEL_NEW(SingleBlockMemoryFileData, kMemFile, kMemFile, caller, 100, false);
    DataHolder holder{data};
    const std::vector<uint8_t> fifty = PatternBytes(50, 9);
    EXPECT_EQ(data->WriteData(80, 50, fifty.data()), 20u);
    EXPECT_EQ(std::memcmp(caller + 80, fifty.data(), 20), 0);
    EXPECT_EQ(data->WriteData(100, 5, fifty.data()), 0u);
    // Growing the length moves the bytes into memory of its own, leaving the caller's alone.
    data->SetDataLength(150);
    EXPECT_EQ(data->WriteData(120, 10, fifty.data()), 10u);
    EXPECT_EQ(data->GetDataLength(), 150u);
}

TEST(MemoryFileData, RingBufferReadsOnlyWhatIsAvailableAndForgetsReleasedBlocks)
{
    RingBufferMemoryFileData* ring = VEXEL_NEW(RingBufferMemoryFileData, kMemFile, kMemFile, 1024);
    DataHolder holder{ring};
    const std::vector<uint8_t> content = PatternBytes(3000, 5);
    ASSERT_EQ(ring->WriteData(0, content.size(), content.data()), 3000u);
    std::vector<uint8_t> back(4000);
    EXPECT_EQ(ring->ReadData(0, 4000, back.data()), 3000u);
    EXPECT_TRUE(std::equal(content.begin(), content.end(), back.begin()));
    EXPECT_EQ(ring->ReadData(3000, 10, back.data()), 0u);
    ring->ReleaseBefore(1500);
    EXPECT_EQ(ring->ReadData(100, 10, back.data()), 0u);
    EXPECT_EQ(ring->ReadData(1024, 10, back.data()), 10u);
    EXPECT_EQ(ring->GetDataLength(), 3000u);
    // Released blocks are reused for new data.
    ASSERT_EQ(ring->WriteData(3000, content.size(), content.data()), 3000u);
    EXPECT_EQ(ring->ReadData(3000, 3000, back.data()), 3000u);
    EXPECT_TRUE(std::equal(content.begin(), content.end(), back.begin()));
}

TEST(MemoryFileData, ThrottledRingBufferLetsTheProducerContinueAsTheConsumerReleases)
{
    RingBufferMemoryFileData* ring = VEXEL_NEW(RingBufferMemoryFileData, kMemFile, kMemFile, 1024);
    DataHolder holder{ring};
    ring->SetThrottle(true);
    const std::vector<uint8_t> content = PatternBytes(40 * 1024, 11);
    std::thread producer([&] {
        for (size_t at = 0; at < content.size(); at += 512)
            ring->WriteData(at, 512, content.data() + at);
    });
    std::vector<uint8_t> back(content.size());
    size_t got = 0;
    while (got < content.size())
    {
        got += size_t(ring->ReadData(got, back.size() - got, back.data() + got));
        ring->ReleaseBefore(got);
        std::this_thread::yield();
    }
    producer.join();
    EXPECT_TRUE(back == content);
}

TEST(MemoryFile, SeekFromTheEndCountsBackAndNeverPassesTheLength)
{
    MemoryFile file(kMemFile, nullptr, kFileOpenReadWrite);
    uint64_t written = 0;
    ASSERT_TRUE(file.Write(10, "0123456789", &written));
    EXPECT_TRUE(file.Seek(0, kFileSeekEnd));
    EXPECT_EQ(file.Position(), 10u);
    EXPECT_TRUE(file.Seek(3, kFileSeekEnd));
    EXPECT_EQ(file.Position(), 7u);
    EXPECT_FALSE(file.Seek(11, kFileSeekBegin));
    EXPECT_FALSE(file.Seek(4, kFileSeekCurrent));
    EXPECT_EQ(file.Position(), 7u);
    char c = 0;
    uint64_t read = 0;
    EXPECT_TRUE(file.Read(1, &c, &read));
    EXPECT_EQ(c, '7');
    MemoryFile writeOnly(kMemFile, file.GetData(), kFileOpenWrite);
    EXPECT_FALSE(writeOnly.ReadAt(0, 1, &c, &read));
}

TEST(MemoryFile, EntryOverBytesOpensOnceThroughAnAccessor)
{
    char text[] = "archive header";
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(CreateMemoryFileEntry(kMemFile, kFileOpenRead, text, sizeof(text) - 1, false), kFileOpenRead, 0));
    EXPECT_EQ(accessor.Size(), sizeof(text) - 1);
    char back[8] = {};
    uint64_t read = 0;
    ASSERT_TRUE(accessor.ReadAt(8, 6, back, &read));
    EXPECT_EQ(std::string(back, read), "header");
    EXPECT_TRUE(accessor.Close());
    EXPECT_FALSE(accessor.Read(1, back, &read)); // the adapter served its one opening
}

class MemoryFileSystemTest : public testing::Test
{
protected:
    MemoryFileSystem fs{"mem:/"};

    // An entry with the path, bound to this file system rather than the process-wide one.
    FileEntry Entry(const char* path)
    {
        FileEntry entry(path);
        entry.Bind(&fs, &fs);
        return entry;
    }

    bool Write(const char* path, const std::string& text)
    {
        FileEntry entry = Entry(path);
        if (!fs.Open(entry, kFileOpenWrite, 0))
            return false;
        uint64_t written = 0;
        const bool ok = fs.Write(entry, text.size(), text.data(), &written) && written == text.size();
        return fs.Close(entry) && ok;
    }
};

TEST_F(MemoryFileSystemTest, RootIsKeptWithoutItsSlashAndClaimsOnlyPathsBelowIt)
{
    EXPECT_EQ(fs.GetRoot(), "mem:");
    EXPECT_TRUE(fs.HandlesPath("mem:/a.txt"));
    EXPECT_FALSE(fs.HandlesPath("/tmp/mem:/a.txt"));
    EXPECT_FALSE(fs.HandlesPath("data/mem:"));
    EXPECT_EQ(fs.KeyOf("mem:/Folder/File.TXT/"), "folder/file.txt");
    EXPECT_EQ(fs.KeyOf("Folder/File.txt"), "folder/file.txt");
    EXPECT_EQ(fs.ToAbsolutePath("a/b"), "mem:/a/b");
}

TEST_F(MemoryFileSystemTest, WriterExcludesReadersOfTheSameNodeInAnyLetterCase)
{
    FileEntry writer = Entry("mem:/Data/Level.bin");
    ASSERT_TRUE(fs.Open(writer, kFileOpenWrite, 0));
    uint64_t written = 0;
    ASSERT_TRUE(fs.Write(writer, 5, "hello", &written));
    EXPECT_TRUE(fs.IsLocked(writer));
    FileEntry reader = Entry("mem:/data/LEVEL.bin");
    EXPECT_FALSE(fs.Open(reader, kFileOpenRead, 0));
    ASSERT_TRUE(fs.Close(writer));
    ASSERT_TRUE(fs.Open(reader, kFileOpenRead, 0));
    char back[8] = {};
    uint64_t read = 0;
    EXPECT_TRUE(fs.Read(reader, 8, back, &read));
    EXPECT_EQ(std::string(back, read), "hello");
    EXPECT_EQ(fs.Size(reader), 5u);
    EXPECT_TRUE(fs.Close(reader));
    EXPECT_FALSE(fs.Close(reader));
    EXPECT_FALSE(fs.Open(reader, FileOpenMode(4), 0));
}

TEST_F(MemoryFileSystemTest, AppendKeepsContentAndWriteTruncates)
{
    ASSERT_TRUE(Write("mem:/log", "abc"));
    FileEntry entry = Entry("mem:/log");
    ASSERT_TRUE(fs.Open(entry, kFileOpenAppend, 0));
    uint64_t written = 0;
    ASSERT_TRUE(fs.Write(entry, 3, "def", &written));
    ASSERT_TRUE(fs.Close(entry));
    EXPECT_EQ(fs.Size(entry), 6u);
    ASSERT_TRUE(Write("mem:/log", "x"));
    EXPECT_EQ(fs.Size(entry), 1u);
}

TEST_F(MemoryFileSystemTest, DeleteOfFolderNeedsRecursiveAndSparesSiblingsWithTheSamePrefix)
{
    FileEntry folder = Entry("mem:/dir");
    ASSERT_TRUE(fs.CreateDirectory(folder));
    ASSERT_TRUE(Write("mem:/dir/a", "1"));
    ASSERT_TRUE(Write("mem:/dir/sub/b", "2"));
    ASSERT_TRUE(Write("mem:/dirx", "3"));
    EXPECT_FALSE(fs.Delete(folder, false));
    EXPECT_TRUE(fs.Delete(folder, true));
    EXPECT_FALSE(fs.Exists(folder));
    FileEntry inner = Entry("mem:/dir/sub/b");
    FileEntry sibling = Entry("mem:/dirx");
    EXPECT_FALSE(fs.Exists(inner));
    EXPECT_TRUE(fs.Exists(sibling));
    FileEntry root = Entry("mem:/");
    EXPECT_FALSE(fs.Delete(root, true));
}

TEST_F(MemoryFileSystemTest, EnumerateListsDirectChildrenUnlessRecursive)
{
    FileEntry folder = Entry("mem:/top");
    ASSERT_TRUE(fs.CreateDirectory(folder));
    ASSERT_TRUE(Write("mem:/top/inner.txt", "1"));
    ASSERT_TRUE(Write("mem:/file.tmp", "2"));
    FileInfoList list(kMemFile);
    FileEntry root = Entry("mem:");
    ASSERT_TRUE(fs.Enumerate(root, list, false, nullptr, 0));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_STREQ(list[0].path, "mem:/file.tmp");
    EXPECT_STREQ(list[1].path, "mem:/top");
    EXPECT_TRUE(list[1].isDirectory);

    list.clear();
    ASSERT_TRUE(fs.Enumerate(root, list, true, nullptr, kEnumerateSkipTmpFiles));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_STREQ(list[0].path, "mem:/top");
    EXPECT_STREQ(list[1].path, "mem:/top/inner.txt");

    list.clear();
    FileEntry relative = Entry("top");
    ASSERT_TRUE(fs.Enumerate(relative, list, false, nullptr, 0));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_STREQ(list[0].path, "top/inner.txt");
    FileEntry missing = Entry("mem:/nothing");
    EXPECT_FALSE(fs.Enumerate(missing, list, false, nullptr, 0));
}

TEST_F(MemoryFileSystemTest, MoveHandsTheDataOverAndRefusesFoldersAndLockedTargets)
{
    ASSERT_TRUE(Write("mem:/a", "alpha"));
    FileEntry from = Entry("mem:/a");
    FileEntry to = Entry("mem:/b");
    ASSERT_TRUE(fs.Move(from, to));
    EXPECT_FALSE(fs.Exists(from));
    EXPECT_EQ(fs.Size(to), 5u);
    FileEntry folder = Entry("mem:/f");
    ASSERT_TRUE(fs.CreateDirectory(folder));
    EXPECT_FALSE(fs.Move(folder, from));
    ASSERT_TRUE(Write("mem:/c", "c"));
    FileEntry locked = Entry("mem:/c");
    ASSERT_TRUE(fs.Open(locked, kFileOpenReadWrite, 0));
    EXPECT_FALSE(fs.Move(to, locked));
    EXPECT_TRUE(fs.Close(locked));
    EXPECT_TRUE(fs.Move(to, locked));
    EXPECT_EQ(fs.Size(locked), 5u);
}

TEST_F(MemoryFileSystemTest, DeletedNodeStaysReadableThroughAnOpenFile)
{
    ASSERT_TRUE(Write("mem:/gone", "still here"));
    FileEntry entry = Entry("mem:/gone");
    ASSERT_TRUE(fs.Open(entry, kFileOpenRead, 0));
    FileEntry other = Entry("mem:/gone");
    ASSERT_TRUE(fs.Delete(other, false));
    char back[16] = {};
    uint64_t read = 0;
    EXPECT_TRUE(fs.ReadAt(entry, 0, sizeof(back), back, &read));
    EXPECT_EQ(std::string(back, read), "still here");
    EXPECT_TRUE(fs.Close(entry));
}

TEST(MemoryFileSystemProcess, MemPathsResolveThroughTheFileSystemOnceAcquired)
{
    MemoryFileSystem& memory = AcquireMemoryFileSystem();
    EXPECT_EQ(&memory, &AcquireMemoryFileSystem());
    FileAccessor writer;
    ASSERT_TRUE(writer.OpenPath("mem:/process/test.bin", kFileOpenWrite, 0));
    uint64_t written = 0;
    ASSERT_TRUE(writer.Write(4, "data", &written));
    ASSERT_TRUE(writer.Close());
    FileEntry entry("mem:/process/test.bin");
    EXPECT_EQ(entry.GetHandler(), &memory);
    EXPECT_TRUE(entry.Exists());
    EXPECT_EQ(entry.Size(), 4u);
    EXPECT_TRUE(GetFileSystem().IsAbsolutePath("mem:/x"));
    EXPECT_TRUE(entry.Delete(false));
}
