#include "Runtime/Serialization/Archive/ArchiveInput.h"

int ArchiveInput::Bytes(void* destination, uint64_t length)
{
    if (length == 0)
        return 0;
    uint64_t got = 0;
    if (!m_File.Read(length, destination, &got))
        return 1;
    m_Position += got;
    return got == length ? 0 : 1;
}

int ArchiveInput::U16(uint16_t& value)
{
    uint8_t b[2];
    if (Bytes(b, 2) != 0)
        return 1;
    value = uint16_t((b[0] << 8) | b[1]);
    return 0;
}

int ArchiveInput::U32(uint32_t& value)
{
    uint8_t b[4];
    if (Bytes(b, 4) != 0)
        return 1;
    value = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
    return 0;
}

int ArchiveInput::U64(uint64_t& value)
{
    uint32_t high, low;
    if (U32(high) != 0 || U32(low) != 0)
        return 1;
    value = (uint64_t(high) << 32) | low;
    return 0;
}

int ArchiveInput::String(std::string& value, size_t maxLength)
{
    value.clear();
    for (;;)
    {
        char c;
        if (Bytes(&c, 1) != 0)
            return 1;
        if (c == 0)
            return 0;
        if (value.size() >= maxLength)
            return -1;
        value.push_back(c);
    }
}

bool ArchiveInput::Seek(uint64_t position)
{
    if (position > uint64_t(INT64_MAX) || !m_File.Seek(int64_t(position), kFileSeekBegin))
        return false;
    m_Position = position;
    return true;
}
