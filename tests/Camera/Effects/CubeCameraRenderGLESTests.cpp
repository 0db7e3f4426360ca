// A camera's cube-map render on Mesa: the camera sits inside a closed box of six quads, one colour
// per axis, with a white marker quad off the centre of each side. Each rendered face shows the
// colour on its axis and its marker where OpenGL's cube-map lookup finds the marker's direction
// (major axis, then the face's s and t), never mirrored or turned. Single-sided quads facing the
// camera show too, so the faces' culling is right. Both targets: a cube render texture (faces read
// back from the device) and a readable Cubemap (faces read into its pixels).
#include <cmath>
#include <string>
#include <vector>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/ScriptMapper.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "tests/Camera/CameraTestSupport.h"
#include "tests/Camera/Effects/CubeRenderTestSupport.h"

namespace
{
constexpr int32_t kSize = 32;
const Vector3f kCameraPosition(1.0f, 2.0f, 3.0f);

// The axis of each face, and the colour of the side of the box on it.
const Vector3f kAxes[6] = {Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f(0, 1, 0),
                           Vector3f(0, -1, 0), Vector3f(0, 0, 1), Vector3f(0, 0, -1)};
const ColorRGBA32 kSideColors[6] = {ColorRGBA32(255, 0, 0, 255),   ColorRGBA32(0, 255, 0, 255), ColorRGBA32(0, 0, 255, 255),
                                    ColorRGBA32(255, 255, 0, 255), ColorRGBA32(0, 255, 255, 255), ColorRGBA32(255, 0, 255, 255)};
const ColorRGBA32 kMarkerColor(255, 255, 255, 255);

// How a viewer inside the box looking along `axis` sees the side: its up and right directions.
Vector3f UpOf(const Vector3f& axis) { return std::fabs(axis.y) > 0.5f ? Vector3f(0, 0, 1) : Vector3f(0, 1, 0); }
Vector3f RightOf(const Vector3f& axis) { return Cross(UpOf(axis), axis); }
// The marker's centre, from the camera: in front of the side, right and up of its centre.
Vector3f MarkerCentre(int32_t face) { return kAxes[face] * 4.0f + RightOf(kAxes[face]) * 2.4f + UpOf(kAxes[face]) * 0.8f; }

// OpenGL's cube-map lookup of a direction: the face of its major axis and the texel (s, t) of the
// face, each from 0 at the face's first column and row.
struct CubeTexel
{
    int32_t face, x, y;
};
CubeTexel LookUp(const Vector3f& d)
{
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    int32_t face;
    float sc, tc, ma;
    if (ax >= ay && ax >= az)
    {
        face = d.x > 0 ? 0 : 1;
        sc = d.x > 0 ? -d.z : d.z;
        tc = -d.y;
        ma = ax;
    }
    else if (ay >= az)
    {
        face = d.y > 0 ? 2 : 3;
        sc = d.x;
        tc = d.y > 0 ? d.z : -d.z;
        ma = ay;
    }
    else
    {
        face = d.z > 0 ? 4 : 5;
        sc = d.z > 0 ? d.x : -d.x;
        tc = -d.y;
        ma = az;
    }
    const float s = (sc / ma + 1.0f) * 0.5f, t = (tc / ma + 1.0f) * 0.5f;
    return {face, int32_t(s * kSize), int32_t(t * kSize)};
}

class CubeCameraRenderGLES : public CubeRenderTest
{
protected:
    void SetUp() override
    {
        CubeRenderTest::SetUp();
        if (HasFatalFailure())
            return;
        SetScreenManagerFactory([]() -> ScreenManager* { return VEXEL_NEW(TestScreen, kMemManager); });
        InitScreenManager();
        CreateTemporaryRenderTexturePool();
        InstallCameraRenderLoop();
        SetDirtyRendererUpdate(&Renderer::UpdatePendingRenderers);
        static const char* const kComponents[] = {"Transform", "Camera", nullptr};
        GameObject& go = CreateGameObjectWithHideFlags("Cube Camera", true, 0, kComponents);
        m_GameObjects.push_back(&go);
        go.GetTransform().SetPosition(kCameraPosition);
        m_Camera = static_cast<Camera*>(go.FindComponentByClassID(Camera::kClassID));
        m_Camera->SetClearFlags(Camera::kClearSolidColor);
        m_Camera->SetBackgroundColor(ColorRGBA(0, 0, 0, 1));
        Shader* color = GetScriptMapperPtr()->FindShader("Unlit/Color");
        ASSERT_NE(color, nullptr);
        for (int32_t face = 0; face < 6; ++face)
        {
            const Vector3f axis = kAxes[face];
            AddQuad(*color, axis * 5.0f, RightOf(axis) * 5.0f, UpOf(axis) * 5.0f, kSideColors[face]);
            AddQuad(*color, MarkerCentre(face), RightOf(axis) * 0.8f, UpOf(axis) * 0.8f, kMarkerColor);
        }
    }
    void TearDown() override
    {
        if (m_Camera != nullptr)
        {
            for (GameObject* go : m_GameObjects)
                DestroyObjectHighLevel(go);
            Renderer::UpdatePendingRenderers(true);
            SetDirtyRendererUpdate(nullptr);
            UninstallCameraRenderLoop();
            DestroyAllTemporaryRenderTextures();
            DestroyTemporaryRenderTexturePool();
            ReleaseScreenManager();
            SetScreenManagerFactory(nullptr);
        }
        CubeRenderTest::TearDown();
    }

