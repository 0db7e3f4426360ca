#include "Runtime/Graphics/Renderers/StripGeometry.h"
#include <cmath>
#include <cstring>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/RenderCameras.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Graphics/Renderers/MeshBatching.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"

namespace
{
// The point through a column-major matrix, summed in the order the device's own code uses.
Vector3f TransformPoint(const Matrix4x4f& m, const Vector3f& p)
{
    const float* d = m.m_Data;
    return Vector3f(d[0] * p.x + d[4] * p.y + d[8] * p.z + d[12], d[1] * p.x + d[5] * p.y + d[9] * p.z + d[13],
                    d[2] * p.x + d[6] * p.y + d[10] * p.z + d[14]);
}

uint32_t PackWord(ColorRGBA32 c) { return uint32_t(c.r) | (uint32_t(c.g) << 8) | (uint32_t(c.b) << 16) | (uint32_t(c.a) << 24); }

uint8_t PackChannel(float c)
{
    if (!(c >= 0.0f))
        return 0;  // negative and NaN
    if (c > 1.0f)
        return 255;
    return uint8_t(c * 255.0f + 0.5f);
}

// Strips larger than this many vertex bytes would not fit a chunk's 32-bit offsets.
constexpr uint64_t kMaxStripBytes = 0x7FFFFFFFu;
}

ColorRGBA32 PackStripColor(float r, float g, float b, float a)
{
    return ColorRGBA32(PackChannel(r), PackChannel(g), PackChannel(b), PackChannel(a));
}

ColorRGBA32 EvaluatePackedColorKeys(const ColorRGBA32* keys, uint32_t position)
{
    VEXEL_ASSERT(position <= 262143u);
    if (position > 262143u)
        position = 262143u;
    const uint32_t i = position >> 16;
    const uint32_t f = (position >> 8) & 0xFFu;
    const uint32_t a = PackWord(keys[i]), b = PackWord(keys[i + 1]);
    const uint32_t low = ((a & 0x00FF00FFu) + ((((b & 0x00FF00FFu) - (a & 0x00FF00FFu)) * f) >> 8)) & 0x00FF00FFu;
    const uint32_t high = ((a & 0xFF00FF00u) + (((b >> 8) & 0x00FF00FFu) - ((a & 0xFF00FF00u) >> 8)) * f) & 0xFF00FF00u;
    return ColorRGBA32::FromPacked(low | high);
}

void BuildLineStrip(const LineParameters& parameters, const Vector3f* points, uint32_t count)
{
    VEXEL_ASSERT(count >= 2);
    if (count < 2 || parameters.output == nullptr)
        return;
    const Matrix4x4f& view = parameters.worldToCamera;
    const Matrix4x4f& toWorld = parameters.cameraToWorld;
    StripVertex* out = parameters.output;
    const float last = float(count - 1);
    Vector3f direction(0.0f, 0.0f, 0.0f);
    Vector3f next = TransformPoint(view, points[0]);
    for (uint32_t i = 0; i < count; ++i)
    {
        const float t = float(i) / last;
        const Vector3f q = next;
        if (i + 1 < count)
        {
            next = TransformPoint(view, points[i + 1]);
            direction = q - next;
        }
        // The side: the x and y of Q x D, perpendicular to the segment and to the line of sight.
        float sx = q.y * direction.z - q.z * direction.y;
        float sy = q.z * direction.x - q.x * direction.z;
        const float lengthSquared = sx * sx + sy * sy;
        if (lengthSquared != 0.0f)
        {
            const float length = std::sqrt(lengthSquared);
            sx /= length;
            sy /= length;
        }
        const float half = ((1.0f - t) * parameters.startWidth + t * parameters.endWidth) * 0.5f;
        const Vector3f offset(half * sx, half * sy, 0.0f);

        ColorRGBA32 color;
        if (parameters.useColorKeys)
            color = EvaluatePackedColorKeys(parameters.colorKeys, uint32_t(t * 262143.0f));
        else
        {
            const ColorRGBA32 s = parameters.startColor, e = parameters.endColor;
            const float u = 1.0f - t;
            color = PackStripColor(u * (float(s.r) / 255.0f) + t * (float(e.r) / 255.0f), u * (float(s.g) / 255.0f) + t * (float(e.g) / 255.0f),
                                   u * (float(s.b) / 255.0f) + t * (float(e.b) / 255.0f), u * (float(s.a) / 255.0f) + t * (float(e.a) / 255.0f));
        }
        out[2 * i] = StripVertex{TransformPoint(toWorld, q - offset), color, Vector2f(t, 1.0f)};
        out[2 * i + 1] = StripVertex{TransformPoint(toWorld, q + offset), color, Vector2f(t, 0.0f)};
    }
}

