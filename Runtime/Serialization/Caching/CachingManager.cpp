#include "Runtime/Serialization/Caching/CachingManager.h"
#include <limits>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/StaticCallbacks/RuntimeStatic.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Serialization/Caching/Cache.h"
#include "Runtime/Serialization/Caching/CacheFolders.h"
#include "Runtime/Serialization/Caching/CacheInfoFiles.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"

namespace
{
RuntimeStatic<CachingManager> s_CachingManager(kMemFile, 16, "Caching", "CachingManager", kRuntimeStaticCreateByOwner);
}

CachingManager::CachingManager() : m_Cache(nullptr), m_Ready(false), m_LoaderFlag(true) {}

CachingManager::~CachingManager()
{
    Cleanup();
}

void CachingManager::Init()
{
    Cleanup();
    CreateCache("Shared", std::numeric_limits<int64_t>::max(), false);
    CleanCachingTemp();
    m_Ready = true;
}

void CachingManager::CreateCache(const std::string& pathName, int64_t maximumBytes, bool appendURL)
{
    Cleanup();
    const std::string folder = GetCacheFolder(pathName, false);
    if (!folder.empty() && DirectoryExists(folder))
    {
        // A renewed info file at the caching root, written before the cache has its path name.
        const std::string root = GetCachingRoot();
        WriteCacheInfo(root, CacheNow() + uint64_t(Cache::kDefaultExpirationDelay), 0);
    }
    m_Cache = VEXEL_NEW(Cache, kMemFile);
    if (m_Cache == nullptr)
        return;
    m_Cache->SetMaximumBytes(maximumBytes);
    m_Cache->SetAppendURL(appendURL);
    m_Cache->Open(pathName, true);
}

void CachingManager::ReleaseCachedEntry(const std::string& entryPath)
{
    if (m_Cache != nullptr)
        m_Cache->ReleaseInUse(entryPath);
}

void CachingManager::Cleanup()
{
    if (m_Cache != nullptr)
        VEXEL_DELETE(m_Cache, kMemFile);
    m_Cache = nullptr;
}

CachingManager& GetCachingManager()
{
    if (s_CachingManager.Get() == nullptr)
    {
        s_CachingManager.Create();
        s_CachingManager->Init();
    }
    return *s_CachingManager.Get();
}
