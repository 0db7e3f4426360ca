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
class Object;

enum AsyncUploadSettingsBits : uint32_t
{
    kAsyncUploadKindShift = 14,
    kAsyncUploadKindMask = 0xF,
    kAsyncUploadVariantShift = 18,
    kAsyncUploadNeedsConversion = 1u << 29,
    kAsyncUploadSecondTexture = 1u << 30,
    kAsyncUploadHasMipMaps = 1u << 31
};

// Where the CPU conversion of an upload writes one image: the manager sets the data pointer
// inside the upload's ring allocation; the texture module fills the rest.
struct AsyncUploadConvertedImage
{
    uint8_t* data = nullptr;
    int64_t size = 0;  // bytes of every face and level
    int32_t width = 0, height = 0;
    int32_t format = 0;
    int32_t rowBytes = 0, rowCount = 0;  // of mip 0, for the ring amount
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
    AsyncUploadConvertedImage converted[2];
    uint32_t fileOffset;
    int32_t ringBytes;
    int64_t readSlack;  // zero bytes kept behind the main image for whole-block reads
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
    void* readerData = nullptr;  // the reader's own record of the read
};

// Starts a read of slot.size bytes at slot.offset of slot.path into slot.destination.
typedef void (*AsyncUploadReadFunction)(AsyncUploadReadSlot& slot);
// The status of a slot's read while it is reading, for readers that keep it elsewhere (0 done,
// 1 still reading, 2 failed); without one the reader stores it into the slot itself.
typedef int32_t (*AsyncUploadReadPollFunction)(AsyncUploadReadSlot& slot);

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

    explicit AsyncUploadManager(AsyncUploadReadFunction reader, AsyncUploadReadPollFunction poll = nullptr);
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
    AsyncUploadReadPollFunction m_Poll;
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
// Brings the process-wide manager up with the read function (and its poll, when the reader keeps
// the status elsewhere), or down with null.
void SetAsyncUploadManagerReader(AsyncUploadReadFunction reader, AsyncUploadReadPollFunction poll = nullptr);

// The CPU conversion of an upload (settings bit 29): every face and level of the main image into
// the first target (not for image variant 6) and into the second target. Runs on a job worker.
void ConvertAsyncUploadImages(AsyncUploadRecord& record);

// Uploads a 2D image through UploadTexture2D, skipping up to `masterTextureLimit` leading mip
// levels (never below 8 pixels on a side) and then every level larger than the device allows;
// when even the last level is too large, a 1 x 1 ARGB32 placeholder is uploaded instead.
bool UploadTexture2DWithLimits(GfxDevice& device, TextureHandle texture, const uint8_t* data, int64_t dataSize,
                               int32_t width, int32_t height, int32_t mipCount, int32_t format, uint32_t uploadFlags,
                               int32_t imageVariant, int32_t colorSpace, int32_t masterTextureLimit);
// The mip levels every texture upload skips (the texture quality's limit); 0 until one is installed.
typedef int32_t (*MasterTextureLimitQuery)();
void SetMasterTextureLimitQuery(MasterTextureLimitQuery query);

// How the texture module queues an object's own asynchronous upload: false (record null, fence 0)
// for an object that has none.
typedef bool (*AsyncTextureUploadFunction)(Object& object, AsyncUploadRecord*& record, int32_t& fence);
void SetAsyncTextureUploadFunction(AsyncTextureUploadFunction function);
// Asks a loaded object to queue its upload; the record and fence value to wait on, or null and 0
// when the object is no texture with an asynchronous upload (or no texture module is installed).
bool UploadTextureAsync(Object& object, AsyncUploadRecord*& record, int32_t& fence);
