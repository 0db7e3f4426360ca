// A draw whose topology differs from what the bound program's geometry shader takes is reported
// once, and still drawn.
#include <string>
#include "Runtime/GraphicsDevice/GLES/GlslProgramGLES.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
using glestest::BackEndTest;

const char kPointsGeometry[] =
    "#version 320 es\n"
    "#ifdef VERTEX\nin vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n"
    "#ifdef GEOMETRY\nlayout(points) in;\nlayout(points, max_vertices = 1) out;\n"
    "void main() { gl_Position = gl_in[0].gl_Position; EmitVertex(); EndPrimitive(); }\n#endif\n"
    "#ifdef FRAGMENT\nprecision mediump float;\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n#endif\n";

class GeometryTopologyGLES : public BackEndTest
{
};

TEST_P(GeometryTopologyGLES, AMismatchWithTheGeometryShaderIsReportedOnce)
{
    // Geometry shaders need the ES 3.2 level: the device starts again on the same ES 3 context.
    DestroyGfxDeviceForTests();
    SetGLESSelectedRenderingAPI(5);
    m_Device = static_cast<GfxDeviceGLES*>(CreateGfxDevice(0));
    SetGLESSelectedRenderingAPI(3);
    ASSERT_NE(m_Device, nullptr);
    ASSERT_TRUE(m_Device->SetDefaultSurfacesOwnFramebuffer(16, 8));
    GpuProgramParameters parameters;
    ChannelAssigns channels;
    GlslGpuProgramGLES program(kPointsGeometry, parameters, channels);
    if (!program.IsSupported() || !program.HasStage(kGlslSlotGeometry))
        GTEST_SKIP() << "no geometry shaders on this context";
    ASSERT_EQ(program.GetGeometryInputTopology(), kPrimitivePoints);
    program.ApplyGpuProgram(nullptr, nullptr);
    ASSERT_EQ(m_Device->GetDeviceState().gpuProgram, &program);

    const float points[3][2] = {{0, 0}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    VertexBuffer* buffer = m_Device->CreateVertexBuffer();
    m_Device->UpdateBuffer(buffer, 0, 0, sizeof(points), points, 0);
    VertexChannelLayout layout;
    layout.channels[0] = {0, 0, 0, 2};
    ChannelAssigns assigns;
    assigns.Bind(0, 0);
    VertexDeclaration* declaration = m_Device->GetVertexDeclaration(layout);
    const VertexStream stream{buffer, sizeof(points[0])};
    BeginDrawing();
    ClearLogMessagesOnce();
    glestest::g_Errors = 0;
    DrawRange range;
    range.vertexCount = 3;
    range.topology = kPrimitivePoints;
    m_Device->DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, assigns);
    EXPECT_EQ(glestest::g_Errors, 0) << "points match the shader";
    range.topology = kPrimitiveTriangles;
    const int32_t rangesBefore = m_Device->GetFrameStats().drawRanges;
    m_Device->DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, assigns);
    m_Device->DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, assigns);
    EXPECT_EQ(glestest::g_Errors, 1);
    EXPECT_EQ(glestest::g_LastError,
              "The given primitive topology does not match with the topology expected by the geometry shader");
    EXPECT_EQ(m_Device->GetFrameStats().drawRanges - rangesBefore, 2) << "the draws still happen";
    Api().gl.glGetError();  // the driver refuses the mismatched draws itself
    m_Device->SetShadersThreadable(nullptr, nullptr, nullptr);  // the program goes with this scope
    m_Device->DeleteBuffer(buffer);
}

INSTANTIATE_TEST_SUITE_P(API, GeometryTopologyGLES, ::testing::Values(3));
}
