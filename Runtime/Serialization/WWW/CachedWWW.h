// A bundle download served from the bundle cache: made by WWW::Create when a cached download of
// that address and version is already in the cache, it makes no request. Its bytes are not
// given out (kind 2); its bundle is opened from the cache entry and made on the main thread.
#pragma once
#include <string>
#include "Runtime/Serialization/WWW/WWW.h"

class AssetBundleLoadFromAsyncOperation;

class CachedWWW : public WWW
{
public:
    // Null when the cache holds no complete entry for the address and version; an entry whose
    // data does not open (or fails the CRC) is removed, and null is answered so that the bundle
    // is downloaded again.
    static WWW* CreateIfCached(const char* url, const Hash128& bundleVersion, uint32_t bundleCrc);

    const uint8_t* GetData() override { return nullptr; }
    const uint8_t* GetPartialData() override { return nullptr; }
    uint64_t GetSize() override { return 0; }
    uint64_t GetPartialSize() override { return 0; }
    double GetSecondsRemaining() override { return 0.0; }
    void BeginPartialRead() override {}
    void EndPartialRead() override {}
    void Cancel() override {}
    float GetProgress() override { return 1.0f; }
    float GetUploadProgress() override { return 1.0f; }
    const char* GetUrl() override { return m_Url.c_str(); }
    bool IsDownloadComplete() override { return true; }
    void WaitForCompletion() override { Integrate(); }
    int32_t GetKind() override { return 2; }
    bool IsBundleCached() override { return true; }
    // Main thread: the bundle is made on the first query.
    bool IsTransferDone() override;
    AssetBundle* GetAssetBundle() override;

    const std::string& GetEntryPath() const { return m_EntryPath; }

protected:
    ~CachedWWW() override;

private:
    CachedWWW(const char* url, const Hash128& bundleVersion, uint32_t bundleCrc, AssetBundleLoadFromAsyncOperation* operation,
              const std::string& entryPath);
    void Integrate();

    std::string m_Url;
    std::string m_EntryPath;
    AssetBundleLoadFromAsyncOperation* m_Operation;
    bool m_Integrated = false;
};
