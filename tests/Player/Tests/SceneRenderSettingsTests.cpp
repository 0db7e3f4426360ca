// Every scene file the content builder writes ("level<N>" of the player's data and of each variant's
// folder) holds exactly one RenderSettings, the scene's manager in slot 24, so no scene loads with
// the fog, ambient and reflection of the scene before it.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Player/Tests/PlayerRun.h"

#if defined(VEXEL_PLAYER_FIXTURES_DIR) && defined(VEXEL_PLAYER_DATA_DIR)
namespace
{
namespace fs = std::filesystem;

// "level" followed by digits only.
bool IsSceneFileName(const std::string& name)
{
    return name.size() > 5 && name.compare(0, 5, "level") == 0 && name.find_first_not_of("0123456789", 5) == std::string::npos;
}

std::vector<fs::path> SceneFilesIn(const fs::path& folder)
{
    std::vector<fs::path> scenes;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && IsSceneFileName(entry.path().filename().string()))
            scenes.push_back(entry.path());
    return scenes;
}

// The number of objects of the class in the file, -1 when it does not read as a serialized file.
int CountObjectsOfClass(const fs::path& path, int classID)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.resize_uninitialized(read.size());
    std::copy(read.begin(), read.end(), reinterpret_cast<char*>(bytes.data()));
    // The file reads from the bytes, which outlive it.
    SerializedFile* file = VEXEL_NEW(SerializedFile, kMemSerialization);
    int count = -1;
    if (file->OpenFromSource(VEXEL_NEW(MemoryCacheReader, kMemFile, bytes), path.c_str(), 0) == SerializedFile::kOpenSuccess)
    {
        count = 0;
        for (const SerializedObjectInfo& object : file->GetObjects())
            count += object.classID == classID;
    }
    file->Release();
    return count;
}
}

TEST(SceneRenderSettings, EveryWrittenSceneHoldsOneRenderSettings)
{
    std::vector<fs::path> folders = {fs::path(VEXEL_PLAYER_DATA_DIR)};
    for (const fs::directory_entry& entry : fs::directory_iterator(VEXEL_PLAYER_FIXTURES_DIR))
        if (entry.is_directory())
            folders.push_back(entry.path());
    ASSERT_GE(folders.size(), 20u) << "the variants' folders are missing";

    size_t scenes = 0, levelsWithSeveralScenes = 0;
    for (const fs::path& folder : folders)
    {
        const std::vector<fs::path> files = SceneFilesIn(folder);
        EXPECT_FALSE(files.empty()) << folder << " holds no scene";
        levelsWithSeveralScenes += files.size() > 1;
        for (const fs::path& scene : files)
        {
            ++scenes;
            EXPECT_EQ(1, CountObjectsOfClass(scene, RenderSettings::kClassID)) << scene;
        }
    }
    // The later scenes of the multi-level variants ("levels", "lifetime", "scripted") are written
    // apart from level0; they are among those checked.
    EXPECT_GE(levelsWithSeveralScenes, 3u);
    EXPECT_GT(scenes, folders.size());
}
#endif
