// The compute slots of GfxDeviceGLES: compute programs, their resources, uniforms and constant
// buffers, dispatches, compute buffers with their counters, random-write targets (storage buffers
// and images), and the memory-barrier bookkeeping that issues a barrier only where a resource
// written by the GPU is used afterwards.
#include <algorithm>
#include <cstring>
#include <string>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/ComputeProgramResources.h"
#include "Runtime/GraphicsDevice/GLES/BufferPoolGLES.h"
#include "Runtime/GraphicsDevice/GLES/DataBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLESApiShaders.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/GlslProgramGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
// The barrier kinds a draw and a dispatch let through (the others wait for an immediate barrier).
constexpr uint32_t kDrawBarrierMask = 0x3C2F;
constexpr uint32_t kDispatchBarrierMask = 0x382C;
constexpr uint32_t kIndirectDrawBarrierMask = 0x3C6F;
constexpr uint32_t kComputeFlagAppend = 2;
constexpr uint32_t kComputeFlagCounter = 4;
constexpr uint32_t kComputeFlagIndirectArguments = 0x100;
// Data buffer usages: storage buffers, constant buffers and the shared counter buffer.
constexpr uint32_t kUsageStorage = 9;
constexpr uint32_t kUsageConstants = 8;
constexpr uint32_t kUsageCounters = 10;
constexpr int32_t kCounterBufferBytes = int32_t(kGLESCounterSlotCount) * 4;
// A storage binding that only places the buffer's counter.
constexpr int32_t kNoStorageBinding = 0x7FFFFFFF;

struct ComputeProgramGLES
{
    uint32_t program;
};

bool HasCompute() { return GetGraphicsCaps().hasComputeShaders; }
}

struct ComputeBufferGLES
{
    DataBufferGLES* data = nullptr;
    uint64_t count = 0;
    uint32_t stride = 0;
    uint32_t flags = 0;
    uint64_t writeEpoch = 0;
    // Append and counter buffers: the counter's own 4 bytes, where the last program expected it,
    // and the slot of the shared counter buffer that holds it while it is bound (-1 none).
    DataBufferGLES* counter = nullptr;
    int32_t counterBinding = -1;
    int32_t counterOffset = 0;
    int32_t counterSlot = -1;
    uint64_t counterEpoch = 0;
};

// Barriers ----------------------------------------------------------------------------------------

void GfxDeviceGLES::MarkBarrier(int32_t kind, uint64_t epoch)
{
    if (m_State.barrierEpochs[kind] < epoch)
        m_State.pendingBarriers |= GLESBarrierBit(kind);
}

void GfxDeviceGLES::ImmediateBarrier(int32_t kind, uint64_t epoch)
{
    if (m_State.barrierEpochs[kind] >= epoch || m_Api.gl.glMemoryBarrier == nullptr)
        return;
    m_Api.gl.glMemoryBarrier(GLESBarrierBit(kind));
    m_State.barrierEpochs[kind] = m_State.currentEpoch;
    m_State.currentEpoch += 1;
    m_State.pendingBarriers &= ~GLESBarrierBit(kind);
}

void GfxDeviceGLES::FlushBarriers()
{
    if (m_State.pendingBarriers == 0)
        return;
    const uint32_t issued = m_State.pendingBarriers & m_State.barrierMask;
    if (issued != 0 && m_Api.gl.glMemoryBarrier != nullptr)
        m_Api.gl.glMemoryBarrier(issued);
    for (int32_t kind = 0; kind < kGLESBarrierKindCount; ++kind)
        if (issued & GLESBarrierBit(kind))
        {
            m_State.barrierEpochs[kind] = m_State.currentEpoch;
            m_State.pendingBarriers &= ~GLESBarrierBit(kind);
        }
    m_State.currentEpoch += 1;
    m_State.barrierMask = kDrawBarrierMask;
}

// Programs ----------------------------------------------------------------------------------------

