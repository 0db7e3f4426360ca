// The drawing slots of GfxDeviceGLES: the preparation before every draw (render target, built-in
// matrices, constant buffers), DrawBuffers over vertex declarations and draw ranges, and draws
// without geometry.
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/GLES/BufferPoolGLES.h"
#include "Runtime/GraphicsDevice/GLES/DataBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/GlslProgramGLES.h"
#include "Runtime/GraphicsDevice/GLES/VertexBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/VertexDeclarationGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
int32_t PrimitiveCount(uint32_t topology, int32_t count)
{
    switch (topology)
    {
        case kPrimitiveTriangles: return count / 3;
        case kPrimitiveTriangleStrip: return count >= 2 ? count - 2 : 0;
        case kPrimitiveQuads: return (count / 4) * 2;
        case kPrimitiveLines: return count / 2;
        case kPrimitiveLineStrip: return count >= 1 ? count - 1 : 0;
        case kPrimitivePoints: return count;
        default: return 0;
    }
}

// Kept out of line so that the draw path carries no string temporaries.
[[gnu::cold, gnu::noinline]] void ReportRefusedDraw(int32_t rangeCount, int32_t streamCount)
{
    ErrorString(FormatString("OpenGL ES: DrawBuffers refused (%d ranges, %d streams)", rangeCount, streamCount).c_str());
}

// A range's statistics: its count, primitives (of the index count when indexed, else of the
// vertex count) and vertices.
inline void CountRange(GfxDeviceStats& stats, const DrawRange& range, int32_t primitives)
{
    stats.drawRanges += 1;
    stats.rangePrimitives += primitives;
    stats.rangePrimitives2 += primitives;
    stats.rangeVertices += int32_t(range.vertexCount);
}

// Equal channel maps, compared word by word.
inline bool SameChannels(const ChannelAssigns& a, const ChannelAssigns& b)
{
    static_assert(sizeof(ChannelAssigns) == 36, "four 8-byte words and one of 4");
    uint64_t x[4], y[4];
    uint32_t xt, yt;
    std::memcpy(x, &a, sizeof(x));
    std::memcpy(y, &b, sizeof(y));
    std::memcpy(&xt, reinterpret_cast<const uint8_t*>(&a) + sizeof(x), sizeof(xt));
    std::memcpy(&yt, reinterpret_cast<const uint8_t*>(&b) + sizeof(y), sizeof(yt));
    return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3]) | (xt ^ yt)) == 0;
}

void MarkBufferUsed(GfxBuffer* buffer)
{
    if (DrawBufferDataGLES* data = buffer != nullptr ? GetDrawBufferDataGLES(buffer) : nullptr)
        if (data->data != nullptr)
            data->data->MarkUsed();
}
}

void GfxDeviceGLES::UploadBuiltinMatrices(uint32_t dirty)
{
    if (m_State.program == 0 || dirty == 0)
        return;
    const bool worldChanged = (dirty & kGLESWorldDirty) != 0;
    const bool worldViewChanged = (dirty & (kGLESWorldDirty | kGLESViewDirty)) != 0;
    for (int32_t i = 0; i < kGLESBuiltinMatrixCount; ++i)
    {
        const GLESBuiltinMatrixSlot& slot = m_State.matrixSlots[i];
        if ((m_State.matrixSlotMask & (1u << i)) == 0)
            continue;
        Matrix4x4f value;
        switch (i)
        {
            case kGLESMatrixMVP:
                value = m_State.projection;
                value *= m_State.worldView;
                break;
            case kGLESMatrixModelView:
                if (!worldViewChanged)
                    continue;
                value = m_State.worldView;
                break;
            case kGLESMatrixObject2World:
                if (!worldChanged)
                    continue;
                value = m_State.world;
                break;
            case kGLESMatrixWorld2Object:
                if (!worldChanged)
                    continue;
                InvertMatrix3D(m_State.world, value);
                break;
            case kGLESMatrixTransModelView:
                if (!worldViewChanged)
                    continue;
                value = m_State.worldView;
                value.Transpose();
                break;
            default:
                if (!worldViewChanged)
                    continue;
                InvertMatrix3D(m_State.worldView, value);
                value.Transpose();
                break;
        }
        if (slot.constantBuffer == 0)
        {
            if (m_Api.BuiltinMatrixChanged(m_State.program, i, value.m_Data))
                m_Api.gl.glUniformMatrix4fv(slot.location, 1, GL_FALSE, value.m_Data);
            continue;
        }
        for (size_t entry = 0; entry < m_ConstantBuffers.GetCount(); ++entry)
            if (m_ConstantBuffers.GetKey(entry) == uint32_t(slot.constantBuffer))
            {
                m_ConstantBuffers.Update(int32_t(entry), slot.location, value.m_Data, int32_t(sizeof(value.m_Data)));
                break;
            }
    }
}

