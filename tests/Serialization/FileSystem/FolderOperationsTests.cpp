#include <gtest/gtest.h>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "Runtime/Foundation/Logging/LogMessageCallbacks.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Serialization/Archive/ArchiveStorageWriter.h"
#include "Runtime/Serialization/FileSystem/ArchiveFileSystem.h"
#include "Runtime/Serialization/FileSystem/FileEntry.h"
#include "Runtime/Serialization/FileSystem/FileSystem.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "Runtime/Serialization/FileSystem/FolderOperations.h"
#include "Runtime/Serialization/FileSystem/LocalFileSystem.h"
#include "Runtime/Serialization/FileSystem/MemoryFileSystem.h"
#include "tests/Serialization/Common/TempFolder.h"

namespace
{
enum LayoutKind { kLocal, kMemory, kArchive, kKindCount };
const char* const kKindNames[] = {"local", "memory", "archive"};

// Every case starts from the same layout on each file system: a folder "dir" holding
// "file.txt" ("inside"), and "top.txt" ("top") beside it. The archive is read-only.
class FolderLayout
{
public:
    explicit FolderLayout(LayoutKind kind) : m_Kind(kind)
    {
        static int s_Serial = 0;
        ++s_Serial;
        switch (kind)
        {
            case kLocal:
                m_Root = m_Temp.Path();
                break;
            case kMemory:
                m_Root = "mem:/folder-ops-" + std::to_string(s_Serial);
                AcquireMemoryFileSystem();
                break;
            case kArchive:
                m_Root = "folderarchive:";
                WriteArchive(m_Temp / "layout.vexelfs");
                m_Archive = new ArchiveFileSystem("folderarchive:/");
                EXPECT_TRUE(m_Archive->MountArchive((m_Temp / "layout.vexelfs").c_str(), nullptr));
                GetFileSystem().Mount(m_Archive);
                return;
            default:
                break;
        }
        EXPECT_TRUE(CreateDirectoryRecursive(Path("dir")));
        EXPECT_TRUE(WriteBytesToFile("inside", 6, Path("dir/file.txt")));
        EXPECT_TRUE(WriteBytesToFile("top", 3, Path("top.txt")));
    }
    ~FolderLayout()
    {
        if (m_Archive != nullptr)
        {
            GetFileSystem().Unmount(m_Archive);
            delete m_Archive;
        }
        if (m_Kind == kMemory)
            DeleteFileOrDirectory(m_Root, true);
    }

    std::string Path(const std::string& relative) const { return relative.empty() ? m_Root : JoinPath(m_Root, relative); }
    std::string Read(const std::string& relative) const
    {
        std::string text;
        return ReadStringFromFile(&text, Path(relative)) ? text : "<none>";
    }
    bool IsFolder(const std::string& relative) const { return DirectoryExists(Path(relative)); }
    bool IsFile(const std::string& relative) const { return FileExists(Path(relative)); }

private:
    static void WriteArchive(const std::string& path)
    {
        ArchiveStorageWriter writer;
        ASSERT_TRUE(writer.Open(path.c_str(), false, false));
        ASSERT_TRUE(writer.BeginChunkedBlock(kCompressionLz4, 1, 4096));
        ASSERT_TRUE(writer.AddNode("dir", ArchiveNodeFlags::Directory, 0, 0));
        ASSERT_TRUE(writer.AddData("inside", 6));
        ASSERT_TRUE(writer.AddNode("dir/file.txt", 0, 0, 6));
        ASSERT_TRUE(writer.AddData("top", 3));
        ASSERT_TRUE(writer.AddNode("top.txt", 0, 6, 3));
        ASSERT_TRUE(writer.Finish(nullptr));
    }

