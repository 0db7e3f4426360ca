#include "Runtime/Camera/RendererScene.h"
#include <algorithm>
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"

namespace
{
RendererScene* g_RendererScene = nullptr;

void NotifyVisibleAfterCulling(CullingData* data)
{
    // Only a cull of this scene's lists marks its nodes (a cull of other lists says nothing here).
    if (g_RendererScene == nullptr || data == nullptr || data->rendererLists[kDynamicRenderers].nodes != g_RendererScene->GetDynamicNodes())
        return;
    g_RendererScene->NotifyVisible(data->visibleLists[kStaticRenderers].indices, data->visibleLists[kStaticRenderers].count,
                                   data->visibleLists[kDynamicRenderers].indices, data->visibleLists[kDynamicRenderers].count);
}

void InitRendererScene(void*) { CreateRendererScene(); }
void CleanupRendererScene(void*) { DestroyRendererScene(); }
StaticCallbackRegistrar s_RendererSceneRegistrar(&InitRendererScene, &CleanupRendererScene, 0, nullptr);
}

RendererScene::RendererScene()
    : m_PendingRemovals(kMemDynamicArray), m_Nodes(kMemDynamicArray), m_Bounds(kMemDynamicArray),
      m_Visibility(kMemDynamicArray), m_DirtyBounds(kMemDynamicArray)
{
}

RendererScene::~RendererScene() { ClearIntermediateRenderers(); }

SceneHandle RendererScene::AddRenderer(BaseRenderer& renderer)
{
    if (IsLocked())
        return kInvalidSceneHandle;
    SceneNode& node = m_Nodes.emplace_back();
    node = SceneNode();
    node.renderer = &renderer;
    node.layer = renderer.GetLayer();
    node.lodGroupManagerIndex = renderer.GetLODData().managerIndex;
    node.lodGroupIndex = renderer.GetLODData().groupIndex;
    node.lodMask = renderer.GetLODData().mask;
    node.needsCullCallback = renderer.NeedsCullCallback() ? 1 : 0;
    m_Bounds.push_back(renderer.GetWorldAABB());
    m_Visibility.push_back(0);
    return SceneHandle(m_Nodes.size() - 1);
}

BaseRenderer* RendererScene::RemoveRenderer(SceneHandle handle)
{
    if (handle < 0 || size_t(handle) >= m_Nodes.size())
    {
        ErrorString("Invalid SceneHandle");
        return nullptr;
    }
    BaseRenderer* renderer = m_Nodes[size_t(handle)].renderer;
    if (IsLocked())
    {
        m_PendingRemovals.push_back(handle);
        m_Nodes[size_t(handle)].removalPending = 1;
        return renderer;
    }
    RemoveNode(handle);
    return renderer;
}

void RendererScene::RemoveNode(SceneHandle handle)
{
    const size_t index = size_t(handle);
    if (index < GetStaticObjectCount())
    {
        m_Visibility[index] = 0;
        m_Nodes[index].renderer = nullptr;
        m_Nodes[index].boundsDirty = 0;
        return;
    }
    const size_t last = m_Nodes.size() - 1;
    if (index != last && m_Nodes[last].renderer != nullptr)
    {
        m_Nodes[index] = m_Nodes[last];
        m_Bounds[index] = m_Bounds[last];
        // The moved renderer keeps its visibility history, so it gets no second became-visible
        // notice nor a missed became-invisible one.
        m_Visibility[index] = m_Visibility[last];
        if (m_Nodes[index].boundsDirty != 0)
            m_DirtyBounds.push_back(handle);
        m_Nodes[index].renderer->SetSceneHandle(handle);
    }
    m_Nodes.pop_back();
    m_Bounds.pop_back();
    m_Visibility.pop_back();
}

void RendererScene::SetBoundsDirty(SceneHandle handle)
{
    if (handle < 0 || size_t(handle) >= m_Nodes.size() || m_Nodes[size_t(handle)].boundsDirty != 0)
        return;
    m_Nodes[size_t(handle)].boundsDirty = 1;
    m_DirtyBounds.push_back(handle);
}