// Steps after the render target: each is skipped at the cost of one test when it has nothing to do,
// which is the case on unchanged state.
inline void GfxDeviceGLES::PrepareForDraw()
{
    FramebufferState().Prepare();
    if ((m_State.matrixDirty & (kGLESWorldDirty | kGLESViewDirty)) != 0 ||
        (m_State.matrixDirty != 0 && m_State.matrixSlotMask != 0) ||
        m_ConstantBuffers.GetCount() != 0 || m_State.highestRandomWrite >= 0 || m_State.pendingBarriers != 0)
        PrepareDrawState();
}

void GfxDeviceGLES::BeforeDrawCall() { PrepareForDraw(); }

void GfxDeviceGLES::PrepareDrawState()
{
    const uint32_t dirty = m_State.matrixDirty;
    if (dirty & (kGLESWorldDirty | kGLESViewDirty))
    {
        m_State.worldView = m_View;
        m_State.worldView *= m_State.world;
    }
    // Every matrix the program takes reaches it below; until a matrix or the program changes, the
    // next draws upload none (the program's shadow also skips values that came back unchanged).
    m_State.matrixDirty = 0;
    if (m_State.matrixSlotMask != 0)
        UploadBuiltinMatrices(dirty);
    if (m_ConstantBuffers.GetCount() != 0)
        m_ConstantBuffers.UploadAndBind();
    if (m_State.highestRandomWrite >= 0 && GetGraphicsCaps().hasComputeShaders)
        BindRandomWriteTargets();
    if (m_State.pendingBarriers != 0)
        FlushBarriers();
}

inline bool GfxDeviceGLES::RepeatsArmedDraw(IndexBuffer* indices, const VertexStream* streams, int32_t streamCount,
                                            const DrawRange& range, const ChannelAssigns& channels) const
{
    const RepeatedDrawGLES& armed = m_ArmedDraw;
    if (streamCount != armed.streamCount || indices != armed.indices || range.vertexCount != armed.vertexCount ||
        range.topology != armed.topology || range.baseVertex != 0 || m_State.gpuProgram != armed.gpuProgram ||
        m_State.program != armed.program || m_Api.GetVertexAttribEpoch() != armed.epoch ||
        (streamCount > 0 && streams == nullptr) || !SameChannels(channels, armed.channels))
        return false;
    for (int32_t s = 0; s < streamCount; ++s)
    {
        if (streams[s].buffer != armed.streams[s].buffer || streams[s].stride != armed.streams[s].stride)
            return false;
        // The same buffer may hold new storage (renamed, resized): the set-up read its GL name and size.
        const DrawBufferDataGLES* data = GetDrawBufferDataGLES(streams[s].buffer);
        if (data != nullptr &&
            (data->data != armed.data[s] || data->size != armed.sizes[s] || data->GetGLBuffer() != armed.names[s]))
            return false;
    }
    if (indices != nullptr)
    {
        const DrawBufferDataGLES* data = GetDrawBufferDataGLES(indices);
        if (data->data != armed.indexData || data->GetGLBuffer() != armed.indexName)
            return false;
    }
    return true;
}

