#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include <algorithm>
#include <limits>
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/BatchDesc.h"
#include "Runtime/Graphics/Renderers/MeshDrawing.h"
#include "Runtime/Graphics/Renderers/RenderNodeQueue.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Messages/MessageHandler.h"

MeshRenderer::MeshRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererType, label, mode)
{
    m_MeshUserNode.owner = this;
}

MeshRenderer::~MeshRenderer() { m_MeshUserNode.Unlink(); }

void MeshRenderer::InitializeClass()
{
    RegisterMessageHandler(kClassID, kMsgOnDidModifyMeshBounds, &MemberMessageHandler<MeshRenderer, &MeshRenderer::OnMeshChanged>, 0);
    RegisterMessageHandler(kClassID, kMsgOnDidModifyMesh, &MemberMessageHandler<MeshRenderer, &MeshRenderer::OnMeshChanged>, 0);
    RegisterMessageHandler(kClassID, kMsgOnDidModifyMeshDelete, &MemberMessageHandler<MeshRenderer, &MeshRenderer::OnMeshDeleted>, 0);
}

void MeshRenderer::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    UpdateCachedMesh();
}

void MeshRenderer::CleanupBeforeDelete()
{
    m_MeshUserNode.Unlink();
    Super::CleanupBeforeDelete();
}

void MeshRenderer::OnMeshChanged(MessageData&)
{
    m_TransformDirty = true;
    SetBoundsDirty();
}

// The dying mesh empties its user list itself. The bounds go too: without a mesh they are empty.
void MeshRenderer::OnMeshDeleted(MessageData&)
{
    m_CachedMesh = nullptr;
    m_TransformDirty = true;
    SetBoundsDirty();
}

void MeshRenderer::SetSharedMesh(InstanceID mesh)
{
    m_SharedMesh = mesh;
    UpdateCachedMesh();
}

void MeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = PPtr<Mesh>(m_SharedMesh).Get();
    if (mesh == m_CachedMesh)
        return;
    // A renderer that changes its mesh stops being statically batched.
    if (m_CachedMesh != nullptr)
        ClearSubsetIndices();
    m_CachedMesh = mesh;
    m_TransformDirty = true;
    SetBoundsDirty();
    m_MeshUserNode.Unlink();
    if (mesh != nullptr)
        mesh->AddObjectUser(m_MeshUserNode);
}

Mesh* MeshRenderer::GetAdditionalVertexStreams() const { return PPtr<Mesh>(m_AdditionalVertexStreams).Get(); }

