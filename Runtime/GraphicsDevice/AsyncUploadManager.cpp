#include "Runtime/GraphicsDevice/AsyncUploadManager.h"
#include <cstring>
#include <new>
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxTime.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureDecompression.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
AsyncUploadManager* g_Manager = nullptr;
MasterTextureLimitQuery g_MasterTextureLimit = nullptr;
AsyncTextureUploadFunction g_TextureUpload = nullptr;


// Bytes of every face and level of a conversion target, from its own description: the ring
// holds the converted images whole, not only their first level.
int64_t ConvertedBytes(const AsyncUploadConvertedImage& target, int32_t faces, int32_t mipCount)
{
    if (target.width <= 0 || target.height <= 0 || mipCount < 1 || mipCount > 32)
        return 0;
    return CalculateMipChainSize(target.width, target.height, target.format, mipCount) * faces;
}

// One level of the main image into a target level: compressed sources through the decoder into
// RGBA32 (dimensions rounded up to whole blocks), then blitted into the target's format.
bool ConvertLevel(int32_t format, const uint8_t* source, int64_t available, int32_t w, int32_t h,
                  const AsyncUploadConvertedImage& target, uint8_t* destination)
{
    ImageReference to(w, h, GetRowBytesFromWidthAndFormat(w, target.format), target.format, destination);
    if (!IsCompressedTextureFormat(format) && !IsASTCFormat(format))
        return to.BlitImage(ImageReference(w, h, GetRowBytesFromWidthAndFormat(w, format), format,
                                           const_cast<uint8_t*>(source)), 0);
    const int32_t edge = GetMinimumBlockDimension(format) > 4 ? GetMinimumBlockDimension(format) : 4;
    const int32_t bw = (w + edge - 1) / edge * edge, bh = (h + edge - 1) / edge * edge;
    uint8_t* rgba = static_cast<uint8_t*>(VEXEL_MALLOC(kMemTempJobAlloc, size_t(bw) * size_t(bh) * 4));
    if (rgba == nullptr)
        return false;
    bool ok = DecompressTextureForUpload(format, w, h, source, available, bw, bh, rgba);
    if (ok)
        ok = to.BlitImage(ImageReference(w, h, bw * 4, kTexFormatRGBA32, rgba), 0);
    VEXEL_FREE(kMemTempJobAlloc, rgba);
    return ok;
}

void ConversionJob(void* userData) { ConvertAsyncUploadImages(*static_cast<AsyncUploadRecord*>(userData)); }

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

AsyncUploadManager::AsyncUploadManager(AsyncUploadReadFunction reader, AsyncUploadReadPollFunction poll)
    : m_Reader(reader), m_Poll(poll), m_Issued(0), m_Completed(0), m_Queued(0), m_RingSize(0), m_RequestedSize(0),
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
    record->conversionJob = JobSyncPoint();
    record->completionCounter.store(next, std::memory_order_release);
    m_RecordPool.Push(&record->link);
}

