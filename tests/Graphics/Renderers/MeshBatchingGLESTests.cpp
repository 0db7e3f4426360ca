// Two mesh renderers drawn as one queued run through MeshRenderer::RenderMultiple on Mesa: the
// policy merges them into one dynamic batch, whose vertices the device moves by each renderer's
// matrix, and the frame matches the expected image. A pass-through program shows where the
// batched vertices landed. With the built-in "Unlit/Color" pass applied, the renderers' property
// block colours the batch instead of the material.
#include <cstring>
#include <vector>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Renderers/BatchDesc.h"
#include "Runtime/Graphics/Renderers/MeshBatching.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "tests/Graphics/Renderers/RendererTestSupport.h"
#include "tests/Graphics/Renderers/UnlitColorShader.h"
#include "tests/GraphicsDevice/GLES/ExpectedImageGLES.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
using glestest::ExpectedScene;
using glestest::PixelRect;

// Clip-space x and y of a pixel boundary, and of a distance in pixels, on the 16 x 8 display.
float ClipX(int32_t px) { return -1.0f + 2.0f * float(px) / 16.0f; }
float ClipY(int32_t py) { return -1.0f + 2.0f * float(py) / 8.0f; }
float ClipDX(int32_t px) { return 2.0f * float(px) / 16.0f; }
float ClipDY(int32_t py) { return 2.0f * float(py) / 8.0f; }

// What the scene is made of: per renderer, a rectangle of its mesh (pixels from the bottom-left
// corner of the display), its colour, and the renderer's translation in pixels.
struct BatchedRect
{
    int32_t width, height;
    ColorRGBA32 color;
    int32_t dx, dy;
};
const BatchedRect kRects[2] = {{4, 3, ColorRGBA32(255, 0, 0, 255), 2, 1}, {3, 2, ColorRGBA32(0, 0, 255, 255), 9, 5}};

// The expected frame, from the same description: each rectangle moved by its translation.
ExpectedScene DescribeScene()
{
    ExpectedScene scene{16, 8, {0, 0, 0, 255}, {}};
    for (const BatchedRect& r : kRects)
        scene.rects.push_back(PixelRect{r.dx, r.dy, r.dx + r.width, r.dy + r.height, {r.color.r, r.color.g, r.color.b, r.color.a}});
    return scene;
}

class MeshBatchingGLES : public glestest::BackEndTest
{
protected:
    void TearDown() override
    {
        for (GameObject* gameObject : m_Objects)
            DestroyObjectHighLevel(gameObject);
        for (Mesh* mesh : m_Meshes)
            Object::DeleteObject(mesh);
        Renderer::UpdatePendingRenderers(true);
        glestest::BackEndTest::TearDown();
    }

    MeshRenderer& MakeRectRenderer(const BatchedRect& rect)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Meshes.push_back(mesh);
        const Vector3f corners[4] = {Vector3f(ClipX(0), ClipY(0), 0), Vector3f(ClipX(rect.width), ClipY(0), 0),
                                     Vector3f(ClipX(rect.width), ClipY(rect.height), 0), Vector3f(ClipX(0), ClipY(rect.height), 0)};
        const ColorRGBA32 colors[4] = {rect.color, rect.color, rect.color, rect.color};
        const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        mesh->SetVertices(corners, 4);
        mesh->SetColors32(colors, 4);
        mesh->SetTriangles(triangles, 6, 0);
        static const char* const kComponents[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
        GameObject& gameObject = CreateGameObject("Batched Rect", kComponents);
        m_Objects.push_back(&gameObject);
        gameObject.GetTransform().SetPosition(Vector3f(ClipDX(rect.dx), ClipDY(rect.dy), 0));
        gameObject.QueryComponent<MeshFilter>()->SetSharedMesh(mesh->GetInstanceID());
        return *gameObject.QueryComponent<MeshRenderer>();
    }

    std::vector<GameObject*> m_Objects;
    std::vector<Mesh*> m_Meshes;
};

TEST(MeshBatchingGLESScene, DescriptionMovesEachRectangleByItsRenderer)
{
    const ExpectedScene scene = DescribeScene();
    ASSERT_EQ(scene.rects.size(), 2u);
    EXPECT_EQ((std::vector<int32_t>{scene.rects[0].x0, scene.rects[0].y0, scene.rects[0].x1, scene.rects[0].y1}),
              (std::vector<int32_t>{2, 1, 6, 4}));
    EXPECT_EQ((std::vector<int32_t>{scene.rects[1].x0, scene.rects[1].y0, scene.rects[1].x1, scene.rects[1].y1}),
              (std::vector<int32_t>{9, 5, 12, 7}));
    // Both inside the display and apart, so every rectangle shows whole.
    EXPECT_LE(scene.rects[1].x1, scene.width);
    EXPECT_LE(scene.rects[1].y1, scene.height);
    EXPECT_LT(scene.rects[0].x1, scene.rects[1].x0);
    const std::vector<uint8_t> pixels = glestest::RenderScene(scene);
    size_t red = 0, blue = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        red += pixels[i] == 255 ? 1 : 0;
        blue += pixels[i + 2] == 255 ? 1 : 0;
    }
    EXPECT_EQ(red, 12u);
    EXPECT_EQ(blue, 6u);
}

