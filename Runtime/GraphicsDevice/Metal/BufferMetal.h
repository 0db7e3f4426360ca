// The Metal device's vertex and index buffers and its vertex declarations. A static buffer has one
// Metal buffer, a dynamic one four copies that rotate once per frame in which they are written; a
// copy the GPU may still read (last used in a frame the GPU has not finished) is replaced by a new
// buffer instead of being written over. A declaration only records its channel layout: the vertex
// descriptor is built from it with each pipeline state.
#pragma once
#include <cstdint>
#include <map>
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

class MetalBuffer;
class MetalDevice;

class BufferMetalImpl
{
public:
    enum { kCopyCount = 4 };
    struct Copy
    {
        MetalBuffer* buffer = nullptr;
        int64_t writeOffset = -1;
        int64_t writeSize = -1;
        uint32_t frame = 0;  // the frame that last wrote or drew it
    };

    explicit BufferMetalImpl(int32_t kind) : m_Kind(kind) {}
    ~BufferMetalImpl();
    BufferMetalImpl(const BufferMetalImpl&) = delete;
    BufferMetalImpl& operator=(const BufferMetalImpl&) = delete;

    // Fills one copy (static) or four (dynamic, usage other than 0) with the data, or makes them
    // of that length without data. Copies the GPU may still read get new buffers.
    void Update(MetalDevice& device, int32_t usage, int32_t extra, uint64_t size, const void* data, uint32_t completedFrame);
    // Where a write of `size` bytes at `offset` goes: a dynamic buffer moves to its next copy on its
    // first write of a frame; a copy in flight is replaced by a new one holding the old contents.
    // Null when the range is outside the buffer or it has no storage.
    void* BeginWrite(MetalDevice& device, uint64_t offset, uint64_t size, uint32_t frame, uint32_t completedFrame);
    void EndWrite();
    // A draw of this frame reads the current copy.
    void MarkUsed(uint32_t frame) { m_Copies[m_Current].frame = frame; }
    // The current copy gets a new buffer of the same size whose contents are undefined.
    void ReplaceContents(MetalDevice& device);
    void ReleaseCopies();

    MetalBuffer* GetCurrent() const { return m_Copies[m_Current].buffer; }
    const Copy& GetCopy(int32_t index) const { return m_Copies[index]; }
    int32_t GetCurrentCopy() const { return m_Current; }
    int32_t GetKind() const { return m_Kind; }
    int32_t GetUsage() const { return m_Usage; }
    int32_t GetExtra() const { return m_Extra; }
    uint64_t GetSize() const { return m_Size; }
    bool IsDynamic() const { return m_Dynamic; }

private:
    int32_t m_Kind;  // 1 index buffer, 0 vertex buffer
    int32_t m_Usage = 0;
    int32_t m_Extra = 0;
    uint64_t m_Size = 0;
    Copy m_Copies[kCopyCount];
    bool m_Dynamic = false;
    int32_t m_Current = 0;
    uint32_t m_LastWriteFrame = 0;
};

// Both kinds are 16-byte aligned.
class alignas(16) VertexBufferMetal : public VertexBuffer
{
public:
    VertexBufferMetal() : impl(0) {}
    BufferMetalImpl impl;
};

class alignas(16) IndexBufferMetal : public IndexBuffer
{
public:
    IndexBufferMetal() : impl(1) {}
    BufferMetalImpl impl;
};

// The implementation behind either kind of buffer; null for null.
BufferMetalImpl* GetBufferMetalImpl(GfxBuffer* buffer);

class VertexDeclarationMetal : public VertexDeclaration
{
public:
    explicit VertexDeclarationMetal(const VertexChannelLayout& layout) : m_Layout(layout) {}
    const VertexChannelLayout& GetLayout() const { return m_Layout; }

private:
    VertexChannelLayout m_Layout;
};

// One per device: layouts compared as bytes, each declaration made once and kept until the device goes.
class VertexDeclarationCacheMetal
{
public:
    VertexDeclarationCacheMetal() = default;
    ~VertexDeclarationCacheMetal();
    VertexDeclarationCacheMetal(const VertexDeclarationCacheMetal&) = delete;
    VertexDeclarationCacheMetal& operator=(const VertexDeclarationCacheMetal&) = delete;
    VertexDeclarationMetal* Get(const VertexChannelLayout& layout);
    size_t GetCount() const { return m_Declarations.size(); }

private:
    std::map<VertexChannelLayout, VertexDeclarationMetal*> m_Declarations;
};
