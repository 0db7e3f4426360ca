// Dynamic geometry on the GLES device: chunks of the dynamic vertex buffer and dynamic batches,
// drawn with the real driver and compared with expected images.
#include <cstring>
#include <vector>
#include "Runtime/GraphicsDevice/GenericDynamicVBO.h"
#include "tests/GraphicsDevice/GLES/ExpectedImageGLES.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
using glestest::BackEndTest;
using glestest::ExpectedScene;

// Position (three floats, clip space) and an RGBA8 colour.
struct ColoredVertex
{
    float x, y, z;
    uint8_t rgba[4];
};

// Clip-space x and y of a pixel boundary on the 16 x 8 display.
float ClipX(int32_t px) { return -1.0f + 2.0f * float(px) / 16.0f; }
float ClipY(int32_t py) { return -1.0f + 2.0f * float(py) / 8.0f; }

// The four corners of a pixel rectangle, counter-clockwise from the bottom left.
void Corners(ColoredVertex* out, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const uint8_t (&rgba)[4])
{
    const float xs[4] = {ClipX(x0), ClipX(x1), ClipX(x1), ClipX(x0)};
    const float ys[4] = {ClipY(y0), ClipY(y0), ClipY(y1), ClipY(y1)};
    for (int32_t i = 0; i < 4; ++i)
    {
        out[i] = ColoredVertex{xs[i], ys[i], 0.0f, {}};
        std::memcpy(out[i].rgba, rgba, 4);
    }
}

class DynamicGeometryGLES : public BackEndTest
{
protected:
    void SetUp() override
    {
        BackEndTest::SetUp();
        if (HasFatalFailure())
            return;
        MakeColorProgram();
        // The program reads "pos" (a vec2 of the three floats) and "col".
        const GLESBuiltinMatrixSlot none[kGLESBuiltinMatrixCount];
        m_Device->SetProgramForDevice(m_Program, nullptr, 1u << kShaderVertex | 1u << kShaderFragment, none);
        VertexChannelLayout layout;
        layout.channels[0] = {0, 0, 0, 3};
        layout.channels[1] = {0, 12, 2, 4};
        m_Channels.Bind(0, 0);
        m_Channels.Bind(1, 1);
        m_Declaration = m_Device->GetVertexDeclaration(layout);
        ASSERT_NE(m_Declaration, nullptr);
        BeginDrawing();
    }
    std::vector<uint8_t> Frame()
    {
        std::vector<uint8_t> pixels(16 * 8 * 4);
        EXPECT_TRUE(m_Device->ReadPixels(0, 0, 16, 8, pixels.data()));
        return pixels;
    }
    ChannelAssigns m_Channels;
    VertexDeclaration* m_Declaration = nullptr;
};

const uint8_t kRedBytes[4] = {255, 0, 0, 255}, kGreenBytes[4] = {0, 255, 0, 255}, kBlueBytes[4] = {0, 0, 255, 255},
              kYellowBytes[4] = {255, 255, 0, 255};

TEST_P(DynamicGeometryGLES, ChunksOfTheDynamicBufferDrawTheExpectedImage)
{
    DynamicVBO& vbo = m_Device->GetDynamicVBO();
    // A quad chunk without indices (drawn as two triangles: the driver has no quads) ...
    DynamicVBOChunkHandle quad;
    ASSERT_TRUE(vbo.GetChunk(sizeof(ColoredVertex), 4, 0, kPrimitiveQuads, quad));
    Corners(static_cast<ColoredVertex*>(quad.vertexData), 1, 1, 6, 5, kRedBytes);
    vbo.ReleaseChunk(quad, 4, 0);
    // ... and an indexed triangle chunk holding two quads, of which the caller writes one.
    DynamicVBOChunkHandle triangles;
    ASSERT_TRUE(vbo.GetChunk(sizeof(ColoredVertex), 8, 12, kPrimitiveTriangles, triangles));
    Corners(static_cast<ColoredVertex*>(triangles.vertexData), 8, 2, 15, 7, kBlueBytes);
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(triangles.indexData, indices, sizeof(indices));
    vbo.ReleaseChunk(triangles, 4, 6);
    vbo.DrawChunk(quad, m_Channels, 0, m_Declaration);
    vbo.DrawChunk(triangles, m_Channels, 0, m_Declaration);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    glestest::ExpectImage("dynamic-chunks", ExpectedScene{16, 8, {0, 0, 0, 255}, {{1, 1, 6, 5, {255, 0, 0, 255}},
                                                                                  {8, 2, 15, 7, {0, 0, 255, 255}}}},
                          Frame());

    // In the next frame the kept handles are stale: drawing them draws nothing.
    m_Device->EndFrame();
    m_Device->AdvanceFrame(1);
    BeginDrawing();
    vbo.DrawChunk(quad, m_Channels, 0, m_Declaration);
    EXPECT_TRUE(AllPixels(Frame(), 0, 0, 0, 255));
}

TEST_P(DynamicGeometryGLES, ADynamicallyBatchedPairDrawsTheExpectedImage)
{
    // One mesh, a 2 x 2 pixel square at the bottom-left corner, batched twice with translations.
    ColoredVertex square[4];
    Corners(square, 0, 0, 2, 2, kGreenBytes);
    ColoredVertex other[4];
    Corners(other, 0, 0, 3, 3, kYellowBytes);
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    BatchVertexData first{reinterpret_cast<const uint8_t*>(square), sizeof(ColoredVertex), 3, 4};
    BatchVertexData second{reinterpret_cast<const uint8_t*>(other), sizeof(ColoredVertex), 3, 4};
    Matrix4x4f left, right;
    left.SetTranslate(Vector3f(2.0f * 3 / 16.0f, 2.0f * 1 / 8.0f, 0.0f));    // 3 px right, 1 px up
    right.SetTranslate(Vector3f(2.0f * 10 / 16.0f, 2.0f * 4 / 8.0f, 0.0f));  // 10 px right, 4 px up
    const int32_t drawsBefore = m_Device->GetFrameStats().drawBufferCalls;
    m_Device->BeginDynamicBatching(m_Channels, 3, sizeof(ColoredVertex), m_Declaration, 8, 12, kPrimitiveTriangles);
    m_Device->DynamicBatchMesh(left, first, 0, 4, indices, 6, 0);
    m_Device->DynamicBatchMesh(right, second, 0, 4, indices, 6, 0);
    m_Device->EndDynamicBatching(0);
    EXPECT_EQ(m_Device->GetFrameStats().drawBufferCalls - drawsBefore, 1);  // both meshes in one draw
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    glestest::ExpectImage("dynamic-batch", ExpectedScene{16, 8, {0, 0, 0, 255}, {{3, 1, 5, 3, {0, 255, 0, 255}},
                                                                                 {10, 4, 13, 7, {255, 255, 0, 255}}}},
                          Frame());
}

INSTANTIATE_TEST_SUITE_P(API, DynamicGeometryGLES, ::testing::Values(3, 2));
}