void MeshRenderer::UpdateLocalAABB()
{
    AABB& local = m_TransformInfo.localAABB;
    if (m_CachedMesh == nullptr)
    {
        local = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    if (m_SubsetIndices.empty())
    {
        local = m_CachedMesh->GetBounds();
        return;
    }
    // Statically batched: only the slots' submeshes of the combined mesh. Indices beyond the mesh
    // (loaded data) add nothing.
    const std::vector<SubMesh>& subMeshes = m_CachedMesh->GetSharedData().m_SubMeshes;
    const float inf = std::numeric_limits<float>::infinity();
    Vector3f lo(inf, inf, inf), hi(-inf, -inf, -inf);
    bool any = false;
    for (int32_t slot = 0; slot < GetMaterialCount(); ++slot)
    {
        const uint32_t index = uint32_t(GetSubMeshIndex(slot));
        if (index >= subMeshes.size())
            continue;
        const AABB& box = subMeshes[index].localAABB;
        lo = Vector3f(std::min(lo.x, box.m_Center.x - box.m_Extent.x), std::min(lo.y, box.m_Center.y - box.m_Extent.y),
                      std::min(lo.z, box.m_Center.z - box.m_Extent.z));
        hi = Vector3f(std::max(hi.x, box.m_Center.x + box.m_Extent.x), std::max(hi.y, box.m_Center.y + box.m_Extent.y),
                      std::max(hi.z, box.m_Center.z + box.m_Extent.z));
        any = true;
    }
    local = any ? AABB((hi + lo) * 0.5f, (hi - lo) * 0.5f) : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

void MeshRenderer::Render(int32_t subsetIndex, const ChannelAssigns& channels)
{
    if (m_CachedMesh == nullptr)
        return;
    DrawSubMesh(channels, *m_CachedMesh, subsetIndex, GetAdditionalVertexStreams());
}

void MeshRenderer::RenderMultiple(const BatchDesc& batch, const ChannelAssigns& channels)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // Each item at its own matrix.
    for (int32_t i = 0; i < batch.count; ++i)
    {
        const BatchItem& item = batch.items[i];
        MeshRenderer* renderer = static_cast<MeshRenderer*>(item.renderer);
        if (renderer->m_CachedMesh == nullptr)
            continue;
        device->SetWorldMatrixAndType(item.worldMatrix, item.transformType);
        DrawSubMesh(channels, *renderer->m_CachedMesh, item.subMesh, renderer->GetAdditionalVertexStreams());
    }
}

int32_t MeshRenderer::GetMeshBatchKey() const
{
    return m_CachedMesh != nullptr && !m_SubsetIndices.empty() ? m_CachedMesh->GetInstanceID() : 0;
}

int32_t MeshRenderer::AddAsRenderNode(RenderNodeQueue& queue, int32_t listIndex, int32_t rendererIndex, int32_t replacementTagID)
{
    if (m_CachedMesh == nullptr)
        return -1;
    if ((m_CachedMesh->GetStateFlags() & (Mesh::kVertexDataChanged | Mesh::kIndicesChanged)) != 0)
        if (GfxDevice* device = GetGfxDevice())
            m_CachedMesh->UploadToDevice(*device);
    const int32_t index = Renderer::AddAsRenderNode(queue, listIndex, rendererIndex, replacementTagID);
    const uint32_t dataOffset = queue.ReserveData(sizeof(DrawMeshData));
    queue.GetData<DrawMeshData>(dataOffset)->Init(*m_CachedMesh, GetAdditionalVertexStreams(), GetInstanceID(), nullptr);
    RenderNode& node = queue[size_t(index)];
    node.rendererType = kRendererType;
    node.meshBatchKey = int32_t(m_CachedMesh->GetInternalMeshID());
    node.staticBatchMeshID = GetMeshBatchKey();
    node.rendererDataOffset = int32_t(dataOffset);
    node.draw = &MeshRenderer::DrawNode;
    node.drawBatched = &MeshRenderer::DrawNodesBatched;
    node.release = &MeshRenderer::ReleaseNode;
    return index;
}

void MeshRenderer::DrawNode(const RenderNodeQueue& queue, int32_t nodeIndex, const ChannelAssigns& channels, int32_t subsetIndex)
{
    GfxDevice* device = GetGfxDevice();
    const RenderNode& node = queue[size_t(nodeIndex)];
    if (device == nullptr || node.rendererDataOffset < 0)
        return;
    const DrawMeshData& data = *queue.GetData<DrawMeshData>(uint32_t(node.rendererDataOffset));
    const std::vector<SubMesh>& subMeshes = data.meshData->m_SubMeshes;
    if (subMeshes.empty())
        return;
    const size_t index = uint32_t(subsetIndex) < subMeshes.size() ? uint32_t(subsetIndex) : subMeshes.size() - 1;
    MeshBuffers buffers;
    if (!data.GetDrawBuffers(*device, channels.sourceMask, buffers))
        return;
    const SubMesh& subMesh = subMeshes[index];
    DrawRange range = SubMeshDrawRange(subMesh);
    if (DrawAsTriangles(*device, subMesh.topology))
    {
        range.topology = kMeshTopologyTriangles;
        range.firstIndexByte = subMesh.trianglesFirstByte;
        range.indexCount = subMesh.trianglesIndexCount;
    }
    device->SetWorldMatrixAndType(node.worldMatrix, node.transformType);
    device->DrawBuffers(buffers.indexBuffer, buffers.streams, buffers.streamCount, &range, 1, buffers.declaration, channels);
}

void MeshRenderer::DrawNodesBatched(const RenderNodeQueue& queue, const BatchDesc& batch, const ChannelAssigns& channels)
{
    for (int32_t i = 0; i < batch.count; ++i)
        if (batch.items[i].nodeIndex >= 0)
            DrawNode(queue, batch.items[i].nodeIndex, channels, batch.items[i].subMesh);
}

void MeshRenderer::ReleaseNode(RenderNodeQueue& queue, int32_t nodeIndex)
{
    const RenderNode& node = queue[size_t(nodeIndex)];
    if (node.rendererDataOffset >= 0)
        queue.GetData<DrawMeshData>(uint32_t(node.rendererDataOffset))->Release();
}
