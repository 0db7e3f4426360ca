// The client's buffers, vertex declarations and draws, geometry jobs, dynamic batching, GPU
// skinning, plug-in events and compute.
#include <algorithm>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedDynamicVBO.h"

// Buffers -------------------------------------------------------------------------------------------

IndexBuffer* GfxDeviceClient::CreateIndexBuffer()
{
    ThreadedIndexBuffer* proxy = VEXEL_NEW(ThreadedIndexBuffer, kGfxClientProxyLabel);
    if (proxy == nullptr)
        return nullptr;
    RegisterBuffer(proxy);
    if (S())
    {
        MarkNotReplayable();
        RecordCommand<GfxBuffer*>(kGfxCommand_CreateIndexBuffer, proxy);
        SubmitCommands();
    }
    else if (m_Real != nullptr)
        proxy->state.real = m_Real->CreateIndexBuffer();
    return proxy;
}

VertexBuffer* GfxDeviceClient::CreateVertexBuffer()
{
    ThreadedVertexBuffer* proxy = VEXEL_NEW(ThreadedVertexBuffer, kGfxClientProxyLabel);
    if (proxy == nullptr)
        return nullptr;
    RegisterBuffer(proxy);
    if (S())
    {
        MarkNotReplayable();
        RecordCommand<GfxBuffer*>(kGfxCommand_CreateVertexBuffer, proxy);
        SubmitCommands();
    }
    else if (m_Real != nullptr)
        proxy->state.real = m_Real->CreateVertexBuffer();
    return proxy;
}

void GfxDeviceClient::UpdateBuffer(GfxBuffer* buffer, int32_t usage, int32_t mode, size_t size, const void* data,
                                   uint32_t flags)
{
    if (buffer == nullptr)
        return;
    ThreadedBufferState& state = ThreadedBufferStateOf(buffer);
    state.usage = usage;
    state.mode = mode;
    state.size = size;
    if (!S())
    {
        if (m_Real != nullptr)
            m_Real->UpdateBuffer(state.real, usage, mode, size, data, flags);
        return;
    }
    BeginCommand(kGfxCommand_UpdateBuffer);
    GfxCmdUpdateBuffer* r = Record<GfxCmdUpdateBuffer>();
    *r = GfxCmdUpdateBuffer{buffer, usage, mode, uint64_t(size), flags, data != nullptr ? 1u : 0u};
    if (data != nullptr)
        WriteBufferData(data, size, (flags & kGfxUpdateBufferByReference) != 0);
}

void* GfxDeviceClient::BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size)
{
    if (buffer == nullptr)
        return nullptr;
    ThreadedBufferState& state = ThreadedBufferStateOf(buffer);
    if (!S())
        return m_Real != nullptr ? m_Real->BeginBufferWrite(state.real, offset, size) : nullptr;
    if (offset == 0 && size == 0)
        size = state.size;
    if (state.pendingData != nullptr)
        VEXEL_FREE(kGfxClientProxyLabel, state.pendingData);
    // A private block: the caller writes without waiting for the render thread.
    state.pendingData = VEXEL_MALLOC_ALIGNED(kGfxClientProxyLabel, size != 0 ? size : 1, 32);
    state.pendingOffset = offset;
    state.pendingSize = state.pendingData != nullptr ? size : 0;
    return state.pendingData;
}

void GfxDeviceClient::EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten)
{
    if (buffer == nullptr)
        return;
    ThreadedBufferState& state = ThreadedBufferStateOf(buffer);
    if (!S())
    {
        if (m_Real != nullptr)
            m_Real->EndBufferWrite(state.real, bytesWritten);
        return;
    }
    if (bytesWritten > state.pendingSize)
    {
        ErrorString("EndBufferWrite: more bytes written than BeginBufferWrite gave");
        bytesWritten = state.pendingSize;
    }
    if (bytesWritten != 0 && state.pendingData != nullptr)
    {
        BeginCommand(kGfxCommand_EndBufferWrite);
        *Record<GfxCmdEndBufferWrite>() = GfxCmdEndBufferWrite{buffer, uint64_t(state.pendingOffset), uint64_t(bytesWritten)};
        WriteBufferData(state.pendingData, bytesWritten, false);
    }
    if (state.pendingData != nullptr)
        VEXEL_FREE(kGfxClientProxyLabel, state.pendingData);
    state.pendingData = nullptr;
    state.pendingOffset = state.pendingSize = 0;
}