ComputeProgramHandle GfxDeviceGLES::CreateComputeProgram(const uint8_t* source, size_t length)
{
    if (!HasCompute())
    {
        ReportUnsupportedSlotGLES(kGfxSlot_CreateComputeProgram);
        return nullptr;
    }
    if (source == nullptr || length == 0)
        return nullptr;
    const std::string text(reinterpret_cast<const char*>(source), length);
    uint32_t shader = m_Api.CreateShader(kGLESShaderStageCount - 1, text.c_str());
    if (!m_Api.CheckShader(shader))
    {
        m_Api.DeleteShader(shader);
        return nullptr;
    }
    uint32_t program = m_Api.gl.glCreateProgram();
    m_Api.gl.glAttachShader(program, shader);
    m_Api.gl.glLinkProgram(program);
    m_Api.DeleteShader(shader);
    GLint linked = 0;
    m_Api.gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != 1)
    {
        ErrorString("ERROR: Unable to link compute shader!");
        m_Api.DeleteProgram(program);
        return nullptr;
    }
    return VEXEL_NEW(ComputeProgramGLES, kMemGfxDevice, ComputeProgramGLES{program});
}

void GfxDeviceGLES::DestroyComputeProgram(ComputeProgramHandle& program)
{
    if (program == nullptr)
        return;
    ComputeProgramGLES* record = static_cast<ComputeProgramGLES*>(program);
    if (m_State.program == record->program)
        UseProgramForDevice(m_State, 0, false, 0);
    m_Api.DeleteProgram(record->program);
    VEXEL_DELETE(record, kMemGfxDevice);
    program = nullptr;
}

void GfxDeviceGLES::DispatchComputeProgram(ComputeProgramHandle& program, int32_t x, int32_t y, int32_t z)
{
    if (program == nullptr)
        return;
    // The compute program replaces the draw program in GL: the device state forgets the latter.
    UseProgramForDevice(m_State, static_cast<ComputeProgramGLES*>(program)->program, false, 0);
    m_State.gpuProgram = nullptr;
    m_State.programStages = 0;
    m_State.barrierMask = kDispatchBarrierMask;
    FlushBarriers();
    m_Api.gl.glDispatchCompute(GLuint(x), GLuint(y), GLuint(z));
}

// Compute buffers ----------------------------------------------------------------------------------

ComputeBufferGLES* GfxDeviceGLES::FindComputeBuffer(ComputeBufferID id) const
{
    const auto found = m_ComputeBuffers.find(id);
    return found != m_ComputeBuffers.end() ? found->second : nullptr;
}

uint32_t GfxDeviceGLES::GetComputeBufferGLName(ComputeBufferID id) const
{
    const ComputeBufferGLES* buffer = FindComputeBuffer(id);
    return buffer != nullptr && buffer->data != nullptr ? buffer->data->GetBuffer() : 0;
}

void GfxDeviceGLES::CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, uint32_t flags)
{
    if (!HasCompute() || id == 0)
        return;
    const uint64_t bytes = uint64_t(count) * uint64_t(stride);
    if (bytes == 0 || bytes > 0x7FFFFFFFu || FindComputeBuffer(id) != nullptr)
    {
        ErrorString(FormatString("OpenGL ES: compute buffer %d refused (%zu elements of %zu bytes)", id, count, stride).c_str());
        return;
    }
    BufferPoolGLES* pool = BufferPoolGLES::Get();
    DataBufferGLES* data = pool != nullptr ? pool->Acquire(int32_t(bytes), kUsageStorage, true) : nullptr;
    if (data == nullptr)
        return;
    ComputeBufferGLES* buffer = VEXEL_NEW(ComputeBufferGLES, kMemGfxDevice);
    buffer->data = data;
    buffer->count = count;
    buffer->stride = uint32_t(stride);
    buffer->flags = flags;
    // Append and counter buffers count from 0.
    if (flags & (kComputeFlagAppend | kComputeFlagCounter))
        buffer->counter = pool->Acquire(4, kUsageStorage, true);
    m_ComputeBuffers[id] = buffer;
}

void GfxDeviceGLES::DestroyComputeBuffer(ComputeBufferID id)
{
    const auto found = m_ComputeBuffers.find(id);
    if (found == m_ComputeBuffers.end())
        return;
    ComputeBufferGLES* buffer = found->second;
    if (buffer->counterSlot >= 0 && m_CounterSlots[buffer->counterSlot] == buffer)
        m_CounterSlots[buffer->counterSlot] = nullptr;
    if (buffer->data != nullptr)
        buffer->data->Release();
    if (buffer->counter != nullptr)
        buffer->counter->Release();
    VEXEL_DELETE(buffer, kMemGfxDevice);
    m_ComputeBuffers.erase(found);
}

