#include "Runtime/Graphics/Renderers/MeshDrawing.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/RenderCameras.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"

void DrawMeshData::Init(Mesh& mesh, Mesh* additionalStreams, int32_t rendererID, VertexBuffer* replacement)
{
    meshData = mesh.AcquireSharedMeshData();
    renderingData = mesh.AcquireSharedMeshRenderingData();
    const bool additional = additionalStreams != nullptr && additionalStreams != &mesh;
    additionalMeshData = additional ? additionalStreams->AcquireSharedMeshData() : nullptr;
    additionalRenderingData = additional ? additionalStreams->AcquireSharedMeshRenderingData() : nullptr;
    rendererInstanceID = rendererID;
    replacementVertexBuffer = replacement;
}

void DrawMeshData::Release()
{
    if (meshData != nullptr)
        meshData->Release();
    if (additionalMeshData != nullptr)
        additionalMeshData->Release();
    if (renderingData != nullptr)
        renderingData->Release();
    if (additionalRenderingData != nullptr)
        additionalRenderingData->Release();
    meshData = additionalMeshData = nullptr;
    renderingData = additionalRenderingData = nullptr;
}

bool DrawMeshData::GetDrawBuffers(GfxDevice& device, uint32_t wantedChannels, MeshBuffers& out, uint32_t flags) const
{
    if (renderingData == nullptr || renderingData->m_VertexFormat == nullptr || meshData == nullptr ||
        meshData->m_VertexData.GetVertexCount() == 0)
    {
        out.Reset();
        return false;
    }
    const bool streamsOnly = (flags & 1) != 0;
    if (!streamsOnly)
    {
        out.indexBuffer = renderingData->m_IndexBuffer;
        out.streamCount = 0;
    }
    for (int s = 0; s < kMaxVertexStreams && out.streamCount < kMaxVertexStreams; ++s)
    {
        if (renderingData->m_Streams[s].buffer == nullptr)
            break;
        out.streams[out.streamCount++] = renderingData->m_Streams[s];
    }
    if (replacementVertexBuffer != nullptr)
    {
        out.streams[0].buffer = replacementVertexBuffer;
        if (out.streamCount < 1)
            out.streamCount = 1;
    }
    uint32_t available = meshData->m_VertexData.GetChannelMask();
    const MeshVertexFormat* second = nullptr;
    if (additionalRenderingData != nullptr)
    {
        const int32_t before = out.streamCount;
        for (int s = 0; s < kMaxVertexStreams && out.streamCount < kMaxVertexStreams; ++s)
            if (additionalRenderingData->m_Streams[s].buffer != nullptr)
                out.streams[out.streamCount++] = additionalRenderingData->m_Streams[s];
        if (out.streamCount > before && additionalMeshData != nullptr)
        {
            available |= additionalMeshData->m_VertexData.GetChannelMask();
            second = additionalRenderingData->m_VertexFormat;
        }
    }
    if (!streamsOnly)
    {
        AddDefaultVertexStreams(device, out, meshData->m_VertexData.GetVertexCount(), wantedChannels, available);
        out.declaration = renderingData->m_VertexFormat->GetVertexDeclaration(device, wantedChannels, second);
    }
    return out.indexBuffer != nullptr || out.streamCount != 0;
}

DrawRange SubMeshDrawRange(const SubMesh& subMesh)
{
    DrawRange range;
    range.topology = uint32_t(subMesh.topology);
    range.firstIndexByte = subMesh.firstByte;
    range.indexCount = subMesh.indexCount;
    range.firstVertex = subMesh.firstVertex;
    range.vertexCount = subMesh.vertexCount;
    return range;
}

bool DrawAsTriangles(GfxDevice& device, int32_t topology)
{
    const bool tessellating = device.IsShaderActive(kShaderHull) || device.IsShaderActive(kShaderDomain);
    return tessellating ? topology == kMeshTopologyTriangleStrip : topology == kMeshTopologyQuads;
}

DrawRange SubMeshDeviceDrawRange(GfxDevice& device, const SubMesh& subMesh)
{
    DrawRange range = SubMeshDrawRange(subMesh);
    if (DrawAsTriangles(device, subMesh.topology))
    {
        range.topology = kMeshTopologyTriangles;
        range.firstIndexByte = subMesh.trianglesFirstByte;
        range.indexCount = subMesh.trianglesIndexCount;
    }
    return range;
}

void DrawSubMesh(const ChannelAssigns& channels, Mesh& mesh, int32_t subsetIndex, Mesh* additionalStreams)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    MeshBuffers buffers;
    mesh.PrepareDrawBuffers(*device, buffers, channels.sourceMask, additionalStreams);
    if (buffers.indexBuffer == nullptr)
        return;
    DrawMeshBuffers(buffers, mesh, channels, subsetIndex);
}

void DrawMeshBuffers(const MeshBuffers& buffers, Mesh& mesh, const ChannelAssigns& channels, int32_t subsetIndex)
{
    GfxDevice* device = GetGfxDevice();
    const uint32_t count = mesh.GetSubMeshCount();
    if (device == nullptr || count == 0)
        return;
    const uint32_t index = uint32_t(subsetIndex) < count ? uint32_t(subsetIndex) : count - 1;
    const bool tessellating = device->IsShaderActive(kShaderHull) || device->IsShaderActive(kShaderDomain);
    const SubMesh subMesh = mesh.GetSubMesh(index, tessellating);
    if (subMesh.indexCount == 0)
        return;
    const DrawRange range = SubMeshDrawRange(subMesh);
    device->DrawBuffers(buffers.indexBuffer, buffers.streams, buffers.streamCount, &range, 1, buffers.declaration, channels);
}

void DrawMeshWithMatrix(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix, int32_t subsetIndex, int32_t transformType)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const Matrix4x4f savedView = device->GetViewMatrix();
    const Matrix4x4f savedWorld = device->GetWorldMatrix();
    if (Camera* camera = GetCurrentRenderCamera())
        device->SetViewMatrix(GetRenderCameraFunctions()->getWorldToCameraMatrix(*camera));
    device->SetWorldMatrixAndType(matrix, transformType);
    if (subsetIndex == -1)
    {
        for (uint32_t i = 0; i < mesh.GetSubMeshCount(); ++i)
            DrawSubMesh(channels, mesh, int32_t(i), nullptr);
    }
    else
        DrawSubMesh(channels, mesh, subsetIndex, nullptr);
    device->SetViewMatrix(savedView);
    device->SetWorldMatrix(savedWorld);
}
