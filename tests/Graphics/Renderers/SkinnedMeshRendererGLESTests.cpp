// Skinned mesh renderers on Mesa: the two-bone bar skinned by geometry jobs (drawing at once) and
// by transform feedback (the per-frame pass on OpenGL ES 3) reads back the same vertices for every
// bones-per-vertex setting, and two rigidly skinned quads drawn with the built-in "Unlit/Color"
// pass match the expected image, skinned on the GPU on OpenGL ES 3 and on the CPU on OpenGL ES 2.
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/GraphicsDevice/GLES/VertexBufferGLES.h"
#include "tests/Camera/WorkerCountTestSupport.h"
#include "tests/Graphics/Renderers/SkinnedMeshTestSupport.h"
#include "tests/Graphics/Renderers/UnlitColorShader.h"
#include "tests/GraphicsDevice/GLES/ExpectedImageGLES.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
using glestest::ExpectedScene;
using glestest::PixelRect;
using SkinTest::SkinnedMeshData;

struct SkinnedGLESPNT
{
    Vector3f position, normal;
    Vector4f tangent;
};

class SkinnedMeshRendererGLES : public glestest::BackEndTest
{
protected:
    void SetUp() override
    {
        glestest::BackEndTest::SetUp();
        Renderer::UpdatePendingRenderers(true);
    }
    void TearDown() override
    {
        m_Objects.Clear();
        glestest::BackEndTest::TearDown();
    }

    // The renderer's deformed vertices, read back from GL.
    std::vector<SkinnedGLESPNT> ReadSkinned(SkinnedMeshRenderer& renderer, size_t count)
    {
        renderer.WaitForSkinJob();
        std::vector<SkinnedGLESPNT> out(count);
        DrawBufferDataGLES* data = GetDrawBufferDataGLES(renderer.GetSkinnedVertexBuffer());
        if (data == nullptr)
            return {};
        const uint32_t name = data->GetGLBuffer();
        const void* mapped = Api().MapBufferRange(name, kGLESTargetArray, 0, intptr_t(count * sizeof(SkinnedGLESPNT)), GL_MAP_READ_BIT);
        EXPECT_NE(mapped, nullptr);
        if (mapped != nullptr)
            std::memcpy(out.data(), mapped, count * sizeof(SkinnedGLESPNT));
        Api().UnmapBuffer(name, kGLESTargetArray);
        return out;
    }

    JobWorkerScope m_Workers{2};
    SkinTest::GPUSkinningSettingScope m_GPUSkinning{true};
    SkinTest::SkinnedObjects m_Objects;
};

TEST_P(SkinnedMeshRendererGLES, GeometryJobsAndTransformFeedbackAgree)
{
    if (!IsES3())
    {
        // Without transform feedback the renderer gets no pose buffer and skins on the CPU.
        SkinnedMeshRenderer& renderer = m_Objects.MakeRenderer(&m_Objects.MakeMesh(SkinTest::MakeBarData(true, true)));
        EXPECT_EQ(renderer.GetPoseBuffer(), nullptr);
        EXPECT_FALSE(renderer.CanSkinOnGPU());
        GTEST_SKIP() << "no transform feedback on OpenGL ES 2";
    }
    const SkinnedMeshData data = SkinTest::MakeBarData(true, true);
    Mesh& mesh = m_Objects.MakeMesh(data);
    std::vector<Transform*> bones;
    SkinnedMeshRenderer& renderer = m_Objects.MakeRenderer(&mesh, &bones);
    ASSERT_TRUE(renderer.CanSkinOnGPU());
    Transform& root = renderer.GetGameObject().GetTransform();
    root.SetPosition(Vector3f(0.5f, -2, 1));
    root.SetRotation(Quaternionf(0, std::sin(0.2f), 0, std::cos(0.2f)));
    bones[1]->SetLocalRotation(Quaternionf(0, 0, std::sin(0.35f), std::cos(0.35f)));
    bones[1]->SetLocalPosition(Vector3f(1.1f, 0.2f, 0));
    for (int32_t quality : {1, 2, 4})
    {
        SCOPED_TRACE(testing::Message() << "quality " << quality);
        renderer.SetQuality(quality);
        // Drawing at once on OpenGL ES 3 skins in a geometry job.
        ASSERT_TRUE(renderer.SkinNow());
        EXPECT_NE(renderer.GetPendingGeometryJob(), 0u);
        const std::vector<SkinnedGLESPNT> cpu = ReadSkinned(renderer, data.positions.size());
        // The per-frame pass skins a visible renderer by transform feedback.
        renderer.RendererBecameVisible();
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true);
        EXPECT_EQ(renderer.GetPendingGeometryJob(), 0u) << "no geometry job: the device skinned it";
        const std::vector<SkinnedGLESPNT> gpu = ReadSkinned(renderer, data.positions.size());
        renderer.RendererBecameInvisible();
        ASSERT_EQ(cpu.size(), data.positions.size());
        ASSERT_EQ(gpu.size(), cpu.size());
        for (size_t i = 0; i < cpu.size(); ++i)
        {
            SCOPED_TRACE(testing::Message() << "vertex " << i);
            const SkinTest::ExpectedVertex expected = SkinTest::ExpectedSkin(data, i, bones, root, quality);
            const float* c = &cpu[i].position.x;
            const float* g = &gpu[i].position.x;
            for (int f = 0; f < 10; ++f)
                EXPECT_NEAR(c[f], g[f], 1e-5f) << "float " << f;
            EXPECT_NEAR(cpu[i].position.x, expected.position.x, 1e-5f);
            EXPECT_NEAR(cpu[i].position.y, expected.position.y, 1e-5f);
            EXPECT_NEAR(cpu[i].normal.z, expected.normal.z, 1e-5f);
        }
    }
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));
}

