// WorldFiles on a root folder of the test's own: rolling backups kept per folder, whole-file
// replacement of the target and the backups (a write stopped midway or a killed rotation leaves
// every kept version whole), the
// fallback file, empty and broken files, the refused root and refused names, and the version
// stamp of a save.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "Game/Core/GameSession.h"
#include "Game/World/WorldFiles.h"
#include "Platform/Darwin/FileReplacing.h"
#include "tests/Common/ReplacingFileLeftovers.h"
#include "tests/Foundation/Utilities/FileSizeLimit.h"
#include "tests/Game/GameTestScene.h"
#include "tests/Game/World/WorldTestSupport.h"
#include "tests/Platform/ManagedRuntime/ManagedTestText.h"

namespace
{
    using ManagedTestText::Text;
    namespace fs = std::filesystem;

    std::string ReadWhole(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    WorldDocument_Instance* Named(const char* name)
    {
        WorldDocument_Instance* document = NewWorldDocument(NewWorldData());
        document->world->world_name = Text(name);
        return document;
    }

    // The failing writer: the regular file's replacement fails; the fallback's goes through unless
    // it fails too.
    bool s_FailFallbackToo = true;
    bool FailingWriter(const std::string& path, const void* bytes, size_t count)
    {
        const bool fallback = path.find(kWorldFallbackSuffix) != std::string::npos;
        return fallback && !s_FailFallbackToo && WriteFileReplacing(path, bytes, count, nullptr);
    }

    // The writer of a run killed at a point: the writes before it go through, the one at it and
    // every later one never happen.
    int s_WritesBeforeKill = 0;
    bool KilledWriter(const std::string& path, const void* bytes, size_t count)
    {
        if (s_WritesBeforeKill <= 0)
            return false;
        --s_WritesBeforeKill;
        return WriteFileReplacing(path, bytes, count, nullptr);
    }

    class WorldFilesTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            const char* base = std::getenv("TEST_TMPDIR");
            m_Root = fs::path(base != nullptr ? base : "/tmp") / ("world-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
            fs::remove_all(m_Root);
            fs::create_directories(m_Root / "worlds" / "a");
            fs::create_directories(m_Root / "worlds" / "b");
            ASSERT_EQ(WorldFiles_SetRootFolder(nullptr, Text((m_Root.string() + "/").c_str()), nullptr), 1);
        }
        void TearDown() override
        {
            SetWorldFileWriter(nullptr);
            fs::remove_all(m_Root);
            GameSceneTest::TearDown();
        }
        ManagedString* Folder(const char* sub) const { return Text((m_Root / sub).string().c_str()); }
        fs::path File(const char* sub, const char* name) const { return m_Root / sub / (std::string(name) + kWorldFileExtension); }
        std::string Backup(const fs::path& file, int which) const { return WorldBackupPath(Text(file.string().c_str()), which); }

        fs::path m_Root;
    };
}

TEST_F(WorldFilesTest, ThreeSavesKeepTheNewestAndTwoOlderVersionsPerFolder)
{
    const char* names[] = {"first", "second", "third"};
    for (const char* name : names)
        ASSERT_EQ(WorldFiles_WriteWorld(nullptr, Text("Canyon"), Folder("worlds/a"), Named(name), nullptr), 1);
    ASSERT_EQ(WorldFiles_WriteWorld(nullptr, Text("Canyon"), Folder("worlds/b"), Named("other first"), nullptr), 1);
    ASSERT_EQ(WorldFiles_WriteWorld(nullptr, Text("Canyon"), Folder("worlds/b"), Named("other second"), nullptr), 1);
    const fs::path a = File("worlds/a", "Canyon");
    const fs::path b = File("worlds/b", "Canyon");
    EXPECT_NE(ReadWhole(a).find("world_name=\"third\""), std::string::npos);
    EXPECT_NE(ReadWhole(Backup(a, 1)).find("world_name=\"second\""), std::string::npos);
    EXPECT_NE(ReadWhole(Backup(a, 2)).find("world_name=\"first\""), std::string::npos);
    // The same name in another folder keeps backups of its own.
    EXPECT_NE(Backup(a, 1), Backup(b, 1));
    EXPECT_NE(ReadWhole(Backup(b, 1)).find("world_name=\"other first\""), std::string::npos);
    EXPECT_FALSE(fs::exists(Backup(b, 2)));
    EXPECT_EQ(Backup(a, 1).rfind(m_Root.string() + "/" + kWorldBackupFolderName + "/worlds/a/", 0), 0u) << Backup(a, 1);
    // No temporary file stays behind.
    for (const auto& entry : fs::recursive_directory_iterator(m_Root))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    EXPECT_TRUE(Errors().empty());
}

