// The scripts' mouse events driven by touches injected on the shell's main view through the touch
// stand-in, each frame run as the shell runs it: its input step (the touch layer turns the touches
// into the pointer and button 0), then the player loop with the player's step table, whose GUI
// event processing and mouse-events step run before the scripts' update. A press and release over
// a cube clicks it, moving off exits it, a GUI element in front takes the hit first, a script's GUI
// control that takes the touch keeps it from the scene, and a box with a 2D collider is hit through
// the camera's 2D ray test after the 3D one.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "Classes/UI/VexelView.h"
#include "Platform/UIKit/UITouch.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/IMGUIControls.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Managers/BuildSettings.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Modules/ModuleCallbacks.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoop.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Platform/iOS/TouchInput.h"
#include "Runtime/Player/PlayerLoopInstallation.h"
#include "tests/IMGUI/IMGUITestSupport.h"

using namespace imguitest;

namespace
{
    typedef std::vector<std::string> Messages;

    class SendMouseEventsTouchTest : public MouseEventsScene
    {
    protected:
        static void SetUpTestSuite()
        {
            MouseEventsScene::SetUpTestSuite();
            // The player's step table (its mouse-events step among them) and the 2D physics module
            // as the player's engine start publishes it.
            InstallPlayerLoopSteps();
            s_Modules = new EngineModuleCallbacks();
            RegisterPhysics2DModule(*s_Modules);
            s_Modules->moduleStart.Invoke();
        }
        static void TearDownTestSuite()
        {
            s_Modules->moduleStop.Invoke();
            delete s_Modules;
            s_Modules = nullptr;
            UninstallPlayerLoopSteps();
        }

