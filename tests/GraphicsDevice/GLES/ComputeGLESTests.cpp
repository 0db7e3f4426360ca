// Compute on the GLES device: a compute program writes the arguments of an indirect draw into a
// compute buffer, the draw reads them after the command barrier; the resources a compute program
// binds are read back into its kernel's lists; uniforms and constant buffers reach a dispatch;
// counters of append buffers share one slot and are copied out; a draw's random-write buffer
// counts its fragments; a compute-written image is sampled by a draw; without compute nothing is
// made and nothing is drawn.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/GraphicsDevice/ComputeProgramResources.h"
#include "Runtime/GraphicsDevice/GLES/GlslProgramGLES.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
using glestest::BackEndTest;

std::vector<GLbitfield> g_Barriers;
decltype(EntryPointsGLES::glMemoryBarrier) g_RealBarrier = nullptr;
void GL_APIENTRY RecordBarrier(GLbitfield bits)
{
    g_Barriers.push_back(bits);
    g_RealBarrier(bits);
}

const char kWriteArguments[] =
    "#version 310 es\n"
    "layout(local_size_x = 1) in;\n"
    "layout(std430, binding = 0) buffer Arguments { uint values[]; };\n"
    "void main() { values[0] = 3u; values[1] = 1u; values[2] = 0u; values[3] = 0u; }\n";

class ComputeGLES : public BackEndTest
{
protected:
    ComputeProgramHandle MakeCompute(const char* text)
    {
        return m_Device->CreateComputeProgram(reinterpret_cast<const uint8_t*>(text), std::strlen(text));
    }
    // A compute buffer bound for writing at a storage binding, its counter (if any) at binding 0, offset 0.
    void BindForWriting(ComputeBufferID buffer, int32_t binding, int32_t counterOffset = -1)
    {
        const ComputeBufferBinding target{buffer, binding, counterOffset >= 0 ? 0 : -1, counterOffset};
        ComputeResourceBindings bindings;
        bindings.randomWriteCount = 1;
        bindings.randomWrites = &target;
        m_Device->BindComputeResources(bindings);
    }
    template<class T> std::vector<T> Read(ComputeBufferID buffer, size_t count)
    {
        std::vector<T> values(count);
        m_Device->GetComputeBufferData(buffer, values.data(), count * sizeof(T));
        return values;
    }

    void SetUp() override
    {
        BackEndTest::SetUp();
        if (HasFatalFailure())
            return;
        if (IsES3())
        {
            // Compute needs the ES 3.1 level: the device starts again on the same ES 3 context.
            DestroyGfxDeviceForTests();
            SetGLESSelectedRenderingAPI(4);
            m_Device = static_cast<GfxDeviceGLES*>(CreateGfxDevice(0));
            SetGLESSelectedRenderingAPI(3);
            ASSERT_NE(m_Device, nullptr);
            ASSERT_TRUE(m_Device->SetDefaultSurfacesOwnFramebuffer(16, 8));
        }
        g_Barriers.clear();
        g_RealBarrier = Api().gl.glMemoryBarrier;
        if (g_RealBarrier != nullptr)
            Api().gl.glMemoryBarrier = &RecordBarrier;
    }
    void TearDown() override
    {
        if (m_Device != nullptr && g_RealBarrier != nullptr)
            Api().gl.glMemoryBarrier = g_RealBarrier;
        BackEndTest::TearDown();
    }
    // A green triangle covering the target, positioned from gl_VertexID alone.
    void UseFullScreenProgram()
    {
        const char* vertex = IsES3() ? "#version 300 es\n"
                                       "void main() { vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID >> 1) * 4 - 1));\n"
                                       "  gl_Position = vec4(p, 0.0, 1.0); }\n"
                                     : "attribute vec2 pos; void main() { gl_Position = vec4(pos, 0.0, 1.0); }\n";
        const char* fragment = IsES3() ? "#version 300 es\nprecision mediump float; out vec4 c; void main() { c = vec4(0.0, 1.0, 0.0, 1.0); }\n"
                                       : "precision mediump float; void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n";
        MakeProgram(vertex, fragment);
        const GLESBuiltinMatrixSlot none[kGLESBuiltinMatrixCount];
        m_Device->SetProgramForDevice(m_Program, nullptr, 1u << kShaderVertex | 1u << kShaderFragment, none);
    }
};