TEST_F(WorldFilesTest, FailedWritesLeaveTheOldFileAndUseTheFallback)
{
    ASSERT_EQ(WorldFiles_WriteWorld(nullptr, Text("Mesa"), Folder("worlds"), Named("kept"), nullptr), 1);
    const fs::path file = File("worlds", "Mesa");
    const std::string before = ReadWhole(file);

    // The file system stops the regular file's write part-way (a file size limit below the
    // world's): the fallback file holds the world, and the save is true.
    SetWorldFileWriter(&FailingWriter);
    s_FailFallbackToo = false;
    EXPECT_EQ(WorldFiles_WriteWorld(nullptr, Text("Mesa"), Folder("worlds"), Named("fallen back"), nullptr), 1);
    EXPECT_EQ(ReadWhole(file), before);
    EXPECT_NE(ReadWhole(file.string() + kWorldFallbackSuffix).find("world_name=\"fallen back\""), std::string::npos);
    EXPECT_EQ(LoggedWith(kWorldFallbackMessage).size(), 1u);
    SetWorldFileWriter(nullptr);
    const std::string fallback = ReadWhole(file.string() + kWorldFallbackSuffix);

    // Both writes stopped part-way by the file system: false, the previous files byte-identical,
    // each failure named, no half file anywhere.
    {
        FileSizeLimit limit(before.size() / 2);
        ASSERT_TRUE(limit.IsApplied());
        EXPECT_EQ(WorldFiles_WriteWorld(nullptr, Text("Mesa"), Folder("worlds"), Named("lost"), nullptr), 0);
    }
    EXPECT_EQ(ReadWhole(file), before);
    EXPECT_EQ(ReadWhole(file.string() + kWorldFallbackSuffix), fallback);
    EXPECT_EQ(LoggedWith(kWorldSaveFailedMessage).size(), 1u);
    EXPECT_EQ(LoggedWith(std::string(kWorldWriteFailedMessage) + file.string() + ": ").size(), 1u);
    for (const auto& entry : fs::recursive_directory_iterator(m_Root))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

// A save rotates the backups (the second takes the first's bytes, the first the file's) and then
// writes the file: a run killed before any of those writes keeps every earlier version that the
// finished steps had not yet meant to drop, each file whole.
TEST_F(WorldFilesTest, ARunKilledDuringTheBackupsRotationLosesNoVersion)
{
    const fs::path file = File("worlds", "Dune");
    for (int kill = 0; kill <= 3; ++kill)
    {
        SCOPED_TRACE("killed before write " + std::to_string(kill + 1));
        SetWorldFileWriter(nullptr);
        for (const char* name : {"v1", "v2", "v3"})
            ASSERT_EQ(WorldFiles_WriteWorld(nullptr, Text("Dune"), Folder("worlds"), Named(name), nullptr), 1);
        const std::string versions[] = {ReadWhole(Backup(file, 2)), ReadWhole(Backup(file, 1)), ReadWhole(file)};
        ASSERT_NE(versions[0].find("world_name=\"v1\""), std::string::npos);
        s_WritesBeforeKill = kill;
        SetWorldFileWriter(&KilledWriter);
        WorldFiles_WriteWorld(nullptr, Text("Dune"), Folder("worlds"), Named("v4"), nullptr);
        // backup2, backup1 and the file after the writes that went through.
        const std::string expected[4][3] = {
            {versions[0], versions[1], versions[2]},
            {versions[1], versions[1], versions[2]},
            {versions[1], versions[2], versions[2]},
            {versions[1], versions[2], ""},
        };
        EXPECT_EQ(ReadWhole(Backup(file, 2)), expected[kill][0]);
        EXPECT_EQ(ReadWhole(Backup(file, 1)), expected[kill][1]);
        if (kill < 3)
            EXPECT_EQ(ReadWhole(file), expected[kill][2]);
        else
            EXPECT_NE(ReadWhole(file).find("world_name=\"v4\""), std::string::npos);
        // v2 and v3, which the finished save keeps, are never lost.
        for (const std::string& kept : {versions[1], versions[2]})
            EXPECT_TRUE(ReadWhole(Backup(file, 2)) == kept || ReadWhole(Backup(file, 1)) == kept || ReadWhole(file) == kept);
        fs::remove_all(m_Root / kWorldBackupFolderName);
        fs::remove(file);
    }
}

// A killed run's temporary file beside the world is removed by the next save of that world.
TEST_F(WorldFilesTest, TheNextSaveRemovesAKilledWritersTemporaryFile)
{
    const fs::path file = File("worlds", "Reef");
    const std::string leftBehind = MakeReplacingTemporaryFile(file.string(), 3, true);
    const std::string other = MakeReplacingTemporaryFile(File("worlds", "Other").string(), 4, true);
    ASSERT_EQ(WorldFiles_WriteWorld(nullptr, Text("Reef"), Folder("worlds"), Named("reef"), nullptr), 1);
    EXPECT_FALSE(fs::exists(leftBehind));
    EXPECT_TRUE(fs::exists(other)) << "another world's files are that world's save's to clean";
}

TEST_F(WorldFilesTest, EmptyAndBrokenFilesLoadAsNull)
{
    std::ofstream(File("worlds", "Empty")).flush();
    std::ofstream(File("worlds", "Broken")) << "<WorldDocument><world world_name=\"x\"></WorldDocument>";
    EXPECT_EQ(WorldFiles_LoadWorldFile(nullptr, Text("Empty"), 0, Folder("worlds"), 0, nullptr), nullptr);
    ASSERT_EQ(LoggedWith(kWorldEmptyStreamMessage).size(), 1u);
    EXPECT_EQ(LoggedWith(kWorldUnreadableMessage).size(), 0u);
    EXPECT_EQ(WorldFiles_LoadWorldFile(nullptr, Text("Broken"), 0, Folder("worlds"), 1, nullptr), nullptr);
    const std::vector<std::string> unreadable = LoggedWith(kWorldUnreadableMessage);
    ASSERT_EQ(unreadable.size(), 1u);
    EXPECT_NE(unreadable[0].find("error in the XML document"), std::string::npos) << unreadable[0];
    EXPECT_EQ(WorldFiles_LoadWorldFile(nullptr, Text("Missing"), 0, Folder("worlds"), 0, nullptr), nullptr);
    EXPECT_EQ(LoggedWith(kWorldFileMissingMessage).size(), 1u);
}

TEST_F(WorldFilesTest, OldVersionLoadsAndSavesAsTheCurrentOne)
{
    std::ofstream(File("worlds", "Old")) << "<?xml version=\"1.0\"?><WorldDocument><world world_version=\"0.9\" world_name=\"Old\"/></WorldDocument>";
    WorldDocument_Instance* document = WorldFiles_LoadWorldFile(nullptr, Text("Old"), 0, Folder("worlds"), 0, nullptr);
    ASSERT_NE(document, nullptr);
    EXPECT_FLOAT_EQ(document->world->world_version, 0.9f);
    EXPECT_EQ(document->world->prepared, 0);
    ASSERT_EQ(WorldFiles_WriteWorld(nullptr, Text("Old"), Folder("worlds"), document, nullptr), 1);
    EXPECT_EQ(AttributeValue(StartTag(ReadWhole(File("worlds", "Old")), "world"), "world_version"), "1.01");
    EXPECT_NE(ReadWhole(Backup(File("worlds", "Old"), 1)).find("world_version=\"0.9\""), std::string::npos);
}

TEST_F(WorldFilesTest, NamesThatReachAPathAreRefusedEverywhere)
{
    const char* refused[] = {"", "../escape", "a/b", "a\\b", "name.vxw", ".."};
    for (const char* name : refused)
    {
        const size_t before = Errors().size();
        EXPECT_EQ(WorldFiles_WriteWorld(nullptr, Text(name), Folder("worlds"), Named("x"), nullptr), 0) << name;
        EXPECT_EQ(WorldFiles_LoadWorldFile(nullptr, Text(name), 0, Folder("worlds"), 0, nullptr), nullptr) << name;
        ManagedArray* bytes = NewManagedArray(ArrayClassOf(&::Byte_Class), 4);
        EXPECT_EQ(WorldFiles_WriteThumbnail(nullptr, bytes, Text(name), Folder("worlds"), nullptr), 0) << name;
        EXPECT_EQ(Errors().size(), before + 3) << name;
    }
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(m_Root))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 0u);
    EXPECT_FALSE(fs::exists(m_Root.parent_path() / (std::string("escape") + kWorldFileExtension)));
}

TEST_F(WorldFilesTest, EmptyRootIsRefusedAndThumbnailsSkipTheBuiltInFolder)
{
    EXPECT_EQ(WorldFiles_SetRootFolder(nullptr, Text(""), nullptr), 0);
    EXPECT_EQ(LoggedWith(kWorldRootRefusedMessage).size(), 1u);
    EXPECT_EQ(WorldFilesStatics()->rootFolder, nullptr);
    ManagedArray* bytes = NewManagedArray(ArrayClassOf(&::Byte_Class), 4);
    const std::string builtIn = (m_Root / kBuiltInWorldsFolder).string();
    fs::create_directories(builtIn);
    EXPECT_EQ(WorldFiles_WriteThumbnail(nullptr, bytes, Text("Pic"), Text(builtIn.c_str()), nullptr), 0);
    EXPECT_EQ(WorldFiles_WriteThumbnail(nullptr, bytes, Text("Pic"), Folder("worlds"), nullptr), 1);
    EXPECT_EQ(fs::file_size(m_Root / "worlds" / (std::string("Pic") + kWorldThumbnailExtension)), 4u);
    EXPECT_FALSE(fs::exists(fs::path(builtIn) / (std::string("Pic") + kWorldThumbnailExtension)));
}
