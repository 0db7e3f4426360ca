// Compute on the GLES device: a compute program writes the arguments of an indirect draw into a
// compute buffer, the draw reads them after the command barrier; without compute nothing is made
// and nothing is drawn.
#include <string>
#include <vector>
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

INSTANTIATE_TEST_SUITE_P(API, ComputeGLES, ::testing::Values(3, 2));
}