void AsyncUploadManager::ExamineReads()
{
    for (int examined = 0; examined < kSlotCount; ++examined)
    {
        AsyncUploadReadSlot& slot = m_Slots[m_ReadCheckIndex];
        int32_t status = slot.status.load(std::memory_order_acquire);
        if (status == 1 && m_Poll != nullptr)
            status = m_Poll(slot);
        if (status == 1 || status == 3)
            return;
        AsyncUploadRecord* record = slot.record;
        if (status == 0 && (record->settings & kAsyncUploadNeedsConversion) != 0)
        {
            if (!record->conversionScheduled)
            {
                record->conversionScheduled = true;
                if (GetJobWorkerCount() == 0)
                    ConvertAsyncUploadImages(*record);
                else
                    ScheduleJob(record->conversionJob, &ConversionJob, record);
            }
            // Looked at again next step until the conversion has finished.
            if (record->conversionJob.HasGroup() && !IsFenceDone(record->conversionJob))
                return;
        }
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
            ConsolePrintf("async texture load: failed to load %s from %s\n", EscapeForLog(record->name).c_str(), PathForLog(record->path).c_str());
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
    const bool converted = (r->settings & kAsyncUploadNeedsConversion) != 0;
    const int32_t dataSize = int32_t(r->imageSize * r->faceCount);
    const int32_t limit = g_MasterTextureLimit != nullptr ? g_MasterTextureLimit() : 0;
    // One 2D upload of an image (the file's or a conversion target) with its parameters.
    auto upload2D = [&](TextureHandle texture, const uint8_t* data, int64_t size, int32_t width, int32_t height,
                        int32_t format) {
        const bool ok = UploadTexture2DWithLimits(device, texture, data, size, width, height, r->GetMipCount(), format,
                                                  uint32_t(r->uploadFlags), r->GetImageVariant(), r->GetColorSpace(), limit);
        device.SetTextureParams(texture, 2, r->GetFilterMode(), r->GetWrapMode(), r->GetAnisotropy(), hasMips,
                                r->GetColorSpace(), r->mipBias, 2);
        return ok;
    };
    auto uploadTarget = [&](TextureHandle texture, const AsyncUploadConvertedImage& t) {
        return upload2D(texture, t.data, t.size, t.width, t.height, t.format);
    };
    switch (r->GetKind())
    {
        case 2:
        {
            const bool second = (r->settings & kAsyncUploadSecondTexture) != 0;
            if (converted)
            {
                if (r->GetImageVariant() == 6)
                    return uploadTarget(r->primaryTexture, r->converted[1]);
                bool ok = uploadTarget(r->primaryTexture, r->converted[0]);
                if (second)
                    ok = uploadTarget(r->secondaryTexture, r->converted[1]) && ok;
                return ok;
            }
            bool ok = upload2D(r->primaryTexture, source, dataSize, r->width, r->height, r->format);
            if (second)
                ok = upload2D(r->secondaryTexture, source, dataSize, r->width, r->height, r->format) && ok;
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
        const bool converts = (record->settings & kAsyncUploadNeedsConversion) != 0;
        int64_t convertedBytes[2] = {0, 0};
        if (converts)
            for (int t = 0; t < 2; ++t)
            {
                // Each target keeps its format's spare bytes behind its images.
                const int64_t bytes = ConvertedBytes(record->converted[t], record->faceCount, record->GetMipCount());
                convertedBytes[t] = bytes != 0 ? (bytes + GetTextureFormatExtraSize(record->converted[t].format) + 3) & ~int64_t(3) : 0;
            }
        // The format's spare bytes and the whole-block slack of the last level stay behind the data.
        record->readSlack = CalculateMipChainReadSlack(record->width, record->height, record->format, record->GetMipCount());
        const int64_t mainBytes = imageBytes + GetTextureFormatExtraSize(record->format) + record->readSlack;
        const int64_t needed = ((mainBytes + 3) & ~int64_t(3)) + convertedBytes[0] + convertedBytes[1];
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
        std::memset(memory + imageBytes, 0, size_t(mainBytes - imageBytes));
        if (converts)
        {
            // The conversion targets follow the main image inside the same allocation.
            uint8_t* behind = memory + ((mainBytes + 3) & ~int64_t(3));
            for (int t = 0; t < 2; ++t)
            {
                record->converted[t].data = convertedBytes[t] != 0 ? behind : nullptr;
                record->converted[t].size = ConvertedBytes(record->converted[t], record->faceCount, record->GetMipCount());
                behind += convertedBytes[t];
            }
        }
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

void SetAsyncUploadManagerReader(AsyncUploadReadFunction reader, AsyncUploadReadPollFunction poll)
{
    if (g_Manager != nullptr)
        VEXEL_DELETE(g_Manager, kMemDefault);
    g_Manager = nullptr;
    if (reader != nullptr)
        g_Manager = VEXEL_NEW(AsyncUploadManager, kMemDefault, reader, poll);
}

void SetMasterTextureLimitQuery(MasterTextureLimitQuery query) { g_MasterTextureLimit = query; }

void SetAsyncTextureUploadFunction(AsyncTextureUploadFunction function) { g_TextureUpload = function; }

bool UploadTextureAsync(Object& object, AsyncUploadRecord*& record, int32_t& fence)
{
    record = nullptr;
    fence = 0;
    return g_TextureUpload != nullptr && g_TextureUpload(object, record, fence);
}

void ConvertAsyncUploadImages(AsyncUploadRecord& r)
{
    const int32_t mips = r.GetMipCount() < 1 ? 1 : r.GetMipCount();
    for (int t = r.GetImageVariant() == 6 ? 1 : 0; t < 2; ++t)
    {
        const AsyncUploadConvertedImage& target = r.converted[t];
        if (target.data == nullptr)
            continue;
        const int64_t targetFace = target.size / (r.faceCount > 0 ? r.faceCount : 1);
        for (int32_t face = 0; face < r.faceCount; ++face)
        {
            int64_t from = int64_t(face) * r.imageSize, to = int64_t(face) * targetFace;
            for (int32_t m = 0; m < mips; ++m)
            {
                const int32_t w = MipLevelSize(r.width, m), h = MipLevelSize(r.height, m);
                const int64_t sourceBytes = CalculateImageSize(w, h, r.format);
                const int64_t targetBytes = CalculateImageSize(MipLevelSize(target.width, m), MipLevelSize(target.height, m), target.format);
                if (from + sourceBytes > int64_t(face + 1) * r.imageSize || to + targetBytes > target.size)
                    break;  // the data holds no more levels
                // The decoders read whole blocks: the level's data reaches up to the ring's slack.
                ConvertLevel(r.format, r.mainData + from, int64_t(face + 1) * r.imageSize - from + r.readSlack, w, h,
                             target, target.data + to);
                from += sourceBytes;
                to += targetBytes;
            }
        }
    }
}

bool UploadTexture2DWithLimits(GfxDevice& device, TextureHandle texture, const uint8_t* data, int64_t dataSize,
                               int32_t width, int32_t height, int32_t mipCount, int32_t format, uint32_t uploadFlags,
                               int32_t imageVariant, int32_t colorSpace, int32_t masterTextureLimit)
{
    const int32_t maxSize = GetGraphicsCaps().maxTextureSize;
    int32_t skip = 0;
    // The master limit never takes a side below 8 pixels, nor the last level away.
    while (skip < masterTextureLimit && skip + 1 < mipCount && MipLevelSize(width, skip + 1) >= 8 &&
           MipLevelSize(height, skip + 1) >= 8)
        ++skip;
    while (skip + 1 < mipCount && (MipLevelSize(width, skip) > maxSize || MipLevelSize(height, skip) > maxSize))
        ++skip;
    if (MipLevelSize(width, skip) > maxSize || MipLevelSize(height, skip) > maxSize)
    {
        const uint8_t placeholder[4] = {0xFF, 0x80, 0x80, 0xFF};
        device.UploadTexture2D(texture, 2, placeholder, 4, 1, 1, kTexFormatARGB32, 1, uploadFlags, imageVariant, colorSpace);
        return true;
    }
    int64_t offset = 0;
    for (int32_t m = 0; m < skip; ++m)
        offset += CalculateImageSize(MipLevelSize(width, m), MipLevelSize(height, m), format);
    if (data != nullptr && offset > dataSize)
        return false;
    return device.UploadTexture2D(texture, 2, data != nullptr ? data + offset : nullptr, int32_t(dataSize - offset),
                                  MipLevelSize(width, skip), MipLevelSize(height, skip), format, mipCount - skip, uploadFlags,
                                  imageVariant, colorSpace);
}
