#include "Runtime/GraphicsDevice/Metal/BufferMetal.h"
#include <cstring>
#include "Platform/Metal/MetalApi.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

namespace
{
    // Frames are compared by their difference, so the counter may wrap.
    bool InFlight(const BufferMetalImpl::Copy& copy, uint32_t completedFrame)
    {
        return copy.buffer != nullptr && int32_t(copy.frame - completedFrame) > 0;
    }

    // Every Metal buffer of the device is shared storage (options 0).
    MetalBuffer* NewBuffer(MetalDevice& device, const void* data, uint64_t size)
    {
        if (size == 0)
            return nullptr;
        return data != nullptr ? device.newBufferWithBytes(data, size, 0) : device.newBufferWithLength(size, 0);
    }
}

BufferMetalImpl::~BufferMetalImpl() { ReleaseCopies(); }

void BufferMetalImpl::ReleaseCopies()
{
    for (Copy& copy : m_Copies)
    {
        MetalRelease(copy.buffer);
        copy = Copy();
    }
    m_Current = 0;
    m_LastWriteFrame = 0;
}

void BufferMetalImpl::Update(MetalDevice& device, int32_t usage, int32_t extra, uint64_t size, const void* data,
                             uint32_t completedFrame)
{
    const int32_t previous = m_Usage;
    m_Dynamic = usage != 0;
    const int32_t count = m_Dynamic ? kCopyCount : 1;
    const bool recreate = usage != previous || (usage != 1 && usage != 2);
    for (int32_t i = 0; i < count; ++i)
    {
        Copy& copy = m_Copies[i];
        // New data over a copy the GPU may still read would change what an earlier draw sees.
        if (copy.buffer == nullptr || copy.buffer->length() != size || recreate || (data != nullptr && InFlight(copy, completedFrame)))
        {
            MetalBuffer* fresh = NewBuffer(device, data, size);
            MetalRelease(copy.buffer);
            copy.buffer = fresh;
            copy.frame = completedFrame;
        }
        else if (data != nullptr)
            std::memcpy(copy.buffer->contents(), data, size_t(size));
        copy.writeOffset = copy.writeSize = -1;
        m_Size = copy.buffer != nullptr ? copy.buffer->length() : 0;
    }
    for (int32_t i = count; i < kCopyCount; ++i)
    {
        MetalRelease(m_Copies[i].buffer);
        m_Copies[i] = Copy();
    }
    if (!m_Dynamic)
        m_Current = 0;
    m_Usage = usage;
    m_Extra = extra;
}

void* BufferMetalImpl::BeginWrite(MetalDevice& device, uint64_t offset, uint64_t size, uint32_t frame, uint32_t completedFrame)
{
    bool replace = false;
    if (m_Dynamic && m_LastWriteFrame != frame)
    {
        // The first write of a frame moves on; writes later in the frame share the copy.
        m_LastWriteFrame = frame;
        m_Current = (m_Current + 1) % kCopyCount;
        replace = InFlight(m_Copies[m_Current], completedFrame);
        m_Copies[m_Current].frame = frame;
    }
    else if (!m_Dynamic)
        replace = InFlight(m_Copies[0], completedFrame);
    Copy& copy = m_Copies[m_Current];
    if (replace)
    {
        // The new copy starts with the old contents, so a partial write keeps the rest.
        MetalBuffer* fresh = device.newBufferWithBytes(copy.buffer->contents(), copy.buffer->length(), 0);
        MetalRelease(copy.buffer);
        copy.buffer = fresh;
        copy.frame = m_Dynamic ? frame : completedFrame;
    }
    if (copy.buffer == nullptr || offset > copy.buffer->length() || size > copy.buffer->length() - offset)
        return nullptr;
    copy.writeOffset = int64_t(offset);
    copy.writeSize = int64_t(size);
    return static_cast<uint8_t*>(copy.buffer->contents()) + offset;
}

void BufferMetalImpl::EndWrite()
{
    Copy& copy = m_Copies[m_Current];
    copy.writeOffset = copy.writeSize = -1;
}

void BufferMetalImpl::ReplaceContents(MetalDevice& device)
{
    Copy& copy = m_Copies[m_Current];
    MetalBuffer* fresh = NewBuffer(device, nullptr, m_Size);
    MetalRelease(copy.buffer);
    copy.buffer = fresh;
}

BufferMetalImpl* GetBufferMetalImpl(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return nullptr;
    if (buffer->GetKind() == GfxBuffer::kVertexBuffer)
        return &static_cast<VertexBufferMetal*>(static_cast<VertexBuffer*>(buffer))->impl;
    return &static_cast<IndexBufferMetal*>(static_cast<IndexBuffer*>(buffer))->impl;
}

VertexDeclarationCacheMetal::~VertexDeclarationCacheMetal()
{
    for (auto& entry : m_Declarations)
        VEXEL_DELETE(entry.second, kMemGfxDevice);
}

VertexDeclarationMetal* VertexDeclarationCacheMetal::Get(const VertexChannelLayout& layout)
{
    auto found = m_Declarations.find(layout);
    if (found != m_Declarations.end())
        return found->second;
    VertexDeclarationMetal* declaration = VEXEL_NEW(VertexDeclarationMetal, kMemGfxDevice, layout);
    m_Declarations.emplace(layout, declaration);
    return declaration;
}