void GfxDeviceGLES::DestroyComputeBuffers()
{
    while (!m_ComputeBuffers.empty())
        DestroyComputeBuffer(m_ComputeBuffers.begin()->first);
    for (auto& entry : m_ComputeConstantBuffers)
        entry.second->Release();
    m_ComputeConstantBuffers.clear();
    if (m_CounterBuffer != nullptr)
        m_CounterBuffer->Release();
    m_CounterBuffer = nullptr;
    std::fill(std::begin(m_CounterSlots), std::end(m_CounterSlots), nullptr);
}

void GfxDeviceGLES::SetComputeBufferData(ComputeBufferID id, const void* data, size_t size)
{
    ComputeBufferGLES* buffer = FindComputeBuffer(id);
    if (buffer == nullptr || data == nullptr || size == 0 || size > 0x7FFFFFFFu)
        return;
    if (buffer->data->GetSize() < int32_t(size) || buffer->data->IsInFlight())
    {
        // A fresh buffer instead of waiting for the GPU to let go of the old one.
        DataBufferGLES* fresh = BufferPoolGLES::Get()->Acquire(std::max(int32_t(size), buffer->data->GetSize()), kUsageStorage, false);
        if (fresh == nullptr)
            return;
        buffer->data->Release();
        buffer->data = fresh;
        fresh->CreateStorage(fresh->GetSize(), nullptr);
    }
    else
        ImmediateBarrier(kGLESBarrierBufferUpdate, buffer->writeEpoch);
    buffer->data->Upload(0, int32_t(size), data);
    buffer->writeEpoch = m_State.currentEpoch;
    MarkBarrier(kGLESBarrierBufferUpdate, buffer->writeEpoch);
}

void GfxDeviceGLES::GetComputeBufferData(ComputeBufferID id, void* destination, size_t size)
{
    ComputeBufferGLES* buffer = FindComputeBuffer(id);
    if (buffer == nullptr || destination == nullptr || size == 0 || size > size_t(buffer->data->GetSize()))
        return;
    ImmediateBarrier(kGLESBarrierBufferUpdate, buffer->writeEpoch);
    const void* mapped = buffer->data->Map(0, int32_t(size), GL_MAP_READ_BIT);
    if (mapped == nullptr)
        return;
    std::memcpy(destination, mapped, size);
    buffer->data->Unmap();
}

void GfxDeviceGLES::CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination, uint32_t destinationOffset)
{
    ComputeBufferGLES* from = FindComputeBuffer(source);
    ComputeBufferGLES* to = FindComputeBuffer(destination);
    if (from == nullptr || to == nullptr || from->counter == nullptr || from->counterBinding < 0 || m_CounterBuffer == nullptr)
        return;
    if (uint64_t(destinationOffset) + 4 > uint64_t(to->data->GetSize()))
    {
        ErrorString(FormatString("OpenGL ES: a counter copied to offset %u of a compute buffer of %d bytes", destinationOffset,
                                 to->data->GetSize()).c_str());
        return;
    }
    ImmediateBarrier(kGLESBarrierBufferUpdate, from->writeEpoch);
    ImmediateBarrier(kGLESBarrierAtomicCounter, from->writeEpoch);
    ImmediateBarrier(kGLESBarrierBufferUpdate, to->writeEpoch);
    // While bound the count lives in the shared buffer's slot; otherwise in the buffer's own counter.
    if (from->counterSlot >= 0 && m_CounterSlots[from->counterSlot] == from)
        to->data->CopyFrom(*m_CounterBuffer, from->counterSlot * 4, int32_t(destinationOffset), 4);
    else
        to->data->CopyFrom(*from->counter, 0, int32_t(destinationOffset), 4);
}

// Storage buffers, counters and images ----------------------------------------------------------------

