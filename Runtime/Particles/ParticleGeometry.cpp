#include "Runtime/Particles/ParticleGeometry.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/RenderCameras.h"
#include "Runtime/Graphics/Renderers/BatchDesc.h"
#include "Runtime/Graphics/Renderers/MeshBatching.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Particles/ParticleQuadVertices.h"
#include "Runtime/Particles/ParticleSorting.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemManager.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

namespace
{
std::atomic<uint64_t> s_JobCount{0};
std::atomic<uint64_t> s_VisibleRendererCount{0};

bool SameReuseKey(const ParticleGeometryRecord& record, const Matrix4x4f& worldToClip, uint32_t cullingMask)
{
    return record.cullingMask == cullingMask && std::memcmp(record.worldToClip, &worldToClip[0], sizeof(record.worldToClip)) == 0;
}

ParticleGeometryJob* CreateJob(ParticleSystemRenderer& renderer, ParticleSystem& system, const ParticleCamera& camera, uint32_t count)
{
    void* memory = VEXEL_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(ParticleGeometryJob), 16);
    if (memory == nullptr)
        return nullptr;
    ParticleGeometryJob* job = new (memory) ParticleGeometryJob();
    const bool sheet = system.GetUVModule().enabled;
    const size_t arrays = sheet ? 3 : 2;
    uint8_t* block = static_cast<uint8_t*>(VEXEL_MALLOC_ALIGNED(kMemTempJobAlloc, size_t(count) * 4 * arrays, 16));
    if (block == nullptr)
    {
        job->~ParticleGeometryJob();
        VEXEL_FREE(kMemTempJobAlloc, memory);
        return nullptr;
    }
    job->renderData.colors = reinterpret_cast<ColorRGBA32*>(block);
    job->renderData.sizes = reinterpret_cast<float*>(block + size_t(count) * 4);
    job->renderData.sheetPositions = sheet ? reinterpret_cast<float*>(block + size_t(count) * 8) : nullptr;
    job->renderData.count = count;
    job->particles = &system.GetParticles();
    job->particles->Retain();
    job->modules = system.GetRenderModules();
    SetupParticleGeometryParams(job->params, renderer, system, camera);
    ParticleRenderSettings& settings = job->settings;
    settings.renderMode = renderer.m_RenderMode;
    settings.sortMode = renderer.m_SortMode;
    settings.minParticleSize = renderer.m_MinParticleSize;
    settings.maxParticleSize = renderer.m_MaxParticleSize;
    settings.cameraVelocityScale = renderer.m_CameraVelocityScale;
    settings.velocityScale = renderer.m_VelocityScale;
    settings.lengthScale = renderer.m_LengthScale;
    settings.sortingFudge = renderer.m_SortingFudge;
    settings.normalDirection = renderer.m_NormalDirection;
    settings.renderAlignment = renderer.m_RenderAlignment;
    settings.pivot = renderer.m_Pivot;
    settings.meshBoundsRadius = renderer.GetMeshBoundsRadius();
    for (int i = 0; i < ParticleSystemRenderer::kMaxMeshes; ++i)
        settings.cachedMeshes[i] = renderer.GetCachedMesh(i);
    job->meshCount = 0;
    return job;
}

void DestroyJob(ParticleGeometryJob* job)
{
    if (job->particles != nullptr)
        job->particles->Release();
    // The three arrays are one block, starting with the colours.
    if (job->renderData.colors != nullptr)
        VEXEL_FREE(kMemTempJobAlloc, job->renderData.colors);
    job->~ParticleGeometryJob();
    VEXEL_FREE(kMemTempJobAlloc, job);
}

