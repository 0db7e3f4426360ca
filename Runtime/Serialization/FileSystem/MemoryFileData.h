// Shared, reference-counted byte stores behind memory files: one contiguous block, a table of
// fixed-size blocks, or a ring of blocks between one producer and one consumer.
#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Pools/ThreadSharedObject.h"
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Foundation/Threads/Semaphore.h"

class MemoryFileData : public ThreadSharedObject
{
public:
    explicit MemoryFileData(MemoryLabel label) : ThreadSharedObject(label) {}

    // All bytes as one contiguous range, locked until UnlockData; false (and null) when empty.
    virtual bool LockData(const uint8_t** data) = 0;
    virtual void UnlockData(const uint8_t* data) = 0;
    // Copies what lies between position and the end of the data; returns the bytes copied.
    virtual uint64_t ReadData(uint64_t position, uint64_t size, void* destination) = 0;
    virtual uint64_t WriteData(uint64_t position, uint64_t size, const void* source) = 0;
    virtual void SetDataLength(uint64_t length) = 0;
    virtual uint64_t GetDataLength() = 0;
};

// One block: either caller memory used in place (owned or not) or memory of its own.
class SingleBlockMemoryFileData : public MemoryFileData
{
public:
    // With bytes and a non-zero size the caller's bytes are used in place; takeOwnership makes
    // the store free them (under label). Without bytes, size is reserved capacity only.
    SingleBlockMemoryFileData(MemoryLabel label, void* bytes, uint64_t size, bool takeOwnership);
    ~SingleBlockMemoryFileData() override;

    bool LockData(const uint8_t** data) override;
    void UnlockData(const uint8_t* data) override;
    uint64_t ReadData(uint64_t position, uint64_t size, void* destination) override;
    uint64_t WriteData(uint64_t position, uint64_t size, const void* source) override;
    void SetDataLength(uint64_t length) override;
    uint64_t GetDataLength() override;

private:
    bool Grow(uint64_t capacity);

    MemoryLabel m_Label;
    uint8_t* m_Bytes = nullptr;
    uint64_t m_Length = 0;
    uint64_t m_Capacity = 0;
    bool m_Owned = true;
    Mutex m_Mutex;
};

// Fixed-size blocks allocated as they are written; a block never written reads as zeros.
class MultiBlocksMemoryFileData : public MemoryFileData
{
public:
    MultiBlocksMemoryFileData(MemoryLabel label, uint64_t blockSize);
    ~MultiBlocksMemoryFileData() override;

    bool LockData(const uint8_t** data) override;
    void UnlockData(const uint8_t* data) override;
    uint64_t ReadData(uint64_t position, uint64_t size, void* destination) override;
    uint64_t WriteData(uint64_t position, uint64_t size, const void* source) override;
    void SetDataLength(uint64_t length) override;
    uint64_t GetDataLength() override;

    // Blocks that hold memory (for tests of sparse writes).
    size_t GetAllocatedBlockCount();

private:
    MemoryLabel m_Label;
    uint64_t m_BlockSize;
    dynamic_array<uint8_t*> m_Blocks;
    uint64_t m_Length = 0;
    Mutex m_Mutex;
};

// Streaming store for one producer writing at the end and one consumer reading behind it;
// blocks the consumer has released are reused. While throttled, the producer waits once more
// than seven blocks are unread.
class RingBufferMemoryFileData : public MemoryFileData
{
public:
    RingBufferMemoryFileData(MemoryLabel label, uint64_t blockSize);
    ~RingBufferMemoryFileData() override;

    bool LockData(const uint8_t** data) override;
    void UnlockData(const uint8_t*) override {}
    // Never waits: returns what is available, possibly fewer bytes than asked.
    uint64_t ReadData(uint64_t position, uint64_t size, void* destination) override;
    // The producer must write at the current end.
    uint64_t WriteData(uint64_t position, uint64_t size, const void* source) override;
    void SetDataLength(uint64_t) override {}
    uint64_t GetDataLength() override;

    void SetThrottle(bool enable);
    // Bytes written and not yet released.
    uint64_t GetHeldLength();
    // The consumer has read everything before position: whole blocks before it are recycled.
    void ReleaseBefore(uint64_t position);

private:
    // A writable range at position (within one block), or null.
    uint8_t* GetWriteRange(uint64_t position, uint64_t* length);

    MemoryLabel m_Label;
    uint64_t m_Base = 0;
    dynamic_array<uint8_t*> m_Blocks;
    dynamic_array<uint8_t*> m_FreeBlocks;
    uint64_t m_Available = 0;
    uint64_t m_BlockSize;
    Mutex m_Mutex;
    std::atomic<bool> m_Closing{false};
    std::atomic<bool> m_Unthrottled{true};
    Semaphore m_Semaphore;
};