void GfxDeviceClient::DeleteBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    UnregisterBuffer(buffer);
    if (S())
    {
        // The render thread frees the proxy: a second replay would free it again.
        MarkNotReplayable();
        RecordCommand(kGfxCommand_DeleteBuffer, buffer);
        SubmitCommands();
        return;
    }
    if (GfxBuffer* real = ThreadedBufferStateOf(buffer).real; real != nullptr && m_Real != nullptr)
        m_Real->DeleteBuffer(real);
    FreeThreadedBuffer(buffer);
}

void GfxDeviceClient::SetBufferName(GfxBuffer* buffer, const char* name)
{
    MarkNotReplayable();
    if (!S())
    {
        if (m_Real != nullptr)
            m_Real->SetBufferName(RealBufferOf(buffer), name);
        return;
    }
    if (name == nullptr)
        name = "";
    BeginCommand(kGfxCommand_SetBufferName);
    *Record<GfxCmdObjectName>() = GfxCmdObjectName{buffer, uint32_t(std::strlen(name) + 1), 0};
    WriteName(name);
}

VertexDeclaration* GfxDeviceClient::GetVertexDeclaration(const VertexChannelLayout& layout)
{
    ThreadedVertexDeclaration* proxy = m_VertexDeclarations.FindOrCreate(layout);
    if (proxy == nullptr || proxy->resolved)
        return proxy;
    if (T())
    {
        RecordCommand<ThreadedVertexDeclaration*>(kGfxCommand_GetVertexDeclaration, proxy);
        RecordValue(layout);
        SubmitCommands();
    }
    else if (m_Real != nullptr)
        proxy->real = m_Real->GetVertexDeclaration(layout);
    proxy->resolved = true;
    return proxy;
}

void GfxDeviceClient::DrawBuffers(IndexBuffer* indices, const VertexStream* streams, int32_t streamCount,
                                  const DrawRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                                  const ChannelAssigns& channels)
{
    if (streamCount < 0 || rangeCount < 0 || uint32_t(streamCount) > kGfxMaxDrawStreams ||
        (streamCount != 0 && streams == nullptr) || (rangeCount != 0 && ranges == nullptr))
    {
        ErrorString(FormatString("DrawBuffers: %d vertex streams and %d ranges cannot be drawn", streamCount, rangeCount).c_str());
        return;
    }
    if (!T())
    {
        if (m_Real == nullptr)
            return;
        VertexStream real[kGfxMaxDrawStreams];
        for (int32_t i = 0; i < streamCount; ++i)
            real[i] = VertexStream{RealBufferOf(streams[i].buffer), streams[i].stride};
        m_Real->DrawBuffers(RealBufferOf(indices), real, streamCount, ranges, rangeCount, RealDeclarationOf(declaration),
                            channels);
        return;
    }
    BeginCommand(kGfxCommand_DrawBuffers);
    GfxCmdDrawBuffers* r = Record<GfxCmdDrawBuffers>();
    r->indices = indices;
    r->streamCount = uint32_t(streamCount);
    r->rangeCount = uint32_t(rangeCount);
    r->declaration = declaration;
    r->channels = channels;
    r->padding = 0;
    if (streamCount != 0)
        std::memcpy(static_cast<void*>(WriteCommandArray<VertexStream>(*m_CurrentStream, uint32_t(streamCount))), streams,
                    sizeof(VertexStream) * size_t(streamCount));
    if (rangeCount != 0)
        std::memcpy(WriteCommandArray<DrawRange>(*m_CurrentStream, uint32_t(rangeCount)), ranges,
                    sizeof(DrawRange) * size_t(rangeCount));
    SubmitCommands();
}

// Geometry jobs and batching ----------------------------------------------------------------------

GeometryJobData* GfxDeviceClient::TranslateJobs(const GeometryJobData* jobs, uint32_t count,
                                                dynamic_array<GeometryJobData>& out) const
{
    out.assign(jobs, jobs + count);
    for (GeometryJobData& job : out)
    {
        job.vertexBuffer = RealBufferOf(job.vertexBuffer);
        job.indexBuffer = RealBufferOf(job.indexBuffer);
    }
    return out.data();
}

