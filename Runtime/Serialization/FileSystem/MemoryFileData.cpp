#include "Runtime/Serialization/FileSystem/MemoryFileData.h"
#include <cstring>
#include "Runtime/Foundation/Memory/MemoryManager.h"

namespace
{
uint8_t* AllocateBlock(MemoryLabel label, uint64_t size)
{
    return static_cast<uint8_t*>(VEXEL_MALLOC_ALIGNED(label, size_t(size), 16));
}
}

// ---------------------------------------------------------------------------------------------
SingleBlockMemoryFileData::SingleBlockMemoryFileData(MemoryLabel label, void* bytes, uint64_t size, bool takeOwnership)
    : MemoryFileData(label), m_Label(label)
{
    if (bytes != nullptr && size != 0)
    {
        m_Bytes = static_cast<uint8_t*>(bytes);
        m_Length = size;
        m_Capacity = size;
        m_Owned = takeOwnership;
    }
    else if (size != 0)
    {
        Grow(size);
    }
}

SingleBlockMemoryFileData::~SingleBlockMemoryFileData()
{
    if (m_Owned && m_Bytes != nullptr)
        VEXEL_FREE(m_Label, m_Bytes);
}

bool SingleBlockMemoryFileData::Grow(uint64_t capacity)
{
    uint8_t* bytes = AllocateBlock(m_Label, capacity);
    if (bytes == nullptr)
        return false;
    if (m_Length != 0)
        std::memcpy(bytes, m_Bytes, size_t(m_Length));
    if (m_Owned && m_Bytes != nullptr)
        VEXEL_FREE(m_Label, m_Bytes);
    m_Bytes = bytes;
    m_Capacity = capacity;
    m_Owned = true;
    return true;
}

bool SingleBlockMemoryFileData::LockData(const uint8_t** data)
{
    m_Mutex.Lock();
    *data = m_Length != 0 ? m_Bytes : nullptr;
    return *data != nullptr;
}

void SingleBlockMemoryFileData::UnlockData(const uint8_t*) { m_Mutex.Unlock(); }

uint64_t SingleBlockMemoryFileData::ReadData(uint64_t position, uint64_t size, void* destination)
{
    Mutex::AutoLock lock(m_Mutex);
    if (position >= m_Length)
        return 0;
    const uint64_t count = size < m_Length - position ? size : m_Length - position;
    std::memcpy(destination, m_Bytes + position, size_t(count));
    return count;
}

uint64_t SingleBlockMemoryFileData::WriteData(uint64_t position, uint64_t size, const void* source)
{
    Mutex::AutoLock lock(m_Mutex);
    if (size == 0)
        return 0;
    if (position > UINT64_MAX - size)
        return 0;
    uint64_t end = position + size;
    if (!m_Owned)
    {
        // Caller memory is never written beyond the size it was given.
        if (position >= m_Capacity)
            return 0;
        if (end > m_Capacity)
            end = m_Capacity;
    }
    else if (end > m_Capacity)
    {
        const uint64_t doubled = m_Capacity * 2;
        if (!Grow(doubled > end ? doubled : end))
            return 0;
    }
    // Bytes between the old end and a write past it are zeros, not stale memory.
    if (position > m_Length)
        std::memset(m_Bytes + m_Length, 0, size_t(position - m_Length));
    std::memcpy(m_Bytes + position, source, size_t(end - position));
    if (end > m_Length)
        m_Length = end;
    return end - position;
}

void SingleBlockMemoryFileData::SetDataLength(uint64_t length)
{
    Mutex::AutoLock lock(m_Mutex);
    if (length > m_Capacity || (!m_Owned && length > m_Length))
    {
        if (!Grow(length > m_Capacity ? length : m_Capacity))
            return;
    }
    m_Length = length;
}

uint64_t SingleBlockMemoryFileData::GetDataLength()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Length;
}

// ---------------------------------------------------------------------------------------------
MultiBlocksMemoryFileData::MultiBlocksMemoryFileData(MemoryLabel label, uint64_t blockSize)
    : MemoryFileData(label), m_Label(label), m_BlockSize(blockSize != 0 ? blockSize : 8192), m_Blocks(label)
{
    m_Blocks.reserve(64);
}

MultiBlocksMemoryFileData::~MultiBlocksMemoryFileData()
{
    for (uint8_t* block : m_Blocks)
        if (block != nullptr)
            VEXEL_FREE(m_Label, block);
}

