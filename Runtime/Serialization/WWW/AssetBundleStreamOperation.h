// What an asset-bundle download stream needs of the asynchronous bundle load that reads from a
// stream: it takes the bytes as they arrive, is told when the stream ended, and makes the bundle
// on the main thread once everything arrived. The bundle code implements it and installs the
// factory that makes one for a URL.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include "Runtime/Serialization/Preload/PreloadManagerOperation.h"

class AssetBundle;

class AssetBundleStreamOperation : public PreloadManagerOperation
{
public:
    // Any thread (the download's). False when the bytes are refused; GetStreamError says why.
    virtual bool FeedStream(const void* bytes, size_t count) = 0;
    // The stream ended; false when what was fed is no complete bundle.
    virtual bool FinishStream() = 0;
    virtual std::string GetStreamError() = 0;
    // The name of the bundle that was loaded, empty when none.
    virtual std::string GetLoadedBundleName() = 0;
    // Main thread, after FinishStream succeeded: mounts the archive and makes the bundle; false
    // (with GetStreamError) when that fails.
    virtual bool IntegrateStream() { return true; }
    // The bundle made, or null.
    virtual AssetBundle* GetResultBundle() { return nullptr; }
    // Whether the bundle was written into the bundle cache.
    virtual bool IsCommittedToCache() { return false; }
    // The total size of the archive as its header states, 0 before it is known.
    virtual uint64_t GetExpectedSize() { return 0; }

    void SetCacheTarget(const std::string& entryName) { m_CacheTarget = entryName; }
    const std::string& GetCacheTarget() const { return m_CacheTarget; }
    void SetCRC(uint32_t crc) { m_CRC = crc; }
    uint32_t GetCRC() const { return m_CRC; }
    void SetStreamed(bool streamed) { m_Streamed = streamed; }
    bool IsStreamed() const { return m_Streamed; }

private:
    std::string m_CacheTarget;
    uint32_t m_CRC = 0;
    bool m_Streamed = false;
};

// Makes the load of a streamed bundle from url, holding one reference; null when bundles are
// not available.
typedef AssetBundleStreamOperation* (*AssetBundleStreamOperationFactory)(const char* url);
void SetAssetBundleStreamOperationFactory(AssetBundleStreamOperationFactory factory);
AssetBundleStreamOperationFactory GetAssetBundleStreamOperationFactory();
