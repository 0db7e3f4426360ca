#include "Runtime/GraphicsDevice/Threaded/ClientDeviceObjects.h"
#include <cstring>
#include <new>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommands.h"

void FreeThreadedBuffer(GfxBuffer* proxy)
{
    if (proxy == nullptr)
        return;
    ThreadedBufferState& state = ThreadedBufferStateOf(proxy);
    if (state.pendingData != nullptr)
        VEXEL_FREE(kGfxClientProxyLabel, state.pendingData);
    state.pendingData = nullptr;
    if (proxy->GetKind() == GfxBuffer::kIndexBuffer)
        VEXEL_DELETE(static_cast<ThreadedIndexBuffer*>(proxy), kGfxClientProxyLabel);
    else
        VEXEL_DELETE(static_cast<ThreadedVertexBuffer*>(proxy), kGfxClientProxyLabel);
}

ThreadedVertexDeclaration* ThreadedVertexDeclarationCache::FindOrCreate(const VertexChannelLayout& layout)
{
    auto found = m_Declarations.find(layout);
    if (found != m_Declarations.end())
        return found->second;
    ThreadedVertexDeclaration* declaration = VEXEL_NEW(ThreadedVertexDeclaration, kMemGfxDevice);
    if (declaration != nullptr)
        m_Declarations.emplace(layout, declaration);
    return declaration;
}

void ThreadedVertexDeclarationCache::Clear()
{
    for (auto& entry : m_Declarations)
        VEXEL_DELETE(entry.second, kMemGfxDevice);
    m_Declarations.clear();
}

ClientRenderSurface* AllocClientRenderSurface(bool color)
{
    void* block = VEXEL_MALLOC_ALIGNED(kGfxClientSurfaceLabel, sizeof(ClientRenderSurface), 16);
    if (block == nullptr)
        return nullptr;
    std::memset(block, 0, sizeof(ClientRenderSurface));
    ClientRenderSurface* surface = new (block) ClientRenderSurface();
    surface->samples = 1;
    surface->dimension = 2;
    surface->colorSurface = color ? 1 : 0;
    return surface;
}

void FreeClientRenderSurface(RenderSurface* surface)
{
    if (surface != nullptr)
        VEXEL_FREE(kGfxClientSurfaceLabel, surface);
}
