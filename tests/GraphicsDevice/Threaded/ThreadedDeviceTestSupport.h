// Test support for the threaded device: a recording back end that also logs the arguments of the
// calls it gets (objects named by the order the device made them, so that two devices' logs
// compare), clients made through the creation flags over it, an error counter on the engine log
// and a reader of the commands a client wrote.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxDeviceRecording.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/Threaded/ClientShaderServices.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommands.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceWorker.h"

namespace threadedtest
{
// The engine log's errors, from any thread.
struct ErrorLog
{
    std::mutex mutex;
    std::vector<std::string> errors;
    static ErrorLog& Get()
    {
        static ErrorLog log;
        return log;
    }
    static int Hook(std::string& message, std::string&, std::string&, int32_t, std::string&, int32_t*, int32_t mode, int32_t)
    {
        if (mode == 1)
        {
            std::lock_guard<std::mutex> lock(Get().mutex);
            Get().errors.push_back(message);
        }
        return 0;
    }
    static std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> lock(Get().mutex);
        std::vector<std::string> errors;
        errors.swap(Get().errors);
        return errors;
    }
    static bool Contains(const std::vector<std::string>& errors, const std::string& text)
    {
        return std::find(errors.begin(), errors.end(), text) != errors.end();
    }
};

inline std::string Floats(const float* values, int32_t count)
{
    std::string text;
    for (int32_t i = 0; i < count; ++i)
        text += FormatString(" %g", values[i]);
    return text;
}

// A GPU program that does nothing, of a given kind.
class FakeGpuProgram : public GpuProgram
{
public:
    explicit FakeGpuProgram(int32_t kind) { m_Kind = kind; }
    void ApplyGpuProgram(const GpuProgramParameters*, const uint8_t*) override {}
};

// A recording device that writes a line per call of the operations a frame uses, with its
// arguments; buffers and declarations are named by the order in which this device made them.
class CallLogDevice : public GfxDeviceRecording
{
public:
    explicit CallLogDevice(GfxDeviceRenderer renderer = kGfxRendererOpenGLES3x) : GfxDeviceRecording(renderer) {}

    std::vector<std::string> log;
    std::vector<RenderTargetSetup> targets;
    std::vector<std::vector<uint8_t>> shaderBlocks;  // stage 0's block of each SetShadersThreadable

    void Log(const std::string& line) { log.push_back(line); }
    int32_t BufferName(const GfxBuffer* buffer) const
    {
        auto found = std::find(m_Buffers.begin(), m_Buffers.end(), buffer);
        return found != m_Buffers.end() ? int32_t(found - m_Buffers.begin()) : -1;
    }
    int32_t DeclarationName(const VertexDeclaration* declaration) const
    {
        auto found = std::find(m_Declarations.begin(), m_Declarations.end(), declaration);
        return found != m_Declarations.end() ? int32_t(found - m_Declarations.begin()) : -1;
    }

