#include "Runtime/GraphicsDevice/AsyncUploadManager.h"
#include <cstring>
#include <new>
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxTime.h"

namespace
{
AsyncUploadManager* g_Manager = nullptr;

uint32_t NextPowerOfTwo(uint32_t v)
{
    uint32_t p = 1;
    while (p < v && p != 0x80000000u)
        p <<= 1;
    return p;
}

LockFreeQueueNode* NewQueueNode()
{
    void* block = VEXEL_MALLOC(kMemGfxDevice, sizeof(LockFreeQueueNode));
    return block ? new (block) LockFreeQueueNode{} : nullptr;
}

AsyncUploadRecord* NewRecord()
{
    void* block = VEXEL_MALLOC(kMemGfxDevice, sizeof(AsyncUploadRecord));
    if (block == nullptr)
        return nullptr;
    AsyncUploadRecord* record = new (block) AsyncUploadRecord();
    record->completionCounter.store(1, std::memory_order_relaxed);
    return record;
}

void FreeRecord(AsyncUploadRecord* record)
{
    record->~AsyncUploadRecord();
    VEXEL_FREE(kMemGfxDevice, record);
}

void Drain(LockFreeStack& stack, bool records)
{
    while (LockFreeNode* node = stack.Pop())
    {
        if (records)
            FreeRecord(reinterpret_cast<AsyncUploadRecord*>(node));
        else
            VEXEL_FREE(kMemGfxDevice, node);
    }
}
}

UploadRingBuffer::UploadRingBuffer(uint32_t size)
    : m_Base(nullptr), m_Capacity(NextPowerOfTwo(size)), m_Read(0), m_Write(0), m_Wrapped(0), m_End(0)
{
    m_Base = static_cast<uint8_t*>(VEXEL_MALLOC_ALIGNED(kMemGfxDevice, m_Capacity, 16));
    if (m_Base == nullptr)
        m_Capacity = 0;
}

UploadRingBuffer::~UploadRingBuffer()
{
    if (m_Base != nullptr)
        VEXEL_FREE(kMemGfxDevice, m_Base);
}

uint8_t* UploadRingBuffer::Allocate(uint32_t n)
{
    const uint32_t w = m_Write.load(std::memory_order_relaxed);
    const uint32_t r = m_Read.load(std::memory_order_acquire);
    const uint32_t c = m_Capacity;
    uint32_t start = w;
    uint32_t space;
    if (m_Wrapped.load(std::memory_order_relaxed) != 0)
    {
        space = w < r ? r - w - 1 : 0;
    }
    else
    {
        space = c - w;
        const uint32_t before = r == w ? c : r;
        if (space < n && before >= n && w >= r)
        {
            m_End = w;
            start = 0;
            space = r == w ? c : r;
            m_Wrapped.store(1, std::memory_order_relaxed);
        }
    }
    if (space < n || m_Base == nullptr)
        return nullptr;
    m_Write.store(start + n, std::memory_order_release);
    return m_Base + start;
}

void UploadRingBuffer::Release(uint32_t n)
{
    uint32_t r = m_Read.load(std::memory_order_relaxed);
    const uint32_t w = m_Write.load(std::memory_order_acquire);
    if (m_Wrapped.load(std::memory_order_relaxed) == 0)
    {
        r += r < w ? std::min(n, w - r) : 0;
    }
    else if (w == 0 || r < m_End)
    {
        r += r <= m_End ? std::min(n, m_End - r) : 0;
    }
    else
    {
        r = 0;
        m_Wrapped.store(0, std::memory_order_relaxed);
        r += std::min(n, w);
    }
    m_Read.store(r, std::memory_order_release);
}

AsyncUploadManager::AsyncUploadManager(AsyncUploadReadFunction reader)
    : m_Reader(reader), m_Issued(0), m_Completed(0), m_Queued(0), m_RingSize(0), m_RequestedSize(0),
      m_ReadCheckIndex(0), m_IssueIndex(0), m_PeakSize(0), m_Waiting(nullptr), m_Ring(nullptr)
{
    m_Pending = VEXEL_NEW(LockFreeQueue, kMemGfxDevice, NewQueueNode());
    m_Ready = VEXEL_NEW(LockFreeQueue, kMemGfxDevice, NewQueueNode());
    for (int i = 0; i < kSlotCount; ++i)
    {
        m_NodePoolA.Push(&NewQueueNode()->link);
        m_NodePoolB.Push(&NewQueueNode()->link);
        m_RecordPool.Push(&NewRecord()->link);
    }
}

AsyncUploadManager::~AsyncUploadManager()
{
    auto drainQueue = [](LockFreeQueue* queue) {
        while (LockFreeQueueNode* node = queue->Dequeue())
            VEXEL_FREE(kMemGfxDevice, node);
        // The remaining dummy node.
        VEXEL_FREE(kMemGfxDevice, queue->GetTailNode());
        VEXEL_DELETE(queue, kMemGfxDevice);
    };
    drainQueue(m_Pending);
    drainQueue(m_Ready);
    if (m_Waiting != nullptr)
        VEXEL_FREE(kMemGfxDevice, m_Waiting);
    Drain(m_NodePoolA, false);
    Drain(m_NodePoolB, false);
    Drain(m_RecordPool, true);
    if (m_Ring != nullptr)
        VEXEL_DELETE(m_Ring, kMemGfxDevice);
}

