// The worker's command handlers: each reads its payload by the stream rule of GfxCommands.h,
// turns the client objects it names into the real device's and calls the real device. The
// dispatch table is checked at compile time against the operation list.
#include <atomic>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Pools/ThreadSharedObject.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/Threaded/ClientDeviceObjects.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommands.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GraphicsDevice/Threaded/SecondaryStreamRegistry.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedDisplayList.h"

namespace
{
std::atomic<int32_t> g_LastCommandId{0};
}

// Reads one item into `name`; a list whose bytes end early ends the handler.
#define READ_ITEM(Type, name)                                  \
    const auto* name = ReadCommandItem<Type>(stream);          \
    if (name == nullptr)                                       \
        return
#define READ_VALUE(Type, name)                                 \
    const auto* name##Item = ReadCommandItem<Type>(stream);    \
    if (name##Item == nullptr)                                 \
        return;                                                \
    const auto name = *name##Item

struct GfxDeviceWorkerCommands
{
    typedef void (*Handler)(GfxDeviceWorker& worker, CommandStreamBuffer& stream);
    struct Entry
    {
        uint32_t id;
        Handler run;
    };

    static GfxDevice& Device(GfxDeviceWorker& worker) { return *worker.m_RealDevice; }

    // Device state ------------------------------------------------------------------------------

    static void InvalidateState(GfxDeviceWorker& w, CommandStreamBuffer&) { Device(w).InvalidateState(); }
    static void SetAuxiliaryOption(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(int32_t, value);
        Device(w).SetAuxiliaryOption(value);
    }
    static void Clear(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdClear, r);
        const ColorRGBA color(r->color[0], r->color[1], r->color[2], r->color[3]);
        Device(w).Clear(r->clearFlags, color, r->depth, r->stencil);
        stream.ReleaseReads();
    }
    static void SetUserBackfaceMode(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(uint32_t, value);
        Device(w).SetUserBackfaceMode(value != 0);
    }
    static void SetCullModeOverride(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(int32_t, value);
        Device(w).SetCullModeOverride(value);
    }
    static void SetFlipProjectionY(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(uint32_t, value);
        Device(w).SetFlipProjectionY(value != 0);
    }
    static void BlendBarrier(GfxDeviceWorker& w, CommandStreamBuffer&) { Device(w).BlendBarrier(); }

    template<class Record> static Record* ReadRecord(CommandStreamBuffer& stream)
    {
        Record* const* item = ReadCommandItem<Record*>(stream);
        return item != nullptr ? *item : nullptr;
    }
    static void CreateBlendState(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        if (ClientBlendState* r = ReadRecord<ClientBlendState>(stream))
            r->real = Device(w).CreateBlendState(r->desc);
        stream.ReleaseReads();
    }
    static void CreateDepthState(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        if (ClientDepthState* r = ReadRecord<ClientDepthState>(stream))
            r->real = Device(w).CreateDepthState(r->desc);
        stream.ReleaseReads();
    }
    static void CreateStencilState(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        if (ClientStencilState* r = ReadRecord<ClientStencilState>(stream))
            r->real = Device(w).CreateStencilState(r->desc);
        stream.ReleaseReads();
    }
    static void CreateRasterState(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        if (ClientRasterState* r = ReadRecord<ClientRasterState>(stream))
            r->real = Device(w).CreateRasterState(r->desc);
        stream.ReleaseReads();
    }
    template<class Record> static decltype(Record::real) RealState(CommandStreamBuffer& stream, bool& ok)
    {
        Record* const* item = ReadCommandItem<Record*>(stream);
        ok = item != nullptr;
        return item != nullptr && *item != nullptr ? (*item)->real : nullptr;
    }
    static void SetBlendState(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        bool ok;
        const GfxBlendState* state = RealState<ClientBlendState>(stream, ok);
        if (ok)
            Device(w).SetBlendState(state);
    }
    static void SetDepthState(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        bool ok;
        const GfxDepthState* state = RealState<ClientDepthState>(stream, ok);
        if (ok)
            Device(w).SetDepthState(state);
    }
    static void SetStencilState(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        bool ok;
        const GfxStencilState* state = RealState<ClientStencilState>(stream, ok);
        if (!ok)
            return;
        READ_VALUE(int32_t, reference);
        Device(w).SetStencilState(state, reference);
    }
    static void SetRasterState(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        bool ok;
        const GfxRasterState* state = RealState<ClientRasterState>(stream, ok);
        if (ok)
            Device(w).SetRasterState(state);
    }
    static void SetSRGBWrite(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(uint32_t, value);
        Device(w).SetSRGBWrite(value != 0);
    }
    static void SetWireframe(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(uint32_t, value);
        Device(w).SetWireframe(value != 0);
    }
    static void SetWorldMatrix(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(Matrix4x4f, m);
        Device(w).SetWorldMatrix(*m);
    }
    static void SetViewMatrix(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(Matrix4x4f, m);
        Device(w).SetViewMatrix(*m);
    }
    static void SetProjectionMatrix(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(Matrix4x4f, m);
        Device(w).SetProjectionMatrix(*m);
    }
    static void SetFadeValue(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(float, value);
        Device(w).SetFadeValue(value);
    }
    static void SetNegativeScaleFlip(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(GfxCmdByteFlag, flag);
        Device(w).SetNegativeScaleFlip(flag.value != 0);
    }
    static void SetViewport(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(RectInt, rect);
        Device(w).SetViewport(*rect);
    }
    static void SetScissorRect(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(RectInt, rect);
        Device(w).SetScissorRect(*rect);
    }
    static void DisableScissor(GfxDeviceWorker& w, CommandStreamBuffer&) { Device(w).DisableScissor(); }
    static void SetTextures(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdSetTextures, r);
        const uint32_t count = r->count > 0 ? uint32_t(r->count) : 0u;
        const TextureBinding* textures = ReadCommandArray<TextureBinding>(stream, count);
        if (textures == nullptr && count != 0)
            return;
        Device(w).SetTextures(ShaderStage(r->stage), int32_t(count), textures);
    }
    static void SetTextureParams(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdSetTextureParams, r);
        Device(w).SetTextureParams(r->texture, r->dimension, r->filterMode, r->wrapMode, r->anisotropy, r->hasMipMaps != 0,
                                   r->colorSpace, r->mipBias, r->usage);
        stream.ReleaseReads();
    }
    static void SetGlobalDepthBias(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(float, bias);
        READ_VALUE(float, slope);
        Device(w).SetGlobalDepthBias(bias, slope);
    }

    // Programs and parameters --------------------------------------------------------------------

    static void ApplyGpuProgramParameters(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(uint64_t, size);
        const uint8_t* block = size != 0 ? static_cast<const uint8_t*>(stream.GetReadDataPointer(uint32_t(size), 4)) : nullptr;
        if (size != 0 && block == nullptr)
            return;
        Device(w).ApplyGpuProgramParameters(block);
    }
    static void ApplyGpuProgramParametersShared(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(const uint8_t*, parameters);
        Device(w).ApplyGpuProgramParametersShared(parameters);
    }
    static void CreateGpuProgram(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdCreateGpuProgram, r);
        // The client waits for the reply, so its source text and result slot stay valid.
        dynamic_array<char> source(kMemDynamicArray);
        source.resize_uninitialized(size_t(r->sourceLength) + 1);
        if (r->source != nullptr && r->sourceLength != 0)
            std::memcpy(source.data(), r->source, r->sourceLength);
        source[r->sourceLength] = 0;
        GpuProgram* program = r->output != nullptr ? Device(w).CreateGpuProgram(r->programType, source.data(), *r->output) : nullptr;
        if (r->result != nullptr)
            *r->result = program;
        w.Reply();
        stream.ReleaseReads();
    }
    static void SetShadersMainThread(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdSetShaders, r);
        const uint8_t* blocks[kShaderStageCount] = {};
        for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
        {
            if (r->programs[stage] == nullptr)
                continue;
            READ_VALUE(uint32_t, size);
            const void* block = size != 0 ? stream.GetReadDataPointer(size, 4) : nullptr;
            if (size != 0 && block == nullptr)
                return;
            blocks[stage] = static_cast<const uint8_t*>(block);
        }
        GfxDevice& device = Device(w);
        if (device.IsThreadable())
            static_cast<GfxThreadableDevice&>(device).SetShadersThreadable(r->programs, r->parameters, blocks);
        else
            LogMessageOnce("The threaded device needs a back end that takes prepared shader parameters", 256, 0);
    }
    static void DestroySubProgram(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(ShaderSubProgram*, subProgram);
        Device(w).DestroySubProgram(subProgram);
    }
    static void DestroyGpuProgram(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(GpuProgram*, program);
        Device(w).DestroyGpuProgram(program);
    }
    static void CreateConstantBuffer(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(int32_t, nameId);
        READ_VALUE(int32_t, size);
        Device(w).CreateConstantBuffer(nameId, size);
    }

    // Buffers, declarations and draws ------------------------------------------------------------

    static void CreateIndexBuffer(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(GfxBuffer*, proxy);
        if (proxy != nullptr)
            ThreadedBufferStateOf(proxy).real = Device(w).CreateIndexBuffer();
    }
    static void CreateVertexBuffer(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(GfxBuffer*, proxy);
        if (proxy != nullptr)
            ThreadedBufferStateOf(proxy).real = Device(w).CreateVertexBuffer();
    }
    static void DeleteBuffer(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(GfxBuffer*, proxy);
        if (proxy == nullptr)
            return;
        if (GfxBuffer* real = ThreadedBufferStateOf(proxy).real)
            Device(w).DeleteBuffer(real);
        FreeThreadedBuffer(proxy);
    }
    static void UpdateBuffer(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdUpdateBuffer, r);
        const GfxCmdUpdateBuffer record = *r;
        const void* data = nullptr;
        if (record.dataPresent != 0)
        {
            data = w.ReadBufferData(stream, size_t(record.size), (record.flags & kGfxUpdateBufferByReference) != 0);
            if (data == nullptr)
                return;
        }
        Device(w).UpdateBuffer(RealBufferOf(record.buffer), record.usage, record.mode, size_t(record.size), data,
                               record.flags);
    }
    static void EndBufferWrite(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdEndBufferWrite, r);
        const GfxCmdEndBufferWrite record = *r;
        const uint64_t bufferSize = record.buffer != nullptr ? ThreadedBufferStateOf(record.buffer).size : 0;
        // Each term on its own, so that a sum past 64 bits is refused as well.
        const bool outside = record.offset > bufferSize || record.size > bufferSize || record.offset + record.size > bufferSize;
        // The data is consumed first, so that the stream stays in step; a size no stream block can
        // have (more than 32 bits) was never written and is refused at once.
        if (record.size > 0xFFFFFFFFu)
        {
            ErrorString("Illegal offset/size in BeginBufferWrite()");
            return;
        }
        const void* data = w.ReadBufferData(stream, size_t(record.size), false);
        if (data == nullptr && record.size != 0)
            return;
        GfxBuffer* real = RealBufferOf(record.buffer);
        if (outside)
        {
            ErrorString("Illegal offset/size in BeginBufferWrite()");
            return;
        }
        if (real == nullptr)
            return;
        void* target = Device(w).BeginBufferWrite(real, size_t(record.offset), size_t(record.size));
        if (target == nullptr)
            return;
        if (record.size != 0)
            std::memcpy(target, data, size_t(record.size));
        Device(w).EndBufferWrite(real, size_t(record.size));
    }
    static void GetVertexDeclaration(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(ThreadedVertexDeclaration*, proxy);
        READ_ITEM(VertexChannelLayout, layout);
        VertexDeclaration* real = Device(w).GetVertexDeclaration(*layout);
        if (proxy != nullptr)
            proxy->real = real;
    }
    static void DrawBuffers(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdDrawBuffers, r);
        const uint32_t streamCount = r->streamCount < kGfxMaxDrawStreams ? r->streamCount : kGfxMaxDrawStreams;
        const VertexStream* streams = ReadCommandArray<VertexStream>(stream, r->streamCount);
        const DrawRange* ranges = ReadCommandArray<DrawRange>(stream, r->rangeCount);
        if ((streams == nullptr && r->streamCount != 0) || (ranges == nullptr && r->rangeCount != 0))
            return;
        VertexStream real[kGfxMaxDrawStreams];
        for (uint32_t i = 0; i < streamCount; ++i)
        {
            real[i].buffer = RealBufferOf(streams[i].buffer);
            real[i].stride = streams[i].stride;
        }
        Device(w).DrawBuffers(RealBufferOf(r->indices), real, int32_t(streamCount), ranges, int32_t(r->rangeCount),
                              RealDeclarationOf(r->declaration), r->channels);
        stream.ReleaseReads();
    }
    static void DynamicChunkRelease(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdDynamicChunkRelease, r);
        const GfxCmdDynamicChunkRelease record = *r;
        GfxDevice& device = Device(w);
        DynamicVBOChunkHandle chunk = record.chunk;
        bool ok = false;
        if (device.IsValidState())
            ok = device.GetDynamicVBO().GetChunk(record.stride, record.vertexCount, record.indexCount, record.topology, chunk);
        if (!ok)
            chunk.vertexData = chunk.indexData = nullptr;
        // The data is consumed whatever became of the request, so the stream stays in step.
        if (!stream.ReadStreamingData(chunk.vertexData, record.stride * record.vertexCount, kGfxStreamingAlignment,
                                      kGfxStreamingChunkSize))
            return;
        if (record.indexCount != 0 &&
            !stream.ReadStreamingData(chunk.indexData, record.indexCount * 2u, kGfxStreamingAlignment, kGfxStreamingChunkSize))
            return;
        if (ok)
        {
            device.GetDynamicVBO().ReleaseChunk(chunk, record.vertexCount, record.indexCount);
            RememberChunk(w, record.chunk.id, chunk);
        }
        stream.ReleaseReads();
    }
    static void DynamicChunkDraw(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdDynamicChunkDraw, r);
        const GfxCmdDynamicChunkDraw record = *r;
        const GfxCmdDynamicDrawRange* ranges = nullptr;
        if (record.rangeCount != 0 && (ranges = ReadCommandArray<GfxCmdDynamicDrawRange>(stream, record.rangeCount)) == nullptr)
            return;
        GfxDevice& device = Device(w);
        // The client's chunk names the real device's chunk made when it was released or when its
        // geometry jobs were scheduled; a chunk that never reached this thread draws nothing.
        const DynamicVBOChunkHandle* real = FindChunk(w, record.chunk.id);
        if (real != nullptr && device.IsValidState())
            device.GetDynamicVBO().DrawChunkRanges(*real, record.channels, record.sourceChannels,
                                                   RealDeclarationOf(record.declaration), ranges, record.rangeCount);
        stream.ReleaseReads();
    }
    static void RememberChunk(GfxDeviceWorker& w, uint32_t clientId, const DynamicVBOChunkHandle& real)
    {
        for (GfxDeviceWorker::DynamicChunk& entry : w.m_DynamicChunks)
            if (entry.clientId == clientId)
            {
                entry.real = real;
                return;
            }
        w.m_DynamicChunks.push_back(GfxDeviceWorker::DynamicChunk{clientId, real});
    }
    static const DynamicVBOChunkHandle* FindChunk(GfxDeviceWorker& w, uint32_t clientId)
    {
        for (const GfxDeviceWorker::DynamicChunk& entry : w.m_DynamicChunks)
            if (entry.clientId == clientId)
                return &entry.real;
        return nullptr;
    }

    // Geometry jobs, batching, statistics ---------------------------------------------------------

    static const GeometryJobData* ReadJobs(CommandStreamBuffer& stream, GeometryJobFunc& job, uint32_t& count,
                                           dynamic_array<GeometryJobData>& translated)
    {
        const GeometryJobFunc* function = ReadCommandItem<GeometryJobFunc>(stream);
        const uint32_t* countItem = function != nullptr ? ReadCommandItem<uint32_t>(stream) : nullptr;
        if (countItem == nullptr)
            return nullptr;
        job = *function;
        count = *countItem;
        const GeometryJobData* jobs = ReadCommandArray<GeometryJobData>(stream, count);
        if (jobs == nullptr && count != 0)
            return nullptr;
        translated.assign(jobs, jobs + count);
        for (GeometryJobData& data : translated)
        {
            data.vertexBuffer = RealBufferOf(data.vertexBuffer);
            data.indexBuffer = RealBufferOf(data.indexBuffer);
        }
        return translated.data();
    }
    static void ScheduleGeometryJobs(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        GeometryJobFunc job = nullptr;
        uint32_t count = 0;
        dynamic_array<GeometryJobData> jobs(kMemTempAlloc);
        if (ReadJobs(stream, job, count, jobs) == nullptr && count != 0)
            return;
        Device(w).ScheduleGeometryJobs(job, jobs.data(), count);
        stream.ReleaseReads();
    }
    static void ScheduleDynamicVBOGeometryJobs(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        GeometryJobFunc job = nullptr;
        uint32_t count = 0;
        dynamic_array<GeometryJobData> jobs(kMemTempAlloc);
        if (ReadJobs(stream, job, count, jobs) == nullptr && count != 0)
            return;
        READ_VALUE(int32_t, topology);
        READ_ITEM(DynamicVBOChunkHandle, chunkItem);
        const uint32_t clientId = chunkItem->id;
        DynamicVBOChunkHandle chunk = *chunkItem;
        Device(w).ScheduleDynamicVBOGeometryJobs(job, jobs.data(), count, topology, &chunk);
        // Draws name the jobs' chunk by the client's handle.
        if (chunk.id != 0)
            RememberChunk(w, clientId, chunk);
        stream.ReleaseReads();
    }
    static void WaitGeometryJob(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(uint32_t, index);
        Device(w).GetGeometryJobs().WaitIndex(Device(w), index);
    }
    static void EndGeometryJobFrame(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        Device(w).EndGeometryJobFrame();
        stream.ReleaseReads();
    }
    static void BeginDynamicBatching(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdBeginDynamicBatching, r);
        Device(w).BeginDynamicBatching(r->channels, r->sourceChannels, r->stride, RealDeclarationOf(r->declaration),
                                       uint32_t(r->maxVertices), uint32_t(r->maxIndices), r->topology);
    }
    static void AddBatchStats(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdStatsTriple, r);
        Device(w).AddBatchStats(r->primitives, r->vertices, r->drawCalls);
        stream.ReleaseReads();
    }
    static void DynamicBatchMesh(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdDynamicBatchMesh, r);
        Device(w).DynamicBatchMesh(r->matrix, r->vertices, r->firstVertex, r->vertexCount, r->indices, r->indexCount,
                                   r->transformType);
        stream.ReleaseReads();
    }
    static void EndDynamicBatching(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(int32_t, transformType);
        Device(w).EndDynamicBatching(transformType);
        stream.ReleaseReads();
    }
    static void AddDrawStats(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdStatsTriple, r);
        Device(w).AddDrawStats(r->primitives, r->vertices, r->drawCalls);
        stream.ReleaseReads();
    }
    static void IncrementStatCounter(GfxDeviceWorker& w, CommandStreamBuffer&) { Device(w).IncrementStatCounter(); }
    static void ReleaseSharedMeshData(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(GfxSharedData*, data);
        Device(w).ReleaseSharedMeshData(data);
    }
    static void ReleaseSharedTextureData(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(GfxSharedData*, data);
        Device(w).ReleaseSharedTextureData(data);
    }
    static void ReleaseSharedRenderData(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(GfxSharedData*, data);
        Device(w).ReleaseSharedRenderData(data);
    }
    static void ResetFrameStats(GfxDeviceWorker& w, CommandStreamBuffer&) { Device(w).ResetFrameStats(); }
    static void BeginStats(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        Device(w).GetFrameStats().BeginTiming();
        w.m_ReaderWaitAtBeginStats = stream.GetReaderSleepSeconds();
    }
    static void EndStats(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        GfxDeviceStats& stats = Device(w).GetFrameStats();
        stats.EndTiming();
        // The time the render thread slept waiting for commands is not rendering time.
        stats.timedSeconds -= float(stream.GetReaderSleepSeconds() - w.m_ReaderWaitAtBeginStats);
    }
    static void SaveStats(GfxDeviceWorker& w, CommandStreamBuffer&) { Device(w).SaveStats(); }
    static void RestoreStats(GfxDeviceWorker& w, CommandStreamBuffer&) { Device(w).RestoreStats(); }
    static void SynchronizeStats(GfxDeviceWorker& w, CommandStreamBuffer&)
    {
        Mutex::AutoLock lock(w.m_StatsLock);
        w.m_Stats = Device(w).GetFrameStats();
    }

    // Skinning -----------------------------------------------------------------------------------

    static void CreateGPUSkinPoseBuffer(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(ThreadedGPUSkinPoseBuffer*, proxy);
        if (proxy != nullptr)
            proxy->real = Device(w).CreateGPUSkinPoseBuffer();
    }
    static void DeleteGPUSkinPoseBuffer(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(ThreadedGPUSkinPoseBuffer*, proxy);
        if (proxy == nullptr)
            return;
        if (proxy->real != nullptr)
            Device(w).DeleteGPUSkinPoseBuffer(proxy->real);
        VEXEL_DELETE(proxy, kGfxClientProxyLabel);
    }
    static void UpdateSkinPoseBuffer(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(ThreadedGPUSkinPoseBuffer*, proxy);
        READ_VALUE(int32_t, boneCount);
        const size_t bytes = boneCount > 0 ? size_t(boneCount) * sizeof(Matrix4x4f) : 0;
        const void* bones = w.ReadBufferData(stream, bytes, false);
        if (bones == nullptr && bytes != 0)
            return;
        Device(w).UpdateSkinPoseBuffer(RealPoseBufferOf(proxy), static_cast<const Matrix4x4f*>(bones), boneCount);
    }
    static void SkinOnGPU(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdSkinOnGPU, r);
        VertexStream source = r->source;
        source.buffer = RealBufferOf(source.buffer);
        Device(w).SkinOnGPU(source, RealBufferOf(r->skinStream), RealPoseBufferOf(r->pose), RealBufferOf(r->destination),
                            r->vertexCount, r->bonesPerVertex, r->channelMask, r->flush != 0);
        stream.ReleaseReads();
    }

    // Render surfaces and targets ----------------------------------------------------------------

    static ClientRenderSurface* ReadSurface(CommandStreamBuffer& stream, bool& ok)
    {
        RenderSurface* const* item = ReadCommandItem<RenderSurface*>(stream);
        ok = item != nullptr;
        return item != nullptr ? AsClientSurface(*item) : nullptr;
    }
    static void CreateSurface(GfxDeviceWorker& w, CommandStreamBuffer& stream, bool color)
    {
        bool ok;
        ClientRenderSurface* surface = ReadSurface(stream, ok);
        if (!ok)
            return;
        READ_VALUE(int32_t, format);
        if (surface != nullptr && surface->real != nullptr)
        {
            std::memcpy(static_cast<void*>(surface->real), static_cast<const RenderSurface*>(surface), sizeof(RenderSurface));
            const bool created = color ? Device(w).CreateColorSurface(surface->real, format)
                                       : Device(w).CreateDepthSurface(surface->real, format);
            if (!created)
            {
                surface->real->flags |= kRenderSurfaceCreationFailed;
                surface->flags |= kRenderSurfaceCreationFailed;
            }
        }
        stream.ReleaseReads();
    }
    static void CreateColorSurface(GfxDeviceWorker& w, CommandStreamBuffer& stream) { CreateSurface(w, stream, true); }
    static void CreateDepthSurface(GfxDeviceWorker& w, CommandStreamBuffer& stream) { CreateSurface(w, stream, false); }
    static void ReleaseRenderSurface(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        bool ok;
        ClientRenderSurface* surface = ReadSurface(stream, ok);
        if (ok && surface != nullptr && surface->real != nullptr)
            Device(w).ReleaseRenderSurface(surface->real);
        stream.ReleaseReads();
    }
    static void DiscardContents(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        bool ok;
        ClientRenderSurface* surface = ReadSurface(stream, ok);
        if (!ok)
            return;
        RenderSurface* real = surface != nullptr ? surface->real : nullptr;
        Device(w).DiscardContents(real);
        stream.ReleaseReads();
    }
    static void SetRenderTargets(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(RenderTargetSetup, r);
        GfxDevice& device = Device(w);
        RenderTargetSetup setup = *r;
        const int32_t count = setup.colorCount < 0 ? 0 : (setup.colorCount > kMaxSupportedRenderTargets ? kMaxSupportedRenderTargets : setup.colorCount);
        for (int32_t i = 0; i < kMaxSupportedRenderTargets; ++i)
        {
            // Entries past the count are not surfaces of this device: none reaches it.
            RenderSurface* real = i < count ? RealSurfaceOf(setup.color[i]) : nullptr;
            setup.color[i] = i >= count ? nullptr : (real != nullptr ? real : device.GetBackBufferColorSurface());
        }
        RenderSurface* depth = RealSurfaceOf(setup.depth);
        setup.depth = depth != nullptr ? depth : device.GetBackBufferDepthSurface();
        device.SetRenderTargets(setup);
        stream.ReleaseReads();
    }
    static void ResolveColorSurface(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        bool ok;
        ClientRenderSurface* source = ReadSurface(stream, ok);
        if (!ok)
            return;
        ClientRenderSurface* destination = ReadSurface(stream, ok);
        if (!ok)
            return;
        Device(w).ResolveColorSurface(RealSurfaceOf(source), RealSurfaceOf(destination));
        stream.ReleaseReads();
    }
    static void ResolveDepthIntoTexture(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdSurfacePair, r);
        Device(w).ResolveDepthIntoTexture(RealSurfaceOf(r->first), RealSurfaceOf(r->second));
        stream.ReleaseReads();
    }
    static void SetRenderSurfaceFlagBits(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdSurfaceFlagBits, r);
        if (RenderSurface* real = RealSurfaceOf(r->surface))
            Device(w).SetRenderSurfaceFlagBits(real, r->value, r->mask);
        stream.ReleaseReads();
    }
    static void GrabIntoRenderTexture(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdGrab, r);
        Device(w).GrabIntoRenderTexture(RealSurfaceOf(r->surface), RealSurfaceOf(r->resolveSurface), r->x, r->y, r->width,
                                        r->height);
        stream.ReleaseReads();
    }
    static void AllocRenderSurface(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        bool ok;
        ClientRenderSurface* surface = ReadSurface(stream, ok);
        if (!ok)
            return;
        READ_VALUE(GfxCmdByteFlag, color);
        if (surface != nullptr)
            surface->real = Device(w).AllocRenderSurface(color.value != 0);
        stream.ReleaseReads();
    }
    static void CopyRenderSurfaceDesc(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        bool ok;
        ClientRenderSurface* destination = ReadSurface(stream, ok);
        if (!ok)
            return;
        ClientRenderSurface* source = ReadSurface(stream, ok);
        if (!ok)
            return;
        RenderSurface* realDestination = RealSurfaceOf(destination);
        RenderSurface* realSource = RealSurfaceOf(source);
        if (realDestination != nullptr && realSource != nullptr)
            Device(w).CopyRenderSurfaceDesc(realDestination, realSource);
        stream.ReleaseReads();
    }
    static void DeallocRenderSurface(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        bool ok;
        ClientRenderSurface* surface = ReadSurface(stream, ok);
        if (!ok)
            return;
        if (surface != nullptr)
        {
            if (surface->real != nullptr)
                Device(w).DeallocRenderSurface(surface->real);
            FreeClientRenderSurface(surface);
        }
        stream.ReleaseReads();
    }
    static void SetBackBufferColorDepthSurface(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        bool ok;
        ClientRenderSurface* color = ReadSurface(stream, ok);
        if (!ok)
            return;
        ClientRenderSurface* depth = ReadSurface(stream, ok);
        if (!ok)
            return;
        Device(w).SetBackBufferColorDepthSurface(RealSurfaceOf(color), RealSurfaceOf(depth));
    }

    // Textures -----------------------------------------------------------------------------------

    static void RegisterNativeTexture(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdRegisterNativeTexture, r);
        Device(w).RegisterNativeTexture(r->texture, r->nativeTexture, r->dimension);
    }
    static void UnregisterNativeTexture(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(TextureHandle, texture);
        Device(w).UnregisterNativeTexture(texture);
    }
    static const void* ReadTextureData(GfxDeviceWorker& w, CommandStreamBuffer& stream, int32_t size)
    {
        return size > 0 ? w.ReadBufferData(stream, size_t(size), false) : nullptr;
    }
    static void UploadTexture2D(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdUploadTexture2D, item);
        const GfxCmdUploadTexture2D r = *item;
        const void* data = ReadTextureData(w, stream, r.dataSize);
        if (data == nullptr && r.dataSize > 0)
            return;
        Device(w).UploadTexture2D(r.texture, r.dimension, data, r.dataSize, r.width, r.height, r.format, r.mipCount,
                                  r.uploadFlags, r.imageVariant, r.colorSpace);
        stream.ReleaseReads();
        w.FreeScratch();
    }
    static void UploadTextureSubData2D(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdUploadTextureSubData2D, item);
        const GfxCmdUploadTextureSubData2D r = *item;
        const void* data = ReadTextureData(w, stream, r.dataSize);
        if (data == nullptr && r.dataSize > 0)
            return;
        Device(w).UploadTextureSubData2D(r.texture, data, r.dataSize, r.mipLevel, r.x, r.y, r.width, r.height, r.format,
                                         r.colorSpace);
        stream.ReleaseReads();
        w.FreeScratch();
    }
    static void UploadTextureCube(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdUploadTextureCube, item);
        const GfxCmdUploadTextureCube r = *item;
        const void* data = ReadTextureData(w, stream, r.dataSize);
        if (data == nullptr && r.dataSize > 0)
            return;
        Device(w).UploadTextureCube(r.texture, data, r.dataSize, r.faceDataSize, r.faceWidth, r.format, r.mipCount,
                                    r.uploadFlags, r.colorSpace);
        stream.ReleaseReads();
        w.FreeScratch();
    }
    static void UploadTexture3D(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdUploadTexture3D, item);
        const GfxCmdUploadTexture3D r = *item;
        const void* data = ReadTextureData(w, stream, r.dataSize);
        if (data == nullptr && r.dataSize > 0)
            return;
        Device(w).UploadTexture3D(r.texture, data, r.dataSize, r.width, r.height, r.depth, r.format, r.mipCount,
                                  r.uploadFlags);
        stream.ReleaseReads();
        w.FreeScratch();
    }
    static void DeleteTexture(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(TextureHandle, texture);
        Device(w).DeleteTexture(texture);
        stream.ReleaseReads();
    }
    static void CreateSparseTexture(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdCreateSparseTexture, r);
        const SparseTextureInfo info = Device(w).CreateSparseTexture(r->texture, r->width, r->height, r->format,
                                                                     r->mipCount, r->colorSpace);
        if (r->result != nullptr)
            *r->result = info;
        stream.ReleaseReads();
        w.Reply();
    }
    static void UploadSparseTextureTile(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdUploadSparseTextureTile, item);
        const GfxCmdUploadSparseTextureTile r = *item;
        const void* data = ReadTextureData(w, stream, r.dataSize);
        if (data == nullptr && r.dataSize > 0)
            return;
        Device(w).UploadSparseTextureTile(r.texture, r.tileX, r.tileY, r.mipLevel, data, r.dataSize, r.rowPitch);
        stream.ReleaseReads();
        w.FreeScratch();
    }

    // Frames, presents and synchronisation -------------------------------------------------------

    static void BeginFrame(GfxDeviceWorker& w, CommandStreamBuffer&) { Device(w).BeginFrame(); }
    static void EndFrame(GfxDeviceWorker& w, CommandStreamBuffer&) { Device(w).EndFrame(); }
    static void PresentFrameWithStats(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdPresent, item);
        const GfxCmdPresent r = *item;
        if (r.withStatistics != 0)
        {
            READ_ITEM(GfxCmdPresentStatistics, statistics);
            Device(w).PresentFrameWithStats(statistics);
        }
        else
            Device(w).PresentFrame();
        if (r.signal != 0)
            w.Signal(GfxDeviceWorker::kSignalPresent);
        w.m_LastPresentedFrame.store(r.presentCount, std::memory_order_seq_cst);
        stream.ReleaseReads();
    }
    static void AdvanceFrame(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(uint32_t, frame);
        Device(w).AdvanceFrame(uint16_t(frame));
        w.m_DynamicChunks.clear();
        stream.ReleaseReads();
    }
    static void HandleInvalidState(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(bool*, result);
        const bool valid = Device(w).HandleInvalidState();
        if (result != nullptr)
            *result = valid;
        w.Reply();
    }
    static void FlushCommands(GfxDeviceWorker& w, CommandStreamBuffer&)
    {
        Device(w).FlushCommands();
        w.Reply();
    }
    static void InsertCPUFence(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        stream.ReleaseReads();
        w.m_CompletedFences.fetch_add(1, std::memory_order_acq_rel);
        w.Signal(GfxDeviceWorker::kSignalCPUFence);
    }
    static void ResetContextState(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(const void*, state);
        Device(w).ResetContextState(state);
        w.Reply();
    }
    static void Quit(GfxDeviceWorker& w, CommandStreamBuffer&)
    {
        w.m_Quit.store(true, std::memory_order_release);
        w.Reply();
    }
    static void AcquireThreadOwnership(GfxDeviceWorker& w, CommandStreamBuffer&)
    {
        Device(w).AcquireThreadOwnership();
        SetRenderThread();
        w.m_OwnsContext = true;
        w.Reply();
    }
    static void ReleaseThreadOwnership(GfxDeviceWorker& w, CommandStreamBuffer&)
    {
        Device(w).ReleaseThreadOwnership();
        w.m_OwnsContext = false;
        w.Reply();
    }
    static void SetActiveDisplay(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(int32_t, display);
        Device(w).SetActiveDisplay(display);
    }
    static void SetAsyncUploadLimits(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(int32_t, timeSlice);
        READ_VALUE(int32_t, bufferSize);
        Device(w).SetAsyncUploadLimits(timeSlice, bufferSize);
    }
    static void WaitForAsyncUpload(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(TextureHandle, texture);
        READ_ITEM(GfxCmdWaitForAsyncUpload, r);
        const bool done = Device(w).WaitForAsyncUpload(texture, r->record, r->fence, r->bufferSizeMB);
        if (r->result != nullptr)
            *r->result = done;
        w.Reply();
    }

    // Immediate geometry and read-backs ----------------------------------------------------------

    static void ImmediateVertex(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdVector3, v);
        Device(w).ImmediateVertex(v->x, v->y, v->z);
        stream.ReleaseReads();
    }
    static void ImmediateNormal(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdVector3, v);
        Device(w).ImmediateNormal(v->x, v->y, v->z);
        stream.ReleaseReads();
    }
    static void ImmediateColor(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdVector4, v);
        Device(w).ImmediateColor(v->x, v->y, v->z, v->w);
        stream.ReleaseReads();
    }
    static void ImmediateTexCoordAll(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdVector3, v);
        Device(w).ImmediateTexCoordAll(v->x, v->y, v->z);
        stream.ReleaseReads();
    }
    static void ImmediateTexCoord(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdTexCoord, v);
        Device(w).ImmediateTexCoord(v->unit, v->x, v->y, v->z);
        stream.ReleaseReads();
    }
    static void ImmediateBegin(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdImmediateBegin, item);
        const GfxCmdImmediateBegin r = *item;
        const ChannelAssigns* channels = nullptr;
        if (r.hasChannels != 0)
        {
            channels = ReadCommandItem<ChannelAssigns>(stream);
            if (channels == nullptr)
                return;
        }
        Device(w).ImmediateBegin(r.primitive, channels);
    }
    static void ImmediateEnd(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        Device(w).ImmediateEnd();
        stream.ReleaseReads();
    }
    static void ReadPixels(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdReadPixels, r);
        const bool ok = Device(w).ReadPixels(r->x, r->y, r->width, r->height, r->destination);
        if (r->result != nullptr)
            *r->result = ok;
        stream.ReleaseReads();
        w.Reply();
    }
    static void ReadbackImage(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdReadbackImage, r);
        const bool ok = Device(w).ReadbackImage(r->image, r->x, r->y, r->width, r->height, r->destX, r->destY);
        if (r->result != nullptr)
            *r->result = ok;
        w.Reply();
    }

    // Names, plug-ins, compute, stereo -------------------------------------------------------------

    static const char* ReadName(CommandStreamBuffer& stream, uint32_t length)
    {
        if (length == 0)
            return "";
        const char* text = static_cast<const char*>(stream.GetReadDataPointer(length, 4));
        // The name ends with its zero byte; anything else is not used as text.
        return text != nullptr && text[length - 1] == 0 ? text : nullptr;
    }
    static void SetTextureName(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdNameHeader, r);
        const uint32_t length = r->length;
        const int32_t texture = r->texture;
        if (const char* name = ReadName(stream, length))
            Device(w).SetTextureName(texture, name);
    }
    static void SetObjectName(GfxDeviceWorker& w, CommandStreamBuffer& stream, int32_t kind)
    {
        READ_ITEM(GfxCmdObjectName, r);
        const GfxCmdObjectName record = *r;
        const char* name = ReadName(stream, record.length);
        if (name == nullptr)
            return;
        void* object = const_cast<void*>(record.object);
        if (kind == 0)
            Device(w).SetRenderSurfaceName(RealSurfaceOf(static_cast<RenderSurface*>(object)), name);
        else if (kind == 1)
            Device(w).SetBufferName(RealBufferOf(static_cast<GfxBuffer*>(object)), name);
        else
            Device(w).SetGpuProgramName(static_cast<GpuProgram*>(object), name);
    }
    static void SetRenderSurfaceName(GfxDeviceWorker& w, CommandStreamBuffer& stream) { SetObjectName(w, stream, 0); }
    static void SetBufferName(GfxDeviceWorker& w, CommandStreamBuffer& stream) { SetObjectName(w, stream, 1); }
    static void SetGpuProgramName(GfxDeviceWorker& w, CommandStreamBuffer& stream) { SetObjectName(w, stream, 2); }
    static void InvokePluginEvent(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(int32_t, eventId);
        Device(w).InvokePluginEvent(eventId);
    }
    static void InvokePluginCallback(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(GfxPluginCallback, callback);
        READ_VALUE(int32_t, eventId);
        Device(w).InvokePluginCallback(callback, eventId);
    }
    static const void* ReadStreamed(GfxDeviceWorker& w, CommandStreamBuffer& stream, uint64_t size)
    {
        w.m_Scratch.resize_uninitialized(size_t(size));
        if (!stream.ReadStreamingData(w.m_Scratch.data(), uint32_t(size), kGfxStreamingAlignment, kGfxStreamingChunkSize))
            return nullptr;
        return w.m_Scratch.data();
    }
    static void SetComputeBufferData(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(ComputeBufferID, id);
        READ_VALUE(uint64_t, size);
        const void* data = ReadStreamed(w, stream, size);
        if (data == nullptr)
            return;
        Device(w).SetComputeBufferData(id, data, size_t(size));
    }
    static void GetComputeBufferData(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(ComputeBufferID, id);
        READ_VALUE(uint64_t, size);
        READ_VALUE(void*, destination);
        Device(w).GetComputeBufferData(id, destination, size_t(size));
        stream.ReleaseReads();
        w.Reply();
    }
    static void CopyComputeBufferCount(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(ComputeBufferID, source);
        READ_VALUE(ComputeBufferID, destination);
        READ_VALUE(uint32_t, offset);
        Device(w).CopyComputeBufferCount(source, destination, offset);
    }
    static void SetRandomWriteTargetTexture(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(int32_t, index);
        READ_VALUE(TextureHandle, texture);
        Device(w).SetRandomWriteTargetTexture(index, texture);
    }
    static void SetRandomWriteTargetBuffer(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(int32_t, index);
        READ_VALUE(ComputeBufferID, buffer);
        Device(w).SetRandomWriteTargetBuffer(index, buffer);
    }
    static void ClearRandomWriteTargets(GfxDeviceWorker& w, CommandStreamBuffer&) { Device(w).ClearRandomWriteTargets(); }
    static void CreateComputeProgram(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(ComputeProgramCell*, cell);
        READ_VALUE(uint64_t, size);
        const void* source = ReadStreamed(w, stream, size);
        if (source == nullptr)
            return;
        ComputeProgramHandle program = Device(w).CreateComputeProgram(static_cast<const uint8_t*>(source), size_t(size));
        if (cell != nullptr)
            cell->real = program;
    }
    static void DestroyComputeProgram(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(ComputeProgramCell*, cell);
        if (cell == nullptr)
            return;
        Device(w).DestroyComputeProgram(cell->real);
        VEXEL_DELETE(cell, kGfxClientProxyLabel);
    }
    static void ResolveComputeProgramResources(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_ITEM(GfxCmdResolveComputeResources, r);
        const ComputeProgramCell* cell = static_cast<const ComputeProgramCell*>(r->program);
        if (cell != nullptr)
            Device(w).ResolveComputeProgramResources(cell->real, r->kernel, r->constantBufferLayouts, r->globalValues,
                                                     r->flags != 0);
        w.Reply();
    }
    static bool ReadCells(CommandStreamBuffer& stream, uint32_t& count, ComputeConstantBufferCell** cells)
    {
        const uint32_t* countItem = ReadCommandItem<uint32_t>(stream);
        if (countItem == nullptr)
            return false;
        count = *countItem < kGfxMaxComputeListEntries ? *countItem : kGfxMaxComputeListEntries;
        for (uint32_t i = 0; i < *countItem; ++i)
        {
            ComputeConstantBufferCell* const* cell = ReadCommandItem<ComputeConstantBufferCell*>(stream);
            if (cell == nullptr)
                return false;
            if (i < count)
                cells[i] = *cell;
        }
        return true;
    }
    static void CreateComputeConstantBuffers(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        uint32_t count = 0;
        ComputeConstantBufferCell* cells[kGfxMaxComputeListEntries] = {};
        if (!ReadCells(stream, count, cells))
            return;
        uint32_t sizes[kGfxMaxComputeListEntries] = {};
        ComputeBufferID ids[kGfxMaxComputeListEntries] = {};
        for (uint32_t i = 0; i < count; ++i)
            sizes[i] = cells[i] != nullptr ? cells[i]->size : 0;
        Device(w).CreateComputeConstantBuffers(int32_t(count), sizes, ids);
        for (uint32_t i = 0; i < count; ++i)
            if (cells[i] != nullptr)
                cells[i]->real = ids[i];
        stream.ReleaseReads();
    }
    static void DestroyComputeConstantBuffers(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        uint32_t count = 0;
        ComputeConstantBufferCell* cells[kGfxMaxComputeListEntries] = {};
        if (!ReadCells(stream, count, cells))
            return;
        ComputeBufferID ids[kGfxMaxComputeListEntries] = {};
        for (uint32_t i = 0; i < count; ++i)
            if (cells[i] != nullptr)
            {
                ids[i] = ComputeBufferID(cells[i]->real);
                VEXEL_DELETE(cells[i], kGfxClientProxyLabel);
            }
        Device(w).DestroyComputeConstantBuffers(int32_t(count), ids);
        stream.ReleaseReads();
    }
    static void CreateComputeBuffer(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(ComputeBufferID, id);
        READ_VALUE(uint64_t, count);
        READ_VALUE(uint64_t, stride);
        READ_VALUE(uint32_t, flags);
        Device(w).CreateComputeBuffer(id, size_t(count), size_t(stride), flags);
    }
    static void DestroyComputeBuffer(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(ComputeBufferID, id);
        Device(w).DestroyComputeBuffer(id);
    }
    static void UpdateComputeConstantBuffers(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(uint32_t, countItem);
        READ_VALUE(uint32_t, dirtyMask);
        const uint32_t count = countItem < kGfxMaxComputeListEntries ? countItem : kGfxMaxComputeListEntries;
        const GfxCmdConstantBufferUpdate* entries = ReadCommandArray<GfxCmdConstantBufferUpdate>(stream, countItem);
        if (entries == nullptr && countItem != 0)
            return;
        READ_VALUE(uint64_t, dataSize);
        const void* data = ReadStreamed(w, stream, dataSize);
        if (data == nullptr)
            return;
        ComputeBufferID ids[kGfxMaxComputeListEntries] = {};
        uint32_t sizes[kGfxMaxComputeListEntries] = {};
        uint32_t offsets[kGfxMaxComputeListEntries] = {};
        int32_t bindPoints[kGfxMaxComputeListEntries] = {};
        for (uint32_t i = 0; i < count; ++i)
        {
            const ComputeConstantBufferCell* cell = static_cast<const ComputeConstantBufferCell*>(entries[i].cell);
            ids[i] = cell != nullptr ? ComputeBufferID(cell->real) : 0;
            sizes[i] = entries[i].size;
            offsets[i] = entries[i].offset;
            bindPoints[i] = entries[i].bindPoint;
        }
        Device(w).UpdateComputeConstantBuffers(int32_t(count), ids, dirtyMask, static_cast<const uint8_t*>(data), sizes,
                                               offsets, bindPoints);
        stream.ReleaseReads();
    }
    static void BindComputeResources(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        // Four lists: textures, buffers, random-write targets, counters.
        const void* lists[4] = {};
        int32_t counts[4] = {};
        for (int32_t list = 0; list < 4; ++list)
        {
            READ_VALUE(uint32_t, count);
            const void* entries = list == 0 ? static_cast<const void*>(ReadCommandArray<ComputeTextureBinding>(stream, count))
                                            : static_cast<const void*>(ReadCommandArray<ComputeBufferBinding>(stream, count));
            if (entries == nullptr && count != 0)
                return;
            counts[list] = int32_t(count < kGfxMaxComputeListEntries ? count : kGfxMaxComputeListEntries);
            lists[list] = count != 0 ? entries : nullptr;
        }
        ComputeResourceBindings bindings;
        bindings.textureCount = counts[0];
        bindings.textures = lists[0];
        bindings.bufferCount = counts[1];
        bindings.buffers = lists[1];
        bindings.randomWriteCount = counts[2];
        bindings.randomWrites = lists[2];
        bindings.counterCount = counts[3];
        bindings.counters = lists[3];
        Device(w).BindComputeResources(bindings);
        stream.ReleaseReads();
    }
    static void ComputeProgramHook(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(ComputeProgramCell*, cell);
        if (cell != nullptr)
            Device(w).ComputeProgramHook(cell->real);
    }
    static void DispatchComputeProgram(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(ComputeProgramCell*, cell);
        READ_VALUE(int32_t, x);
        READ_VALUE(int32_t, y);
        READ_VALUE(int32_t, z);
        if (cell != nullptr)
            Device(w).DispatchComputeProgram(cell->real, x, y, z);
    }
    static void DrawNullGeometry(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(int32_t, topology);
        READ_VALUE(int32_t, vertexCount);
        READ_VALUE(int32_t, instanceCount);
        Device(w).DrawNullGeometry(topology, vertexCount, instanceCount);
    }
    static void DrawNullGeometryIndirect(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(int32_t, topology);
        READ_VALUE(ComputeBufferID, arguments);
        READ_VALUE(uint32_t, offset);
        Device(w).DrawNullGeometryIndirect(topology, arguments, offset);
    }
    static void SetStereoTarget(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(int32_t, eye);
        Device(w).SetStereoTarget(eye);
    }
    static void VRHookFirst(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(int32_t, value);
        Device(w).VRHookFirst(value);
    }
    static void VRHookSecond(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(int32_t, value);
        Device(w).VRHookSecond(value);
    }
    static void VRHookThird(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(int32_t, value);
        Device(w).VRHookThird(value);
    }

    // Display lists and secondary streams ---------------------------------------------------------

    static void CallDisplayList(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(ThreadedDisplayList*, list);
        if (list == nullptr)
            return;
        list->ReadParameters(stream);
        // From the main stream the reference the call took travels with the command; a call
        // inside a list is replayed with it, so it takes its own. The list's end drops it.
        if (w.m_Level > 0)
            list->Retain();
        w.EnterDisplayList(list);
    }
    static void EndDisplayList(GfxDeviceWorker& w, CommandStreamBuffer&) { w.LeaveDisplayList(); }
    static void EnterSecondaryStream(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(CommandStreamBuffer*, secondary);
        if (secondary != nullptr)
            w.m_CurrentStream = secondary;
    }
    static void LeaveSecondaryStream(GfxDeviceWorker& w, CommandStreamBuffer& stream)
    {
        READ_VALUE(CommandStreamBuffer*, secondary);
        GetSecondaryStreamRegistry().Release(secondary);
        w.m_CurrentStream = w.m_MainStream;
    }

    static constexpr Entry kEntries[] = {
        {kGfxCommand_InvalidateState, &InvalidateState},
        {kGfxCommand_SetAuxiliaryOption, &SetAuxiliaryOption},
        {kGfxCommand_Clear, &Clear},
        {kGfxCommand_SetUserBackfaceMode, &SetUserBackfaceMode},
        {kGfxCommand_SetCullModeOverride, &SetCullModeOverride},
        {kGfxCommand_SetFlipProjectionY, &SetFlipProjectionY},
        {kGfxCommand_BlendBarrier, &BlendBarrier},
        {kGfxCommand_CreateBlendState, &CreateBlendState},
        {kGfxCommand_CreateDepthState, &CreateDepthState},
        {kGfxCommand_CreateStencilState, &CreateStencilState},
        {kGfxCommand_CreateRasterState, &CreateRasterState},
        {kGfxCommand_SetBlendState, &SetBlendState},
        {kGfxCommand_SetDepthState, &SetDepthState},
        {kGfxCommand_SetStencilState, &SetStencilState},
        {kGfxCommand_SetRasterState, &SetRasterState},
        {kGfxCommand_SetSRGBWrite, &SetSRGBWrite},
        {kGfxCommand_SetWorldMatrix, &SetWorldMatrix},
        {kGfxCommand_SetViewMatrix, &SetViewMatrix},
        {kGfxCommand_SetProjectionMatrix, &SetProjectionMatrix},
        {kGfxCommand_SetFadeValue, &SetFadeValue},
        {kGfxCommand_SetNegativeScaleFlip, &SetNegativeScaleFlip},
        {kGfxCommand_SetViewport, &SetViewport},
        {kGfxCommand_SetScissorRect, &SetScissorRect},
        {kGfxCommand_DisableScissor, &DisableScissor},
        {kGfxCommand_SetTextures, &SetTextures},
        {kGfxCommand_SetTextureParams, &SetTextureParams},
        {kGfxCommand_ApplyGpuProgramParameters, &ApplyGpuProgramParameters},
        {kGfxCommand_ApplyGpuProgramParametersShared, &ApplyGpuProgramParametersShared},
        {kGfxCommand_CreateGpuProgram, &CreateGpuProgram},
        {kGfxCommand_SetShadersMainThread, &SetShadersMainThread},
        {kGfxCommand_DestroySubProgram, &DestroySubProgram},
        {kGfxCommand_CreateConstantBuffer, &CreateConstantBuffer},
        {kGfxCommand_EndGeometryJobFrame, &EndGeometryJobFrame},
        {kGfxCommand_WaitGeometryJob, &WaitGeometryJob},
        {kGfxCommand_ScheduleGeometryJobs, &ScheduleGeometryJobs},
        {kGfxCommand_ScheduleDynamicVBOGeometryJobs, &ScheduleDynamicVBOGeometryJobs},
        {kGfxCommand_BeginDynamicBatching, &BeginDynamicBatching},
        {kGfxCommand_AddBatchStats, &AddBatchStats},
        {kGfxCommand_DynamicBatchMesh, &DynamicBatchMesh},
        {kGfxCommand_EndDynamicBatching, &EndDynamicBatching},
        {kGfxCommand_AddDrawStats, &AddDrawStats},
        {kGfxCommand_IncrementStatCounter, &IncrementStatCounter},
        {kGfxCommand_ReleaseSharedMeshData, &ReleaseSharedMeshData},
        {kGfxCommand_ReleaseSharedTextureData, &ReleaseSharedTextureData},
        {kGfxCommand_ReleaseSharedRenderData, &ReleaseSharedRenderData},
        {kGfxCommand_CreateGPUSkinPoseBuffer, &CreateGPUSkinPoseBuffer},
        {kGfxCommand_DeleteGPUSkinPoseBuffer, &DeleteGPUSkinPoseBuffer},
        {kGfxCommand_UpdateSkinPoseBuffer, &UpdateSkinPoseBuffer},
        {kGfxCommand_SkinOnGPU, &SkinOnGPU},
        {kGfxCommand_CreateColorSurface, &CreateColorSurface},
        {kGfxCommand_CreateDepthSurface, &CreateDepthSurface},
        {kGfxCommand_ReleaseRenderSurface, &ReleaseRenderSurface},
        {kGfxCommand_DiscardContents, &DiscardContents},
        {kGfxCommand_SetRenderTargets, &SetRenderTargets},
        {kGfxCommand_ResolveColorSurface, &ResolveColorSurface},
        {kGfxCommand_ResolveDepthIntoTexture, &ResolveDepthIntoTexture},
        {kGfxCommand_SetRenderSurfaceFlagBits, &SetRenderSurfaceFlagBits},
        {kGfxCommand_RegisterNativeTexture, &RegisterNativeTexture},
        {kGfxCommand_UnregisterNativeTexture, &UnregisterNativeTexture},
        {kGfxCommand_UploadTexture2D, &UploadTexture2D},
        {kGfxCommand_UploadTextureSubData2D, &UploadTextureSubData2D},
        {kGfxCommand_UploadTextureCube, &UploadTextureCube},
        {kGfxCommand_UploadTexture3D, &UploadTexture3D},
        {kGfxCommand_DeleteTexture, &DeleteTexture},
        {kGfxCommand_CreateSparseTexture, &CreateSparseTexture},
        {kGfxCommand_UploadSparseTextureTile, &UploadSparseTextureTile},
        {kGfxCommand_BeginFrame, &BeginFrame},
        {kGfxCommand_EndFrame, &EndFrame},
        {kGfxCommand_PresentFrameWithStats, &PresentFrameWithStats},
        {kGfxCommand_HandleInvalidState, &HandleInvalidState},
        {kGfxCommand_FlushCommands, &FlushCommands},
        {kGfxCommand_InsertCPUFence, &InsertCPUFence},
        {kGfxCommand_ImmediateVertex, &ImmediateVertex},
        {kGfxCommand_ImmediateNormal, &ImmediateNormal},
        {kGfxCommand_ImmediateColor, &ImmediateColor},
        {kGfxCommand_ImmediateTexCoordAll, &ImmediateTexCoordAll},
        {kGfxCommand_ImmediateTexCoord, &ImmediateTexCoord},
        {kGfxCommand_ImmediateBegin, &ImmediateBegin},
        {kGfxCommand_ImmediateEnd, &ImmediateEnd},
        {kGfxCommand_ReadPixels, &ReadPixels},
        {kGfxCommand_ReadbackImage, &ReadbackImage},
        {kGfxCommand_GrabIntoRenderTexture, &GrabIntoRenderTexture},
        {kGfxCommand_ResetContextState, &ResetContextState},
        {kGfxCommand_ResetFrameStats, &ResetFrameStats},
        {kGfxCommand_BeginStats, &BeginStats},
        {kGfxCommand_EndStats, &EndStats},
        {kGfxCommand_SaveStats, &SaveStats},
        {kGfxCommand_RestoreStats, &RestoreStats},
        {kGfxCommand_SynchronizeStats, &SynchronizeStats},
        {kGfxCommand_SetGlobalDepthBias, &SetGlobalDepthBias},
        {kGfxCommand_SetWireframe, &SetWireframe},
        {kGfxCommandQuit, &Quit},
        {kGfxCommand_CreateIndexBuffer, &CreateIndexBuffer},
        {kGfxCommand_CreateVertexBuffer, &CreateVertexBuffer},
        {kGfxCommand_DeleteBuffer, &DeleteBuffer},
        {kGfxCommand_UpdateBuffer, &UpdateBuffer},
        {kGfxCommand_EndBufferWrite, &EndBufferWrite},
        {kGfxCommand_GetVertexDeclaration, &GetVertexDeclaration},
        {kGfxCommand_DrawBuffers, &DrawBuffers},
        {kGfxCommandDynamicChunkRelease, &DynamicChunkRelease},
        {kGfxCommandDynamicChunkDraw, &DynamicChunkDraw},
        {kGfxCommand_AdvanceFrame, &AdvanceFrame},
        {kGfxCommandCallDisplayList, &CallDisplayList},
        {kGfxCommandEndDisplayList, &EndDisplayList},
        {kGfxCommand_AllocRenderSurface, &AllocRenderSurface},
        {kGfxCommand_CopyRenderSurfaceDesc, &CopyRenderSurfaceDesc},
        {kGfxCommand_DeallocRenderSurface, &DeallocRenderSurface},
        {kGfxCommand_AcquireThreadOwnership, &AcquireThreadOwnership},
        {kGfxCommand_ReleaseThreadOwnership, &ReleaseThreadOwnership},
        {kGfxCommand_InvokePluginEvent, &InvokePluginEvent},
        {kGfxCommand_InvokePluginCallback, &InvokePluginCallback},
        {kGfxCommand_SetComputeBufferData, &SetComputeBufferData},
        {kGfxCommand_GetComputeBufferData, &GetComputeBufferData},
        {kGfxCommand_CopyComputeBufferCount, &CopyComputeBufferCount},
        {kGfxCommand_SetRandomWriteTargetTexture, &SetRandomWriteTargetTexture},
        {kGfxCommand_SetRandomWriteTargetBuffer, &SetRandomWriteTargetBuffer},
        {kGfxCommand_ClearRandomWriteTargets, &ClearRandomWriteTargets},
        {kGfxCommand_CreateComputeProgram, &CreateComputeProgram},
        {kGfxCommand_DestroyComputeProgram, &DestroyComputeProgram},
        {kGfxCommand_ResolveComputeProgramResources, &ResolveComputeProgramResources},
        {kGfxCommand_CreateComputeConstantBuffers, &CreateComputeConstantBuffers},
        {kGfxCommand_DestroyComputeConstantBuffers, &DestroyComputeConstantBuffers},
        {kGfxCommand_CreateComputeBuffer, &CreateComputeBuffer},
        {kGfxCommand_DestroyComputeBuffer, &DestroyComputeBuffer},
        {kGfxCommand_UpdateComputeConstantBuffers, &UpdateComputeConstantBuffers},
        {kGfxCommand_ComputeProgramHook, &ComputeProgramHook},
        {kGfxCommand_BindComputeResources, &BindComputeResources},
        {kGfxCommand_DispatchComputeProgram, &DispatchComputeProgram},
        {kGfxCommand_DrawNullGeometry, &DrawNullGeometry},
        {kGfxCommand_DrawNullGeometryIndirect, &DrawNullGeometryIndirect},
        {kGfxCommand_DestroyGpuProgram, &DestroyGpuProgram},
        {kGfxCommand_SetStereoTarget, &SetStereoTarget},
        {kGfxCommand_VRHookFirst, &VRHookFirst},
        {kGfxCommand_VRHookSecond, &VRHookSecond},
        {kGfxCommand_VRHookThird, &VRHookThird},
        {kGfxCommandEnterSecondaryStream, &EnterSecondaryStream},
        {kGfxCommandLeaveSecondaryStream, &LeaveSecondaryStream},
        {kGfxCommand_SetTextureName, &SetTextureName},
        {kGfxCommand_SetRenderSurfaceName, &SetRenderSurfaceName},
        {kGfxCommand_SetBufferName, &SetBufferName},
        {kGfxCommand_SetGpuProgramName, &SetGpuProgramName},
        {kGfxCommand_SetActiveDisplay, &SetActiveDisplay},
        {kGfxCommand_SetAsyncUploadLimits, &SetAsyncUploadLimits},
        {kGfxCommand_WaitForAsyncUpload, &WaitForAsyncUpload},
        {kGfxCommand_SetBackBufferColorDepthSurface, &SetBackBufferColorDepthSurface},
    };

    struct Table
    {
        Handler run[kGfxCommandRange] = {};
    };
    static constexpr Table BuildTable()
    {
        Table table;
        for (const Entry& entry : kEntries)
            table.run[entry.id - kGfxCommandFirst] = entry.run;
        return table;
    }
    // Every defined id has exactly one handler and no undefined id has one.
    static constexpr bool TableMatchesTheList()
    {
        int32_t handlers[kGfxCommandRange] = {};
        for (const Entry& entry : kEntries)
        {
            if (!IsDefinedGfxCommand(entry.id))
                return false;
            ++handlers[entry.id - kGfxCommandFirst];
        }
        for (uint32_t i = 0; i < kGfxCommandRange; ++i)
            if (handlers[i] != (IsDefinedGfxCommand(kGfxCommandFirst + i) ? 1 : 0))
                return false;
        return true;
    }
};

