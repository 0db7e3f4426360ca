// The compute slots of GfxDeviceGLES: compute programs and dispatches, compute buffers, random-write
// targets, and the memory-barrier bookkeeping that issues a barrier only where a resource written
// by the GPU is used afterwards.
#include <algorithm>
#include <cstring>
#include <string>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GLES/BufferPoolGLES.h"
#include "Runtime/GraphicsDevice/GLES/DataBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLESApiShaders.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
// The barrier kinds a draw and a dispatch let through (the others wait for an immediate barrier).
constexpr uint32_t kDrawBarrierMask = 0x3C2F;
constexpr uint32_t kDispatchBarrierMask = 0x382C;
constexpr uint32_t kIndirectDrawBarrierMask = 0x3C6F;
constexpr uint32_t kComputeFlagIndirectArguments = 0x100;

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
        m_Api.gl.glDeleteProgram(program);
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
    m_Api.gl.glDeleteProgram(record->program);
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
    DataBufferGLES* data = pool != nullptr ? pool->Acquire(int32_t(bytes), 9, true) : nullptr;
    if (data == nullptr)
        return;
    ComputeBufferGLES* buffer = VEXEL_NEW(ComputeBufferGLES, kMemGfxDevice);
    buffer->data = data;
    buffer->count = count;
    buffer->stride = uint32_t(stride);
    buffer->flags = flags;
    m_ComputeBuffers[id] = buffer;
}

void GfxDeviceGLES::DestroyComputeBuffer(ComputeBufferID id)
{
    const auto found = m_ComputeBuffers.find(id);
    if (found == m_ComputeBuffers.end())
        return;
    if (found->second->data != nullptr)
        found->second->data->Release();
    VEXEL_DELETE(found->second, kMemGfxDevice);
    m_ComputeBuffers.erase(found);
}

void GfxDeviceGLES::DestroyComputeBuffers()
{
    while (!m_ComputeBuffers.empty())
        DestroyComputeBuffer(m_ComputeBuffers.begin()->first);
}

void GfxDeviceGLES::SetComputeBufferData(ComputeBufferID id, const void* data, size_t size)
{
    ComputeBufferGLES* buffer = FindComputeBuffer(id);
    if (buffer == nullptr || data == nullptr || size == 0 || size > 0x7FFFFFFFu)
        return;
    if (buffer->data->GetSize() < int32_t(size) || buffer->data->IsInFlight())
    {
        // A fresh buffer instead of waiting for the GPU to let go of the old one.
        DataBufferGLES* fresh = BufferPoolGLES::Get()->Acquire(std::max(int32_t(size), buffer->data->GetSize()), 9, false);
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

void GfxDeviceGLES::BindStorageBuffer(ComputeBufferID id, int32_t binding, bool written)
{
    ComputeBufferGLES* buffer = FindComputeBuffer(id);
    if (buffer == nullptr)
        return;
    if (binding != 0x7FFFFFFF)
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
        BindStorageBuffer(buffers[i].buffer, buffers[i].binding, false);
    const auto* targets = static_cast<const ComputeBufferBinding*>(bindings.randomWrites);
    for (int32_t i = 0; i < bindings.randomWriteCount && targets != nullptr; ++i)
    {
        if (targets[i].binding < 0)
            // Image units need the owning texture's render-texture format, which the texture
            // layer does not record for this device yet.
            ReportUnsupportedSlotGLES(kGfxSlot_SetRandomWriteTargetTexture);
        else
            BindStorageBuffer(targets[i].buffer, targets[i].binding, true);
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
    for (int32_t i = 0; i <= m_State.highestRandomWrite && i < kGLESRandomWriteCount; ++i)
    {
        if (m_State.randomWriteTextures[i] != 0)
            ReportUnsupportedSlotGLES(kGfxSlot_SetRandomWriteTargetTexture);
        else if (m_State.randomWriteBuffers[i] != 0)
            BindStorageBuffer(m_State.randomWriteBuffers[i], i, true);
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
