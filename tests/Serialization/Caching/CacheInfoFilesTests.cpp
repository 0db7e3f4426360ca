#include "tests/Serialization/Caching/CacheTestSupport.h"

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