TEST_P(ComputeGLES, AComputeWrittenBufferFeedsAnIndirectDrawAfterTheCommandBarrier)
{
    if (!GetGraphicsCaps().hasComputeShaders)
        GTEST_SKIP() << "no compute on this context";
    ComputeProgramHandle program =
        m_Device->CreateComputeProgram(reinterpret_cast<const uint8_t*>(kWriteArguments), sizeof(kWriteArguments) - 1);
    ASSERT_NE(program, nullptr);
    const ComputeBufferID arguments = m_Device->CreateComputeBufferID();
    m_Device->CreateComputeBuffer(arguments, 4, 4, 0x100);
    ASSERT_NE(m_Device->GetComputeBufferGLName(arguments), 0u);
    const ComputeBufferBinding target{arguments, 0, -1, -1};
    ComputeResourceBindings bindings;
    bindings.randomWriteCount = 1;
    bindings.randomWrites = &target;
    m_Device->BindComputeResources(bindings);
    m_Device->DispatchComputeProgram(program, 1, 1, 1);
    EXPECT_TRUE(g_Barriers.empty()) << "nothing written before the dispatch needs a barrier";

    BeginDrawing();
    UseFullScreenProgram();
    m_Device->DrawNullGeometryIndirect(kPrimitiveTriangles, arguments, 0);
    ASSERT_EQ(g_Barriers.size(), 1u);
    EXPECT_NE(g_Barriers[0] & GL_COMMAND_BARRIER_BIT, 0u);
    EXPECT_EQ(Pixel(3, 3), 0x00FF00FFu);
    // The write is covered once the epoch of a barrier has reached the buffer's stamp: the second
    // draw still issues one, the third none.
    m_Device->DrawNullGeometryIndirect(kPrimitiveTriangles, arguments, 0);
    EXPECT_EQ(g_Barriers.size(), 2u);
    m_Device->DrawNullGeometryIndirect(kPrimitiveTriangles, arguments, 0);
    EXPECT_EQ(g_Barriers.size(), 2u);

    uint32_t values[4] = {};
    m_Device->GetComputeBufferData(arguments, values, sizeof(values));
    EXPECT_EQ(values[0], 3u);
    EXPECT_EQ(values[1], 1u);
    EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    m_Device->DestroyComputeBuffer(arguments);
    m_Device->DestroyComputeProgram(program);
    EXPECT_EQ(program, nullptr);
}

TEST_P(ComputeGLES, WithoutComputeNothingIsMadeAndNothingIsDrawnFromIt)
{
    GetGraphicsCaps().hasComputeShaders = false;
    ResetUnsupportedSlotReportsGLES();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(m_Device->CreateComputeProgram(reinterpret_cast<const uint8_t*>(kWriteArguments),
                                                 sizeof(kWriteArguments) - 1),
                  nullptr);
    EXPECT_EQ(glestest::g_Errors, 1) << "reported once";
    EXPECT_EQ(glestest::g_LastError, "CreateComputeProgram is not supported by the OpenGL ES device");
    const ComputeBufferID arguments = m_Device->CreateComputeBufferID();
    m_Device->CreateComputeBuffer(arguments, 4, 4, 0x100);
    EXPECT_EQ(m_Device->GetComputeBufferGLName(arguments), 0u);
    const uint32_t sizes[2] = {16, 32};
    ComputeBufferID constants[2] = {7, 7};
    m_Device->CreateComputeConstantBuffers(2, sizes, constants);
    EXPECT_EQ(constants[0], 0);
    EXPECT_EQ(constants[1], 0);
    BeginDrawing();
    UseFullScreenProgram();
    m_Device->DrawNullGeometryIndirect(kPrimitiveTriangles, arguments, 0);
    EXPECT_EQ(Pixel(3, 3), 0x000000FFu);
    EXPECT_TRUE(g_Barriers.empty());
    EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));
}

