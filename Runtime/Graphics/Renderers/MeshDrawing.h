// Drawing a mesh through the graphics device with the pass the caller applied: one submesh, every
// submesh at a matrix (DrawMeshNow), and the per-node record of a mesh render node (DrawMeshData),
// which keeps the mesh's shared records alive until the render loop releases the node.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

class GfxDevice;
class Mesh;
class SharedMeshData;
class SharedMeshRenderingData;
class VertexBuffer;
struct ChannelAssigns;
struct SubMesh;

// What a mesh render node draws from; each non-null reference holds one count of its record.
struct DrawMeshData
{
    SharedMeshData* meshData;
    SharedMeshData* additionalMeshData;
    SharedMeshRenderingData* renderingData;
    SharedMeshRenderingData* additionalRenderingData;
    int32_t rendererInstanceID;
    // Replaces stream 0's buffer when set (a skinned renderer's output); null for mesh renderers.
    VertexBuffer* replacementVertexBuffer;

    // Takes a reference to the mesh's records (and the additional mesh's, when given).
    void Init(Mesh& mesh, Mesh* additionalStreams, int32_t rendererInstanceID, VertexBuffer* replacement);
    void Release();
    // The buffers for the wanted channels (flag bit 0: only append the vertex streams); false, with
    // the buffers cleared, when the mesh has no vertex format or no vertices.
    bool GetDrawBuffers(GfxDevice& device, uint32_t wantedChannels, MeshBuffers& out, uint32_t flags = 0) const;
};

// The device's draw range of one submesh as stored.
DrawRange SubMeshDrawRange(const SubMesh& subMesh);

// Whether a submesh must be drawn as its triangle form on this device: a strip while a hull (or
// domain) program is active, quads otherwise.
bool DrawAsTriangles(GfxDevice& device, int32_t topology);

// The range that draws a stored submesh on this device: its triangle form where DrawAsTriangles
// says so.
DrawRange SubMeshDeviceDrawRange(GfxDevice& device, const SubMesh& subMesh);

// Prepares the mesh's buffers for the pass's channels and draws one submesh; nothing without an
// index buffer.
void DrawSubMesh(const ChannelAssigns& channels, Mesh& mesh, int32_t subsetIndex, Mesh* additionalStreams);
// Draws one submesh (clamped to the last; a negative index counts as a large one) from prepared
// buffers; nothing for a mesh without submeshes or a submesh without indices.
void DrawMeshBuffers(const MeshBuffers& buffers, Mesh& mesh, const ChannelAssigns& channels, int32_t subsetIndex);
// Draws the subset (every submesh in order for -1) at the matrix, in the current camera's view when
// there is one; the device's view and world matrices are as they were afterwards.
void DrawMeshWithMatrix(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix, int32_t subsetIndex, int32_t transformType);
inline void DrawMeshNow(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix, int32_t subsetIndex)
{
    DrawMeshWithMatrix(channels, mesh, matrix, subsetIndex, 1);
}
