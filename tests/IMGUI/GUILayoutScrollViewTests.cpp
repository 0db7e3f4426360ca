// The layout forms of the text field and the scroll view in a script's OnGUI: the field reserves a
// rect and edits through the on-screen keyboard even while it has focus, and the scroll view's
// group is laid out around content taller than it, so the GUI scroll view shows the vertical bar
// and takes the wheel.
#include <gtest/gtest.h>
#include <optional>
#include "Platform/ManagedRuntime/ClassLibrary/Collections.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUILayout.h"
#include "ScriptApi/IMGUI/GUILayoutScrollView.h"
#include "ScriptApi/IMGUI/GUILayoutUtility.h"
#include "ScriptApi/IMGUI/GUIScrollView.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "tests/IMGUI/IMGUIBindingsTestSupport.h"
#include "tests/IMGUI/ScopedDefaultSkin.h"

using namespace imguitest;
using namespace VexelEngine;

namespace
{
    class LayoutScrollTest : public GUITest
    {
    protected:
        void SetUp() override
        {
            GUITest::SetUp();
            m_Skin.emplace();
        }
        void TearDown() override
        {
            m_Skin.reset();
            GUITest::TearDown();
        }
        std::optional<ScopedDefaultSkin> m_Skin;
    };
}

TEST_F(LayoutScrollTest, AScrollViewGroupAroundTallContentShowsTheVerticalBarAndTakesTheWheel)
{
    ScopedCallDouble<InternalCalls::Application_get_platform> iOS([] { return int32_t(8); });
    GUISkin_Instance* skin = m_Skin->Skin();
    static_cast<GUIStyle*>(skin->m_BuiltinStyles[kSkinStyleVerticalScrollbar]->m_Handle)->m_FixedWidth = 15;
    Vector2 scroll{0, 0};
    Rect visible{};
    AddGUIBehaviour("View", [&](MonoBehaviour&) {
        GUILayout_BeginArea(nullptr, Rect{0, 0, 100, 100}, nullptr);
        scroll = GUILayout_BeginScrollView(nullptr, scroll, nullptr, nullptr);
        visible = reinterpret_cast<ScrollViewState_Instance*>(Stack_Peek(GUI_GetStatics()->s_ScrollViewStates, nullptr))->visibleRect;
        GUILayoutUtility_GetRect_Size(nullptr, 50, 300, nullptr);
        GUILayout_EndScrollView(nullptr, nullptr);
        GUILayout_EndArea(nullptr, nullptr);
    });
    GUIManager::RepaintDisplay(0);
    GUIManager::RepaintDisplay(0);
    EXPECT_LT(visible.width, 100);
    InputEvent wheel = MakeEvent(InputEvent::kScrollWheel, 50, 50);
    wheel.delta = Vector2f(0, 2);
    GetGUIEventManager().QueueEvent(wheel);
    GUIManager::ProcessQueuedEvents();
    GetGUIEventManager().Clear();
    GUIManager::RepaintDisplay(0);
    EXPECT_FLOAT_EQ(scroll.y, 40);
}

TEST_F(LayoutScrollTest, ALayoutTextFieldWithFocusOnTheTouchPathNeedsNoComposition)
{
    ScopedCallDouble<InternalCalls::Application_get_platform> iOS([] { return int32_t(8); });
    std::string text = "field";
    int32_t id = 0;
    AddGUIBehaviour("Field", [&](MonoBehaviour&) {
        id = GUIUtility_GetControlID(nullptr, 2, nullptr);
        GUIUtility_set_keyboardControl(nullptr, id + 1, nullptr);
        text = Utf8(GUILayout_TextField(nullptr, ScriptingStringNew(text.c_str()), nullptr, nullptr));
    });
    Log().clear();
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(text, "field");
    EXPECT_EQ(CountLogged("Exception"), 0);
}