LockFreeQueueNode* AsyncUploadManager::TakeNode(LockFreeStack& pool)
{
    if (LockFreeNode* node = pool.Pop())
        return reinterpret_cast<LockFreeQueueNode*>(node);
    return NewQueueNode();
}

AsyncUploadRecord* AsyncUploadManager::AcquireRecord()
{
    AsyncUploadRecord* record = reinterpret_cast<AsyncUploadRecord*>(m_RecordPool.Pop());
    if (record == nullptr)
        record = NewRecord();
    if (record != nullptr && record->completionCounter.load(std::memory_order_relaxed) == 0)
        record->completionCounter.store(1, std::memory_order_relaxed);
    return record;
}

int32_t AsyncUploadManager::QueueUpload(AsyncUploadRecord* record)
{
    if (record == nullptr)
        return 0;
    const int32_t fence = record->completionCounter.load(std::memory_order_relaxed);
    LockFreeQueueNode* node = TakeNode(m_NodePoolA);
    StoreNodeWord(&node->link, 0, reinterpret_cast<uintptr_t>(record));
    m_Pending->Enqueue(node);
    m_Queued.fetch_add(1, std::memory_order_acq_rel);
    return fence;
}

void AsyncUploadManager::FinishRecord(AsyncUploadRecord* record)
{
    if (m_Ring != nullptr && record->ringBytes != 0)
        m_Ring->Release(uint32_t(record->ringBytes));
    record->ringBytes = 0;
    ++m_Completed;
    int32_t next = record->completionCounter.load(std::memory_order_relaxed) + 1;
    if (next == 0)
        next = 1;  // a fence value is never 0
    record->conversionScheduled = false;
    record->completionCounter.store(next, std::memory_order_release);
    m_RecordPool.Push(&record->link);
}

void AsyncUploadManager::ExamineReads()
{
    for (int examined = 0; examined < kSlotCount; ++examined)
    {
        AsyncUploadReadSlot& slot = m_Slots[m_ReadCheckIndex];
        const int32_t status = slot.status.load(std::memory_order_acquire);
        if (status == 1 || status == 3)
            return;
        AsyncUploadRecord* record = slot.record;
        if (status == 0)
        {
            LockFreeQueueNode* node = TakeNode(m_NodePoolB);
            StoreNodeWord(&node->link, 0, reinterpret_cast<uintptr_t>(record));
            m_Ready->Enqueue(node);
        }
        else
        {
            if (record->conversionJob.HasGroup())
                SyncFence(record->conversionJob);
            ConsolePrintf("async texture load: failed to load %s from %s\n", record->name.c_str(), record->path.c_str());
            FinishRecord(record);
        }
        slot.record = nullptr;
        slot.status.store(3, std::memory_order_relaxed);
        m_ReadCheckIndex = (m_ReadCheckIndex + 1) % kSlotCount;
    }
}

bool AsyncUploadManager::Upload(GfxDevice& device, AsyncUploadRecord* r)
{
    const uint8_t* source = r->ownedData != nullptr ? r->ownedData : r->mainData;
    const bool hasMips = (r->settings & kAsyncUploadHasMipMaps) != 0;
    if ((r->settings & kAsyncUploadNeedsConversion) != 0)
        return false;  // CPU conversion needs the texture module's image services
    const int32_t dataSize = int32_t(r->imageSize * r->faceCount);
    switch (r->GetKind())
    {
        case 2:
        {
            bool ok = device.UploadTexture2D(r->primaryTexture, 2, source, dataSize, r->width, r->height, r->format,
                                             r->GetMipCount(), uint32_t(r->uploadFlags), r->GetImageVariant(), r->GetColorSpace());
            device.SetTextureParams(r->primaryTexture, 2, r->GetFilterMode(), r->GetWrapMode(), r->GetAnisotropy(), hasMips,
                                    r->GetColorSpace(), r->mipBias, 2);
            if ((r->settings & kAsyncUploadSecondTexture) != 0)
            {
                ok = device.UploadTexture2D(r->secondaryTexture, 2, source, dataSize, r->width, r->height, r->format,
                                            r->GetMipCount(), uint32_t(r->uploadFlags), r->GetImageVariant(), r->GetColorSpace()) && ok;
                device.SetTextureParams(r->secondaryTexture, 2, r->GetFilterMode(), r->GetWrapMode(), r->GetAnisotropy(),
                                        hasMips, r->GetColorSpace(), r->mipBias, 2);
            }
            return ok;
        }
        case 4:
        {
            bool ok = device.UploadTextureCube(r->primaryTexture, source, dataSize, int32_t(r->imageSize), r->width, r->format,
                                               r->GetMipCount(), uint32_t(r->uploadFlags), r->GetColorSpace());
            device.SetTextureParams(r->primaryTexture, 4, r->GetFilterMode(), r->GetWrapMode(), r->GetAnisotropy(), hasMips,
                                    r->GetColorSpace(), r->mipBias, 2);
            return ok;
        }
        default:
            return false;
    }
}

