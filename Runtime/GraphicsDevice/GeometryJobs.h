// Geometry jobs: renderers that produce vertices on job threads write into memory the device
// mapped for them; the device waits for each job before its memory is unmapped or drawn.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Jobs/JobTypes.h"
#include "Runtime/Foundation/Pools/HandleAllocator.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"

// What a job writes into (null pointers when nothing was mapped).
struct GeometryJobOutput
{
    void* vertexData;
    uint16_t* indexData;
    uint32_t vertexSizeOrCount;
    uint32_t indexSizeOrCount;
};

struct GeometryJobData
{
    uint32_t handle = 0;
    GeometryJobOutput* output = nullptr;
    void* userData = nullptr;
    GfxBuffer* vertexBuffer = nullptr;
    uint32_t vertexOffset = 0;
    uint32_t vertexSize = 0;
    GfxBuffer* indexBuffer = nullptr;
    uint32_t indexOffset = 0;
    uint32_t indexSize = 0;
    // The dynamic-buffer variant.
    uint32_t vertexStride = 0;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
};

struct GeometryJobEntry
{
    GfxBuffer* vertexBuffer;
    GfxBuffer* indexBuffer;
    uint32_t vertexBytes;
    uint32_t indexBytes;
    JobSyncPoint fence;
    uint32_t chunkVertexCount;
    uint32_t chunkIndexCount;
    // The dynamic-buffer chunk the jobs write, kept here: the caller's handle may be gone by the
    // time the jobs are finished (the frame end finishes every entry).
    DynamicVBOChunkHandle chunk;
    bool chunkOpen;
};

class GfxDevice;

class GfxGeometryJobs
{
public:
    GfxGeometryJobs();
    uint32_t AllocateHandle() { return m_Handles.Allocate(); }
    void Schedule(GfxDevice& device, GeometryJobFunc job, const GeometryJobData* jobs, uint32_t count);
    void ScheduleDynamicVBO(GfxDevice& device, GeometryJobFunc job, const GeometryJobData* jobs, uint32_t count,
                            int32_t topology, DynamicVBOChunkHandle* chunk);
    void Wait(GfxDevice& device, uint32_t handle);
    void EndFrame(GfxDevice& device);
    // The threaded client checks and frees handles on its own table and its worker finishes the
    // real device's job by slot index.
    bool ReleaseHandle(uint32_t handle);
    void ReleaseAllHandles() { m_Handles.FreeAll(); }
    void WaitIndex(GfxDevice& device, uint32_t index);

private:
    GeometryJobEntry& EntryFor(uint32_t handle);
    void Finish(GfxDevice& device, GeometryJobEntry& entry);

    dynamic_array<GeometryJobEntry> m_Entries;
    HandleAllocator m_Handles;
};
