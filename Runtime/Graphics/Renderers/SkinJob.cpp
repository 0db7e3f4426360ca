#include "Runtime/Graphics/Renderers/SkinJob.h"
#include <algorithm>
#include <cstring>
#include <new>
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Math/SkinningKernels.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Mesh/Mesh.h"

namespace
{
constexpr float kMinimumWeight = 1e-4f;

size_t AlignUp(size_t bytes, size_t alignment) { return (bytes + alignment - 1) / alignment * alignment; }

// The bytes a whole deformation reads or writes.
size_t VertexBytes(const SkinJob& job) { return size_t(job.vertexCount) * size_t(job.sourceStride); }

Vector3f LoadVector3(const uint8_t* p)
{
    Vector3f v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

void StoreVector3(uint8_t* p, const Vector3f& v) { std::memcpy(p, &v, sizeof(v)); }

void AddScaled(uint8_t* p, const Vector3f& delta, float weight) { StoreVector3(p, LoadVector3(p) + delta * weight); }

// The blended matrix of one vertex's influences, weights as stored.
Matrix4x4f BlendMatrix(const SkinJob& job, int32_t vertex)
{
    const Matrix4x4f* bones = job.skinMatrices;
    Matrix4x4f m;
    switch (job.bonesPerVertex)
    {
    case 1:
        return bones[static_cast<const int32_t*>(job.influences)[vertex]];
    case 2:
    {
        const BoneInfluence2& b = static_cast<const BoneInfluence2*>(job.influences)[vertex];
        for (int i = 0; i < 16; ++i)
            m.m_Data[i] = bones[b.boneIndex[0]].m_Data[i] * b.weight[0] + bones[b.boneIndex[1]].m_Data[i] * b.weight[1];
        return m;
    }
    default:
    {
        const BoneInfluence& b = static_cast<const BoneInfluence*>(job.influences)[vertex];
        for (int i = 0; i < 16; ++i)
            m.m_Data[i] = bones[b.boneIndex[0]].m_Data[i] * b.weight[0] + bones[b.boneIndex[1]].m_Data[i] * b.weight[1] +
                          bones[b.boneIndex[2]].m_Data[i] * b.weight[2] + bones[b.boneIndex[3]].m_Data[i] * b.weight[3];
        return m;
    }
    }
}
}

SkinJob* AllocateSkinJob(int32_t boneCount, int32_t blendCount)
{
    const size_t matrices = size_t(boneCount > 0 || blendCount > 0 ? std::max(boneCount, 0) : 1);
    const size_t weights = size_t(std::max(blendCount, 0));
    const size_t recordBytes = AlignUp(sizeof(SkinJob), 64);
    const size_t bytes = recordBytes + matrices * sizeof(Matrix4x4f) + weights * sizeof(float);
    void* block = VEXEL_MALLOC_ALIGNED(kMemTempJobAlloc, bytes, 64);
    if (block == nullptr)
        return nullptr;
    std::memset(block, 0, bytes);
    SkinJob* job = new (block) SkinJob();
    uint8_t* after = static_cast<uint8_t*>(block) + recordBytes;
    job->skinMatrices = matrices > 0 ? reinterpret_cast<Matrix4x4f*>(after) : nullptr;
    job->blendWeights = weights > 0 ? reinterpret_cast<float*>(after + matrices * sizeof(Matrix4x4f)) : nullptr;
    job->freeAfterRun = true;
    return job;
}

void FreeSkinJob(SkinJob* job)
{
    if (job == nullptr)
        return;
    if (job->poseFence.HasGroup())
        SyncFence(job->poseFence);
    if (job->meshData != nullptr)
        job->meshData->Release();
    job->~SkinJob();
    VEXEL_FREE(kMemTempJobAlloc, job);
}

void ApplyBlendShapeFrame(const MeshBlendShape& shape, const BlendShapeData& data, const SkinJob& job, uint8_t* destination,
                          float weight)
{
    if (!(weight > kMinimumWeight))
        return;
    weight = std::min(weight, 1.0f);
    // Stored shapes are not checked on load: a shape or a vertex outside the data adds nothing.
    if (uint64_t(shape.firstVertex) + shape.vertexCount > data.vertices.size())
        return;
    const bool normals = job.hasNormal && shape.hasNormals;
    const bool tangents = normals && job.hasTangent && shape.hasTangents;
    const BlendShapeVertex* vertices = data.vertices.data() + shape.firstVertex;
    for (uint32_t i = 0; i < shape.vertexCount; ++i)
    {
        const BlendShapeVertex& v = vertices[i];
        if (v.index >= uint32_t(job.vertexCount))
            continue;
        uint8_t* vertex = destination + size_t(v.index) * size_t(job.sourceStride);
        AddScaled(vertex, v.vertex, weight);
        if (normals)
            AddScaled(vertex + job.normalOffset, v.normal, weight);
        if (tangents)
            AddScaled(vertex + job.tangentOffset, v.tangent, weight);
    }
}

void ApplyBlendShapes(const SkinJob& job, uint8_t* destination)
{
    std::memcpy(destination, job.source, VertexBytes(job));
    const BlendShapeData* data = job.blendShapes;
    if (data == nullptr)
        return;
    const int32_t channels = std::min(job.blendCount, int32_t(data->channels.size()));
    for (int32_t c = 0; c < channels; ++c)
    {
        const float w = job.blendWeights[c];
        if (!(w > kMinimumWeight))
            continue;
        const MeshBlendShapeChannel& channel = data->channels[size_t(c)];
        const int64_t f = channel.frameIndex, k = channel.frameCount;
        // Only frames of the channel itself are read, and only frames that exist.
        if (f < 0 || k < 1 || f + k > int64_t(data->shapes.size()) || f + k > int64_t(data->fullWeights.size()))
            continue;
        const float* full = data->fullWeights.data();
        const MeshBlendShape* shapes = data->shapes.data();
        if (w < full[f] || k == 1)
        {
            ApplyBlendShapeFrame(shapes[f], *data, job, destination, w / full[f]);
            continue;
        }
        int64_t j = 0;
        while (j < k - 1 && full[f + j + 1] < w)
            ++j;
        if (j == k - 1)
        {
            // Beyond the last frame: the last frame applies fully.
            ApplyBlendShapeFrame(shapes[f + j], *data, job, destination, 1.0f);
            continue;
        }
        const float span = full[f + j + 1] - full[f + j];
        const float t = span > 0.0f ? (w - full[f + j]) / span : 1.0f;
        ApplyBlendShapeFrame(shapes[f + j], *data, job, destination, 1.0f - t);
        ApplyBlendShapeFrame(shapes[f + j + 1], *data, job, destination, t);
    }
}

bool SkinVerticesOptimized(const SkinJob& job, const uint8_t* source)
{
    if (job.hasTangent && !job.hasNormal)
        return false;
    // The kernels read and write packed vertices of exactly these strides.
    const int32_t packed = job.hasTangent ? 40 : job.hasNormal ? 24 : 12;
    if (job.sourceStride != packed || job.outputStride != packed || (job.hasNormal && job.normalOffset != 12) ||
        (job.hasTangent && job.tangentOffset != 24))
        return false;
    SkinningKernel kernel = SelectSkinningKernel(job.bonesPerVertex, job.hasNormal, job.hasTangent);
    if (kernel == nullptr)
        return true;
    kernel(job.skinMatrices, source, source + VertexBytes(job), job.influences, job.output);
    return true;
}

void SkinVertices(const SkinJob& job, const uint8_t* source)
{
    if (job.bonesPerVertex != 1 && job.bonesPerVertex != 2 && job.bonesPerVertex != 4)
        return;
    const bool normals = job.hasNormal;
    const bool tangents = normals && job.hasTangent;
    for (int32_t v = 0; v < job.vertexCount; ++v)
    {
        const uint8_t* in = source + size_t(v) * size_t(job.sourceStride);
        uint8_t* out = job.output + size_t(v) * size_t(job.outputStride);
        if (out != in)
            std::memcpy(out, in, size_t(std::min(job.sourceStride, job.outputStride)));
        const Matrix4x4f m = BlendMatrix(job, v);
        StoreVector3(out, m.MultiplyPoint3(LoadVector3(in)));
        if (normals)
            StoreVector3(out + job.normalOffset, m.MultiplyVector3(LoadVector3(in + job.normalOffset)));
        if (tangents)
            StoreVector3(out + job.tangentOffset, m.MultiplyVector3(LoadVector3(in + job.tangentOffset)));
    }
}

void SkinJob::Deform(SkinJob& job)
{
    if (job.poseFence.HasGroup())
        SyncFence(job.poseFence);
    if (job.output == nullptr || job.source == nullptr || job.vertexCount <= 0)
        return;
    const size_t bytes = VertexBytes(job);
    if (job.boneCount == 0 && job.blendCount == 0)
    {
        std::memcpy(job.output, job.source, bytes);
        return;
    }
    const uint8_t* source = job.source;
    uint8_t* scratch = nullptr;
    if (job.blendCount > 0)
    {
        scratch = static_cast<uint8_t*>(VEXEL_MALLOC_ALIGNED(kMemTempAlloc, bytes, 16));
        if (scratch == nullptr)
            return;
        ApplyBlendShapes(job, scratch);
        if (job.boneCount == 0)
            std::memcpy(job.output, scratch, bytes);
        source = scratch;
    }
    if (job.boneCount > 0 && !SkinVerticesOptimized(job, source))
        SkinVertices(job, source);
    if (scratch != nullptr)
        VEXEL_FREE(kMemTempAlloc, scratch);
}

void SkinJob::Run(void* userData)
{
    SkinJob& job = *static_cast<SkinJob*>(userData);
    if (job.mapped.vertexData != nullptr)
    {
        // A mapping smaller than the deformation (a buffer that could not grow) is left alone.
        job.output = uint64_t(job.mapped.vertexSizeOrCount) >= uint64_t(job.vertexCount) * uint64_t(job.outputStride)
                         ? static_cast<uint8_t*>(job.mapped.vertexData)
                         : nullptr;
    }
    Deform(job);
    if (job.freeAfterRun)
        FreeSkinJob(&job);
}
