#include "tests/Serialization/Caching/CacheTestSupport.h"
#include <algorithm>
#include <filesystem>
#include "tests/Foundation/Utilities/FileSizeLimit.h"

TEST_F(CacheFolderTest, InfoFilesKeepTimesBeyond32Bits)
{
    const std::string folder = Root() + "/Shared/entry";
    CreateDirectoryRecursive(folder);
    const uint64_t late = 5000000000ull;  // after 2038
    const std::vector<std::string> names = {"__data"};
    EXPECT_EQ(WriteCacheEntryInfo(folder, names, late), std::string("-1\n5000000000\n1\n__data\n").size());
    uint64_t time = 0;
    std::vector<std::string> read;
    ASSERT_TRUE(ReadCacheEntryInfo(folder, &time, &read));
    EXPECT_EQ(time, late);
    EXPECT_EQ(read, names);

    ASSERT_TRUE(WriteCacheInfo(Root() + "/Shared", late + 1, late));
    EXPECT_EQ(ReadTextFile(Root() + "/Shared/__info"), "5000000001\n1\n5000000000\n");
    uint64_t expiration = 0, oldest = 0;
    ASSERT_TRUE(ReadCacheInfo(Root() + "/Shared", &expiration, &oldest));
    EXPECT_EQ(expiration, late + 1);
    EXPECT_EQ(oldest, late);
}

TEST_F(CacheFolderTest, MalformedInfoFilesAreRefused)
{
    const std::string folder = Root() + "/x";
    CreateDirectoryRecursive(folder);
    struct Case { const char* text; bool cacheInfo; bool entryInfo; };
    const Case cases[] = {
        {"123\n", true, false},
        {"123\n1\n45\n", true, false},
        {"123\n0\n45\n", false, false},           // format must be above 0
        {"123\n1\n", false, false},               // two lines
        {"abc\n", false, false},
        {"-1\n100\n1\n__data\n", false, true},
        {"-1\n100\n2\n__data\n", false, false},   // announces more names than it has
        {"1\n100\n1\n__data\n", false, false},    // marker without bit 31
        {"-1\n100\n", false, false},
        {"-1\n\n\n100\n0\n", false, true},        // empty lines are dropped
        {"", false, false},
    };
    for (const Case& c : cases)
    {
        WriteTextFile(folder + "/__info", c.text);
        uint64_t expiration = 7, time = 7;
        std::vector<std::string> names;
        EXPECT_EQ(ReadCacheInfo(folder, &expiration, nullptr), c.cacheInfo) << c.text;
        EXPECT_EQ(ReadCacheEntryInfo(folder, &time, &names), c.entryInfo) << c.text;
        if (!c.entryInfo)
        {
            EXPECT_EQ(time, 7u) << c.text;
        }
    }
    EXPECT_EQ(WriteCacheEntryInfo(folder, {"bad\nname"}, 1), 0u);
}

// An info file is replaced whole: a write stopped part-way keeps the previous one readable.
TEST_F(CacheFolderTest, AnInfoFileWriteCutShortKeepsThePreviousFile)
{
    const std::string folder = Root() + "/Shared/entry";
    CreateDirectoryRecursive(folder);
    ASSERT_NE(WriteCacheEntryInfo(folder, {"__data"}, 100), 0u);
    ASSERT_TRUE(WriteCacheInfo(Root() + "/Shared", 200, 100));
    const std::string entryBefore = ReadTextFile(folder + "/__info");
    const std::string cacheBefore = ReadTextFile(Root() + "/Shared/__info");
    {
        // Room for less than either new file.
        FileSizeLimit limit(8);
        ASSERT_TRUE(limit.IsApplied());
        EXPECT_EQ(WriteCacheEntryInfo(folder, {"__data", "__more"}, 5000000000ull), 0u);
        EXPECT_FALSE(WriteCacheInfo(Root() + "/Shared", 5000000001ull, 5000000000ull));
    }
    EXPECT_EQ(ReadTextFile(folder + "/__info"), entryBefore);
    EXPECT_EQ(ReadTextFile(Root() + "/Shared/__info"), cacheBefore);
    uint64_t time = 0;
    std::vector<std::string> names;
    ASSERT_TRUE(ReadCacheEntryInfo(folder, &time, &names));
    EXPECT_EQ(time, 100u);
    EXPECT_EQ(names, std::vector<std::string>({"__data"}));
    // Nothing but the two info files and the entry folder was left behind.
    std::vector<std::string> left;
    for (const std::string& path : {Root() + "/Shared", folder})
        for (const std::filesystem::directory_entry& item : std::filesystem::directory_iterator(path))
            left.push_back(item.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, std::vector<std::string>({"__info", "__info", "entry"}));
}