void GfxDeviceGLES::PlaceCounter(ComputeBufferGLES& buffer, int32_t binding, int32_t offset, bool reset)
{
    if (buffer.counter == nullptr || binding < 0 || offset < 0)
        return;
    const int32_t slot = offset / 4;
    if (slot >= int32_t(kGLESCounterSlotCount) || binding >= int32_t(kGLESAtomicCounterBindingCount))
    {
        ErrorString(FormatString("OpenGL ES: a counter at binding %d, offset %d lies outside the shared counter buffer", binding,
                                 offset).c_str());
        return;
    }
    buffer.counterBinding = binding;
    buffer.counterOffset = offset;
    if (m_CounterBuffer == nullptr)
    {
        BufferPoolGLES* pool = BufferPoolGLES::Get();
        m_CounterBuffer = pool != nullptr ? pool->Acquire(kCounterBufferBytes, kUsageCounters, true) : nullptr;
        if (m_CounterBuffer == nullptr)
            return;
    }
    // Another buffer's counter in the slot goes back to its own counter buffer first.
    ComputeBufferGLES* occupant = m_CounterSlots[slot];
    if (occupant != nullptr && occupant != &buffer)
    {
        ImmediateBarrier(kGLESBarrierAtomicCounter, occupant->counterEpoch);
        occupant->counter->CopyFrom(*m_CounterBuffer, slot * 4, 0, 4);
        occupant->counterSlot = -1;
        m_CounterSlots[slot] = nullptr;
    }
    if (m_CounterSlots[slot] != &buffer)
    {
        ImmediateBarrier(kGLESBarrierAtomicCounter, buffer.counterEpoch);
        const bool inOldSlot = buffer.counterSlot >= 0 && m_CounterSlots[buffer.counterSlot] == &buffer;
        if (inOldSlot)
            m_CounterBuffer->CopyFrom(*m_CounterBuffer, buffer.counterSlot * 4, slot * 4, 4);
        else
            m_CounterBuffer->CopyFrom(*buffer.counter, 0, slot * 4, 4);
        if (inOldSlot)
            m_CounterSlots[buffer.counterSlot] = nullptr;
    }
    else
        MarkBarrier(kGLESBarrierAtomicCounter, buffer.counterEpoch);
    buffer.counterEpoch = m_State.currentEpoch;
    m_CounterSlots[slot] = &buffer;
    buffer.counterSlot = slot;
    m_Api.BindAtomicCounterBufferBase(binding, m_CounterBuffer->GetBuffer());
    if (reset)
    {
        const uint32_t zero = 0;
        buffer.counter->Upload(0, 4, &zero);
        m_CounterBuffer->Upload(slot * 4, 4, &zero);
    }
}

void GfxDeviceGLES::BindStorageBuffer(ComputeBufferID id, int32_t binding, int32_t counterBinding, int32_t counterOffset,
                                      bool resetCounter, bool written)
{
    ComputeBufferGLES* buffer = FindComputeBuffer(id);
    if (buffer == nullptr)
        return;
    if (binding != kNoStorageBinding)
        m_Api.BindShaderStorageBufferBase(binding, buffer->data->GetBuffer());
    buffer->data->MarkUsed();
    MarkBarrier(kGLESBarrierShaderStorage, buffer->writeEpoch);
    if (buffer->flags & kComputeFlagIndirectArguments)
        MarkBarrier(kGLESBarrierCommand, buffer->writeEpoch);
    if (written)
    {
        buffer->writeEpoch = m_State.currentEpoch + 1;
        buffer->data->MarkWritten();
    }
    PlaceCounter(*buffer, counterBinding, counterOffset, resetCounter);
}

void GfxDeviceGLES::BindImage(TextureHandle texture, int32_t unit)
{
    if (texture == 0)
        return;
    GLESTextureRecord* record = GetTextureRecord(texture);
    const int32_t format = record != nullptr ? record->renderTextureFormat : -1;
    if (record == nullptr || !IsGLESObject(record->texture) || format < 0 || format >= kRenderTextureFormatCount ||
        !GetGraphicsCaps().supportsRandomWriteFormat[format] || m_Api.gl.glBindImageTexture == nullptr)
    {
        WarningString("Bad render texture format for random writes: Not supported as GL image unit format.");
        return;
    }
    MarkBarrier(kGLESBarrierShaderImageAccess, record->writeEpoch);
    record->writeEpoch = m_State.currentEpoch + 1;
    const int32_t row = m_Api.GetFormats().RenderTextureFormatRow(format, false);
    m_Api.gl.glBindImageTexture(GLuint(unit), record->texture, 0, GL_TRUE, 0, GL_WRITE_ONLY,
                                m_Api.GetFormats().Row(row).internalFormat);
}

