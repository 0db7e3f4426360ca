#include "Runtime/GraphicsDevice/Threaded/ThreadedDynamicVBO.h"
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/Threaded/ClientDeviceObjects.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommands.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"

ThreadedDynamicVBO::ThreadedDynamicVBO(GfxDeviceClient& client) : m_Client(client) {}

bool ThreadedDynamicVBO::IsThreaded() const { return m_Client.IsSerializing(); }

DynamicVBOChunkHandle ThreadedDynamicVBO::NewChunkHandle()
{
    DynamicVBOChunkHandle chunk;
    chunk.id = m_NextChunkId++;
    chunk.frame = m_Frame;
    return chunk;
}

void ThreadedDynamicVBO::FreeStaging()
{
    dynamic_array<uint8_t> vertices(kMemTempAlloc);
    dynamic_array<uint16_t> indices(kMemTempAlloc);
    m_Vertices.swap(vertices);
    m_Indices.swap(indices);
}

bool ThreadedDynamicVBO::GetChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, int32_t topology,
                                  DynamicVBOChunkHandle& chunk)
{
    if (!IsThreaded())
    {
        GfxDevice* real = m_Client.GetRealDevice();
        return real != nullptr && real->GetDynamicVBO().GetChunk(stride, maxVertices, maxIndices, topology, chunk);
    }
    m_Stride = stride;
    m_Topology = topology;
    chunk = NewChunkHandle();
    bool ok = true;
    if (maxVertices != 0)
    {
        const uint64_t bytes = uint64_t(stride) * maxVertices;
        // Released chunks travel with a 32-bit size.
        if (bytes > 0xFFFFFFFFu)
            ok = false;
        else
        {
            m_Vertices.resize_uninitialized(size_t(bytes));
            chunk.vertexData = m_Vertices.data();
            ok = m_Vertices.size() == bytes && chunk.vertexData != nullptr;
        }
    }
    if (maxIndices != 0)
    {
        m_Indices.resize_uninitialized(maxIndices);
        chunk.indexData = m_Indices.data();
        ok = ok && m_Indices.size() == maxIndices && chunk.indexData != nullptr;
    }
    m_LastRequestResult = ok;
    return ok;
}

void ThreadedDynamicVBO::ReleaseChunk(DynamicVBOChunkHandle& chunk, uint32_t vertexCount, uint32_t indexCount)
{
    if (!IsThreaded())
    {
        if (GfxDevice* real = m_Client.GetRealDevice())
            real->GetDynamicVBO().ReleaseChunk(chunk, vertexCount, indexCount);
        return;
    }
    m_LastRequestResult = false;
    // Never more than the chunk held: the staging memory ends there.
    if (m_Stride != 0 && uint64_t(vertexCount) * m_Stride > m_Vertices.size())
    {
        ErrorString("Dynamic vertex buffer chunk released with more vertices than it was given");
        vertexCount = uint32_t(m_Vertices.size() / m_Stride);
    }
    if (indexCount > m_Indices.size())
    {
        ErrorString("Dynamic vertex buffer chunk released with more indices than it was given");
        indexCount = uint32_t(m_Indices.size());
    }
    m_ReleasedVertices = vertexCount;
    m_ReleasedIndices = indexCount;
    if (vertexCount != 0 && !(indexCount == 0 && !m_Indices.empty()))
    {
        CommandStreamBuffer& stream = m_Client.GetCurrentStream();
        WriteCommandValue<uint32_t>(stream, kGfxCommandDynamicChunkRelease);
        GfxCmdDynamicChunkRelease* r = WriteCommandItem<GfxCmdDynamicChunkRelease>(stream);
        r->stride = m_Stride;
        r->vertexCount = vertexCount;
        r->indexCount = indexCount;
        r->topology = m_Topology;
        r->chunk = chunk;
        stream.WriteStreamingData(m_Vertices.data(), vertexCount * m_Stride, kGfxStreamingAlignment, kGfxStreamingChunkSize);
        if (indexCount != 0)
            stream.WriteStreamingData(m_Indices.data(), indexCount * 2u, kGfxStreamingAlignment, kGfxStreamingChunkSize);
        stream.SubmitWrites();
    }
    FreeStaging();
}

void ThreadedDynamicVBO::DrawChunk(const DynamicVBOChunkHandle& chunk, const ChannelAssigns& channels,
                                   uint32_t sourceChannels, VertexDeclaration* declaration)
{
    if (!IsThreaded())
    {
        if (GfxDevice* real = m_Client.GetRealDevice())
            real->GetDynamicVBO().DrawChunk(chunk, channels, sourceChannels, RealDeclarationOf(declaration));
        return;
    }
    WriteDraw(chunk, channels, sourceChannels, declaration, nullptr, 0);
}

void ThreadedDynamicVBO::DrawChunkRanges(const DynamicVBOChunkHandle& chunk, const ChannelAssigns& channels,
                                         uint32_t sourceChannels, VertexDeclaration* declaration,
                                         const DynamicVBODrawRange* ranges, uint32_t rangeCount)
{
    if (!IsThreaded())
    {
        if (GfxDevice* real = m_Client.GetRealDevice())
            real->GetDynamicVBO().DrawChunkRanges(chunk, channels, sourceChannels, RealDeclarationOf(declaration), ranges,
                                                  rangeCount);
        return;
    }
    WriteDraw(chunk, channels, sourceChannels, declaration, ranges, ranges != nullptr ? rangeCount : 0);
}

void ThreadedDynamicVBO::WriteDraw(const DynamicVBOChunkHandle& chunk, const ChannelAssigns& channels,
                                   uint32_t sourceChannels, VertexDeclaration* declaration,
                                   const DynamicVBODrawRange* ranges, uint32_t rangeCount)
{
    m_Client.BeforeDrawCall();
    // Without draw ranges the chunk's own range is drawn (the last release's counts): nothing when
    // it has no vertices. With ranges, nothing when the first one has none.
    if (rangeCount == 0 ? m_ReleasedVertices == 0 : ranges[0].vertexCount == 0)
        return;
    CommandStreamBuffer& stream = m_Client.GetCurrentStream();
    WriteCommandValue<uint32_t>(stream, kGfxCommandDynamicChunkDraw);
    GfxCmdDynamicChunkDraw* r = WriteCommandItem<GfxCmdDynamicChunkDraw>(stream);
    r->channels = channels;
    r->sourceChannels = sourceChannels;
    r->declaration = declaration;
    r->chunk = chunk;
    r->rangeCount = rangeCount;
    r->padding = 0;
    if (rangeCount != 0)
        std::memcpy(static_cast<void*>(WriteCommandArray<GfxCmdDynamicDrawRange>(stream, rangeCount)), ranges,
                    sizeof(GfxCmdDynamicDrawRange) * rangeCount);
    stream.SubmitWrites();
}