void GfxDeviceClient::ScheduleGeometryJobs(GeometryJobFunc job, const GeometryJobData* jobs, uint32_t count)
{
    if (count != 0 && jobs == nullptr)
        return;
    if (!T())
    {
        dynamic_array<GeometryJobData> real(kMemTempAlloc);
        if (m_Real != nullptr)
            m_Real->ScheduleGeometryJobs(job, TranslateJobs(jobs, count, real), count);
        return;
    }
    RecordCommand(kGfxCommand_ScheduleGeometryJobs, job);
    RecordValue<uint32_t>(count);
    if (count != 0)
        std::memcpy(static_cast<void*>(WriteCommandArray<GeometryJobData>(*m_CurrentStream, count)), jobs,
                    sizeof(GeometryJobData) * count);
    SubmitCommands();
}

void GfxDeviceClient::ScheduleDynamicVBOGeometryJobs(GeometryJobFunc job, const GeometryJobData* jobs, uint32_t count,
                                                     int32_t topology, DynamicVBOChunkHandle* chunk)
{
    if ((count != 0 && jobs == nullptr) || chunk == nullptr)
        return;
    if (!T())
    {
        dynamic_array<GeometryJobData> real(kMemTempAlloc);
        if (m_Real != nullptr)
            m_Real->ScheduleDynamicVBOGeometryJobs(job, TranslateJobs(jobs, count, real), count, topology, chunk);
        return;
    }
    // The chunk is named on this side; the render thread reserves the real one.
    *chunk = static_cast<ThreadedDynamicVBO&>(GetDynamicVBO()).NewChunkHandle();
    RecordCommand(kGfxCommand_ScheduleDynamicVBOGeometryJobs, job);
    RecordValue<uint32_t>(count);
    if (count != 0)
        std::memcpy(static_cast<void*>(WriteCommandArray<GeometryJobData>(*m_CurrentStream, count)), jobs,
                    sizeof(GeometryJobData) * count);
    RecordValue<int32_t>(topology);
    RecordValue(*chunk);
    SubmitCommands();
}

void GfxDeviceClient::WaitGeometryJob(uint32_t handle)
{
    if (!m_GeometryJobs.ReleaseHandle(handle))
        return;
    const uint32_t index = handle & HandleAllocator::kIndexMask;
    if (T())
        RecordCommand<uint32_t>(kGfxCommand_WaitGeometryJob, index);
    else if (m_Real != nullptr)
        m_Real->GetGeometryJobs().WaitIndex(*m_Real, index);
}

void GfxDeviceClient::EndGeometryJobFrame()
{
    m_GeometryJobs.ReleaseAllHandles();
    if (T())
    {
        RecordCommand(kGfxCommand_EndGeometryJobFrame);
        SubmitCommands();
    }
    else if (m_Real != nullptr)
        m_Real->EndGeometryJobFrame();
}

void GfxDeviceClient::AddBatchStats(int32_t primitives, int32_t vertices, int32_t drawCalls)
{
    if (T())
        RecordCommand(kGfxCommand_AddBatchStats, GfxCmdStatsTriple{primitives, vertices, drawCalls});
    else if (m_Real != nullptr)
        m_Real->AddBatchStats(primitives, vertices, drawCalls);
}

void GfxDeviceClient::BeginDynamicBatching(const ChannelAssigns& channels, uint32_t sourceChannels, uint32_t stride,
                                           VertexDeclaration* declaration, uint32_t maxVertices, uint32_t maxIndices,
                                           int32_t topology)
{
    if (!T())
    {
        if (m_Real != nullptr)
            m_Real->BeginDynamicBatching(channels, sourceChannels, stride, RealDeclarationOf(declaration), maxVertices,
                                         maxIndices, topology);
        return;
    }
    BeginCommand(kGfxCommand_BeginDynamicBatching);
    GfxCmdBeginDynamicBatching* r = Record<GfxCmdBeginDynamicBatching>();
    r->channels = channels;
    r->sourceChannels = sourceChannels;
    r->stride = stride;
    r->padding0 = r->padding1 = 0;
    r->declaration = declaration;
    r->maxVertices = maxVertices;
    r->maxIndices = maxIndices;
    r->topology = topology;
}

