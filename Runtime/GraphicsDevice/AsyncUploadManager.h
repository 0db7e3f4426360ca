// Uploads texture data from resource files without stalling the main thread: reads go into a
// shared ring buffer, and the device uploads are spread over frames in slices of time.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include "Runtime/Foundation/Concurrency/LockFreeQueue.h"
#include "Runtime/Foundation/Concurrency/LockFreeStack.h"
#include "Runtime/Foundation/Jobs/JobTypes.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

class GfxDevice;

enum AsyncUploadSettingsBits : uint32_t
{
    kAsyncUploadKindShift = 14,
    kAsyncUploadKindMask = 0xF,
    kAsyncUploadVariantShift = 18,
    kAsyncUploadNeedsConversion = 1u << 29,
    kAsyncUploadSecondTexture = 1u << 30,
    kAsyncUploadHasMipMaps = 1u << 31
};

struct AsyncUploadRecord
{
    LockFreeNode link;  // links the record into the free pool
    void* textureDescription;
    TextureHandle primaryTexture;
    TextureHandle secondaryTexture;
    int64_t imageSize;
    int32_t faceCount;
    int32_t width, height;
    int32_t uploadFlags;
    int32_t format;
    float mipBias;
    uint32_t settings;
    uint8_t* mainData;
    uint8_t* ownedData;
    uint32_t fileOffset;
    int32_t ringBytes;
    std::atomic<int32_t> completionCounter;
    JobSyncPoint conversionJob;
    std::string path;
    std::string name;
    bool conversionScheduled;

    int32_t GetMipCount() const { return int32_t(settings & 0xFF); }
    int32_t GetAnisotropy() const { return int32_t((settings >> 8) & 0x3F); }
    int32_t GetKind() const { return int32_t((settings >> kAsyncUploadKindShift) & kAsyncUploadKindMask); }
    int32_t GetImageVariant() const { return int32_t((settings >> kAsyncUploadVariantShift) & 0xF); }
    int32_t GetFilterMode() const { return int32_t((settings >> 22) & 0x7); }
    int32_t GetWrapMode() const { return int32_t((settings >> 25) & 0x3); }
    int32_t GetColorSpace() const { return int32_t((settings >> 27) & 0x3); }
};

// One read slot; status 0 done, 1 reading, 2 failed, 3 idle. The reader stores the status with
// release order after it wrote the destination.
struct AsyncUploadReadSlot
{
    std::atomic<int32_t> status{3};
    void* destination = nullptr;
    uint64_t size = 0;
    uint64_t offset = 0;
    const char* path = nullptr;
    AsyncUploadRecord* record = nullptr;
};

// Starts a read of slot.size bytes at slot.offset of slot.path into slot.destination.
typedef void (*AsyncUploadReadFunction)(AsyncUploadReadSlot& slot);

// The ring buffer the reads go into; allocations are released in allocation order.
class UploadRingBuffer
{
public:
    explicit UploadRingBuffer(uint32_t size);
    ~UploadRingBuffer();
    uint8_t* Allocate(uint32_t bytes);
    void Release(uint32_t bytes);
    uint32_t GetCapacity() const { return m_Capacity; }

private:
    uint8_t* m_Base;
    uint32_t m_Capacity;
    std::atomic<uint32_t> m_Read;
    std::atomic<uint32_t> m_Write;
    std::atomic<uint32_t> m_Wrapped;
    uint32_t m_End;
};

class AsyncUploadManager
{
public:
    enum { kSlotCount = 32 };

    explicit AsyncUploadManager(AsyncUploadReadFunction reader);
    ~AsyncUploadManager();

    AsyncUploadRecord* AcquireRecord();
    int32_t QueueUpload(AsyncUploadRecord* record);
    static bool IsUploadDone(const AsyncUploadRecord* record, int32_t fence)
    {
        return record->completionCounter.load(std::memory_order_acquire) != fence;
    }
    void Update(GfxDevice* device, int32_t timeSliceMs, int32_t bufferSizeMB);

    int32_t GetIssuedCount() const { return m_Issued; }
    int32_t GetCompletedCount() const { return m_Completed; }
    int32_t GetQueuedCount() const { return m_Queued.load(std::memory_order_relaxed); }
    int32_t GetRingSize() const { return m_RingSize; }
    int32_t GetPeakSize() const { return m_PeakSize; }
    const AsyncUploadReadSlot& GetSlot(int index) const { return m_Slots[index]; }
    AsyncUploadReadSlot& GetSlot(int index) { return m_Slots[index]; }

private:
    LockFreeQueueNode* TakeNode(LockFreeStack& pool);
    void FinishRecord(AsyncUploadRecord* record);
    bool Upload(GfxDevice& device, AsyncUploadRecord* record);
    void ExamineReads();
    void SizeRing(int32_t bufferSizeMB);
    void StartReads();

    AsyncUploadReadFunction m_Reader;
    int32_t m_Issued;
    int32_t m_Completed;
    std::atomic<int32_t> m_Queued;
    int32_t m_RingSize;
    int32_t m_RequestedSize;
    int32_t m_ReadCheckIndex;
    int32_t m_IssueIndex;
    int32_t m_PeakSize;
    LockFreeQueue* m_Pending;
    LockFreeQueue* m_Ready;
    LockFreeQueueNode* m_Waiting;
    AsyncUploadReadSlot m_Slots[kSlotCount];
    UploadRingBuffer* m_Ring;
    LockFreeStack m_NodePoolA;
    LockFreeStack m_NodePoolB;
    LockFreeStack m_RecordPool;
};

AsyncUploadManager* GetAsyncUploadManager();
// Brings the process-wide manager up with the read function, or down with null.
void SetAsyncUploadManagerReader(AsyncUploadReadFunction reader);
