// The content builder's quad drawn on Mesa through the mesh's device buffers: prepared with
// PrepareDrawBuffers, drawn with DrawBuffers and a hand-written GLSL program that shows the uv.
#include <gtest/gtest.h>
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Tools/ContentBuilder/MeshContent.h"
#include "tests/Graphics/Mesh/MeshTestSupport.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
    // The device goes with each test; the declarations it made go with it, through its shutdown
    // notice (the ES 2 run after the ES 3 one would otherwise draw with freed declarations).
    class MeshDrawGLES : public glestest::BackEndTest
    {
    };

    uint8_t Red(uint32_t rgba) { return uint8_t(rgba >> 24); }
    uint8_t Green(uint32_t rgba) { return uint8_t(rgba >> 16); }
    uint8_t Blue(uint32_t rgba) { return uint8_t(rgba >> 8); }
}

TEST_P(MeshDrawGLES, BuilderQuadFillsTheTargetWithItsTextureCoordinates)
{
    Mesh* quad = MakeBuiltinQuadMesh();
    ASSERT_NE(quad, nullptr);
    BeginDrawing();
    // The quad spans -0.5..0.5: doubled, it covers the whole target.
    MakeProgram("attribute vec4 pos; attribute vec2 col; varying vec2 v;\n"
                "void main() { v = col; gl_Position = vec4(pos.xy * 2.0, 0.0, 1.0); }\n",
                "precision mediump float; varying vec2 v; void main() { gl_FragColor = vec4(v, 0.0, 1.0); }\n");
    const GLESBuiltinMatrixSlot none[kGLESBuiltinMatrixCount];
    m_Device->SetProgramForDevice(m_Program, nullptr, 1u << kShaderVertex | 1u << kShaderFragment, none);

    const uint32_t wanted = (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0);
    MeshBuffers buffers;
    ASSERT_TRUE(quad->PrepareDrawBuffers(*m_Device, buffers, wanted));
    ASSERT_NE(buffers.indexBuffer, nullptr);
    ASSERT_NE(buffers.declaration, nullptr);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 0);
    channels.Bind(kShaderChannelTexCoord0, 1);
    const SubMesh sm = quad->GetSubMesh(0, false);
    DrawRange range;
    range.topology = kPrimitiveTriangles;
    range.firstIndexByte = sm.firstByte;
    range.indexCount = sm.indexCount;
    range.vertexCount = quad->GetVertexCount();
    m_Device->DrawBuffers(buffers.indexBuffer, buffers.streams, buffers.streamCount, &range, 1, buffers.declaration, channels);
    Api().gl.glFinish();

    // u grows along x, v along y; nothing is left of the cleared black.
    const uint32_t left = Pixel(0, 4), right = Pixel(15, 4), bottom = Pixel(8, 0), top = Pixel(8, 7);
    EXPECT_LT(Red(left), 24u);
    EXPECT_GT(Red(right), 231u);
    EXPECT_GT(std::abs(int(Green(top)) - int(Green(bottom))), 180);
    EXPECT_EQ(Blue(left), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    Object::DeleteObject(quad);
}

INSTANTIATE_TEST_SUITE_P(API, MeshDrawGLES, ::testing::Values(3, 2));
