// WorldFiles on a root folder of the test's own: rolling backups kept per folder, the temporary
// write renamed over the target (a write made to fail midway leaves the old file whole), the
// fallback file, empty and broken files, the refused root and refused names, and the version
// stamp of a save.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "Game/Core/GameSession.h"
#include "Game/World/WorldFiles.h"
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

    // The failing writer: writes half of the bytes, then reports a failure; the regular-only form
    // fails only the regular file's write, so the fallback goes through.
    bool s_FailFallbackToo = true;
    bool HalfWriter(const std::string& path, const void* bytes, size_t count)
    {
        const bool fallback = path.find(kWorldFallbackSuffix) != std::string::npos;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (fallback && !s_FailFallbackToo)
        {
            out.write(static_cast<const char*>(bytes), std::streamsize(count));
            return bool(out);
        }
        out.write(static_cast<const char*>(bytes), std::streamsize(count / 2));
        return false;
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
        EXPECT_EQ(entry.path().string().find(kWorldTempSuffix), std::string::npos) << entry.path();
    EXPECT_TRUE(Errors().empty());
}

TEST_F(WorldFilesTest, FailedWritesLeaveTheOldFileAndUseTheFallback)
{
    ASSERT_EQ(WorldFiles_WriteWorld(nullptr, Text("Mesa"), Folder("worlds"), Named("kept"), nullptr), 1);
    const fs::path file = File("worlds", "Mesa");
    const std::string before = ReadWhole(file);
    SetWorldFileWriter(&HalfWriter);

    // The regular file cannot be written: the fallback file holds the world, and the save is true.
    s_FailFallbackToo = false;
    EXPECT_EQ(WorldFiles_WriteWorld(nullptr, Text("Mesa"), Folder("worlds"), Named("fallen back"), nullptr), 1);
    EXPECT_EQ(ReadWhole(file), before);
    EXPECT_NE(ReadWhole(file.string() + kWorldFallbackSuffix).find("world_name=\"fallen back\""), std::string::npos);
    EXPECT_EQ(LoggedWith(kWorldFallbackMessage).size(), 1u);

    // Both writes fail midway: false, the previous file byte-identical, no half file anywhere.
    s_FailFallbackToo = true;
    EXPECT_EQ(WorldFiles_WriteWorld(nullptr, Text("Mesa"), Folder("worlds"), Named("lost"), nullptr), 0);
    EXPECT_EQ(ReadWhole(file), before);
    EXPECT_EQ(ReadWhole(file.string() + kWorldFallbackSuffix).find("lost"), std::string::npos);
    EXPECT_FALSE(fs::exists(file.string() + kWorldTempSuffix));
    EXPECT_EQ(LoggedWith(kWorldSaveFailedMessage).size(), 1u);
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
