#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <sys/stat.h>
#include "Runtime/Serialization/FileSystem/FileAccessor.h"
#include "Runtime/Serialization/FileSystem/FileEntry.h"
#include "Runtime/Serialization/FileSystem/FileSystem.h"
#include "Runtime/Serialization/FileSystem/HandlerChain.h"
#include "Runtime/Serialization/FileSystem/LocalFileSystem.h"
#include "tests/Serialization/Common/LogCapture.h"
#include "tests/Serialization/Common/TempFolder.h"

namespace
{
// A disk-backed handler that claims the paths below its prefix; being a handler of its own, a
// move between it and the local handler goes through copy and delete.
class PrefixHandler : public LocalFileSystemPosix
{
public:
    explicit PrefixHandler(std::string prefix, const char* name = "Prefix") : m_Prefix(std::move(prefix)), m_Name(name) {}
    bool HandlesPath(const char* path) override { return std::string(path).rfind(m_Prefix, 0) == 0; }
    const char* Name() const override { return m_Name; }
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
    const char* m_Name;
};

// A read-only stand-in for an archive: serves paths below mount from files below root.
class ReadOnlyMirror : public LocalFileSystemPosix
{
public:
    ReadOnlyMirror(std::string mount, std::string root) : m_Mount(std::move(mount)), m_Root(std::move(root)) {}
    const char* Name() const override { return "Mirror"; }
    bool Open(FileEntry& entry, FileOpenMode mode, uint32_t) override
    {
        if (mode != kFileOpenRead)
        {
            entry.SetError(kFileErrorAccessDenied);
            return false;
        }
        FILE* stream = fopen(Mirror(entry.GetPath()).c_str(), "rb");
        entry.Bind(this, this);
        entry.SetOpenFile(stream);
        entry.SetError(stream != nullptr ? kFileErrorNone : kFileErrorNotFound);
        return stream != nullptr;
    }
    bool Exists(FileEntry& entry) override { return access(Mirror(entry.GetPath()).c_str(), F_OK) == 0; }

protected:
    std::string Mirror(const std::string& path) const
    {
        return path.rfind(m_Mount, 0) == 0 ? m_Root + path.substr(m_Mount.size()) : path;
    }

private:
    std::string m_Mount, m_Root;
};
}

TEST(FileSystem, LastMountedHandlerIsAskedFirst)
{
    TempFolder temp;
    FileSystem& fs = GetFileSystem();
    PrefixHandler first(temp / "x", "First"), second(temp / "x", "Second");
    const std::string path = temp / "x/file";
    EXPECT_STREQ(FileEntry(path).GetHandler()->Name(), "Local");
    fs.Mount(&first);
    fs.Mount(&second);
    fs.Mount(&second);
    fs.Mount(nullptr);
    EXPECT_STREQ(FileEntry(path).GetHandler()->Name(), "Second");
    EXPECT_STREQ(FileEntry(temp / "y").GetHandler()->Name(), "Local");
    fs.Unmount(&second); // mounted twice: both go
    EXPECT_STREQ(FileEntry(path).GetHandler()->Name(), "First");
    fs.Unmount(&first);
    EXPECT_EQ(FileEntry(path).GetHandler(), fs.GetTopHandler());
}

// Every mount is asked, however many there are: the first of a hundred, under ninety-nine that
// claim other paths, still serves its own.
TEST(FileSystem, AHandlerMountedBeforeManyOthersIsStillAsked)
{
    TempFolder temp;
    FileSystem& fs = GetFileSystem();
    PrefixHandler first(temp / "first", "First");
    std::vector<std::unique_ptr<PrefixHandler>> others;
    fs.Mount(&first);
    for (int i = 0; i < 99; ++i)
    {
        others.push_back(std::make_unique<PrefixHandler>(temp / ("other" + std::to_string(i)), "Other"));
        fs.Mount(others.back().get());
    }
    EXPECT_STREQ(FileEntry(temp / "first/file").GetHandler()->Name(), "First");
    EXPECT_STREQ(FileEntry(temp / "other98/file").GetHandler()->Name(), "Other");
    EXPECT_STREQ(FileEntry(temp / "elsewhere").GetHandler()->Name(), "Local");
    for (const auto& other : others)
        fs.Unmount(other.get());
    fs.Unmount(&first);
    EXPECT_STREQ(FileEntry(temp / "first/file").GetHandler()->Name(), "Local");
}

