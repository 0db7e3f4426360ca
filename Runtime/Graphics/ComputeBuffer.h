// ComputeBuffer: the native record of a script's GPU data buffer. It owns only the device buffer's
// id and its shape (element count, stride, type flags); the storage lives in the graphics device.
// Every live buffer is on one process-wide list.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/Containers/ListNode.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

class ComputeBuffer
{
public:
    // Type flags of the kinds that carry a hidden element counter.
    enum : uint32_t { kTypeAppend = 2, kTypeCounter = 4 };

    // Links the buffer into the live list, takes a new device id and asks the device for storage
    // (a device without compute keeps none, but the id is still taken).
    ComputeBuffer(size_t count, size_t stride, uint32_t type);
    // Releases, then leaves the live list.
    ~ComputeBuffer();
    ComputeBuffer(const ComputeBuffer&) = delete;
    ComputeBuffer& operator=(const ComputeBuffer&) = delete;

    // Destroys the device buffer and returns the id; the id becomes 0.
    void Release();
    // Copies min(count x stride, size) bytes, rounded down to whole elements; nothing for null
    // data, size 0 or a released buffer.
    void SetData(const void* data, size_t size);
    // The source's hidden counter into the destination at a byte offset, when both exist, both
    // have ids and the source is an append or counter buffer; otherwise nothing.
    static void CopyCount(ComputeBuffer* source, ComputeBuffer* destination, uint32_t destinationOffset);

    size_t GetCount() const { return m_Count; }
    size_t GetStride() const { return m_Stride; }
    uint32_t GetType() const { return m_Type; }
    ComputeBufferID GetBufferID() const { return m_BufferID; }

    // The number of live buffers (main thread).
    static size_t GetLiveCount();

private:
    size_t m_Count;
    size_t m_Stride;
    uint32_t m_Type;
    ComputeBufferID m_BufferID;
    ListNode<ComputeBuffer> m_ListNode;
};