void GfxDeviceClient::DynamicBatchMesh(const Matrix4x4f& matrix, const BatchVertexData& vertices, uint32_t firstVertex,
                                       uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                                       int32_t transformType)
{
    if (!T())
    {
        if (m_Real != nullptr)
            m_Real->DynamicBatchMesh(matrix, vertices, firstVertex, vertexCount, indices, indexCount, transformType);
        return;
    }
    BeginCommand(kGfxCommand_DynamicBatchMesh);
    GfxCmdDynamicBatchMesh* r = Record<GfxCmdDynamicBatchMesh>();
    r->matrix = matrix;
    r->vertices = vertices;
    r->firstVertex = firstVertex;
    r->vertexCount = vertexCount;
    r->indices = indices;
    r->indexCount = indexCount;
    r->transformType = transformType;
    SubmitCommands();
}

void GfxDeviceClient::EndDynamicBatching(int32_t transformType)
{
    if (T())
    {
        RecordCommand<int32_t>(kGfxCommand_EndDynamicBatching, transformType);
        SubmitCommands();
    }
    else if (m_Real != nullptr)
        m_Real->EndDynamicBatching(transformType);
}

void GfxDeviceClient::AddDrawStats(int32_t primitives, int32_t vertices, int32_t drawCalls)
{
    if (T())
        RecordCommand(kGfxCommand_AddDrawStats, GfxCmdStatsTriple{primitives, vertices, drawCalls});
    else if (m_Real != nullptr)
        m_Real->AddDrawStats(primitives, vertices, drawCalls);
}

void GfxDeviceClient::IncrementStatCounter()
{
    if (T())
        RecordCommand(kGfxCommand_IncrementStatCounter);
    else if (m_Real != nullptr)
        m_Real->IncrementStatCounter();
}

void GfxDeviceClient::ReleaseSharedMeshData(GfxSharedData* data)
{
    if (T())
        RecordCommand(kGfxCommand_ReleaseSharedMeshData, data);
    else if (m_Real != nullptr)
        m_Real->ReleaseSharedMeshData(data);
}

void GfxDeviceClient::ReleaseSharedTextureData(GfxSharedData* data)
{
    if (T())
        RecordCommand(kGfxCommand_ReleaseSharedTextureData, data);
    else if (m_Real != nullptr)
        m_Real->ReleaseSharedTextureData(data);
}

void GfxDeviceClient::ReleaseSharedRenderData(GfxSharedData* data)
{
    if (T())
        RecordCommand(kGfxCommand_ReleaseSharedRenderData, data);
    else if (m_Real != nullptr)
        m_Real->ReleaseSharedRenderData(data);
}

// GPU skinning ----------------------------------------------------------------------------------------

GPUSkinPoseBuffer* GfxDeviceClient::CreateGPUSkinPoseBuffer()
{
    ThreadedGPUSkinPoseBuffer* proxy = VEXEL_NEW(ThreadedGPUSkinPoseBuffer, kGfxClientProxyLabel);
    if (proxy == nullptr)
        return nullptr;
    if (T())
    {
        MarkNotReplayable();
        RecordCommand(kGfxCommand_CreateGPUSkinPoseBuffer, proxy);
        SubmitCommands();
    }
    else if (m_Real != nullptr)
        proxy->real = m_Real->CreateGPUSkinPoseBuffer();
    return proxy;
}

void GfxDeviceClient::DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    ThreadedGPUSkinPoseBuffer* proxy = static_cast<ThreadedGPUSkinPoseBuffer*>(buffer);
    if (T())
    {
        MarkNotReplayable();
        RecordCommand(kGfxCommand_DeleteGPUSkinPoseBuffer, proxy);
        SubmitCommands();
        return;
    }
    if (proxy->real != nullptr && m_Real != nullptr)
        m_Real->DeleteGPUSkinPoseBuffer(proxy->real);
    VEXEL_DELETE(proxy, kGfxClientProxyLabel);
}

void GfxDeviceClient::UpdateSkinPoseBuffer(GPUSkinPoseBuffer* buffer, const Matrix4x4f* bones, int32_t boneCount)
{
    if (buffer == nullptr || (bones == nullptr && boneCount > 0))
        return;
    ThreadedGPUSkinPoseBuffer* proxy = static_cast<ThreadedGPUSkinPoseBuffer*>(buffer);
    proxy->boneCount = boneCount;
    if (!T())
    {
        if (m_Real != nullptr)
            m_Real->UpdateSkinPoseBuffer(proxy->real, bones, boneCount);
        return;
    }
    RecordCommand(kGfxCommand_UpdateSkinPoseBuffer, proxy);
    RecordValue<int32_t>(boneCount);
    WriteBufferData(bones, boneCount > 0 ? size_t(boneCount) * sizeof(Matrix4x4f) : 0, false);
    SubmitCommands();
}