bool MultiBlocksMemoryFileData::LockData(const uint8_t** data)
{
    m_Mutex.Lock();
    *data = nullptr;
    if (m_Length == 0)
        return false;
    if (m_Length <= m_BlockSize && m_Blocks[0] != nullptr)
    {
        *data = m_Blocks[0];
        return true;
    }
    uint8_t* copy = AllocateBlock(m_Label, m_Length);
    if (copy == nullptr)
        return false;
    for (uint64_t done = 0, index = 0; done < m_Length; ++index)
    {
        const uint64_t count = m_Length - done < m_BlockSize ? m_Length - done : m_BlockSize;
        if (m_Blocks[index] != nullptr)
            std::memcpy(copy + done, m_Blocks[index], size_t(count));
        else
            std::memset(copy + done, 0, size_t(count));
        done += count;
    }
    *data = copy;
    return true;
}

void MultiBlocksMemoryFileData::UnlockData(const uint8_t* data)
{
    if (data != nullptr && (m_Blocks.empty() || data != m_Blocks[0]))
        VEXEL_FREE(m_Label, const_cast<uint8_t*>(data));
    m_Mutex.Unlock();
}

uint64_t MultiBlocksMemoryFileData::ReadData(uint64_t position, uint64_t size, void* destination)
{
    Mutex::AutoLock lock(m_Mutex);
    if (position >= m_Length)
        return 0;
    if (size > m_Length - position)
        size = m_Length - position;
    uint8_t* out = static_cast<uint8_t*>(destination);
    uint64_t done = 0;
    uint64_t index = position / m_BlockSize;
    uint64_t offset = position % m_BlockSize;
    while (done < size && index < m_Blocks.size())
    {
        uint64_t count = m_BlockSize - offset;
        if (count > size - done)
            count = size - done;
        if (m_Blocks[index] != nullptr)
            std::memcpy(out + done, m_Blocks[index] + offset, size_t(count));
        else
            std::memset(out + done, 0, size_t(count));
        done += count;
        offset = 0;
        ++index;
    }
    return done;
}

uint64_t MultiBlocksMemoryFileData::WriteData(uint64_t position, uint64_t size, const void* source)
{
    Mutex::AutoLock lock(m_Mutex);
    if (size == 0 || position > UINT64_MAX - size)
        return 0;
    const uint64_t needed = (position + size) / m_BlockSize + 1;
    if (m_Blocks.size() < needed)
        m_Blocks.resize_initialized(size_t(needed), nullptr, true);
    if (m_Blocks.size() < needed)
        return 0;
    const uint8_t* in = static_cast<const uint8_t*>(source);
    uint64_t done = 0;
    uint64_t index = position / m_BlockSize;
    uint64_t offset = position % m_BlockSize;
    while (done < size)
    {
        if (m_Blocks[index] == nullptr)
        {
            m_Blocks[index] = AllocateBlock(m_Label, m_BlockSize);
            if (m_Blocks[index] == nullptr)
                break;
            std::memset(m_Blocks[index], 0, size_t(m_BlockSize));
        }
        uint64_t count = m_BlockSize - offset;
        if (count > size - done)
            count = size - done;
        std::memcpy(m_Blocks[index] + offset, in + done, size_t(count));
        done += count;
        offset = 0;
        ++index;
    }
    if (position + done > m_Length)
        m_Length = position + done;
    return done;
}

void MultiBlocksMemoryFileData::SetDataLength(uint64_t length)
{
    Mutex::AutoLock lock(m_Mutex);
    const uint64_t keep = (length + m_BlockSize - 1) / m_BlockSize;
    for (uint64_t i = keep; i < m_Blocks.size(); ++i)
        if (m_Blocks[i] != nullptr)
            VEXEL_FREE(m_Label, m_Blocks[i]);
    if (keep < m_Blocks.size())
        m_Blocks.resize_uninitialized(size_t(keep));
    else
        m_Blocks.resize_initialized(size_t(keep), nullptr);
    // Bytes of the last kept block past the new end must read as zeros if the file grows again.
    if (keep != 0 && length % m_BlockSize != 0 && m_Blocks[keep - 1] != nullptr && length < m_Length)
    {
        const uint64_t tail = length % m_BlockSize;
        std::memset(m_Blocks[keep - 1] + tail, 0, size_t(m_BlockSize - tail));
    }
    m_Length = length;
}

uint64_t MultiBlocksMemoryFileData::GetDataLength()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Length;
}

size_t MultiBlocksMemoryFileData::GetAllocatedBlockCount()
{
    Mutex::AutoLock lock(m_Mutex);
    size_t count = 0;
    for (uint8_t* block : m_Blocks)
        count += block != nullptr;
    return count;
}

// ---------------------------------------------------------------------------------------------
RingBufferMemoryFileData::RingBufferMemoryFileData(MemoryLabel label, uint64_t blockSize)
    : MemoryFileData(label), m_Label(label), m_Blocks(label), m_FreeBlocks(label), m_BlockSize(blockSize != 0 ? blockSize : 65536)
{
    m_Blocks.reserve(8);
    m_FreeBlocks.reserve(8);
}

