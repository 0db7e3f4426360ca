// The multi-draw policy of mesh renderers: consecutive nodes of one static batch become one draw
// with a range per node, small meshes are merged into one dynamic batch through the device, and
// every other node is drawn alone. The render-object list and the render-node queue both describe
// their nodes as MeshBatchNode records and share this policy.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Matrix4x4.h"

struct ChannelAssigns;
struct DrawMeshData;

struct MeshBatchNode
{
    const DrawMeshData* data;
    const Matrix4x4f* worldMatrix;
    int32_t transformType;
    int32_t subMesh;
    int32_t staticBatchID;  // 0: not statically batched
    bool canBatch;          // false: never dynamically batched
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

// Draws the nodes in order with the pass the caller applied; dynamicBatching false draws only
// static batch runs together.
void DrawMeshBatchNodes(const MeshBatchNode* nodes, int32_t count, const ChannelAssigns& channels, bool dynamicBatching);