void RendererScene::UpdateDirtyBounds()
{
    for (int32_t handle : m_DirtyBounds)
    {
        if (size_t(handle) >= m_Nodes.size())
            continue;
        SceneNode& node = m_Nodes[size_t(handle)];
        if (node.boundsDirty == 0 || node.renderer == nullptr)
            continue;
        m_Bounds[size_t(handle)] = node.renderer->GetWorldAABB();
        node.boundsDirty = 0;
    }
    m_DirtyBounds.clear();
}

void RendererScene::ApplyPendingRemovals()
{
    if (m_PendingRemovals.empty() || IsLocked())
        return;
    std::sort(m_PendingRemovals.begin(), m_PendingRemovals.end());
    // Highest first, so a node moved from the end never lands in a slot still to be removed.
    // A handle removed twice during one cull is removed once.
    int32_t previous = -1;
    for (size_t i = m_PendingRemovals.size(); i-- > 0;)
    {
        const int32_t handle = m_PendingRemovals[i];
        if (handle == previous || size_t(handle) >= m_Nodes.size())
            continue;
        previous = handle;
        RemoveNode(handle);
    }
    m_PendingRemovals.clear();
}

void RendererScene::RebuildStaticIfRequested()
{
    if (!m_StaticRebuildRequested)
        return;
    m_StaticRebuildRequested = false;
    UpdateDirtyBounds();
    // Without a culling extension there is no occlusion data: the static part is only cleared,
    // dropping holes (a slot is looked at again after a removal, since the last node moves into it).
    for (size_t i = 0; i < m_Nodes.size();)
    {
        m_Nodes[i].staticIndex = -1;
        if (m_Nodes[i].renderer == nullptr)
            RemoveNode(SceneHandle(i));
        else
            ++i;
    }
}

void RendererScene::NotifyVisible(const int32_t* staticVisible, size_t staticCount, const int32_t* dynamicVisible, size_t dynamicCount)
{
    const size_t k = GetStaticObjectCount();
    for (size_t i = 0; i < staticCount; ++i)
        if (size_t(staticVisible[i]) < k)
            m_Visibility[size_t(staticVisible[i])] |= kVisibleThisFrame;
    for (size_t i = 0; i < dynamicCount; ++i)
        if (size_t(dynamicVisible[i]) + k < m_Visibility.size())
            m_Visibility[size_t(dynamicVisible[i]) + k] |= kVisibleThisFrame;
    SetLocked(true);
    for (size_t i = 0; i < m_Nodes.size(); ++i)
    {
        if (m_Visibility[i] != kVisibleThisFrame || m_Nodes[i].renderer == nullptr)
            continue;
        m_Nodes[i].renderer->RendererBecameVisible();
        m_Visibility[i] |= kBecameVisibleSent;
    }
    SetLocked(false);
}

void RendererScene::NotifyInvisible()
{
    SetLocked(true);
    for (size_t i = 0; i < m_Nodes.size(); ++i)
    {
        if (m_Visibility[i] == kVisibleLastFrame && m_Nodes[i].renderer != nullptr)
            m_Nodes[i].renderer->RendererBecameInvisible();
        m_Visibility[i] = uint8_t((m_Visibility[i] & kVisibleThisFrame) << 1);
    }
    SetLocked(false);
    ApplyPendingRemovals();
}

RendererScene* GetRendererScenePtr() { return g_RendererScene; }
RendererScene& GetRendererScene() { return *g_RendererScene; }

void CreateRendererScene()
{
    if (g_RendererScene != nullptr)
        return;
    g_RendererScene = new RendererScene();
    SetRendererSceneInterface(g_RendererScene);
    GetEngineEventCallbacks().cullingAndShadowSetup.Register(&NotifyVisibleAfterCulling);
}

void DestroyRendererScene()
{
    if (g_RendererScene == nullptr)
        return;
    GetEngineEventCallbacks().cullingAndShadowSetup.Unregister(&NotifyVisibleAfterCulling);
    SetRendererSceneInterface(nullptr);
    delete g_RendererScene;
    g_RendererScene = nullptr;
}
