#include "Runtime/Serialization/WWW/WWW.h"
#include <vector>
#include <cstring>
#include <strings.h>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/DelayedCall/DelayedCallManager.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Serialization/Archive/ArchiveFormat.h"
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/FileSystem/FileAccessor.h"
#include "Runtime/Serialization/FileSystem/MemoryFileSystem.h"
#include "Runtime/Serialization/WWW/AssetBundleStreamOperation.h"
#include "Runtime/Serialization/WWW/AssetBundleWebStream.h"
#include "Runtime/Serialization/WWW/CachedWWW.h"
#include "Runtime/Serialization/WWW/FileWWW.h"
#include "Runtime/Serialization/WWW/IFileAdapter.h"

namespace
{
std::atomic<PlatformWWWFactory> s_PlatformFactory{nullptr};

// The record of one CallWhenDone wait.
struct WaitRecord
{
    WWW* download;
    WWW::DoneCallback callback;
    void* userData;
    WWW::CleanupCallback cleanup;
};

void CheckWaitDone(Object* behaviour, void* userData)
{
    WaitRecord* record = static_cast<WaitRecord*>(userData);
    if (!record->download->IsDone())
        return;
    record->callback(behaviour, record->userData);
    // Cancelling runs the record's clean-up.
    if (DelayedCallManager* manager = GetDelayedCallManagerPtr())
        manager->CancelCallDelayed(
            behaviour != nullptr ? behaviour->GetInstanceID() : InstanceID(0), &CheckWaitDone, [](void* data, void* argument) { return data == argument; },
            record);
}

void CleanupWait(void* userData)
{
    WaitRecord* record = static_cast<WaitRecord*>(userData);
    record->download->Release();
    if (record->cleanup != nullptr)
        record->cleanup(record->userData);
    VEXEL_DELETE(record, kMemWebRequest);
}
}

void SetPlatformWWWFactory(PlatformWWWFactory factory) { s_PlatformFactory.store(factory, std::memory_order_release); }
PlatformWWWFactory GetPlatformWWWFactory() { return s_PlatformFactory.load(std::memory_order_acquire); }

double EstimateDownloadSecondsLeft(uint64_t received, uint64_t expected, double startTime)
{
    double elapsed = GetSecondsSinceStart() - startTime;
    if (elapsed < 0.1)
        elapsed = 0.1;
    const double rate = double(received) / elapsed;
    const double remaining = expected > received ? double(expected - received) : 0.0;
    if (remaining == 0.0)
        return 0.0;
    return rate > 0.0 ? remaining / rate : 0.0;
}

namespace
{
Mutex s_LiveLock;
WWW* s_FirstLive = nullptr;  // guarded by s_LiveLock
}

WWW::WWW(bool cacheBundle, const Hash128& bundleVersion, uint32_t bundleCrc)
    : m_CacheBundle(cacheBundle), m_BundleVersion(bundleVersion), m_BundleCrc(bundleCrc)
{
    Mutex::AutoLock lock(s_LiveLock);
    m_NextLive = s_FirstLive;
    if (s_FirstLive != nullptr)
        s_FirstLive->m_PreviousLive = this;
    s_FirstLive = this;
}

int WWW::CancelAllInFlight()
{
    // A reference on each (taken only while one is still held) keeps it alive outside the lock:
    // Cancel may wait for the transfer thread, which never takes the list's lock.
    std::vector<WWW*> live;
    {
        Mutex::AutoLock lock(s_LiveLock);
        for (WWW* www = s_FirstLive; www != nullptr; www = www->m_NextLive)
        {
            int32_t count = www->m_RefCount.load(std::memory_order_acquire);
            while (count > 0 && !www->m_RefCount.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel))
            {
            }
            if (count > 0)
                live.push_back(www);
        }
    }
    int cancelled = 0;
    for (WWW* www : live)
    {
        if (!www->IsTransferDone())
        {
            www->Cancel();
            ++cancelled;
        }
        www->Release();
    }
    return cancelled;
}

WWW::~WWW()
{
    {
        Mutex::AutoLock lock(s_LiveLock);
        if (m_PreviousLive != nullptr)
            m_PreviousLive->m_NextLive = m_NextLive;
        else
            s_FirstLive = m_NextLive;
        if (m_NextLive != nullptr)
            m_NextLive->m_PreviousLive = m_PreviousLive;
    }
    if (m_BundleStream != nullptr)
        m_BundleStream->Release();
}

WWWHeaders WWW::PrepareRequestHeaders(const char* url, const WWWHeaders& headers)
{
    WWWHeaders prepared = headers;
    if (url != nullptr && std::strlen(url) >= 4 && std::strncmp(url, "http", 4) == 0)
    {
        // The caller's own header goes in whatever letter case it was written.
        for (auto it = prepared.begin(); it != prepared.end();)
        {
            if (it->first.size() == 15 && strncasecmp(it->first.c_str(), "X-Vexel-Version", 15) == 0)
                it = prepared.erase(it);
            else
                ++it;
        }
        prepared["X-Vexel-Version"] = GetEngineVersionString();
    }
    return prepared;
}

