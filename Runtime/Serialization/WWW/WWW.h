// The engine's download object: one transfer of a URL whose received bytes, headers, progress
// and error can be read while it runs and after it ends. Reference counted; the platform
// subclass performs the transfer. A transfer whose first bytes are an archive is meant for the
// asset-bundle stream, which is not available yet: such a download reports an error instead.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include "Runtime/Foundation/Hash/Hash128.h"
#include "Runtime/Foundation/Threads/Mutex.h"

typedef std::map<std::string, std::string> WWWHeaders;

class WWW
{
public:
    // Starts the transfer at once. "file://" URLs are read through the file system; other
    // addresses need the application shell's transfers and end with an error here.
    static WWW* Create(const char* url, const void* body, int32_t bodyLength, const WWWHeaders& headers,
                       bool cacheBundle, const Hash128& bundleVersion, uint32_t bundleCrc);
    // The headers a request to url carries: an address beginning with "http" gets the engine
    // version in "X-Vexel-Version", replacing any value the caller gave.
    static WWWHeaders PrepareRequestHeaders(const char* url, const WWWHeaders& headers);

    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_acq_rel); }
    void Release();

    virtual const uint8_t* GetData() = 0;
    virtual const uint8_t* GetPartialData() = 0;
    virtual uint64_t GetSize() = 0;
    virtual uint64_t GetPartialSize() = 0;
    virtual double GetSecondsRemaining() = 0;
    virtual void BeginPartialRead() = 0;
    virtual void EndPartialRead() = 0;
    virtual void Cancel() = 0;
    virtual bool IsDone();
    virtual float GetProgress() = 0;
    virtual float GetUploadProgress() = 0;
    // Null when there is no error.
    virtual const char* GetError();
    virtual void SetError(const std::string& error);
    virtual const char* GetUrl() = 0;
    virtual std::string GetResponseHeaders();
    virtual bool IsDownloadComplete() = 0;
    virtual void WaitForCompletion() = 0;
    virtual int32_t GetSecurityPolicy() { return 1; }
    virtual int32_t GetKind() = 0;
    virtual bool IsBundleCached() { return m_CacheBundle; }
    virtual int32_t GetPriority() { return m_Priority; }
    virtual void SetPriority(int32_t priority) { m_Priority = priority; }
    virtual void* GetAttachedObject() { return m_AttachedObject; }
    virtual void SetAttachedObject(void* object) { m_AttachedObject = object; }
    virtual bool IsTransferDone() = 0;

    // Called on the receiving thread with every block of data and once at the end (final):
    // the first call tests whether the data is an archive.
    void FeedBundleStream(bool final);
    // Whether the first received bytes started with an archive signature.
    bool IsArchiveData() const { return m_ArchiveData; }
    uint64_t GetExpectedBundleSize() const { return 0; }

protected:
    WWW(bool cacheBundle, const Hash128& bundleVersion, uint32_t bundleCrc);
    virtual ~WWW();

    void SetResponseHeaders(const std::string& text) { m_ResponseHeaders = text; }

private:
    bool m_FirstBytesTested = false;
    bool m_ArchiveData = false;
    void* m_AttachedObject = nullptr;
    std::string m_Error;
    Mutex m_Mutex;
    bool m_CacheBundle;
    Hash128 m_BundleVersion;
    // Kept as given; nothing checks a downloaded bundle against it yet.
    [[maybe_unused]] uint32_t m_BundleCrc;
    int32_t m_Priority = 2;
    std::string m_ResponseHeaders;
    std::atomic<int32_t> m_RefCount{1};
};
