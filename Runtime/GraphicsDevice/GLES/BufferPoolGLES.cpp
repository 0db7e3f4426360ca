#include "Runtime/GraphicsDevice/GLES/BufferPoolGLES.h"
#include <new>
#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
// Used only on the device's thread.
BufferPoolGLES* g_Pool = nullptr;

// A free buffer is destroyed once its unused frames plus this size bonus reach 59: small buffers
// live about 59 frames, buffers of 300000 bytes and more about 9.
constexpr float kPruneAge = 59.0f;
constexpr float kBonusPerByte = 0.00016666666f;
constexpr float kMaxBonus = 50.0f;
}

BufferPoolGLES::BufferPoolGLES() = default;
BufferPoolGLES::~BufferPoolGLES() = default;

BufferPoolGLES* BufferPoolGLES::Get()
{
    if (g_Pool == nullptr)
    {
        void* block = VEXEL_MALLOC_ALIGNED(kMemGfxDevice, sizeof(BufferPoolGLES), 16);
        if (block == nullptr)
            return nullptr;
        g_Pool = new (block) BufferPoolGLES();
    }
    return g_Pool;
}

BufferPoolGLES* BufferPoolGLES::GetIfExists() { return g_Pool; }

DataBufferGLES* BufferPoolGLES::NewBuffer()
{
    void* block = VEXEL_MALLOC_ALIGNED(kMemGfxDevice, sizeof(DataBufferGLES), 16);
    return block != nullptr ? new (block) DataBufferGLES() : nullptr;
}

void BufferPoolGLES::FreeBuffer(DataBufferGLES* buffer)
{
    buffer->~DataBufferGLES();
    VEXEL_FREE(kMemGfxDevice, buffer);
}

DataBufferGLES* BufferPoolGLES::Acquire(int32_t size, uint32_t usage, bool clear)
{
    if (size < 0)
    {
        ErrorString(FormatString("OpenGL ES: a data buffer of %d bytes was requested", size).c_str());
        return nullptr;
    }
    if (usage < kGLESDataBufferUsageCount)
    {
        FreeMap& free = m_Free[usage];
        const FreeMap::iterator found = free.lower_bound(size);
        // Reuse accepts up to half again the request, to limit waste.
        if (found != free.end() && int64_t(found->first) < (int64_t(size) * 3) / 2)
        {
            DataBufferGLES* buffer = found->second;
            free.erase(found);
            if (clear)
                if (GLESApi* api = GetCurrentGLESApi())
                    api->ClearBufferRange(buffer->m_Buffer, buffer->UploadTarget(), 0, buffer->m_Size);
            return buffer;
        }
    }
    DataBufferGLES* buffer = NewBuffer();
    if (buffer != nullptr)
        buffer->Create(this, size, usage, clear);
    return buffer;
}

void BufferPoolGLES::Return(DataBufferGLES* buffer)
{
    // A buffer of an unknown usage has no free list to go to.
    if (buffer->m_Usage >= kGLESDataBufferUsageCount)
        buffer->Destroy();
    else if (buffer->IsInFlight())
        m_Released.push_back(buffer);
    else
        MakeFree(buffer);
}

void BufferPoolGLES::MakeFree(DataBufferGLES* buffer) { m_Free[buffer->m_Usage].emplace(buffer->m_Size, buffer); }

void BufferPoolGLES::AdvanceFrame()
{
    GLESApi* api = GetCurrentGLESApi();
    if (api != nullptr && GetGraphicsCaps().gles.hasFenceSync && api->gl.glFenceSync != nullptr)
    {
        size_t done = 0;
        while (done < m_Fences.size() &&
               api->gl.glClientWaitSync(static_cast<GLsync>(m_Fences[done].sync), 0, 0) == GL_ALREADY_SIGNALED)
        {
            m_LastCompletedFrame = m_Fences[done].frame;
            api->gl.glDeleteSync(static_cast<GLsync>(m_Fences[done].sync));
            ++done;
        }
        if (done != 0)
        {
            for (size_t i = done; i < m_Fences.size(); ++i)
                m_Fences[i - done] = m_Fences[i];
            m_Fences.resize_uninitialized(m_Fences.size() - done);
        }
        m_Fences.push_back(Fence{api->gl.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0), m_CurrentFrame});
    }
    else
        ++m_LastCompletedFrame;  // the GPU is taken to trail by the initial gap of four frames
    ++m_CurrentFrame;

    for (size_t i = 0; i < m_Released.size();)
    {
        if (m_Released[i]->IsInFlight())
        {
            ++i;
            continue;
        }
        MakeFree(m_Released[i]);
        m_Released[i] = m_Released.back();
        m_Released.pop_back();
    }

    if (m_CurrentFrame % 10 != 0)
        return;
    for (FreeMap& free : m_Free)
        for (FreeMap::iterator it = free.begin(); it != free.end();)
        {
            DataBufferGLES* buffer = it->second;
            const float age = float(uint32_t(m_CurrentFrame - buffer->m_UseFrame));
            float bonus = float(buffer->m_Size) * kBonusPerByte;
            if (bonus > kMaxBonus)
                bonus = kMaxBonus;
            if (age + bonus >= kPruneAge && !buffer->IsInFlight())
            {
                it = free.erase(it);
                buffer->Destroy();
            }
            else
                ++it;
        }
}

void BufferPoolGLES::ReleaseAll()
{
    auto forget = [](DataBufferGLES* buffer) {
        buffer->m_Buffer = 0;
        FreeBuffer(buffer);
    };
    for (DataBufferGLES* buffer : m_Released)
        forget(buffer);
    m_Released.clear();
    for (FreeMap& free : m_Free)
    {
        for (auto& entry : free)
            forget(entry.second);
        free.clear();
    }
    // The fences belonged to the lost context: waiting on them would never succeed, and no
    // parked buffer would ever come free again.
    m_Fences.clear();
}

void BufferPoolGLES::DestroyPooled()
{
    for (DataBufferGLES* buffer : m_Released)
        buffer->Destroy();
    m_Released.clear();
    for (FreeMap& free : m_Free)
    {
        for (auto& entry : free)
            entry.second->Destroy();
        free.clear();
    }
    GLESApi* api = GetCurrentGLESApi();
    if (api != nullptr && EAGLContext::CurrentContext() != nullptr && api->gl.glDeleteSync != nullptr)
        for (const Fence& fence : m_Fences)
            api->gl.glDeleteSync(static_cast<GLsync>(fence.sync));
    m_Fences.clear();
}

void BufferPoolGLES::Destroy()
{
    if (g_Pool == nullptr)
        return;
    g_Pool->DestroyPooled();
    g_Pool->~BufferPoolGLES();
    VEXEL_FREE(kMemGfxDevice, g_Pool);
    g_Pool = nullptr;
}