// Clip-space coordinates of pixel boundaries on the 16 x 8 display.
float ClipX(int32_t px) { return -1.0f + 2.0f * float(px) / 16.0f; }
float ClipY(int32_t py) { return -1.0f + 2.0f * float(py) / 8.0f; }
float ClipDX(int32_t px) { return 2.0f * float(px) / 16.0f; }
float ClipDY(int32_t py) { return 2.0f * float(py) / 8.0f; }

// Per bone, a quad at rest (pixels) and the bone's move (pixels).
struct BoneQuad
{
    int32_t x0, y0, x1, y1;
    int32_t dx, dy;
};
const BoneQuad kQuads[2] = {{1, 1, 5, 3, 1, 2}, {6, 0, 9, 3, 4, 4}};
const uint8_t kColor[4] = {255, 128, 0, 255};

ExpectedScene DescribeScene()
{
    ExpectedScene scene{16, 8, {0, 0, 0, 255}, {}};
    for (const BoneQuad& q : kQuads)
        scene.rects.push_back(PixelRect{q.x0 + q.dx, q.y0 + q.dy, q.x1 + q.dx, q.y1 + q.dy, {kColor[0], kColor[1], kColor[2], kColor[3]}});
    return scene;
}

TEST(SkinnedMeshRendererGLESScene, EachQuadMovesWithItsBoneAndStaysOnTheDisplay)
{
    const ExpectedScene scene = DescribeScene();
    EXPECT_EQ((std::vector<int32_t>{scene.rects[0].x0, scene.rects[0].y0, scene.rects[0].x1, scene.rects[0].y1}),
              (std::vector<int32_t>{2, 3, 6, 5}));
    EXPECT_EQ((std::vector<int32_t>{scene.rects[1].x0, scene.rects[1].y0, scene.rects[1].x1, scene.rects[1].y1}),
              (std::vector<int32_t>{10, 4, 13, 7}));
    EXPECT_LT(scene.rects[0].x1, scene.rects[1].x0);
    EXPECT_LE(scene.rects[1].y1, scene.height);
}

TEST_P(SkinnedMeshRendererGLES, TwoRigidlySkinnedQuadsDrawTheExpectedImage)
{
    Tincture::ParsedShader* shader = BuildUnlitColor(m_Device->GetRenderer());
    ASSERT_NE(shader, nullptr);
    SkinnedMeshData data;
    for (int32_t b = 0; b < 2; ++b)
    {
        const BoneQuad& q = kQuads[b];
        const uint32_t first = uint32_t(data.positions.size());
        for (Vector3f corner : {Vector3f(ClipX(q.x0), ClipY(q.y0), 0), Vector3f(ClipX(q.x1), ClipY(q.y0), 0), Vector3f(ClipX(q.x1), ClipY(q.y1), 0),
                                Vector3f(ClipX(q.x0), ClipY(q.y1), 0)})
        {
            data.positions.push_back(corner);
            data.influences.push_back(SkinTest::Influence(b));
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            data.triangles.push_back(first + i);
    }
    data.bindPoses.resize(2);
    Mesh& mesh = m_Objects.MakeMesh(data);
    std::vector<Transform*> bones;
    SkinnedMeshRenderer& renderer = m_Objects.MakeRenderer(&mesh, &bones);
    for (int32_t b = 0; b < 2; ++b)
        bones[size_t(b)]->SetLocalPosition(Vector3f(ClipDX(kQuads[b].dx), ClipDY(kQuads[b].dy), 0));
    renderer.SetQuality(1);
    renderer.RendererBecameVisible();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true);
    EXPECT_EQ(renderer.GetPendingGeometryJob() == 0, IsES3()) << "the GPU skins on OpenGL ES 3, a geometry job on OpenGL ES 2";

    BeginDrawing();
    UnlitColorFrame unlit;
    const ChannelAssigns* channels = unlit.Begin(*m_Device, *shader, Vector4f(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    ASSERT_NE(channels, nullptr);
    renderer.UpdateTransformInfo();
    m_Device->SetWorldMatrixAndType(renderer.GetTransformInfo().worldMatrix, renderer.GetTransformInfo().transformType);
    const int32_t drawsBefore = m_Device->GetFrameStats().drawBufferCalls;
    renderer.Render(0, *channels);
    EXPECT_EQ(m_Device->GetFrameStats().drawBufferCalls - drawsBefore, 1);
    std::vector<uint8_t> frame(16 * 8 * 4);
    ASSERT_TRUE(m_Device->ReadPixels(0, 0, 16, 8, frame.data()));
    // Flat colour on pixel-aligned edges: exact.
    glestest::ExpectImage("skinned-two-bones", DescribeScene(), frame);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    VEXEL_DELETE(shader, kMemShader);
}

INSTANTIATE_TEST_SUITE_P(API, SkinnedMeshRendererGLES, ::testing::Values(3, 2));
}
