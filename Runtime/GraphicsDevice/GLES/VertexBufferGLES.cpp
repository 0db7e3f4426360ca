#include "Runtime/GraphicsDevice/GLES/VertexBufferGLES.h"
#include <climits>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GLES/BufferPoolGLES.h"
#include "Runtime/GraphicsDevice/GLES/DataBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/TransformFeedbackSkinningGLES.h"
#include "Runtime/GraphicsDevice/GLES/VertexDeclarationGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
// Data buffers address bytes with 32-bit sizes.
bool FitsDataBuffer(uint64_t bytes, const char* what)
{
    if (bytes <= uint64_t(INT32_MAX))
        return true;
    ErrorString(FormatString("OpenGL ES: %s of %llu bytes is larger than a GL buffer can be", what,
                             static_cast<unsigned long long>(bytes)).c_str());
    return false;
}
}

DrawBufferDataGLES::~DrawBufferDataGLES() { ReleaseData(); }

void DrawBufferDataGLES::ReleaseData()
{
    if (data != nullptr)
        data->Release();
    data = nullptr;
}

bool DrawBufferDataGLES::EnsureStorage(uint64_t bytes)
{
    if (!FitsDataBuffer(bytes, "buffer storage"))
        return false;
    if (data != nullptr && (uint64_t(data->GetSize()) < bytes || data->IsInFlight()))
        ReleaseData();
    if (data == nullptr)
    {
        BufferPoolGLES* pool = BufferPoolGLES::Get();
        data = pool != nullptr ? pool->Acquire(int32_t(bytes), dataUsage, false) : nullptr;
        if (data == nullptr)
            return false;
    }
    if (dataUsage == 3)
        data->CreateStorage(int32_t(bytes), nullptr);
    return true;
}

void DrawBufferDataGLES::Update(int32_t usage, int32_t element, size_t bytes, const void* source)
{
    if (!FitsDataBuffer(bytes, "buffer update"))
        return;
    if (writing)
    {
        ErrorString("OpenGL ES: buffer update while a write into it is still open; the write is abandoned");
        if (mapped && data != nullptr)
            data->Unmap();
        mapped = writing = 0;
    }
    elementValue = element;
    if (uint32_t(usage) != engineUsage)
    {
        engineUsage = uint32_t(usage);
        dataUsage = mapUsage(usage);
        ReleaseData();
    }
    size = bytes;
    if (!EnsureStorage(bytes))
        return;
    if (source != nullptr && bytes != 0)
        data->Upload(0, int32_t(bytes), source);
}

void* DrawBufferDataGLES::BeginWrite(size_t offset, size_t bytes)
{
    if (writing)
    {
        ErrorString("OpenGL ES: a buffer write was begun while the previous one is still open");
        return nullptr;
    }
    if (offset > size || (bytes != 0 && bytes > size - offset))
    {
        ErrorString(FormatString("OpenGL ES: buffer write of %zu bytes at offset %zu is outside the buffer of %llu bytes",
                                 bytes, offset, static_cast<unsigned long long>(size)).c_str());
        return nullptr;
    }
    if (bytes == 0)
        bytes = size_t(size - offset);
    if (!FitsDataBuffer(offset + bytes, "buffer write"))
        return nullptr;
    if (GetGraphicsCaps().gles.hasMapBufferRange)
    {
        uint32_t access;
        if (engineUsage == 1)
        {
            if (!EnsureStorage(offset + bytes))
                return nullptr;
            access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_FLUSH_EXPLICIT_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
        }
        else if (engineUsage == 2)
        {
            if (offset == 0 && !EnsureStorage(size))
                return nullptr;
            if (data == nullptr && !EnsureStorage(offset + bytes))
                return nullptr;
            access = GL_MAP_WRITE_BIT | GL_MAP_FLUSH_EXPLICIT_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
        }
        else
            return nullptr;
        if (uint64_t(data->GetSize()) < offset + bytes)
            data->EnsureSize(int32_t(offset + bytes));
        void* pointer = data->Map(int32_t(offset), int32_t(bytes), access);
        if (pointer == nullptr)
            return nullptr;
        mapped = 1;
        writing = 1;
        writeOffset = offset;
        writeSize = bytes;
        return pointer;
    }
    if (staging.size() < size)
        staging.resize_initialized(size_t(size), 0, true);
    if (staging.size() < size)
        return nullptr;
    writing = 1;
    writeOffset = offset;
    writeSize = bytes;
    return staging.data() + offset;
}

