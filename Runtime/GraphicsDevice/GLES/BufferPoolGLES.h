// BufferPoolGLES: the process-wide pool of the OpenGL ES back end's GL buffers. Released buffers
// are kept by usage and size and handed out again when a request fits; buffers the GPU may still
// read wait for a fence (or a fixed frame lag); buffers that stay unused are freed.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/GraphicsDevice/GLES/DataBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/EnumTranslationGLES.h"

class BufferPoolGLES
{
public:
    // The pool, created on first use.
    static BufferPoolGLES* Get();
    // The pool when it exists, else null.
    static BufferPoolGLES* GetIfExists();
    // Destroys every pooled buffer with its GL buffer and the pool itself (device destruction).
    static void Destroy();

    // A buffer of at least `size` bytes for the usage: a free one below 1.5 times the request, else
    // a new one. Null, with an error, for a negative size.
    DataBufferGLES* Acquire(int32_t size, uint32_t usage, bool clear);
    // Once per frame: retires signalled fences, advances the frame, frees parked buffers the GPU is
    // done with, and every tenth frame destroys buffers that stayed unused too long.
    void AdvanceFrame();
    // Forgets every pooled buffer without deleting its GL buffer (the context's objects are gone).
    void ReleaseAll();

    uint32_t GetCurrentFrame() const { return m_CurrentFrame; }
    uint32_t GetLastCompletedFrame() const { return m_LastCompletedFrame; }
    size_t GetFreeCount(uint32_t usage) const { return usage < kGLESDataBufferUsageCount ? m_Free[usage].size() : 0; }
    size_t GetParkedCount() const { return m_Released.size(); }
    size_t GetFenceCount() const { return m_Fences.size(); }

private:
    friend class DataBufferGLES;
    BufferPoolGLES();
    ~BufferPoolGLES();
    void Return(DataBufferGLES* buffer);
    void MakeFree(DataBufferGLES* buffer);
    void DestroyPooled();
    static DataBufferGLES* NewBuffer();
    static void FreeBuffer(DataBufferGLES* buffer);

    using FreeMap = std::multimap<int32_t, DataBufferGLES*, std::less<int32_t>,
                                  StlLabelAllocator<std::pair<const int32_t, DataBufferGLES*>, kMemGfxDevice>>;
    struct Fence
    {
        void* sync;
        uint32_t frame;
    };

    uint32_t m_CurrentFrame = 4;
    dynamic_array<DataBufferGLES*> m_Released{kMemGfxDevice};
    FreeMap m_Free[kGLESDataBufferUsageCount];
    dynamic_array<Fence> m_Fences{kMemGfxDevice};
    uint32_t m_LastCompletedFrame = 0;
};

inline void DataBufferGLES::MarkUsed() { m_UseFrame = m_Pool->GetCurrentFrame(); }
