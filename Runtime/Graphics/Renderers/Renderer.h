// Renderer (class 25, abstract): the component base of everything that draws geometry in a scene,
// and the BaseRenderer that culling and the render loops see. It keeps the material slots (with the
// subset each slot draws when statically batched), the sorting key, the transform and bounds cache
// and the property block, and decides when the renderer is in the renderer scene: leaving happens
// at once, entering is queued on the pending list and done for all renderers together by
// UpdatePendingRenderers before culling. Main thread only; the two lists have no lock.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Containers/ListNode.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Objects/GameObjects/Component.h"

class Transform;
class GameObject;
namespace Vexel
{
class Material;
}

class Renderer : public Component, public BaseRenderer
{
    VEXEL_DECLARE_OBJECT_CLASS(Renderer, Component, true)
public:
    // The bit of the supported-message mask that stands for "OnWillRenderObject".
    enum : uint32_t { kOnWillRenderObjectBit = 0x10 };

    Renderer(uint8_t rendererType, MemoryLabel label, ObjectCreationMode mode);
    ~Renderer() override;

    // "OnTransformChanged" and "OnLayersChanged" handlers; the default static-batch root.
    static void InitializeClass();
    static void PostInitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(int mode) override;
    void CleanupBeforeDelete() override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int mode) override;
    void SupportedMessagesDidChange(uint32_t mask) override;

    // BaseRenderer --------------------------------------------------------------------------
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    int GetLayer() const override;
    void UpdateTransformInfo() override;
    int32_t GetMaterialCount() const override { return int32_t(m_Materials.size()); }
    InstanceID GetMaterialID(int32_t slot) const override { return m_Materials[size_t(slot)]; }
    int32_t GetSubMeshIndex(int32_t slot) const override
    {
        return m_SubsetIndices.empty() ? slot : int32_t(m_SubsetIndices[size_t(slot)]);
    }
    bool NeedsCullCallback() const override;
    void SendOnWillRenderObject() override;
    // The base node of every renderer (AppendBaseRenderNode); concrete renderers add their own data.
    int32_t AddAsRenderNode(RenderNodeQueue& queue, int32_t listIndex, int32_t rendererIndex, int32_t replacementTagID) override;

    // The local bounds of the concrete renderer's geometry; nothing here.
    virtual void UpdateLocalAABB() {}

    // Scene registration ---------------------------------------------------------------------
    bool GetEnabled() const { return m_Enabled != 0; }
    void SetEnabled(bool enabled);
    bool IsRenderable() const { return m_IsRenderable != 0; }
    void SetRenderable(bool renderable);
    // Enabled, renderable, on a game object that is active in the hierarchy.
    bool ShouldBeInScene() const;
    bool IsInScene() const { return GetSceneHandle() != kInvalidSceneHandle; }
    bool IsPendingRegistration() const { return m_PendingNode.IsLinked(); }
    void SetPendingRegistration(bool pending);
    // Queues the renderer for the next processing that takes the deferred renderers (the player
    // loop's), never for the walk in progress: a renderer that queues itself again from its own
    // registration update would otherwise be walked again and again.
    void SetPendingRegistrationNextUpdate();
    // Registers every pending renderer (and with takeDeferred first the deferred ones) or takes it
    // out of the scene. The player loop's dirty-renderer update passes true, culling false.
    static void UpdatePendingRenderers(bool takeDeferred);
    virtual void UpdateSceneRegistration();
    virtual void AddToScene();
    virtual void RemoveFromScene();
    // Writes the bounds, layer, cull-callback byte and LOD fields into the renderer's scene node.
    void UpdateSceneNode();
    // Marks the local bounds stale and queues the scene node's bounds for refreshing (once).
    void SetBoundsDirty();

    // Materials and subsets ------------------------------------------------------------------
    void SetMaterialCount(int32_t count);
    // Stores the reference only; the slot must be below the count.
    void SetMaterial(InstanceID material, int32_t slot);
    // This renderer's own instance of the slot's material (made from the default material for a
    // slot at or beyond the count, which grows the list).
    Vexel::Material* GetInstantiatedMaterial(int32_t slot, int32_t flags);
    const dynamic_array<InstanceID>& GetMaterials() const { return m_Materials; }
    const dynamic_array<uint32_t>& GetSubsetIndices() const { return m_SubsetIndices; }
    void ResizeSubsetIndices();
    void ClearSubsetIndices();
    void SetSubsetIndex(int32_t slot, int32_t subset);

    // Sorting ---------------------------------------------------------------------------------
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int16_t order);
    int16_t GetSortingLayer() const { return m_SortingLayer; }
    int32_t GetSortingLayerID() const { return m_SortingLayerID; }
    static uint32_t ComputeSortingKey(int16_t layer, int16_t order);

    // Transform and property block -----------------------------------------------------------
    // The static-batch root (or the default one) for a statically batched renderer, else the game
    // object's transform.
    Transform* GetRenderTransform() const;
    static Transform* GetDefaultStaticBatchRoot();
    ShaderPropertySheet& GetWritablePropertySheet();
    void ClearPropertyBlock();

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    // Stores the render transform's world matrix and transform type (identity without one).
    void UpdateWorldMatrix();
    // Registers the "OnTransformChanged" and "OnLayersChanged" handlers for a renderer class.
    static void RegisterRendererMessages(int classID);

    dynamic_array<InstanceID> m_Materials;
    dynamic_array<uint32_t> m_SubsetIndices;
    InstanceID m_StaticBatchRoot = 0;
    uint8_t m_Enabled = 1;
    uint8_t m_IsRenderable = 1;
    int32_t m_SortingLayerID = 0;
    int16_t m_SortingOrder = 0;
    int16_t m_SortingLayer = 0;

private:
    void RefreshSortingLayer();
    void UpdateLayerInScene();

    ListNode<Renderer> m_PendingNode;
};

// The world bounds of the game object's first renderer; false with the zero box when it has none
// or its extents are all 0.
bool GetRendererWorldBounds(const GameObject& gameObject, AABB& out);
// The bounds of the game object's first renderer in the game object's transform space; false with
// the zero box when it has none or its local bounds are empty.
bool GetRendererLocalBounds(const GameObject& gameObject, AABB& out);
