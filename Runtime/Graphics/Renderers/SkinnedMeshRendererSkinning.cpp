// The skinning of a skinned mesh renderer: preparing one frame's SkinJob, handing it to the device
// (transform feedback, or a geometry job writing the mapped vertex buffer), the per-frame pass over
// the skinning list, and drawing the deformed vertices.
#include <algorithm>
#include <cstring>
#include "Runtime/Foundation/Jobs/JobBatchDispatcher.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/Graphics/Renderers/MeshBatching.h"
#include "Runtime/Graphics/Renderers/MeshDrawing.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Graphics/Renderers/RenderNodeQueue.h"
#include "Runtime/Graphics/Renderers/SkinJob.h"
#include "Runtime/Graphics/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
constexpr float kMinimumBlendWeight = 1e-4f;
// Main thread only, as the skinning list.
uint64_t s_SkinJobs = 0;
constexpr uint32_t kPositionBit = 1u << kShaderChannelVertex, kNormalBit = 1u << kShaderChannelNormal,
                   kTangentBit = 1u << kShaderChannelTangent;

// Where the deformation reads and writes inside a vertex of stream 0.
struct SkinLayout
{
    uint32_t stride = 0;
    uint32_t offset = 0;  // of stream 0 in the vertex data
    bool hasNormal = false;
    bool hasTangent = false;
    int32_t normalOffset = 0;
    int32_t tangentOffset = 0;
    // The channels of stream 0 that the device's skinning reads and writes.
    uint32_t channelMask = 0;
    // Only position, normal and tangent, packed in that order: what the device's skinning takes.
    bool packed = false;
};

bool IsFloatChannel(const ChannelInfo& channel, uint8_t minDimension)
{
    return channel.IsValid() && channel.stream == 0 && channel.format == kChannelFormatFloat && channel.dimension >= minDimension;
}

// False when stream 0 does not start with a float position: such vertices cannot be deformed.
bool GetSkinLayout(const VertexData& data, SkinLayout& out)
{
    const ChannelInfo& position = data.GetChannel(kShaderChannelVertex);
    if (!IsFloatChannel(position, 3) || position.offset != 0)
        return false;
    const StreamInfo& stream = data.GetStream(0);
    out.stride = stream.stride;
    out.offset = stream.offset;
    const ChannelInfo& normal = data.GetChannel(kShaderChannelNormal);
    const ChannelInfo& tangent = data.GetChannel(kShaderChannelTangent);
    // A normal or tangent elsewhere, or in another format, is left as it is.
    out.hasNormal = IsFloatChannel(normal, 3);
    out.hasTangent = IsFloatChannel(tangent, 3);
    out.normalOffset = out.hasNormal ? normal.offset : 0;
    out.tangentOffset = out.hasTangent ? tangent.offset : 0;
    out.channelMask = kPositionBit | (out.hasNormal ? kNormalBit : 0) | (out.hasTangent ? kTangentBit : 0);
    const uint32_t packedStride = 12 + (out.hasNormal ? 12 : 0) + (out.hasTangent ? 16 : 0);
    out.packed = stream.channelMask == out.channelMask && position.dimension == 3 && out.stride == packedStride &&
                 (!out.hasNormal || (normal.offset == 12 && normal.dimension == 3)) &&
                 (!out.hasTangent || (tangent.offset == (out.hasNormal ? 24 : 12) && tangent.dimension == 4));
    return out.stride >= 12;
}
}

int32_t SkinnedMeshRenderer::ActiveBlendCount() const
{
    const size_t k = std::min<size_t>(m_BlendShapeWeights.size(), m_BlendShapeCount);
    int32_t count = 0;
    for (size_t i = 0; i < k; ++i)
        if (m_BlendShapeWeights[i] > kMinimumBlendWeight)
            count = int32_t(i) + 1;
    return count;
}

bool SkinnedMeshRenderer::CanSkinOnGPU() const
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return m_PoseBuffer != nullptr && settings != nullptr && settings->GetGPUSkinning() && GetGraphicsCaps().hasGPUSkinning;
}

