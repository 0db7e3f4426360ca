#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include "Runtime/Serialization/Caching/Cache.h"
#include "Runtime/Serialization/Caching/CachingManager.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "tests/Common/ReplacingFileLeftovers.h"
#include "tests/Serialization/Caching/CacheTestSupport.h"
#include "tests/Serialization/Common/LogCapture.h"

namespace
{
const uint64_t kDay = 24 * 60 * 60;

std::vector<std::string> EntryPaths(Cache& cache)
{
    std::vector<CacheEntry> entries;
    cache.GetEntries(entries);
    std::vector<std::string> paths;
    for (const CacheEntry& entry : entries)
        paths.push_back(entry.path);
    return paths;
}
}

TEST_F(CacheFolderTest, IndexingDropsExpiredEntriesAndOrdersByLastUse)
{
    const std::string folder = Root() + "/Shared";
    const uint64_t now = CacheNow();
    const std::string expired = MakeEntry(folder, "a-expired", 100, now - 151 * kDay);
    const std::string noInfo = MakeEntry(folder, "b-noinfo", 10, 0);
    const std::string recent = MakeEntry(folder, "c-recent", 20, now - kDay);
    const std::string older = MakeEntry(folder, "d-older@7", 30, now - 10 * kDay);
    WriteTextFile(folder + "/loose-file", "not an entry");

    Cache cache;
    cache.SetMaximumBytes(std::numeric_limits<int64_t>::max());
    cache.Open("Shared", true);
    cache.WaitForIndex();
    ASSERT_TRUE(cache.IsIndexReady());

    EXPECT_FALSE(DirectoryExists(expired));
    const std::vector<std::string> expected = {noInfo, older, recent};
    EXPECT_EQ(EntryPaths(cache), expected);
    const uint64_t infoBytes = GetFileLength(recent + "/__info") + GetFileLength(older + "/__info");
    EXPECT_EQ(cache.GetUsedBytes(), int64_t(10 + 20 + 30 + infoBytes));
    std::vector<CacheEntry> entries;
    cache.GetEntries(entries);
    EXPECT_EQ(entries[1].version, 7);

    // The index writes the cache info: expiration, format and the oldest time (0: no info).
    uint64_t expiration = 0, oldest = 99;
    ASSERT_TRUE(ReadCacheInfo(folder, &expiration, &oldest));
    EXPECT_GE(expiration, now + uint64_t(Cache::kDefaultExpirationDelay));
    EXPECT_EQ(oldest, 0u);

    cache.TouchEntry(noInfo, now);
    const std::vector<std::string> touched = {older, recent, noInfo};
    EXPECT_EQ(EntryPaths(cache), touched);
}

