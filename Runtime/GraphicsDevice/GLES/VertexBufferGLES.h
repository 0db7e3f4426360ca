// DrawBufferGLES: the index and vertex buffers of the OpenGL ES device. Storage is a pooled
// DataBufferGLES taken on the first update or write and exchanged for a fresh one whenever the GPU
// may still read the old one (renaming), so writers never wait for the GPU.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/GraphicsDevice/GLES/DataBufferGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

// Engine usage (0 static, 1 dynamic, 2 stream, others passed through) to data-buffer usage.
struct IndexBufferUsageMapperGLES
{
    static uint32_t Map(int32_t usage) { return usage >= 0 && usage <= 2 ? uint32_t(4 + usage) : 5u; }
};
struct VertexBufferUsageMapperGLES
{
    static uint32_t Map(int32_t usage) { return usage >= 0 && usage <= 3 ? uint32_t(usage) : 1u; }
};

// The state and operations both buffer kinds share.
struct DrawBufferDataGLES
{
    explicit DrawBufferDataGLES(uint32_t kind, uint32_t dataUsage, uint32_t (*mapper)(int32_t))
        : kind(kind), dataUsage(dataUsage), mapUsage(mapper)
    {
    }
    ~DrawBufferDataGLES();

    // Stores the usage and size and uploads `size` bytes at offset 0 (none when data is null).
    void Update(int32_t usage, int32_t element, size_t size, const void* data);
    // A writable pointer for `size` bytes at `offset` (size 0: to the end); null, with an error for a
    // range outside the buffer, or without an error for a usage that cannot be mapped.
    void* BeginWrite(size_t offset, size_t size);
    // Ends the write begun last; bytesWritten must lie inside the range that was begun.
    void EndWrite(size_t bytesWritten);
    // The GL buffer name, 0 while the buffer has no storage.
    uint32_t GetGLBuffer() const { return data != nullptr && data->HasStorage() ? data->GetBuffer() : 0; }

    uint32_t kind;  // 1 index buffer, 0 vertex buffer
    uint32_t engineUsage = 0;
    int32_t elementValue = 0;
    uint64_t size = 0;
    DataBufferGLES* data = nullptr;
    uint32_t dataUsage;
    dynamic_array<uint8_t> staging{kMemDynamicArray};
    uint8_t mapped = 0;
    uint8_t writing = 0;  // a write was begun and not yet ended
    uint64_t writeOffset = 0;
    uint64_t writeSize = 0;
    uint32_t (*mapUsage)(int32_t);

    // A data buffer of at least `bytes`, replaced from the pool when the current one is too small
    // or the GPU may still use it (its contents are then lost).
    bool EnsureStorage(uint64_t bytes);

private:
    void ReleaseData();
};

template<class Base, class Mapper>
class DrawBufferGLES : public Base
{
public:
    static constexpr bool kIndex = std::is_same<Base, IndexBuffer>::value;
    DrawBufferGLES() : m_Data(kIndex ? 1u : 0u, kIndex ? 4u : 0u, &Mapper::Map) {}
    DrawBufferDataGLES m_Data;
};

typedef DrawBufferGLES<IndexBuffer, IndexBufferUsageMapperGLES> IndexBufferGLES;
typedef DrawBufferGLES<VertexBuffer, VertexBufferUsageMapperGLES> VertexBufferGLES;

// The shared state of a buffer the OpenGL ES device created (read on every draw, so inline).
inline DrawBufferDataGLES* GetDrawBufferDataGLES(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return nullptr;
    return buffer->GetKind() == GfxBuffer::kIndexBuffer ? &static_cast<IndexBufferGLES*>(buffer)->m_Data
                                                        : &static_cast<VertexBufferGLES*>(buffer)->m_Data;
}
