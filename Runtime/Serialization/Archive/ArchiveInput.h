// Bounded big-endian reads of archive records from a file accessor: every count and size read
// from an archive is checked against the bytes that remain before anything is allocated.
#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Serialization/FileSystem/FileAccessor.h"

class ArchiveInput
{
public:
    explicit ArchiveInput(FileAccessor& file) : m_File(file), m_Position(file.Position()), m_Size(file.Size()) {}

    uint64_t Position() const { return m_Position; }
    uint64_t Remaining() const { return m_Position < m_Size ? m_Size - m_Position : 0; }

    // 0 when all bytes were read, 1 on a short or failed read.
    int Bytes(void* destination, uint64_t length);
    int U16(uint16_t& value);
    int U32(uint32_t& value);
    int U64(uint64_t& value);
    // A zero-terminated string: 1 when the file ends first, -1 when it is longer than maxLength.
    int String(std::string& value, size_t maxLength = 4096);
    bool Seek(uint64_t position);

private:
    FileAccessor& m_File;
    uint64_t m_Position;
    uint64_t m_Size;
};