// Runs the group's jobs into one chunk of the dynamic buffer and waits for them. Without a job
// system (tools, tests) the same jobs run here, into one chunk laid out as the device lays it.
void RunGroup(GfxDevice& device, uint32_t handle, dynamic_array<GeometryJobData>& records, int32_t topology, DynamicVBOChunkHandle& chunk)
{
    chunk = DynamicVBOChunkHandle();
    if (records.empty())
    {
        device.WaitGeometryJob(handle);
        return;
    }
    if (JobSystemExists())
    {
        device.ScheduleDynamicVBOGeometryJobs(&GenerateParticleGeometry, records.data(), uint32_t(records.size()), topology, &chunk);
        device.WaitGeometryJob(handle);
        return;
    }
    device.WaitGeometryJob(handle);
    uint64_t offset = 0;
    uint32_t indices = 0;
    dynamic_array<uint64_t> starts(kMemTempAlloc);
    for (const GeometryJobData& record : records)
    {
        const uint32_t stride = record.vertexStride != 0 ? record.vertexStride : 1;
        offset = (offset + stride - 1) / stride * stride;
        starts.push_back(offset);
        offset += uint64_t(stride) * record.vertexCount;
        indices += record.indexCount;
    }
    const uint32_t vertices = uint32_t((offset + kParticleVertexStride - 1) / kParticleVertexStride);
    DynamicVBO& buffer = device.GetDynamicVBO();
    const bool mapped = buffer.GetChunk(kParticleVertexStride, vertices, indices, topology, chunk);
    uint32_t indexStart = 0;
    for (size_t i = 0; i < records.size(); ++i)
    {
        GeometryJobOutput& output = *records[i].output;
        output.vertexData = mapped && records[i].vertexCount != 0 ? static_cast<uint8_t*>(chunk.vertexData) + starts[i] : nullptr;
        output.indexData = mapped && records[i].indexCount != 0 ? chunk.indexData + indexStart : nullptr;
        output.vertexSizeOrCount = records[i].vertexCount;
        output.indexSizeOrCount = records[i].indexCount;
        indexStart += records[i].indexCount;
        GenerateParticleGeometry(records[i].userData);
    }
    if (mapped)
        buffer.ReleaseChunk(chunk, vertices, indices);
    else
        chunk = DynamicVBOChunkHandle();
}
}

uint64_t ParticleGeometryCounters::GetJobCount() { return s_JobCount.load(std::memory_order_relaxed); }
uint64_t ParticleGeometryCounters::GetVisibleRendererCount() { return s_VisibleRendererCount.load(std::memory_order_relaxed); }

void WriteQuadIndices(uint16_t* out, uint32_t indexCount)
{
    if (out == nullptr)
        return;
    const uint32_t quads = indexCount / 6;
    for (uint32_t k = 0; k < quads; ++k)
    {
        const uint16_t base = uint16_t(4 * k);
        uint16_t* q = out + 6 * size_t(k);
        q[0] = base;
        q[1] = uint16_t(base + 1);
        q[2] = uint16_t(base + 2);
        q[3] = base;
        q[4] = uint16_t(base + 2);
        q[5] = uint16_t(base + 3);
    }
}

ParticleCamera ParticleCamera::FromCamera(const Camera& camera)
{
    ParticleCamera terms;
    terms.worldToCamera = camera.GetWorldToCameraMatrix();
    terms.worldToClip = camera.GetWorldToClipMatrix();
    terms.velocity = camera.GetVelocity();
    terms.cullingMask = camera.GetCullingMask();
    terms.farPlaneWidth = camera.GetFarPlaneWorldWidth();
    terms.farClip = camera.GetFar();
    terms.orthographic = camera.GetOrthographic();
    return terms;
}

