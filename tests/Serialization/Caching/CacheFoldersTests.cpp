#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include "Runtime/Foundation/Hash/Digest.h"
#include "Runtime/Foundation/Hash/Hash128.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "tests/Serialization/Caching/CacheTestSupport.h"
#include "tests/Serialization/Common/LogCapture.h"

namespace
{
std::string Sha1(const std::string& text) { return SHA1HexDigest(text.data(), text.size()); }

// Holds an exclusive flock on a file through its own descriptor, as the bundle loader does.
class HeldLock
{
public:
    explicit HeldLock(const std::string& path) : m_Fd(open(path.c_str(), O_RDWR | O_CREAT, 0644))
    {
        if (m_Fd >= 0)
            flock(m_Fd, LOCK_EX);
    }
    ~HeldLock()
    {
        if (m_Fd >= 0)
            close(m_Fd);
    }

private:
    int m_Fd;
};
}

TEST_F(CacheFolderTest, EntryNamesHashTheLastComponentWithItsQuery)
{
    Hash128 hash;
    hash.u64[0] = 0x0123456789abcdefull;
    hash.u64[1] = 0x1122334455667788ull;
    const Hash128 zero;
    struct Case { const char* url; const Hash128* hash; std::string expected; };
    const Case cases[] = {
        {"http://host/bundles/level.unity3d", &zero, Sha1("level.unity3d")},
        {"http://host/bundles/level.unity3d", &hash, Sha1("level.unity3d" + Hash128ToString(hash))},
        {"http://host/x.php?id=1", &zero, Sha1("x.php?id=1")},
        {"http://host/x.php?id=2", &hash, Sha1("x.php?id=2" + Hash128ToString(hash))},
        // A "/" inside the query does not choose the component.
        {"http://host/get.php?next=/a/b", &zero, Sha1("get.php?next=/a/b")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetCacheEntryName(c.url, *c.hash), c.expected) << c.url;
    EXPECT_NE(GetCacheEntryName("http://host/x.php?id=1", zero), GetCacheEntryName("http://host/x.php?id=2", zero));
    EXPECT_EQ(GetCacheEntryVersion("/c/Shared/abc@12"), 12);
    EXPECT_EQ(GetCacheEntryVersion("/c/Shared/abc"), 0);
}

TEST_F(CacheFolderTest, PathsFromOutsideStayInsideTheCachingRoot)
{
    EXPECT_EQ(GetCachingRoot(), Root());
    EXPECT_EQ(GetCacheFolder("", false), Root());
    EXPECT_EQ(GetCacheFolder("Shared/a", true), Root() + "/Shared/a");
    EXPECT_TRUE(DirectoryExists(Root() + "/Shared/a"));

    LogCapture log;
    for (const char* escaping : {"../outside", "Shared/../../outside", "/tmp/outside", ".."})
        EXPECT_EQ(GetCacheFolder(escaping, true), "") << escaping;
    EXPECT_GE(log.Count("leaves the cache folder"), 4);
    EXPECT_FALSE(DirectoryExists(m_Temp / "Library/Caches/outside"));
    EXPECT_FALSE(DirectoryExists(m_Temp / "Library/outside"));

    // A URL full of ".." still names a 40-digit folder below the cache.
    const std::string name = GetCacheEntryName("http://host/../../../etc/passwd?x=../../y", Hash128());
    ASSERT_EQ(name.size(), 40u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(IsPathInsideCachingRoot(GetCacheFolder("Shared/" + name, false)));

    // A move never places a folder outside the root.
    CreateDirectoryRecursive(m_Temp / "download");
    EXPECT_FALSE(MoveCacheFolder(m_Temp / "download", Root() + "/Shared/../../escaped"));
    EXPECT_FALSE(DirectoryExists(m_Temp / "Library/Caches/escaped"));
    EXPECT_TRUE(DirectoryExists(m_Temp / "download"));
}

TEST_F(CacheFolderTest, NoCachesFolderMeansNoCaching)
{
    ShellPathsOverride(nullptr, "", nullptr);
    EXPECT_EQ(GetCachingRoot(), "");
    EXPECT_EQ(GetCacheFolder("Shared", true), "");
    LogCapture log;
    EXPECT_EQ(GetCachingTempFolder(), "");
    EXPECT_EQ(log.Count("Failed to get Caching Temp directory!"), 1);
}

TEST_F(CacheFolderTest, MoveCacheFolderRefusesAnExistingDestination)
{
    const std::string from = GetCachingTempFolder();
    ASSERT_FALSE(from.empty());
    EXPECT_EQ(from.size(), (Root() + "/Temp/").size() + 32);
    WriteTextFile(from + "/__data", "bundle");
    const std::string to = GetCacheFolder("Shared", true) + "/entry";
    ASSERT_TRUE(MoveCacheFolder(from, to));
    EXPECT_EQ(ReadTextFile(to + "/__data"), "bundle");
    EXPECT_FALSE(DirectoryExists(from));

    const std::string second = GetCachingTempFolder();
    LogCapture log;
    EXPECT_FALSE(MoveCacheFolder(second, to));
    EXPECT_EQ(log.Count("destination exists"), 1);
    EXPECT_TRUE(DirectoryExists(second));
}

TEST_F(CacheFolderTest, CleanCachingTempKeepsOnlyHeldDownloads)
{
    const std::string held = GetCachingTempFolder();
    const std::string unlocked = GetCachingTempFolder();
    const std::string released = GetCachingTempFolder();
    WriteTextFile(unlocked + "/__data", "x");
    WriteTextFile(released + "/__lock", "");
    HeldLock lock(held + "/__lock");
    // The lock is held by this very process: a second open must still see it.
    EXPECT_TRUE(IsFileLocked(held));
    EXPECT_FALSE(IsFileLocked(released));
    CleanCachingTemp();
    EXPECT_TRUE(DirectoryExists(held));
    EXPECT_FALSE(DirectoryExists(unlocked));
    EXPECT_FALSE(DirectoryExists(released));
}

TEST_F(CacheFolderTest, FolderSizeCountsEveryFileBelow)
{
    const std::string folder = Root() + "/Shared/sized";
    CreateDirectoryRecursive(folder + "/sub/deeper");
    WriteTextFile(folder + "/a", std::string(10, 'a'));
    WriteTextFile(folder + "/sub/b", std::string(20, 'b'));
    WriteTextFile(folder + "/sub/deeper/c", std::string(30, 'c'));
    EXPECT_EQ(GetFolderSize(folder), 60u);
    EXPECT_EQ(GetFolderSize(folder + "/a"), 0u);
    EXPECT_EQ(GetFolderSize(folder + "/missing"), 0u);
}
