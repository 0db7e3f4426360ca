// The GI kit's stream over an open engine file: reads are served from a 4096-byte window of the
// page they fall in, and a range that crosses its page is read straight into the destination.
#pragma once
#include <cstdint>
#include "Platform/GIKit/GIKit.h"

class FileAccessor;

class VexelGeoStream : public GIKit::IStream
{
public:
    enum { kWindowSize = 4096 };

    // The accessor stays the caller's; it must be open while the stream is used.
    explicit VexelGeoStream(FileAccessor& file);
    ~VexelGeoStream() override {}

    size_t Write(const void* source, size_t elementSize, size_t elementCount) override;
    size_t Read(void* destination, size_t elementSize, size_t elementCount) override;
    int64_t GetPosition() const override { return m_Position; }
    // Negative positions are refused.
    bool SetPosition(int64_t position) override;
    bool IsEndFlagSet() const override { return m_EndFlag; }
    bool IsOk() const override { return m_Ok; }
    int64_t GetLength() const override;

    int64_t GetWindowStart() const { return m_WindowStart; }
    int64_t GetWindowBytes() const { return m_WindowBytes; }

private:
    bool InWindow(int64_t start, uint64_t size) const
    {
        return start >= m_WindowStart && uint64_t(start - m_WindowStart) + size <= uint64_t(m_WindowBytes);
    }

    FileAccessor& m_File;
    bool m_Ok = true;
    bool m_EndFlag = false;
    int64_t m_Position = 0;
    int64_t m_WindowStart = 0;
    int64_t m_WindowBytes = 0;
    uint8_t m_Window[kWindowSize];
};