void GfxDeviceGLES::ArmRepeatedDraw(IndexBuffer* indices, const VertexStream* streams, int32_t streamCount,
                                    const DrawRange& range, VertexDeclaration* declaration, const ChannelAssigns& channels,
                                    uint32_t epoch)
{
    RepeatedDrawGLES& armed = m_ArmedDraw;
    armed.declaration = nullptr;
    if (streamCount > RepeatedDrawGLES::kStreams || int32_t(range.vertexCount) < 0)
        return;
    armed.mode = m_Api.GetDrawMode(int32_t(range.topology));
    if (armed.mode == kGLESUnsupported || armed.mode == kGLESOutOfTable)
        return;
    armed.channels = channels;
    armed.gpuProgram = m_State.gpuProgram;
    armed.program = m_State.program;
    armed.epoch = epoch;
    armed.streamCount = streamCount;
    armed.vertexCount = range.vertexCount;
    armed.topology = range.topology;
    armed.arrayPrimitives = PrimitiveCount(range.topology, int32_t(range.vertexCount));
    armed.indices = indices;
    const DrawBufferDataGLES* index = indices != nullptr ? GetDrawBufferDataGLES(indices) : nullptr;
    armed.indexData = index != nullptr ? index->data : nullptr;
    armed.indexName = index != nullptr ? index->GetGLBuffer() : 0;
    for (int32_t s = 0; s < streamCount; ++s)
    {
        const DrawBufferDataGLES* data = GetDrawBufferDataGLES(streams[s].buffer);
        armed.streams[s] = streams[s];
        armed.data[s] = data != nullptr ? data->data : nullptr;
        armed.names[s] = data != nullptr ? data->GetGLBuffer() : 0;
        armed.sizes[s] = data != nullptr ? data->size : 0;
    }
    armed.declaration = declaration;
}

inline void GfxDeviceGLES::DrawArmedRange(IndexBuffer* indices, int32_t streamCount, const DrawRange& range)
{
    const RepeatedDrawGLES& armed = m_ArmedDraw;
    PrepareForDraw();
    int32_t primitives;
    if (indices != nullptr)
    {
        m_Api.BindElementArrayBuffer(armed.indexName);
        m_Api.DrawElements(int32_t(range.topology), range.firstIndexByte, int32_t(range.indexCount), 0,
                           int32_t(range.instanceCount));
        primitives = PrimitiveCount(range.topology, int32_t(range.indexCount));
    }
    else
    {
        // The armed topology has a GL mode and the armed vertex count is not negative.
        if (range.instanceCount <= 1 && int32_t(range.firstVertex) >= 0)
            m_Api.DrawArraysInMode(armed.mode, int32_t(range.firstVertex), int32_t(range.vertexCount));
        else
            m_Api.DrawArrays(int32_t(range.topology), int32_t(range.firstVertex), int32_t(range.vertexCount),
                             int32_t(range.instanceCount));
        primitives = armed.arrayPrimitives;
    }
    m_Stats.drawBufferCalls += 1;
    CountRange(m_Stats, range, primitives);
    if (armed.indexData != nullptr)
        armed.indexData->MarkUsed();
    if (m_ConstantBuffers.GetCount() != 0)
        m_ConstantBuffers.MarkUsed();
    for (int32_t s = 0; s < streamCount; ++s)
        if (armed.data[s] != nullptr)
            armed.data[s]->MarkUsed();
}

void GfxDeviceGLES::DrawBuffers(IndexBuffer* indices, const VertexStream* streams, int32_t streamCount,
                                const DrawRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                                const ChannelAssigns& channels)
{
    if (declaration == nullptr)
        return;
    // A draw that repeats the last one on unchanged state: one check stands for the vertex set-up
    // and the lookups of the buffers it marks.
    if (declaration == m_ArmedDraw.declaration && rangeCount == 1 && ranges != nullptr &&
        RepeatsArmedDraw(indices, streams, streamCount, ranges[0], channels))
    {
        DrawArmedRange(indices, streamCount, ranges[0]);
        return;
    }
    DrawBuffersWithSetUp(indices, streams, streamCount, ranges, rangeCount, declaration, channels);
}

