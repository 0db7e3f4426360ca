#include <gtest/gtest.h>
#include "Platform/ShellPaths/ShellPaths.h"
#include "Runtime/Serialization/FileSystem/DataFolders.h"
#include "Runtime/Serialization/FileSystem/FileSystem.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "tests/Serialization/Common/TempFolder.h"

TEST(DataFolders, FoldersBelowTheBundleAndTheDocuments)
{
    TempFolder temp;
    const std::string documents = ShellGetDocumentsPath();
    ShellPathsOverride((temp / "Game.app").c_str(), nullptr, (temp / "sandbox/Documents").c_str());
    EXPECT_EQ(GetDataPath(), temp / "Game.app/Data");
    EXPECT_EQ(GetStreamingAssetsPath(), temp / "Game.app/Data/Raw");
    EXPECT_EQ(GetSharedFolderName(), "Shared");
    EXPECT_FALSE(DirectoryExists(temp / "sandbox/Documents"));
    EXPECT_EQ(GetPersistentDataPath(), temp / "sandbox/Documents"); // created with its parents
    EXPECT_TRUE(DirectoryExists(temp / "sandbox/Documents"));
    ShellPathsOverride(nullptr, nullptr, "");
    EXPECT_EQ(GetPersistentDataPath(), "");
    ShellPathsOverride(nullptr, nullptr, documents.c_str());
}