    IndexBuffer* CreateIndexBuffer() override
    {
        IndexBuffer* buffer = GfxDeviceRecording::CreateIndexBuffer();
        m_Buffers.push_back(buffer);
        return buffer;
    }
    VertexBuffer* CreateVertexBuffer() override
    {
        VertexBuffer* buffer = GfxDeviceRecording::CreateVertexBuffer();
        m_Buffers.push_back(buffer);
        return buffer;
    }
    VertexDeclaration* GetVertexDeclaration(const VertexChannelLayout& layout) override
    {
        GfxDeviceRecording::GetVertexDeclaration(layout);
        for (size_t i = 0; i < m_Layouts.size(); ++i)
            if (m_Layouts[i] == layout)
                return m_Declarations[i];
        m_Layouts.push_back(layout);
        m_Declarations.push_back(&m_DeclarationObjects[m_Declarations.size() % 8]);
        return m_Declarations.back();
    }
    void UpdateBuffer(GfxBuffer* buffer, int32_t usage, int32_t mode, size_t size, const void* data, uint32_t flags) override
    {
        GfxDeviceRecording::UpdateBuffer(buffer, usage, mode, size, data, flags);
        uint32_t sum = 0;
        for (size_t i = 0; data != nullptr && i < size; ++i)
            sum = sum * 31 + static_cast<const uint8_t*>(data)[i];
        Log(FormatString("UpdateBuffer b%d %d %d %zu %08x %u", BufferName(buffer), usage, mode, size, sum, flags));
    }
    void SetViewport(const RectInt& r) override
    {
        GfxDeviceRecording::SetViewport(r);
        Log(FormatString("SetViewport %d %d %d %d", r.x, r.y, r.width, r.height));
    }
    void SetScissorRect(const RectInt& r) override
    {
        GfxDeviceRecording::SetScissorRect(r);
        Log(FormatString("SetScissorRect %d %d %d %d", r.x, r.y, r.width, r.height));
    }
    void SetWorldMatrix(const Matrix4x4f& m) override
    {
        GfxDeviceRecording::SetWorldMatrix(m);
        Log("SetWorldMatrix" + Floats(m.m_Data, 16));
    }
    void SetViewMatrix(const Matrix4x4f& m) override
    {
        GfxDeviceRecording::SetViewMatrix(m);
        Log("SetViewMatrix" + Floats(m.m_Data, 16));
    }
    void SetProjectionMatrix(const Matrix4x4f& m) override
    {
        GfxDeviceRecording::SetProjectionMatrix(m);
        Log("SetProjectionMatrix" + Floats(m.m_Data, 16));
    }
    void SetTextures(ShaderStage stage, int32_t count, const TextureBinding* textures) override
    {
        GfxDeviceRecording::SetTextures(stage, count, textures);
        std::string line = FormatString("SetTextures %d %d", stage, count);
        for (int32_t i = 0; i < count; ++i)
            line += FormatString(" (%d %d %d)", textures[i].unit, textures[i].sampler, textures[i].texture);
        Log(line);
    }
    void SetBlendState(const GfxBlendState* state) override
    {
        GfxDeviceRecording::SetBlendState(state);
        Log(state != nullptr ? FormatString("SetBlendState mask %d src %d dst %d", state->desc.renderTargetWriteMask,
                                            state->desc.srcBlend, state->desc.dstBlend)
                             : std::string("SetBlendState null"));
    }
    void SetDepthState(const GfxDepthState* state) override
    {
        GfxDeviceRecording::SetDepthState(state);
        Log(state != nullptr ? FormatString("SetDepthState %d %d", state->desc.depthWrite, state->desc.depthFunc)
                             : std::string("SetDepthState null"));
    }
    void SetStencilState(const GfxStencilState* state, int32_t reference) override
    {
        GfxDeviceRecording::SetStencilState(state, reference);
        Log(state != nullptr ? FormatString("SetStencilState %d %d %d ref %d", state->desc.stencilEnable,
                                            state->desc.readMask, state->desc.stencilFuncFront, reference)
                             : std::string("SetStencilState null"));
    }
    void SetRasterState(const GfxRasterState* state) override
    {
        GfxDeviceRecording::SetRasterState(state);
        Log(state != nullptr ? FormatString("SetRasterState %d %d %g", state->desc.cullMode, state->desc.depthBias,
                                            state->desc.slopeScaledDepthBias)
                             : std::string("SetRasterState null"));
    }
    void DrawBuffers(IndexBuffer* indices, const VertexStream* streams, int32_t streamCount, const DrawRange* ranges,
                     int32_t rangeCount, VertexDeclaration* declaration, const ChannelAssigns& channels) override
    {
        GfxDeviceRecording::DrawBuffers(indices, streams, streamCount, ranges, rangeCount, declaration, channels);
        std::string line = FormatString("DrawBuffers ib%d decl%d channels %08x", BufferName(indices),
                                        DeclarationName(declaration), channels.targetMask);
        for (int32_t i = 0; i < streamCount; ++i)
            line += FormatString(" (b%d %u)", BufferName(streams[i].buffer), streams[i].stride);
        for (int32_t i = 0; i < rangeCount; ++i)
            line += FormatString(" [%u %u %u %u]", ranges[i].topology, ranges[i].firstIndexByte, ranges[i].indexCount,
                                 ranges[i].vertexCount);
        Log(line);
    }
    void Clear(uint32_t flags, const ColorRGBA& color, float depth, int32_t stencil) override
    {
        GfxDeviceRecording::Clear(flags, color, depth, stencil);
        Log(FormatString("Clear %u %g %g %g %g %g %d", flags, color.r, color.g, color.b, color.a, depth, stencil));
    }
    void SetRenderTargets(const RenderTargetSetup& setup) override
    {
        GfxDeviceRecording::SetRenderTargets(setup);
        targets.push_back(setup);
    }
    void SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const uint8_t* const* blocks) override
    {
        GfxDeviceRecording::SetShadersThreadable(programs, parameters, blocks);
        std::vector<uint8_t> block;
        if (blocks != nullptr && blocks[0] != nullptr)
            block.assign(blocks[0], blocks[0] + m_BlockSize);
        shaderBlocks.push_back(block);
    }
    GpuProgram* CreateGpuProgram(int32_t programType, const char* source, CreateGpuProgramOutput& output) override
    {
        (void)output;
        Log(FormatString("CreateGpuProgram %d %s", programType, source));
        return VEXEL_NEW(FakeGpuProgram, kMemGfxDevice, programType);
    }
    void CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination, uint32_t offset) override
    {
        GfxDeviceRecording::CopyComputeBufferCount(source, destination, offset);
        Log(FormatString("CopyComputeBufferCount %d %d %u", source, destination, offset));
    }
    void CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, uint32_t flags) override
    {
        GfxDeviceRecording::CreateComputeBuffer(id, count, stride, flags);
        Log(FormatString("CreateComputeBuffer %d %zu %zu %u", id, count, stride, flags));
    }
    void UpdateComputeConstantBuffers(int32_t count, const ComputeBufferID* ids, uint32_t dirtyMask, const uint8_t* data,
                                      const uint32_t* sizes, const uint32_t* offsets, const int32_t* bindPoints) override
    {
        GfxDeviceRecording::UpdateComputeConstantBuffers(count, ids, dirtyMask, data, sizes, offsets, bindPoints);
        std::string line = FormatString("UpdateComputeConstantBuffers %d %x", count, dirtyMask);
        for (int32_t i = 0; i < count; ++i)
            line += FormatString(" (%u %u %d first %u)", sizes[i], offsets[i], bindPoints[i], data[offsets[i]]);
        Log(line);
    }
    // How many bytes of stage 0's block the log keeps.
    void SetLoggedBlockSize(size_t size) { m_BlockSize = size; }

