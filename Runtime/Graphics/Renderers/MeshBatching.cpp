#include "Runtime/Graphics/Renderers/MeshBatching.h"
#include <bitset>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Renderers/MeshDrawing.h"
#include "Runtime/Graphics/Shaders/PassState.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/ImmediateModeBuffer.h"

namespace
{
// What the policy reads of one node.
struct NodeInfo
{
    const SharedMeshData* mesh = nullptr;
    const SubMesh* subMesh = nullptr;
    MeshBuffers buffers;
    uint32_t channels = 0;  // the mesh's channels within the pass mask
    uint32_t indexCount = 0;
    bool prepared = false;
};

bool ReadNode(GfxDevice& device, const MeshBatchNode& node, uint32_t passMask, NodeInfo& out)
{
    out = NodeInfo();
    const DrawMeshData* data = node.data;
    if (data == nullptr || data->meshData == nullptr || data->meshData->m_SubMeshes.empty())
        return false;
    const std::vector<SubMesh>& subMeshes = data->meshData->m_SubMeshes;
    const size_t index = uint32_t(node.subMesh) < subMeshes.size() ? uint32_t(node.subMesh) : subMeshes.size() - 1;
    out.mesh = data->meshData;
    out.subMesh = &subMeshes[index];
    out.channels = data->meshData->m_VertexData.GetChannelMask() & passMask;
    out.indexCount = out.subMesh->indexCount + (out.subMesh->topology == kMeshTopologyTriangleStrip ? 1 : 0);
    out.prepared = data->GetDrawBuffers(device, passMask, out.buffers);
    return out.prepared && out.subMesh->indexCount != 0;
}

bool HasAdditionalStreams(const MeshBatchNode& node) { return node.data->additionalMeshData != nullptr || node.data->replacementVertexBuffer != nullptr; }

// The in-memory vertex layout a dynamic batch copies: every channel in stream 0.
bool KeepsInterleavedVertices(const VertexData& vertices)
{
    if (vertices.GetDataPtr() == nullptr || vertices.GetStream(0).stride < 12)
        return false;
    for (int s = 1; s < kMaxVertexStreams; ++s)
        if (vertices.GetStream(s).channelMask != 0)
            return false;
    return true;
}

// Whether a node may be merged into a dynamic batch on its own terms.
bool FitsDynamicBatch(const MeshBatchNode& node, const NodeInfo& info, uint32_t channelCount)
{
    const SubMesh& subMesh = *info.subMesh;
    return node.canBatch && node.staticBatchID == 0 && !HasAdditionalStreams(node) &&
           subMesh.vertexCount <= kDynamicBatchMaxMeshVertices &&
           subMesh.vertexCount * channelCount <= kDynamicBatchMaxMeshChannelValues && subMesh.topology != kMeshTopologyLineStrip &&
           KeepsInterleavedVertices(info.mesh->m_VertexData) && subMesh.firstByte + subMesh.indexCount * 2 <= info.mesh->m_IndexBuffer.size() &&
           subMesh.firstVertex + subMesh.vertexCount <= info.mesh->m_VertexData.GetVertexCount();
}

// The chunk takes the first mesh's vertices byte for byte, so later meshes must have its layout.
bool SameVertexLayout(const VertexData& a, const VertexData& b)
{
    if (a.GetStream(0).stride != b.GetStream(0).stride || a.GetChannelMask() != b.GetChannelMask())
        return false;
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (!(a.GetChannel(c) == b.GetChannel(c)))
            return false;
    return true;
}

int32_t DrawStaticRun(GfxDevice& device, const MeshBatchNode* nodes, int32_t first, int32_t count, const NodeInfo& head,
                      const ChannelAssigns& channels, uint32_t passMask)
{
    dynamic_array<DrawRange> ranges(kMemTempAlloc);
    ranges.push_back(SubMeshDeviceDrawRange(device, *head.subMesh));
    uint32_t indices = head.indexCount;
    int32_t end = first + 1;
    NodeInfo info;
    for (; end < count; ++end)
    {
        const MeshBatchNode& node = nodes[end];
        if (node.staticBatchID != nodes[first].staticBatchID || node.properties != nodes[first].properties ||
            !ReadNode(device, node, passMask, info) ||
            info.subMesh->topology != head.subMesh->topology || info.buffers.streams[0].buffer != head.buffers.streams[0].buffer ||
            info.channels != head.channels)
            break;
        const uint32_t added = info.subMesh->topology == kMeshTopologyTriangleStrip ? info.subMesh->indexCount + 3 : info.subMesh->indexCount;
        if (indices + added > kStaticBatchMaxIndices)
            break;
        indices += added;
        ranges.push_back(SubMeshDeviceDrawRange(device, *info.subMesh));
    }
    device.SetWorldMatrixAndType(*nodes[first].worldMatrix, 0);
    device.DrawBuffers(head.buffers.indexBuffer, head.buffers.streams, head.buffers.streamCount, ranges.data(), int32_t(ranges.size()),
                       head.buffers.declaration, channels);
    int32_t primitives = 0, vertices = 0;
    for (const DrawRange& range : ranges)
    {
        primitives += GetPrimitiveCount(int32_t(range.topology), int32_t(range.indexCount));
        vertices += int32_t(range.vertexCount);
    }
    device.AddBatchStats(primitives, vertices, int32_t(ranges.size()));
    return end;
}

// Answers the end of the run that starts at `first`; a run of one node is left to be drawn alone.
int32_t DrawDynamicRun(GfxDevice& device, const MeshBatchNode* nodes, int32_t first, int32_t count, const NodeInfo& head,
                       const ChannelAssigns& channels, uint32_t passMask, uint32_t channelCount)
{
    const SubMesh& headSub = *head.subMesh;
    uint32_t vertexTotal = headSub.vertexCount, indexTotal = head.indexCount;
    int32_t end = first + 1;
    NodeInfo info;
    for (; end < count; ++end)
    {
        const MeshBatchNode& node = nodes[end];
        if (node.properties != nodes[first].properties || !ReadNode(device, node, passMask, info) ||
            !FitsDynamicBatch(node, info, channelCount) ||
            info.subMesh->topology != headSub.topology || info.channels != head.channels ||
            !SameVertexLayout(info.mesh->m_VertexData, head.mesh->m_VertexData))
            break;
        const uint32_t added = info.subMesh->topology == kMeshTopologyTriangleStrip ? info.subMesh->indexCount + 3 : info.subMesh->indexCount;
        if (vertexTotal + info.subMesh->vertexCount > kDynamicBatchMaxVertices || indexTotal + added > kDynamicBatchMaxIndices)
            break;
        vertexTotal += info.subMesh->vertexCount;
        indexTotal += added;
    }
    if (end - first < 2)
        return first;

    const VertexData& layout = head.mesh->m_VertexData;
    const uint32_t meshChannels = layout.GetChannelMask() & passMask;
    VertexDeclaration* declaration = head.buffers.declaration;
    if (MeshVertexFormat* format = nodes[first].data->renderingData->m_VertexFormat)
        declaration = format->GetVertexDeclaration(device, meshChannels);
    device.BeginDynamicBatching(channels, meshChannels, layout.GetStream(0).stride, declaration, vertexTotal, indexTotal,
                                headSub.topology);
    dynamic_array<SharedMeshData*> held(kMemTempAlloc);
    for (int32_t i = first; i < end; ++i)
    {
        const MeshBatchNode& node = nodes[i];
        SharedMeshData* mesh = node.data->meshData;
        const std::vector<SubMesh>& subMeshes = mesh->m_SubMeshes;
        const SubMesh& subMesh = subMeshes[uint32_t(node.subMesh) < subMeshes.size() ? uint32_t(node.subMesh) : subMeshes.size() - 1];
        const VertexData& vertices = mesh->m_VertexData;
        BatchVertexData source;
        source.data = vertices.GetDataPtr() + vertices.GetStream(0).offset;
        source.stride = vertices.GetStream(0).stride;
        source.channelMask = vertices.GetChannelMask();
        source.vertexCount = vertices.GetVertexCount();
        mesh->Retain();
        held.push_back(mesh);
        device.DynamicBatchMesh(*node.worldMatrix, source, subMesh.firstVertex, subMesh.vertexCount,
                                mesh->GetIndices() + subMesh.firstByte / 2, subMesh.indexCount, node.transformType);
    }
    device.EndDynamicBatching(0);
    for (SharedMeshData* mesh : held)
        device.ReleaseSharedMeshData(mesh);
    return end;
}

// Sets property blocks over the applied pass, each only when it is not the one set last.
class PropertyBlockApplier
{
public:
    PropertyBlockApplier(GfxDevice& device, bool shared) : m_Device(device), m_Shared(shared), m_Stream(kMemTempAlloc) {}

