#include "Runtime/Foundation/Concurrency/CommandStreamBuffer.h"
#include "Platform/Darwin/MachTime.h"
#include "Runtime/Foundation/Concurrency/CpuPause.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Threads/Semaphore.h"
#include <algorithm>

namespace
{
// A position is published between two full barriers, and its store releases the bytes
// before it to the side that acquires it.
void Publish(std::atomic<uint32_t>& published, uint32_t position)
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    published.store(position, std::memory_order_seq_cst);
    std::atomic_thread_fence(std::memory_order_seq_cst);
}
}

CommandStreamBuffer::CommandStreamBuffer() = default;

CommandStreamBuffer::CommandStreamBuffer(Mode mode, uint32_t size)
{
    m_Mode = mode;
    if (size != 0)
    {
        m_Buffer = VEXEL_MALLOC_ALIGNED(kMemUtility, size, 64);
        if (m_Buffer != nullptr)
            m_Size = size;
    }
    ResetPositions();
    m_Writer.limit = m_Size;
    if (mode == kModeThreaded)
    {
        m_WriterWakeSemaphore = new Semaphore();
        m_ReaderWakeSemaphore = new Semaphore();
    }
}

CommandStreamBuffer::~CommandStreamBuffer()
{
    Release();
}

void CommandStreamBuffer::ResetPositions()
{
    m_ReaderPublished.position.store(0, std::memory_order_relaxed);
    m_WriterPublished.position.store(0, std::memory_order_relaxed);
    m_Reader = SideState();
    m_Writer = SideState();
}

void CommandStreamBuffer::CreateReadOnly(const void* data, uint32_t size)
{
    Release();
    m_Mode = kModeReadOnly;
    m_Buffer = const_cast<void*>(data);
    m_Size = size;
    ResetPositions();
    m_Reader.limit = size;
    m_WriterPublished.position.store(size, std::memory_order_relaxed);
}

void CommandStreamBuffer::ResetWriter()
{
    m_Reader = SideState();
    m_Writer.offset = 0;
    m_Writer.base = 0;
    m_Writer.limit = m_Size;
}

void CommandStreamBuffer::Release()
{
    if (m_Buffer != nullptr)
    {
        if (m_Mode != kModeReadOnly)
            VEXEL_FREE(kMemUtility, m_Buffer);
    }
    // The semaphores exist exactly in threaded mode, even when the buffer could not be had.
    delete m_WriterWakeSemaphore;
    delete m_ReaderWakeSemaphore;
    m_WriterWakeSemaphore = nullptr;
    m_ReaderWakeSemaphore = nullptr;
    m_Mode = kModeReadOnly;
    m_Buffer = nullptr;
    m_Size = 0;
    m_GrowthMinimum = 8192;
    m_SpinCount = 10000;
    m_WriterSleeping.store(0, std::memory_order_relaxed);
    m_ReaderSleeping.store(0, std::memory_order_relaxed);
    m_ReaderSleepSeconds = 0.0;
    m_WriterSleepSeconds = 0.0;
    m_ReaderSleeps.store(0, std::memory_order_relaxed);
    m_WriterSleeps.store(0, std::memory_order_relaxed);
    ResetPositions();
}

uint32_t CommandStreamBuffer::GetCurrentSize() const
{
    return m_Mode == kModeGrowable ? m_Writer.offset : m_Size;
}

// Positions are absolute and wrap modulo 2^32: only their 32-bit differences are compared.
uint32_t CommandStreamBuffer::ComputeWriteLimit(uint32_t readerPosition) const
{
    const int64_t room = int64_t(m_Size) + int32_t(readerPosition - m_Writer.base);
    return uint32_t(std::clamp<int64_t>(room, 0, m_Size));
}

uint32_t CommandStreamBuffer::ComputeReadLimit(uint32_t writerPosition) const
{
    const int64_t present = int32_t(writerPosition - m_Reader.base);
    return uint32_t(std::clamp<int64_t>(present, 0, m_Size));
}

void CommandStreamBuffer::WakeWriter()
{
    int32_t expected = 1;
    if (m_WriterSleeping.compare_exchange_strong(expected, 0, std::memory_order_acq_rel))
        m_WriterWakeSemaphore->Signal();
}

void CommandStreamBuffer::WakeReader()
{
    int32_t expected = 1;
    if (m_ReaderSleeping.compare_exchange_strong(expected, 0, std::memory_order_acq_rel))
        m_ReaderWakeSemaphore->Signal();
}

void CommandStreamBuffer::SubmitWrites()
{
    Publish(m_WriterPublished.position, m_Writer.base + m_Writer.offset);
    if (m_Mode == kModeThreaded)
        WakeReader();
}

void CommandStreamBuffer::ReleaseReads()
{
    Publish(m_ReaderPublished.position, m_Reader.base + m_Reader.offset);
    if (m_Mode == kModeThreaded)
        WakeWriter();
}

