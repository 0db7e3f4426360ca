// The forward loop on Mesa through a camera's render: four mesh renderers of one "Unlit/Color"
// material side by side, two with a "_Color" property block and two without, alternating in depth
// so that whichever way they are sorted a renderer without a block follows one with a block. Each
// draws its own colour: a renderer whose block differs from the previous one's gets the pass set up
// again rather than drawing over the values the previous block left.
#include <vector>
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "tests/Camera/Effects/EffectsGLESTestSupport.h"

namespace
{
using glestest::ExpectedScene;

// One renderer: its quad's first pixel column (3 wide, rows 2 to 5 of the 16 x 8 display), its
// distance from the camera and its block's colour (none: the material's green).
struct Quad
{
    int32_t x0;
    float depth;
    bool hasBlock;
    ColorRGBA color;
};
const ColorRGBA kMaterialColor(0.0f, 1.0f, 0.0f, 1.0f);
const Quad kQuads[4] = {{1, 5.0f, true, ColorRGBA(1.0f, 0.0f, 0.0f, 1.0f)},
                        {5, 6.0f, false, kMaterialColor},
                        {9, 7.0f, true, ColorRGBA(0.0f, 0.0f, 1.0f, 1.0f)},
                        {13, 8.0f, false, kMaterialColor}};

ExpectedScene DescribeScene()
{
    ExpectedScene scene{16, 8, {0, 0, 0, 255}, {}};
    for (const Quad& q : kQuads)
        scene.rects.push_back(glestest::PixelRect{q.x0, 2, q.x0 + 3, 6,
                                        {uint8_t(q.color.r * 255.0f), uint8_t(q.color.g * 255.0f), uint8_t(q.color.b * 255.0f), 255}});
    return scene;
}

class ForwardRenderLoopGLES : public effectstest::EffectsGLES
{
protected:
    void SetUp() override
    {
        EffectsGLES::SetUp();
        if (HasFatalFailure())
            return;
        SetDirtyRendererUpdate(&Renderer::UpdatePendingRenderers);
        // One world unit per pixel: 8 units tall, 16 wide, the camera at the origin looking along +z.
        m_Camera->SetOrthographic(true);
        m_Camera->SetOrthographicSize(4.0f);
        m_Camera->SetClearFlags(Camera::kClearSolidColor);
        m_Camera->SetBackgroundColor(ColorRGBA(0, 0, 0, 1));
        m_Ready = true;
    }
    void TearDown() override
    {
        if (m_Ready)
        {
            for (GameObject* go : m_GameObjects)
                DestroyObjectHighLevel(go);
            Renderer::UpdatePendingRenderers(true);
            SetDirtyRendererUpdate(nullptr);
        }
        EffectsGLES::TearDown();
    }
    // A 3 x 4 quad about the origin, clockwise as the camera sees it.
    Mesh* MakeQuadMesh()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Objects.push_back(mesh);
        const Vector3f corners[4] = {Vector3f(-1.5f, -2, 0), Vector3f(-1.5f, 2, 0), Vector3f(1.5f, 2, 0), Vector3f(1.5f, -2, 0)};
        const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        mesh->SetVertices(corners, 4);
        mesh->SetTriangles(triangles, 6, 0);
        return mesh;
    }
    MeshRenderer& AddRenderer(const Mesh& mesh, const Vexel::Material& material, const Quad& quad)
    {
        static const char* const kComponents[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
        GameObject& go = CreateGameObject("Quad", kComponents);
        m_GameObjects.push_back(&go);
        go.GetTransform().SetPosition(Vector3f(float(quad.x0) + 1.5f - 8.0f, 0.0f, quad.depth));
        go.QueryComponent<MeshFilter>()->SetSharedMesh(mesh.GetInstanceID());
        MeshRenderer& renderer = *go.QueryComponent<MeshRenderer>();
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(material.GetInstanceID(), 0);
        return renderer;
    }

    bool m_Ready = false;
    std::vector<GameObject*> m_GameObjects;
};

TEST_P(ForwardRenderLoopGLES, RenderersOfOneMaterialDrawTheirOwnPropertyBlocks)
{
    Vexel::Material* material = MakeMaterial(m_Mapper->FindShader("Unlit/Color"));
    ASSERT_NE(material, nullptr);
    material->SetColor(PropertyNameToID("_Color"), kMaterialColor);
    Mesh* mesh = MakeQuadMesh();
    for (const Quad& quad : kQuads)
    {
        MeshRenderer& renderer = AddRenderer(*mesh, *material, quad);
        if (!quad.hasBlock)
            continue;
        ShaderPropertySheet& block = renderer.GetWritablePropertySheet();
        block.SetVector(PropertyNameToID("_Color"), Vector4f(quad.color.r, quad.color.g, quad.color.b, quad.color.a));
        block.UpdateHash();
    }
    CullResults results;
    m_Camera->Cull(results);
    m_Camera->Render(results, *GetGlobalShaderState(), nullptr, kRenderFlagSetRenderTarget);
    RenderTexture::SetActive(nullptr);
    glestest::ExpectImage("forward-property-blocks", DescribeScene(), Read(nullptr));
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

INSTANTIATE_TEST_SUITE_P(API, ForwardRenderLoopGLES, testing::Values(3, 2));
}
