// The process-wide list of renderers that may be drawn, laid out for culling: parallel node,
// bounds and visibility arrays addressed by SceneHandle. Changed only on the main thread, and
// never while a cull holds it (additions are refused and removals deferred while locked). The
// renderers reach it through IRendererScene, which it installs while it exists.
#pragma once
#include <cstdint>
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Graphics/Renderers/RendererSceneInterface.h"
#include "Runtime/Graphics/Renderers/SceneNode.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"

struct CullingData;

class RendererScene final : public IRendererScene
{
public:
    // Visibility byte bits.
    enum : uint8_t
    {
        kVisibleThisFrame = 1,
        kVisibleLastFrame = 2,
        kBecameVisibleSent = 4
    };

    RendererScene();
    ~RendererScene();
    RendererScene(const RendererScene&) = delete;
    RendererScene& operator=(const RendererScene&) = delete;

    // -1 while locked; otherwise the new node's handle (the caller stores it in the renderer).
    SceneHandle AddRenderer(BaseRenderer& renderer) override;
    // The removed renderer, or null with "Invalid SceneHandle" for a handle out of range.
    BaseRenderer* RemoveRenderer(SceneHandle handle) override;
    void SetLocked(bool locked) { m_LockCount += locked ? 1 : -1; }
    bool IsLocked() const { return m_LockCount > 0; }

    // Queues a moved renderer's bounds for the next UpdateDirtyBounds.
    void SetBoundsDirty(SceneHandle handle) override;
    void UpdateDirtyBounds();
    void ApplyPendingRemovals();
    // Handles removed while the scene was locked, waiting for ApplyPendingRemovals.
    size_t GetPendingRemovalCount() const { return m_PendingRemovals.size(); }
    void RebuildStaticIfRequested();
    void RequestStaticRebuild() { m_StaticRebuildRequested = true; }

    // After culling: marks the listed nodes visible and sends each newly visible renderer one notice.
    void NotifyVisible(const int32_t* staticVisible, size_t staticCount, const int32_t* dynamicVisible, size_t dynamicCount);
    // End of frame: became-invisible notices, then this frame's bits move to the previous frame's.
    void NotifyInvisible();
    void ClearIntermediateRenderers() { m_IntermediateRenderers.Clear(0); }

    size_t GetRendererCount() const { return m_Nodes.size(); }
    // Static block: always empty without a culling extension.
    size_t GetStaticObjectCount() const { return 0; }
    size_t GetDynamicObjectCount() const { return m_Nodes.size() - GetStaticObjectCount(); }
    SceneNode* GetNodes() { return m_Nodes.data(); }
    const SceneNode* GetNodes() const { return m_Nodes.data(); }
    const AABB* GetBounds() const { return m_Bounds.data(); }
    const SceneNode* GetDynamicNodes() const { return m_Nodes.data() + GetStaticObjectCount(); }
    const AABB* GetDynamicBounds() const { return m_Bounds.data() + GetStaticObjectCount(); }
    uint8_t GetVisibility(SceneHandle handle) const { return m_Visibility[size_t(handle)]; }
    // A registered renderer writes its node and bounds through these (the handle is its own).
    SceneNode& GetNode(SceneHandle handle) override { return m_Nodes[size_t(handle)]; }
    void SetBounds(SceneHandle handle, const AABB& bounds) override { m_Bounds[size_t(handle)] = bounds; }
    IntermediateRenderers& GetIntermediateRenderers() { return m_IntermediateRenderers; }

private:
    void RemoveNode(SceneHandle handle);

    IntermediateRenderers m_IntermediateRenderers;
    dynamic_array<int32_t> m_PendingRemovals;
    dynamic_array<SceneNode> m_Nodes;
    dynamic_array<AABB> m_Bounds;
    dynamic_array<uint8_t> m_Visibility;
    dynamic_array<int32_t> m_DirtyBounds;
    int32_t m_LockCount = 0;
    bool m_StaticRebuildRequested = false;
};

// Null before start-up and after clean-up.
RendererScene* GetRendererScenePtr();
RendererScene& GetRendererScene();
void CreateRendererScene();
void DestroyRendererScene();
