// The legacy GUI elements on a camera: the screen rect of a GUI texture, the GUI layer's hit test
// (greatest local z wins, layer 2 and masked layers never hit, elements join at the next render),
// the element registry, and DrawGUITexture's refusal of a null texture.
#include <gtest/gtest.h>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/IMGUI/DrawGUITexture.h"
#include "Runtime/IMGUI/GUILayer.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "ScriptApi/IMGUI/GUIElementClasses.h"
#include "tests/IMGUI/IMGUITestSupport.h"

using namespace imguitest;

namespace
{
    class Screen1024 : public ScreenManager
    {
    public:
        int GetWidth() const override { return 1024; }
        int GetHeight() const override { return 768; }
    };

    class GUIElementTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Log().clear();
            SetScreenManagerFactory([]() -> ScreenManager* { return VEXEL_NEW(Screen1024, kMemManager); });
            InitScreenManager();
            static const char* const kCamera[] = {"Transform", "Camera", "GUILayer", nullptr};
            GameObject& go = CreateGameObjectWithHideFlags("Camera", true, 0, kCamera);
            m_Objects.push_back(&go);
            m_Camera = go.QueryComponent<Camera>();
            m_Layer = go.QueryComponent<GUILayer>();
        }
        void TearDown() override
        {
            for (GameObject* go : m_Objects)
                DestroyObjectHighLevel(go);
            m_Objects.clear();
            ApplyGUIElementChanges();
            ReleaseScreenManager();
            SetScreenManagerFactory(nullptr);
        }
        GUITexture& AddTexture(const Vector3f& position, const Vector3f& scale, const Rectf& inset = Rectf(), uint32_t layer = 0)
        {
            static const char* const kTexture[] = {"Transform", "GUITexture", nullptr};
            GameObject& go = CreateGameObjectWithHideFlags("Element", true, 0, kTexture);
            m_Objects.push_back(&go);
            go.SetLayer(layer);
            go.GetTransform().SetLocalPosition(position);
            go.GetTransform().SetLocalScale(scale);
            GUITexture& texture = *go.QueryComponent<GUITexture>();
            texture.m_PixelInset = inset;
            return texture;
        }

        std::vector<GameObject*> m_Objects;
        Camera* m_Camera = nullptr;
        GUILayer* m_Layer = nullptr;
    };
}

TEST_F(GUIElementTest, ATextureAtTheCentreWithAnInsetCoversItsPixels)
{
    ASSERT_NE(m_Camera, nullptr);
    GUITexture& texture = AddTexture(Vector3f(0.5f, 0.5f, 0), Vector3f(0, 0, 1), Rectf(-32, -32, 64, 64));
    const Rectf r = texture.GetScreenRect(m_Camera->GetScreenViewportRect());
    EXPECT_EQ(r.x, 480.0f);
    EXPECT_EQ(r.y, 352.0f);
    EXPECT_EQ(r.width, 64.0f);
    EXPECT_EQ(r.height, 64.0f);
    // Scale (1, 1) at the centre covers the whole camera rectangle.
    GUITexture& full = AddTexture(Vector3f(0.5f, 0.5f, 0), Vector3f(1, 1, 1));
    const Rectf all = full.GetScreenRect(m_Camera->GetScreenViewportRect());
    EXPECT_EQ(all.x, 0.0f);
    EXPECT_EQ(all.width, 1024.0f);
    EXPECT_EQ(all.height, 768.0f);
    // Left and bottom edges belong to it, right and top do not.
    EXPECT_TRUE(texture.HitTestPoint(Vector2f(480, 352), m_Camera->GetScreenViewportRect()));
    EXPECT_FALSE(texture.HitTestPoint(Vector2f(544, 360), m_Camera->GetScreenViewportRect()));
    EXPECT_FALSE(texture.HitTestPoint(Vector2f(500, 416), m_Camera->GetScreenViewportRect()));
    EXPECT_EQ(texture.GetColor().r, 0.5f);
}

