#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Graphics/Renderers/BillboardShaderParams.h"
#include "Runtime/Graphics/Renderers/RendererAnimationBinding.h"
#include <algorithm>
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Renderers/RenderNodeQueue.h"
#include "Runtime/Graphics/Renderers/RendererSceneInterface.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/Objects/BaseClasses/EventManager.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
// The pending-registration list and the list of renderers queued while it was being processed.
// Circular lists with heads whose owner is null; main thread only.
ListNode<Renderer> s_PendingList;
ListNode<Renderer> s_DeferredList;
// The default static-batch root's transform, made on first use on a hidden game object.
InstanceID s_DefaultStaticBatchRoot = 0;
constexpr int kHiddenObjectHideFlags = 61;

void EnsureListHeads()
{
    if (s_PendingList.next == nullptr)
        s_PendingList.next = s_PendingList.previous = &s_PendingList;
    if (s_DeferredList.next == nullptr)
        s_DeferredList.next = s_DeferredList.previous = &s_DeferredList;
}

void EmptyList(ListNode<Renderer>& head)
{
    if (head.next == nullptr)
        return;
    while (head.next != &head)
        head.next->Unlink();
}

void OnTransformChangedHandler(Component* receiver, int, MessageData&)
{
    Renderer& renderer = *static_cast<Renderer*>(receiver);
    renderer.m_TransformDirty = true;
    renderer.SetBoundsDirty();
}

void OnLayersChangedHandler(Component* receiver, int, MessageData&)
{
    Renderer& renderer = *static_cast<Renderer*>(receiver);
    if (renderer.IsInScene())
        if (IRendererScene* scene = GetRendererSceneInterface())
            scene->GetNode(renderer.GetSceneHandle()).layer = renderer.GetLayer();
}

Renderer* FirstRenderer(const GameObject& gameObject) { return static_cast<Renderer*>(gameObject.FindComponentDerivedFrom(Renderer::kClassID)); }
}

Renderer::Renderer(uint8_t rendererType, MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), BaseRenderer(rendererType), m_Materials(label), m_SubsetIndices(label)
{
    m_ReflectionProbeUsage = 1;
    m_LightProbeUsage = kLightProbeUsageBlendProbes;
    m_PendingNode.owner = this;
}

Renderer::~Renderer()
{
    ClearPropertyBlock();
    m_PendingNode.Unlink();
}

void Renderer::InitializeClass()
{
    RegisterMessageHandler(kClassID, kMsgOnTransformChanged, &OnTransformChangedHandler, kMsgOnTransformChanged.parameterType);
    RegisterMessageHandler(kClassID, kMsgOnLayersChanged, &OnLayersChangedHandler, 0);
    EnsureListHeads();
    InitializeBillboardShaderParams();
    InitializeRendererAnimationBindings();
    RegisterRendererAnimationBindings();
}

void Renderer::PostInitializeClass() { EnsureListHeads(); }

void Renderer::CleanupClass()
{
    EmptyList(s_PendingList);
    EmptyList(s_DeferredList);
    s_DefaultStaticBatchRoot = 0;
    CleanupRendererAnimationBindings();
}

// Life cycle ---------------------------------------------------------------------------------

void Renderer::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    if ((mode & 1) == 0)
        SetRenderable(m_IsRenderable != 0);
    if ((mode & (1 | 4 | 8)) != 0)
        RefreshSortingLayer();
    SetPendingRegistration(m_GameObject != nullptr && m_GameObject->IsActiveInHierarchy());
    m_SortingKey = ComputeSortingKey(m_SortingLayer, m_SortingOrder);
}

void Renderer::CleanupBeforeDelete()
{
    m_PendingNode.Unlink();
    // A renderer deleted without being deactivated first must not stay behind in the scene, whose
    // culling would read it after it is gone. No notices: the object is going away.
    if (IsInScene())
    {
        if (IRendererScene* scene = GetRendererSceneInterface())
            scene->RemoveRenderer(GetSceneHandle());
        SetSceneHandle(kInvalidSceneHandle);
    }
    Super::CleanupBeforeDelete();
}

void Renderer::CheckConsistency()
{
    Super::CheckConsistency();
    ResizeSubsetIndices();
}

