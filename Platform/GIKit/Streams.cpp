// The in-memory stream.
#include "Platform/GIKit/GIKit.h"
#include <cstring>

namespace GIKit
{
MemoryStream::MemoryStream(const void* bytes, size_t size)
    : m_Bytes(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + size)
{
}

size_t MemoryStream::Write(const void* source, size_t elementSize, size_t elementCount)
{
    const size_t n = elementSize * elementCount;
    if (n == 0)
        return 0;
    if (size_t(m_Position) + n > m_Bytes.size())
        m_Bytes.resize(size_t(m_Position) + n);
    std::memcpy(m_Bytes.data() + m_Position, source, n);
    m_Position += int64_t(n);
    return elementCount;
}

size_t MemoryStream::Read(void* destination, size_t elementSize, size_t elementCount)
{
    const size_t n = elementSize * elementCount;
    if (n == 0)
        return 0;
    const size_t left = m_Position < int64_t(m_Bytes.size()) ? m_Bytes.size() - size_t(m_Position) : 0;
    if (n > left)
    {
        std::memcpy(destination, m_Bytes.data() + m_Position, left);
        m_Position += int64_t(left);
        m_Ok = false;
        return left / elementSize;
    }
    std::memcpy(destination, m_Bytes.data() + m_Position, n);
    m_Position += int64_t(n);
    return elementCount;
}

bool MemoryStream::SetPosition(int64_t position)
{
    if (position < 0)
        return false;
    m_Position = position;
    return true;
}
} // namespace GIKit