void DrawBufferDataGLES::EndWrite(size_t bytesWritten)
{
    if (!writing)
    {
        ErrorString("OpenGL ES: a buffer write was ended that was never begun");
        return;
    }
    writing = 0;
    if (bytesWritten > writeSize)
    {
        ErrorString(FormatString("OpenGL ES: %zu bytes written into a buffer write of %llu bytes; only those are kept",
                                 bytesWritten, static_cast<unsigned long long>(writeSize)).c_str());
        bytesWritten = size_t(writeSize);
    }
    if (mapped)
    {
        if (bytesWritten != 0)
            data->Flush(0, int32_t(bytesWritten));
        data->Unmap();
        mapped = 0;
        return;
    }
    if (!EnsureStorage(writeOffset + bytesWritten))
        return;
    if (bytesWritten != 0)
        data->Upload(int32_t(writeOffset), int32_t(bytesWritten), staging.data() + writeOffset);
    if (engineUsage == 0)
        staging = dynamic_array<uint8_t>(kMemDynamicArray);
}

// The device's buffer slots ------------------------------------------------------------------

IndexBuffer* GfxDeviceGLES::CreateIndexBuffer()
{
    IndexBufferGLES* buffer = VEXEL_NEW(IndexBufferGLES, kMemGfxDevice);
    if (buffer != nullptr)
        RegisterBuffer(buffer);
    return buffer;
}

VertexBuffer* GfxDeviceGLES::CreateVertexBuffer()
{
    VertexBufferGLES* buffer = VEXEL_NEW(VertexBufferGLES, kMemGfxDevice);
    if (buffer != nullptr)
        RegisterBuffer(buffer);
    return buffer;
}

void GfxDeviceGLES::DeleteBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    if (m_Skinning != nullptr)
        m_Skinning->ForgetBuffer(buffer);
    UnregisterBuffer(buffer);
    if (buffer->GetKind() == GfxBuffer::kIndexBuffer)
        VEXEL_DELETE(static_cast<IndexBufferGLES*>(buffer), kMemGfxDevice);
    else
        VEXEL_DELETE(static_cast<VertexBufferGLES*>(buffer), kMemGfxDevice);
}

void GfxDeviceGLES::UpdateBuffer(GfxBuffer* buffer, int32_t usage, int32_t mode, size_t size, const void* data, uint32_t)
{
    if (DrawBufferDataGLES* state = GetDrawBufferDataGLES(buffer))
        state->Update(usage, mode, size, data);
}

void* GfxDeviceGLES::BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size)
{
    DrawBufferDataGLES* state = GetDrawBufferDataGLES(buffer);
    return state != nullptr ? state->BeginWrite(offset, size) : nullptr;
}

void GfxDeviceGLES::EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten)
{
    if (DrawBufferDataGLES* state = GetDrawBufferDataGLES(buffer))
        state->EndWrite(bytesWritten);
}

VertexDeclaration* GfxDeviceGLES::GetVertexDeclaration(const VertexChannelLayout& layout)
{
    if (m_VertexDeclarations == nullptr)
        m_VertexDeclarations = VEXEL_NEW(VertexDeclarationCacheGLES, kMemGfxDevice);
    return m_VertexDeclarations != nullptr ? m_VertexDeclarations->GetVertexDecl(layout) : nullptr;
}

void GfxDeviceGLES::DestroyBuffersAndDeclarations()
{
    // The base's streams and the immediate-mode buffer first, then every buffer still alive, while
    // this class's DeleteBuffer still runs and the pool is still there to take their storage back.
    ReleaseDeviceResources();
    for (GfxBuffer::Kind kind : {GfxBuffer::kVertexBuffer, GfxBuffer::kIndexBuffer})
        while (GfxBuffer* buffer = GetFirstLiveBuffer(kind))
            DeleteBuffer(buffer);
    if (m_VertexDeclarations != nullptr)
        VEXEL_DELETE(m_VertexDeclarations, kMemGfxDevice);
    m_VertexDeclarations = nullptr;
}