void GfxDeviceClient::SkinOnGPU(const VertexStream& source, VertexBuffer* skinStream, GPUSkinPoseBuffer* pose,
                                VertexBuffer* destination, int32_t vertexCount, int32_t bonesPerVertex,
                                uint32_t channelMask, bool flush)
{
    if (!T())
    {
        if (m_Real != nullptr)
            m_Real->SkinOnGPU(VertexStream{RealBufferOf(source.buffer), source.stride}, RealBufferOf(skinStream),
                              RealPoseBufferOf(pose), RealBufferOf(destination), vertexCount, bonesPerVertex,
                              channelMask, flush);
        return;
    }
    BeginCommand(kGfxCommand_SkinOnGPU);
    GfxCmdSkinOnGPU* r = Record<GfxCmdSkinOnGPU>();
    *r = GfxCmdSkinOnGPU{source, skinStream, pose, destination, vertexCount, bonesPerVertex, channelMask,
                         uint8_t(flush ? 1 : 0), {0, 0, 0}};
    SubmitCommands();
}

// Plug-in events ----------------------------------------------------------------------------------

void GfxDeviceClient::InvokePluginEvent(int32_t eventId)
{
    if (S())
        RecordCommand<int32_t>(kGfxCommand_InvokePluginEvent, eventId);
    else if (m_Real != nullptr)
        m_Real->InvokePluginEvent(eventId);
}

void GfxDeviceClient::InvokePluginCallback(GfxPluginCallback callback, int32_t eventId)
{
    if (S())
    {
        RecordCommand(kGfxCommand_InvokePluginCallback, callback);
        RecordValue<int32_t>(eventId);
    }
    else if (m_Real != nullptr)
        m_Real->InvokePluginCallback(callback, eventId);
}

// Compute -------------------------------------------------------------------------------------------

void GfxDeviceClient::SetComputeBufferData(ComputeBufferID id, const void* data, size_t size)
{
    MarkNotReplayable();
    if (!S())
    {
        if (m_Real != nullptr)
            m_Real->SetComputeBufferData(id, data, size);
        return;
    }
    if (data == nullptr)
        size = 0;
    RecordCommand<ComputeBufferID>(kGfxCommand_SetComputeBufferData, id);
    RecordValue<uint64_t>(size);
    m_CurrentStream->WriteStreamingData(data, uint32_t(size), kGfxStreamingAlignment, kGfxStreamingChunkSize);
}

void GfxDeviceClient::GetComputeBufferData(ComputeBufferID id, void* destination, size_t size)
{
    if (!T())
    {
        if (m_Real != nullptr)
            m_Real->GetComputeBufferData(id, destination, size);
        return;
    }
    const bool switched = BeginResultCommand(kGfxCommand_GetComputeBufferData);
    RecordValue<ComputeBufferID>(id);
    RecordValue<uint64_t>(size);
    RecordValue<void*>(destination);
    EndResultCommand(switched);
}

void GfxDeviceClient::CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination, uint32_t destinationOffset)
{
    if (S())
    {
        RecordCommand<ComputeBufferID>(kGfxCommand_CopyComputeBufferCount, source);
        RecordValue<ComputeBufferID>(destination);
        RecordValue<uint32_t>(destinationOffset);
    }
    else if (m_Real != nullptr)
        m_Real->CopyComputeBufferCount(source, destination, destinationOffset);
}

void GfxDeviceClient::SetRandomWriteTargetTexture(int32_t index, TextureHandle texture)
{
    m_RandomWriteTargets = true;
    if (S())
    {
        RecordCommand<int32_t>(kGfxCommand_SetRandomWriteTargetTexture, index);
        RecordValue<TextureHandle>(texture);
    }
    else if (m_Real != nullptr)
        m_Real->SetRandomWriteTargetTexture(index, texture);
}

void GfxDeviceClient::SetRandomWriteTargetBuffer(int32_t index, ComputeBufferID buffer)
{
    m_RandomWriteTargets = true;
    if (S())
    {
        RecordCommand<int32_t>(kGfxCommand_SetRandomWriteTargetBuffer, index);
        RecordValue<ComputeBufferID>(buffer);
    }
    else if (m_Real != nullptr)
        m_Real->SetRandomWriteTargetBuffer(index, buffer);
}