void SetupParticleGeometryParams(ParticleGeometryParams& params, const ParticleSystemRenderer& renderer, ParticleSystem& system,
                                 const ParticleCamera& camera)
{
    const float farPlaneWidth = camera.farPlaneWidth;
    system.UpdateTransformCache();
    const ParticleSystemSettings& settings = system.GetSettings();
    const ParticleSystemPlayState& state = system.GetState();
    params.simulationToWorld = settings.moveWithTransform ? state.localToWorld : Matrix4x4f();
    params.worldToCamera = camera.worldToCamera;
    params.emitterRotation = Matrix4x4f();
    if (const Transform* transform = system.GetGameObjectPtr() != nullptr ? system.GetGameObjectPtr()->GetTransformPtr() : nullptr)
        QuaternionToMatrix4x4(transform->GetRotation(), params.emitterRotation);
    params.minSizePerDepth = params.maxSizePerDepth = params.minSizeConstant = params.maxSizeConstant = 0.0f;
    if (camera.orthographic)
    {
        params.minSizeConstant = renderer.m_MinParticleSize * farPlaneWidth;
        params.maxSizeConstant = renderer.m_MaxParticleSize * farPlaneWidth;
    }
    else
    {
        const float far = camera.farClip;
        params.minSizePerDepth = renderer.m_MinParticleSize * -farPlaneWidth / far;
        params.maxSizePerDepth = renderer.m_MaxParticleSize * -farPlaneWidth / far;
    }
    params.cameraVelocity = camera.velocity;
    params.emitterScale = state.emitterScale;
    const std::pair<int32_t, int32_t> tiles = system.GetTextureTiles();
    params.tilesX = uint16_t(std::clamp(tiles.first, 1, 0xFFFF));
    params.tilesYAndSheetFlag = uint16_t((params.tilesYAndSheetFlag & ParticleGeometryParams::kSheetFlag) | uint16_t(std::clamp(tiles.second, 1, 0x7FFF)));
    params.moveWithTransform = settings.moveWithTransform;
}

void PrepareParticleGeometryFrame(ParticleGeometryJob& job)
{
    ParticleGeometryParams& params = job.params;
    params.modelView = params.worldToCamera * params.simulationToWorld;
    InvertMatrix3D(params.worldToCamera, params.cameraToWorld);
    params.cameraVelocity = params.worldToCamera.MultiplyVector3(params.cameraVelocity);
    ParticleBuffer& particles = *job.particles;
    if (ParticleSystemSortMode(job.settings.sortMode) != ParticleSystemSortMode::None)
    {
        Matrix4x4f inverse;
        InvertMatrix3D(params.modelView, inverse);
        SortParticles(params.modelView, inverse, particles, ParticleSystemSortMode(job.settings.sortMode));
    }
    job.renderData.count = std::min<uint32_t>(job.renderData.count, uint32_t(particles.GetParticleCount()));
    ParticleSystem::EvaluateRenderModules(job.modules, particles, job.renderData);
    const uint32_t tilesX = params.tilesX, tilesY = params.GetTilesY();
    params.totalFrames = float(tilesX * tilesY);
    params.tileWidth = 1.0f / float(tilesX);
    params.tileHeight = 1.0f / float(tilesY);
    if (job.renderData.sheetPositions != nullptr)
        params.tilesYAndSheetFlag |= ParticleGeometryParams::kSheetFlag;
    else
        params.tilesYAndSheetFlag &= uint16_t(~ParticleGeometryParams::kSheetFlag);
    ComputeQuadAxesAndNormalTerms(params, job.settings);
    params.sameRotation = ParticleSystem::HasSameRotation(job.modules, particles);
}

void GenerateParticleGeometry(void* data)
{
    ParticleGeometryJob& job = *static_cast<ParticleGeometryJob*>(data);
    const GeometryJobOutput& output = job.output;
    if (output.indexData != nullptr && output.vertexData == nullptr)
        WriteQuadIndices(output.indexData, output.indexSizeOrCount);
    else if (output.vertexData != nullptr && job.particles != nullptr)
    {
        PrepareParticleGeometryFrame(job);
        // Never past the chunk the job reserved: four vertices a particle.
        WriteParticleQuads(job.params, job.settings, *job.particles, job.renderData, static_cast<ParticleBillboardVertex*>(output.vertexData),
                           output.vertexSizeOrCount / 4);
    }
    DestroyJob(&job);
}

