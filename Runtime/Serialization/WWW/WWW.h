// The engine's download object: one transfer of a URL whose received bytes, headers, progress
// and error can be read while it runs and after it ends. Reference counted; the platform
// subclass performs the transfer. A transfer whose first bytes are an archive is streamed into an
// asset-bundle load as it arrives, and is done once that load is.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include "Runtime/Foundation/Hash/Hash128.h"
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

typedef std::map<std::string, std::string> WWWHeaders;

class AssetBundle;
class AssetBundleWebStream;
class Object;
class WWW;

// Makes the platform's download object; the platform layer installs it. Without one, downloads
// read "file://" URLs through the engine's file system and refuse every other address.
typedef WWW* (*PlatformWWWFactory)(const char* url, const void* body, int32_t bodyLength, const WWWHeaders& headers, bool cacheBundle,
                                   const Hash128& bundleVersion, uint32_t bundleCrc);
void SetPlatformWWWFactory(PlatformWWWFactory factory);
PlatformWWWFactory GetPlatformWWWFactory();

class WWW
{
public:
    // Starts the transfer at once. With cacheBundle and a bundle of that address and version
    // already in the bundle cache, no request is made: the cached bundle is loaded instead.
    static WWW* Create(const char* url, const void* body, int32_t bodyLength, const WWWHeaders& headers, bool cacheBundle,
                       const Hash128& bundleVersion, uint32_t bundleCrc);
    // The headers a request to url carries: an address beginning with "http" gets the engine
    // version in "X-Vexel-Version", replacing any value the caller gave.
    static WWWHeaders PrepareRequestHeaders(const char* url, const WWWHeaders& headers);

    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    // Engine shutdown: cancels every transfer still in flight, so that no transfer thread calls
    // into engine state that is going away. Returns how many were cancelled.
    static int CancelAllInFlight();

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_acq_rel); }
    void Release();
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }

    virtual const uint8_t* GetData() = 0;
    virtual const uint8_t* GetPartialData() = 0;
    virtual uint64_t GetSize() = 0;
    virtual uint64_t GetPartialSize() = 0;
    virtual double GetSecondsRemaining() = 0;
    virtual void BeginPartialRead() = 0;
    virtual void EndPartialRead() = 0;
    virtual void Cancel() = 0;
    // With a bundle stream, whether it is done; otherwise IsTransferDone.
    virtual bool IsDone();
    virtual float GetProgress() = 0;
    virtual float GetUploadProgress() = 0;
    // Null when there is no error; a failed bundle stream gives its message and the URL.
    virtual const char* GetError();
    virtual void SetError(const std::string& error);
    virtual const char* GetUrl() = 0;
    virtual std::string GetResponseHeaders();
    virtual bool IsDownloadComplete() = 0;
    virtual void WaitForCompletion() = 0;
    virtual int32_t GetSecurityPolicy() { return 1; }
    // 1 an ordinary download; 2 a bundle served from the cache, whose bytes are not given out.
    virtual int32_t GetKind() = 0;
    virtual AssetBundleWebStream* GetBundleStream() { return m_BundleStream; }
    virtual bool IsBundleCached();
    virtual int32_t GetPriority() { return m_Priority; }
    virtual void SetPriority(int32_t priority);
    virtual void* GetAttachedObject() { return m_AttachedObject; }
    virtual void SetAttachedObject(void* object) { m_AttachedObject = object; }
    virtual bool IsTransferDone() = 0;
    // The length the transfer expects, 0 when unknown.
    virtual uint64_t GetExpectedSize() { return 0; }
    // Main thread: the bundle the download loaded, or null (none, not done yet, or failed).
    virtual AssetBundle* GetAssetBundle();

    // Called on the receiving thread with every block of data and once at the end (final):
    // the first call tests whether the data is an archive and makes the bundle stream.
    void FeedBundleStream(bool final);
    uint64_t GetExpectedBundleSize();

    // Calls callback(behaviour, userData) once the download is done, checked every frame by a
    // delayed call of the behaviour; the wait holds a reference. cleanup(userData) runs when the
    // wait ends (after the call, or when the behaviour goes away).
    typedef void (*DoneCallback)(Object* behaviour, void* userData);
    typedef void (*CleanupCallback)(void* userData);
    void CallWhenDone(DoneCallback callback, Object* behaviour, void* userData, CleanupCallback cleanup);

protected:
    WWW(bool cacheBundle, const Hash128& bundleVersion, uint32_t bundleCrc);
    virtual ~WWW();

    void SetResponseHeaders(const std::string& text) { m_ResponseHeaders = text; }
    // Waits for a bundle stream after the transfer (WaitForCompletion of the subclasses).
    void WaitForBundleStream();
    bool ShouldCacheBundle() const { return m_CacheBundle; }
    const Hash128& GetBundleVersion() const { return m_BundleVersion; }
    uint32_t GetBundleCRC() const { return m_BundleCrc; }

private:
    AssetBundleWebStream* m_BundleStream = nullptr;
    bool m_FirstBytesTested = false;
    uint64_t m_BytesGivenToStream = 0;
    void* m_AttachedObject = nullptr;
    std::string m_Error;
    Mutex m_Mutex;
    bool m_CacheBundle;
    Hash128 m_BundleVersion;
    uint32_t m_BundleCrc;
    int32_t m_Priority = 2;
    std::string m_ResponseHeaders;
    std::atomic<int32_t> m_RefCount{1};
    // The list of live downloads (CancelAllInFlight), guarded by its own lock.
    WWW* m_PreviousLive = nullptr;
    WWW* m_NextLive = nullptr;
};

// The download buffer's estimate of the time left: the rate so far (at least 0.1 s counted as
// elapsed) applied to what is still expected.
double EstimateDownloadSecondsLeft(uint64_t received, uint64_t expected, double startTime);