private:
    std::vector<const GfxBuffer*> m_Buffers;
    std::vector<VertexChannelLayout> m_Layouts;
    std::vector<VertexDeclaration*> m_Declarations;
    VertexDeclaration m_DeclarationObjects[8];
    size_t m_BlockSize = 0;
};

inline GfxDevice* CreateCallLogDevice(int32_t renderer)
{
    return VEXEL_NEW(CallLogDevice, kMemGfxDevice, GfxDeviceRenderer(renderer));
}

struct ClientDeleter
{
    void operator()(GfxDevice* device) const { VEXEL_DELETE(device, kMemGfxDevice); }
};
typedef std::unique_ptr<GfxDeviceClient, ClientDeleter> ClientPtr;

// Every test gets the call-log back end through the factory and an empty error log.
class ThreadedDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetGfxDeviceFactory(&CreateCallLogDevice);
        ErrorLog::Take();
        SetPreLogHook(&ErrorLog::Hook);
    }
    void TearDown() override
    {
        SetPreLogHook(nullptr);
        SetGfxDeviceFactory(nullptr);
    }
    static ClientPtr MakeClient(int32_t flags)
    {
        return ClientPtr(static_cast<GfxDeviceClient*>(CreateThreadedOrDirectGfxDevice(kGfxRendererOpenGLES3x, flags)));
    }
    static CallLogDevice& Real(GfxDeviceClient& client) { return *static_cast<CallLogDevice*>(client.GetRealDevice()); }
};

