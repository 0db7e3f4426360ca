// The scripts' mouse events with the pointer and button 0 set on the input manager directly: the
// rules that do not need a touch. A mouse moved by the GUI skips one frame's hit test, a camera
// with event mask 0 hits only its GUI layer, a later camera that misses hides an earlier camera's
// hit only when it clears the view, and the camera's ray cast behind the 3D hit test.
// The press, release, hover and 2D cases run on injected touches in SendMouseEventsTouchTests.cpp.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Input/KeyCodeNames.h"
#include "ScriptApi/IMGUI/SendMouseEvents.h"
#include "tests/IMGUI/IMGUITestSupport.h"

using namespace imguitest;
using namespace VexelEngine;

namespace
{
    class SendMouseEventsTest : public MouseEventsScene
    {
    protected:
        // One frame: the pointer and button 0 as given, then the engine's call.
        void Frame(const Vector2f& pointer, bool held, int32_t skipRenderTextureCameras = 1)
        {
            m_Input->NewInputFrame();
            m_Input->SetMousePosition(pointer.x, pointer.y);
            m_Input->SetKeyState(kFirstMouseButtonKey, held);
            SendMouseEvents_DoSendMouseEvents(nullptr, skipRenderTextureCameras, nullptr);
        }
    };

    typedef std::vector<std::string> Messages;
}

TEST_F(SendMouseEventsTest, AMovedMouseSkipsTheHitTestSoTheHoveredObjectExits)
{
    AddCube();
    Frame(kCentre, false);
    MouseEventLog().clear();
    SendMouseEvents_SetMouseMoved(nullptr, nullptr);
    Frame(kCentre, false);
    EXPECT_EQ(MouseEventLog(), (Messages{"OnMouseExit:Cube"}));
    // The flag lasts one frame.
    MouseEventLog().clear();
    Frame(kCentre, false);
    EXPECT_EQ(MouseEventLog(), (Messages{"OnMouseEnter:Cube", "OnMouseOver:Cube"}));
}

TEST_F(SendMouseEventsTest, AnObjectDestroyedWhileHoveredOrPressedHearsNothingMore)
{
    struct Case
    {
        const char* what;
        bool held;
    };
    const Case cases[] = {{"hovered", false}, {"pressed", true}};
    for (const Case& c : cases)
    {
        GameObject& cube = AddCube();
        Frame(kCentre, c.held);
        m_Objects.pop_back();
        DestroyObjectHighLevel(&cube);
        // A destroyed hit equals an empty one: no exit, and a held press is neither dragged nor
        // released.
        MouseEventLog().clear();
        Frame(kCorner, c.held);
        Frame(kCorner, false);
        EXPECT_EQ(MouseEventLog(), Messages{}) << c.what;
    }
}

TEST_F(SendMouseEventsTest, ACameraWithEventMaskZeroStillHitsItsGUILayerButNoPhysics)
{
    AddCube();
    AddGUIElement();
    m_Camera->SetEventMask(0);
    Frame(kCentre, false);
    EXPECT_EQ(MouseEventLog(), (Messages{"OnMouseEnter:Element", "OnMouseOver:Element"}));
}