void GfxDeviceGLES::BindComputeResources(const ComputeResourceBindings& bindings)
{
    const auto* textures = static_cast<const ComputeTextureBinding*>(bindings.textures);
    for (int32_t i = 0; i < bindings.textureCount && textures != nullptr; ++i)
    {
        const GLESTextureRecord* record = textures[i].texture != 0 ? GetTextureRecord(textures[i].texture) : nullptr;
        if (record == nullptr)
            continue;
        MarkBarrier(kGLESBarrierTextureFetch, record->writeEpoch);
        SetTextureForDevice(m_State, record->texture, textures[i].dimension, textures[i].unit, textures[i].samplerIndex);
    }
    const auto* buffers = static_cast<const ComputeBufferBinding*>(bindings.buffers);
    for (int32_t i = 0; i < bindings.bufferCount && buffers != nullptr; ++i)
        BindStorageBuffer(buffers[i].buffer, buffers[i].binding, buffers[i].counterBinding, buffers[i].counterOffset, false, false);
    const auto* targets = static_cast<const ComputeBufferBinding*>(bindings.randomWrites);
    for (int32_t i = 0; i < bindings.randomWriteCount && targets != nullptr; ++i)
    {
        // A negative binding names an image unit; the entry's ID is then a texture handle.
        if (targets[i].binding < 0)
            BindImage(TextureHandle(targets[i].buffer), targets[i].binding & 0x7FFFFFFF);
        else
            BindStorageBuffer(targets[i].buffer, targets[i].binding, targets[i].counterBinding, targets[i].counterOffset, false, true);
    }
}

// Random-write targets ------------------------------------------------------------------------------

void GfxDeviceGLES::SetRandomWriteTargetTexture(int32_t index, TextureHandle texture)
{
    if (index < 0 || index >= kGLESRandomWriteCount)
    {
        WarningString("Random write target index out of bounds");
        return;
    }
    m_State.randomWriteTextures[index] = texture;
    m_State.randomWriteBuffers[index] = 0;
    m_State.highestRandomWrite = std::max(m_State.highestRandomWrite, index);
}

void GfxDeviceGLES::SetRandomWriteTargetBuffer(int32_t index, ComputeBufferID buffer)
{
    if (index < 0 || index >= kGLESRandomWriteCount)
    {
        WarningString("Random write target index out of bounds");
        return;
    }
    m_State.randomWriteBuffers[index] = buffer;
    m_State.randomWriteTextures[index] = 0;
    m_State.highestRandomWrite = std::max(m_State.highestRandomWrite, index);
}

void GfxDeviceGLES::ClearRandomWriteTargets()
{
    for (int32_t i = 0; i <= m_State.highestRandomWrite && i < kGLESRandomWriteCount; ++i)
        m_State.randomWriteTextures[i] = m_State.randomWriteBuffers[i] = 0;
    m_State.highestRandomWrite = -1;
}

void GfxDeviceGLES::BindRandomWriteTargets()
{
    // A buffer is placed only where the bound program declares a storage buffer at that index.
    const GpuProgramParameters* parameters =
        m_State.gpuProgram != nullptr && m_State.gpuProgram->GetKind() == kGLESKindGlslProgram
            ? static_cast<const GlslGpuProgramGLES*>(m_State.gpuProgram)->GetParameters()
            : nullptr;
    const size_t declared = parameters != nullptr ? parameters->GetBufferParams().size() : 0;
    for (int32_t i = 0; i <= m_State.highestRandomWrite && i < kGLESRandomWriteCount; ++i)
    {
        if (m_State.randomWriteTextures[i] != 0)
            BindImage(m_State.randomWriteTextures[i], i);
        else if (m_State.randomWriteBuffers[i] != 0 && size_t(i) < declared)
        {
            const GpuProgramParameters::BufferParameter& entry = parameters->GetBufferParams()[size_t(i)];
            if (entry.nameId != -1)
                BindStorageBuffer(m_State.randomWriteBuffers[i], i, entry.value0, entry.value1, true, true);
        }
    }
}

// Compute constant buffers and uniforms ---------------------------------------------------------------

void GfxDeviceGLES::CreateComputeConstantBuffers(int32_t count, const uint32_t* sizes, ComputeBufferID* outIds)
{
    if (outIds == nullptr || count <= 0)
        return;
    BufferPoolGLES* pool = HasCompute() ? BufferPoolGLES::Get() : nullptr;
    for (int32_t i = 0; i < count; ++i)
    {
        outIds[i] = 0;
        const uint32_t size = sizes != nullptr ? sizes[i] : 0;
        if (pool == nullptr || size == 0 || size > 0x7FFFFFFFu)
            continue;
        DataBufferGLES* data = pool->Acquire(int32_t(size), kUsageConstants, false);
        if (data == nullptr)
            continue;
        data->CreateStorage(data->GetSize(), nullptr);
        outIds[i] = CreateComputeBufferID();
        m_ComputeConstantBuffers[outIds[i]] = data;
    }
}

