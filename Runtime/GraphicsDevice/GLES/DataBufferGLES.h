// DataBufferGLES: one GL buffer object of the OpenGL ES back end, lent out by the buffer pool.
// It creates its storage on first need, tracks the frames of its last write and last GPU use,
// and goes back to the pool with Release.
#pragma once
#include <cstdint>

class BufferPoolGLES;

class DataBufferGLES
{
public:
    // Sets up the record for a buffer of the size and usage (0 to 10); with `clear` its storage is
    // created at once and filled with zero.
    void Create(BufferPoolGLES* pool, int32_t size, uint32_t usage, bool clear);
    // Deletes the GL buffer and frees the record.
    void Destroy();
    // Back to the pool: parked while the GPU may still read it, else free for reuse.
    void Release();

    // Gives the buffer storage of `size` bytes (orphaning any old storage), filled from `data` when given.
    void CreateStorage(int32_t size, const void* data);
    // Storage of at least `size` bytes; old contents are lost when it has to grow.
    void EnsureSize(int32_t size);
    // Writes `size` bytes at `offset`; false, with an error and no GL call, when the range does not
    // lie inside the buffer.
    bool Upload(int32_t offset, int32_t size, const void* data);
    void MarkWritten();
    // Null, with an error, when the range does not lie inside the buffer or the context cannot map.
    void* Map(int32_t offset, int32_t length, uint32_t access);
    void Flush(int32_t offset, int32_t length);
    void Unmap();
    bool CopyFrom(const DataBufferGLES& source, int32_t sourceOffset, int32_t destinationOffset, int32_t size);
    // Inline (BufferPoolGLES.h): every draw marks its buffers.
    inline void MarkUsed();
    bool IsInFlight() const;

    uint32_t GetBuffer() const { return m_Buffer; }
    int32_t GetSize() const { return m_Size; }
    uint32_t GetUsage() const { return m_Usage; }
    uint32_t GetHint() const { return m_Hint; }
    bool HasStorage() const { return m_StorageCreated != 0; }
    uint32_t GetCreationFrame() const { return m_CreationFrame; }
    uint32_t GetWriteFrame() const { return m_WriteFrame; }
    uint32_t GetUseFrame() const { return m_UseFrame; }

private:
    friend class BufferPoolGLES;
    bool CheckRange(int32_t offset, int32_t size, const char* what) const;
    int32_t UploadTarget() const;

    BufferPoolGLES* m_Pool = nullptr;
    uint32_t m_Buffer = 0;
    int32_t m_Size = 0;
    uint32_t m_Usage = 0;
    uint32_t m_Hint = 0;
    uint8_t m_StorageCreated = 0;
    uint8_t m_ReadOnlyMapping = 0;
    uint32_t m_CreationFrame = 0;
    uint32_t m_WriteFrame = 0;
    uint32_t m_UseFrame = 0;
};