SkinJob* SkinnedMeshRenderer::PrepareSkin(uint32_t flags, JobBatchDispatcher*)
{
    m_SkinDirty = false;
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return nullptr;
    const int32_t boneCount = int32_t(mesh->GetBindPoses().size());
    const int32_t blendCount = ActiveBlendCount();

    bool skinning = false;
    if (boneCount >= 1)
    {
        if (!mesh->VerifyBoneIndices(uint32_t(boneCount)))
        {
            ErrorStringObject("Bone influences do not match bones.", GetInstanceID());
            return nullptr;
        }
        if (!mesh->GetSharedData().m_Skin.empty())
        {
            if (m_Bones.empty() && m_SkeletonIndices.empty())
                BindAnimatorSkeleton();
            // Skeleton poses come from the animation module's pose job; BindAnimatorSkeleton never
            // completes a binding without it, so only bone transforms skin here.
            skinning = !m_Bones.empty();
        }
    }

    const VertexData& vertices = mesh->GetVertexData();
    SkinLayout layout;
    if (!GetSkinLayout(vertices, layout))
        return nullptr;
    const bool onGPU = skinning && (flags & kSkinAllowGPU) != 0 && blendCount == 0 && layout.packed && CanSkinOnGPU();
    // The CPU reads the mesh's own copy of the vertices.
    if (!onGPU && vertices.GetDataPtr() == nullptr)
        return nullptr;

    m_SourceChannels = mesh->GetAvailableChannels();
    SkinJob* job = AllocateSkinJob(skinning ? boneCount : 0, blendCount);
    if (job == nullptr)
        return nullptr;
    job->boneCount = skinning ? boneCount : 0;
    job->blendCount = blendCount;
    job->vertexCount = int32_t(mesh->GetVertexCount());
    job->skinOnGPU = onGPU;

    if (skinning)
    {
        job->bonesPerVertex = GetBonesPerVertex();
        job->influences = mesh->GetBoneWeights(job->bonesPerVertex);
        Transform* root = GetActualRootBone();
        Matrix4x4f base;
        if (root != nullptr)
            base = root->GetWorldToLocalMatrixNoScale();
        else
            base.SetIdentity();
        if (!CalculateSkinMatrices(base, job->skinMatrices, boneCount))
        {
            FreeSkinJob(job);
            return nullptr;
        }
    }
    else
    {
        job->skinMatrices = nullptr;
        job->influences = nullptr;
    }

    if (blendCount > 0)
        std::memcpy(job->blendWeights, m_BlendShapeWeights.data(), size_t(blendCount) * sizeof(float));
    job->blendShapes = &mesh->GetBlendShapeData();
    job->source = vertices.GetDataPtr() != nullptr ? vertices.GetDataPtr() + layout.offset : nullptr;
    job->sourceStride = job->outputStride = int32_t(layout.stride);

    if ((flags & kSkinKeepVertexBuffer) == 0)
    {
        if (GfxDevice* device = GetGfxDevice())
        {
            if (m_SkinnedVertexBuffer == nullptr)
            {
                m_SkinnedVertexBuffer = device->CreateVertexBuffer();
                m_SkinnedBufferUsage = -1;
            }
            const int32_t usage = onGPU ? 3 : device->GetRenderer() == 0 ? 2 : 1;
            const size_t size = size_t(job->vertexCount) * layout.stride;
            if (m_SkinnedVertexBuffer != nullptr && (usage != m_SkinnedBufferUsage || size != m_SkinnedBufferSize))
            {
                // A geometry job may still be writing the storage about to be replaced.
                WaitForSkinJob();
                device->UpdateBuffer(m_SkinnedVertexBuffer, usage, 0, size, nullptr, 0);
                m_SkinnedBufferUsage = usage;
                m_SkinnedBufferSize = size;
            }
        }
    }
    if (onGPU)
        return job;

    job->hasNormal = layout.hasNormal;
    job->normalOffset = layout.normalOffset;
    job->hasTangent = layout.hasTangent;
    job->tangentOffset = layout.tangentOffset;
    return job;
}

SkinJob* SkinnedMeshRenderer::PrepareSkinForDraw(uint32_t flags, JobBatchDispatcher* dispatcher)
{
    SkinJob* job = PrepareSkin(flags, dispatcher);
    if (job == nullptr || !job->skinOnGPU)
        return job;
    GfxDevice* device = GetGfxDevice();
    job->gpuInfluences = device != nullptr ? m_CachedMesh->GetGPUSkinBoneBuffer(*device, job->bonesPerVertex) : nullptr;
    if (job->gpuInfluences != nullptr)
        return job;
    // Without the influence buffer the device cannot skin this mesh: the CPU does.
    FreeSkinJob(job);
    return PrepareSkin(flags & ~uint32_t(kSkinAllowGPU), dispatcher);
}

