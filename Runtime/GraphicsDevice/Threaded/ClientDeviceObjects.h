// The objects the threaded client hands out in place of the real device's: state records,
// buffer, pose-buffer and vertex-declaration proxies, compute cells and render-surface records.
// Each carries the real object, which the render thread fills when it runs the creation command
// (threaded) or the client fills at once (direct).
#pragma once
#include <cstdint>
#include <map>
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

// A state record: the descriptor (the state object's own leading field), then the real state.
template<class State>
struct ClientStateRecord : State
{
    const State* real = nullptr;
};
typedef ClientStateRecord<GfxBlendState> ClientBlendState;
typedef ClientStateRecord<GfxDepthState> ClientDepthState;
typedef ClientStateRecord<GfxStencilState> ClientStencilState;
typedef ClientStateRecord<GfxRasterState> ClientRasterState;

// What a buffer proxy keeps beside the GfxBuffer fields: usage, mode and size of the last
// UpdateBuffer, the pending write of BeginBufferWrite and the real buffer.
struct ThreadedBufferState
{
    int32_t usage = 0;
    int32_t mode = 0;
    size_t size = 0;
    void* pendingData = nullptr;
    size_t pendingOffset = 0;
    size_t pendingSize = 0;
    GfxBuffer* real = nullptr;
};

// A buffer proxy of either kind. Its destructor does nothing; whoever ran the delete command
// frees it under kGfxClientProxyLabel.
template<class Base>
class ThreadedBuffer : public Base
{
public:
    ThreadedBufferState state;
};
typedef ThreadedBuffer<VertexBuffer> ThreadedVertexBuffer;
typedef ThreadedBuffer<IndexBuffer> ThreadedIndexBuffer;

inline ThreadedBufferState& ThreadedBufferStateOf(GfxBuffer* buffer)
{
    return buffer->GetKind() == GfxBuffer::kIndexBuffer ? static_cast<ThreadedIndexBuffer*>(buffer)->state
                                                        : static_cast<ThreadedVertexBuffer*>(buffer)->state;
}
// The real buffer behind a proxy (null for a null proxy).
inline GfxBuffer* RealBufferOf(GfxBuffer* proxy) { return proxy != nullptr ? ThreadedBufferStateOf(proxy).real : nullptr; }
inline VertexBuffer* RealBufferOf(VertexBuffer* proxy) { return static_cast<VertexBuffer*>(RealBufferOf(static_cast<GfxBuffer*>(proxy))); }
inline IndexBuffer* RealBufferOf(IndexBuffer* proxy) { return static_cast<IndexBuffer*>(RealBufferOf(static_cast<GfxBuffer*>(proxy))); }
// Frees a proxy made by the client (the real buffer is already gone).
void FreeThreadedBuffer(GfxBuffer* proxy);

class ThreadedGPUSkinPoseBuffer : public GPUSkinPoseBuffer
{
public:
    int32_t GetBoneCount() const override { return boneCount; }
    int32_t boneCount = 0;
    GPUSkinPoseBuffer* real = nullptr;
};
inline GPUSkinPoseBuffer* RealPoseBufferOf(GPUSkinPoseBuffer* proxy)
{
    return proxy != nullptr ? static_cast<ThreadedGPUSkinPoseBuffer*>(proxy)->real : nullptr;
}

class ThreadedVertexDeclaration : public VertexDeclaration
{
public:
    VertexDeclaration* real = nullptr;
    bool resolved = false;
};
inline VertexDeclaration* RealDeclarationOf(VertexDeclaration* proxy)
{
    return proxy != nullptr ? static_cast<ThreadedVertexDeclaration*>(proxy)->real : nullptr;
}

// The proxies of the vertex declarations, one per channel layout, alive as long as the cache.
class ThreadedVertexDeclarationCache
{
public:
    ThreadedVertexDeclarationCache() = default;
    ~ThreadedVertexDeclarationCache() { Clear(); }
    ThreadedVertexDeclarationCache(const ThreadedVertexDeclarationCache&) = delete;
    ThreadedVertexDeclarationCache& operator=(const ThreadedVertexDeclarationCache&) = delete;

    ThreadedVertexDeclaration* FindOrCreate(const VertexChannelLayout& layout);
    void Clear();
    size_t GetCount() const { return m_Declarations.size(); }

private:
    typedef std::pair<const VertexChannelLayout, ThreadedVertexDeclaration*> Entry;
    std::map<VertexChannelLayout, ThreadedVertexDeclaration*, std::less<VertexChannelLayout>,
             StlLabelAllocator<Entry, kMemGfxDevice>>
        m_Declarations;
};

// The handle of a compute program: a cell holding the real program.
struct ComputeProgramCell
{
    ComputeProgramHandle real = nullptr;
};
static_assert(sizeof(ComputeProgramCell) == 8, "an 8-byte cell");

// A compute constant buffer: the real buffer id (0 until created) and its size.
struct ComputeConstantBufferCell
{
    int64_t real = 0;
    uint32_t size = 0;
    uint32_t padding = 0;
};
static_assert(sizeof(ComputeConstantBufferCell) == 16, "a 16-byte cell");

// Surface states while render-target usage is tracked.
enum ClientSurfaceState : int32_t
{
    kClientSurfaceReset = 0,
    kClientSurfaceCleared = 1,
    kClientSurfaceDrawn = 2,
    kClientSurfaceSwitchedAway = 3
};

// The client's render-surface record: the shared leading fields, the real device's surface, a
// word kept zero and the surface state.
struct ClientRenderSurface : RenderSurface
{
    RenderSurface* real;
    int32_t reserved;
    int32_t state;
};
static_assert(sizeof(ClientRenderSurface) == 48, "the client's render surfaces are 48 bytes");

inline ClientRenderSurface* AsClientSurface(RenderSurface* surface) { return static_cast<ClientRenderSurface*>(surface); }
inline const ClientRenderSurface* AsClientSurface(const RenderSurface* surface) { return static_cast<const ClientRenderSurface*>(surface); }
inline RenderSurface* RealSurfaceOf(RenderSurface* surface) { return surface != nullptr ? AsClientSurface(surface)->real : nullptr; }
// A new record, zeroed, with samples 1, dimension 2 and the colour flag; null when out of memory.
ClientRenderSurface* AllocClientRenderSurface(bool color);
void FreeClientRenderSurface(RenderSurface* surface);