void GfxDeviceClient::ClearRandomWriteTargets()
{
    m_RandomWriteTargets = false;
    if (S())
        RecordCommand(kGfxCommand_ClearRandomWriteTargets);
    else if (m_Real != nullptr)
        m_Real->ClearRandomWriteTargets();
}

ComputeProgramHandle GfxDeviceClient::CreateComputeProgram(const uint8_t* source, size_t length)
{
    ComputeProgramCell* cell = VEXEL_NEW(ComputeProgramCell, kGfxClientProxyLabel);
    if (cell == nullptr)
        return nullptr;
    MarkNotReplayable();
    if (!S())
    {
        if (m_Real != nullptr)
            cell->real = m_Real->CreateComputeProgram(source, length);
        return cell;
    }
    if (source == nullptr)
        length = 0;
    RecordCommand(kGfxCommand_CreateComputeProgram, cell);
    RecordValue<uint64_t>(length);
    m_CurrentStream->WriteStreamingData(source, uint32_t(length), kGfxStreamingAlignment, kGfxStreamingChunkSize);
    return cell;
}

void GfxDeviceClient::DestroyComputeProgram(ComputeProgramHandle& program)
{
    ComputeProgramCell* cell = static_cast<ComputeProgramCell*>(program);
    if (cell == nullptr)
        return;
    program = nullptr;
    if (S())
    {
        MarkNotReplayable();
        RecordCommand(kGfxCommand_DestroyComputeProgram, cell);
        return;
    }
    if (m_Real != nullptr)
        m_Real->DestroyComputeProgram(cell->real);
    VEXEL_DELETE(cell, kGfxClientProxyLabel);
}

void GfxDeviceClient::ResolveComputeProgramResources(ComputeProgramHandle program, void* kernel,
                                                     void* constantBufferLayouts, void* globalValues, bool flags)
{
    ComputeProgramCell* cell = static_cast<ComputeProgramCell*>(program);
    if (cell == nullptr)
        return;
    if (!T())
    {
        if (m_Real != nullptr)
            m_Real->ResolveComputeProgramResources(cell->real, kernel, constantBufferLayouts, globalValues, flags);
        return;
    }
    const bool switched = BeginResultCommand(kGfxCommand_ResolveComputeProgramResources);
    *Record<GfxCmdResolveComputeResources>() =
        GfxCmdResolveComputeResources{cell, kernel, constantBufferLayouts, globalValues, uint8_t(flags ? 1 : 0), {}};
    EndResultCommand(switched);
}

ComputeConstantBufferCell* GfxDeviceClient::FindConstantBufferCell(ComputeBufferID id) const
{
    auto found = m_ConstantBufferCells.find(id);
    return found != m_ConstantBufferCells.end() ? found->second : nullptr;
}

void GfxDeviceClient::CreateComputeConstantBuffers(int32_t count, const uint32_t* sizes, ComputeBufferID* outIds)
{
    if (count < 0 || (count > 0 && (sizes == nullptr || outIds == nullptr)))
        return;
    if (count > int32_t(kGfxMaxComputeListEntries))
    {
        ErrorString(FormatString("CreateComputeConstantBuffers: %d buffers, at most 16 per call", count).c_str());
        return;
    }
    ComputeConstantBufferCell* cells[kGfxMaxComputeListEntries] = {};
    for (int32_t i = 0; i < count; ++i)
    {
        cells[i] = VEXEL_NEW(ComputeConstantBufferCell, kGfxClientProxyLabel);
        cells[i]->size = sizes[i];
        // Callers hold the client's ids; each names its cell.
        outIds[i] = CreateComputeBufferID();
        m_ConstantBufferCells[outIds[i]] = cells[i];
    }
    if (S())
    {
        MarkNotReplayable();
        RecordCommand<uint32_t>(kGfxCommand_CreateComputeConstantBuffers, uint32_t(count));
        for (int32_t i = 0; i < count; ++i)
            RecordValue<ComputeConstantBufferCell*>(cells[i]);
        return;
    }
    if (m_Real == nullptr || count == 0)
        return;
    ComputeBufferID real[kGfxMaxComputeListEntries] = {};
    m_Real->CreateComputeConstantBuffers(count, sizes, real);
    for (int32_t i = 0; i < count; ++i)
        cells[i]->real = real[i];
}