StripCamera StripCamera::FromCamera(const Camera& camera)
{
    StripCamera result;
    const RenderCameraFunctions* cameras = GetRenderCameraFunctions();
    VEXEL_ASSERT(cameras != nullptr);
    if (cameras == nullptr)
        return result;
    result.worldToCamera = cameras->getWorldToCameraMatrix(camera);
    result.worldToClip = cameras->getWorldToClipMatrix(camera);
    result.cameraToWorld = cameras->getCameraToWorldMatrix(camera);
    result.cullingMask = cameras->getCullingMask(camera);
    return result;
}

bool StripGeometryCache::IsCurrentFor(const DynamicVBO& buffer, const StripCamera& camera) const
{
    // A handle never opened has id 0; a handle of another frame no longer names its chunk.
    return chunk.id != 0 && buffer.IsChunkFromCurrentFrame(chunk) && cullingMask == camera.cullingMask &&
           std::memcmp(worldToClip.m_Data, camera.worldToClip.m_Data, sizeof(worldToClip.m_Data)) == 0;
}

const DynamicVBO* GetCurrentDynamicVBO()
{
    GfxDevice* device = GetGfxDevice();
    return device != nullptr ? &device->GetDynamicVBO() : nullptr;
}

void* AllocateStripJobData(size_t bytes)
{
    VEXEL_ASSERT(bytes >= sizeof(StripJobHeader));
    void* data = VEXEL_MALLOC_ALIGNED(kMemTempJobAlloc, bytes, 16);
    if (data != nullptr)
        std::memset(data, 0, sizeof(StripJobHeader));
    return data;
}

void FreeStripJobData(void* data) { VEXEL_FREE(kMemTempJobAlloc, data); }

void ScheduleStripBuilds(StripBuild* builds, uint32_t count, const StripCamera& camera, GeometryJobFunc job)
{
    if (count == 0)
        return;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
    {
        for (uint32_t i = 0; i < count; ++i)
            FreeStripJobData(builds[i].jobData);
        return;
    }
    const uint32_t handle = device->GetGeometryJobs().AllocateHandle();
    dynamic_array<GeometryJobData> records(kMemTempAlloc);
    records.reserve(count);
    dynamic_array<StripGeometryCache*> scheduled(kMemTempAlloc);
    scheduled.reserve(count);
    uint64_t offset = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        StripBuild& build = builds[i];
        const uint64_t bytes = uint64_t(2) * kStripVertexStride * build.stripPoints;
        if (build.jobData == nullptr || build.stripPoints < 2 || offset + bytes > kMaxStripBytes)
        {
            FreeStripJobData(build.jobData);
            continue;
        }
        GeometryJobData record;
        record.handle = handle;
        record.output = &static_cast<StripJobHeader*>(build.jobData)->output;
        record.userData = build.jobData;
        record.vertexStride = kStripVertexStride;
        record.vertexCount = 2 * build.stripPoints;
        record.indexCount = 0;
        records.push_back(record);
        build.cache->firstVertexOffset = uint32_t(offset);
        build.cache->worldToClip = camera.worldToClip;
        build.cache->cullingMask = camera.cullingMask;
        scheduled.push_back(build.cache);
        offset += bytes;
    }
    if (records.empty())
    {
        device->WaitGeometryJob(handle);
        return;
    }
    DynamicVBOChunkHandle chunk;
    if (JobSystemExists())
    {
        device->ScheduleDynamicVBOGeometryJobs(job, records.data(), uint32_t(records.size()), kPrimitiveTriangleStrip, &chunk);
        // The strips are complete (and the chunk closed) before anything draws them.
        device->WaitGeometryJob(handle);
    }
    else
    {
        // Without a job system (tools, tests) the same strips are built here, into one chunk.
        device->WaitGeometryJob(handle);
        const uint32_t vertices = uint32_t(offset / kStripVertexStride);
        DynamicVBO& buffer = device->GetDynamicVBO();
        const bool mapped = buffer.GetChunk(kStripVertexStride, vertices, 0, kPrimitiveTriangleStrip, chunk);
        for (size_t i = 0; i < records.size(); ++i)
        {
            GeometryJobOutput& output = *records[i].output;
            output.vertexData = mapped ? static_cast<uint8_t*>(chunk.vertexData) + scheduled[i]->firstVertexOffset : nullptr;
            output.indexData = nullptr;
            output.vertexSizeOrCount = records[i].vertexCount;
            output.indexSizeOrCount = 0;
            job(records[i].userData);
        }
        if (mapped)
            buffer.ReleaseChunk(chunk, vertices, 0);
    }
    for (StripGeometryCache* cache : scheduled)
        cache->chunk = chunk;
}

