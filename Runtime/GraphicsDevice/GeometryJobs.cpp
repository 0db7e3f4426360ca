#include "Runtime/GraphicsDevice/GeometryJobs.h"
#include <cstring>
#include <numeric>
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"

GfxGeometryJobs::GfxGeometryJobs() : m_Entries(kMemGfxDevice), m_Handles(kMemDynamicArray) {}

GeometryJobEntry& GfxGeometryJobs::EntryFor(uint32_t handle)
{
    const size_t slot = HandleAllocator::GetIndex(handle);
    if (m_Entries.size() <= slot)
    {
        if (m_Entries.capacity() < 128)
            m_Entries.reserve(128);
        GeometryJobEntry empty;
        std::memset(static_cast<void*>(&empty), 0, sizeof(empty));
        m_Entries.resize_initialized(slot + 1, empty, true);
    }
    return m_Entries[slot];
}

void GfxGeometryJobs::Schedule(GfxDevice& device, GeometryJobFunc job, const GeometryJobData* jobs, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const GeometryJobData& data = jobs[i];
        GeometryJobEntry& entry = EntryFor(data.handle);
        GeometryJobOutput& output = *data.output;
        output = GeometryJobOutput{nullptr, nullptr, 0, 0};
        if (data.vertexBuffer != nullptr)
        {
            output.vertexData = device.BeginBufferWrite(data.vertexBuffer, data.vertexOffset, data.vertexSize);
            if (output.vertexData != nullptr)
            {
                entry.vertexBuffer = data.vertexBuffer;
                entry.vertexBytes = data.vertexSize;
                output.vertexSizeOrCount = data.vertexSize;
            }
        }
        if (data.indexBuffer != nullptr)
        {
            output.indexData = static_cast<uint16_t*>(device.BeginBufferWrite(data.indexBuffer, data.indexOffset, data.indexSize));
            if (output.indexData != nullptr)
            {
                entry.indexBuffer = data.indexBuffer;
                entry.indexBytes = data.indexSize;
                output.indexSizeOrCount = data.indexSize;
            }
        }
        ScheduleJob(entry.fence, reinterpret_cast<JobFunction>(job), data.output);
    }
}

void GfxGeometryJobs::ScheduleDynamicVBO(GfxDevice& device, GeometryJobFunc job, const GeometryJobData* jobs,
                                         uint32_t count, int32_t topology, DynamicVBOChunkHandle* chunk)
{
    if (count == 0 || chunk == nullptr)
        return;
    uint32_t commonStride = 1;
    for (uint32_t i = 0; i < count; ++i)
        if (jobs[i].vertexStride != 0)
            commonStride = std::lcm(commonStride, jobs[i].vertexStride);
    uint64_t offset = 0;
    uint32_t totalIndices = 0;
    dynamic_array<uint64_t> starts(kMemTempAlloc);
    starts.resize_uninitialized(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t stride = jobs[i].vertexStride != 0 ? jobs[i].vertexStride : 1;
        offset = (offset + stride - 1) / stride * stride;
        starts[i] = offset;
        offset += uint64_t(stride) * jobs[i].vertexCount;
        totalIndices += jobs[i].indexCount;
    }
    const uint32_t chunkVertices = uint32_t((offset + commonStride - 1) / commonStride);
    bool mapped = false;
    // A handle left from an earlier call must not stand for this group's geometry.
    *chunk = DynamicVBOChunkHandle();
    if (chunkVertices != 0 || totalIndices != 0)
        mapped = device.GetDynamicVBO().GetChunk(commonStride, chunkVertices, totalIndices, topology, *chunk);
    GeometryJobEntry& entry = EntryFor(jobs[0].handle);
    // One group per job id: a second one would take over the first one's fence and chunk.
    VEXEL_ASSERT(!entry.chunkOpen);
    if (mapped)
    {
        entry.chunkVertexCount = chunkVertices;
        entry.chunkIndexCount = totalIndices;
        entry.chunk = *chunk;
        entry.chunkOpen = true;
    }
    uint32_t indexStart = 0;
    dynamic_array<JobDescription> descriptions(kMemTempAlloc);
    for (uint32_t i = 0; i < count; ++i)
    {
        GeometryJobOutput& output = *jobs[i].output;
        output.vertexData = mapped && jobs[i].vertexCount != 0 ? static_cast<uint8_t*>(chunk->vertexData) + starts[i] : nullptr;
        output.indexData = mapped && jobs[i].indexCount != 0 ? chunk->indexData + indexStart : nullptr;
        output.vertexSizeOrCount = jobs[i].vertexCount;
        output.indexSizeOrCount = jobs[i].indexCount;
        indexStart += jobs[i].indexCount;
        descriptions.push_back(JobDescription{reinterpret_cast<JobFunction>(job), jobs[i].output});
    }
    ScheduleDifferentJobs(entry.fence, descriptions.data(), count);
}

void GfxGeometryJobs::Finish(GfxDevice& device, GeometryJobEntry& entry)
{
    if (entry.vertexBuffer != nullptr || entry.indexBuffer != nullptr)
    {
        SyncFence(entry.fence);
        if (entry.vertexBuffer != nullptr)
            device.EndBufferWrite(entry.vertexBuffer, entry.vertexBytes);
        if (entry.indexBuffer != nullptr)
            device.EndBufferWrite(entry.indexBuffer, entry.indexBytes);
        entry.vertexBuffer = entry.indexBuffer = nullptr;
        entry.vertexBytes = entry.indexBytes = 0;
    }
    else if (entry.chunkOpen)
    {
        SyncFence(entry.fence);
        if (device.GetDynamicVBO().IsChunkFromCurrentFrame(entry.chunk))
            device.GetDynamicVBO().ReleaseChunk(entry.chunk, entry.chunkVertexCount, entry.chunkIndexCount);
        entry.chunk = DynamicVBOChunkHandle();
        entry.chunkOpen = false;
        entry.chunkVertexCount = entry.chunkIndexCount = 0;
    }
    else if (entry.fence.HasGroup())
    {
        SyncFence(entry.fence);
    }
}

void GfxGeometryJobs::Wait(GfxDevice& device, uint32_t handle)
{
    if (!m_Handles.IsValid(handle))
        return;
    m_Handles.Free(handle);
    Finish(device, EntryFor(handle));
}

bool GfxGeometryJobs::ReleaseHandle(uint32_t handle)
{
    if (!m_Handles.IsValid(handle))
        return false;
    m_Handles.Free(handle);
    return true;
}

void GfxGeometryJobs::WaitIndex(GfxDevice& device, uint32_t index)
{
    // An index that no job used has nothing to finish (and must not grow the table).
    if (index < m_Entries.size())
        Finish(device, m_Entries[index]);
}

void GfxGeometryJobs::EndFrame(GfxDevice& device)
{
    for (GeometryJobEntry& entry : m_Entries)
        Finish(device, entry);
    m_Handles.FreeAll();
}