void GfxDeviceClient::DestroyComputeConstantBuffers(int32_t count, ComputeBufferID* ids)
{
    if (count <= 0 || ids == nullptr)
        return;
    if (count > int32_t(kGfxMaxComputeListEntries))
    {
        ErrorString(FormatString("DestroyComputeConstantBuffers: %d buffers, at most 16 per call", count).c_str());
        return;
    }
    ComputeConstantBufferCell* cells[kGfxMaxComputeListEntries] = {};
    for (int32_t i = 0; i < count; ++i)
    {
        cells[i] = FindConstantBufferCell(ids[i]);
        m_ConstantBufferCells.erase(ids[i]);
        ids[i] = 0;
    }
    if (S())
    {
        MarkNotReplayable();
        RecordCommand<uint32_t>(kGfxCommand_DestroyComputeConstantBuffers, uint32_t(count));
        for (int32_t i = 0; i < count; ++i)
            RecordValue<ComputeConstantBufferCell*>(cells[i]);
        return;
    }
    ComputeBufferID real[kGfxMaxComputeListEntries] = {};
    for (int32_t i = 0; i < count; ++i)
        if (cells[i] != nullptr)
        {
            real[i] = ComputeBufferID(cells[i]->real);
            VEXEL_DELETE(cells[i], kGfxClientProxyLabel);
        }
    if (m_Real != nullptr)
        m_Real->DestroyComputeConstantBuffers(count, real);
}

void GfxDeviceClient::CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, uint32_t flags)
{
    if (S())
    {
        RecordCommand<ComputeBufferID>(kGfxCommand_CreateComputeBuffer, id);
        RecordValue<uint64_t>(count);
        RecordValue<uint64_t>(stride);
        RecordValue<uint32_t>(flags);
    }
    else if (m_Real != nullptr)
        m_Real->CreateComputeBuffer(id, count, stride, flags);
}

void GfxDeviceClient::DestroyComputeBuffer(ComputeBufferID id)
{
    if (id == 0)
        return;
    if (S())
        RecordCommand<ComputeBufferID>(kGfxCommand_DestroyComputeBuffer, id);
    else if (m_Real != nullptr)
        m_Real->DestroyComputeBuffer(id);
}

void GfxDeviceClient::UpdateComputeConstantBuffers(int32_t count, const ComputeBufferID* ids, uint32_t dirtyMask,
                                                   const uint8_t* data, const uint32_t* sizes, const uint32_t* offsets,
                                                   const int32_t* bindPoints)
{
    if (count <= 0 || ids == nullptr || sizes == nullptr || offsets == nullptr || bindPoints == nullptr)
        return;
    if (count > int32_t(kGfxMaxComputeListEntries))
    {
        ErrorString(FormatString("UpdateComputeConstantBuffers: %d buffers, at most 16 per call", count).c_str());
        return;
    }
    if (!S())
    {
        if (m_Real == nullptr)
            return;
        ComputeBufferID real[kGfxMaxComputeListEntries] = {};
        for (int32_t i = 0; i < count; ++i)
            if (const ComputeConstantBufferCell* cell = FindConstantBufferCell(ids[i]))
                real[i] = ComputeBufferID(cell->real);
        m_Real->UpdateComputeConstantBuffers(count, real, dirtyMask, data, sizes, offsets, bindPoints);
        return;
    }
    // The data covers every buffer's bytes.
    uint64_t dataSize = 0;
    for (int32_t i = 0; i < count; ++i)
        dataSize = std::max<uint64_t>(dataSize, uint64_t(offsets[i]) + sizes[i]);
    if (data == nullptr)
        dataSize = 0;
    RecordCommand<uint32_t>(kGfxCommand_UpdateComputeConstantBuffers, uint32_t(count));
    RecordValue<uint32_t>(dirtyMask);
    GfxCmdConstantBufferUpdate* entries = WriteCommandArray<GfxCmdConstantBufferUpdate>(*m_CurrentStream, uint32_t(count));
    for (int32_t i = 0; i < count; ++i)
        entries[i] = GfxCmdConstantBufferUpdate{FindConstantBufferCell(ids[i]), sizes[i], offsets[i], bindPoints[i], 0};
    RecordValue<uint64_t>(dataSize);
    m_CurrentStream->WriteStreamingData(data, uint32_t(dataSize), kGfxStreamingAlignment, kGfxStreamingChunkSize);
}