void GfxDeviceGLES::DestroyComputeConstantBuffers(int32_t count, ComputeBufferID* ids)
{
    for (int32_t i = 0; i < count && ids != nullptr; ++i)
    {
        const auto found = ids[i] != 0 ? m_ComputeConstantBuffers.find(ids[i]) : m_ComputeConstantBuffers.end();
        if (found == m_ComputeConstantBuffers.end())
            continue;
        found->second->Release();
        m_ComputeConstantBuffers.erase(found);
        FreeComputeBufferID(ids[i]);
        ids[i] = 0;
    }
}

void GfxDeviceGLES::UpdateComputeConstantBuffers(int32_t count, const ComputeBufferID* ids, uint32_t dirtyMask, const uint8_t* data,
                                                 const uint32_t* sizes, const uint32_t* offsets, const int32_t* bindPoints)
{
    if (ids == nullptr || bindPoints == nullptr || sizes == nullptr || offsets == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i)
    {
        const auto found = bindPoints[i] >= 0 ? m_ComputeConstantBuffers.find(ids[i]) : m_ComputeConstantBuffers.end();
        if (found == m_ComputeConstantBuffers.end())
            continue;
        DataBufferGLES*& buffer = found->second;
        const bool dirty = i < 32 && (dirtyMask & (1u << i)) != 0;
        if (dirty && data != nullptr && sizes[i] > 0 && sizes[i] <= 0x7FFFFFFFu)
        {
            // A buffer the GPU may still read, or one too small, is replaced instead of waited for.
            if (buffer->IsInFlight() || buffer->GetSize() < int32_t(sizes[i]))
            {
                DataBufferGLES* fresh = BufferPoolGLES::Get()->Acquire(int32_t(sizes[i]), kUsageConstants, false);
                if (fresh == nullptr)
                    continue;
                fresh->CreateStorage(fresh->GetSize(), nullptr);
                buffer->Release();
                buffer = fresh;
            }
            buffer->Upload(0, int32_t(sizes[i]), data + offsets[i]);
        }
        m_Api.BindUniformBufferBase(bindPoints[i], buffer->GetBuffer());
        buffer->MarkUsed();
    }
}

void GfxDeviceGLES::SetComputeUniform(ComputeProgramHandle program, const void* parameter, size_t count, const void* data)
{
    if (program == nullptr || parameter == nullptr || data == nullptr)
        return;
    const ComputeParameterDesc& desc = *static_cast<const ComputeParameterDesc*>(parameter);
    const int64_t expected = int64_t(desc.rows) * desc.columns * desc.arraySize;
    const int64_t given = int64_t(count / 4);
    if (given > expected)
        WarningString(FormatString("ComputeShader: Trying to set uniform with %i elements whereas only %i were expected. The excess "
                                   "data is being discarded.",
                                   int32_t(given), int32_t(expected))
                          .c_str());
    else if (given < expected)
    {
        ErrorString(FormatString("ComputeShader: Trying to set uniform with %i elements whereas %i were expected. Could not set "
                                 "uniform.",
                                 int32_t(given), int32_t(expected))
                        .c_str());
        return;
    }
    const GLuint name = static_cast<ComputeProgramGLES*>(program)->program;
    const GLint location = desc.location;
    const GLsizei n = desc.arraySize;
    const EntryPointsGLES& gl = m_Api.gl;
    const float* f = static_cast<const float*>(data);
    const GLint* i = static_cast<const GLint*>(data);
    const GLuint* u = static_cast<const GLuint*>(data);
    const int32_t rows = desc.rows, columns = desc.columns;
    if (desc.type == kComputeParamFloat)
    {
        // Matrices are never transposed; the call follows columns x rows.
        typedef void(GL_APIENTRYP MatrixCall)(GLuint, GLint, GLsizei, GLboolean, const GLfloat*);
        const MatrixCall matrices[3][3] = {
            {gl.glProgramUniformMatrix2fv, gl.glProgramUniformMatrix2x3fv, gl.glProgramUniformMatrix2x4fv},
            {gl.glProgramUniformMatrix3x2fv, gl.glProgramUniformMatrix3fv, gl.glProgramUniformMatrix3x4fv},
            {gl.glProgramUniformMatrix4x2fv, gl.glProgramUniformMatrix4x3fv, gl.glProgramUniformMatrix4fv}};
        if (columns == 1 && rows >= 1 && rows <= 4)
        {
            typedef void(GL_APIENTRYP VectorCall)(GLuint, GLint, GLsizei, const GLfloat*);
            const VectorCall vectors[4] = {gl.glProgramUniform1fv, gl.glProgramUniform2fv, gl.glProgramUniform3fv, gl.glProgramUniform4fv};
            if (vectors[rows - 1] != nullptr)
                vectors[rows - 1](name, location, n, f);
            return;
        }
        if (columns >= 2 && columns <= 4 && rows >= 2 && rows <= 4)
        {
            if (MatrixCall call = matrices[columns - 2][rows - 2])
                call(name, location, n, GL_FALSE, f);
            return;
        }
    }
    else if (rows >= 1 && rows <= 4)
    {
        if (desc.type == kComputeParamInt)
        {
            typedef void(GL_APIENTRYP IntCall)(GLuint, GLint, GLsizei, const GLint*);
            const IntCall calls[4] = {gl.glProgramUniform1iv, gl.glProgramUniform2iv, gl.glProgramUniform3iv, gl.glProgramUniform4iv};
            if (calls[rows - 1] != nullptr)
                calls[rows - 1](name, location, n, i);
        }
        else
        {
            typedef void(GL_APIENTRYP UIntCall)(GLuint, GLint, GLsizei, const GLuint*);
            const UIntCall calls[4] = {gl.glProgramUniform1uiv, gl.glProgramUniform2uiv, gl.glProgramUniform3uiv,
                                       gl.glProgramUniform4uiv};
            if (calls[rows - 1] != nullptr)
                calls[rows - 1](name, location, n, u);
        }
        return;
    }
    ErrorString(FormatString("ComputeShader: a uniform of %d rows and %d columns has no uniform call", rows, columns).c_str());
}