void CommandStreamBuffer::HandleWriteOverflow(uint32_t& start, uint32_t& end)
{
    if (m_Mode == kModeGrowable)
    {
        const uint32_t growth = std::max<uint32_t>(end - start, uint32_t(m_GrowthMinimum));
        const uint32_t newSize = std::max(m_Size + growth, end);
        void* grown = VEXEL_MALLOC_ALIGNED(kMemUtility, newSize, 64);
        if (grown != nullptr && m_Buffer != nullptr)
            memcpy(grown, m_Buffer, m_Writer.offset);
        VEXEL_FREE(kMemUtility, m_Buffer);
        m_Buffer = grown;
        m_Size = newSize;
        m_Writer.limit = newSize;
        return;
    }
    if (m_Mode != kModeThreaded)
        return;  // a read-only view has nothing to write into

    if (end > m_Size)
    {
        end -= start;
        start = 0;
        m_Writer.offset = 0;
        m_Writer.base += m_Size;
    }
    uint32_t seen = m_ReaderPublished.position.load(std::memory_order_acquire);
    m_Writer.limit = ComputeWriteLimit(seen);
    int32_t checks = 0;
    while (end > m_Writer.limit)
    {
        if (checks < m_SpinCount)
        {
            ++checks;
        }
        else
        {
            m_WriterSleeping.fetch_add(1, std::memory_order_seq_cst);
            std::atomic_thread_fence(std::memory_order_seq_cst);
            // Either the reader sees the flag and signals, or this side sees that the reader
            // moved and cancels its own sleep: a wake-up is never lost.
            if (m_ReaderPublished.position.load(std::memory_order_seq_cst) != seen)
                WakeWriter();
            WakeReader();
            if (m_WriterWaitCallback != nullptr)
                m_WriterWaitCallback(true);
            m_WriterSleeps.fetch_add(1, std::memory_order_relaxed);
            const uint64_t before = mach_absolute_time();
            m_WriterWakeSemaphore->WaitForSignal();
            m_WriterSleepSeconds += float(MachTimeTicksToSeconds(mach_absolute_time() - before));
            if (m_WriterWaitCallback != nullptr)
                m_WriterWaitCallback(false);
        }
        seen = m_ReaderPublished.position.load(std::memory_order_acquire);
        m_Writer.limit = ComputeWriteLimit(seen);
    }
}

bool CommandStreamBuffer::HandleReadOverflow(uint32_t& start, uint32_t& end)
{
    if (end > m_Size)
    {
        end -= start;
        start = 0;
        m_Reader.offset = 0;
        m_Reader.base += m_Size;
    }
    uint32_t seen = m_WriterPublished.position.load(std::memory_order_acquire);
    m_Reader.limit = ComputeReadLimit(seen);
    int32_t checks = 0;
    while (end > m_Reader.limit)
    {
        if (m_Mode != kModeThreaded)
        {
            // Nothing more will come into a view or a recording: the item is not there.
            ErrorString("CommandStreamBuffer: read past the end of the stream");
            return false;
        }
        if (m_ReaderIdleCallback != nullptr)
        {
            if (m_ReaderIdleCallback())
                checks = 0;
            else
                CpuPause();
        }
        if (checks < m_SpinCount)
        {
            ++checks;
        }
        else
        {
            m_ReaderSleeping.fetch_add(1, std::memory_order_seq_cst);
            std::atomic_thread_fence(std::memory_order_seq_cst);
            if (m_WriterPublished.position.load(std::memory_order_seq_cst) != seen)
                WakeReader();
            WakeWriter();
            if (m_ReaderWaitCallback != nullptr)
                m_ReaderWaitCallback(true);
            m_ReaderSleeps.fetch_add(1, std::memory_order_relaxed);
            const uint64_t before = mach_absolute_time();
            m_ReaderWakeSemaphore->WaitForSignal();
            m_ReaderSleepSeconds += float(MachTimeTicksToSeconds(mach_absolute_time() - before));
            if (m_ReaderWaitCallback != nullptr)
                m_ReaderWaitCallback(false);
        }
        seen = m_WriterPublished.position.load(std::memory_order_acquire);
        m_Reader.limit = ComputeReadLimit(seen);
    }
    return true;
}

void CommandStreamBuffer::WriteStreamingData(const void* data, uint32_t size, uint32_t alignment, uint32_t chunkSize)
{
    WriteValue<uint32_t>(size);
    const uint32_t rounding = std::max<uint32_t>(alignment, 4);
    for (uint32_t offset = 0; offset < size; offset += chunkSize)
    {
        const uint32_t n = std::min(chunkSize, size - offset);
        const uint32_t rounded = (n + rounding - 1) / rounding * rounding;
        void* chunk = GetWriteDataPointer(rounded, alignment);
        memcpy(chunk, static_cast<const uint8_t*>(data) + offset, n);
        WriteValue<uint32_t>(kStreamingMarker);
        SubmitWrites();
    }
    SubmitWrites();
}

bool CommandStreamBuffer::ReadStreamingData(void* destination, uint32_t size, uint32_t alignment, uint32_t chunkSize)
{
    if (GetReadDataPointer(4, 4) == nullptr)
        return false;
    const uint32_t rounding = std::max<uint32_t>(alignment, 4);
    for (uint32_t offset = 0; offset < size; offset += chunkSize)
    {
        const uint32_t n = std::min(chunkSize, size - offset);
        const uint32_t rounded = (n + rounding - 1) / rounding * rounding;
        const void* chunk = GetReadDataPointer(rounded, alignment);
        if (chunk == nullptr)
            return false;
        if (destination != nullptr)
            memcpy(static_cast<uint8_t*>(destination) + offset, chunk, n);
        if (GetReadDataPointer(4, 4) == nullptr)
            return false;
        ReleaseReads();
    }
    return true;
}