TEST_P(ComputeGLES, RandomWriteTargetsKeepTheirIndexRange)
{
    m_Device->SetRandomWriteTargetTexture(8, 5);
    EXPECT_EQ(glestest::g_Errors, 0);  // a warning, not an error
    EXPECT_FALSE(m_Device->HasRandomWriteTargets());
    m_Device->SetRandomWriteTargetBuffer(2, 7);
    EXPECT_TRUE(m_Device->HasRandomWriteTargets());
    m_Device->ClearRandomWriteTargets();
    EXPECT_FALSE(m_Device->HasRandomWriteTargets());
}

const char kResourceProgram[] =
    "#version 310 es\n"
    "layout(local_size_x = 1) in;\n"
    "uniform vec4 _Scale;\n"
    "uniform int _Count;\n"
    "uniform mat4 _Turn;\n"
    "layout(std140) uniform Params { vec4 _Offset; vec4 _Extra; };\n"
    "uniform highp sampler2D _Source;\n"
    "layout(rgba8, binding = 2) writeonly uniform highp image2D _Result;\n"
    "layout(binding = 0, offset = 4) uniform atomic_uint Output_counter;\n"
    "layout(std430, binding = 1) buffer Output { vec4 values[]; };\n"
    "layout(std430, binding = 3) buffer Input { vec4 inputs[]; };\n"
    "void main() {\n"
    "  uint n = atomicCounterIncrement(Output_counter);\n"
    "  values[n] = _Turn * (_Scale * inputs[0]) + _Offset + _Extra * float(_Count) + textureLod(_Source, vec2(0.5), 0.0);\n"
    "  imageStore(_Result, ivec2(0), vec4(1.0));\n"
    "}\n";