TEST_F(CacheFolderTest, MakeSpaceSkipsEntriesInUseOrLocked)
{
    const std::string folder = GetCacheFolder("Shared", true);
    const uint64_t now = CacheNow();
    const std::string locked = MakeEntry(folder, "1", 100, now - 40);
    const std::string inUse = MakeEntry(folder, "2", 100, now - 30);
    const std::string free1 = MakeEntry(folder, "3", 100, now - 20);
    const std::string free2 = MakeEntry(folder, "4", 100, now - 10);

    Cache cache;
    cache.Open("Shared", false);
    for (const std::string& entry : {locked, inUse, free1, free2})
        cache.AddEntry(entry, 100);
    cache.SetMaximumBytes(450);
    cache.MarkInUse(inUse);
    const int lockFd = open((locked + "/__lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(lockFd, 0);
    ASSERT_EQ(flock(lockFd, LOCK_EX), 0);

    ASSERT_EQ(cache.GetAvailableSpace(), 50u);
    EXPECT_TRUE(cache.MakeSpace(150));
    EXPECT_TRUE(DirectoryExists(locked));
    EXPECT_TRUE(DirectoryExists(inUse));
    EXPECT_FALSE(DirectoryExists(free1));
    EXPECT_TRUE(DirectoryExists(free2));
    EXPECT_EQ(cache.GetUsedBytes(), 300);

    // Only one more entry can go: asking for more fails but still frees what it can.
    EXPECT_FALSE(cache.MakeSpace(400));
    EXPECT_FALSE(DirectoryExists(free2));
    EXPECT_EQ(cache.GetUsedBytes(), 200);
    const std::vector<std::string> survivors = {locked, inUse};
    EXPECT_EQ(EntryPaths(cache), survivors);

    // Released, both may go.
    close(lockFd);
    cache.ReleaseInUse(inUse);
    EXPECT_TRUE(cache.FreeSpace(450));
    EXPECT_FALSE(DirectoryExists(locked));
    EXPECT_FALSE(DirectoryExists(inUse));
    EXPECT_EQ(cache.GetUsedBytes(), 0);
}

TEST_F(CacheFolderTest, FreeSpaceWorksAgainstTheQuotaAlone)
{
    const std::string folder = GetCacheFolder("Shared", true);
    const uint64_t now = CacheNow();
    Cache cache;
    cache.Open("Shared", false);
    cache.SetMaximumBytes(1000);
    const std::string a = MakeEntry(folder, "a", 10, now - 2);
    const std::string b = MakeEntry(folder, "b", 10, now - 1);
    cache.AddEntry(a, 600);
    cache.AddEntry(b, 300);
    EXPECT_TRUE(cache.FreeSpace(100));
    EXPECT_TRUE(DirectoryExists(a));
    EXPECT_TRUE(cache.FreeSpace(500));
    EXPECT_FALSE(DirectoryExists(a));
    EXPECT_TRUE(DirectoryExists(b));
    EXPECT_FALSE(cache.FreeSpace(2000));
    EXPECT_FALSE(DirectoryExists(b));
}

// The info files of the cache and of its entries are replaced whole: what a writer killed before
// its rename left goes when the cache opens and indexes its folder, and is not counted as an
// entry's size; a write of this process in flight stays.
TEST_F(CacheFolderTest, TemporariesOfKilledWritersGoWhenTheCacheOpensAndIndexes)
{
    const std::string folder = GetCacheFolder("Shared", true);
    WriteCacheInfo(folder, 0, 0);
    const std::string entry = MakeEntry(folder, "entry", 10, CacheNow());
    const std::string cacheLeft = MakeReplacingTemporaryFile(folder + "/__info", 1, true);
    const std::string entryLeft = MakeReplacingTemporaryFile(entry + "/__info", 2, true);
    const std::string inFlight = MakeReplacingTemporaryFile(entry + "/__data", 3, false);
    Cache cache;
    cache.Open("Shared", true);
    EXPECT_FALSE(FileExists(cacheLeft));
    cache.WaitForIndex();
    EXPECT_FALSE(FileExists(entryLeft));
    EXPECT_TRUE(FileExists(inFlight));
    EXPECT_EQ(cache.GetUsedBytes(), int64_t(10 + GetFileLength(entry + "/__info") + GetFileLength(inFlight)));
}

TEST_F(CacheFolderTest, AddEntryRefusesFoldersOutsideTheCache)
{
    const std::string outside = m_Temp / "precious";
    CreateDirectoryRecursive(outside);
    WriteCacheEntryInfo(outside, {"__data"}, CacheNow() - 400 * kDay);
    Cache cache;
    cache.Open("Shared", false);
    GetCacheFolder("Shared", true);
    LogCapture log;
    cache.AddEntry(Root() + "/Shared/../../../precious", 10);
    cache.AddEntry(outside, 10);
    EXPECT_EQ(log.Count("is not inside the cache folder"), 2);
    EXPECT_TRUE(DirectoryExists(outside));
    EXPECT_EQ(cache.GetUsedBytes(), 0);
    EXPECT_EQ(cache.GetCachePath("../../x", true), "");
}

TEST_F(CacheFolderTest, DestroyingTheCacheStopsAndJoinsItsIndexThread)
{
    const std::string folder = GetCacheFolder("Shared", true);
    for (int i = 0; i < 200; ++i)
        MakeEntry(folder, "entry" + std::to_string(i), 1, CacheNow());
    {
        Cache cache;
        cache.Open("Shared", true);
        // Destroyed at once, possibly mid-index: the destructor must join before the entries go.
    }
    // Folders stay on disk, and a new cache indexes all of them.
    Cache again;
    again.Open("Shared", true);
    again.WaitForIndex();
    std::vector<CacheEntry> entries;
    again.GetEntries(entries);
    EXPECT_EQ(entries.size(), 200u);
}

TEST_F(CacheFolderTest, ManagerCreatesTheSharedCacheWithoutQuota)
{
    CachingManager& manager = GetCachingManager();
    manager.Init();
    ASSERT_TRUE(manager.IsReady());
    Cache* cache = manager.GetCurrentCache();
    ASSERT_NE(cache, nullptr);
    cache->WaitForIndex();
    EXPECT_EQ(cache->GetPathName(), "Shared");
    EXPECT_FALSE(cache->GetAppendURL());
    EXPECT_EQ(cache->GetMaximumBytes(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(cache->GetCachePath("", false), Root() + "/Shared");

    // With no quota the available space is the disk's (which other processes may change a little).
    const double available = double(cache->GetAvailableSpace());  // creates the root
    struct statvfs disk;
    ASSERT_EQ(statvfs(Root().c_str(), &disk), 0);
    const double free = double(disk.f_bavail) * double(disk.f_frsize);
    EXPECT_NEAR(available, free, 1024.0 * 1024 * 1024);

    cache->MarkInUse(Root() + "/Shared/e");
    manager.ReleaseCachedEntry(Root() + "/Shared/e");
    EXPECT_FALSE(cache->IsInUse(Root() + "/Shared/e"));

    ASSERT_EQ(cache->GetCachePath("", true), Root() + "/Shared");
    // A second start finds the folder and leaves an info file at the root.
    manager.Init();
    EXPECT_TRUE(FileExists(Root() + "/__info"));
    manager.Cleanup();
    EXPECT_EQ(manager.GetCurrentCache(), nullptr);
}