        void SetUp() override
        {
            MouseEventsScene::SetUp();
            GetGUIEventManager().Clear();
            CreateIMGUIModule();
            // The step sends mouse events only while the script runtime's manager is up.
            m_Scripts = dynamic_cast<MonoManager*>(Object::Produce(MonoManager::kClassID, 0, kMemScriptManager, kRegisterLocking));
            ASSERT_NE(m_Scripts, nullptr);
            SetManagerInContext(kMonoManager, m_Scripts);
            m_Scripts->RebuildClassIDToScriptingClass();
            m_Physics2D = static_cast<Physics2DSettings*>(Object::Produce(Physics2DSettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
            m_Physics2D->SetDefaultValues();
            SetManagerInContext(kPhysics2DSettings, m_Physics2D);
            // The build settings say whether scripts use mouse events; by default they do.
            m_BuildSettings = static_cast<BuildSettings*>(Object::Produce(BuildSettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
            SetManagerInContext(kBuildSettings, m_BuildSettings);
            m_Time = static_cast<TimeManager*>(Object::Produce(TimeManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
            m_Time->SetDefaultValues();
            SetManagerInContext(kTimeManager, m_Time);
            m_WasPlaying = IsWorldPlaying;
            IsWorldPlaying = true;
            m_Touches.reset(new TouchScreenForTests(kScreenWidth, kScreenHeight));
        }
        void TearDown() override
        {
            m_Touches.reset();
            DestroyOnGUIBehaviours(m_Behaviours);
            DestroyIMGUIModule();
            GetGUIEventManager().Clear();
            MouseEventsScene::TearDown();
            IsWorldPlaying = m_WasPlaying;
            SetManagerInContext(kTimeManager, nullptr);
            if (m_Time != nullptr)
                Object::DeleteObject(m_Time);
            SetManagerInContext(kBuildSettings, nullptr);
            if (m_BuildSettings != nullptr)
                Object::DeleteObject(m_BuildSettings);
            SetManagerInContext(kPhysics2DSettings, nullptr);
            if (m_Physics2D != nullptr)
                Object::DeleteObject(m_Physics2D);
            SetManagerInContext(kMonoManager, nullptr);
            if (m_Scripts != nullptr)
                Object::DeleteObject(m_Scripts);
        }

        // One frame as the shell runs it: its input step (the touch layer settles the touches
        // injected since the last frame into the pointer and button 0), then the player loop,
        // whose GUI event processing and mouse-events step come before the scripts' update and
        // whose end starts the next input frame.
        void Frame()
        {
            UpdateTouches();
            PlayerLoop(kPlayerLoopHeadless, false);
        }
        // The messages of one frame.
        Messages FrameMessages()
        {
            MouseEventLog().clear();
            Frame();
            return MouseEventLog();
        }
        double Now() { return m_TouchTime += 0.05; }
        static CGPoint ViewPoint(const Vector2f& screen) { return CGPoint{screen.x, kScreenHeight - screen.y}; }
        UITouch* Press(const Vector2f& screen) { return m_Touches->Injector().Begin(m_Touches->View(), ViewPoint(screen), Now()); }
        void MoveTo(UITouch* touch, const Vector2f& screen) { m_Touches->Injector().Move(touch, ViewPoint(screen), Now()); }
        void Lift(UITouch* touch) { m_Touches->Injector().End(touch, Now()); }

        // A box with a 2D collider of the given size at depth z, centred on the camera's axis.
        GameObject& AddBox2D(const char* name, float z, float size = 1)
        {
            static const char* const kBox[] = {"Transform", "BoxCollider2D", nullptr};
            GameObject& box = AddReceiver(name, kBox);
            box.GetTransform().SetPosition(Vector3f(0, 0, z));
            box.QueryComponent<BoxCollider2D>()->SetSize(Vector2f(size, size));
            return box;
        }

        static EngineModuleCallbacks* s_Modules;
        MonoManager* m_Scripts = nullptr;
        Physics2DSettings* m_Physics2D = nullptr;
        BuildSettings* m_BuildSettings = nullptr;
        TimeManager* m_Time = nullptr;
        bool m_WasPlaying = false;
        std::vector<GameObject*> m_Behaviours;
        std::unique_ptr<TouchScreenForTests> m_Touches;
        double m_TouchTime = 1.0;
    };
    EngineModuleCallbacks* SendMouseEventsTouchTest::s_Modules = nullptr;
}

TEST_F(SendMouseEventsTouchTest, ATouchPressedAndLiftedOverTheCubeClicksItAndATouchElsewhereExitsIt)
{
    AddCube();
    UITouch* finger = Press(kCentre);
    EXPECT_EQ(FrameMessages(), (Messages{"OnMouseDown:Cube", "OnMouseEnter:Cube", "OnMouseOver:Cube"}));
    // Held still: the press drags and the hover stays.
    EXPECT_EQ(FrameMessages(), (Messages{"OnMouseDrag:Cube", "OnMouseOver:Cube"}));
    Lift(finger);
    EXPECT_EQ(FrameMessages(), (Messages{"OnMouseUpAsButton:Cube", "OnMouseUp:Cube", "OnMouseOver:Cube"}));
    // With no touch left the pointer stays where the last one was.
    EXPECT_EQ(FrameMessages(), (Messages{"OnMouseOver:Cube"}));
    Lift(Press(kCorner));
    EXPECT_EQ(FrameMessages(), (Messages{"OnMouseExit:Cube"}));
    EXPECT_EQ(FrameMessages(), Messages{});
}

TEST_F(SendMouseEventsTouchTest, BuildSettingsWithoutMouseEventsSendNone)
{
    AddCube();
    m_BuildSettings->usesOnMouseEvents = false;
    UITouch* finger = Press(kCentre);
    EXPECT_EQ(FrameMessages(), Messages{});
    Lift(finger);
    EXPECT_EQ(FrameMessages(), Messages{});
}

TEST_F(SendMouseEventsTouchTest, ATouchDraggedOffTheCubeExitsItAndIsReleasedWithoutAClick)
{
    AddCube();
    UITouch* finger = Press(kCentre);
    Frame();
    MoveTo(finger, kCorner);
    EXPECT_EQ(FrameMessages(), (Messages{"OnMouseDrag:Cube", "OnMouseExit:Cube"}));
    EXPECT_EQ(FrameMessages(), (Messages{"OnMouseDrag:Cube"}));
    Lift(finger);
    EXPECT_EQ(FrameMessages(), (Messages{"OnMouseUp:Cube"}));
}

TEST_F(SendMouseEventsTouchTest, ATapBetweenTwoFramesIsPressedInTheFirstAndClicksInTheSecond)
{
    AddCube();
    m_Touches->Injector().Tap(m_Touches->View(), ViewPoint(kCentre), Now());
    EXPECT_EQ(FrameMessages(), (Messages{"OnMouseDown:Cube", "OnMouseEnter:Cube", "OnMouseOver:Cube"}));
    EXPECT_EQ(FrameMessages(), (Messages{"OnMouseUpAsButton:Cube", "OnMouseUp:Cube", "OnMouseOver:Cube"}));
}

TEST_F(SendMouseEventsTouchTest, AGUIElementInFrontOfTheCubeTakesTheHitFirst)
{
    AddCube();
    AddGUIElement();
    UITouch* finger = Press(kCentre);
    EXPECT_EQ(FrameMessages(), (Messages{"OnMouseDown:Element", "OnMouseEnter:Element", "OnMouseOver:Element", "OnMouseDown:Cube",
                                         "OnMouseEnter:Cube", "OnMouseOver:Cube"}));
    Lift(finger);
    EXPECT_EQ(FrameMessages(), (Messages{"OnMouseUpAsButton:Element", "OnMouseUp:Element", "OnMouseOver:Element", "OnMouseUpAsButton:Cube",
                                         "OnMouseUp:Cube", "OnMouseOver:Cube"}));
}

TEST_F(SendMouseEventsTouchTest, AScriptsGUIControlThatTakesTheTouchKeepsItFromTheCube)
{
    AddCube();
    // A button over the whole screen: its press is used, so the GUI's event processing tells the
    // mouse events to skip this frame's hit test.
    int clicks = 0;
    GUIStyle style;
    AddOnGUIBehaviour(m_Behaviours, "Buttons", [&](MonoBehaviour&) {
        GUIContent content;
        clicks += IMGUI::GUIButton(GetCurrentGUIState(), Rectf(0, 0, kScreenWidth, kScreenHeight), content, style) ? 1 : 0;
    });
    UITouch* finger = Press(kCentre);
    EXPECT_EQ(FrameMessages(), Messages{});
    Lift(finger);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(SendMouseEventsTouchTest, ABoxWithA2DColliderUnderTheTouchIsHitThroughTheCamera2DRayTest)
{
    struct Case
    {
        const char* what;
        Vector2f pointer;
        bool hits;
    };
    // The box is 2 units wide at depth 5; the camera's half-height there is 5 tan 30 (about 2.9).
    const Case cases[] = {
        {"on the camera's axis", kCentre, true},
        {"off the axis, inside the box", kCentre + Vector2f(60, 40), true},
        {"beside the box", kCentre + Vector2f(300, 0), false},
    };
    AddBox2D("Box2D", 5, 2);
    for (const Case& c : cases)
    {
        UITouch* finger = Press(c.pointer);
        const Messages pressed = FrameMessages();
        Lift(finger);
        const Messages lifted = FrameMessages();
        if (c.hits)
        {
            EXPECT_EQ(pressed, (Messages{"OnMouseDown:Box2D", "OnMouseEnter:Box2D", "OnMouseOver:Box2D"})) << c.what;
            EXPECT_EQ(lifted, (Messages{"OnMouseUpAsButton:Box2D", "OnMouseUp:Box2D", "OnMouseOver:Box2D"})) << c.what;
        }
        else
        {
            EXPECT_EQ(pressed, Messages{}) << c.what;
            EXPECT_EQ(lifted, Messages{}) << c.what;
        }
        // Off everything before the next case: a tap takes two frames, pressed then lifted.
        Lift(Press(kCorner));
        Frame();
        Frame();
    }
}

TEST_F(SendMouseEventsTouchTest, WithA3DAndA2DHitTheGUILayerThen3DThen2DOrderDecides)
{
    AddGUIElement();
    AddCube();
    // In front of the cube, yet its messages come after the 3D hit's.
    AddBox2D("Box2D", 3);
    Lift(Press(kCentre));
    EXPECT_EQ(FrameMessages(), (Messages{"OnMouseDown:Element", "OnMouseEnter:Element", "OnMouseOver:Element", "OnMouseDown:Cube",
                                         "OnMouseEnter:Cube", "OnMouseOver:Cube", "OnMouseDown:Box2D", "OnMouseEnter:Box2D",
                                         "OnMouseOver:Box2D"}));
}

TEST_F(SendMouseEventsTouchTest, TheCameraMasksFilterThe2DRayTestToo)
{
    GameObject& box = AddBox2D("Box2D", 5);
    box.SetLayer(3);
    UITouch* finger = Press(kCentre);
    m_Camera->SetEventMask(~(1u << 3));
    EXPECT_EQ(FrameMessages(), Messages{});
    m_Camera->SetEventMask(~0u);
    EXPECT_EQ(FrameMessages(), (Messages{"OnMouseEnter:Box2D", "OnMouseOver:Box2D"}));
    Lift(finger);
}

TEST_F(SendMouseEventsTouchTest, ATouchMovedFromOneObjectToAnotherExitsTheFirstBeforeEnteringTheSecond)
{
    GameObject& left = AddCube();
    left.SetName("Left");
    left.GetTransform().SetPosition(Vector3f(-1.5f, 0, 5));
    AddCube();
    // About 200 pixels left of the middle is the left cube's centre at depth 5.
    UITouch* finger = Press(kCentre - Vector2f(200, 0));
    EXPECT_EQ(FrameMessages(), (Messages{"OnMouseDown:Left", "OnMouseEnter:Left", "OnMouseOver:Left"}));
    MoveTo(finger, kCentre);
    EXPECT_EQ(FrameMessages(), (Messages{"OnMouseDrag:Left", "OnMouseExit:Left", "OnMouseEnter:Cube", "OnMouseOver:Cube"}));
    EXPECT_EQ(FrameMessages(), (Messages{"OnMouseDrag:Left", "OnMouseOver:Cube"}));
    // Lifted over the other object: the press is released without a click.
    Lift(finger);
    EXPECT_EQ(FrameMessages(), (Messages{"OnMouseUp:Left", "OnMouseOver:Cube"}));
}