TEST_P(ComputeGLES, ResolvedResourcesListTheProgramsBlocksTexturesBuffersImagesAndUniforms)
{
    if (!GetGraphicsCaps().hasComputeShaders)
        GTEST_SKIP() << "no compute on this context";
    ComputeProgramHandle program = MakeCompute(kResourceProgram);
    ASSERT_NE(program, nullptr);
    ComputeKernelResources kernel;
    ComputeConstantBufferLayouts layouts;
    ComputeGlobalValues globals(kMemTempAlloc);
    m_Device->ResolveComputeProgramResources(program, &kernel, &layouts, &globals, false);

    auto global = [&](const char* name) -> const ComputeGlobalValue* {
        for (const ComputeGlobalValue& value : globals)
            if (value.nameId == GetShaderPropertyID(name))
                return &value;
        return nullptr;
    };
    struct Shape
    {
        const char* name;
        int32_t type, rows, columns;
    };
    for (const Shape& shape : {Shape{"_Scale", kComputeParamFloat, 4, 1}, Shape{"_Count", kComputeParamInt, 1, 1},
                               Shape{"_Turn", kComputeParamFloat, 4, 4}})
    {
        SCOPED_TRACE(shape.name);
        const ComputeGlobalValue* value = global(shape.name);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->desc.type, shape.type);
        EXPECT_EQ(value->desc.rows, shape.rows);
        EXPECT_EQ(value->desc.columns, shape.columns);
        EXPECT_EQ(value->desc.arraySize, 1);
        EXPECT_GE(value->desc.location, 0);
    }
    EXPECT_EQ(global("_Offset"), nullptr) << "block members are the layout's, not globals";

    ASSERT_EQ(layouts.size(), 1u);
    EXPECT_EQ(layouts[0].nameId, GetShaderPropertyID("Params"));
    EXPECT_EQ(layouts[0].size, 32);
    EXPECT_EQ(layouts[0].members.size(), 2u);
    ASSERT_EQ(kernel.constantBufferBindings.size(), 1u);
    EXPECT_EQ(kernel.constantBufferBindings[0].nameId, GetShaderPropertyID("Params"));
    EXPECT_EQ(kernel.constantBufferBindings[0].binding, 0);

    ASSERT_EQ(kernel.textures.size(), 1u);
    EXPECT_EQ(kernel.textures[0].nameId, GetShaderPropertyID("_Source"));
    EXPECT_EQ(kernel.textures[0].index, -1);
    ASSERT_EQ(kernel.samplers.size(), 1u);
    EXPECT_EQ(kernel.samplers[0].sampler, 4);
    EXPECT_EQ(kernel.samplers[0].unit, kernel.textures[0].binding);

    // Storage blocks in binding order, the append buffer with its counter's placement.
    ASSERT_EQ(kernel.buffers.size(), 2u);
    EXPECT_EQ(kernel.buffers[0].nameId, GetShaderPropertyID("Output"));
    EXPECT_EQ(kernel.buffers[0].binding, 1);
    EXPECT_EQ(kernel.buffers[0].counterBinding, 0);
    EXPECT_EQ(kernel.buffers[0].counterOffset, 4);
    EXPECT_EQ(kernel.buffers[1].nameId, GetShaderPropertyID("Input"));
    EXPECT_EQ(kernel.buffers[1].binding, 3);
    EXPECT_EQ(kernel.buffers[1].counterBinding, -1);
    ASSERT_EQ(kernel.images.size(), 1u);
    EXPECT_EQ(kernel.images[0].nameId, GetShaderPropertyID("_Result"));
    EXPECT_EQ(kernel.images[0].binding, 2);

    // A refresh keeps the kernel's entries, gives them the program's places again and drops the
    // ones the program no longer has; a second layout pass neither repeats nor refills the layout.
    const ComputeKernelResources fresh = kernel;
    kernel.textures[0].binding = kernel.samplers[0].unit = 9;
    kernel.textures.push_back(ComputeResourceEntry{GetShaderPropertyID("_Gone"), 5, 3});
    kernel.samplers.push_back(ComputeSamplerPair{1, 3});
    kernel.buffers[0].binding = 7;
    kernel.buffers[0].counterOffset = 12;
    kernel.images[0].binding = 6;
    kernel.images[0].index = 11;
    m_Device->ResolveComputeProgramResources(program, &kernel, &layouts, nullptr, true);
    ASSERT_EQ(kernel.textures.size(), 1u);
    EXPECT_EQ(kernel.textures[0].binding, fresh.textures[0].binding);
    EXPECT_EQ(kernel.samplers.size(), 1u);
    EXPECT_EQ(kernel.samplers[0].unit, fresh.samplers[0].unit) << "a refresh and a fresh resolve agree";
    EXPECT_EQ(kernel.buffers[0].binding, 1);
    EXPECT_EQ(kernel.buffers[0].counterOffset, 4);
    EXPECT_EQ(kernel.images[0].binding, 2);
    EXPECT_EQ(kernel.images[0].index, 11) << "the kernel's own slot is kept";
    EXPECT_EQ(kernel.constantBufferBindings.size(), 1u);
    EXPECT_EQ(layouts.size(), 1u);
    EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    m_Device->DestroyComputeProgram(program);
}

const char kUniformProgram[] =
    "#version 310 es\n"
    "layout(local_size_x = 1) in;\n"
    "uniform vec4 _Scale;\n"
    "layout(std140) uniform Params { vec4 _Offset; };\n"
    "layout(std430, binding = 0) buffer Output { vec4 values[]; };\n"
    "void main() { values[0] = _Scale; values[1] = _Offset; }\n";