void Renderer::Reset()
{
    Super::Reset();
    SetMaterialCount(1);
}

void Renderer::Deactivate(int mode)
{
    Super::Deactivate(mode);
    RemoveFromScene();
    m_PendingNode.Unlink();
}

void Renderer::SupportedMessagesDidChange(uint32_t mask)
{
    Super::SupportedMessagesDidChange(mask);
    if (IsInScene())
        if (IRendererScene* scene = GetRendererSceneInterface())
            scene->GetNode(GetSceneHandle()).needsCullCallback = (mask & kOnWillRenderObjectBit) != 0 ? 1 : 0;
}

// BaseRenderer ---------------------------------------------------------------------------------

void Renderer::RendererBecameVisible()
{
    BaseRenderer::RendererBecameVisible();
    InvokeEvent(kObjectEventBecameVisible);
    SendMessageToGameObject(kMsgOnBecameVisible);
}

void Renderer::RendererBecameInvisible()
{
    BaseRenderer::RendererBecameInvisible();
    SendMessageToGameObject(kMsgOnBecameInvisible);
    InvokeEvent(kObjectEventBecameInvisible);
}

int Renderer::GetLayer() const { return m_GameObject != nullptr ? int(m_GameObject->GetLayer()) : 0; }

void Renderer::UpdateWorldMatrix()
{
    if (Transform* transform = GetRenderTransform())
        m_TransformInfo.transformType = int32_t(transform->CalculateWorldMatrixAndType(m_TransformInfo.worldMatrix));
    else
    {
        m_TransformInfo.worldMatrix.SetIdentity();
        m_TransformInfo.transformType = 0;
    }
}

void Renderer::UpdateTransformInfo()
{
    if (m_TransformDirty)
        UpdateWorldMatrix();
    if (m_BoundsDirty)
        UpdateLocalAABB();
    TransformAABB(m_TransformInfo.localAABB, m_TransformInfo.worldMatrix, m_TransformInfo.worldAABB);
}

bool Renderer::NeedsCullCallback() const
{
    return m_GameObject != nullptr && (m_GameObject->GetSupportedMessages() & kOnWillRenderObjectBit) != 0;
}

void Renderer::SendOnWillRenderObject() { SendMessageToGameObject(kMsgOnWillRenderObject); }

int32_t Renderer::AddAsRenderNode(RenderNodeQueue& queue, int32_t listIndex, int32_t rendererIndex, int32_t replacementTagID)
{
    return AppendBaseRenderNode(*this, queue, listIndex, rendererIndex, replacementTagID);
}

// Scene registration -------------------------------------------------------------------------

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled ? 1 : 0;
    SetRenderable(m_IsRenderable != 0);
}

void Renderer::SetRenderable(bool renderable)
{
    m_IsRenderable = renderable ? 1 : 0;
    const bool should = ShouldBeInScene();
    if (IsInScene() && !should)
    {
        RemoveFromScene();
        m_PendingNode.Unlink();
        InvokeEvent(kObjectEventBecameInvisible);
    }
    else if (!IsInScene() && should)
        SetPendingRegistration(true);
}

bool Renderer::ShouldBeInScene() const
{
    return m_Enabled != 0 && m_IsRenderable != 0 && m_GameObject != nullptr && m_GameObject->IsActiveInHierarchy();
}

void Renderer::SetPendingRegistration(bool pending)
{
    EnsureListHeads();
    if (!pending)
        m_PendingNode.Unlink();
    else if (!m_PendingNode.IsLinked())
        m_PendingNode.InsertBefore(s_PendingList);
}

void Renderer::SetPendingRegistrationNextUpdate()
{
    EnsureListHeads();
    m_PendingNode.Unlink();
    m_PendingNode.InsertBefore(s_DeferredList);
}

