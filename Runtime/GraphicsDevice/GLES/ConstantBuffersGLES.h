// ConstantBufferStoreGLES: the OpenGL ES device's constant buffers. Each keeps a CPU copy of its
// uniform block, is uploaded only when its bytes changed (into a fresh pool buffer when the GPU
// may still read the old one) and is bound to its uniform-buffer binding point before draws.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"

class DataBufferGLES;

class ConstantBufferStoreGLES
{
public:
    struct Entry
    {
        uint8_t* data;           // CPU copy, size from the key
        DataBufferGLES* buffer;  // from the buffer pool
        int16_t binding;         // uniform-buffer binding point, -1 for none
        uint8_t dirty;
    };

    ConstantBufferStoreGLES() = default;
    ~ConstantBufferStoreGLES() { ReleaseAll(); }
    ConstantBufferStoreGLES(const ConstantBufferStoreGLES&) = delete;
    ConstantBufferStoreGLES& operator=(const ConstantBufferStoreGLES&) = delete;

    // The key of a buffer: name identifier in the low 16 bits, size in the high 16 bits.
    static uint32_t MakeKey(int32_t name, int32_t size) { return uint32_t(name) + (uint32_t(size) << 16); }

    // Adds a zero-filled buffer of the name and size unless it exists. A name or size that does not
    // fit its 16 bits of the key is refused with an error.
    void Create(int32_t name, int32_t size);
    // The entry index of the name and size, storing the binding when it is 0 or more; -1 when unknown.
    int32_t SetBinding(int32_t name, int32_t binding, int32_t size);
    // Copies the bytes into the CPU copy and marks the entry dirty when they differ. False, with an
    // error, for an unknown entry or a range outside the buffer.
    bool Update(int32_t entry, int32_t offset, const void* data, int32_t length);
    // Before a draw: uploads every dirty entry and binds every entry that has a binding point.
    void UploadAndBind();
    // After a draw: the buffers of entries with binding points count as used this frame.
    void MarkUsed();
    void ReleaseAll();

    size_t GetCount() const { return m_Entries.size(); }
    const Entry& GetEntry(size_t index) const { return m_Entries[index]; }
    uint32_t GetKey(size_t index) const { return m_Keys[index]; }

private:
    int32_t Find(uint32_t key) const;

    dynamic_array<uint32_t> m_Keys{kMemGfxDevice};
    dynamic_array<Entry> m_Entries{kMemGfxDevice};
};