    void Apply(const ShaderPropertySheet* properties)
    {
        if (properties == nullptr || properties == m_Applied)
            return;
        m_Applied = properties;
        ApplyPropertyBlock(m_Device, *properties, m_Shared, m_Stream);
    }

private:
    GfxDevice& m_Device;
    bool m_Shared;
    const ShaderPropertySheet* m_Applied = nullptr;
    dynamic_array<uint8_t> m_Stream;
};

void DrawAlone(GfxDevice& device, const MeshBatchNode& node, const NodeInfo& info, const ChannelAssigns& channels,
               PropertyBlockApplier& properties)
{
    properties.Apply(node.properties);
    const DrawRange range = SubMeshDeviceDrawRange(device, *info.subMesh);
    device.SetWorldMatrixAndType(*node.worldMatrix, node.transformType);
    device.DrawBuffers(info.buffers.indexBuffer, info.buffers.streams, info.buffers.streamCount, &range, 1, info.buffers.declaration,
                       channels);
}
} // namespace

bool ApplyPropertyBlock(GfxDevice& device, const ShaderPropertySheet& block, bool shared, dynamic_array<uint8_t>& scratch)
{
    if (!PrepareAppliedPassValues(block, scratch))
        return false;
    if (shared)
        device.ApplyGpuProgramParametersShared(scratch.data());
    else
        device.ApplyGpuProgramParameters(scratch.data());
    return true;
}

