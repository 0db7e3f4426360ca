// MeshRenderer (class 23, renderer type 1): draws the mesh its MeshFilter names with the
// renderer's materials, one material per mesh subset. It caches the resolved mesh, hears of the
// mesh's changes and deletion through the mesh's user list, and describes itself to the render
// loops as a render node carrying a DrawMeshData record.
#pragma once
#include "Runtime/Graphics/Renderers/Renderer.h"

class Mesh;
class RenderNodeQueue;

class MeshRenderer : public Renderer
{
    VEXEL_DECLARE_OBJECT_CLASS(MeshRenderer, Renderer, false)
public:
    enum : uint8_t { kRendererType = 1 };

    MeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~MeshRenderer() override;

    // The mesh change and deletion handlers.
    static void InitializeClass();

    void AwakeAfterLoad(int mode) override;
    void CleanupBeforeDelete() override;
    void UpdateLocalAABB() override;

    // BaseRenderer drawing ----------------------------------------------------------------
    bool CanRenderMultiple() const override { return true; }
    void RenderMultiple(const BatchDesc& batch, const ChannelAssigns& channels) override;
    void Render(int32_t subsetIndex, const ChannelAssigns& channels) override;
    int32_t AddAsRenderNode(RenderNodeQueue& queue, int32_t listIndex, int32_t rendererIndex, int32_t replacementTagID) override;
    // The combined static-batch mesh's instance id when statically batched, else 0 (what queue
    // sorting groups by and what tells the lightmap state that the mesh holds baked coordinates).
    int32_t GetStaticBatchMeshID() const override;
    // The cached mesh's mesh id pool id, 0 without a mesh.
    int32_t GetMeshBatchKey() const override;

    // The render node callbacks.
    static void DrawNode(const RenderNodeQueue& queue, int32_t nodeIndex, const ChannelAssigns& channels, int32_t subsetIndex);
    // The multi-draw entry of the render-node queue (same policy as RenderMultiple, MeshBatching.h).
    static void RenderMultipleFromNodeQueue(const RenderNodeQueue& queue, const BatchDesc& batch, const ChannelAssigns& channels);
    static void ReleaseNode(RenderNodeQueue& queue, int32_t nodeIndex);

    // The mesh ---------------------------------------------------------------------------
    void SetSharedMesh(InstanceID mesh);
    InstanceID GetSharedMeshReference() const { return m_SharedMesh; }
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    Mesh* GetAdditionalVertexStreams() const;
    InstanceID GetAdditionalVertexStreamsReference() const { return m_AdditionalVertexStreams; }
    void SetAdditionalVertexStreams(InstanceID mesh) { m_AdditionalVertexStreams = mesh; }

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    // Resolves the shared mesh again and, when it changed, moves to the new mesh's user list.
    void UpdateCachedMesh();
    void OnMeshChanged(MessageData& data);
    void OnMeshDeleted(MessageData& data);

    ListNode<Object> m_MeshUserNode;
    Mesh* m_CachedMesh = nullptr;
    InstanceID m_SharedMesh = 0;
    InstanceID m_AdditionalVertexStreams = 0;
};