void SkinnedMeshRenderer::SubmitSkin(SkinJob* job, bool lastGPUJob, GfxDevice& device, GeometryJobData* records, uint32_t& count)
{
    WaitForSkinJob();
    if (job->skinOnGPU)
    {
        if (job->poseFence.HasGroup())
            SyncFence(job->poseFence);
        SkinLayout layout;
        MeshBuffers buffers;
        const bool ready = m_CachedMesh != nullptr && GetSkinLayout(m_CachedMesh->GetVertexData(), layout) &&
                           m_CachedMesh->PrepareDrawBuffers(device, buffers, layout.channelMask) && buffers.streams[0].buffer != nullptr;
        if (ready)
        {
            device.UpdateSkinPoseBuffer(m_PoseBuffer, job->skinMatrices, job->boneCount);
            device.SkinOnGPU(buffers.streams[0], job->gpuInfluences, m_PoseBuffer, m_SkinnedVertexBuffer, job->vertexCount,
                             job->bonesPerVertex, layout.channelMask, lastGPUJob);
            device.AddDrawStats(0, job->vertexCount, 1);
            ++s_SkinJobs;
        }
        else if (lastGPUJob)
        {
            // Still ends the pass: the requests queued before this one run now.
            device.SkinOnGPU(VertexStream(), nullptr, m_PoseBuffer, nullptr, 0, job->bonesPerVertex, 0, true);
        }
        FreeSkinJob(job);
        return;
    }
    job->meshData = m_CachedMesh->AcquireSharedMeshData();
    m_GeometryJob = device.GetGeometryJobs().AllocateHandle();
    GeometryJobData& record = records[count++];
    record = GeometryJobData();
    record.handle = m_GeometryJob;
    record.output = &job->mapped;
    record.userData = job;
    record.vertexBuffer = m_SkinnedVertexBuffer;
    record.vertexOffset = 0;
    record.vertexSize = uint32_t(m_SkinnedVertexBuffer != nullptr ? m_SkinnedBufferSize : 0);
    ++s_SkinJobs;
}

uint64_t SkinnedMeshRenderer::GetSkinJobCount() { return s_SkinJobs; }

bool SkinnedMeshRenderer::SkinNow()
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return false;
    const GfxDeviceRenderer renderer = device->GetRenderer();
    const bool allowGPU = renderer != kGfxRendererOpenGLES3x && renderer != kGfxRendererOpenGLCore;
    SkinJob* job = PrepareSkinForDraw(allowGPU ? uint32_t(kSkinAllowGPU) : 0u, nullptr);
    if (job == nullptr)
        return false;
    GeometryJobData record;
    uint32_t count = 0;
    SubmitSkin(job, allowGPU, *device, &record, count);
    if (count != 0)
        device->ScheduleGeometryJobs(&SkinJob::Run, &record, count);
    return true;
}

void SkinnedMeshRenderer::WaitForSkinJob()
{
    if (m_GeometryJob == 0)
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->WaitGeometryJob(m_GeometryJob);
    m_GeometryJob = 0;
}

SkinJob* SkinnedMeshRenderer::PrepareBonePoses(const Matrix4x4f& base)
{
    Mesh* mesh = m_CachedMesh;
    const int32_t boneCount = mesh != nullptr ? int32_t(mesh->GetBindPoses().size()) : 0;
    if (boneCount < 1 || mesh->GetSharedData().m_Skin.empty())
        return nullptr;
    if (m_Bones.empty() && m_SkeletonIndices.empty())
        BindAnimatorSkeleton();
    if (m_Bones.empty())
        return nullptr;
    const int32_t blendCount = ActiveBlendCount();
    SkinJob* job = AllocateSkinJob(boneCount, blendCount);
    if (job == nullptr)
        return nullptr;
    job->boneCount = boneCount;
    job->blendCount = blendCount;
    job->vertexCount = int32_t(mesh->GetVertexCount());
    job->bonesPerVertex = GetBonesPerVertex();
    job->influences = mesh->GetBoneWeights(job->bonesPerVertex);
    CalculateSkinMatrices(base, job->skinMatrices, boneCount);
    return job;
}

