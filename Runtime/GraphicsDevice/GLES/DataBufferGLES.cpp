#include "Runtime/GraphicsDevice/GLES/DataBufferGLES.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/GLES/BufferPoolGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
GLESApi* Api()
{
    GLESApi* api = GetCurrentGLESApi();
    if (api == nullptr)
        ErrorString("OpenGL ES: a data buffer was used without a current OpenGL ES device");
    return api;
}
}

void DataBufferGLES::Create(BufferPoolGLES* pool, int32_t size, uint32_t usage, bool clear)
{
    m_Pool = pool;
    m_Buffer = 0;
    m_Size = size;
    m_Usage = usage;
    m_Hint = GLESBufferUsageHint(int32_t(usage));
    if (m_Hint == kGLESOutOfTable)
    {
        ConsolePrintf("ERROR: Invalid DataBufferGLES usage: %d\n", int32_t(usage));
        m_Hint = GL_DYNAMIC_DRAW;
    }
    m_StorageCreated = m_ReadOnlyMapping = 0;
    m_CreationFrame = m_WriteFrame = m_UseFrame = 0;
    if (!clear)
        return;
    CreateStorage(size, nullptr);
    if (GLESApi* api = Api())
    {
        if (GetGraphicsCaps().gles.hasClearBufferObject)
            api->ClearBuffer(m_Buffer, UploadTarget());
        else
            api->ClearBufferRange(m_Buffer, UploadTarget(), 0, size);
    }
}

void DataBufferGLES::Destroy()
{
    if (IsGLESObject(m_Buffer))
        if (GLESApi* api = Api())
            api->DeleteBuffer(m_Buffer);
    BufferPoolGLES::FreeBuffer(this);
}

void DataBufferGLES::Release() { m_Pool->Return(this); }

int32_t DataBufferGLES::UploadTarget() const
{
    const uint32_t target = GLESBufferUploadTarget(int32_t(m_Usage));
    // A buffer of an unknown usage is filled like any generic buffer.
    return target == kGLESOutOfTable ? int32_t(kGLESTargetArray) : int32_t(target);
}

bool DataBufferGLES::CheckRange(int32_t offset, int32_t size, const char* what) const
{
    if (offset < 0 || size < 0 || int64_t(offset) + int64_t(size) > int64_t(m_Size))
    {
        ErrorString(FormatString("OpenGL ES: %s of %d bytes at offset %d is outside the buffer of %d bytes", what,
                                 size, offset, m_Size).c_str());
        return false;
    }
    return true;
}

void DataBufferGLES::CreateStorage(int32_t size, const void* data)
{
    if (size < 0)
    {
        ErrorString(FormatString("OpenGL ES: buffer storage of %d bytes refused", size).c_str());
        return;
    }
    GLESApi* api = Api();
    if (api == nullptr)
        return;
    if (IsGLESObject(m_Buffer))
    {
        if (!api->BufferData(m_Buffer, UploadTarget(), size, data, m_Hint))
            return;
    }
    else
    {
        m_Buffer = api->CreateBuffer(UploadTarget(), size, data, m_Hint);
        if (m_Buffer == 0)
            return;
    }
    m_Size = size;
    m_CreationFrame = m_Pool->GetCurrentFrame();
    m_StorageCreated = 1;
}

void DataBufferGLES::EnsureSize(int32_t size)
{
    if (!(m_StorageCreated && m_Size >= size))
        CreateStorage(size, nullptr);
}

bool DataBufferGLES::Upload(int32_t offset, int32_t size, const void* data)
{
    if (!CheckRange(offset, size, "upload"))
        return false;
    if (!m_StorageCreated)
    {
        if (offset == 0 && size == m_Size)
        {
            CreateStorage(size, data);
            MarkWritten();
            return m_StorageCreated != 0;
        }
        CreateStorage(m_Size, nullptr);
        if (!m_StorageCreated)
            return false;
    }
    if (data != nullptr && size > 0)
    {
        GLESApi* api = Api();
        if (api == nullptr || !api->BufferSubData(m_Buffer, UploadTarget(), offset, size, data))
            return false;
    }
    MarkWritten();
    return true;
}

void DataBufferGLES::MarkWritten() { m_WriteFrame = m_Pool->GetCurrentFrame(); }

void* DataBufferGLES::Map(int32_t offset, int32_t length, uint32_t access)
{
    if (!CheckRange(offset, length, "mapping"))
        return nullptr;
    if (!m_StorageCreated)
        CreateStorage(m_Size, nullptr);
    GLESApi* api = Api();
    if (api == nullptr || !m_StorageCreated)
        return nullptr;
    void* pointer = api->MapBufferRange(m_Buffer, UploadTarget(), offset, length, access);
    m_ReadOnlyMapping = (access & GL_MAP_READ_BIT) != 0 && (access & GL_MAP_WRITE_BIT) == 0;
    return pointer;
}

void DataBufferGLES::Flush(int32_t offset, int32_t length)
{
    if (!CheckRange(offset, length, "flush") || !GetGraphicsCaps().gles.hasMapBufferRange)
        return;
    if (GLESApi* api = Api())
        api->FlushMappedBufferRange(m_Buffer, UploadTarget(), offset, length);
}

void DataBufferGLES::Unmap()
{
    GLESApi* api = Api();
    if (api == nullptr)
        return;
    api->UnmapBuffer(m_Buffer, UploadTarget());
    if (!m_ReadOnlyMapping)
        MarkWritten();
    m_ReadOnlyMapping = 0;
}

bool DataBufferGLES::CopyFrom(const DataBufferGLES& source, int32_t sourceOffset, int32_t destinationOffset, int32_t size)
{
    if (!source.CheckRange(sourceOffset, size, "copy source") || !CheckRange(destinationOffset, size, "copy destination"))
        return false;
    if (!source.m_StorageCreated)
    {
        ErrorString("OpenGL ES: buffer copy from a buffer without storage");
        return false;
    }
    if (!GetGraphicsCaps().gles.hasCopyBuffer)
    {
        ErrorString("OpenGL ES: buffer copies are not supported by this context");
        return false;
    }
    if (!m_StorageCreated)
        CreateStorage(m_Size, nullptr);
    GLESApi* api = Api();
    if (api == nullptr || !m_StorageCreated)
        return false;
    api->CopyBuffer(source.m_Buffer, m_Buffer, sourceOffset, destinationOffset, size);
    MarkWritten();
    return true;
}

bool DataBufferGLES::IsInFlight() const
{
    return m_UseFrame <= m_Pool->GetCurrentFrame() && m_UseFrame > m_Pool->GetLastCompletedFrame();
}