TEST_P(ComputeGLES, UniformsAndConstantBuffersReachTheDispatch)
{
    if (!GetGraphicsCaps().hasComputeShaders)
        GTEST_SKIP() << "no compute on this context";
    ComputeProgramHandle program = MakeCompute(kUniformProgram);
    ASSERT_NE(program, nullptr);
    ComputeKernelResources kernel;
    ComputeConstantBufferLayouts layouts;
    ComputeGlobalValues globals(kMemTempAlloc);
    m_Device->ResolveComputeProgramResources(program, &kernel, &layouts, &globals, false);
    ASSERT_EQ(globals.size(), 1u);
    ASSERT_EQ(kernel.constantBufferBindings.size(), 1u);
    const ComputeBufferID output = m_Device->CreateComputeBufferID();
    m_Device->CreateComputeBuffer(output, 2, 16, 0);
    auto dispatch = [&] {
        BindForWriting(output, 0);
        m_Device->DispatchComputeProgram(program, 1, 1, 1);
        return Read<float>(output, 8);
    };

    // Five floats for a float4: the excess is dropped with a warning.
    const float scale[5] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    testing::internal::CaptureStdout();
    m_Device->SetComputeUniform(program, &globals[0].desc, sizeof(scale), scale);
    const std::uint32_t sizes[1] = {16};
    ComputeBufferID constants[1] = {0};
    m_Device->CreateComputeConstantBuffers(1, sizes, constants);
    ASSERT_NE(constants[0], 0);
    const float offset[4] = {10.0f, 20.0f, 30.0f, 40.0f};
    const uint32_t offsets[1] = {0};
    const int32_t bindPoints[1] = {kernel.constantBufferBindings[0].binding};
    m_Device->UpdateComputeConstantBuffers(1, constants, 1u, reinterpret_cast<const uint8_t*>(offset), sizes, offsets, bindPoints);
    std::vector<float> values = dispatch();
    EXPECT_EQ(values, (std::vector<float>{1, 2, 3, 4, 10, 20, 30, 40}));
    const std::string warnings = testing::internal::GetCapturedStdout();
    EXPECT_NE(warnings.find("Trying to set uniform with 5 elements whereas only 4 were expected. The excess data is being "
                            "discarded."),
              std::string::npos)
        << warnings;
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;

    // Three floats are too few: nothing is set. A constant buffer that is not dirty keeps its
    // contents but is bound again.
    const float few[3] = {9.0f, 9.0f, 9.0f};
    m_Device->SetComputeUniform(program, &globals[0].desc, sizeof(few), few);
    EXPECT_EQ(glestest::g_Errors, 1);
    EXPECT_EQ(glestest::g_LastError, "ComputeShader: Trying to set uniform with 3 elements whereas 4 were expected. Could not set uniform.");
    const float other[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    Api().BindUniformBufferBase(bindPoints[0], 0);
    m_Device->UpdateComputeConstantBuffers(1, constants, 0u, reinterpret_cast<const uint8_t*>(other), sizes, offsets, bindPoints);
    values = dispatch();
    EXPECT_EQ(values, (std::vector<float>{1, 2, 3, 4, 10, 20, 30, 40}));

    m_Device->DestroyComputeConstantBuffers(1, constants);
    EXPECT_EQ(constants[0], 0);
    m_Device->DestroyComputeBuffer(output);
    m_Device->DestroyComputeProgram(program);
    EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));
}

const char kAppendProgram[] =
    "#version 310 es\n"
    "layout(local_size_x = 1) in;\n"
    "layout(binding = 0, offset = 0) uniform atomic_uint Data_counter;\n"
    "layout(std430, binding = 0) buffer Data { uint values[]; };\n"
    "void main() { uint i = atomicCounterIncrement(Data_counter); values[i] = i + 1u; }\n";

