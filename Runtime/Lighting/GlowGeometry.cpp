#include "Runtime/Lighting/GlowGeometry.h"
#include <algorithm>
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GeometryJobs.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"

namespace
{
    uint8_t PackChannel(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}

ColorRGBA32 PackColorRounded(const ColorRGBA& color)
{
    return ColorRGBA32(PackChannel(color.r), PackChannel(color.g), PackChannel(color.b), PackChannel(color.a));
}

ColorRGBA32 LinearizeColor32(ColorRGBA32 color)
{
    const ColorRGBA linear(GammaToLinearSpace(color.r / 255.0f), GammaToLinearSpace(color.g / 255.0f),
                           GammaToLinearSpace(color.b / 255.0f), 0.0f);
    ColorRGBA32 packed = PackColorRounded(linear);
    packed.a = color.a;
    return packed;
}

VertexDeclaration* GetGlowVertexDeclaration(GfxDevice& device)
{
    MeshVertexFormat* format = GetMeshVertexFormatManager().GetMeshVertexFormatForChannels(kGlowChannelMask);
    return format != nullptr ? format->GetVertexDeclaration(device, kGlowChannelMask) : nullptr;
}

bool RunGlowGeometryJobs(GfxDevice& device, GeometryJobFunc job, GeometryJobData* jobs, uint32_t count, int32_t topology,
                         DynamicVBOChunkHandle& chunk)
{
    if (count == 0)
        return false;
    const uint32_t handle = jobs[0].handle;
    if (JobSystemExists())
    {
        device.ScheduleDynamicVBOGeometryJobs(job, jobs, count, topology, &chunk);
        device.WaitGeometryJob(handle);
        return chunk.vertexData != nullptr;
    }
    device.WaitGeometryJob(handle);
    uint32_t vertices = 0;
    for (uint32_t i = 0; i < count; ++i)
        vertices += jobs[i].vertexCount;
    DynamicVBO& buffer = device.GetDynamicVBO();
    const bool mapped = buffer.GetChunk(kGlowVertexStride, vertices, 0, topology, chunk);
    uint32_t first = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        GeometryJobOutput& output = *jobs[i].output;
        output.vertexData = mapped ? static_cast<uint8_t*>(chunk.vertexData) + uint64_t(first) * kGlowVertexStride : nullptr;
        output.indexData = nullptr;
        output.vertexSizeOrCount = jobs[i].vertexCount;
        output.indexSizeOrCount = 0;
        first += jobs[i].vertexCount;
        // The job frees its batch whether or not anything was mapped.
        job(jobs[i].output);
    }
    if (mapped)
        buffer.ReleaseChunk(chunk, vertices, 0);
    return mapped;
}