void PrepareParticleRenderers(RenderNodeData* nodes, int32_t count, Camera* camera)
{
    if (nodes == nullptr || count <= 0 || camera == nullptr)
        return;
    dynamic_array<ParticleSystemRenderer*> renderers(kMemTempAlloc);
    renderers.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i)
        renderers.push_back(static_cast<ParticleSystemRenderer*>(nodes[i].renderer));
    PrepareParticleRenderers(renderers.data(), uint32_t(count), ParticleCamera::FromCamera(*camera));
}

void PrepareParticleRenderers(ParticleSystemRenderer* const* renderers, uint32_t count, const ParticleCamera& camera)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || count == 0)
        return;
    // The particles are settled and no earlier geometry still reads them.
    SyncParticleJobs(true);
    DynamicVBO& buffer = device->GetDynamicVBO();
    const uint32_t handle = device->GetGeometryJobs().AllocateHandle();
    const Matrix4x4f& worldToClip = camera.worldToClip;
    const uint32_t cullingMask = camera.cullingMask;

    dynamic_array<GeometryJobData> records(kMemTempAlloc);
    records.reserve(size_t(count) + 1);
    dynamic_array<ParticleSystemRenderer*> group(kMemTempAlloc);
    group.reserve(size_t(count));
    uint64_t offset = 0;
    uint32_t largest = 0;
    // A renderer whose geometry this camera already made (a second draw list of the same camera)
    // reuses it and is not counted again.
    uint32_t reused = 0;
    for (uint32_t n = 0; n < count; ++n)
    {
        ParticleSystemRenderer& renderer = *renderers[n];
        ParticleGeometryRecord& geometry = renderer.GetGeometry();
        ParticleSystem* system = renderer.GetParticleSystem();
        if (buffer.IsChunkValid(geometry.chunk) && SameReuseKey(geometry, worldToClip, cullingMask))
        {
            ++reused;
            continue;
        }
        geometry.particleCount = system != nullptr ? uint32_t(system->GetParticleCount()) : 0;
        std::memcpy(geometry.worldToClip, &worldToClip[0], sizeof(geometry.worldToClip));
        geometry.cullingMask = cullingMask;
        geometry.chunk = DynamicVBOChunkHandle();
        geometry.vertexOffset = geometry.indexOffset = 0;
        // Mesh particles' vertices are not written by this renderer: it draws nothing in that mode.
        if (renderer.GetRenderMode() == ParticleSystemRenderMode::Mesh)
            geometry.particleCount = 0;
        if (geometry.particleCount == 0)
            continue;
        ParticleGeometryJob* job = CreateJob(renderer, *system, camera, geometry.particleCount);
        if (job == nullptr)
        {
            geometry.particleCount = 0;
            continue;
        }
        GeometryJobData record;
        record.handle = handle;
        record.output = &job->output;
        record.userData = job;
        record.vertexStride = kParticleVertexStride;
        record.vertexCount = 4 * geometry.particleCount;
        record.indexCount = 0;
        records.push_back(record);
        geometry.vertexOffset = uint32_t(offset);
        geometry.drawMatrix = job->params.simulationToWorld;
        offset += uint64_t(kParticleQuadBytes) * geometry.particleCount;
        largest = std::max(largest, geometry.particleCount);
        group.push_back(&renderer);
        s_JobCount.fetch_add(1, std::memory_order_relaxed);
    }
    s_VisibleRendererCount.fetch_add(uint64_t(count - reused), std::memory_order_relaxed);
    const bool nativeQuads = GetGraphicsCaps().hasNativeQuads;
    if (largest > 0 && !nativeQuads)
    {
        // The shared quad index list, written by a job of its own.
        void* memory = VEXEL_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(ParticleGeometryJob), 16);
        if (memory != nullptr)
        {
            ParticleGeometryJob* job = new (memory) ParticleGeometryJob();
            GeometryJobData record;
            record.handle = handle;
            record.output = &job->output;
            record.userData = job;
            record.vertexStride = 1;
            record.vertexCount = 0;
            record.indexCount = 6 * std::min(largest, kMaxParticlesPerDraw);
            records.push_back(record);
        }
    }
    DynamicVBOChunkHandle chunk;
    RunGroup(*device, handle, records, nativeQuads ? kPrimitiveQuads : kPrimitiveTriangles, chunk);
    for (ParticleSystemRenderer* renderer : group)
        renderer->GetGeometry().chunk = chunk;
    if (!records.empty())
        if (ParticleSystemManager* manager = GetParticleSystemManagerPtr())
            manager->SetGraphicsFence(device->InsertCPUFence());
}

