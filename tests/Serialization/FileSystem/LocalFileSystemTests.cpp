#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include "Platform/ShellPaths/ShellPaths.h"
#include "Runtime/Serialization/FileSystem/File.h"
#include "Runtime/Serialization/FileSystem/FileAccessor.h"
#include "Runtime/Serialization/FileSystem/FileEntry.h"
#include "Runtime/Serialization/FileSystem/FileSystem.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "Runtime/Serialization/FileSystem/LocalFileSystem.h"
#include "tests/Serialization/Common/LogCapture.h"
#include "tests/Serialization/Common/TempFolder.h"

namespace
{
class OtherHandler : public LocalFileSystemPosix
{
public:
    explicit OtherHandler(std::string prefix) : m_Prefix(std::move(prefix)) {}
    bool HandlesPath(const char* path) override { return std::string(path).rfind(m_Prefix, 0) == 0; }
    const char* Name() const override { return "Other"; }
    bool Open(FileEntry& entry, FileOpenMode mode, uint32_t flags) override
    {
        if (m_FailReads && mode == kFileOpenRead)
        {
            entry.SetError(kFileErrorOther);
            return false;
        }
        return LocalFileSystemPosix::Open(entry, mode, flags);
    }
    bool m_FailReads = false;

private:
    std::string m_Prefix;
};

// Mounts a second disk handler over temp/other for the life of a test.
class CrossHandlerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mkdir((m_Temp / "other").c_str(), 0755);
        m_Other = std::make_unique<OtherHandler>(m_Temp / "other");
        GetFileSystem().Mount(m_Other.get());
    }
    void TearDown() override { GetFileSystem().Unmount(m_Other.get()); }

    TempFolder m_Temp;
    std::unique_ptr<OtherHandler> m_Other;
};
}

TEST(LocalFileSystem, OpenModesReadsAtTheEndAndSeekOrigins)
{
    TempFolder temp;
    FileAccessor missing;
    EXPECT_FALSE(missing.OpenPath((temp / "missing").c_str(), kFileOpenRead, 0));
    EXPECT_EQ(missing.GetEntry().GetError(), kFileErrorNotFound);
    FileAccessor invalid;
    EXPECT_FALSE(invalid.OpenPath((temp / "missing").c_str(), FileOpenMode(7), 0));

    FileAccessor created;
    ASSERT_TRUE(created.OpenPath((temp / "created").c_str(), kFileOpenReadWrite, 0));
    uint64_t count = 0;
    EXPECT_TRUE(created.Write(6, "abcdef", &count));
    EXPECT_EQ(count, 6u);
    char buffer[8] = {};
    EXPECT_TRUE(created.Seek(2, FileSeekOrigin(0))); // any other origin counts from the start
    EXPECT_TRUE(created.Read(2, buffer, &count));
    EXPECT_EQ(std::string(buffer, count), "cd");
    EXPECT_TRUE(created.Seek(-1, kFileSeekEnd));
    EXPECT_EQ(created.Position(), 5u);
    EXPECT_TRUE(created.Read(8, buffer, &count));
    EXPECT_FALSE(created.Read(8, buffer, &count)); // at the end: false with 0 bytes
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(created.ReadAt(6, 4, buffer, &count)); // positioned read at the end: true, 0 bytes
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(created.SetLength(3));
    EXPECT_EQ(created.Size(), 3u);
    EXPECT_TRUE(created.Close());

    FileAccessor append;
    ASSERT_TRUE(append.OpenPath((temp / "created").c_str(), kFileOpenAppend, 0));
    EXPECT_EQ(append.Position(), 3u);
    append.Write(1, "Z", &count);
    append.Close();
    EXPECT_EQ(ReadTextFile(temp / "created"), "abcZ");

    FileEntry neverOpened(temp / "created");
    EXPECT_TRUE(neverOpened.GetAccessor()->Close(neverOpened));
}