TEST(FileSystem, EntryPathsAreConvertedOrRefusedWhenTooLong)
{
    FileEntry entry("a\\b\\c.txt");
    EXPECT_STREQ(entry.GetPath(), "a/b/c.txt");
    EXPECT_STREQ(entry.GetLastPathComponent(), "c.txt");
    const std::string longPath = "/tmp/" + std::string(1500, 'a');
    LogCapture log;
    FileEntry refused(longPath);
    const int messages = log.Count("File path is too long");
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(refused.GetHandler(), nullptr);
    EXPECT_STREQ(refused.GetPath(), "");
    EXPECT_EQ(refused.GetError(), kFileErrorOther);
    EXPECT_FALSE(refused.Exists());
    EXPECT_FALSE(refused.Delete(true));
    FileEntry exact(std::string(kMaxFilePathLength, 'b'));
    EXPECT_NE(exact.GetHandler(), nullptr);
}

TEST(HandlerChain, OpenRebindsToTheMemberThatOpenedAndWritesFallThrough)
{
    TempFolder disk, archive;
    WriteTextFile(disk / "shared.txt", "from disk");
    WriteTextFile(archive / "shared.txt", "from archive");
    LocalFileSystemPosix local;
    ReadOnlyMirror mirror(disk.Path(), archive.Path());
    HandlerChain chain;
    chain.AddHandler(&local);
    chain.AddHandler(&mirror);
    GetFileSystem().Mount(&chain);

    FileEntry entry(disk / "shared.txt");
    EXPECT_STREQ(entry.GetHandler()->Name(), "Chain");
    EXPECT_TRUE(entry.Exists());
    FileAccessor reader;
    ASSERT_TRUE(reader.Open(entry, kFileOpenRead, 0));
    EXPECT_STREQ(reader.GetEntry().GetHandler()->Name(), "Mirror");
    char text[32] = {};
    uint64_t read = 0;
    EXPECT_TRUE(reader.Read(sizeof(text), text, &read));
    EXPECT_EQ(std::string(text, read), "from archive");
    reader.Close();

    FileAccessor writer;
    ASSERT_TRUE(writer.Open(entry, kFileOpenWrite, 0));
    EXPECT_STREQ(writer.GetEntry().GetHandler()->Name(), "Local");
    uint64_t written = 0;
    EXPECT_TRUE(writer.Write(3, "new", &written));
    writer.Close();
    GetFileSystem().Unmount(&chain);
    EXPECT_EQ(ReadTextFile(disk / "shared.txt"), "new");
    EXPECT_EQ(ReadTextFile(archive / "shared.txt"), "from archive");
}

TEST(FileSystem, PlayerDataArchiveIsSkippedWhenMissingAndReportedWhenItCannotBeOpened)
{
    TempFolder data;
    FileSystem& fs = GetFileSystem();
    FileSystemHandler* top = fs.GetTopHandler();
    {
        LogCapture log;
        fs.MountPlayerDataArchive(data.Path().c_str(), (data / "data.vexel3d").c_str());
        EXPECT_EQ(log.Finish(), "");
    }
    WriteTextFile(data / "data.vexel3d", "not an archive");
    {
        LogCapture log;
        fs.MountPlayerDataArchive(data.Path().c_str(), (data / "data.vexel3d").c_str());
        EXPECT_EQ(log.Count("Failed to install Player data archive: " + (data / "data.vexel3d") + "!"), 1);
    }
    EXPECT_EQ(fs.GetTopHandler(), top);
    EXPECT_FALSE(fs.IsPlayerDataArchiveMounted());
}

TEST(FileSystem, AbsolutePathsResolveAgainstCurrentDirectoryAndHome)
{
    const std::string home = UseTemporaryHome();
    TempFolder temp;
    const std::string previous = FileSystem::SetDataFolder(temp.Path());
    FileSystem& fs = GetFileSystem();
    EXPECT_EQ(fs.ToAbsolutePath("a/b"), temp / "a/b");
    EXPECT_EQ(fs.ToAbsolutePath("/x/y"), "/x/y");
    EXPECT_EQ(GetFileSystem().GetLocalFileSystem().ToAbsolutePath("~/notes"), home + "/notes");
    EXPECT_TRUE(fs.IsAbsolutePath("/x"));
    EXPECT_FALSE(fs.IsAbsolutePath("x"));
    WriteTextFile(temp / "relative.txt", "hello");
    FileEntry relative("relative.txt");
    EXPECT_TRUE(relative.Exists());
    EXPECT_EQ(relative.Size(), 5u);
    EXPECT_EQ(FileSystem::SetDataFolder(previous), temp.Path());
}
