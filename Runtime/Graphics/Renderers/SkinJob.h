// SkinJob: one skinned mesh renderer's deformation for one frame, a self-contained record of the
// skin matrices, bone influences, blend-shape weights and vertex pointers, from which a job worker
// computes the deformed vertices without touching the renderer. On the CPU it runs as a geometry
// job of the device, writing straight into the renderer's mapped vertex buffer; a GPU job only
// carries the matrices to the device.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/Jobs/JobTypes.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/GraphicsDevice/GeometryJobs.h"

struct BlendShapeData;
struct MeshBlendShape;
class SharedMeshData;
class VertexBuffer;

struct SkinJob
{
    // Filled by the device's geometry-job scheduling with the mapped vertex buffer (first, so the
    // record is the job's user data).
    GeometryJobOutput mapped;
    int32_t bonesPerVertex;
    // The mesh's influences in the layout of bonesPerVertex (int32, BoneInfluence2, BoneInfluence).
    const void* influences;
    int32_t boneCount;
    const uint8_t* source;
    uint8_t* output;
    int32_t sourceStride;
    int32_t outputStride;
    int32_t normalOffset;
    int32_t tangentOffset;
    bool hasNormal;
    bool hasTangent;
    int32_t vertexCount;
    Matrix4x4f* skinMatrices;
    float* blendWeights;
    int32_t blendCount;
    const BlendShapeData* blendShapes;
    // The skeleton-pose job that fills the skin matrices; empty when they were computed at once.
    JobSyncPoint poseFence;
    bool freeAfterRun;
    bool skinOnGPU;
    VertexBuffer* gpuInfluences;
    // Keeps the source vertices alive while a CPU job reads them.
    SharedMeshData* meshData;

    // The geometry job: deforms into the mapped buffer and frees the record when asked to.
    static void Run(void* job);
    static void Deform(SkinJob& job);
};
static_assert(offsetof(SkinJob, mapped) == 0, "the device writes the mapped output at the start of the user data");

// One block under the job allocator: the record, room for the skin matrices (one when there are
// neither bones nor blend weights) and the blend weights; zeroed, free-after-run set.
SkinJob* AllocateSkinJob(int32_t boneCount, int32_t blendCount);
// Waits for the pose fence, releases the mesh data reference and frees the block.
void FreeSkinJob(SkinJob* job);

// Copies the source into destination and adds every active channel's frames by the job's weights.
void ApplyBlendShapes(const SkinJob& job, uint8_t* destination);
// Adds one shape's deltas with weight (clamped to 1; nothing at or below 0.0001).
void ApplyBlendShapeFrame(const MeshBlendShape& shape, const BlendShapeData& data, const SkinJob& job, uint8_t* destination,
                          float weight);
// The optimised kernels over packed position, normal and tangent vertices; false (nothing
// written) when the job's layout is not one of theirs.
bool SkinVerticesOptimized(const SkinJob& job, const uint8_t* source);
// Any layout: positions, normals and tangents at their offsets, the rest of each vertex copied;
// without normals only the positions are skinned.
void SkinVertices(const SkinJob& job, const uint8_t* source);