    LayoutKind m_Kind;
    TempFolder m_Temp;
    std::string m_Root;
    ArchiveFileSystem* m_Archive = nullptr;
};

struct FolderCase
{
    const char* name;
    std::function<bool(FolderLayout&)> operation;
    // The result on the local, memory and archive file system.
    bool expected[kKindCount];
    // What the layout looks like afterwards, given the operation's result.
    std::function<void(FolderLayout&, bool)> check;
};

void Unchanged(FolderLayout& layout, bool)
{
    EXPECT_TRUE(layout.IsFolder("dir"));
    EXPECT_EQ(layout.Read("dir/file.txt"), "inside");
    EXPECT_EQ(layout.Read("top.txt"), "top");
}

const bool kWritable[kKindCount] = {true, true, false};
const bool kEverywhere[kKindCount] = {true, true, true};
const bool kNowhere[kKindCount] = {false, false, false};

#define RESULTS(table) {table[kLocal], table[kMemory], table[kArchive]}

const FolderCase kFolderCases[] = {
    {"create nested folders", [](FolderLayout& l) { return CreateDirectoryRecursive(l.Path("new/a/b")); }, RESULTS(kWritable),
     [](FolderLayout& l, bool made) { EXPECT_EQ(l.IsFolder("new/a/b"), made); EXPECT_EQ(l.IsFolder("new"), made); }},
    {"create an existing folder", [](FolderLayout& l) { return CreateDirectoryRecursive(l.Path("dir")); }, RESULTS(kEverywhere), Unchanged},
    {"create a folder below a file", [](FolderLayout& l) { return CreateDirectoryRecursive(l.Path("top.txt/sub")); }, RESULTS(kNowhere), Unchanged},
    {"create one folder", [](FolderLayout& l) { return CreateDirectoryIfMissing(l.Path("dir/sub"), false); }, RESULTS(kWritable),
     [](FolderLayout& l, bool made) { EXPECT_EQ(l.IsFolder("dir/sub"), made); }},
    // Memory folders need no parent folder.
    {"create one folder without parent", [](FolderLayout& l) { return CreateDirectoryIfMissing(l.Path("none/sub"), false); }, {false, true, false},
     [](FolderLayout& l, bool) { EXPECT_FALSE(l.IsFolder("none")); }},
    {"folder where a file is", [](FolderLayout& l) { return CreateDirectoryIfMissing(l.Path("top.txt"), true); }, RESULTS(kNowhere), Unchanged},
    {"create an empty file", [](FolderLayout& l) { return CreateFileIfMissing(l.Path("dir/new.txt")); }, RESULTS(kWritable),
     [](FolderLayout& l, bool made) { EXPECT_EQ(l.Read("dir/new.txt"), made ? "" : "<none>"); }},
    {"file that exists is kept", [](FolderLayout& l) { return CreateFileIfMissing(l.Path("top.txt")); }, RESULTS(kEverywhere), Unchanged},
    {"file where a folder is", [](FolderLayout& l) { return CreateFileIfMissing(l.Path("dir")); }, RESULTS(kNowhere), Unchanged},
    {"delete nothing", [](FolderLayout& l) { return DeleteFileOrDirectory(l.Path("missing"), true); }, RESULTS(kNowhere), Unchanged},
    {"delete a full folder, not recursive", [](FolderLayout& l) { return DeleteFileOrDirectory(l.Path("dir"), false); }, RESULTS(kNowhere), Unchanged},
    {"delete a folder tree", [](FolderLayout& l) { return DeleteFileOrDirectory(l.Path("dir"), true); }, RESULTS(kWritable),
     [](FolderLayout& l, bool gone) { EXPECT_EQ(l.IsFolder("dir"), !gone); EXPECT_EQ(l.IsFile("dir/file.txt"), !gone); EXPECT_EQ(l.Read("top.txt"), "top"); }},
    {"delete a file", [](FolderLayout& l) { return DeleteFileOrDirectory(l.Path("top.txt"), false); }, RESULTS(kWritable),
     [](FolderLayout& l, bool gone) { EXPECT_EQ(l.IsFile("top.txt"), !gone); EXPECT_TRUE(l.IsFile("dir/file.txt")); }},
    {"move replacing a file", [](FolderLayout& l) { return MoveReplaceFile(l.Path("top.txt"), l.Path("dir/file.txt")); }, RESULTS(kWritable),
     [](FolderLayout& l, bool moved) { EXPECT_EQ(l.Read("dir/file.txt"), moved ? "top" : "inside"); EXPECT_EQ(l.IsFile("top.txt"), !moved); EXPECT_FALSE(l.IsFile("dir/file.txt.bak")); }},
    {"move into a missing folder", [](FolderLayout& l) { return MoveReplaceFile(l.Path("top.txt"), l.Path("nowhere/top.txt")); }, RESULTS(kNowhere), Unchanged},
    {"move over a folder", [](FolderLayout& l) { return MoveReplaceFile(l.Path("top.txt"), l.Path("dir")); }, RESULTS(kNowhere), Unchanged},
};
}

TEST(FolderOperations, BehaveAlikeOnLocalMemoryAndArchiveFileSystems)
{
    for (const FolderCase& c : kFolderCases)
    {
        for (int kind = 0; kind < kKindCount; ++kind)
        {
            SCOPED_TRACE(std::string(c.name) + " on " + kKindNames[kind]);
            FolderLayout layout{LayoutKind(kind)};
            const bool result = c.operation(layout);
            EXPECT_EQ(result, c.expected[kind]);
            c.check(layout, result);
        }
    }
}