void SkinnedMeshRenderer::UpdateAllSkinnedMeshes(bool gpuPass, dynamic_array<SkinnedMeshRenderer*>* outRenderers)
{
    const dynamic_array<SkinnedMeshRenderer*> members = GetActiveSkinList();
    if (outRenderers != nullptr)
        outRenderers->clear();
    // No cloth exists in this system: the pass for cloth-driven renderers has none to skin.
    if (members.empty() || !gpuPass)
        return;
    dynamic_array<SkinnedMeshRenderer*> renderers(kMemTempAlloc);
    dynamic_array<SkinJob*> jobs(kMemTempAlloc);
    renderers.reserve(members.size());
    jobs.reserve(members.size());
    JobBatchDispatcher dispatcher(0, -1);
    size_t lastGPUJob = members.size();
    for (SkinnedMeshRenderer* renderer : members)
    {
        SkinJob* job = renderer->PrepareSkinForDraw(kSkinAllowGPU, &dispatcher);
        if (job == nullptr)
            continue;
        job->freeAfterRun = true;
        if (job->skinOnGPU)
            lastGPUJob = jobs.size();
        renderers.push_back(renderer);
        jobs.push_back(job);
    }
    dispatcher.KickJobs();
    if (jobs.empty())
        return;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
    {
        for (SkinJob* job : jobs)
            FreeSkinJob(job);
        return;
    }
    dynamic_array<GeometryJobData> records(kMemTempAlloc);
    records.resize_uninitialized(jobs.size());
    uint32_t count = 0;
    for (size_t i = 0; i < jobs.size(); ++i)
        renderers[i]->SubmitSkin(jobs[i], i == lastGPUJob, *device, records.data(), count);
    if (count != 0)
        device->ScheduleGeometryJobs(&SkinJob::Run, records.data(), count);
    if (outRenderers != nullptr)
        outRenderers->assign(renderers.begin(), renderers.end());
}

// Drawing -----------------------------------------------------------------------------------------

void SkinnedMeshRenderer::Render(int32_t subsetIndex, const ChannelAssigns& channels)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return;
    if ((m_SkinDirty || m_SkinnedVertexBuffer == nullptr) && !SkinNow())
        return;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || m_SkinnedVertexBuffer == nullptr)
        return;
    if (m_CustomProperties != nullptr)
    {
        dynamic_array<uint8_t> stream(kMemTempAlloc);
        ApplyPropertyBlock(*device, *m_CustomProperties, false, stream);
    }
    WaitForSkinJob();
    MeshBuffers buffers;
    if (!mesh->PrepareDrawBuffers(*device, buffers, channels.sourceMask))
        return;
    buffers.streams[0].buffer = m_SkinnedVertexBuffer;
    if (buffers.streamCount < 1)
        buffers.streamCount = 1;
    DrawMeshBuffers(buffers, *mesh, channels, subsetIndex);
}

int32_t SkinnedMeshRenderer::AddAsRenderNode(RenderNodeQueue& queue, int32_t listIndex, int32_t rendererIndex, int32_t replacementTagID)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return -1;
    if ((mesh->GetStateFlags() & (Mesh::kVertexDataChanged | Mesh::kIndicesChanged)) != 0)
        if (GfxDevice* device = GetGfxDevice())
            mesh->UploadToDevice(*device);
    if ((m_SkinDirty || m_SkinnedVertexBuffer == nullptr) && !SkinNow())
        return -1;
    WaitForSkinJob();
    const int32_t index = Renderer::AddAsRenderNode(queue, listIndex, rendererIndex, replacementTagID);
    if (index < 0)
        return index;
    const uint32_t dataOffset = queue.ReserveData(sizeof(DrawMeshData));
    queue.GetData<DrawMeshData>(dataOffset)->Init(*mesh, nullptr, GetInstanceID(), m_SkinnedVertexBuffer);
    RenderNode& node = queue[size_t(index)];
    node.rendererType = kRendererType;
    node.meshBatchKey = int32_t(mesh->GetInternalMeshID());
    node.rendererDataOffset = int32_t(dataOffset);
    node.draw = &MeshRenderer::DrawNode;
    node.release = &MeshRenderer::ReleaseNode;
    // No batched draw: every skinned mesh has its own vertex buffer.
    node.drawBatched = nullptr;
    return index;
}