// The bytes a threaded client without a worker wrote into its ring, read back command by command.
class WrittenCommands
{
public:
    explicit WrittenCommands(GfxDeviceClient& client, uint32_t from = 0)
    {
        CommandStreamBuffer& stream = *client.GetMainStream();
        m_Buffer = static_cast<const uint8_t*>(stream.GetBuffer());
        // A reservation of nothing gives the write position without moving it.
        m_Size = uint32_t(static_cast<const uint8_t*>(stream.GetWriteDataPointer(0, 4)) - m_Buffer);
        // The view covers the ring from its start, so that 8-byte items align as they were written.
        m_View.CreateReadOnly(m_Buffer, m_Size);
        if (from != 0)
            ReadCommandArray<uint32_t>(m_View, from / 4);
    }
    static uint32_t Position(GfxDeviceClient& client)
    {
        CommandStreamBuffer& stream = *client.GetMainStream();
        return uint32_t(static_cast<const uint8_t*>(stream.GetWriteDataPointer(0, 4)) -
                        static_cast<const uint8_t*>(stream.GetBuffer()));
    }
    uint32_t Size() const { return m_Size; }
    const uint8_t* Bytes() const { return m_Buffer; }
    CommandStreamBuffer& View() { return m_View; }
    template<class T> const T& Read() { return *ReadCommandItem<T>(m_View); }
    uint32_t ReadId() { return Read<uint32_t>(); }

private:
    const uint8_t* m_Buffer;
    uint32_t m_Size;
    CommandStreamBuffer m_View;
};

// The objects a frame draws with, made on a device before its frames.
struct FrameObjects
{
    const GfxBlendState* blend = nullptr;
    const GfxDepthState* depth = nullptr;
    const GfxStencilState* stencil = nullptr;
    const GfxRasterState* raster = nullptr;
    const GfxBlendState* defaultBlend = nullptr;
    VertexBuffer* vertices = nullptr;
    IndexBuffer* indices = nullptr;
    VertexDeclaration* declaration = nullptr;
};

inline FrameObjects MakeFrameObjects(GfxDevice& device)
{
    FrameObjects objects;
    GfxBlendStateDesc blend;
    blend.srcBlend = 5;
    blend.dstBlend = 10;
    objects.blend = device.CreateBlendState(blend);
    objects.defaultBlend = device.CreateBlendState(GfxBlendStateDesc());
    GfxDepthStateDesc depth;
    depth.depthWrite = 0;
    depth.depthFunc = 2;
    objects.depth = device.CreateDepthState(depth);
    GfxStencilStateDesc stencil;
    stencil.stencilEnable = 1;
    stencil.stencilFuncFront = 3;
    objects.stencil = device.CreateStencilState(stencil);
    GfxRasterStateDesc raster;
    raster.cullMode = 1;
    raster.depthBias = 2;
    objects.raster = device.CreateRasterState(raster);
    const float positions[9] = {-1, -1, 0, 1, -1, 0, 0, 1, 0};
    const uint16_t indices[3] = {0, 1, 2};
    objects.vertices = device.CreateVertexBuffer();
    device.UpdateBuffer(objects.vertices, 0, 0, sizeof(positions), positions, 0);
    objects.indices = device.CreateIndexBuffer();
    device.UpdateBuffer(objects.indices, 0, 0, sizeof(indices), indices, 0);
    VertexChannelLayout layout;
    layout.channels[0] = VertexChannelLayout::Channel{0, 0, 0, 3};
    objects.declaration = device.GetVertexDeclaration(layout);
    return objects;
}

inline void DeleteFrameObjects(GfxDevice& device, FrameObjects& objects)
{
    device.DeleteBuffer(objects.vertices);
    device.DeleteBuffer(objects.indices);
    objects.vertices = nullptr;
    objects.indices = nullptr;
}

