// The scripts' mouse events over the engine: a camera with a GUI layer, a cube with a box collider
// and script components that log the seven mouse messages. A synthetic press and release over
// the cube, moving off it, and a GUI element in front of it.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Effects/GraphicsDraw.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/IMGUI/GUILayer.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Input/KeyCodeNames.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "ScriptApi/IMGUI/SendMouseEvents.h"
#include "tests/IMGUI/IMGUITestSupport.h"

using namespace imguitest;
using namespace VexelEngine;

namespace
{
    class MouseScreen : public ScreenManager
    {
    public:
        int GetWidth() const override { return 1024; }
        int GetHeight() const override { return 768; }
    };

    const Vector2f kCentre(512, 384);
    const Vector2f kCorner(4, 4);

    class SendMouseEventsTest : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { RegisterGraphicsInternalCalls(); }

        void SetUp() override
        {
            MouseEventLog().clear();
            SetScreenManagerFactory([]() -> ScreenManager* { return VEXEL_NEW(MouseScreen, kMemManager); });
            InitScreenManager();
            m_Input = static_cast<InputManager*>(Object::Produce(kClassID_InputManager, 0, kMemBaseObject, kRegisterLocking));
            m_Input->SetDefaultValues();
            SetManagerInContext(kInputManager, m_Input);
            m_Physics = static_cast<PhysicsManager*>(Object::Produce(kClassID_PhysicsManager, 0, kMemBaseObject, kRegisterLocking));
            m_Physics->SetDefaultValues();
            SetManagerInContext(kPhysicsManager, m_Physics);
            // Nothing from an earlier test: no hover and no press is remembered.
            SendMouseEvents_Statics* statics = SendMouseEventsStatics();
            for (ManagedArray* hits : {statics->s_LastHits, statics->s_PressHits, statics->s_CurrentHits})
                for (int32_t i = 0; i < hits->GetLength(); ++i)
                    hits->At<VexelEngine::HitInfo>(uint32_t(i)) = VexelEngine::HitInfo{};
            statics->s_SkipHitTest = 0;

            static const char* const kCamera[] = {"Transform", "Camera", "GUILayer", nullptr};
            GameObject& camera = CreateGameObjectWithHideFlags("Camera", true, 0, kCamera);
            m_Objects.push_back(&camera);
            m_Camera = camera.QueryComponent<Camera>();
            GetRenderManager().ApplyPendingCameraChanges();
        }
        void TearDown() override
        {
            for (GameObject* go : m_Objects)
                DestroyObjectHighLevel(go);
            m_Objects.clear();
            ApplyGUIElementChanges();
            GetRenderManager().ApplyPendingCameraChanges();
            SetManagerInContext(kPhysicsManager, nullptr);
            Object::DeleteObject(m_Physics);
            SetManagerInContext(kInputManager, nullptr);
            Object::DeleteObject(m_Input);
            ReleaseScreenManager();
            SetScreenManagerFactory(nullptr);
        }

        void AddMouseReceiver(GameObject& go)
        {
            go.SetActive(false);
            EXPECT_NE(AddComponent(go, MonoBehaviour::kClassID, &MouseReceiverClass(), nullptr), nullptr);
            go.SetActive(true);
        }
        // A unit cube with a box collider straight ahead of the camera.
        GameObject& AddCube()
        {
            static const char* const kCube[] = {"Transform", "BoxCollider", nullptr};
            GameObject& cube = CreateGameObjectWithHideFlags("Cube", true, 0, kCube);
            m_Objects.push_back(&cube);
            cube.GetTransform().SetPosition(Vector3f(0, 0, 5));
            AddMouseReceiver(cube);
            return cube;
        }
        // A GUI texture over the middle of the screen, in front of the cube.
        GameObject& AddGUIElement()
        {
            static const char* const kElement[] = {"Transform", "GUITexture", nullptr};
            GameObject& element = CreateGameObjectWithHideFlags("Element", true, 0, kElement);
            m_Objects.push_back(&element);
            element.GetTransform().SetLocalPosition(Vector3f(0.5f, 0.5f, 1));
            element.GetTransform().SetLocalScale(Vector3f(0.5f, 0.5f, 1));
            AddMouseReceiver(element);
            m_Camera->GetGameObject().QueryComponent<GUILayer>()->Render();  // elements join at a render
            return element;
        }

        // One frame: the pointer where the touch is, button 0 held or not, then the engine's call.
        void Frame(const Vector2f& pointer, bool held)
        {
            m_Input->NewInputFrame();
            m_Input->SetMousePosition(pointer.x, pointer.y);
            m_Input->SetKeyState(kFirstMouseButtonKey, held);
            SendMouseEvents_DoSendMouseEvents(nullptr, 1, nullptr);
        }

        InputManager* m_Input = nullptr;
        PhysicsManager* m_Physics = nullptr;
        Camera* m_Camera = nullptr;
        std::vector<GameObject*> m_Objects;
    };

    typedef std::vector<std::string> Messages;
}

TEST_F(SendMouseEventsTest, APressAndReleaseOverTheCubeClicksItAndMovingOffExitsIt)
{
    AddCube();
    Frame(kCentre, true);
    EXPECT_EQ(MouseEventLog(), (Messages{"OnMouseDown:Cube", "OnMouseEnter:Cube", "OnMouseOver:Cube"}));
    MouseEventLog().clear();
    Frame(kCentre, true);
    EXPECT_EQ(MouseEventLog(), (Messages{"OnMouseDrag:Cube", "OnMouseOver:Cube"}));
    MouseEventLog().clear();
    Frame(kCentre, false);
    EXPECT_EQ(MouseEventLog(), (Messages{"OnMouseUpAsButton:Cube", "OnMouseUp:Cube", "OnMouseOver:Cube"}));
    MouseEventLog().clear();
    Frame(kCorner, false);
    EXPECT_EQ(MouseEventLog(), (Messages{"OnMouseExit:Cube"}));
    MouseEventLog().clear();
    Frame(kCorner, false);
    EXPECT_TRUE(MouseEventLog().empty());
}

TEST_F(SendMouseEventsTest, ReleasedOffTheCubeThePressIsReleasedWithoutAClick)
{
    AddCube();
    Frame(kCentre, true);
    Frame(kCorner, true);
    MouseEventLog().clear();
    Frame(kCorner, false);
    EXPECT_EQ(MouseEventLog(), (Messages{"OnMouseUp:Cube"}));
}

TEST_F(SendMouseEventsTest, AGUIElementInFrontTakesTheHitFirst)
{
    AddCube();
    AddGUIElement();
    Frame(kCentre, true);
    EXPECT_EQ(MouseEventLog(), (Messages{"OnMouseDown:Element", "OnMouseEnter:Element", "OnMouseOver:Element", "OnMouseDown:Cube",
                                    "OnMouseEnter:Cube", "OnMouseOver:Cube"}));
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

TEST_F(SendMouseEventsTest, ACameraWithEventMaskZeroStillHitsItsGUILayerButNoPhysics)
{
    AddCube();
    AddGUIElement();
    m_Camera->SetEventMask(0);
    Frame(kCentre, false);
    EXPECT_EQ(MouseEventLog(), (Messages{"OnMouseEnter:Element", "OnMouseOver:Element"}));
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
