// What a render pass draws from when it works on copies rather than on the renderers: one
// RenderNode per renderer (its matrix, bounds, lightmap and probe data, per-material records and
// draw callbacks) and a per-frame byte buffer for the records the nodes point at by offset.
// A queue is filled on the main thread and may be drawn on the render thread; the references it
// holds (materials' shared data, property blocks, the renderers' own records) are released by Clear.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector4.h"

class BaseRenderer;
class RenderNodeQueue;
class ShaderPropertySheet;
class SharedMaterialData;
struct BatchDesc;
struct ChannelAssigns;

// Draws one material subset of a node with the pass the caller applied.
typedef void (*RenderNodeDrawCallback)(const RenderNodeQueue& queue, int32_t nodeIndex, const ChannelAssigns& channels, int32_t subsetIndex);
// Draws a run of nodes of one renderer type (the items carry their node indices).
typedef void (*RenderNodeBatchedDrawCallback)(const RenderNodeQueue& queue, const BatchDesc& batch, const ChannelAssigns& channels);
// Releases what the renderer's own record in the byte buffer holds.
typedef void (*RenderNodeReleaseCallback)(RenderNodeQueue& queue, int32_t nodeIndex);

enum RenderNodeFlags : uint8_t
{
    kRenderNodeCanBatch = 1 << 0,
    kRenderNodeTwoSidedShadows = 1 << 1,
    kRenderNodeReceiveShadows = 1 << 2
};

// One slot's material: a reference to its shared data (the default material's for an empty slot)
// and its value of the pass's replacement tag (-1: none).
struct RenderNodeMaterial
{
    SharedMaterialData* material;
    int32_t tagValue;
};

struct RenderNode
{
    int32_t listIndex;
    int32_t rendererIndex;
    Matrix4x4f worldMatrix;
    int32_t transformType;
    int32_t materialCount;
    uint32_t propertyBlockHash;
    int32_t meshBatchKey;
    int32_t staticBatchMeshID;
    Vector4f lightmapST;
    Vector4f lightmapSTDynamic;
    uint16_t lightmapIndex;
    uint16_t lightmapIndexDynamic;
    int32_t reflectionProbeUsage;
    int32_t reflectionProbes[2];
    AABB worldAABB;
    uint32_t materialsOffset;      // materialCount RenderNodeMaterial records in the byte buffer
    uint32_t subsetIndicesOffset;  // materialCount int32 subset indices in the byte buffer
    int32_t rendererDataOffset;    // the renderer's own record, -1 without one
    RenderNodeDrawCallback draw;
    RenderNodeBatchedDrawCallback drawBatched;
    RenderNodeReleaseCallback release;
    uint8_t flags;                 // RenderNodeFlags
    uint8_t rendererType;
    uint16_t reserved;
    BaseRenderer* renderer;
    ShaderPropertySheet* propertyBlock;  // one reference held by the node, or null
};

class RenderNodeQueue
{
public:
    explicit RenderNodeQueue(MemoryLabel label = kMemTempJobAlloc);
    ~RenderNodeQueue() { Clear(); }
    RenderNodeQueue(const RenderNodeQueue&) = delete;
    RenderNodeQueue& operator=(const RenderNodeQueue&) = delete;

    size_t size() const { return m_Nodes.size(); }
    RenderNode& operator[](size_t index) { return m_Nodes[index]; }
    const RenderNode& operator[](size_t index) const { return m_Nodes[index]; }
    // Appends a node with every field zero and answers its index.
    int32_t AddNode();
    void Reserve(size_t nodes, size_t dataBytes);

    // Reserves bytes in the byte buffer (aligned to 16) and answers their offset; pointers into the
    // buffer are only good until the next reservation.
    uint32_t ReserveData(size_t bytes);
    template<class T> T* GetData(uint32_t offset) { return reinterpret_cast<T*>(m_Data.data() + offset); }
    template<class T> const T* GetData(uint32_t offset) const { return reinterpret_cast<const T*>(m_Data.data() + offset); }
    const RenderNodeMaterial* GetMaterials(const RenderNode& node) const { return GetData<RenderNodeMaterial>(node.materialsOffset); }
    const int32_t* GetSubsetIndices(const RenderNode& node) const { return GetData<int32_t>(node.subsetIndicesOffset); }

    // Runs every node's release callback, drops the material and property-block references the
    // nodes hold and frees both arrays.
    void Clear();

private:
    MemoryLabel m_Label;
    dynamic_array<RenderNode> m_Nodes;
    dynamic_array<uint8_t> m_Data;
};

// The base part of every renderer's node (the default of BaseRenderer::AddAsRenderNode): appends a
// node filled from the renderer's transform, lightmap, probe, shadow and material data and answers
// its index.
int32_t AppendBaseRenderNode(BaseRenderer& renderer, RenderNodeQueue& queue, int32_t listIndex, int32_t rendererIndex, int32_t replacementTagID);