void AppendQuadSubDraws(dynamic_array<DynamicVBODrawRange>& draws, uint32_t vertexOffset, uint32_t count)
{
    const bool indexed = !GetGraphicsCaps().hasNativeQuads;
    for (uint32_t drawn = 0; drawn < count;)
    {
        const uint32_t n = std::min(count - drawn, kMaxParticlesPerDraw);
        draws.push_back(DynamicVBODrawRange{kParticleVertexStride, vertexOffset + kParticleQuadBytes * drawn, 4 * n, 0, indexed ? 6 * n : 0});
        drawn += n;
    }
}

void ParticleSystemRenderer::RenderMultiple(const BatchDesc& batch, const ChannelAssigns& channels)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || batch.count <= 0)
        return;
    DynamicVBO& buffer = device->GetDynamicVBO();
    MeshVertexFormat* format = GetMeshVertexFormatManager().GetMeshVertexFormatForChannels(kParticleVertexChannels);
    VertexDeclaration* declaration = format != nullptr ? format->GetVertexDeclaration(*device, kParticleVertexChannels) : nullptr;
    // Quad vertices are in world space.
    device->SetWorldMatrixAndType(Matrix4x4f::identity, 0);
    dynamic_array<DynamicVBODrawRange> draws(kMemTempAlloc);
    draws.reserve(size_t(batch.count) * 2);
    dynamic_array<uint8_t> blockStream(kMemTempAlloc);
    // Renderers prepared by different calls (one reused, another rebuilt, one prepared alone)
    // hold their vertices in different chunks: one call per chunk, each drawing its own.
    const DynamicVBOChunkHandle* current = nullptr;
    const ShaderPropertySheet* properties = nullptr;
    auto flush = [&]() {
        if (current != nullptr && !draws.empty())
        {
            if (properties != nullptr)
                ApplyPropertyBlock(*device, *properties, true, blockStream);
            buffer.DrawChunkRanges(*current, channels, kParticleVertexChannels, declaration, draws.data(), uint32_t(draws.size()));
        }
        draws.clear();
    };
    for (int32_t i = 0; i < batch.count; ++i)
    {
        const ParticleSystemRenderer& renderer = *static_cast<const ParticleSystemRenderer*>(batch.items[i].renderer);
        const ParticleGeometryRecord& geometry = renderer.GetGeometry();
        if (renderer.GetRenderMode() == ParticleSystemRenderMode::Mesh || geometry.particleCount == 0 || !buffer.IsChunkValid(geometry.chunk))
            continue;
        if (current == nullptr || current->id != geometry.chunk.id || current->frame != geometry.chunk.frame ||
            !SamePropertyBlockValues(properties, renderer.m_CustomProperties))
        {
            flush();
            current = &geometry.chunk;
            properties = renderer.m_CustomProperties;
        }
        AppendQuadSubDraws(draws, geometry.vertexOffset, geometry.particleCount);
    }
    flush();
}

void ParticleSystemRenderer::Render(int32_t, const ChannelAssigns& channels)
{
    Camera* camera = GetCurrentRenderCamera();
    if (camera == nullptr)
        return;
    RenderNodeData node{this};
    GetEngineEventCallbacks().rendererTypeDraw[kRendererType].Invoke(&node, 1, camera);
    BatchItem item{};
    item.renderer = this;
    item.nodeIndex = -1;
    const BatchDesc batch{&item, 1, 0};
    RenderMultiple(batch, channels);
}
