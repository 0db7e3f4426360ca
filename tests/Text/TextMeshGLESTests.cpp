// A TextMesh drawn on the real driver (Mesa) through its MeshRenderer: the built-in font's material
// ("Unlit/Color" as the content builder stores it) set up through SetPass, then the renderer's own
// draw of the text's mesh. The lit pixels lie inside the text mesh's bounds as the test's matrices
// project them, and some are lit.
#include <algorithm>
#include <cmath>
#include <vector>
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Text/TextRenderingModule.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"
#include "tests/Text/TextTestSupport.h"

namespace
{
using namespace texttest;

constexpr int32_t kWidth = 128, kHeight = 64;

class TextMeshGLES : public glestest::BackEndTest
{
protected:
    void SetUp() override
    {
        BackEndTest::SetUp();
        if (HasFatalFailure())
            return;
        SetSystemFontServices(SystemFontServices());
        CleanupFontFaceLookup();
        m_Resources = std::make_unique<BuiltinFontResources>(true);
        ASSERT_TRUE(m_Resources->IsLoaded());
        CreateTextRenderingModule();
    }
    void TearDown() override
    {
        if (m_GameObject != nullptr)
            DestroyObjectHighLevel(m_GameObject);
        if (m_Resources != nullptr)
            DestroyTextRenderingModule();
        m_Resources.reset();
        CleanupFontFaceLookup();
        BackEndTest::TearDown();
    }

    std::unique_ptr<BuiltinFontResources> m_Resources;
    GameObject* m_GameObject = nullptr;
};

// The pixel column or row a normalised device coordinate falls on.
float ToPixel(float ndc, int32_t size) { return (ndc + 1.0f) * 0.5f * float(size); }

TEST_P(TextMeshGLES, TextDrawnThroughItsRendererLightsPixelsOnlyInsideItsAnchoredRectangle)
{
    const char* names[] = {"Transform", nullptr};
    m_GameObject = &CreateGameObject("Label", names);
    m_GameObject->GetTransform().SetPosition(Vector3f(3.0f, -2.0f, 0.0f));
    TextMesh& textMesh = *static_cast<TextMesh*>(AddComponent(*m_GameObject, TextMesh::kClassID, nullptr, nullptr));
    textMesh.m_Anchor = 4;
    textMesh.SetText("abc");
    MeshRenderer* renderer = m_GameObject->QueryComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->GetCachedMesh(), textMesh.GetMesh());
    Vexel::Material* material = PPtr<Vexel::Material>(renderer->GetMaterialID(0)).Get();
    ASSERT_NE(material, nullptr);
    ASSERT_NE(material->GetShader(), nullptr);
    ASSERT_TRUE(material->GetShader()->IsSupported());

    // The view of a camera looking down +z; the orthographic projection puts the text's world
    // rectangle in the middle half of the target, so that stray pixels have room to show.
    const Matrix4x4f world = m_GameObject->GetTransform().GetLocalToWorldMatrix();
    Matrix4x4f view;
    view.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    const AABB& bounds = textMesh.GetMesh()->GetBounds();
    ASSERT_GT(bounds.m_Extent.x, 0.0f);
    ASSERT_GT(bounds.m_Extent.y, 0.0f);
    const Vector3f centre = world.MultiplyPoint3(bounds.m_Center);
    Matrix4x4f projection;
    projection.SetOrtho(centre.x - 2.0f * bounds.m_Extent.x, centre.x + 2.0f * bounds.m_Extent.x, centre.y - 2.0f * bounds.m_Extent.y,
                        centre.y + 2.0f * bounds.m_Extent.y, -10.0f, 10.0f);

    // The rectangle: the bounds' corners through the same matrices, in pixels.
    const Matrix4x4f toClip = projection * view * world;
    float minX = float(kWidth), maxX = 0.0f, minY = float(kHeight), maxY = 0.0f;
    for (int corner = 0; corner < 4; ++corner)
    {
        const Vector3f local = bounds.m_Center + Vector3f((corner & 1) ? bounds.m_Extent.x : -bounds.m_Extent.x,
                                                          (corner & 2) ? bounds.m_Extent.y : -bounds.m_Extent.y, 0.0f);
        const Vector3f ndc = toClip.MultiplyPoint3(local);
        minX = std::min(minX, ToPixel(ndc.x, kWidth));
        maxX = std::max(maxX, ToPixel(ndc.x, kWidth));
        minY = std::min(minY, ToPixel(ndc.y, kHeight));
        maxY = std::max(maxY, ToPixel(ndc.y, kHeight));
    }
    ASSERT_GT(maxX - minX, 4.0f);
    ASSERT_GT(maxY - minY, 4.0f);

    // The draw's errors only: writing the resources file earlier may log a lookup of the error shader
    // in the built-in table an earlier test left behind.
    glestest::g_Errors = 0;
    m_Device->BeginFrame();
    RenderSurface* target = MakeColor(kWidth, kHeight);
    SetTargets({target}, nullptr);
    m_Device->SetViewport(RectInt{0, 0, kWidth, kHeight});
    m_Device->Clear(kGfxClearColor, ColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    m_Device->SetViewMatrix(view);
    m_Device->SetProjectionMatrix(projection);
    // As the render loop draws a node: the pass first, then the node's world matrix.
    const ChannelAssigns* channels = material->SetPass(0, *GetGlobalShaderState(), 0);
    ASSERT_NE(channels, nullptr);
    m_Device->SetWorldMatrixAndType(world, 0);
    renderer->Render(0, *channels);
    const std::vector<uint8_t> pixels = ReadSurface(target, kWidth, kHeight);
    SetTargets({m_Device->GetBackBufferColorSurface()}, m_Device->GetBackBufferDepthSurface());
    m_Device->DestroyRenderSurface(target);

    // A pixel counts as inside when its centre is within a pixel of the rectangle.
    int32_t lit = 0, outside = 0;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
        {
            const uint8_t* p = &pixels[size_t(y * kWidth + x) * 4];
            if (p[0] == 0 && p[1] == 0 && p[2] == 0)
                continue;
            ++lit;
            const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
            if (cx < minX - 1.0f || cx > maxX + 1.0f || cy < minY - 1.0f || cy > maxY + 1.0f)
            {
                ++outside;
                ADD_FAILURE() << "lit pixel (" << x << ", " << y << ") outside " << minX << ".." << maxX << " x " << minY << ".." << maxY;
                if (outside > 5)
                    return;
            }
        }
    EXPECT_GT(lit, 0);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

INSTANTIATE_TEST_SUITE_P(API, TextMeshGLES, ::testing::Values(3, 2));
}