void AsyncUploadManager::SizeRing(int32_t bufferSizeMB)
{
    if (m_Issued != m_Completed)
        return;
    int32_t queued = m_Issued;
    if (m_Queued.compare_exchange_strong(queued, 0, std::memory_order_acq_rel))
    {
        if (m_Ring != nullptr)
            VEXEL_DELETE(m_Ring, kMemGfxDevice);
        m_Ring = nullptr;
        m_RingSize = m_RequestedSize = 0;
        m_Issued = m_Completed = 0;
        return;
    }
    const int64_t configured = int64_t(bufferSizeMB > 0 ? bufferSizeMB : 0) * 1048576;
    if (configured > m_RequestedSize)
        m_RequestedSize = int32_t(std::min<int64_t>(configured, 0x40000000));
    if (m_RequestedSize > m_RingSize)
    {
        if (m_Ring != nullptr)
            VEXEL_DELETE(m_Ring, kMemGfxDevice);
        m_RingSize = m_RequestedSize;
        if (m_RingSize > m_PeakSize)
            m_PeakSize = m_RingSize;
        m_Ring = VEXEL_NEW(UploadRingBuffer, kMemGfxDevice, uint32_t(m_RingSize));
    }
}

void AsyncUploadManager::StartReads()
{
    if (m_Ring == nullptr)
        return;
    LockFreeQueueNode* node = m_Waiting != nullptr ? m_Waiting : m_Pending->Dequeue();
    while (node != nullptr)
    {
        AsyncUploadReadSlot& slot = m_Slots[m_IssueIndex];
        if (slot.status.load(std::memory_order_acquire) != 3)
            break;
        AsyncUploadRecord* record = reinterpret_cast<AsyncUploadRecord*>(LoadNodeWord(&node->link, 0));
        const int64_t imageBytes = record->imageSize * record->faceCount;
        const int64_t needed = (imageBytes + 3) & ~int64_t(3);
        if (needed >= m_RingSize)
            m_RequestedSize = int32_t(std::min<int64_t>(std::max<int64_t>(m_RequestedSize, needed), 0x40000000));
        uint8_t* memory = needed <= 0x40000000 ? m_Ring->Allocate(uint32_t(needed)) : nullptr;
        if (memory == nullptr)
        {
            m_Waiting = node;
            return;
        }
        record->ringBytes = int32_t(needed);
        record->mainData = memory;
        slot.destination = memory;
        slot.size = uint64_t(imageBytes);
        slot.offset = record->fileOffset;
        slot.path = record->path.c_str();
        slot.record = record;
        slot.status.store(1, std::memory_order_release);
        ++m_Issued;
        m_NodePoolA.Push(&node->link);
        m_IssueIndex = (m_IssueIndex + 1) % kSlotCount;
        m_Waiting = nullptr;
        if (m_Reader != nullptr)
            m_Reader(slot);
        else
            slot.status.store(2, std::memory_order_release);
        node = m_Pending->Dequeue();
    }
    if (node != nullptr)
        m_Waiting = node;
}

void AsyncUploadManager::Update(GfxDevice* device, int32_t timeSliceMs, int32_t bufferSizeMB)
{
    const int64_t start = GetGfxTicks();
    ExamineReads();
    const double slice = double(timeSliceMs) / 1000.0;
    while (device != nullptr && GfxTicksToSeconds(GetGfxTicks() - start) < slice)
    {
        LockFreeQueueNode* node = m_Ready->Dequeue();
        if (node == nullptr)
            break;
        AsyncUploadRecord* record = reinterpret_cast<AsyncUploadRecord*>(LoadNodeWord(&node->link, 0));
        if (record->conversionJob.HasGroup())
            SyncFence(record->conversionJob);
        const bool ok = Upload(*device, record);
        if (record->ownedData != nullptr)
        {
            VEXEL_FREE(kMemTempJobAlloc, record->ownedData);
            record->ownedData = nullptr;
        }
        if (!ok)
            ErrorString("AsyncResourceUpload failed.");
        if (!record->name.empty())
            device->SetTextureName(record->primaryTexture, record->name.c_str());
        FinishRecord(record);
        m_NodePoolB.Push(&node->link);
    }
    SizeRing(bufferSizeMB);
    StartReads();
}

AsyncUploadManager* GetAsyncUploadManager() { return g_Manager; }

void SetAsyncUploadManagerReader(AsyncUploadReadFunction reader)
{
    if (g_Manager != nullptr)
        VEXEL_DELETE(g_Manager, kMemDefault);
    g_Manager = nullptr;
    if (reader != nullptr)
        g_Manager = VEXEL_NEW(AsyncUploadManager, kMemDefault, reader);
}
