// The multi-draw policy of mesh renderers: consecutive nodes of one static batch become one draw
// with a range per node, small meshes are merged into one dynamic batch through the device, and
// every other node is drawn alone. The render-object list and the render-node queue both describe
// their nodes as MeshBatchNode records and share this policy.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"

struct ChannelAssigns;
struct DrawMeshData;
class GfxDevice;
class ShaderPropertySheet;

struct MeshBatchNode
{
    const DrawMeshData* data;
    const Matrix4x4f* worldMatrix;
    int32_t transformType;
    int32_t subMesh;
    int32_t staticBatchID;  // 0: not statically batched
    bool canBatch;          // false: never dynamically batched
    const ShaderPropertySheet* properties;  // the renderer's property block, or null
};

// Batching limits.
constexpr uint32_t kDynamicBatchMaxMeshVertices = 300;
constexpr uint32_t kDynamicBatchMaxMeshChannelValues = 900;
constexpr uint32_t kDynamicBatchMaxFirstIndices = 31999;
constexpr uint32_t kDynamicBatchMaxIndices = 32000;
constexpr uint32_t kDynamicBatchMaxVertices = 65535;
constexpr uint32_t kStaticBatchMaxIndices = 0xC000;

// The pass's source mask with every texture-coordinate channel between the lowest and the highest
// one it uses added: the batched vertices keep one layout for all of them.
uint32_t WidenTexCoordChannels(uint32_t sourceMask);

// Sets the values a property block holds over the pass the caller applied, through
// ApplyGpuProgramParametersShared when `shared`; false when it holds none of the pass's values.
bool ApplyPropertyBlock(GfxDevice& device, const ShaderPropertySheet& block, bool shared, dynamic_array<uint8_t>& scratch);

// Whether one draw may take either renderer's property block: the same block (or both none), or
// two blocks whose updated hashes (over names and values) are equal. A block never hashed differs
// from every other one.
bool SamePropertyBlockValues(const ShaderPropertySheet* a, const ShaderPropertySheet* b);

// Draws the nodes in order with the pass the caller applied; dynamicBatching false draws only
// static batch runs together. A node's property block is set over the pass before its draw (the
// first node's once for the list, through ApplyGpuProgramParametersShared when sharedProperties),
// and runs only join nodes of one block.
void DrawMeshBatchNodes(const MeshBatchNode* nodes, int32_t count, const ChannelAssigns& channels, bool dynamicBatching,
                        bool sharedProperties);
