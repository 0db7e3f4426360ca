#include <gtest/gtest.h>
#include "Runtime/Serialization/Archive/ArchiveStorageWriter.h"
#include "Runtime/Serialization/FileSystem/FileAccessor.h"
#include "Runtime/Serialization/FileSystem/FileSystem.h"
#include "Runtime/Serialization/FileSystem/HandlerChain.h"
#include "tests/Serialization/Archive/ArchiveTestUtilities.h"
#include "tests/Serialization/Common/LogCapture.h"

namespace
{
std::string ReadThrough(FileSystemHandler* top, const std::string& path)
{
    FileEntry entry(path);
    entry.Bind(top, top);
    FileAccessor file;
    if (!file.Open(entry, kFileOpenRead, 0))
        return "<no>";
    std::string text(size_t(file.Size()), '\0');
    uint64_t got = 0;
    if (!file.Read(text.size(), text.data(), &got))
        return "<failed>";
    return text.substr(0, size_t(got));
}
}

// A file in both places is read from the archive and written to disk; files only on disk still
// read from disk.
TEST(MountPlayerDataArchive, ArchiveIsAskedBeforeTheLooseFiles)
{
    TempFolder data;
    const std::vector<uint8_t> pattern = fixtures::Pattern(300000);
    const std::string level0(pattern.begin(), pattern.end());
    WritePlayerDataArchive(data / "data.vexel3d", {{"globalgamemanagers", "managers"}, {"level0", level0}});
    WriteTextFile(data / "level0", "loose level0");
    WriteTextFile(data / "loose.txt", "only on disk");

    FileSystem fs;
    {
        LogCapture log;
        fs.MountPlayerDataArchive(data.Path().c_str(), (data / "data.vexel3d").c_str());
        EXPECT_EQ(log.Finish(), "");
    }
    ASSERT_TRUE(fs.IsPlayerDataArchiveMounted());
    FileSystemHandler* top = fs.GetTopHandler();
    EXPECT_STREQ(top->Name(), "Chain");

    EXPECT_EQ(ReadThrough(top, data / "level0"), level0);
    EXPECT_EQ(ReadThrough(top, "level0"), level0); // relative to the data folder
    EXPECT_EQ(ReadThrough(top, data / "globalgamemanagers"), "managers");
    EXPECT_EQ(ReadThrough(top, data / "loose.txt"), "only on disk");

    FileEntry entry(data / "level0");
    entry.Bind(top, top);
    EXPECT_TRUE(top->Exists(entry));
    EXPECT_EQ(top->Size(entry), level0.size());
    FileAccessor writer;
    ASSERT_TRUE(writer.Open(entry, kFileOpenWrite, 0));
    EXPECT_STREQ(writer.GetEntry().GetHandler()->Name(), "Local");
    uint64_t written = 0;
    ASSERT_TRUE(writer.Write(3, "new", &written));
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(ReadTextFile(data / "level0"), "new");
    EXPECT_EQ(ReadThrough(top, data / "level0"), level0);

    LogCapture log;
    fs.MountPlayerDataArchive(data.Path().c_str(), (data / "data.vexel3d").c_str());
    EXPECT_EQ(log.Count("Player data archive is already mounted!"), 1);
    EXPECT_EQ(fs.GetTopHandler(), top);
}

TEST(MountPlayerDataArchive, DamagedArchiveLeavesTheLooseFilesInPlace)
{
    TempFolder data;
    WritePlayerDataArchive(data / "data.vexel3d", {{"level0", "archived"}});
    std::vector<uint8_t> bytes = ReadBytes(data / "data.vexel3d");
    bytes.resize(bytes.size() - 20);
    WriteBytes(data / "data.vexel3d", bytes);
    FileSystem fs;
    FileSystemHandler* top = fs.GetTopHandler();
    LogCapture log;
    fs.MountPlayerDataArchive(data.Path().c_str(), (data / "data.vexel3d").c_str());
    EXPECT_EQ(log.Count("Failed to install Player data archive: " + (data / "data.vexel3d") + "!"), 1);
    EXPECT_FALSE(fs.IsPlayerDataArchiveMounted());
    EXPECT_EQ(fs.GetTopHandler(), top);
}
