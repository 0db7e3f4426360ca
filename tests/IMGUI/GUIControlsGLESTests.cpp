// A script's OnGUI on the built-in skin, run by the GUI manager on Mesa: a label, a button, a
// toggle, two windows and a horizontal slider, driven by pointer events in the GUI event queue
// (what the touch layer's mouse emulation queues): a tap inside the button answers true once, the
// toggle flips, a press on the back window brings it to the front, and the slider follows a drag.
#include <gtest/gtest.h>
#include "Runtime/IMGUI/GUIDefaultSkin.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "tests/IMGUI/GUIDrawingTestSupport.h"
#include "tests/IMGUI/IMGUIBindingsTestSupport.h"

using namespace imguitest;
using namespace VexelEngine;

namespace
{
    void NoWindowContents(void*, int32_t, const MethodRecord*) {}
    ManagedClassRecord* const s_IntParameter[] = {&::Int32_Class};
    MethodRecord s_NoWindowContents = WithParameterClasses(MakeMethod<&NoWindowContents>("NoWindowContents", kMethodStatic), s_IntParameter);

    class GUIControlsGLES : public GUIDrawingGLES
    {
    protected:
        void SetUp() override
        {
            GUIDrawingGLES::SetUp();
            if (HasFatalFailure())
                return;
            GetGUIEventManager().Clear();
            CreateIMGUIModule();
            m_Function = NewDelegate(&WindowFunction_Class, nullptr, &s_NoWindowContents);
            m_Root = ScriptingGCHandleNew(m_Function);
        }
        void TearDown() override
        {
            DestroyOnGUIBehaviours(m_Behaviours);
            if (m_Root != 0)
                ScriptingGCHandleFree(m_Root);
            DestroyIMGUIModule();
            GetGUIEventManager().Clear();
            GUIDrawingGLES::TearDown();
        }
        void Send(int64_t type, float x, float y)
        {
            InputEvent event(0);
            event.type = type;
            event.mousePosition = Vector2f(x, y);
            GetGUIEventManager().QueueEvent(event);
            GUIManager::ProcessQueuedEvents();
            GetGUIEventManager().Clear();
        }
        void Tap(float x, float y)
        {
            Send(InputEvent::kMouseDown, x, y);
            Send(InputEvent::kMouseUp, x, y);
        }
        int32_t FrontWindow()
        {
            // Between events the windows are kept by the GUI manager with the display's keyboard state.
            GUIWindowState* windows = GetGUIManager()->GetKeyboardState(0).windows;
            return windows != nullptr && windows->GetWindowCount() > 0 ? windows->GetWindowAt(0)->id : -1;
        }

        // One behaviour whose OnGUI declares a label, a button, a toggle, a slider and two windows.
        void AddControls()
        {
            AddOnGUIBehaviour(m_Behaviours, "Controls", [this](MonoBehaviour&) {
                m_SkinInOnGUI = GUI_get_skin(nullptr, nullptr);
                GUI_Label_Text(nullptr, Rect{10, 10, 100, 20}, ScriptingStringNew("Score"), nullptr);
                m_Clicks += GUI_Button_Text(nullptr, Rect{10, 40, 80, 30}, ScriptingStringNew("Go"), nullptr) ? 1 : 0;
                m_Toggle = GUI_Toggle_Text(nullptr, Rect{100, 40, 80, 20}, m_Toggle, ScriptingStringNew("Sound"), nullptr) != 0;
                m_Slider = GUI_HorizontalSlider_Default(nullptr, Rect{10, 90, 112, 20}, m_Slider, 0, 100, nullptr);
                GUI_Window(nullptr, 1, Rect{190, 10, 100, 60}, m_Function, ScriptingStringNew("One"), nullptr);
                GUI_Window(nullptr, 2, Rect{210, 40, 100, 60}, m_Function, ScriptingStringNew("Two"), nullptr);
            });
        }

        int m_Clicks = 0;
        bool m_Toggle = false;
        float m_Slider = 0;
        GUISkin_Instance* m_SkinInOnGUI = nullptr;
        std::vector<GameObject*> m_Behaviours;
        ManagedDelegate* m_Function = nullptr;
        uint32_t m_Root = 0;
    };
}

TEST_P(GUIControlsGLES, AScriptsControlsOnTheBuiltInSkinAnswerPointerEvents)
{
    ASSERT_NE(GetGUIDefaultSkin(), nullptr);
    AddControls();
    GUIManager::RepaintDisplay(0);
    ASSERT_NE(m_SkinInOnGUI, nullptr);
    EXPECT_EQ(static_cast<MonoBehaviour*>(ScriptingObjectGetCachedPtr(m_SkinInOnGUI)), GetGUIDefaultSkin());
    EXPECT_EQ(CountLogged("Exception"), 0);

    Tap(50, 55);
    EXPECT_EQ(m_Clicks, 1);
    GUIManager::RepaintDisplay(0);
    Send(InputEvent::kMouseMove, 50, 55);
    EXPECT_EQ(m_Clicks, 1);  // true once only
    Tap(5, 55);            // beside the button
    EXPECT_EQ(m_Clicks, 1);

    Tap(110, 50);
    EXPECT_TRUE(m_Toggle);
    Tap(110, 50);
    EXPECT_FALSE(m_Toggle);

    const int32_t front = FrontWindow();
    const int32_t back = front == 1 ? 2 : 1;
    ASSERT_NE(front, -1);
    Tap(back == 1 ? 195.0f : 300.0f, back == 1 ? 15.0f : 95.0f);  // a corner only the back window covers
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(FrontWindow(), back);

    // The skin's slider: a press on the track jumps, the drag follows the pointer.
    Send(InputEvent::kMouseDown, 60, 100);
    const float pressed = m_Slider;
    EXPECT_GT(pressed, 0);
    Send(InputEvent::kMouseDrag, 80, 100);
    EXPECT_GT(m_Slider, pressed);
    Send(InputEvent::kMouseUp, 80, 100);
    const float released = m_Slider;
    Send(InputEvent::kMouseDrag, 20, 100);
    EXPECT_FLOAT_EQ(m_Slider, released);
    EXPECT_EQ(CountLogged("Exception"), 0);

    // Outside OnGUI the same calls are refused.
    EXPECT_TRUE(Raises([] { GUI_Label_Text(nullptr, Rect{0, 0, 1, 1}, ScriptingStringNew("x"), nullptr); }, ::ArgumentException_Class,
                       "You can only call GUI functions from inside OnGUI."));
}

INSTANTIATE_TEST_SUITE_P(API, GUIControlsGLES, ::testing::Values(3));