// Resource queries ---------------------------------------------------------------------------------------

namespace
{
int32_t ComputeTypeOf(int32_t dataType)
{
    switch (dataType)
    {
        case kShaderParamFloat:
        case kShaderParamHalf: return kComputeParamFloat;
        case kShaderParamUInt: return kComputeParamUInt;
        default: return kComputeParamInt;  // int, bool and short are set as integers
    }
}

template<class Entry> Entry* FindByName(dynamic_array<Entry>& entries, int32_t nameId)
{
    for (Entry& entry : entries)
        if (entry.nameId == nameId)
            return &entry;
    return nullptr;
}
}

void GfxDeviceGLES::ResolveComputeProgramResources(ComputeProgramHandle program, void* kernelRecord, void* constantBufferLayouts,
                                                   void* globalValues, bool flags)
{
    if (program == nullptr || kernelRecord == nullptr)
        return;
    ComputeKernelResources& kernel = *static_cast<ComputeKernelResources*>(kernelRecord);
    const bool refresh = flags;
    if (!refresh)
    {
        kernel.constantBuffers.clear();
        kernel.textures.clear();
        kernel.samplers.clear();
        kernel.buffers.clear();
        kernel.images.clear();
    }
    kernel.constantBufferBindings.clear();
    // The program is current while it is read back (sampler units and block bindings are set on it).
    UseProgramForDevice(m_State, static_cast<ComputeProgramGLES*>(program)->program, false, 0);
    m_State.gpuProgram = nullptr;
    m_State.programStages = 0;
    GpuProgramParameters parameters;
    dynamic_array<GlslImageParameterGLES> images(kMemTempAlloc);
    QueryGlslProgramGLES(m_Api, static_cast<ComputeProgramGLES*>(program)->program, parameters, &images);

    if (ComputeGlobalValues* globals = static_cast<ComputeGlobalValues*>(globalValues))
    {
        const auto& values = parameters.GetValueParams();
        for (size_t v = 0; v < values.size(); ++v)
        {
            const GpuProgramParameters::ValueParameter& p = values[v];
            // A vector is one column of its components; an array's own entry takes the shape of its
            // first element, which follows it.
            const GpuProgramParameters::ValueParameter& shape =
                !p.isMatrix && p.columnCount == 0 && v + 1 < values.size() ? values[v + 1] : p;
            const int32_t rows = shape.isMatrix ? shape.rowCount : shape.columnCount;
            const int32_t columns = shape.isMatrix ? shape.columnCount : 1;
            globals->push_back(ComputeGlobalValue{p.nameId, {ComputeTypeOf(p.dataType), p.index, p.arraySize, rows, columns}});
        }
    }
    ComputeConstantBufferLayouts* layouts = static_cast<ComputeConstantBufferLayouts*>(constantBufferLayouts);
    for (const GpuProgramParameters::ConstantBufferParameter& buffer : parameters.GetConstantBuffers())
    {
        if (layouts != nullptr)
        {
            auto layout = std::find_if(layouts->begin(), layouts->end(),
                                       [&](const ComputeConstantBufferLayout& l) { return l.nameId == buffer.nameId; });
            if (layout == layouts->end())
            {
                layouts->emplace_back();
                layout = layouts->end() - 1;
                layout->nameId = buffer.nameId;
                layout->size = buffer.size;
            }
            if (layout->members.empty())
                layout->members.assign(buffer.values.begin(), buffer.values.end());
        }
        kernel.constantBufferBindings.push_back(ComputeResourceEntry{buffer.nameId, -1, buffer.bindPoint});
    }

    const auto& textures = parameters.GetTextureParams();
    if (!refresh)
        for (const GpuProgramParameters::TextureParameter& t : textures)
        {
            kernel.textures.push_back(ComputeResourceEntry{t.nameId, -1, t.index});
            // The texture's own sampler (state index 4) on the texture's unit.
            kernel.samplers.push_back(ComputeSamplerPair{kGLESSamplerStateNone, t.index});
        }
    else
    {
        // Kept entries take their new units; entries the program no longer has go.
        size_t kept = 0;
        for (size_t e = 0; e < kernel.textures.size(); ++e)
        {
            auto found = std::find_if(textures.begin(), textures.end(),
                                      [&](const GpuProgramParameters::TextureParameter& t) { return t.nameId == kernel.textures[e].nameId; });
            if (found == textures.end())
                continue;
            ComputeResourceEntry entry = kernel.textures[e];
            ComputeSamplerPair sampler = e < kernel.samplers.size() ? kernel.samplers[e] : ComputeSamplerPair{kGLESSamplerStateNone, 0};
            entry.binding = found->index;
            sampler.unit = found->index;
            kernel.textures[kept] = entry;
            if (kept < kernel.samplers.size())
                kernel.samplers[kept] = sampler;
            ++kept;
        }
        kernel.textures.resize_uninitialized(kept);
        kernel.samplers.resize_uninitialized(std::min(kept, kernel.samplers.size()));
    }

    for (const GpuProgramParameters::BufferParameter& b : parameters.GetBufferParams())
    {
        if (b.nameId == -1)
            continue;  // a gap between bindings
        if (!refresh)
        {
            kernel.buffers.push_back(ComputeBufferEntry{b.nameId, -1, b.bindIndex, b.value0, b.value1});
            continue;
        }
        if (ComputeBufferEntry* entry = FindByName(kernel.buffers, b.nameId))
        {
            entry->binding = b.bindIndex;
            entry->counterBinding = b.value0;
            entry->counterOffset = b.value1;
        }
        else if (ComputeResourceEntry* image = FindByName(kernel.images, b.nameId))
            image->binding = b.bindIndex;
    }

    for (const GlslImageParameterGLES& image : images)
    {
        if (!refresh)
            kernel.images.push_back(ComputeResourceEntry{image.nameId, -1, image.unit});
        else if (ComputeResourceEntry* entry = FindByName(kernel.images, image.nameId))
            entry->binding = image.unit;
    }
}

// Indirect draws ------------------------------------------------------------------------------------

void GfxDeviceGLES::DrawNullGeometryIndirect(int32_t topology, ComputeBufferID arguments, uint32_t byteOffset)
{
    const ComputeBufferGLES* buffer = arguments != 0 ? FindComputeBuffer(arguments) : nullptr;
    if (buffer == nullptr)
        return;
    // The arguments are read by the draw command: a GPU write into them needs the command barrier.
    MarkBarrier(kGLESBarrierCommand, buffer->writeEpoch);
    m_State.barrierMask = kIndirectDrawBarrierMask;
    BeforeDrawCall();
    // The call layer binds to the upload target unless buffers go to their own targets; the draw
    // reads its arguments from the indirect target only.
    if (GetGraphicsCaps().gles.bindBuffersToOwnTarget)
        m_Api.BindBuffer(buffer->data->GetBuffer(), kGLESTargetDrawIndirect);
    else
        m_Api.gl.glBindBuffer(GL_DRAW_INDIRECT_BUFFER, buffer->data->GetBuffer());
    m_Api.DrawArraysIndirect(topology, byteOffset);
}
