#include "Runtime/Serialization/WWW/AssetBundleWebStream.h"
#include <new>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/StaticCallbacks/RuntimeStatic.h"
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Foundation/Threads/Thread.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Serialization/Caching/Cache.h"
#include "Runtime/Serialization/Caching/CacheFolders.h"
#include "Runtime/Serialization/Caching/CachingManager.h"
#include "Runtime/Serialization/WWW/AssetBundleStreamOperation.h"
#include "Runtime/Serialization/WWW/WWW.h"

namespace
{
AssetBundleStreamOperationFactory s_OperationFactory = nullptr;

// The list of live streams; its mutex also guards every stream's state, which the download
// thread writes and the main thread reads. Recursive, so the update may unlink while it walks.
struct StreamList
{
    StreamList()
    {
        head.previous = &head;
        head.next = &head;
    }
    // Streams still held elsewhere are unlinked rather than destroyed: their owners release them.
    ~StreamList()
    {
        Mutex::AutoLock lock(mutex);
        while (head.next != &head)
            head.next->Unlink();
    }
    ListNode<AssetBundleWebStream> head;
    Mutex mutex;
};

RuntimeStatic<StreamList> s_Streams(kMemFile, 16, "AssetBundle", "AssetBundleWebStreams", kRuntimeStaticCreateOnInit, 0);

StreamList* Streams()
{
    if (s_Streams.Get() == nullptr)
        s_Streams.Create();
    return s_Streams.Get();
}
}

void SetAssetBundleStreamOperationFactory(AssetBundleStreamOperationFactory factory) { s_OperationFactory = factory; }
AssetBundleStreamOperationFactory GetAssetBundleStreamOperationFactory() { return s_OperationFactory; }

AssetBundleWebStream* AssetBundleWebStream::Create(const char* url, const Hash128& cacheVersion, uint32_t cacheCrc, uint32_t crc, bool useCache)
{
    void* block = NewWithLabel(sizeof(AssetBundleWebStream), kMemFile, 16, __FILE__, __LINE__);
    if (block == nullptr)
        return nullptr;
    return new (block) AssetBundleWebStream(url, cacheVersion, cacheCrc, crc, useCache);
}

AssetBundleWebStream::AssetBundleWebStream(const char* url, const Hash128& cacheVersion, uint32_t cacheCrc, uint32_t crc, bool useCache)
    : m_RefCount(1), m_BytesFed(0), m_Finished(false), m_AllDataFed(false), m_Error(false), m_HasBundle(false),
      m_Download(nullptr), m_Operation(nullptr)
{
    (void)cacheCrc;
    m_Node.owner = this;
    m_Operation = s_OperationFactory != nullptr ? s_OperationFactory(url != nullptr ? url : "") : nullptr;
    if (m_Operation != nullptr)
    {
        // The stream owns two references: one for the feeding side, one for the loading side.
        m_Operation->Retain();
        if (useCache)
        {
            Cache* cache = GetCachingManager().GetCurrentCache();
            if (cache != nullptr)
            {
                std::string prefix;
                if (cache->GetAppendURL() && GetPlayerSettingsPtr() != nullptr)
                    prefix = GetPlayerSettingsPtr()->GetAbsoluteURL().c_str();
                m_Operation->SetCacheTarget(GetCacheEntryName(url != nullptr ? url : "", prefix, cacheVersion));
            }
        }
        m_Operation->SetCRC(crc);
        m_Operation->SetStreamed(true);
    }
    StreamList* list = Streams();
    if (list != nullptr)
    {
        Mutex::AutoLock lock(list->mutex);
        m_Node.InsertBefore(list->head);
    }
}

AssetBundleWebStream::~AssetBundleWebStream()
{
    if (m_Operation != nullptr)
    {
        m_Operation->Release();
        m_Operation->Release();
    }
    if (m_Download != nullptr)
        m_Download->Release();
}

void AssetBundleWebStream::Retain()
{
    Mutex::AutoLock lock(Streams()->mutex);
    ++m_RefCount;
}

void AssetBundleWebStream::Release()
{
    {
        Mutex::AutoLock lock(Streams()->mutex);
        if (--m_RefCount > 0)
            return;
        m_Node.Unlink();
    }
    this->~AssetBundleWebStream();
    FreeWithLabel(this, kMemFile);
}

int32_t AssetBundleWebStream::GetRefCount()
{
    Mutex::AutoLock lock(Streams()->mutex);
    return m_RefCount;
}

