// One asset-bundle cache: a folder below the caching root holding one folder per cached item,
// its index of entries in least-recently-used order, the entries in use, the used bytes against
// a quota, expiry of idle entries and the "ReadCacheIndex" thread that indexes the folder.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Foundation/Threads/Thread.h"

struct CacheEntry
{
    std::string path;
    uint64_t size = 0;
    int32_t version = 0;
    uint64_t time = 0;
};

class Cache
{
public:
    static const int64_t kDefaultExpirationDelay = 12960000;  // 150 days

    Cache();
    // Stops and joins the index thread; the cached folders stay on disk.
    ~Cache();
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    // Binds the cache to its folder below the caching root and, with startThread, indexes it on
    // the "ReadCacheIndex" thread (else the index starts empty and ready).
    void Open(const std::string& pathName, bool startThread);
    // The cache folder joined with name (the folder itself for an empty name); empty when name
    // would leave the cache folder.
    std::string GetCachePath(const std::string& name, bool create) const;

    // Adds an entry folder (which must lie in this cache's folder); an entry idle for longer
    // than the expiration delay is deleted instead.
    void AddEntry(const std::string& path, uint64_t size);
    void TouchEntry(const std::string& path, uint64_t time);
    void MarkInUse(const std::string& path);
    void ReleaseInUse(const std::string& path);
    // Forgets the entry (its bytes and in-use mark) and deletes its folder: data that proved bad.
    void RemoveEntry(const std::string& path);

    uint64_t GetAvailableSpace();
    // Deletes least recently used entries until bytes fit in the available space.
    bool MakeSpace(uint64_t bytes);
    // The same against the quota alone.
    bool FreeSpace(uint64_t bytes);
    void WriteInfo(bool renewExpiration);
    // Blocks until the index thread has finished (for callers that need the whole index).
    void WaitForIndex();

    bool IsIndexReady() const { return m_IndexReady.load(std::memory_order_acquire); }
    const std::string& GetPathName() const { return m_PathName; }
    bool GetAppendURL() const { return m_AppendURL; }
    void SetAppendURL(bool append) { m_AppendURL = append; }
    int64_t GetMaximumBytes() const { return m_MaximumBytes; }
    void SetMaximumBytes(int64_t bytes) { m_MaximumBytes = bytes; }
    int64_t GetUsedBytes();
    int64_t GetExpiration() const { return m_Expiration; }
    int64_t GetExpirationDelay() const { return m_ExpirationDelay; }
    void SetExpirationDelay(int64_t seconds) { m_ExpirationDelay = seconds; }
    // A copy of the entries in least-recently-used order.
    void GetEntries(std::vector<CacheEntry>& out);
    bool IsInUse(const std::string& path);

private:
    typedef std::multimap<uint64_t, CacheEntry, std::less<uint64_t>,
                          StlLabelAllocator<std::pair<const uint64_t, CacheEntry>, kMemFile>> EntryMap;
    typedef std::set<std::string, std::less<std::string>, StlLabelAllocator<std::string, kMemFile>> PathSet;

    static void* ReadCacheIndexThread(void* userData);
    void ReadCacheIndex();
    bool IsEligibleForDeletion(const CacheEntry& entry);
    void StopIndexThread();

    bool m_AppendURL;
    std::string m_PathName;
    int64_t m_Expiration;
    int64_t m_UsedBytes;
    int64_t m_MaximumBytes;
    int64_t m_ExpirationDelay;
    Thread m_Thread;
    Mutex m_Mutex;
    std::atomic<bool> m_IndexReady;
    EntryMap m_Entries;
    PathSet m_InUse;
};