WWW* WWW::Create(const char* url, const void* body, int32_t bodyLength, const WWWHeaders& headers, bool cacheBundle, const Hash128& bundleVersion,
                 uint32_t bundleCrc)
{
    const char* address = url != nullptr ? url : "";
    if (cacheBundle)
        if (WWW* cached = CachedWWW::CreateIfCached(address, bundleVersion, bundleCrc))
            return cached;
    const WWWHeaders prepared = PrepareRequestHeaders(address, headers);
    if (PlatformWWWFactory factory = GetPlatformWWWFactory())
        return factory(address, body, bodyLength, prepared, cacheBundle, bundleVersion, bundleCrc);
    return new FileWWW(address, prepared, cacheBundle, bundleVersion, bundleCrc);
}

void WWW::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    delete this;
}

bool WWW::IsDone()
{
    if (m_BundleStream != nullptr)
        return m_BundleStream->IsDone();
    return IsTransferDone();
}

const char* WWW::GetError()
{
    Mutex::AutoLock lock(m_Mutex);
    if (m_Error.empty() && m_BundleStream != nullptr && m_BundleStream->HasError())
        m_Error = m_BundleStream->GetError() + " URL: " + GetUrl();
    return m_Error.empty() ? nullptr : m_Error.c_str();
}

void WWW::SetError(const std::string& error)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Error = error;
}

std::string WWW::GetResponseHeaders() { return m_ResponseHeaders; }

bool WWW::IsBundleCached()
{
    if (m_BundleStream != nullptr)
        return m_BundleStream->GetOperation() != nullptr && m_BundleStream->GetOperation()->IsCommittedToCache();
    return m_CacheBundle;
}

void WWW::SetPriority(int32_t priority)
{
    m_Priority = priority;
    if (m_BundleStream != nullptr)
        m_BundleStream->SetPriority(priority);
}

uint64_t WWW::GetExpectedBundleSize()
{
    if (m_BundleStream == nullptr || m_BundleStream->GetOperation() == nullptr)
        return 0;
    return m_BundleStream->GetOperation()->GetExpectedSize();
}

AssetBundle* WWW::GetAssetBundle()
{
    if (m_BundleStream == nullptr || !IsDone() || m_BundleStream->HasError())
        return nullptr;
    AssetBundleStreamOperation* operation = m_BundleStream->GetOperation();
    return operation != nullptr ? operation->GetResultBundle() : nullptr;
}

void WWW::WaitForBundleStream()
{
    if (m_BundleStream != nullptr)
        m_BundleStream->WaitUntilDone();
}

void WWW::FeedBundleStream(bool final)
{
    if (!m_FirstBytesTested)
    {
        BeginPartialRead();
        const uint64_t size = GetPartialSize();
        bool archive = false;
        if (size != 0)
        {
            uint8_t* copy = static_cast<uint8_t*>(VEXEL_MALLOC(kMemFile, size_t(size)));
            if (copy != nullptr)
            {
                std::memcpy(copy, GetPartialData(), size_t(size));
                FileAccessor file;
                // The memory file takes the copy; closing the accessor frees both.
                if (file.Open(CreateMemoryFileEntry(kMemFile, kFileOpenRead, copy, size, true), kFileOpenRead, 0) && file.Seek(0, kFileSeekBegin))
                    archive = IsArchiveStream(file);
                file.Close();
            }
        }
        EndPartialRead();
        // Too few bytes to tell: wait for more unless the data has ended.
        if (!archive && !final && size < 16)
            return;
        m_FirstBytesTested = true;
        if (archive && GetAssetBundleStreamOperationFactory() == nullptr)
        {
            // Without bundle loading the stream would never finish: the download fails instead.
            SetError(std::string("Asset bundles cannot be loaded in this program. URL: ") + GetUrl());
            return;
        }
        if (archive)
        {
            m_BundleStream = AssetBundleWebStream::Create(GetUrl(), m_BundleVersion, m_BundleCrc, m_BundleCrc, m_CacheBundle);
            if (m_BundleStream != nullptr)
                m_BundleStream->SetPriority(m_Priority);
        }
    }
    if (m_BundleStream == nullptr)
        return;
    BeginPartialRead();
    const uint64_t size = GetPartialSize();
    const uint8_t* data = GetPartialData();
    const uint64_t from = m_BytesGivenToStream;
    m_BytesGivenToStream = size;
    // The stream copies what it is fed, so the partial data may be released before it decodes.
    m_BundleStream->FeedData(data + from, size_t(size - from), final);
    EndPartialRead();
}

void WWW::CallWhenDone(DoneCallback callback, Object* behaviour, void* userData, CleanupCallback cleanup)
{
    Retain();
    WaitRecord* record = VEXEL_NEW(WaitRecord, kMemWebRequest);
    record->download = this;
    record->callback = callback;
    record->userData = userData;
    record->cleanup = cleanup;
    DelayedCallManager* manager = GetDelayedCallManagerPtr();
    if (manager == nullptr)
    {
        CleanupWait(record);
        return;
    }
    manager->CallDelayed(&CheckWaitDone, behaviour != nullptr ? behaviour->GetInstanceID() : InstanceID(0), record, &CleanupWait,
                         DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kWaitForNextFrame, 0.0f, -1.0f);
}
