#include "Runtime/Lighting/GI/VexelGeoStream.h"
#include <cstring>
#include "Runtime/Serialization/FileSystem/FileAccessor.h"

VexelGeoStream::VexelGeoStream(FileAccessor& file) : m_File(file) {}

int64_t VexelGeoStream::GetLength() const { return int64_t(m_File.Size()); }

bool VexelGeoStream::SetPosition(int64_t position)
{
    if (position < 0)
        return false;
    m_Position = position;
    return true;
}

size_t VexelGeoStream::Read(void* destination, size_t elementSize, size_t elementCount)
{
    const uint64_t n = uint64_t(elementSize) * uint64_t(elementCount);
    if (n == 0)
        return 0;
    if (!InWindow(m_Position, n))
    {
        const int64_t page = m_Position & ~int64_t(kWindowSize - 1);
        if (uint64_t(m_Position - page) + n <= uint64_t(kWindowSize))
        {
            uint64_t read = 0;
            if (!m_File.ReadAt(uint64_t(page), kWindowSize, m_Window, &read))
            {
                m_WindowBytes = 0;
                m_Ok = false;
                return 0;
            }
            m_WindowStart = page;
            m_WindowBytes = int64_t(read);
        }
    }
    if (!InWindow(m_Position, n))
    {
        uint64_t read = 0;
        if (!m_File.ReadAt(uint64_t(m_Position), n, destination, &read) || read != n)
        {
            m_Ok = false;
            return elementSize != 0 ? size_t(read / elementSize) : 0;
        }
    }
    else
        std::memcpy(destination, m_Window + (m_Position - m_WindowStart), size_t(n));
    m_Position += int64_t(n);
    return elementCount;
}

size_t VexelGeoStream::Write(const void* source, size_t elementSize, size_t elementCount)
{
    const uint64_t n = uint64_t(elementSize) * uint64_t(elementCount);
    if (m_Position < m_WindowStart || m_Position > m_WindowStart + m_WindowBytes || uint64_t(m_Position) + n > uint64_t(m_WindowStart) + kWindowSize)
    {
        if (m_WindowBytes > 0)
        {
            uint64_t written = 0;
            if (!m_File.WriteAt(uint64_t(m_WindowStart), uint64_t(m_WindowBytes), m_Window, &written) || written != uint64_t(m_WindowBytes))
            {
                m_Ok = false;
                return 0;
            }
        }
        m_WindowBytes = 0;
        m_WindowStart = m_Position;
    }
    if (uint64_t(m_Position - m_WindowStart) + n <= uint64_t(kWindowSize))
    {
        std::memcpy(m_Window + (m_Position - m_WindowStart), source, size_t(n));
        const int64_t end = m_Position - m_WindowStart + int64_t(n);
        if (end > m_WindowBytes)
            m_WindowBytes = end;
    }
    else
    {
        uint64_t written = 0;
        if (!m_File.WriteAt(uint64_t(m_Position), n, source, &written) || written != n)
        {
            m_Ok = false;
            return 0;
        }
    }
    m_Position += int64_t(n);
    return elementCount;
}
