// The widget kit's built-in "Kit/Panel" drawn on Mesa: a panel-like mesh of quads in vertex colours
// over its atlas texture, read back: opaque colours exact, half alpha blended over what is there
// (the clear or an earlier quad), quads of either winding drawn, and the texture's alpha
// multiplying the vertex colour's.
#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Tools/ContentBuilder/KitShaderContent.h"
#include "tests/Graphics/Renderers/StripTestSupport.h"
#include "tests/Graphics/Shaders/ShaderResourcesTestSupport.h"
#include "tests/Graphics/Shaders/ThreadedGLESTestSupport.h"
#include "tests/Graphics/Sprites/SpriteTestSupport.h"

namespace
{
constexpr int32_t kKitTargetWidth = 16, kKitTargetHeight = 8;

// One quad: world corners (x0, y0) to (x1, y1), the whole texture, one colour; reversed winds it
// the other way round.
struct KitQuad
{
    float x0, y0, x1, y1;
    ColorRGBA32 color;
    bool reversed;
};

Mesh& MakeQuadMesh(const std::vector<KitQuad>& quads, std::vector<InstanceID>& made)
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
    mesh->SetDefaultValues();
    made.push_back(mesh->GetInstanceID());
    std::vector<Vector3f> positions;
    std::vector<ColorRGBA32> colors;
    std::vector<float> uvs;
    std::vector<uint32_t> triangles;
    for (const KitQuad& quad : quads)
    {
        const uint32_t b = uint32_t(positions.size());
        for (const auto& corner : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 1}, std::pair{1, 0}})
        {
            positions.push_back(Vector3f(corner.first ? quad.x1 : quad.x0, corner.second ? quad.y1 : quad.y0, 0.0f));
            colors.push_back(quad.color);
            uvs.insert(uvs.end(), {float(corner.first), float(corner.second)});
        }
        if (quad.reversed)
            triangles.insert(triangles.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
        else
            triangles.insert(triangles.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    mesh->SetVertices(positions.data(), uint32_t(positions.size()));
    mesh->SetColors32(colors.data(), uint32_t(colors.size()));
    mesh->SetUVs(0, uvs.data(), 2, uint32_t(positions.size()));
    mesh->SetSubMeshCount(1, true);
    mesh->SetTriangles(triangles.data(), uint32_t(triangles.size()), 0);
    mesh->MarkDynamic();
    return *mesh;
}

class KitPanelShaderGLES : public glestest::ThreadedOrDirectTest
{
protected:
    void TearDown() override
    {
        Release();
        glestest::ThreadedOrDirectTest::TearDown();
    }

    // The renderers and meshes go while their device is there: their buffers are its.
    void Release()
    {
        for (GameObject* gameObject : m_Objects)
            DestroyObjectHighLevel(gameObject);
        m_Objects.clear();
        for (InstanceID id : m_Made)
            if (Object* object = IDToPointer(id))
                Object::DeleteObject(object);
        m_Made.clear();
        Renderer::UpdatePendingRenderers(true);
    }

    MeshRenderer& MakeRenderer(Mesh& mesh)
    {
        static const char* const kComponents[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
        GameObject& gameObject = CreateGameObject("Kit Panel", kComponents);
        m_Objects.push_back(&gameObject);
        gameObject.QueryComponent<MeshFilter>()->SetSharedMesh(mesh.GetInstanceID());
        return *gameObject.QueryComponent<MeshRenderer>();
    }

    std::vector<GameObject*> m_Objects;
    std::vector<InstanceID> m_Made;
};

// Within one step of the expected channels, as blending rounds.
::testing::AssertionResult KitPixelNear(const std::vector<uint8_t>& pixels, int32_t x, int32_t y, int r, int g, int b)
{
    const uint8_t* p = &pixels[size_t(y * kKitTargetWidth + x) * 4];
    if (std::abs(p[0] - r) <= 1 && std::abs(p[1] - g) <= 1 && std::abs(p[2] - b) <= 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(p[0]) << "," << int(p[1]) << "," << int(p[2])
                                         << ", not " << r << "," << g << "," << b;
}

TEST_P(KitPanelShaderGLES, VertexColoursBlendByTheirAlphaTimesTheAtlas)
{
    std::vector<uint8_t> pixels(size_t(kKitTargetWidth * kKitTargetHeight * 4), 7);
    GfxDevice* device = BeginScene(false, kKitTargetWidth, kKitTargetHeight);
    ASSERT_NE(nullptr, device);
    {
        BuiltinShaderResources resources;
        ASSERT_TRUE(resources.WriteAndLoad());
        Shader* shader = resources.Load(kKitPanelShaderPathID);
        ASSERT_NE(nullptr, shader);
        Vexel::Material* opaqueAtlas = Vexel::Material::CreateMaterial(shader, 0);
        Vexel::Material* faintAtlas = Vexel::Material::CreateMaterial(shader, 0);
        resources.DeleteAtEnd(opaqueAtlas);
        resources.DeleteAtEnd(faintAtlas);
        SpriteTest::SpriteObjects objects;
        opaqueAtlas->SetTexture(PropertyNameToID("_MainTex"), &objects.MakeUploadedTexture(1, 1, {0xFFFFFFFFu}));
        faintAtlas->SetTexture(PropertyNameToID("_MainTex"), &objects.MakeUploadedTexture(1, 1, {0xFFFFFF80u}));

        // World x -8 ... 8 and y -4 ... 4 are the target's pixels; the bottom half stays clear.
        const ColorRGBA32 red(255, 0, 0, 255), halfGreen(0, 255, 0, 128), yellow(255, 255, 0, 255);
        Mesh& panel = MakeQuadMesh({{-8, 0, -4, 4, red, false},
                                    {-4, 0, 0, 4, halfGreen, false},
                                    {-8, 0, -6, 4, halfGreen, false},  // after the red quad, over its left half
                                    {0, 0, 4, 4, yellow, true}},
                                   m_Made);
        Mesh& faint = MakeQuadMesh({{4, 0, 8, 4, red, false}}, m_Made);
        MeshRenderer& panelRenderer = MakeRenderer(panel);
        MeshRenderer& faintRenderer = MakeRenderer(faint);

        const StripCamera camera = StripTest::CameraAt(Vector3f(0, 0, 10));
        device->BeginFrame();
        device->SetViewport(RectInt{0, 0, kKitTargetWidth, kKitTargetHeight});
        device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBA(0, 0, 1, 1), 1.0f, 0);
        device->SetViewMatrix(camera.worldToCamera);
        Matrix4x4f projection;
        projection.SetOrtho(-8.0f, 8.0f, -4.0f, 4.0f, 0.1f, 100.0f);
        device->SetProjectionMatrix(projection);
        for (auto [material, renderer] : {std::pair{opaqueAtlas, &panelRenderer}, std::pair{faintAtlas, &faintRenderer}})
        {
            const ChannelAssigns* channels = material->SetPass(0, *GetGlobalShaderState(), 0);
            ASSERT_NE(nullptr, channels);
            renderer->Render(0, *channels);
        }
        EXPECT_TRUE(device->ReadPixels(0, 0, kKitTargetWidth, kKitTargetHeight, pixels.data()));
        device->PresentFrame();
        device->EndFrame();
        Release();
    }
    EndScene();

    // Rows 4 ... 7 are the quads, row 0 ... 3 the clear.
    EXPECT_TRUE(KitPixelNear(pixels, 3, 6, 255, 0, 0)) << "opaque exact";
    EXPECT_TRUE(KitPixelNear(pixels, 1, 6, 127, 128, 0)) << "half green over the red quad";
    EXPECT_TRUE(KitPixelNear(pixels, 6, 6, 0, 128, 127)) << "half green over the clear";
    EXPECT_TRUE(KitPixelNear(pixels, 10, 6, 255, 255, 0)) << "the other winding draws too";
    EXPECT_TRUE(KitPixelNear(pixels, 14, 6, 128, 0, 127)) << "the atlas's half alpha halves the vertex colour's";
    EXPECT_TRUE(KitPixelNear(pixels, 8, 1, 0, 0, 255)) << "no quad, the clear";
}

INSTANTIATE_TEST_SUITE_P(API, KitPanelShaderGLES, ::testing::Values(3, 2));
}