void GfxDeviceClient::BindComputeResources(const ComputeResourceBindings& bindings)
{
    if (!S())
    {
        if (m_Real != nullptr)
            m_Real->BindComputeResources(bindings);
        return;
    }
    BeginCommand(kGfxCommand_BindComputeResources);
    const int32_t counts[4] = {bindings.textureCount, bindings.bufferCount, bindings.randomWriteCount, bindings.counterCount};
    const void* lists[4] = {bindings.textures, bindings.buffers, bindings.randomWrites, bindings.counters};
    for (int32_t list = 0; list < 4; ++list)
    {
        const uint32_t count = counts[list] > 0 && lists[list] != nullptr
                                   ? std::min<uint32_t>(uint32_t(counts[list]), kGfxMaxComputeListEntries) : 0u;
        RecordValue<uint32_t>(count);
        if (count == 0)
            continue;
        if (list == 0)
            std::memcpy(WriteCommandArray<ComputeTextureBinding>(*m_CurrentStream, count), lists[list],
                        count * sizeof(ComputeTextureBinding));
        else
            std::memcpy(WriteCommandArray<ComputeBufferBinding>(*m_CurrentStream, count), lists[list],
                        count * sizeof(ComputeBufferBinding));
    }
}

void GfxDeviceClient::ComputeProgramHook(ComputeProgramHandle& program)
{
    ComputeProgramCell* cell = static_cast<ComputeProgramCell*>(program);
    if (cell == nullptr)
        return;
    if (S())
        RecordCommand(kGfxCommand_ComputeProgramHook, cell);
    else if (m_Real != nullptr)
        m_Real->ComputeProgramHook(cell->real);
}

void GfxDeviceClient::DispatchComputeProgram(ComputeProgramHandle& program, int32_t x, int32_t y, int32_t z)
{
    ComputeProgramCell* cell = static_cast<ComputeProgramCell*>(program);
    if (cell == nullptr)
        return;
    if (S())
    {
        RecordCommand(kGfxCommand_DispatchComputeProgram, cell);
        RecordValue<int32_t>(x);
        RecordValue<int32_t>(y);
        RecordValue<int32_t>(z);
    }
    else if (m_Real != nullptr)
        m_Real->DispatchComputeProgram(cell->real, x, y, z);
}

void GfxDeviceClient::DrawNullGeometry(int32_t topology, int32_t vertexCount, int32_t instanceCount)
{
    if (S())
    {
        RecordCommand<int32_t>(kGfxCommand_DrawNullGeometry, topology);
        RecordValue<int32_t>(vertexCount);
        RecordValue<int32_t>(instanceCount);
    }
    else if (m_Real != nullptr)
        m_Real->DrawNullGeometry(topology, vertexCount, instanceCount);
}

void GfxDeviceClient::DrawNullGeometryIndirect(int32_t topology, ComputeBufferID arguments, uint32_t byteOffset)
{
    if (S())
    {
        RecordCommand<int32_t>(kGfxCommand_DrawNullGeometryIndirect, topology);
        RecordValue<ComputeBufferID>(arguments);
        RecordValue<uint32_t>(byteOffset);
    }
    else if (m_Real != nullptr)
        m_Real->DrawNullGeometryIndirect(topology, arguments, byteOffset);
}

void GfxDeviceClient::SetStereoTarget(int32_t eye)
{
    if (S())
        RecordCommand<int32_t>(kGfxCommand_SetStereoTarget, eye);
    else if (m_Real != nullptr)
        m_Real->SetStereoTarget(eye);
}

void GfxDeviceClient::VRHookFirst(int32_t value)
{
    if (S())
        RecordCommand<int32_t>(kGfxCommand_VRHookFirst, value);
    else if (m_Real != nullptr)
        m_Real->VRHookFirst(value);
}

void GfxDeviceClient::VRHookSecond(int32_t value)
{
    if (S())
        RecordCommand<int32_t>(kGfxCommand_VRHookSecond, value);
    else if (m_Real != nullptr)
        m_Real->VRHookSecond(value);
}

void GfxDeviceClient::VRHookThird(int32_t value)
{
    if (S())
        RecordCommand<int32_t>(kGfxCommand_VRHookThird, value);
    else if (m_Real != nullptr)
        m_Real->VRHookThird(value);
}