TEST_F(GUIElementTest, TheGreatestLocalZWinsAndLayerTwoIsNeverHit)
{
    GUITexture& low = AddTexture(Vector3f(0.5f, 0.5f, 1), Vector3f(0.5f, 0.5f, 1));
    GUITexture& high = AddTexture(Vector3f(0.5f, 0.5f, 2), Vector3f(0.5f, 0.5f, 1));
    AddTexture(Vector3f(0.5f, 0.5f, 3), Vector3f(0.5f, 0.5f, 1), Rectf(), 2);
    // Elements join at the next render; until then nothing is hit.
    EXPECT_EQ(m_Layer->HitTestPoint(Vector2f(512, 384)), nullptr);
    m_Layer->Render();
    EXPECT_EQ(GetRegisteredGUIElementCount(), 3u);
    EXPECT_EQ(m_Layer->HitTestPoint(Vector2f(512, 384)), &high);
    // A point outside the viewport hits nothing.
    EXPECT_EQ(m_Layer->HitTestPoint(Vector2f(-5, 384)), nullptr);
    // An element on a layer the camera does not see is not hit either.
    high.GetGameObject().SetLayer(5);
    m_Camera->SetCullingMask(~(1u << 5));
    EXPECT_EQ(m_Layer->HitTestPoint(Vector2f(512, 384)), &low);
    // Disabled, the element leaves at the next render.
    low.SetEnabled(false);
    EXPECT_EQ(m_Layer->HitTestPoint(Vector2f(512, 384)), &low);
    m_Layer->Render();
    EXPECT_EQ(m_Layer->HitTestPoint(Vector2f(512, 384)), nullptr);
}

TEST_F(GUIElementTest, ScriptsHitTestThroughTheLayerAndTheElement)
{
    AddTexture(Vector3f(0.5f, 0.5f, 1), Vector3f(0.5f, 0.5f, 1));
    GUITexture& high = AddTexture(Vector3f(0.5f, 0.5f, 2), Vector3f(0.5f, 0.5f, 1), Rectf(1, 2, 3, 4));
    m_Layer->Render();
    auto* layer = reinterpret_cast<VexelEngine::GUILayer_Instance*>(GetManagedWrapper(m_Layer));
    auto* element = reinterpret_cast<VexelEngine::GUITexture_Instance*>(GetManagedWrapper(&high));
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(VexelEngine::GUILayer_HitTest(layer, VexelEngine::Vector3{512, 384, 0}, nullptr), element);
    EXPECT_EQ(VexelEngine::GUILayer_HitTest(layer, VexelEngine::Vector3{5, 5, 0}, nullptr), nullptr);
    // Against the whole screen: the rect starts at 256 + 1 and is 512 + 3 wide.
    EXPECT_TRUE(VexelEngine::GUIElement_HitTest(element, VexelEngine::Vector3{257, 400, 0}, nullptr));
    EXPECT_FALSE(VexelEngine::GUIElement_HitTest(element, VexelEngine::Vector3{257 + 515, 400, 0}, nullptr));
    const VexelEngine::Rect inset = VexelEngine::GUITexture_get_pixelInset(element, nullptr);
    EXPECT_EQ(inset.width, 3.0f);
    VexelEngine::GUITexture_set_color(element, VexelEngine::Color{1, 0, 0, 1}, nullptr);
    EXPECT_EQ(high.GetColor().r, 1.0f);
    EXPECT_EQ(VexelEngine::GUITexture_get_color(element, nullptr).g, 0.0f);
    EXPECT_EQ(VexelEngine::GUITexture_get_texture(element, nullptr), nullptr);
}

TEST_F(GUIElementTest, DrawGUITextureRefusesANullTexture)
{
    DrawGUITexture(Rectf(0, 0, 10, 10), nullptr, ColorRGBA32(255, 255, 255, 255), nullptr);
    EXPECT_EQ(CountLogged("DrawGUITexture: texture is null"), 1);
}

TEST(GUIGeometry, NineSliceIndicesCoverEveryCell)
{
    uint16_t indices[54];
    FillNineSliceIndices(indices);
    const uint16_t first[6] = {0, 4, 1, 1, 4, 5};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(indices[i], first[i]);
    // The last cell (row 2, column 2) starts at vertex 10.
    EXPECT_EQ(indices[48], 10);
    EXPECT_EQ(indices[53], 15);
}

// The GUI module gives cameras their GUI layer's draw: a camera whose game object has an enabled
// layer runs it (which first applies the queued element changes), a disabled layer stays still.
TEST_F(GUIElementTest, TheModuleInstallsTheCamerasGUILayerDrawForEnabledLayersOnly)
{
    CreateIMGUIModule();
    const CameraGUILayerRender render = GetCameraGUILayerRender();
    ASSERT_EQ(render, &RenderCameraGUILayer);
    const size_t before = GetRegisteredGUIElementCount();
    AddTexture(Vector3f(0.5f, 0.5f, 0), Vector3f(1, 1, 1));
    m_Layer->SetEnabled(false);
    render(*m_Camera);
    EXPECT_EQ(GetRegisteredGUIElementCount(), before);
    m_Layer->SetEnabled(true);
    render(*m_Camera);
    EXPECT_EQ(GetRegisteredGUIElementCount(), before + 1);
    DestroyIMGUIModule();
    EXPECT_EQ(GetCameraGUILayerRender(), nullptr);
}