TEST(FolderOperations, EnumerationAndTimesGoThroughTheServingHandler)
{
    for (int kind = 0; kind < kKindCount; ++kind)
    {
        SCOPED_TRACE(kKindNames[kind]);
        FolderLayout layout{LayoutKind(kind)};
        std::set<std::string> contents;
        EXPECT_TRUE(GetFolderContentsAtPath(layout.Path(""), 0, contents));
        EXPECT_EQ(contents, (std::set<std::string>{layout.Path("dir"), layout.Path("top.txt")}));

        FileInfoList items(kMemFile);
        EXPECT_TRUE(GetFileSystem().Enumerate(layout.Path("").c_str(), items, true, 0));
        std::set<std::string> tree;
        for (const FileInfo& item : items)
        {
            tree.insert(item.path);
            // Only the local disk keeps modification times; the others report none.
            EXPECT_EQ(item.modificationTime.IsAvailable(), kind == kLocal) << item.path;
        }
        EXPECT_EQ(tree, (std::set<std::string>{layout.Path("dir"), layout.Path("dir/file.txt"), layout.Path("top.txt")}));

        FileEntry top(layout.Path("top.txt"));
        ASSERT_NE(top.GetHandler(), nullptr);
        EXPECT_EQ(top.GetHandler()->GetModificationTime(top).IsAvailable(), kind == kLocal);
    }
}

// Local-only behaviour: links, case-only renames and the temporary cache folders.
TEST(FolderOperations, LocalDiskLinksRenamesAndCacheFolders)
{
    TempFolder temp;
    ASSERT_TRUE(CreateDirectoryRecursive(temp / "d/e"));
    ASSERT_TRUE(CreateDirectoryRecursive(temp / "outside"));
    ASSERT_TRUE(WriteBytesToFile("x", 1, temp / "outside/keep"));
    // A recursive delete removes a link, not what it points at; a dangling link is deleted too.
    ASSERT_EQ(symlink((temp / "outside").c_str(), (temp / "d/link").c_str()), 0);
    ASSERT_EQ(symlink((temp / "gone").c_str(), (temp / "dangling").c_str()), 0);
    EXPECT_TRUE(DeleteFileOrDirectory(temp / "d", true));
    EXPECT_FALSE(DirectoryExists(temp / "d"));
    EXPECT_TRUE(FileExists(temp / "outside/keep"));
    EXPECT_TRUE(DeleteFileOrDirectory(temp / "dangling", false));
    struct stat info;
    EXPECT_NE(lstat((temp / "dangling").c_str(), &info), 0);

    // Renaming to a different case is a move even though the target "exists" on a
    // case-insensitive disk.
    ASSERT_TRUE(WriteBytesToFile("new", 3, temp / "to"));
    EXPECT_TRUE(MoveReplaceFile(temp / "to", temp / "TO"));
    std::string text;
    EXPECT_TRUE(ReadStringFromFile(&text, temp / "TO"));
    EXPECT_EQ(text, "new");

    // Relative paths resolve against the data folder.
    const std::string previous = FileSystem::SetDataFolder(temp.Path());
    EXPECT_TRUE(CreateDirectoryRecursive("relative/one"));
    EXPECT_TRUE(DirectoryExists(temp / "relative/one"));
    FileSystem::SetDataFolder(previous);

    EXPECT_FALSE(GetAppContentsPath().empty());
    EXPECT_EQ(GetAppContentsPath(), GetFileSystem().GetLocalFileSystem().GetApplicationContentsPath());
}

namespace
{
int g_CacheWarnings = 0;
void CountCacheWarnings(const std::string& message, const std::string&, LogType type, bool)
{
    if (type == kLogTypeWarning && message.find("Failed to create temporary cache directory '") == 0)
        ++g_CacheWarnings;
}
}

TEST(FolderOperations, TemporaryCacheDirectory)
{
    TempFolder temp;
    const std::string base = temp / "cache-";
    const std::string first = CreateTemporaryCacheDirectory(base, 100);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(DirectoryExists(first));
    EXPECT_EQ(first.size(), base.size() + 32);
    EXPECT_EQ(first.compare(0, base.size(), base), 0);
    EXPECT_NE(first, CreateTemporaryCacheDirectory(base, 100));

    // In memory the folders are made through the same calls.
    AcquireMemoryFileSystem();
    const std::string inMemory = CreateTemporaryCacheDirectory("mem:/cache-", 1);
    EXPECT_TRUE(DirectoryExists(inMemory));
    EXPECT_TRUE(DeleteFileOrDirectory(inMemory, true));

    // Under a file nothing can be created: every attempt fails with a warning.
    ASSERT_TRUE(WriteBytesToFile("x", 1, temp / "blocker"));
    g_CacheWarnings = 0;
    GetLogMessageCallbacks().Register(CountCacheWarnings);
    const std::string failed = CreateTemporaryCacheDirectory(temp / "blocker/", 100);
    GetLogMessageCallbacks().Unregister(CountCacheWarnings);
    EXPECT_EQ(failed, "");
    EXPECT_EQ(g_CacheWarnings, 100);
}
