// The process-wide owner of the current asset-bundle cache. Created on first use; its cache
// (and so the "ReadCacheIndex" thread) is destroyed by the static clean-up at shutdown, before
// the allocators go down.
#pragma once
#include <cstdint>
#include <string>

class Cache;

class CachingManager
{
public:
    CachingManager();
    ~CachingManager();
    CachingManager(const CachingManager&) = delete;
    CachingManager& operator=(const CachingManager&) = delete;

    // Creates the default cache "Shared" (no quota, no application URL in entry names) and
    // clears the temporary download folders.
    void Init();
    // Replaces the current cache by one on pathName and starts indexing it.
    void CreateCache(const std::string& pathName, int64_t maximumBytes, bool appendURL);
    Cache* GetCurrentCache() const { return m_Cache; }
    void ReleaseCachedEntry(const std::string& entryPath);
    // Destroys the current cache (joining its index thread).
    void Cleanup();

    bool IsReady() const { return m_Ready; }
    // Read by the bundle loader when it opens cached data.
    bool GetLoaderFlag() const { return m_LoaderFlag; }

private:
    Cache* m_Cache;
    bool m_Ready;
    bool m_LoaderFlag;
};

// The manager, created and initialised on first use.
CachingManager& GetCachingManager();
