// MemoryStream: the byte stream cooking writes into and the kit reads meshes from. Made without a
// buffer it owns a growing one (16-byte aligned, label "File") that writes append to; made over a
// caller's bytes it only reads them. Reads never go past the bytes written (or given).
#pragma once
#include <cstdint>
#include "Platform/PhysicsKit/Meshes.h"

class MemoryStream : public PhysicsKit::OutputStream, public PhysicsKit::InputStream
{
public:
    // Without a buffer: an owned buffer of size bytes, empty. With one: reads those size bytes.
    MemoryStream(uint8_t* buffer, uint32_t size);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    // Appends; the capacity grows by 4096 bytes, or by twice the count for a count above 4096.
    // A stream over a caller's bytes, or one whose buffer cannot grow, takes nothing (0).
    uint32_t write(const void* source, uint32_t count) override;
    // At most the bytes between the read position and the end of what was written.
    uint32_t read(void* destination, uint32_t count) override;

    const uint8_t* GetBuffer() const { return m_Buffer; }
    uint32_t GetWrittenLength() const { return m_WrittenLength; }
    uint32_t GetCapacity() const { return m_Capacity; }
    uint32_t GetReadPosition() const { return m_ReadPosition; }

private:
    bool m_OwnsBuffer;
    uint32_t m_ReadPosition;
    uint32_t m_WrittenLength;
    uint32_t m_Capacity;
    uint8_t* m_Buffer;
};
