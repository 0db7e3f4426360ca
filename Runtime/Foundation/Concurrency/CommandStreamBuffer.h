// CommandStreamBuffer: a byte stream from exactly one writer thread to exactly one reader
// thread without locks. As a ring (mode 0) each side spins and then sleeps when the ring is
// full or empty and wakes the other only when that one declared that it sleeps; the same type
// is a growable single-threaded recording buffer (mode 2) and a read-only view (mode 1).
//
// Items are written and read in the same sequence of sizes and alignments; every item is
// padded to 4 bytes, and an item that does not fit before the end of the ring starts the next
// pass at offset 0 on both sides. An item larger than the ring never fits: callers keep items
// to GetHalfSize() and stream larger blocks with WriteStreamingData.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Foundation/Logging/Assert.h"

class Semaphore;

class CommandStreamBuffer
{
public:
    enum Mode : int32_t
    {
        kModeThreaded = 0,
        kModeReadOnly = 1,
        kModeGrowable = 2
    };

    typedef void (*WaitCallback)(bool beforeSleep);
    typedef bool (*IdleCallback)();

    CommandStreamBuffer();
    CommandStreamBuffer(Mode mode, uint32_t size);
    ~CommandStreamBuffer();
    CommandStreamBuffer(const CommandStreamBuffer&) = delete;
    CommandStreamBuffer& operator=(const CommandStreamBuffer&) = delete;

    // A view on memory owned elsewhere; reading it never waits.
    void CreateReadOnly(const void* data, uint32_t size);
    // Restarts a growable recording from the beginning.
    void ResetWriter();
    // Frees what the stream owns and returns it to the default (read-only, empty) state.
    void Release();

    Mode GetMode() const { return m_Mode; }
    // Bytes recorded in growable mode, else the buffer size.
    uint32_t GetCurrentSize() const;
    uint32_t GetHalfSize() const { return m_Size / 2; }
    void* GetBuffer() const { return m_Buffer; }

    // Room for an item of `size` bytes (padded to 4), aligned when alignment is above 4.
    void* GetWriteDataPointer(uint32_t size, uint32_t alignment)
    {
        uint32_t start = AlignPosition(m_Writer.offset, alignment);
        uint32_t end = start + PadSize(size);
        if (end > m_Writer.limit)
            HandleWriteOverflow(start, end);
        // A read-only view has no room to write: the item would land in memory owned elsewhere.
        VEXEL_ASSERT(end <= m_Writer.limit);
        m_Writer.offset = end;
        return static_cast<uint8_t*>(m_Buffer) + start;
    }
    // Null (after an error log) when a view or recording ends before the item.
    const void* GetReadDataPointer(uint32_t size, uint32_t alignment)
    {
        uint32_t start = AlignPosition(m_Reader.offset, alignment);
        uint32_t end = start + PadSize(size);
        if (end > m_Reader.limit && !HandleReadOverflow(start, end))
            return nullptr;
        m_Reader.offset = end;
        return static_cast<const uint8_t*>(m_Buffer) + start;
    }

    template<class T> void WriteValue(const T& value)
    {
        memcpy(GetWriteDataPointer(sizeof(T), alignof(T)), &value, sizeof(T));
    }
    // A value-initialised T when the stream ends before it.
    template<class T> T ReadValue()
    {
        T value{};
        if (const void* data = GetReadDataPointer(sizeof(T), alignof(T)))
            memcpy(&value, data, sizeof(T));
        return value;
    }

    // Publishes what was written and wakes the reader if it sleeps.
    void SubmitWrites();
    // Publishes what was read and wakes the writer if it sleeps.
    void ReleaseReads();

    // A block of any size moved through the ring in chunks: its size, then per chunk the bytes
    // (padded) and the marker 1234, each chunk submitted on its own.
    void WriteStreamingData(const void* data, uint32_t size, uint32_t alignment = 4, uint32_t chunkSize = 4096);
    // Reads a block written by WriteStreamingData; destination may be null to skip it. False
    // when a view ends inside the block.
    bool ReadStreamingData(void* destination, uint32_t size, uint32_t alignment = 4, uint32_t chunkSize = 4096);

    void SetReaderWaitCallback(WaitCallback callback) { m_ReaderWaitCallback = callback; }
    void SetWriterWaitCallback(WaitCallback callback) { m_WriterWaitCallback = callback; }
    // Called while the reader waits for data: true means it did work, so keep re-checking.
    void SetReaderIdleCallback(IdleCallback callback) { m_ReaderIdleCallback = callback; }
    void SetSpinCount(int32_t spinCount) { m_SpinCount = spinCount; }

    // Seconds each side spent asleep; read them once the other side has stopped.
    double GetReaderSleepSeconds() const { return m_ReaderSleepSeconds; }
    double GetWriterSleepSeconds() const { return m_WriterSleepSeconds; }
    // How often each side went to sleep, readable from either thread at any time.
    uint32_t GetReaderSleepCount() const { return m_ReaderSleeps.load(std::memory_order_relaxed); }
    uint32_t GetWriterSleepCount() const { return m_WriterSleeps.load(std::memory_order_relaxed); }

    static constexpr uint32_t kStreamingMarker = 1234;

private:
    struct alignas(64) PublishedPosition
    {
        std::atomic<uint32_t> position{0};
    };
    struct alignas(64) SideState
    {
        uint32_t offset = 0;  // current offset in the buffer
        uint32_t limit = 0;   // up to here the side may go without looking at the other
        uint32_t base = 0;    // absolute position of offset 0 in the current pass
    };

    static uint32_t PadSize(uint32_t size) { return (size + 3) & ~3u; }
    static uint32_t AlignPosition(uint32_t offset, uint32_t alignment)
    {
        return alignment <= 4 ? offset : (offset + alignment - 1) & ~(alignment - 1);
    }

    void HandleWriteOverflow(uint32_t& start, uint32_t& end);
    bool HandleReadOverflow(uint32_t& start, uint32_t& end);
    uint32_t ComputeWriteLimit(uint32_t readerPosition) const;
    uint32_t ComputeReadLimit(uint32_t writerPosition) const;
    void WakeWriter();
    void WakeReader();
    void ResetPositions();

    Mode m_Mode = kModeReadOnly;
    void* m_Buffer = nullptr;
    uint32_t m_Size = 0;
    int32_t m_GrowthMinimum = 8192;
    int32_t m_SpinCount = 10000;
    Semaphore* m_WriterWakeSemaphore = nullptr;
    Semaphore* m_ReaderWakeSemaphore = nullptr;
    std::atomic<int32_t> m_WriterSleeping{0};
    std::atomic<int32_t> m_ReaderSleeping{0};
    double m_ReaderSleepSeconds = 0.0;
    double m_WriterSleepSeconds = 0.0;
    std::atomic<uint32_t> m_ReaderSleeps{0};
    std::atomic<uint32_t> m_WriterSleeps{0};

    PublishedPosition m_ReaderPublished;
    PublishedPosition m_WriterPublished;
    SideState m_Reader;
    SideState m_Writer;

    WaitCallback m_ReaderWaitCallback = nullptr;
    WaitCallback m_WriterWaitCallback = nullptr;
    IdleCallback m_ReaderIdleCallback = nullptr;
};
