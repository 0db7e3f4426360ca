#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Pools/PoolAllocator.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"

namespace
{
struct PoolDescription
{
    const char* name;
    int blockSize;
};
// Block sizes of the two renderer kinds; the bubbles are 64 KiB.
constexpr PoolDescription kPools[kIntermediateRendererKindCount] = {{"MeshIntermediateRenderer", 264}, {"CanvasBatchIntermediateRenderer", 312}};
constexpr int kPoolBubbleSize = 64 * 1024;

PoolAllocator* g_Pools[kIntermediateRendererKindCount] = {};

void CreatePool(void* kind)
{
    const PoolDescription& description = kPools[reinterpret_cast<intptr_t>(kind)];
    g_Pools[reinterpret_cast<intptr_t>(kind)] = VEXEL_NEW(PoolAllocator, kMemPoolAlloc, description.name, description.blockSize, kPoolBubbleSize, kMemPoolAlloc, 16);
}
void DestroyPool(void* kind)
{
    VEXEL_DELETE(g_Pools[reinterpret_cast<intptr_t>(kind)], kMemPoolAlloc);
    g_Pools[reinterpret_cast<intptr_t>(kind)] = nullptr;
}
StaticCallbackRegistrar s_MeshPoolRegistrar(&CreatePool, &DestroyPool, 0, reinterpret_cast<void*>(intptr_t(kMeshIntermediateRenderer)));
StaticCallbackRegistrar s_CanvasBatchPoolRegistrar(&CreatePool, &DestroyPool, 0, reinterpret_cast<void*>(intptr_t(kCanvasBatchIntermediateRenderer)));
}

PoolAllocator* GetIntermediateRendererPool(IntermediateRendererKind kind)
{
    return kind >= 0 && kind < kIntermediateRendererKindCount ? g_Pools[kind] : nullptr;
}

void IntermediateRenderers::Clear(size_t first)
{
    const size_t count = GetCount();
    if (first >= count)
        return;
    for (size_t i = first; i < count; ++i)
        delete m_Nodes[i].renderer;
    m_Nodes.resize_uninitialized(first);
    m_Bounds.resize_uninitialized(first);
}

SceneNode& IntermediateRenderers::AddNode()
{
    SceneNode& node = m_Nodes.emplace_back();
    node = SceneNode();
    return node;
}