static_assert(GfxDeviceWorkerCommands::TableMatchesTheList(),
              "the worker has one handler for each command of the operation list and the extra commands");

namespace
{
constexpr GfxDeviceWorkerCommands::Table kDispatchTable = GfxDeviceWorkerCommands::BuildTable();
}

int32_t GfxDeviceWorker::GetLastCommand() { return g_LastCommandId.load(std::memory_order_relaxed); }

void GfxDeviceWorker::DispatchCommand(CommandStreamBuffer& stream)
{
    const uint32_t* idItem = ReadCommandItem<uint32_t>(stream);
    if (idItem == nullptr)
    {
        // Only a view ends: a list whose bytes stop early ends there; a finished view at the
        // outermost level has nothing more to run.
        if (m_Level > 0)
            LeaveDisplayList();
        else
            m_Quit.store(true, std::memory_order_release);
        return;
    }
    const uint32_t id = *idItem;
    const int32_t last = g_LastCommandId.load(std::memory_order_relaxed);
    GfxDeviceWorkerCommands::Handler handler =
        IsDefinedGfxCommand(id) ? kDispatchTable.run[id - kGfxCommandFirst] : nullptr;
    if (handler == nullptr)
        ReportUnhandledCommand(last, int32_t(id), stream);
    else
        handler(*this, stream);
    g_LastCommandId.store(int32_t(id), std::memory_order_relaxed);
}
