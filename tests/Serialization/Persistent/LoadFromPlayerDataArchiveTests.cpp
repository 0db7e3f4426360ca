// A scene file loaded completely by the persistent manager while the packed player data archive
// is mounted in front of the loose files of the data folder.
#include <gtest/gtest.h>
#include "Runtime/Serialization/Archive/ArchiveStorageWriter.h"
#include "Runtime/Serialization/FileSystem/FileSystem.h"
#include "Runtime/Serialization/FileSystem/MemoryFileSystem.h"
#include "tests/Serialization/Archive/ArchiveTestUtilities.h"
#include "tests/Serialization/Common/LogCapture.h"
#include "tests/Serialization/Persistent/PersistentTestClasses.h"

namespace
{
TestLoadAsset* AssetOf(InstanceID id) { return dynamic_pptr_cast<TestLoadAsset>(IDToPointer(id)); }

// The data folder holds a loose "level0" and a "data.vexel3d" whose "level0" node is a different
// serialized file; the fixture takes the process-wide file system back to its state before.
class LoadFromPlayerDataArchiveTest : public PersistentManagerTest
{
protected:
    void SetUp() override
    {
        PersistentManagerTest::SetUp();
        ASSERT_FALSE(GetFileSystem().IsPlayerDataArchiveMounted());
        m_PreviousDirectory = GetCurrentDirectory();
    }

    void TearDown() override
    {
        PersistentManagerTest::TearDown();
        // The file system has no way to take the archive out again: it is replaced by a fresh
        // one, and the memory file system, which mounts itself once, is mounted on that again.
        if (GetFileSystem().IsPlayerDataArchiveMounted())
        {
            MemoryFileSystem& memory = AcquireMemoryFileSystem(); // exists and mounted from here on
            DestroyFileSystem();
            CreateFileSystem();
            GetFileSystem().Mount(&memory);
            FileSystem::SetDataFolder(m_PreviousDirectory);
        }
        EXPECT_FALSE(GetFileSystem().IsPlayerDataArchiveMounted());
    }

    // Writes the archive's scene (an asset and one that references it), keeps its bytes, then
    // writes the different loose file over it.
    std::vector<uint8_t> WriteSceneAndLooseFile()
    {
        WriteFiles({{"level0", {{1, 11}, {2, 22, "level0", 1}}}}, true);
        std::vector<uint8_t> scene = ReadBytes(PathOf("level0"));
        WriteFiles({{"level0", {{1, 901}, {2, 902}, {3, 903}}}}, true);
        EXPECT_NE(scene, ReadBytes(PathOf("level0")));
        return scene;
    }

    // As the build packs the data folder: LZ4 in chunks, the scene as a serialized-file node.
    void WriteArchive(const std::vector<uint8_t>& scene)
    {
        WritePlayerDataArchive(ArchivePath(), {{"globalgamemanagers", "managers"},
                                               {"level0", std::string(scene.begin(), scene.end())}});
    }

    std::string ArchivePath() const { return PathOf("data.vexel3d"); }

    std::string m_PreviousDirectory;
};
}

TEST_F(LoadFromPlayerDataArchiveTest, SceneLoadsFromTheArchiveAndNotFromTheLooseFile)
{
    const std::vector<uint8_t> scene = WriteSceneAndLooseFile();
    WriteArchive(scene);
    {
        LogCapture log;
        GetFileSystem().MountPlayerDataArchive(m_Folder.Path().c_str(), ArchivePath().c_str());
        EXPECT_EQ("", log.Finish());
    }
    ASSERT_TRUE(GetFileSystem().IsPlayerDataArchiveMounted());

    InstallManager();
    const std::string path = PathOf("level0");
    ASSERT_EQ(0, m_Manager->LoadFileCompletely(path.c_str()));

    // Only the archive's two objects exist in the file; the loose file's third does not.
    dynamic_array<int64_t> pathIDs(kMemTempAlloc);
    m_Manager->GetPathIDsInFile(path, pathIDs);
    ASSERT_EQ(2u, pathIDs.size());
    EXPECT_EQ(1, pathIDs[0]);
    EXPECT_EQ(2, pathIDs[1]);

    const InstanceID firstID = m_Manager->GetInstanceIDOfPath(path, 1);
    const InstanceID secondID = m_Manager->GetInstanceIDOfPath(path, 2);
    TestLoadAsset* first = AssetOf(firstID);
    TestLoadAsset* second = AssetOf(secondID);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(11, first->m_Value);
    EXPECT_EQ(22, second->m_Value);
    EXPECT_EQ(0, first->m_Ref.GetInstanceID());
    EXPECT_EQ(firstID, second->m_Ref.GetInstanceID());
    EXPECT_EQ(first, IDToPointer(second->m_Ref.GetInstanceID()));
    EXPECT_EQ(nullptr, AssetOf(m_Manager->GetInstanceIDOfPath(path, 3)));

    // Both were woken once by the whole-file load, and the loose file on disk is untouched.
    ASSERT_EQ(2u, WakeLog().size());
    EXPECT_EQ(firstID, WakeLog()[0].id);
    EXPECT_EQ(secondID, WakeLog()[1].id);
    EXPECT_NE(scene, ReadBytes(path));
}

TEST_F(LoadFromPlayerDataArchiveTest, DamagedArchiveMountsNothingAndTheLooseFileLoads)
{
    const std::vector<uint8_t> scene = WriteSceneAndLooseFile();
    WriteArchive(scene);
    std::vector<uint8_t> bytes = ReadBytes(ArchivePath());
    bytes.resize(bytes.size() - 20);
    WriteBytes(ArchivePath(), bytes);
    {
        LogCapture log;
        GetFileSystem().MountPlayerDataArchive(m_Folder.Path().c_str(), ArchivePath().c_str());
        EXPECT_EQ(1, log.Count("Failed to install Player data archive: " + ArchivePath() + "!"));
    }
    ASSERT_FALSE(GetFileSystem().IsPlayerDataArchiveMounted());

    InstallManager();
    const std::string path = PathOf("level0");
    ASSERT_EQ(0, m_Manager->LoadFileCompletely(path.c_str()));
    dynamic_array<int64_t> pathIDs(kMemTempAlloc);
    m_Manager->GetPathIDsInFile(path, pathIDs);
    ASSERT_EQ(3u, pathIDs.size());
    const int32_t expected[] = {901, 902, 903};
    for (int64_t pathID = 1; pathID <= 3; ++pathID)
    {
        TestLoadAsset* asset = AssetOf(m_Manager->GetInstanceIDOfPath(path, pathID));
        ASSERT_NE(nullptr, asset) << pathID;
        EXPECT_EQ(expected[pathID - 1], asset->m_Value) << pathID;
        EXPECT_EQ(0, asset->m_Ref.GetInstanceID()) << pathID;
    }
}