    // A single-sided quad about `centre` (from the camera), clockwise as a viewer at the camera
    // looking at it sees it, in the "Unlit/Color" material of `color`.
    void AddQuad(Shader& shader, const Vector3f& centre, const Vector3f& right, const Vector3f& up, const ColorRGBA32& color)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Objects.push_back(mesh);
        const Vector3f corners[4] = {centre - right - up, centre - right + up, centre + right + up, centre + right - up};
        const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        mesh->SetVertices(corners, 4);
        mesh->SetTriangles(triangles, 6, 0);
        Vexel::Material* material = Vexel::Material::CreateMaterial(&shader, 0);
        m_Objects.push_back(material);
        material->SetColor(PropertyNameToID("_Color"), ColorRGBA(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1.0f));
        static const char* const kComponents[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
        GameObject& go = CreateGameObject("Box Side", kComponents);
        m_GameObjects.push_back(&go);
        go.GetTransform().SetPosition(kCameraPosition);
        go.QueryComponent<MeshFilter>()->SetSharedMesh(mesh->GetInstanceID());
        MeshRenderer& renderer = *go.QueryComponent<MeshRenderer>();
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(material->GetInstanceID(), 0);
    }

    Camera* m_Camera = nullptr;
    std::vector<GameObject*> m_GameObjects;
};

// A face's pixels (RGBA, first row first) against the box: its side's colour, its marker where the
// lookup puts it, and the side's colour again where a mirrored or turned face would put it.
void ExpectFace(const std::vector<uint8_t>& pixels, int32_t face, const char* target)
{
    auto expectAt = [&](int32_t x, int32_t y, const ColorRGBA32& color, const char* what) {
        const uint8_t* p = &pixels[size_t(y * kSize + x) * 4];
        EXPECT_TRUE(p[0] == color.r && p[1] == color.g && p[2] == color.b)
            << target << ", face " << face << ", " << what << " at " << x << ", " << y << ": " << int(p[0]) << " " << int(p[1]) << " "
            << int(p[2]);
    };
    const CubeTexel marker = LookUp(MarkerCentre(face));
    ASSERT_EQ(marker.face, face);
    expectAt(marker.x, marker.y, kMarkerColor, "the marker");
    expectAt(kSize - 1 - marker.x, marker.y, kSideColors[face], "the marker mirrored in s");
    expectAt(marker.x, kSize - 1 - marker.y, kSideColors[face], "the marker mirrored in t");
    expectAt(marker.y, marker.x, kSideColors[face], "the marker turned");
    // The rest of the face is its side: its corners and centre.
    for (const int32_t x : {0, kSize / 2, kSize - 1})
        for (const int32_t y : {0, kSize - 1})
            expectAt(x, y, kSideColors[face], "the side");
}

TEST_P(CubeCameraRenderGLES, EachFaceShowsTheSideOnItsAxisWithTheMarkerWhereTheLookupFindsIt)
{
    // Into a cube render texture, read back from the device.
    RenderTexture* cube = NewCube(kSize, false);
    ASSERT_TRUE(m_Camera->RenderToCubemap(cube, 0x3F));
    for (int32_t face = 0; face < 6; ++face)
        ExpectFace(ReadFace(cube, 0, face), face, "render texture");

    // Into a readable Cubemap: each face's pixels as read from the temporary texture.
    Cubemap* cubemap = static_cast<Cubemap*>(Object::Produce(Cubemap::kClassID, 0, kMemBaseObject, kRegisterLocking));
    m_Objects.push_back(cubemap);
    ASSERT_TRUE(cubemap->InitTexture(kSize, kSize, kTexFormatARGB32, 0));
    cubemap->SetIsReadable(true);
    ASSERT_TRUE(m_Camera->RenderToCubemap(cubemap, 0x3F));
    for (int32_t face = 0; face < 6; ++face)
    {
        std::vector<ColorRGBA32> colors(size_t(kSize * kSize));
        ASSERT_TRUE(cubemap->GetPixels32(0, 0, kSize, kSize, 0, colors.data(), face));
        std::vector<uint8_t> pixels;
        for (const ColorRGBA32& c : colors)
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        ExpectFace(pixels, face, "Cubemap");
    }
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

INSTANTIATE_TEST_SUITE_P(API, CubeCameraRenderGLES, ::testing::Values(3, 2));
}