RingBufferMemoryFileData::~RingBufferMemoryFileData()
{
    m_Unthrottled.store(true, std::memory_order_release);
    m_Closing.store(true, std::memory_order_release);
    m_Semaphore.Signal();
    for (uint8_t* block : m_Blocks)
        VEXEL_FREE(m_Label, block);
    for (uint8_t* block : m_FreeBlocks)
        VEXEL_FREE(m_Label, block);
}

bool RingBufferMemoryFileData::LockData(const uint8_t** data)
{
    *data = nullptr;
    return false;
}

uint64_t RingBufferMemoryFileData::GetDataLength()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Base + m_Available;
}

uint64_t RingBufferMemoryFileData::GetHeldLength()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Available;
}

void RingBufferMemoryFileData::SetThrottle(bool enable)
{
    if (enable)
    {
        while (m_Semaphore.TryWait()) {}
        if (!m_Closing.load(std::memory_order_acquire))
            m_Unthrottled.store(false, std::memory_order_release);
    }
    else
    {
        m_Unthrottled.store(true, std::memory_order_release);
        m_Semaphore.Signal();
    }
}

uint8_t* RingBufferMemoryFileData::GetWriteRange(uint64_t position, uint64_t* length)
{
    m_Mutex.Lock();
    while (!m_Unthrottled.load(std::memory_order_acquire) && m_Available > 7 * m_BlockSize)
    {
        m_Mutex.Unlock();
        if (!m_Unthrottled.load(std::memory_order_acquire))
            m_Semaphore.WaitForSignal();
        m_Mutex.Lock();
    }
    uint8_t* range = nullptr;
    if (position >= m_Base)
    {
        const uint64_t index = (position - m_Base) / m_BlockSize;
        const uint64_t offset = (position - m_Base) % m_BlockSize;
        if (index < m_Blocks.size())
        {
            range = m_Blocks[size_t(index)] + offset;
        }
        else if (index == m_Blocks.size())
        {
            uint8_t* block;
            if (!m_FreeBlocks.empty())
            {
                block = m_FreeBlocks.back();
                m_FreeBlocks.pop_back();
            }
            else
            {
                block = AllocateBlock(m_Label, m_BlockSize);
            }
            if (block != nullptr)
            {
                m_Blocks.push_back(block);
                range = block + offset;
            }
        }
        // A position beyond the end would leave a gap the consumer could never read.
        *length = m_BlockSize - offset;
    }
    m_Mutex.Unlock();
    return range;
}

uint64_t RingBufferMemoryFileData::WriteData(uint64_t position, uint64_t size, const void* source)
{
    const uint8_t* in = static_cast<const uint8_t*>(source);
    uint64_t written = 0;
    while (written < size)
    {
        uint64_t length = 0;
        uint8_t* range = GetWriteRange(position + written, &length);
        if (range == nullptr)
            break;
        if (length > size - written)
            length = size - written;
        std::memcpy(range, in + written, size_t(length));
        written += length;
        Mutex::AutoLock lock(m_Mutex);
        if (position + written > m_Base + m_Available)
            m_Available = position + written - m_Base;
    }
    return written;
}

uint64_t RingBufferMemoryFileData::ReadData(uint64_t position, uint64_t size, void* destination)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    uint64_t done = 0;
    while (done < size)
    {
        const uint8_t* block = nullptr;
        uint64_t count = 0;
        {
            Mutex::AutoLock lock(m_Mutex);
            const uint64_t at = position + done;
            if (at < m_Base || at >= m_Base + m_Available)
                break;
            const uint64_t index = (at - m_Base) / m_BlockSize;
            const uint64_t offset = (at - m_Base) % m_BlockSize;
            if (index >= m_Blocks.size())
                break;
            count = m_Base + m_Available - at;
            if (count > size - done)
                count = size - done;
            if (count > m_BlockSize - offset)
                count = m_BlockSize - offset;
            block = m_Blocks[size_t(index)] + offset;
        }
        // The block stays in the table until the consumer (this caller) releases it.
        std::memcpy(out + done, block, size_t(count));
        done += count;
    }
    return done;
}

void RingBufferMemoryFileData::ReleaseBefore(uint64_t position)
{
    Mutex::AutoLock lock(m_Mutex);
    size_t moved = 0;
    while (moved < m_Blocks.size() && m_Base + m_BlockSize < position)
    {
        m_FreeBlocks.push_back(m_Blocks[moved]);
        ++moved;
        m_Base += m_BlockSize;
        m_Available = m_Available > m_BlockSize ? m_Available - m_BlockSize : 0;
    }
    if (moved == 0)
        return;
    for (size_t i = moved; i < m_Blocks.size(); ++i)
        m_Blocks[i - moved] = m_Blocks[i];
    m_Blocks.resize_uninitialized(m_Blocks.size() - moved);
    if (!m_Unthrottled.load(std::memory_order_acquire))
        m_Semaphore.Signal();
}