void AssetBundleWebStream::SetWebDownload(WWW* download)
{
    if (download != nullptr)
        download->Retain();
    WWW* previous = nullptr;
    {
        Mutex::AutoLock lock(Streams()->mutex);
        previous = m_Download;
        m_Download = download;
    }
    if (previous != nullptr)
        previous->Release();
}

void AssetBundleWebStream::FeedData(const void* bytes, size_t count, bool isLast)
{
    if (m_Operation == nullptr)
        return;
    Mutex& mutex = Streams()->mutex;
    {
        Mutex::AutoLock lock(mutex);
        m_BytesFed += int64_t(count);
    }
    // The load decodes outside the list lock, so the main thread's update never waits on it.
    bool failed = false;
    std::string error;
    if (!m_Operation->FeedStream(bytes, count))
    {
        failed = true;
        error = m_Operation->GetStreamError();
    }
    bool hasBundle = false;
    if (!failed && isLast)
    {
        if (m_Operation->FinishStream())
            hasBundle = !m_Operation->GetLoadedBundleName().empty();
        else
        {
            failed = true;
            error = m_Operation->GetStreamError();
        }
    }
    Mutex::AutoLock lock(mutex);
    if (failed)
    {
        m_Error = true;
        m_ErrorText = error;
    }
    if (hasBundle)
        m_HasBundle = true;
    if (isLast)
        m_AllDataFed = true;
}

bool AssetBundleWebStream::IsDone()
{
    Mutex::AutoLock lock(Streams()->mutex);
    return m_Error || (m_AllDataFed && m_Finished);
}

bool AssetBundleWebStream::HasAssetBundle()
{
    Mutex::AutoLock lock(Streams()->mutex);
    return m_HasBundle;
}

bool AssetBundleWebStream::HasError()
{
    Mutex::AutoLock lock(Streams()->mutex);
    return m_Error;
}

std::string AssetBundleWebStream::GetError()
{
    Mutex::AutoLock lock(Streams()->mutex);
    return m_ErrorText;
}

int64_t AssetBundleWebStream::GetBytesFed()
{
    Mutex::AutoLock lock(Streams()->mutex);
    return m_BytesFed;
}

bool AssetBundleWebStream::IsListed()
{
    Mutex::AutoLock lock(Streams()->mutex);
    return m_Node.IsLinked();
}

float AssetBundleWebStream::GetProgress()
{
    return m_Operation != nullptr ? m_Operation->GetProgress() : 0.0f;
}

void AssetBundleWebStream::SetPriority(int priority)
{
    if (m_Operation != nullptr)
        m_Operation->SetPriority(priority);
}

void AssetBundleWebStream::Finalize()
{
    Mutex& mutex = Streams()->mutex;
    {
        Mutex::AutoLock lock(mutex);
        if (m_Error || m_Operation == nullptr || !m_AllDataFed || m_Finished)
            return;
    }
    // All data arrived and the local archive is open: the bundle is made here, on the main
    // thread, so that the download is done exactly when its bundle can be used.
    const bool integrated = m_Operation->IntegrateStream();
    const std::string error = integrated ? std::string() : m_Operation->GetStreamError();
    Mutex::AutoLock lock(mutex);
    if (!integrated)
    {
        m_Error = true;
        m_ErrorText = error;
    }
    else if (m_Operation->GetResultBundle() != nullptr)
        m_HasBundle = true;
    m_Finished = true;
    m_Node.Unlink();
}

void AssetBundleWebStream::WaitUntilDone()
{
    for (;;)
    {
        {
            Mutex::AutoLock lock(Streams()->mutex);
            // Nothing will ever feed a stream without a load, nor one that failed.
            if (m_AllDataFed || m_Error || m_Operation == nullptr)
                break;
        }
        Thread::Sleep(0.001);
    }
    Finalize();
}

void AssetBundleWebStream::UpdateAll()
{
    StreamList* list = Streams();
    Mutex::AutoLock lock(list->mutex);
    ListNode<AssetBundleWebStream>* node = list->head.next;
    while (node != &list->head)
    {
        ListNode<AssetBundleWebStream>* next = node->next;
        node->owner->Finalize();
        node = next;
    }
}

size_t AssetBundleWebStream::GetListedCount()
{
    StreamList* list = Streams();
    Mutex::AutoLock lock(list->mutex);
    size_t count = 0;
    for (ListNode<AssetBundleWebStream>* node = list->head.next; node != &list->head; node = node->next)
        ++count;
    return count;
}

void UpdateAssetBundleWebStreams()
{
    AssetBundleWebStream::UpdateAll();
}
