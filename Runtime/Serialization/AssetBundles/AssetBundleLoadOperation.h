// The two asynchronous loads of asset bundles. AssetBundleLoadFromAsyncOperation opens a bundle's
// archive from a path, checks its CRC, and on the main thread mounts it, registers its serialized
// files, runs the compatibility checks and makes and registers the AssetBundle.
// AssetBundleLoadFromStreamAsyncOperation takes the bundle as a byte stream: a converter writes a
// local archive "__data" into a working folder (a bundle-cache folder on disk, or a memory
// folder), and when the stream ends the CRC is checked, the disk folder moves into its place in
// the cache and the local archive opens.
#pragma once
#include <atomic>
#include <string>
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Serialization/Archive/ArchiveStorageConverter.h"
#include "Runtime/Serialization/FileSystem/File.h"
#include "Runtime/Serialization/WWW/AssetBundleStreamOperation.h"

class ArchiveStorageReader;

enum AssetBundleLoadResult : int32_t
{
    kAssetBundleLoadSuccess = 0,
    kAssetBundleLoadCancelled = 1,
    kAssetBundleLoadInvalidCRC = 2,
    kAssetBundleLoadCacheFailed = 3,
    kAssetBundleLoadNotValidAssetBundle = 4,
    kAssetBundleLoadNoSerializedData = 5,
    kAssetBundleLoadNotCompatible = 6,
    kAssetBundleLoadAlreadyLoaded = 7,
    kAssetBundleLoadReadFailed = 8,
    kAssetBundleLoadDecompressFailed = 9,
};

class AssetBundleLoadFromAsyncOperation : public AssetBundleStreamOperation
{
public:
    // One reference, the caller's.
    explicit AssetBundleLoadFromAsyncOperation(const std::string& bundleName);
    ~AssetBundleLoadFromAsyncOperation() override;

    void Perform() override {}
    // Slot 10: makes the bundle; a failure other than codes 0 and 1 is logged with its message.
    void IntegrateMainThread() override;

    // Only the first call with any code changes anything; a null message takes the code's text.
    void SetResult(int32_t code, const char* message);
    int32_t GetResult() const { return m_Result.load(std::memory_order_acquire); }
    std::string GetResultMessage();
    // 0 opened, -1 failed, 1 not randomly readable.
    int LoadArchive(const std::string& path);
    bool CheckCRC();
    // The main-thread step; true when the bundle was made.
    bool Integrate();
    bool CreateAssetBundle(const std::string& firstFilePath);

    void DisableCompatibilityChecks() { m_CompatibilityChecks = false; }
    bool AreCompatibilityChecksOn() const { return m_CompatibilityChecks; }
    InstanceID GetResultBundleID() const { return m_ResultBundle.load(std::memory_order_acquire); }
    AssetBundle* GetResultBundle() override;
    const std::string& GetBundleName() const { return m_BundleName; }
    bool HasArchiveReader() const { return m_Reader != nullptr; }
    // The folder (or file) holding the data; a cache entry is released there, anything else
    // deleted when the operation goes without having made a bundle.
    void SetWorkingPath(const std::string& path, bool isCacheEntry);
    const std::string& GetWorkingPath() const { return m_WorkingPath; }
    bool IsWorkingPathCacheEntry() const { return m_WorkingPathIsCacheEntry; }

    // The stream interface, refused by a load from a path.
    bool FeedStream(const void*, size_t) override { return false; }
    bool FinishStream() override { return false; }
    std::string GetStreamError() override { return GetResultMessage(); }
    std::string GetLoadedBundleName() override;
    bool IntegrateStream() override { return Integrate(); }

protected:
    // The expected CRC: 0 means none.
    uint32_t ExpectedCRC() const { return GetCRC(); }
    void ReleaseReader();

    ArchiveStorageReader* m_Reader = nullptr;

private:
    std::string m_WorkingPath;
    bool m_WorkingPathIsCacheEntry = false;
    std::atomic<InstanceID> m_ResultBundle{0};
    std::atomic<int32_t> m_Result{0};
    std::string m_ResultMessage;
    Mutex m_MessageMutex;
    std::string m_BundleName;
    bool m_CompatibilityChecks = true;
    bool m_Integrated = false;
};

class AssetBundleLoadFromStreamAsyncOperation : public AssetBundleLoadFromAsyncOperation, public IArchiveStorageConverterListener
{
public:
    explicit AssetBundleLoadFromStreamAsyncOperation(const std::string& bundleName);
    ~AssetBundleLoadFromStreamAsyncOperation() override;

    float GetProgress() override;
    void SetPriority(int priority) override;

    bool FeedData(const void* bytes, size_t count);
    bool FinishStream() override;
    bool FeedStream(const void* bytes, size_t count) override { return FeedData(bytes, count); }
    uint64_t GetExpectedSize() override;
    bool IsCommittedToCache() override { return m_Committed; }

    // Converter listener.
    bool OnHeaderReady(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) override;
    bool OnDirectoryReady(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) override;

    // Convert on the converter's own thread (the default).
    void SetThreadedConversion(bool threaded) { m_ThreadedConversion = threaded; }

private:
    bool PrepareCacheFolder();
    bool PrepareMemoryFolder();
    bool CommitToCache();
    void ReleaseConverter();

    ArchiveStorageConverter* m_Converter = nullptr;
    File m_LockFile;
    bool m_ThreadedConversion = true;
    bool m_Committed = false;
    std::atomic<uint64_t> m_ArchiveSize{0};
};

// Synchronous loads on the main thread for native callers: a bundle file (left where it is) or
// bytes in memory (decoded into a memory folder). Null with the message in error on failure.
AssetBundle* LoadAssetBundleFromFile(const char* path, uint32_t crc, std::string* error);
AssetBundle* LoadAssetBundleFromMemory(const void* bytes, size_t size, uint32_t crc, std::string* error);

// The factory the download stream uses; InstallAssetBundleLoading installs it.
AssetBundleStreamOperation* CreateAssetBundleStreamOperation(const char* url);
void InstallAssetBundleLoading();