TEST_P(ComputeGLES, TwoAppendBuffersSharingACounterSlotEachKeepTheirCount)
{
    if (!GetGraphicsCaps().hasComputeShaders)
        GTEST_SKIP() << "no compute on this context";
    ComputeProgramHandle program = MakeCompute(kAppendProgram);
    ASSERT_NE(program, nullptr);
    const ComputeBufferID a = m_Device->CreateComputeBufferID(), b = m_Device->CreateComputeBufferID();
    const ComputeBufferID counts = m_Device->CreateComputeBufferID(), plain = m_Device->CreateComputeBufferID();
    m_Device->CreateComputeBuffer(a, 16, 4, 2);
    m_Device->CreateComputeBuffer(b, 16, 4, 2);
    m_Device->CreateComputeBuffer(counts, 4, 4, 0);
    m_Device->CreateComputeBuffer(plain, 4, 4, 0);
    // A, then B, then A again, each appending through the counter at offset 0.
    for (const auto& step : {std::pair<ComputeBufferID, int>{a, 3}, {b, 5}, {a, 3}})
    {
        BindForWriting(step.first, 0, 0);
        m_Device->DispatchComputeProgram(program, step.second, 1, 1);
    }
    // A's count is in the shared slot, B's back in its own counter.
    m_Device->CopyComputeBufferCount(a, counts, 0);
    m_Device->CopyComputeBufferCount(b, counts, 4);
    EXPECT_EQ(Read<uint32_t>(counts, 2), (std::vector<uint32_t>{6, 5}));
    std::vector<uint32_t> appended = Read<uint32_t>(a, 6);
    std::sort(appended.begin(), appended.end());
    EXPECT_EQ(appended, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));

    // Nothing is copied from a buffer without a counter, nor past the destination's end.
    m_Device->CopyComputeBufferCount(plain, counts, 8);
    EXPECT_EQ(glestest::g_Errors, 0);
    m_Device->CopyComputeBufferCount(a, counts, 14);
    EXPECT_EQ(glestest::g_Errors, 1);
    EXPECT_EQ(Read<uint32_t>(counts, 4), (std::vector<uint32_t>{6, 5, 0, 0}));
    for (ComputeBufferID id : {a, b, counts, plain})
        m_Device->DestroyComputeBuffer(id);
    m_Device->DestroyComputeProgram(program);
    EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));
}

const char kCountingDraw[] =
    "#ifdef VERTEX\n"
    "#version 310 es\n"
    "void main() { vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID >> 1) * 4 - 1));\n"
    "  gl_Position = vec4(p, 0.0, 1.0); }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "#version 310 es\n"
    "precision highp float;\n"
    "layout(binding = 0, offset = 0) uniform atomic_uint Hits_counter;\n"
    "layout(std430, binding = 1) buffer Hits { uint values[]; };\n"
    "out vec4 color;\n"
    "void main() { uint i = atomicCounterIncrement(Hits_counter); values[i] = 1u; color = vec4(0.0, 1.0, 0.0, 1.0); }\n"
    "#endif\n";