TEST_F(SendMouseEventsTest, ALaterCameraThatMissesHidesTheEarlierHitOnlyWhenItClearsTheViewAndIsTested)
{
    AddCube();
    // A second camera drawn after the first, at the same place, whose event mask leaves out the
    // cube's layer: its ray tests miss.
    static const char* const kCamera[] = {"Transform", "Camera", nullptr};
    GameObject& second = CreateGameObjectWithHideFlags("Overlay", true, 0, kCamera);
    Camera& overlay = *second.QueryComponent<Camera>();
    overlay.SetDepth(m_Camera->GetDepth() + 1);
    overlay.SetEventMask(~1u);
    RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kRegisterLocking));
    texture->SetWidth(kScreenWidth);
    texture->SetHeight(kScreenHeight);
    struct Case
    {
        const char* what;
        uint32_t clearFlags;
        bool intoTexture;
        Rectf viewport;
        int32_t skipRenderTextureCameras;
        bool cubeHit;
    };
    const Rectf full(0, 0, 1, 1), leftQuarter(0, 0, 0.25f, 1);
    const Case cases[] = {
        {"skybox", 1, false, full, 1, false},
        {"solid colour", 2, false, full, 1, false},
        {"depth only", 3, false, full, 1, true},
        {"nothing cleared", 4, false, full, 1, true},
        {"solid colour, pointer outside its rectangle", 2, false, leftQuarter, 1, true},
        {"solid colour into a live render texture, skipped", 2, true, full, 1, true},
        {"solid colour into a live render texture, not skipped", 2, true, full, 0, false},
    };
    for (const Case& c : cases)
    {
        overlay.SetClearFlags(c.clearFlags);
        overlay.SetNormalizedViewportRect(c.viewport);
        overlay.SetTargetTexture(c.intoTexture ? texture : nullptr, nullptr, nullptr);
        GetRenderManager().ApplyPendingCameraChanges();
        MouseEventLog().clear();
        Frame(kCentre, false, c.skipRenderTextureCameras);
        EXPECT_EQ(MouseEventLog(), c.cubeHit ? (Messages{"OnMouseEnter:Cube", "OnMouseOver:Cube"}) : Messages{}) << c.what;
        Frame(kCorner, false);
    }
    overlay.SetTargetTexture(nullptr, nullptr, nullptr);
    DestroyObjectHighLevel(&second);
    GetRenderManager().ApplyPendingCameraChanges();
    Object::DeleteObject(texture);
}

TEST_F(SendMouseEventsTest, TheCameraRayCastRefusesShortCastsNormalisesTheDirectionAndIgnoresTheMaskArgument)
{
    GameObject& cube = AddCube();
    Camera_Instance* camera = reinterpret_cast<Camera_Instance*>(GetManagedWrapper(m_Camera));
    GameObject_Instance* expected = reinterpret_cast<GameObject_Instance*>(GetManagedWrapper(&cube));
    struct Case
    {
        const char* what;
        Vector3 direction;
        float distance;
        int32_t layerMask;
        bool hits;
    };
    const Case cases[] = {
        {"unit ray", {0, 0, 1}, 100, -1, true},
        {"distance zero", {0, 0, 1}, 0, -1, false},
        {"direction of length 1e-5", {0, 0, 1e-5f}, 100, -1, false},
        {"direction (0, 0, 2) cast as a unit ray", {0, 0, 2}, 5, -1, true},
        {"layer-mask argument 0", {0, 0, 1}, 100, 0, true},
        {"too short to reach", {0, 0, 1}, 3, -1, false},
    };
    for (const Case& c : cases)
    {
        const VexelEngine::Ray ray{{0, 0, 0}, c.direction};
        EXPECT_EQ(Camera_RaycastTry(camera, ray, c.distance, c.layerMask, nullptr), c.hits ? expected : nullptr) << c.what;
    }
    // The camera's own masks decide: without the cube's layer in its event mask nothing is hit.
    m_Camera->SetEventMask(~1u);
    EXPECT_EQ(Camera_RaycastTry(camera, VexelEngine::Ray{{0, 0, 0}, {0, 0, 1}}, 100, -1, nullptr), nullptr);
}

TEST_F(SendMouseEventsTest, TheHitValueTypeNamesItsTwoReferencesTargetAndSourceCamera)
{
    // Scripts and the marshaling error name the fields, so reflection must find them by those names.
    struct Case
    {
        const char* name;
        ManagedClassRecord* fieldClass;
    };
    const Case cases[] = {{"target", &GameObject_Class}, {"sourceCamera", &Camera_Class}};
    for (const Case& c : cases)
    {
        const FieldRecord* field = FindField(&HitInfo_Class, c.name);
        ASSERT_NE(field, nullptr) << c.name;
        EXPECT_EQ(field->fieldClass, c.fieldClass) << c.name;
    }
}