void PrepareStripForCurrentCamera(BaseRenderer& renderer)
{
    Camera* camera = GetCurrentRenderCamera();
    if (camera == nullptr)
        return;
    RenderNodeData data{&renderer};
    GetEngineEventCallbacks().rendererTypeDraw[renderer.GetRendererType() % kRendererTypeCount].Invoke(&data, 1, camera);
}

void DrawStripRanges(const StripRange* strips, uint32_t count, const ChannelAssigns& channels)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || count == 0)
        return;
    MeshVertexFormat* format = GetMeshVertexFormatManager().GetMeshVertexFormatForChannels(kStripVertexChannels);
    VertexDeclaration* declaration = format != nullptr ? format->GetVertexDeclaration(*device, kStripVertexChannels) : nullptr;
    device->SetWorldMatrixAndType(Matrix4x4f::identity, 0);
    DynamicVBO& buffer = device->GetDynamicVBO();
    dynamic_array<DynamicVBODrawRange> ranges(kMemTempAlloc);
    ranges.reserve(count);
    dynamic_array<uint8_t> blockStream(kMemTempAlloc);
    // Strips built by different preparations live in different chunks: one draw per chunk, so that
    // no range is read from a chunk that does not hold it. A draw sets one property block, so a
    // strip whose block holds other values starts a draw of its own.
    const DynamicVBOChunkHandle* current = nullptr;
    const ShaderPropertySheet* properties = nullptr;
    auto flush = [&]() {
        if (current != nullptr && !ranges.empty())
        {
            if (properties != nullptr)
                ApplyPropertyBlock(*device, *properties, true, blockStream);
            buffer.DrawChunkRanges(*current, channels, kStripVertexChannels, declaration, ranges.data(), uint32_t(ranges.size()));
        }
        ranges.clear();
    };
    for (uint32_t i = 0; i < count; ++i)
    {
        const StripGeometryCache& cache = *strips[i].cache;
        if (strips[i].drawVertices == 0 || cache.chunk.id == 0 || !buffer.IsChunkFromCurrentFrame(cache.chunk))
            continue;
        if (current == nullptr || current->id != cache.chunk.id || current->frame != cache.chunk.frame ||
            !SamePropertyBlockValues(properties, strips[i].properties))
        {
            flush();
            current = &cache.chunk;
            properties = strips[i].properties;
        }
        ranges.push_back(DynamicVBODrawRange{kStripVertexStride, cache.firstVertexOffset, strips[i].drawVertices, 0, 0});
    }
    flush();
}
