// The reference-counted link between a download whose bytes are an asset-bundle archive and the
// bundle load that reads them as they arrive. Every live stream is in one process-wide list;
// once per frame UpdateAssetBundleWebStreams marks those whose data is complete as finished, so
// that a download is done from the main thread's point of view only from the next frame on (or
// after WaitUntilDone).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include "Runtime/Foundation/Containers/ListNode.h"
#include "Runtime/Foundation/Hash/Hash128.h"

class AssetBundleStreamOperation;
class WWW;

class AssetBundleWebStream
{
public:
    // Allocated under label File; starts with one reference, listed at the end of the list.
    static AssetBundleWebStream* Create(const char* url, const Hash128& cacheVersion, uint32_t cacheCrc, uint32_t crc, bool useCache);

    void Retain();
    // The last reference unlinks the stream, releases the load operation and the download and
    // frees the stream.
    void Release();
    int32_t GetRefCount();

    // Download thread. Bytes go to the load; a refusal is an error at once. isLast ends the stream.
    void FeedData(const void* bytes, size_t count, bool isLast);
    // Main thread: an error, or all data fed and finished by a frame update or WaitUntilDone,
    // which make the bundle.
    bool IsDone();
    bool HasAssetBundle();
    bool HasError();
    std::string GetError();
    float GetProgress();
    void SetPriority(int priority);
    int64_t GetBytesFed();
    // Waits, sleeping 1 ms at a time, until all data was fed, then finalises.
    void WaitUntilDone();

    // The download that the stream releases when it is destroyed; the stream takes a reference.
    void SetWebDownload(WWW* download);
    AssetBundleStreamOperation* GetOperation() const { return m_Operation; }
    bool IsListed();

    // Finalises every listed stream (main thread); the player loop calls it once per frame.
    static void UpdateAll();
    static size_t GetListedCount();

private:
    AssetBundleWebStream(const char* url, const Hash128& cacheVersion, uint32_t cacheCrc, uint32_t crc, bool useCache);
    ~AssetBundleWebStream();
    AssetBundleWebStream(const AssetBundleWebStream&) = delete;
    AssetBundleWebStream& operator=(const AssetBundleWebStream&) = delete;

    void Finalize();

    ListNode<AssetBundleWebStream> m_Node;
    int32_t m_RefCount;
    int64_t m_BytesFed;
    bool m_Finished;
    bool m_AllDataFed;
    bool m_Error;
    bool m_HasBundle;
    std::string m_ErrorText;
    WWW* m_Download;
    AssetBundleStreamOperation* m_Operation;
};

// The player loop's per-frame step.
void UpdateAssetBundleWebStreams();