// One frame's calls: matrices, viewport, state sets, textures, a clear, a draw and a present.
inline void DrawFrame(GfxDevice& device, const FrameObjects& objects, int32_t frame)
{
    device.BeginFrame();
    device.SetViewport(RectInt{0, 0, 16 + frame, 8});
    device.SetScissorRect(RectInt{1, 2, 3, 4 + frame});
    Matrix4x4f world, view, projection;
    world.Get(0, 3) = float(frame);
    view.Get(1, 3) = -2.0f;
    projection.Get(2, 2) = 0.5f + float(frame);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
    device.SetProjectionMatrix(projection);
    device.SetBlendState(frame % 2 == 0 ? objects.blend : objects.defaultBlend);
    device.SetDepthState(objects.depth);
    device.SetStencilState(objects.stencil, frame);
    device.SetRasterState(objects.raster);
    const TextureBinding textures[2] = {{0, 1, 11 + frame}, {3, 2, 40}};
    device.SetTextures(kShaderFragment, 2, textures);
    device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBA(0.25f, 0.5f, 0.75f, 1.0f), 1.0f, frame);
    VertexStream stream;
    stream.buffer = objects.vertices;
    stream.stride = 12;
    DrawRange range;
    range.indexCount = 3;
    range.vertexCount = 3;
    ChannelAssigns channels;
    channels.Bind(0, 0);
    device.DrawBuffers(objects.indices, &stream, 1, &range, 1, objects.declaration, channels);
    device.EndFrame();
    device.PresentFrame();
}

// Shader sub-programs as the shader layer would hand them over: a GPU program, its parameters and
// the block its prepared values make (a fill byte, or the patched values of PatchedValue).

struct FakeSubProgram
{
    GpuProgram* program = nullptr;
    GpuProgramParameters parameters;
    uint32_t blockBytes = 0;
    uint8_t fill = 0;
    // A vector value this stage reads from the built-ins (index) and marks for refreshing.
    int32_t builtinVector = -1;
};

class FakeShaderServices
{
public:
    FakeShaderServices()
    {
        m_Saved = GetClientShaderServices();
        ClientShaderServices services;
        services.getGpuProgram = [](ShaderSubProgram* s) { return reinterpret_cast<FakeSubProgram*>(s)->program; };
        services.getParameters = [](ShaderSubProgram* s) { return &reinterpret_cast<FakeSubProgram*>(s)->parameters; };
        services.prepareValues = &Prepare;
        SetClientShaderServices(services);
        Programs().clear();
    }
    ~FakeShaderServices() { SetClientShaderServices(m_Saved); }
    static std::vector<FakeSubProgram*>& Programs()
    {
        static std::vector<FakeSubProgram*> programs;
        return programs;
    }
    static ShaderSubProgram* Add(FakeSubProgram& program)
    {
        Programs().push_back(&program);
        return reinterpret_cast<ShaderSubProgram*>(&program);
    }
    // The built-ins the prepared values are taken from (the device's, as the shader layer does).
    static BuiltinShaderParams*& Builtins()
    {
        static BuiltinShaderParams* builtins = nullptr;
        return builtins;
    }

private:
    static void Prepare(const GpuProgramParameters& parameters, const void*, dynamic_array<uint8_t>& out,
                        dynamic_array<GpuProgramParameterPatch>* patches, int32_t baseOffset, bool&)
    {
        for (FakeSubProgram* program : Programs())
        {
            if (&program->parameters != &parameters)
                continue;
            const size_t at = out.size();
            if (program->builtinVector >= 0 && Builtins() != nullptr)
            {
                out.resize_uninitialized(at + 16);
                std::memcpy(out.data() + at, Builtins()->vectors[program->builtinVector], 16);
                if (patches != nullptr)
                    patches->push_back(GpuProgramParameterPatch{program->builtinVector,
                                                                int32_t(0x40000000u | uint32_t(program->builtinVector)),
                                                                baseOffset + int32_t(at), kPatchVector});
                return;
            }
            out.resize_initialized(at + program->blockBytes, program->fill);
        }
    }
    ClientShaderServices m_Saved;
};
}
