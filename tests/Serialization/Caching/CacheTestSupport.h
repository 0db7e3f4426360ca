// A caches folder of its own for each cache test, with helpers that lay out entry folders.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/ShellPaths/ShellPaths.h"
#include "Runtime/Serialization/FileSystem/FolderOperations.h"
#include "Runtime/Serialization/Caching/CacheFolders.h"
#include "Runtime/Serialization/Caching/CacheInfoFiles.h"
#include "tests/Serialization/Common/TempFolder.h"

class CacheFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_PreviousCaches = ShellGetCachesPath();
        ShellPathsOverride(nullptr, (m_Temp / "Library/Caches").c_str(), nullptr);
        CreateDirectoryRecursive(m_Temp / "Library/Caches");
    }
    void TearDown() override { ShellPathsOverride(nullptr, m_PreviousCaches.c_str(), nullptr); }

    std::string Root() const { return m_Temp / "Library/Caches/VexelCache"; }

    // An entry folder with a data file of `bytes` bytes and, when time is not 0, an info file.
    std::string MakeEntry(const std::string& cacheFolder, const std::string& name, size_t bytes, uint64_t time)
    {
        const std::string folder = cacheFolder + "/" + name;
        CreateDirectoryRecursive(folder);
        WriteTextFile(folder + "/__data", std::string(bytes, 'x'));
        if (time != 0)
            WriteCacheEntryInfo(folder, {"__data"}, time);
        return folder;
    }

    TempFolder m_Temp;
    std::string m_PreviousCaches;
};
