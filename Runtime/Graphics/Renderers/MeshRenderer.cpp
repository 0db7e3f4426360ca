#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include <algorithm>
#include <limits>
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/BatchDesc.h"
#include "Runtime/Graphics/Renderers/MeshBatching.h"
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
    if (m_CustomProperties != nullptr)
        if (GfxDevice* device = GetGfxDevice())
        {
            dynamic_array<uint8_t> stream(kMemTempAlloc);
            ApplyPropertyBlock(*device, *m_CustomProperties, false, stream);
        }
    DrawSubMesh(channels, *m_CachedMesh, subsetIndex, GetAdditionalVertexStreams());
}

void MeshRenderer::RenderMultiple(const BatchDesc& batch, const ChannelAssigns& channels)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || batch.count <= 0)
        return;
    // The renderers' meshes are held through the same records a render node keeps, released after the draws.
    dynamic_array<DrawMeshData> records(kMemTempAlloc);
    dynamic_array<MeshBatchNode> nodes(kMemTempAlloc);
    records.resize_uninitialized(size_t(batch.count));
    nodes.resize_uninitialized(size_t(batch.count));
    for (int32_t i = 0; i < batch.count; ++i)
    {
        const BatchItem& item = batch.items[i];
        MeshRenderer* renderer = static_cast<MeshRenderer*>(item.renderer);
        Mesh* mesh = renderer->m_CachedMesh;
        DrawMeshData& record = records[size_t(i)];
        if (mesh != nullptr)
        {
            if ((mesh->GetStateFlags() & (Mesh::kVertexDataChanged | Mesh::kIndicesChanged)) != 0)
                mesh->UploadToDevice(*device);
            record.Init(*mesh, renderer->GetAdditionalVertexStreams(), renderer->GetInstanceID(), nullptr);
        }
        else
            record = DrawMeshData{nullptr, nullptr, nullptr, nullptr, renderer->GetInstanceID(), nullptr};
        nodes[size_t(i)] = MeshBatchNode{mesh != nullptr ? &record : nullptr, &item.worldMatrix, item.transformType, item.subMesh,
                                         renderer->GetStaticBatchMeshID(), renderer->CanRenderMultiple(), renderer->m_CustomProperties};
    }
    DrawMeshBatchNodes(nodes.data(), batch.count, channels, batch.dynamicBatching != 0, false);
    for (DrawMeshData& record : records)
        record.Release();
}

int32_t MeshRenderer::GetStaticBatchMeshID() const
{
    return m_CachedMesh != nullptr && !m_SubsetIndices.empty() ? m_CachedMesh->GetInstanceID() : 0;
}

int32_t MeshRenderer::GetMeshBatchKey() const { return m_CachedMesh != nullptr ? int32_t(m_CachedMesh->GetInternalMeshID()) : 0; }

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
    node.meshBatchKey = GetMeshBatchKey();
    node.staticBatchMeshID = GetStaticBatchMeshID();
    node.rendererDataOffset = int32_t(dataOffset);
    node.draw = &MeshRenderer::DrawNode;
    node.drawBatched = &MeshRenderer::RenderMultipleFromNodeQueue;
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
    if (data.meshData == nullptr || data.meshData->m_SubMeshes.empty())
        return;
    const std::vector<SubMesh>& subMeshes = data.meshData->m_SubMeshes;
    const size_t index = uint32_t(subsetIndex) < subMeshes.size() ? uint32_t(subsetIndex) : subMeshes.size() - 1;
    MeshBuffers buffers;
    if (!data.GetDrawBuffers(*device, channels.sourceMask, buffers))
        return;
    if (node.propertyBlock != nullptr)
    {
        dynamic_array<uint8_t> stream(kMemTempAlloc);
        ApplyPropertyBlock(*device, *node.propertyBlock, true, stream);
    }
    const DrawRange range = SubMeshDeviceDrawRange(*device, subMeshes[index]);
    device->SetWorldMatrixAndType(node.worldMatrix, node.transformType);
    device->DrawBuffers(buffers.indexBuffer, buffers.streams, buffers.streamCount, &range, 1, buffers.declaration, channels);
}

void MeshRenderer::RenderMultipleFromNodeQueue(const RenderNodeQueue& queue, const BatchDesc& batch, const ChannelAssigns& channels)
{
    dynamic_array<MeshBatchNode> nodes(kMemTempAlloc);
    nodes.reserve(size_t(batch.count > 0 ? batch.count : 0));
    for (int32_t i = 0; i < batch.count; ++i)
    {
        const BatchItem& item = batch.items[i];
        if (item.nodeIndex < 0 || size_t(item.nodeIndex) >= queue.size())
            continue;
        const RenderNode& node = queue[size_t(item.nodeIndex)];
        const DrawMeshData* data = node.rendererDataOffset >= 0 ? queue.GetData<DrawMeshData>(uint32_t(node.rendererDataOffset)) : nullptr;
        nodes.push_back(MeshBatchNode{data, &node.worldMatrix, node.transformType, item.subMesh, node.staticBatchMeshID,
                                      (node.flags & kRenderNodeCanBatch) != 0, node.propertyBlock});
    }
    // The queue holds a reference on each block until it is cleared: the blocks are shared.
    DrawMeshBatchNodes(nodes.data(), int32_t(nodes.size()), channels, batch.dynamicBatching != 0, true);
}

void MeshRenderer::ReleaseNode(RenderNodeQueue& queue, int32_t nodeIndex)
{
    const RenderNode& node = queue[size_t(nodeIndex)];
    if (node.rendererDataOffset >= 0)
        queue.GetData<DrawMeshData>(uint32_t(node.rendererDataOffset))->Release();
}
