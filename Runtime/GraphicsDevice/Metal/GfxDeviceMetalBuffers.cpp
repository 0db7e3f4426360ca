// The Metal device's buffer slots: creation, updates and mapped writes with their statistics,
// deletion, debug names, vertex declarations and the dynamic vertex memory.
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GenericDynamicVBO.h"
#include "Runtime/GraphicsDevice/Metal/GfxDeviceMetal.h"

namespace
{
    void CountUpload(GfxDeviceStats& stats, const GfxBuffer& buffer, uint64_t bytes)
    {
        if (buffer.GetKind() == GfxBuffer::kVertexBuffer)
        {
            stats.vertexBufferUploads++;
            stats.vertexBufferUploadBytes += int32_t(bytes);
        }
        else
        {
            stats.indexBufferUploads++;
            stats.indexBufferUploadBytes += int32_t(bytes);
        }
    }
}

IndexBuffer* GfxDeviceMetal::CreateIndexBuffer()
{
    IndexBufferMetal* buffer = VEXEL_NEW(IndexBufferMetal, kMemGfxDevice);
    RegisterBuffer(buffer);
    return buffer;
}

VertexBuffer* GfxDeviceMetal::CreateVertexBuffer()
{
    VertexBufferMetal* buffer = VEXEL_NEW(VertexBufferMetal, kMemGfxDevice);
    RegisterBuffer(buffer);
    return buffer;
}

void GfxDeviceMetal::UpdateBuffer(GfxBuffer* buffer, int32_t usage, int32_t mode, size_t size, const void* data, uint32_t)
{
    BufferMetalImpl* impl = GetBufferMetalImpl(buffer);
    if (impl == nullptr || m_Context.device == nullptr)
        return;
    impl->Update(*m_Context.device, usage, mode, size, data, m_Context.completedFrame.load(std::memory_order_acquire));
    if (data != nullptr)
        CountUpload(m_Stats, *buffer, size);
}

void* GfxDeviceMetal::BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size)
{
    BufferMetalImpl* impl = GetBufferMetalImpl(buffer);
    if (impl == nullptr || m_Context.device == nullptr)
        return nullptr;
    CountUpload(m_Stats, *buffer, impl->GetSize());
    return impl->BeginWrite(*m_Context.device, offset, size, m_Context.frameCounter.load(std::memory_order_relaxed),
                            m_Context.completedFrame.load(std::memory_order_acquire));
}

void GfxDeviceMetal::EndBufferWrite(GfxBuffer* buffer, size_t)
{
    if (BufferMetalImpl* impl = GetBufferMetalImpl(buffer))
        impl->EndWrite();
}

void GfxDeviceMetal::DeleteBuffer(GfxBuffer* buffer)
{
    BufferMetalImpl* impl = GetBufferMetalImpl(buffer);
    if (impl == nullptr)
        return;
    // Draws bound earlier hold their Metal buffers; the device forgets them as bound.
    for (int32_t k = 0; k < 4; ++k)
        for (int32_t c = 0; c < BufferMetalImpl::kCopyCount; ++c)
            if (m_BoundVertexBuffers[k] != nullptr && m_BoundVertexBuffers[k] == impl->GetCopy(c).buffer)
            {
                m_BoundVertexBuffers[k] = nullptr;
                m_BoundVertexOffsets[k] = -1;
            }
    UnregisterBuffer(buffer);
    if (buffer->GetKind() == GfxBuffer::kVertexBuffer)
    {
        VertexBufferMetal* vertices = static_cast<VertexBufferMetal*>(static_cast<VertexBuffer*>(buffer));
        VEXEL_DELETE(vertices, kMemGfxDevice);
    }
    else
    {
        IndexBufferMetal* indices = static_cast<IndexBufferMetal*>(static_cast<IndexBuffer*>(buffer));
        VEXEL_DELETE(indices, kMemGfxDevice);
    }
}

void GfxDeviceMetal::SetBufferName(GfxBuffer* buffer, const char* name)
{
    if (BufferMetalImpl* impl = GetBufferMetalImpl(buffer))
        if (MetalBuffer* current = impl->GetCurrent())
            current->setLabel(name);
}

VertexDeclaration* GfxDeviceMetal::GetVertexDeclaration(const VertexChannelLayout& layout) { return m_Declarations.Get(layout); }

DynamicVBO* GfxDeviceMetal::CreateDynamicVBO()
{
    // Chunks packed into large dynamic buffers (usage 2), whose copies rotate per frame.
    return VEXEL_NEW(GenericDynamicVBO, kMemGfxDevice, *this, 2, 0x400000u, 0x10000u);
}