bool SamePropertyBlockValues(const ShaderPropertySheet* a, const ShaderPropertySheet* b)
{
    if (a == b)
        return true;
    return a != nullptr && b != nullptr && a->GetHash() != 0 && a->GetHash() == b->GetHash();
}

uint32_t WidenTexCoordChannels(uint32_t sourceMask)
{
    const uint32_t texCoords = sourceMask & kVertexTexCoordChannelMask;
    if (texCoords == 0)
        return sourceMask;
    const uint32_t lowest = texCoords & (~texCoords + 1);
    uint32_t highest = 1u << 31;
    while ((texCoords & highest) == 0)
        highest >>= 1;
    return sourceMask | ((highest << 1) - lowest);
}

void DrawMeshBatchNodes(const MeshBatchNode* nodes, int32_t count, const ChannelAssigns& channels, bool dynamicBatching,
                        bool sharedProperties)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || nodes == nullptr || count <= 0)
        return;
    // The list's block goes over the pass once; a node drawn alone with another block sets its own,
    // and runs never mix blocks.
    PropertyBlockApplier properties(*device, sharedProperties);
    properties.Apply(nodes[0].properties);
    const uint32_t passMask = WidenTexCoordChannels(channels.sourceMask);
    const uint32_t channelCount = uint32_t(std::bitset<32>(passMask).count());
    NodeInfo info;
    for (int32_t i = 0; i < count;)
    {
        if (!ReadNode(*device, nodes[i], passMask, info))
        {
            ++i;
            continue;
        }
        properties.Apply(nodes[i].properties);
        if (nodes[i].staticBatchID != 0)
        {
            i = DrawStaticRun(*device, nodes, i, count, info, channels, passMask);
            continue;
        }
        if (dynamicBatching && info.subMesh->indexCount <= kDynamicBatchMaxFirstIndices && FitsDynamicBatch(nodes[i], info, channelCount))
        {
            const int32_t end = DrawDynamicRun(*device, nodes, i, count, info, channels, passMask, channelCount);
            if (end > i)
            {
                i = end;
                continue;
            }
        }
        DrawAlone(*device, nodes[i], info, channels, properties);
        ++i;
    }
}