TEST_P(ComputeGLES, ADrawsRandomWriteBufferCountsEachFragmentFromZero)
{
    if (!GetGraphicsCaps().hasComputeShaders)
        GTEST_SKIP() << "no compute on this context";
    GpuProgramParameters parameters;
    ChannelAssigns channels;
    GlslGpuProgramGLES program(kCountingDraw, parameters, channels, "CountingDraw");
    ASSERT_TRUE(program.IsSupported());
    ASSERT_EQ(parameters.GetBufferParams().size(), 2u);
    EXPECT_EQ(parameters.GetBufferParams()[1].nameId, GetShaderPropertyID("Hits"));
    const ComputeBufferID hits = m_Device->CreateComputeBufferID(), counts = m_Device->CreateComputeBufferID();
    m_Device->CreateComputeBuffer(hits, 16 * 8, 4, 2);
    m_Device->CreateComputeBuffer(counts, 2, 4, 0);
    BeginDrawing();
    program.ApplyGpuProgram(&parameters, nullptr);
    // Index 0 has no storage buffer in the program: the buffer there is not bound.
    m_Device->SetRandomWriteTargetBuffer(0, counts);
    m_Device->SetRandomWriteTargetBuffer(1, hits);
    for (int draw = 0; draw < 2; ++draw)
    {
        m_Device->DrawNullGeometry(kPrimitiveTriangles, 3, 1);
        // Every draw starts its count again: 16 x 8 fragments each time.
        m_Device->CopyComputeBufferCount(hits, counts, 4);
        EXPECT_EQ(Read<uint32_t>(counts, 2), (std::vector<uint32_t>{0, 128})) << draw;
    }
    EXPECT_EQ(Pixel(3, 3), 0x00FF00FFu);
    m_Device->ClearRandomWriteTargets();
    m_Device->DestroyComputeBuffer(hits);
    m_Device->DestroyComputeBuffer(counts);
    EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

const char kImageProgram[] =
    "#version 310 es\n"
    "layout(local_size_x = 1) in;\n"
    "layout(rgba8, binding = 0) writeonly uniform highp image2D _Result;\n"
    "void main() { imageStore(_Result, ivec2(gl_GlobalInvocationID.xy), vec4(1.0, 0.0, 1.0, 1.0)); }\n";

TEST_P(ComputeGLES, AComputeWrittenImageIsSampledByADrawAfterTheTextureFetchBarrier)
{
    if (!GetGraphicsCaps().hasComputeShaders)
        GTEST_SKIP() << "no compute on this context";
    ComputeProgramHandle program = MakeCompute(kImageProgram);
    ASSERT_NE(program, nullptr);
    const TextureHandle image = m_Device->CreateTextureHandle(), narrow = m_Device->CreateTextureHandle();
    RenderSurface* target = m_Device->CreateRenderColorSurface(image, 4, 4, 1, 1, 2, 0, 0);
    // RGB565 cannot be an image unit: the binding is refused with the warning.
    RenderSurface* refused = m_Device->CreateRenderColorSurface(narrow, 4, 4, 1, 1, 2, 4, 0);
    ComputeBufferBinding writes[2] = {{ComputeBufferID(narrow), int32_t(0x80000000u | 1u), -1, -1},
                                      {ComputeBufferID(image), int32_t(0x80000000u), -1, -1}};
    ComputeResourceBindings bindings;
    bindings.randomWriteCount = 2;
    bindings.randomWrites = writes;
    testing::internal::CaptureStdout();
    m_Device->BindComputeResources(bindings);
    const std::string warnings = testing::internal::GetCapturedStdout();
    EXPECT_NE(warnings.find("Bad render texture format for random writes: Not supported as GL image unit format."), std::string::npos)
        << warnings;
    m_Device->DispatchComputeProgram(program, 4, 4, 1);
    EXPECT_TRUE(g_Barriers.empty());

    BeginDrawing();
    MakeProgram("#version 300 es\n"
                "void main() { vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID >> 1) * 4 - 1));\n"
                "  gl_Position = vec4(p, 0.0, 1.0); }\n",
                "#version 300 es\nprecision mediump float; uniform sampler2D t; out vec4 c;\n"
                "void main() { c = texture(t, vec2(0.5)); }\n");
    const GLESBuiltinMatrixSlot none[kGLESBuiltinMatrixCount];
    m_Device->SetProgramForDevice(m_Program, nullptr, 1u << kShaderVertex | 1u << kShaderFragment, none);
    const TextureBinding sampled{0, 0, image};
    m_Device->SetTextures(kShaderFragment, 1, &sampled);
    m_Device->DrawNullGeometry(kPrimitiveTriangles, 3, 1);
    ASSERT_EQ(g_Barriers.size(), 1u);
    EXPECT_NE(g_Barriers[0] & GL_TEXTURE_FETCH_BARRIER_BIT, 0u);
    EXPECT_EQ(Pixel(3, 3), 0xFF00FFFFu);
    // Sampled again without a new write: no further barrier.
    m_Device->DrawNullGeometry(kPrimitiveTriangles, 3, 1);
    EXPECT_EQ(g_Barriers.size(), 1u);
    m_Device->DestroyRenderSurface(target);
    m_Device->DestroyRenderSurface(refused);
    m_Device->DestroyComputeProgram(program);
    EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

INSTANTIATE_TEST_SUITE_P(API, ComputeGLES, ::testing::Values(3, 2));
}