TEST_P(MeshBatchingGLES, ADynamicallyBatchedPairOfMeshRenderersDrawsTheExpectedImage)
{
    MakeColorProgram();
    const GLESBuiltinMatrixSlot none[kGLESBuiltinMatrixCount];
    m_Device->SetProgramForDevice(m_Program, nullptr, 1u << kShaderVertex | 1u << kShaderFragment, none);
    std::vector<BatchItem> items;
    for (const BatchedRect& rect : kRects)
    {
        MeshRenderer& renderer = MakeRectRenderer(rect);
        renderer.UpdateTransformInfo();
        const TransformInfo& info = renderer.GetTransformInfo();
        items.push_back(BatchItem{info.worldMatrix, &renderer, -1, 0, info.transformType});
    }
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 0);
    channels.Bind(kShaderChannelColor, 1);
    BeginDrawing();
    const int32_t drawsBefore = m_Device->GetFrameStats().drawBufferCalls;
    items[0].renderer->RenderMultiple(BatchDesc{items.data(), int32_t(items.size()), 1}, channels);
    EXPECT_EQ(m_Device->GetFrameStats().drawBufferCalls - drawsBefore, 1) << "both renderers in one dynamic batch";
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    std::vector<uint8_t> frame(16 * 8 * 4);
    ASSERT_TRUE(m_Device->ReadPixels(0, 0, 16, 8, frame.data()));
    // Flat colours on pixel-aligned edges: exact, no tolerance.
    glestest::ExpectImage("mesh-batch-pair", DescribeScene(), frame);
}

TEST_P(MeshBatchingGLES, TheRenderersPropertyBlockColoursTheBatchOverTheMaterial)
{
    Tincture::ParsedShader* shader = BuildUnlitColor(m_Device->GetRenderer());
    ASSERT_NE(shader, nullptr);
    std::vector<BatchItem> items;
    for (const BatchedRect& rect : kRects)
    {
        MeshRenderer& renderer = MakeRectRenderer(rect);
        renderer.GetWritablePropertySheet().SetVector(PropertyNameToID("_Color"), Vector4f(0.0f, 1.0f, 0.0f, 1.0f));
        renderer.UpdateTransformInfo();
        const TransformInfo& info = renderer.GetTransformInfo();
        items.push_back(BatchItem{info.worldMatrix, &renderer, -1, 0, info.transformType});
    }
    // One block for both, as the batch needs.
    items[1].renderer->m_CustomProperties->Release();
    items[0].renderer->m_CustomProperties->Retain();
    items[1].renderer->m_CustomProperties = items[0].renderer->m_CustomProperties;
    BeginDrawing();
    UnlitColorFrame unlit;
    const ChannelAssigns* channels = unlit.Begin(*m_Device, *shader, Vector4f(1.0f, 0.0f, 1.0f, 1.0f));
    ASSERT_NE(channels, nullptr);
    const int32_t drawsBefore = m_Device->GetFrameStats().drawBufferCalls;
    items[0].renderer->RenderMultiple(BatchDesc{items.data(), int32_t(items.size()), 1}, *channels);
    EXPECT_EQ(m_Device->GetFrameStats().drawBufferCalls - drawsBefore, 1);
    std::vector<uint8_t> frame(16 * 8 * 4);
    ASSERT_TRUE(m_Device->ReadPixels(0, 0, 16, 8, frame.data()));
    // The rectangles of the scene in the block's green, not the material's magenta.
    ExpectedScene scene = DescribeScene();
    for (PixelRect& rect : scene.rects)
    {
        const uint8_t green[4] = {0, 255, 0, 255};
        std::memcpy(rect.rgba, green, 4);
    }
    const std::vector<uint8_t> expected = glestest::RenderScene(scene);
    int32_t wrong = 0;
    for (size_t i = 0; i < frame.size(); i += 4)
        if (std::memcmp(&frame[i], &expected[i], 4) != 0 && wrong++ < 3)
            ADD_FAILURE() << "pixel (" << (i / 4) % 16 << ", " << (i / 4) / 16 << ") is " << int(frame[i]) << "," << int(frame[i + 1])
                          << "," << int(frame[i + 2]) << ", expected " << int(expected[i]) << "," << int(expected[i + 1]) << ","
                          << int(expected[i + 2]);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    VEXEL_DELETE(shader, kMemShader);
}

INSTANTIATE_TEST_SUITE_P(API, MeshBatchingGLES, ::testing::Values(3, 2));
}