void Renderer::UpdatePendingRenderers(bool takeDeferred)
{
    EnsureListHeads();
    if (takeDeferred && s_DeferredList.next != &s_DeferredList)
    {
        // Splice the whole deferred list onto the tail of the pending list.
        ListNode<Renderer>* first = s_DeferredList.next;
        ListNode<Renderer>* last = s_DeferredList.previous;
        first->previous = s_PendingList.previous;
        s_PendingList.previous->next = first;
        last->next = &s_PendingList;
        s_PendingList.previous = last;
        s_DeferredList.next = s_DeferredList.previous = &s_DeferredList;
    }

    // A cursor node after the renderer being updated keeps the walk on the list whatever that
    // renderer's registration does to its neighbours (messages it sends may unlink or delete them).
    ListNode<Renderer> cursor;
    ListNode<Renderer>* node = s_PendingList.next;
    while (node != &s_PendingList)
    {
        const bool last = node->next == &s_PendingList;
        cursor.InsertBefore(*node->next);
        Renderer* renderer = node->owner;
        node->Unlink();
        if (renderer != nullptr)
            renderer->UpdateSceneRegistration();
        ListNode<Renderer>* next = cursor.next;
        cursor.Unlink();
        if (last)
            break;
        node = next;
    }
    // Renderers linked after the walk passed its end wait for the next update that takes them.
    while (s_PendingList.next != &s_PendingList)
        s_PendingList.next->InsertBefore(s_DeferredList);
}

void Renderer::UpdateSceneRegistration()
{
    if (!ShouldBeInScene())
    {
        RemoveFromScene();
        return;
    }
    AddToScene();
    UpdateSceneNode();
}

void Renderer::AddToScene()
{
    if (IsInScene())
        return;
    if (IRendererScene* scene = GetRendererSceneInterface())
        SetSceneHandle(scene->AddRenderer(*this));
}

void Renderer::RemoveFromScene()
{
    if (!IsInScene())
        return;
    const bool wasVisible = IsVisibleInScene();
    if (IRendererScene* scene = GetRendererSceneInterface())
        scene->RemoveRenderer(GetSceneHandle());
    SetSceneHandle(kInvalidSceneHandle);
    if (wasVisible)
        RendererBecameInvisible();
}

void Renderer::UpdateSceneNode()
{
    IRendererScene* scene = GetRendererSceneInterface();
    if (!IsInScene() || scene == nullptr)
        return;
    const SceneHandle handle = GetSceneHandle();
    scene->SetBounds(handle, GetWorldAABB());
    SceneNode& node = scene->GetNode(handle);
    node.boundsDirty = 0;
    node.needsCullCallback = NeedsCullCallback() ? 1 : 0;
    node.layer = GetLayer();
    node.lodGroupManagerIndex = 0;
    node.lodGroupIndex = m_LODData.groupIndex;
    node.lodMask = m_LODData.mask;
}

void Renderer::SetBoundsDirty()
{
    m_BoundsDirty = true;
    if (IsInScene())
        if (IRendererScene* scene = GetRendererSceneInterface())
            scene->SetBoundsDirty(GetSceneHandle());
}

// Materials and subsets -----------------------------------------------------------------------

void Renderer::SetMaterialCount(int32_t count)
{
    const size_t wanted = size_t(std::max(count, 0));
    if (wanted == m_Materials.size())
        return;
    m_Materials.resize_initialized(wanted, 0);
    ResizeSubsetIndices();
    SetBoundsDirty();
}

void Renderer::SetMaterial(InstanceID material, int32_t slot)
{
    VEXEL_ASSERT(slot >= 0 && size_t(slot) < m_Materials.size());
    m_Materials[size_t(slot)] = material;
}

Vexel::Material* Renderer::GetInstantiatedMaterial(int32_t slot, int32_t flags)
{
    VEXEL_ASSERT(slot >= 0);
    const int32_t count = GetMaterialCount();
    Vexel::Material* source = slot < count ? PPtr<Vexel::Material>(m_Materials[size_t(slot)]).Get() : nullptr;
    Vexel::Material* instance = Vexel::Material::InstantiateForRenderer(source, GetInstanceID(), flags != 0);
    if (instance == nullptr)
        return nullptr;
    if (slot < count && instance == source)
        return instance;
    SetMaterialCount(std::max(count, slot + 1));
    m_Materials[size_t(slot)] = instance->GetInstanceID();
    return instance;
}

