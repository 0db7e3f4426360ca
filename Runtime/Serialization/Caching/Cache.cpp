#include "Runtime/Serialization/Caching/Cache.h"
#include <limits>
#include <set>
#include "Platform/Darwin/FileReplacing.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Serialization/FileSystem/FolderOperations.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Serialization/Caching/CacheFolders.h"
#include "Runtime/Serialization/Caching/CacheInfoFiles.h"
#include "Runtime/Serialization/FileSystem/FileSystem.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"

Cache::Cache()
    : m_AppendURL(true),
      m_Expiration(std::numeric_limits<int32_t>::max()),
      m_UsedBytes(0),
      m_MaximumBytes(0),
      m_ExpirationDelay(kDefaultExpirationDelay),
      m_IndexReady(false)
{
    m_Thread.SetName("ReadCacheIndex");
}

Cache::~Cache()
{
    StopIndexThread();
}

void Cache::StopIndexThread()
{
    m_IndexReady.store(true, std::memory_order_release);
    m_Thread.WaitForExit(kThreadWaitSignalQuit);
}

void Cache::Open(const std::string& pathName, bool startThread)
{
    StopIndexThread();
    m_PathName = pathName;
    m_Expiration = int64_t(CacheNow()) + m_ExpirationDelay;
    // What a writer of the info file killed half-way left beside it.
    const std::string folder = GetCachePath("", false);
    if (!folder.empty())
        RemoveStaleReplacingFiles(folder, "");
    uint64_t expiration = 0;
    if (ReadCacheInfo(folder, &expiration, nullptr))
        m_Expiration = int64_t(expiration);

    if (!startThread)
    {
        m_IndexReady.store(true, std::memory_order_release);
        return;
    }
    m_IndexReady.store(false, std::memory_order_release);
    {
        Mutex::AutoLock lock(m_Mutex);
        m_UsedBytes = 0;
        m_Entries.clear();
    }
    m_Thread.Run(&Cache::ReadCacheIndexThread, this);
}

std::string Cache::GetCachePath(const std::string& name, bool create) const
{
    return GetCacheFolder(name.empty() ? m_PathName : JoinPath(m_PathName, name), create);
}

void* Cache::ReadCacheIndexThread(void* userData)
{
    static_cast<Cache*>(userData)->ReadCacheIndex();
    return nullptr;
}

void Cache::ReadCacheIndex()
{
    const std::string folder = GetCachePath("", false);
    std::set<std::string> children;
    if (!folder.empty())
        GetFolderContentsAtPath(folder, 0, children);
    for (const std::string& child : children)
    {
        if (m_IndexReady.load(std::memory_order_acquire) || m_Thread.IsQuitSignaled())
            break;
        if (!DirectoryExists(child))
            continue;
        // An entry's info file and a procedural material's cache files are replaced whole; a
        // killed writer's temporary file is neither counted nor kept.
        RemoveStaleReplacingFiles(child, "");
        AddEntry(child, GetFolderSize(child));
    }
    Mutex::AutoLock lock(m_Mutex);
    WriteInfo(false);
    m_IndexReady.store(true, std::memory_order_release);
}

void Cache::WaitForIndex()
{
    m_Thread.WaitForExit(0);
}

void Cache::AddEntry(const std::string& path, uint64_t size)
{
    const std::string folder = GetCachePath("", false);
    if (folder.empty() || !IsPathBelowFolder(path, folder))
    {
        ErrorString(FormatString("Cache entry '%s' is not inside the cache folder", PathForLog(path).c_str()).c_str());
        return;
    }
    uint64_t time = 0;
    if (!ReadCacheEntryInfo(path, &time, nullptr))
        time = 0;
    const uint64_t now = CacheNow();
    const uint64_t delay = m_ExpirationDelay > 0 ? uint64_t(m_ExpirationDelay) : 0;
    if (time > 0 && now > delay && time < now - delay)
    {
        DeleteFileOrDirectory(path, true);
        return;
    }
    CacheEntry entry;
    entry.path = path;
    entry.size = size;
    entry.version = GetCacheEntryVersion(path);
    entry.time = time;
    Mutex::AutoLock lock(m_Mutex);
    m_UsedBytes += int64_t(size);
    m_Entries.emplace(time, entry);
}

