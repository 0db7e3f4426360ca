// Renderers that live for one frame (drawn by every camera) or one camera's next render. The
// lists own their renderers; culling reads them like the renderer scene.
#pragma once
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Graphics/Renderers/SceneNode.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"

class PoolAllocator;

class IntermediateRenderers
{
public:
    IntermediateRenderers() : m_Nodes(kMemDynamicArray), m_Bounds(kMemDynamicArray) {}
    ~IntermediateRenderers() { Clear(0); }
    IntermediateRenderers(const IntermediateRenderers&) = delete;
    IntermediateRenderers& operator=(const IntermediateRenderers&) = delete;

    // Destroys the renderers of nodes first .. count - 1 in order and shrinks the lists to first;
    // a first at or above the count changes nothing.
    void Clear(size_t first);
    // Appends a node for the caller to fill; the caller appends the bounds.
    SceneNode& AddNode();
    void AddBounds(const AABB& bounds) { m_Bounds.push_back(bounds); }

    const SceneNode* GetNodes() const { return m_Nodes.data(); }
    const AABB* GetBounds() const { return m_Bounds.data(); }
    size_t GetCount() const { return m_Bounds.size(); }

private:
    dynamic_array<SceneNode> m_Nodes;
    dynamic_array<AABB> m_Bounds;
};

// The two kinds of intermediate renderer, each allocated one per block from its own pool.
enum IntermediateRendererKind
{
    kMeshIntermediateRenderer,
    kCanvasBatchIntermediateRenderer,
    kIntermediateRendererKindCount
};

// The pool of a kind: made at runtime initialisation and destroyed at its clean-up. A kind's class
// allocates from it in its operator new and returns the block in its operator delete, so that
// Clear's delete hands the block back. Null outside the runtime's lifetime.
PoolAllocator* GetIntermediateRendererPool(IntermediateRendererKind kind);
