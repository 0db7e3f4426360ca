#include "Runtime/Physics/MemoryStream.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Foundation/Memory/MemoryManager.h"

MemoryStream::MemoryStream(uint8_t* buffer, uint32_t size)
    : m_OwnsBuffer(buffer == nullptr), m_ReadPosition(0), m_WrittenLength(0), m_Capacity(size), m_Buffer(buffer)
{
    if (m_OwnsBuffer)
    {
        m_Buffer = size != 0 ? static_cast<uint8_t*>(VEXEL_MALLOC_ALIGNED(kMemFile, size, 16)) : nullptr;
        if (m_Buffer == nullptr)
            m_Capacity = 0;
    }
    else
    {
        // The caller's bytes are all there to be read.
        m_WrittenLength = size;
    }
}

MemoryStream::~MemoryStream()
{
    if (m_OwnsBuffer && m_Buffer != nullptr)
        VEXEL_FREE(kMemFile, m_Buffer);
}

uint32_t MemoryStream::write(const void* source, uint32_t count)
{
    if (!m_OwnsBuffer || count == 0)
        return 0;
    if (uint64_t(m_WrittenLength) + count >= m_Capacity)
    {
        const uint64_t capacity = uint64_t(m_Capacity) + (count <= 4096 ? 4096u : 2ull * count);
        if (capacity > UINT32_MAX)
            return 0;
        uint8_t* grown = static_cast<uint8_t*>(VEXEL_MALLOC_ALIGNED(kMemFile, size_t(capacity), 16));
        if (grown == nullptr)
            return 0;
        if (m_WrittenLength != 0)
            std::memcpy(grown, m_Buffer, m_WrittenLength);
        if (m_Buffer != nullptr)
            VEXEL_FREE(kMemFile, m_Buffer);
        m_Buffer = grown;
        m_Capacity = uint32_t(capacity);
    }
    std::memcpy(m_Buffer + m_WrittenLength, source, count);
    m_WrittenLength += count;
    return count;
}

uint32_t MemoryStream::read(void* destination, uint32_t count)
{
    const uint32_t available = m_WrittenLength > m_ReadPosition ? m_WrittenLength - m_ReadPosition : 0;
    const uint32_t n = std::min(count, available);
    if (n != 0)
        std::memcpy(destination, m_Buffer + m_ReadPosition, n);
    m_ReadPosition += n;
    return n;
}