TEST(LocalFileSystem, FileTracksPositionAndHelpersReadWholeFiles)
{
    TempFolder temp;
    const std::string path = temp / "data.bin";
    EXPECT_TRUE(WriteBytesToFile("0123456789", 10, path));
    EXPECT_TRUE(FileExists(path));
    EXPECT_FALSE(DirectoryExists(path));
    EXPECT_TRUE(DirectoryExists(temp.Path()));
    EXPECT_EQ(GetFileLength(path), 10u);
    File file;
    ASSERT_TRUE(file.Open(path.c_str(), kFileOpenRead));
    char buffer[16];
    EXPECT_EQ(file.Read(buffer, 4), 4u);
    EXPECT_EQ(file.GetPosition(), 4u);
    EXPECT_EQ(file.ReadAt(8, buffer, 16), 2u);
    EXPECT_EQ(file.GetPosition(), 10u);
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());

    std::string text;
    EXPECT_TRUE(ReadStringFromFile(&text, path));
    EXPECT_EQ(text, "0123456789");
    EXPECT_FALSE(ReadStringFromFile(&text, temp / "missing"));
    EXPECT_TRUE(text.empty());
    char part[4];
    EXPECT_TRUE(ReadFromFile(path, part, 6, 4));
    EXPECT_EQ(std::string(part, 4), "6789");
    EXPECT_FALSE(ReadFromFile(path, part, 8, 4)); // only two bytes are there
    EXPECT_TRUE(CreateDirectory(temp / "folder"));
    EXPECT_TRUE(CreateDirectory(temp / "folder"));
    EXPECT_FALSE(CreateDirectory(path));
}

TEST(LocalFileSystem, EnumerationFlagsDropTheirItems)
{
    TempFolder temp;
    for (const char* folder : {".hidden", "CVS", "keep.tmp", "plain"})
        mkdir((temp / folder).c_str(), 0755);
    for (const char* file : {"backup~", "scratch.TMP", "a.txt", ".dotfile"})
        WriteTextFile(temp / file, "x");
    WriteTextFile(temp / "plain/inner.txt", "x");
    auto names = [&](uint32_t flags)
    {
        std::set<std::string> contents, result;
        GetFolderContentsAtPath(temp.Path(), flags, contents);
        for (const std::string& path : contents)
            result.insert(path.substr(temp.Path().size() + 1));
        return result;
    };
    EXPECT_EQ(names(0).size(), 8u);
    EXPECT_EQ(names(kEnumerateSkipDotCvsAndBackupNames), (std::set<std::string>{"a.txt", "keep.tmp", "plain", "scratch.TMP"}));
    EXPECT_EQ(names(kEnumerateSkipTmpFiles).count("scratch.TMP"), 0u);
    EXPECT_EQ(names(kEnumerateSkipTmpFiles).count("keep.tmp"), 1u);
    EXPECT_EQ(names(kEnumerateSkipHiddenFiles | kEnumerateSkipVisibleFolders), (std::set<std::string>{"a.txt", "backup~", "scratch.TMP", ".hidden"}));

    FileInfoList all(kMemFile);
    ASSERT_TRUE(GetFileSystem().Enumerate(temp.Path().c_str(), all, true, 0));
    EXPECT_EQ(all.size(), 9u); // the folder's own item comes before its contents
}

TEST(LocalFileSystem, RecursiveDeleteOfALinkLeavesTheTarget)
{
    TempFolder temp;
    mkdir((temp / "target").c_str(), 0755);
    WriteTextFile(temp / "target/kept.txt", "kept");
    ASSERT_EQ(symlink((temp / "target").c_str(), (temp / "link").c_str()), 0);
    FileEntry link(temp / "link");
    EXPECT_TRUE(link.IsDirectory());
    EXPECT_TRUE(link.GetHandler()->IsSymbolicLink(link));
    FileEntry resolved;
    EXPECT_TRUE(link.GetHandler()->ResolveLink(link, resolved));
    EXPECT_EQ(std::string(resolved.GetPath()), temp / "target");
    EXPECT_TRUE(link.Delete(true));
    EXPECT_FALSE(PathExists(temp / "link"));
    EXPECT_EQ(ReadTextFile(temp / "target/kept.txt"), "kept");
    mkdir((temp / "tree").c_str(), 0755);
    mkdir((temp / "tree/sub").c_str(), 0755);
    WriteTextFile(temp / "tree/sub/f", "f");
    EXPECT_TRUE(DeletePath((temp / "tree").c_str(), true));
    EXPECT_FALSE(PathExists(temp / "tree"));
}

TEST(LocalFileSystem, LockedFileIsSeenInsideItsFolder)
{
    TempFolder temp;
    mkdir((temp / "cache").c_str(), 0755);
    WriteTextFile(temp / "cache/entry", "data");
    EXPECT_FALSE(IsPathLocked(temp / "cache"));
    File holder;
    ASSERT_TRUE(holder.Open((temp / "cache/entry").c_str(), kFileOpenRead));
    ASSERT_TRUE(holder.Lock(kFileLockExclusive));
    EXPECT_TRUE(IsPathLocked(temp / "cache/entry"));
    EXPECT_TRUE(IsPathLocked(temp / "cache"));
    EXPECT_TRUE(holder.Lock(kFileLockRelease));
    EXPECT_FALSE(IsPathLocked(temp / "cache"));
    EXPECT_FALSE(IsPathLocked(temp / "missing"));
}

