#include "Runtime/Serialization/WWW/CachedWWW.h"
#include <vector>
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleLoadOperation.h"
#include "Runtime/Serialization/Caching/Cache.h"
#include "Runtime/Serialization/Caching/CacheFolders.h"
#include "Runtime/Serialization/Caching/CacheInfoFiles.h"
#include "Runtime/Serialization/Caching/CachingManager.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"

WWW* CachedWWW::CreateIfCached(const char* url, const Hash128& bundleVersion, uint32_t bundleCrc)
{
    Cache* cache = GetCachingManager().GetCurrentCache();
    if (cache == nullptr || url == nullptr)
        return nullptr;
    std::string prefix;
    if (cache->GetAppendURL() && GetPlayerSettingsPtr() != nullptr)
        prefix = GetPlayerSettingsPtr()->GetAbsoluteURL().c_str();
    const std::string entry = cache->GetCachePath(GetCacheEntryName(url, prefix, bundleVersion), false);
    if (entry.empty() || !DirectoryExists(entry) || IsFileLocked(entry))
        return nullptr;
    uint64_t time = 0;
    std::vector<std::string> names;
    const std::string data = JoinPath(entry, "__data");
    if (!ReadCacheEntryInfo(entry, &time, &names) || names.size() != 1 || names[0] != "__data" || !FileExists(data))
        return nullptr;
    AssetBundleLoadFromAsyncOperation* operation = new AssetBundleLoadFromAsyncOperation(url);
    operation->SetCRC(bundleCrc);
    cache->MarkInUse(entry);
    if (operation->LoadArchive(data) != 0)
    {
        // Cached data that does not hold (damaged, or not the bundle the CRC names) goes.
        operation->Release();
        cache->RemoveEntry(entry);
        return nullptr;
    }
    operation->SetWorkingPath(entry, true);
    const uint64_t now = CacheNow();
    if (WriteCacheEntryInfo(entry, names, now) != 0)
        cache->TouchEntry(entry, now);
    return new CachedWWW(url, bundleVersion, bundleCrc, operation, entry);
}

CachedWWW::CachedWWW(const char* url, const Hash128& bundleVersion, uint32_t bundleCrc, AssetBundleLoadFromAsyncOperation* operation,
                     const std::string& entryPath)
    : WWW(true, bundleVersion, bundleCrc), m_Url(url), m_EntryPath(entryPath), m_Operation(operation)
{
}

CachedWWW::~CachedWWW() { m_Operation->Release(); }

void CachedWWW::Integrate()
{
    if (m_Integrated)
        return;
    m_Integrated = true;
    if (!m_Operation->Integrate())
        SetError(m_Operation->GetResultMessage() + " URL: " + m_Url);
}

bool CachedWWW::IsTransferDone()
{
    Integrate();
    return true;
}

AssetBundle* CachedWWW::GetAssetBundle()
{
    Integrate();
    return m_Operation->GetResultBundle();
}