// Out of line: the repeated draw above carries none of its frame.
[[gnu::noinline]] void GfxDeviceGLES::DrawBuffersWithSetUp(IndexBuffer* indices, const VertexStream* streams, int32_t streamCount,
                                         const DrawRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                                         const ChannelAssigns& channels)
{
    m_ArmedDraw.declaration = nullptr;
    if (rangeCount <= 0 || ranges == nullptr || streamCount < 0 || streamCount > kVertexStreamLimitGLES ||
        (streamCount > 0 && streams == nullptr))
    {
        ReportRefusedDraw(rangeCount, streamCount);
        return;
    }
    uint32_t indexBuffer = 0;
    if (indices != nullptr)
    {
        const DrawBufferDataGLES* data = GetDrawBufferDataGLES(indices);
        indexBuffer = data != nullptr ? data->GetGLBuffer() : 0;
        // Without GL storage the offsets would be read as client memory addresses.
        if (!IsGLESObject(indexBuffer))
        {
            ErrorString("OpenGL ES: DrawBuffers with an index buffer that holds no data");
            return;
        }
    }
    uint32_t vertexCount = 0;
    for (int32_t i = 0; i < rangeCount; ++i)
        if (ranges[i].vertexCount > vertexCount)
            vertexCount = ranges[i].vertexCount;
    const VertexChannelLayout::Channel* channelInfo = static_cast<VertexDeclarationGLES*>(declaration)->GetChannels();
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool baseVertexDraws = caps.gles.hasDrawBaseVertex;
    // Whether GL's attributes hold a set-up at first vertex 0 that a repeat of this draw may reuse.
    bool repeatable = rangeCount == 1 && ranges[0].baseVertex == 0;
    uint32_t setupEpoch = 0;
    if (baseVertexDraws)
    {
        bool remembered = false;
        if (!SetupVertexAttributes(*this, channels, channelInfo, streams, 0, streamCount, int32_t(vertexCount),
                                   &remembered))
            return;
        repeatable = repeatable && remembered;
        setupEpoch = m_Api.GetVertexAttribEpoch();
    }
    BeforeDrawCall();
    // The bound GLSL program's geometry shader, whose input topology the ranges must match.
    const GlslGpuProgramGLES* geometry =
        m_State.gpuProgram != nullptr && m_State.gpuProgram->GetKind() == kGLESKindGlslProgram &&
                static_cast<const GlslGpuProgramGLES*>(m_State.gpuProgram)->HasStage(kGlslSlotGeometry)
            ? static_cast<const GlslGpuProgramGLES*>(m_State.gpuProgram)
            : nullptr;
    int64_t attributesBase = -1;
    for (int32_t i = 0; i < rangeCount; ++i)
    {
        const DrawRange& range = ranges[i];
        if (!baseVertexDraws && int64_t(range.baseVertex) != attributesBase)
        {
            // The attributes start at the base vertex instead, and the indexed draw uses base 0.
            attributesBase = range.baseVertex;
            bool remembered = false;
            if (!SetupVertexAttributes(*this, channels, channelInfo, streams, int32_t(range.baseVertex), streamCount,
                                       int32_t(vertexCount), &remembered))
                return;
            repeatable = repeatable && remembered;
            setupEpoch = m_Api.GetVertexAttribEpoch();
        }
        if (geometry != nullptr && int32_t(range.topology) != geometry->GetGeometryInputTopology())
        {
            LogMessageOnce("The given primitive topology does not match with the topology expected by the geometry shader",
                           kLogModeError, 0);
            repeatable = false;
        }
        const bool points = range.topology == kPrimitivePoints && caps.gles.isES3OrCore;
        if (points)
        {
            m_Api.Enable(kGLESCapProgramPointSize);
            repeatable = false;
        }
        if (indices != nullptr)
        {
            m_Api.BindElementArrayBuffer(indexBuffer);
            m_Api.DrawElements(int32_t(range.topology), range.firstIndexByte, int32_t(range.indexCount),
                               baseVertexDraws ? int32_t(range.baseVertex) : 0, int32_t(range.instanceCount));
        }
        else
            m_Api.DrawArrays(int32_t(range.topology), int32_t(range.firstVertex), int32_t(range.vertexCount),
                             int32_t(range.instanceCount));
        if (points)
            m_Api.Disable(kGLESCapProgramPointSize);
        if (i == 0)
            m_Stats.drawBufferCalls += 1;
        CountRange(m_Stats, range,
                   PrimitiveCount(range.topology, int32_t(indices != nullptr ? range.indexCount : range.vertexCount)));
    }
    MarkBufferUsed(indices);
    if (m_ConstantBuffers.GetCount() != 0)
        m_ConstantBuffers.MarkUsed();
    for (int32_t s = 0; s < streamCount; ++s)
        MarkBufferUsed(streams[s].buffer);
    // Armed only while the attributes are those of the set-up: nothing in the draw moved them.
    if (repeatable && setupEpoch == m_Api.GetVertexAttribEpoch())
        ArmRepeatedDraw(indices, streams, streamCount, ranges[0], declaration, channels, setupEpoch);
}

void GfxDeviceGLES::DrawNullGeometry(int32_t topology, int32_t vertexCount, int32_t instanceCount)
{
    BeforeDrawCall();
    m_Api.DrawArrays(topology, 0, vertexCount, instanceCount);
}