TEST(LocalFileSystem, BackupExclusionFlags)
{
    TempFolder temp;
    const std::string path = temp / "cached";
    WriteTextFile(path, "x");
    EXPECT_TRUE(SetFileFlags(path, 3, 3));
    EXPECT_TRUE(ShellHasNoBackupFlag(path.c_str()));
    EXPECT_TRUE(SetFileFlags(path, 1, 0)); // clearing bit 0 alone leaves the exclusion
    EXPECT_TRUE(ShellHasNoBackupFlag(path.c_str()));
    EXPECT_TRUE(SetFileFlags(path, 8, 0));
    EXPECT_FALSE(ShellHasNoBackupFlag(path.c_str()));
    EXPECT_TRUE(SetFileFlags(path, 2, 2));
    EXPECT_FALSE(ShellHasNoBackupFlag(path.c_str()));
    // Bit 0x8 alone sets it; a mask holding 0x8 clears it whatever else it holds.
    EXPECT_TRUE(SetFileFlags(path, 8, 8));
    EXPECT_TRUE(ShellHasNoBackupFlag(path.c_str()));
    EXPECT_TRUE(SetFileFlags(path, 9, 0));
    EXPECT_FALSE(ShellHasNoBackupFlag(path.c_str()));
    // The platform's refusal is the request's answer: there is no file to mark.
    EXPECT_FALSE(SetFileFlags(temp / "missing", 8, 8));
}

TEST(LocalFileSystem, UserConfigFolderLivesUnderHome)
{
    const std::string home = UseTemporaryHome();
    mkdir((home + "/.config").c_str(), 0755);
    LocalFileSystemHandler& local = GetFileSystem().GetLocalFileSystem();
    EXPECT_EQ(local.GetUserConfigFolder(), home + "/.config/vexel3d");
    EXPECT_TRUE(DirectoryExists(home + "/.config/vexel3d"));
    uint64_t freeBytes = 0;
    EXPECT_TRUE(local.GetFreeSpace(home.c_str(), freeBytes));
    EXPECT_GT(freeBytes, 0u);
}

TEST_F(CrossHandlerTest, MoveKeepsBackupAndRemovesItOnSuccess)
{
    const std::string from = m_Temp / "source.txt";
    const std::string to = m_Temp / "other/target.txt";
    WriteTextFile(from, "new contents");
    WriteTextFile(to, "old contents");
    FileEntry source(from), target(to);
    ASSERT_STREQ(target.GetHandler()->Name(), "Other");
    EXPECT_TRUE(source.Move(target, kFileMoveKeepBackup));
    EXPECT_EQ(ReadTextFile(to), "new contents");
    EXPECT_FALSE(PathExists(from));
    EXPECT_FALSE(PathExists(to + ".bak"));
}

TEST_F(CrossHandlerTest, FailedMoveRollsTheBackupBack)
{
    const std::string from = m_Temp / "other/source.txt";
    const std::string to = m_Temp / "target.txt";
    WriteTextFile(from, "new contents");
    WriteTextFile(to, "old contents");
    m_Other->m_FailReads = true; // the copy out of the other handler fails
    FileEntry source(from), target(to);
    EXPECT_FALSE(source.Move(target, kFileMoveKeepBackup));
    EXPECT_EQ(ReadTextFile(to), "old contents");
    EXPECT_EQ(ReadTextFile(from), "new contents");
    EXPECT_FALSE(PathExists(to + ".bak"));
}

TEST_F(CrossHandlerTest, FolderMovesRenameWithinAndCopyAcrossHandlers)
{
    mkdir((m_Temp / "tree").c_str(), 0755);
    mkdir((m_Temp / "tree/sub").c_str(), 0755);
    WriteTextFile(m_Temp / "tree/a.txt", "a");
    WriteTextFile(m_Temp / "tree/sub/b.txt", "b");
    FileEntry tree(m_Temp / "tree"), renamed(m_Temp / "renamed");
    EXPECT_TRUE(tree.Move(renamed, 0));
    EXPECT_EQ(ReadTextFile(m_Temp / "renamed/sub/b.txt"), "b");

    FileEntry source(m_Temp / "renamed"), across(m_Temp / "other/tree");
    EXPECT_TRUE(source.Move(across, kFileMoveKeepBackup));
    EXPECT_EQ(ReadTextFile(m_Temp / "other/tree/a.txt"), "a");
    EXPECT_EQ(ReadTextFile(m_Temp / "other/tree/sub/b.txt"), "b");
    EXPECT_FALSE(PathExists(m_Temp / "renamed"));
    EXPECT_FALSE(PathExists(m_Temp / "renamed.tmp"));
}