void Cache::TouchEntry(const std::string& path, uint64_t time)
{
    Mutex::AutoLock lock(m_Mutex);
    for (EntryMap::iterator it = m_Entries.begin(); it != m_Entries.end(); ++it)
    {
        if (it->second.path != path)
            continue;
        CacheEntry entry = it->second;
        entry.time = time;
        m_Entries.erase(it);
        m_Entries.emplace(time, entry);
        return;
    }
}

void Cache::MarkInUse(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex);
    m_InUse.insert(path);
}

void Cache::ReleaseInUse(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex);
    m_InUse.erase(path);
}

void Cache::RemoveEntry(const std::string& path)
{
    {
        Mutex::AutoLock lock(m_Mutex);
        m_InUse.erase(path);
        for (EntryMap::iterator it = m_Entries.begin(); it != m_Entries.end(); ++it)
            if (it->second.path == path)
            {
                m_UsedBytes -= int64_t(it->second.size);
                m_Entries.erase(it);
                break;
            }
    }
    DeleteFileOrDirectory(path, true);
}

bool Cache::IsInUse(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex);
    return m_InUse.count(path) != 0;
}

int64_t Cache::GetUsedBytes()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_UsedBytes;
}

void Cache::GetEntries(std::vector<CacheEntry>& out)
{
    Mutex::AutoLock lock(m_Mutex);
    out.clear();
    for (const auto& item : m_Entries)
        out.push_back(item.second);
}

uint64_t Cache::GetAvailableSpace()
{
    Mutex::AutoLock lock(m_Mutex);
    uint64_t available = m_UsedBytes > m_MaximumBytes ? 0 : uint64_t(m_MaximumBytes - m_UsedBytes);
    const std::string root = GetCacheFolder("", true);
    uint64_t free = 0;
    if (!root.empty() && GetFileSystem().GetFreeSpace(root.c_str(), free) && free < available)
        available = free;
    return available;
}

bool Cache::IsEligibleForDeletion(const CacheEntry& entry)
{
    if (!DirectoryExists(entry.path) || m_InUse.count(entry.path) != 0 || IsFileLocked(entry.path))
        return false;
    return DeleteFileOrDirectory(entry.path, true);
}

bool Cache::MakeSpace(uint64_t bytes)
{
    Mutex::AutoLock lock(m_Mutex);
    uint64_t available = GetAvailableSpace();
    EntryMap::iterator it = m_Entries.begin();
    while (available < bytes && it != m_Entries.end())
    {
        if (!IsEligibleForDeletion(it->second))
        {
            ++it;
            continue;
        }
        m_UsedBytes -= int64_t(it->second.size);
        available += it->second.size;
        it = m_Entries.erase(it);
    }
    return available >= bytes;
}

bool Cache::FreeSpace(uint64_t bytes)
{
    Mutex::AutoLock lock(m_Mutex);
    // Compared in 128 bits: the default quota is the largest i64, and used bytes may exceed it.
    auto fits = [&]() { return __int128(m_MaximumBytes) - __int128(m_UsedBytes) >= __int128(bytes); };
    EntryMap::iterator it = m_Entries.begin();
    while (!fits() && it != m_Entries.end())
    {
        if (!IsEligibleForDeletion(it->second))
        {
            ++it;
            continue;
        }
        m_UsedBytes -= int64_t(it->second.size);
        it = m_Entries.erase(it);
    }
    return fits();
}

void Cache::WriteInfo(bool renewExpiration)
{
    const std::string folder = GetCachePath("", false);
    if (folder.empty() || !DirectoryExists(folder))
        return;
    Mutex::AutoLock lock(m_Mutex);
    if (renewExpiration)
        m_Expiration = int64_t(CacheNow()) + m_ExpirationDelay;
    const uint64_t oldest = m_Entries.empty() ? 0 : m_Entries.begin()->first;
    if (!WriteCacheInfo(folder, uint64_t(m_Expiration), oldest))
        ErrorString(FormatString("Failed to write cache info of '%s'", PathForLog(folder).c_str()).c_str());
}