void Renderer::ResizeSubsetIndices()
{
    const size_t old = m_SubsetIndices.size();
    if (old == 0 || old == m_Materials.size())
        return;
    m_SubsetIndices.resize_uninitialized(m_Materials.size());
    for (size_t i = old; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = uint32_t(i);
    SetBoundsDirty();
}

// Subset indices decide the render transform (the static-batch root while there are any), so
// gaining or losing them dirties the transform as well as the bounds.
void Renderer::ClearSubsetIndices()
{
    if (!m_SubsetIndices.empty())
        m_TransformDirty = true;
    dynamic_array<uint32_t> none(GetMemoryLabel());
    m_SubsetIndices.swap(none);
    SetBoundsDirty();
}

void Renderer::SetSubsetIndex(int32_t slot, int32_t subset)
{
    if (m_SubsetIndices.empty())
    {
        m_TransformDirty = true;
        m_SubsetIndices.resize_uninitialized(m_Materials.size());
        for (size_t i = 0; i < m_SubsetIndices.size(); ++i)
            m_SubsetIndices[i] = uint32_t(i);
    }
    if (slot >= 0 && size_t(slot) < m_SubsetIndices.size())
        m_SubsetIndices[size_t(slot)] = uint32_t(subset);
    SetBoundsDirty();
}

// Sorting ----------------------------------------------------------------------------------------

uint32_t Renderer::ComputeSortingKey(int16_t layer, int16_t order)
{
    return ((uint32_t(uint16_t(layer)) << 16) ^ 0x80000000u) | uint32_t(uint16_t(int32_t(order) + 0x8000));
}

void Renderer::SetSortingOrder(int16_t order)
{
    if (order == m_SortingOrder)
        return;
    m_SortingOrder = order;
    m_SortingKey = ComputeSortingKey(m_SortingLayer, m_SortingOrder);
}

void Renderer::RefreshSortingLayer()
{
    const TagManager* tags = m_SortingLayerID != 0 ? GetTagManager() : nullptr;
    m_SortingLayer = tags != nullptr ? int16_t(tags->GetSortingLayerValueFromUniqueID(uint32_t(m_SortingLayerID))) : 0;
}

// Transform and property block ---------------------------------------------------------------

Transform* Renderer::GetRenderTransform() const
{
    if (!m_SubsetIndices.empty())
    {
        if (Transform* root = PPtr<Transform>(m_StaticBatchRoot).Get())
            return root;
        return GetDefaultStaticBatchRoot();
    }
    return m_GameObject != nullptr ? m_GameObject->GetTransformPtr() : nullptr;
}

Transform* Renderer::GetDefaultStaticBatchRoot()
{
    if (Transform* root = PPtr<Transform>(s_DefaultStaticBatchRoot).Get())
        return root;
    const char* const components[] = {"Transform", nullptr};
    GameObject& holder = CreateGameObjectWithHideFlags("", true, kHiddenObjectHideFlags, components);
    Transform* root = holder.GetTransformPtr();
    s_DefaultStaticBatchRoot = root != nullptr ? root->GetInstanceID() : 0;
    return root;
}

ShaderPropertySheet& Renderer::GetWritablePropertySheet() { return ShaderPropertySheet::MakeWritable(m_CustomProperties, GetMemoryLabel()); }

void Renderer::ClearPropertyBlock()
{
    if (m_CustomProperties != nullptr)
        m_CustomProperties->Release();
    m_CustomProperties = nullptr;
}

// The game-object forms of the bounds queries ---------------------------------------------------

bool GetRendererWorldBounds(const GameObject& gameObject, AABB& out)
{
    Renderer* renderer = FirstRenderer(gameObject);
    return GetRendererWorldBounds(static_cast<BaseRenderer*>(renderer), out);
}

bool GetRendererLocalBounds(const GameObject& gameObject, AABB& out)
{
    Renderer* renderer = FirstRenderer(gameObject);
    Transform* transform = gameObject.GetTransformPtr();
    if (renderer == nullptr || transform == nullptr)
    {
        out = AABB::zero;
        return false;
    }
    return GetRendererLocalBounds(static_cast<BaseRenderer*>(renderer), transform->GetWorldToLocalMatrix(), out);
}
