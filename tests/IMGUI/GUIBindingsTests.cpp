// VexelEngine.GUI's, GUILayoutUtility's and GUISettings' internal calls, reached by their
// registered names: colours and flags of the current display's state, the native button and
// toggle and named keyboard focus inside OnGUI, windows declared, moved, focused and brought to
// the front, the constant answers, and the clear error while the GUI is not running.
#include <gtest/gtest.h>
#include "Runtime/IMGUI/GUIClipResources.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "tests/IMGUI/IMGUIBindingsTestSupport.h"

using namespace imguitest;
using namespace VexelEngine::InternalCalls;

namespace
{
    class GUIBindingsTest : public GUITest
    {
    protected:
        // One queued event of display 0 through the GUI input step.
        static void Send(int64_t type, float x, float y, uint16_t character = 0)
        {
            InputEvent event = MakeEvent(type, x, y);
            event.character = character;
            GetGUIEventManager().QueueEvent(event);
            GUIManager::ProcessQueuedEvents();
        }
        GUIStyle m_Style;
    };
}

TEST_F(GUIBindingsTest, ColoursAndFlagsGoToTheCurrentDisplaysState)
{
    PushCurrentDisplay(2);
    ColorRGBA color(0.1f, 0.2f, 0.3f, 0.4f), background(0.5f, 0.6f, 0.7f, 0.8f), content(0.9f, 0.8f, 0.7f, 0.6f);
    ByName<GUI_INTERNAL_set_color>()(AsColor(color));
    ByName<GUI_INTERNAL_set_backgroundColor>()(AsColor(background));
    ByName<GUI_INTERNAL_set_contentColor>()(AsColor(content));
    ByName<GUI_set_enabled>()(0);
    ByName<GUI_set_changed>()(2);  // any nonzero byte is true
    ColorRGBA read;
    ByName<GUI_INTERNAL_get_color>()(AsColor(read));
    const ManagedBool enabled = ByName<GUI_get_enabled>()();
    PopCurrentDisplay();

    const GUIState& state = *GetGUIState(2);
    EXPECT_EQ(read, color);
    EXPECT_EQ(state.m_Color, color);
    EXPECT_EQ(state.m_BackgroundColor, background);
    EXPECT_EQ(state.m_ContentColor, content);
    EXPECT_EQ(state.m_Enabled, 0);
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(state.m_Changed, 1);
    // Display 0 is untouched.
    EXPECT_EQ(GetGUIState(0)->m_Color, ColorRGBA(1, 1, 1, 1));
    EXPECT_EQ(GetGUIState(0)->m_Enabled, 1);
    EXPECT_EQ(ByName<GUI_get_enabled>()(), 1);
}

TEST_F(GUIBindingsTest, TheButtonAndToggleReactToAClickInsideOnGUI)
{
    struct Pass
    {
        int64_t type;
        bool pressed;
    };
    std::vector<Pass> passes;
    bool toggle = false;
    AddGUIBehaviour("Controls", [&](MonoBehaviour&) {
        const int64_t type = GetCurrentGUIState().GetEvent().type;
        Rectf button(0, 0, 50, 20), toggleRect(0, 30, 50, 20), label(0, 60, 50, 20);
        ManagedObjectHeader* text = NewContent("OK");
        const bool pressed = ByName<GUI_INTERNAL_CALL_DoButton>()(AsRect(button), text, &m_Style) != 0;
        toggle = ByName<GUI_INTERNAL_CALL_DoToggle>()(AsRect(toggleRect), 77, toggle ? 1 : 0, text, &m_Style) != 0;
        ByName<GUI_INTERNAL_CALL_DoLabel>()(AsRect(label), text, &m_Style);
        if (type != InputEvent::kLayout)
            passes.push_back({type, pressed});
    });
    Send(InputEvent::kMouseDown, 10, 10);
    EXPECT_NE(GetGlobalGUIState()->hotControl, 0);
    Send(InputEvent::kMouseUp, 10, 10);
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_FALSE(passes[0].pressed);
    EXPECT_TRUE(passes[1].pressed);
    EXPECT_EQ(GetGlobalGUIState()->hotControl, 0);
    EXPECT_FALSE(toggle);

    // The toggle flips on a click inside its rect, and holds the hot control with its own id.
    Send(InputEvent::kMouseDown, 10, 40);
    EXPECT_EQ(GetGlobalGUIState()->hotControl, 77);
    Send(InputEvent::kMouseUp, 10, 40);
    EXPECT_TRUE(toggle);

    // Pressed inside and released outside: not pressed, but the hot control is released.
    passes.clear();
    Send(InputEvent::kMouseDown, 10, 10);
    Send(InputEvent::kMouseUp, 300, 300);
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_FALSE(passes[1].pressed);
    EXPECT_EQ(GetGlobalGUIState()->hotControl, 0);
}

TEST_F(GUIBindingsTest, ANamedControlTakesKeyboardFocusByItsName)
{
    int32_t named = 0, other = 0;
    const char* focus = nullptr;
    AddGUIBehaviour("Fields", [&](MonoBehaviour&) {
        other = ByName<GUIUtility_GetControlID>()(1234, kFocusKeyboard);
        ByName<GUI_SetNextControlName>()(ScriptingStringNew("name field"));
        named = ByName<GUIUtility_GetControlID>()(1234, kFocusKeyboard);
        if (focus != nullptr && GetCurrentGUIState().GetEvent().type == InputEvent::kKeyDown)
            ByName<GUI_FocusControl>()(ScriptingStringNew(focus));
    });
    focus = "name field";
    Send(InputEvent::kKeyDown, 0, 0, 'a');
    ASSERT_NE(named, 0);
    EXPECT_NE(named, other);
    EXPECT_EQ(GetGUIManager()->GetKeyboardState(0).keyboardControl, named);
    // A name nothing carries clears the focus.
    focus = "no such field";
    Send(InputEvent::kKeyDown, 0, 0, 'a');
    EXPECT_EQ(GetGUIManager()->GetKeyboardState(0).keyboardControl, 0);
}

TEST_F(GUIBindingsTest, WindowsAreDeclaredMovedFocusedAndBroughtToTheFront)
{
    GUIStyle* windowStyle = nullptr;
    ManagedObjectHeader* style = NewManagedStyle(windowStyle);
    ManagedDelegate* function = static_cast<ManagedDelegate*>(FunctionObject());
    Rectf client1(10, 20, 100, 50), client2(200, 20, 80, 40);
    Rectf declared, moved(30, 40, 100, 50);
    bool move = false, reorder = false;
    Rectf seen, never(1, 1, 1, 1);
    int32_t depth1 = 0, depth2 = 0;
    AddGUIBehaviour("Windows", [&](MonoBehaviour&) {
        Rectf r1 = client1, r2 = client2;
        ByName<GUI_INTERNAL_CALL_DoWindow>()(1, AsRect(r1), function, NewContent("One"), style, nullptr, 0, AsRect(declared));
        Rectf ignored;
        ByName<GUI_INTERNAL_CALL_DoWindow>()(2, AsRect(r2), function, NewContent("Two"), style, nullptr, 0, AsRect(ignored));
        ByName<GUILayoutUtility_INTERNAL_CALL_Internal_GetWindowRect>()(1, AsRect(seen));
        ByName<GUILayoutUtility_INTERNAL_CALL_Internal_GetWindowRect>()(99, AsRect(never));
        if (move)
            ByName<GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow>()(1, AsRect(moved));
        if (reorder)
        {
            ByName<GUI_FocusWindow>()(2);
            ByName<GUI_BringWindowToFront>()(2);
            const GUIWindowState& windows = *GetCurrentGUIState().m_Windows;
            depth1 = windows.FindWindow(1)->depth;
            depth2 = windows.FindWindow(2)->depth;
        }
    });
    Send(InputEvent::kKeyDown, 0, 0);
    EXPECT_EQ(declared, client1);
    EXPECT_EQ(seen, client1);
    EXPECT_EQ(never, Rectf(0, 0, 0, 0));  // never declared

    // A window moved by the script (in the layout pass) answers the moved rect at its next
    // declaration (the event's own pass) instead of the client rect given there.
    move = true;
    Send(InputEvent::kKeyDown, 0, 0);
    EXPECT_EQ(declared, moved);
    move = false;

    reorder = true;
    Send(InputEvent::kKeyDown, 0, 0);
    EXPECT_LT(depth2, depth1);
    EXPECT_EQ(GetGUIManager()->GetKeyboardState(0).windows->GetFocusedWindowID(), 2);

    // Outside an event the display's windows are with its keyboard state: no rect to answer.
    Rectf outside(5, 5, 5, 5);
    ByName<GUILayoutUtility_INTERNAL_CALL_Internal_GetWindowRect>()(1, AsRect(outside));
    EXPECT_EQ(outside, Rectf(0, 0, 0, 0));
    ByName<GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow>()(1, AsRect(moved));
    ByName<GUI_BringWindowToFront>()(1);
    ByName<GUI_FocusWindow>()(1);
    EXPECT_EQ(GetGUIManager()->GetKeyboardState(0).windows->GetFocusedWindowID(), 2);
}

TEST_F(GUIBindingsTest, ConstantAnswersAndTheGUIMaterials)
{
    EXPECT_EQ(ByName<GUI_get_usePageScrollbars>()(), 1);
    EXPECT_EQ(ByName<GUISettings_Internal_GetCursorFlashSpeed>()(), 2.0f);
    ByName<GUI_InternalRepaintEditorWindow>()();
    // The materials' wrappers are those of the GUI's own clip and blit materials (none while the
    // built-in GUI shaders are missing), the same object on every call.
    EXPECT_EQ(ByName<GUI_get_blendMaterial>()(), GetManagedWrapper(GetGUIClipMaterial()));
    EXPECT_EQ(ByName<GUI_get_blitMaterial>()(), GetManagedWrapper(GetGUIBlitMaterial()));
    EXPECT_EQ(ByName<GUI_get_blendMaterial>()(), ByName<GUI_get_blendMaterial>()());
}

TEST_F(GUIBindingsTest, WithoutTheGUIRunningTheCallsRaiseAClearErrorAndANullStyleRaisesGetRef)
{
    Rectf rect(0, 0, 10, 10);
    ManagedObjectHeader* text = NewContent("x");
    EXPECT_TRUE(RaisesGetRef([&] { ByName<GUI_INTERNAL_CALL_DoLabel>()(AsRect(rect), text, nullptr); }));
    EXPECT_TRUE(RaisesGetRef([&] { ByName<GUI_INTERNAL_CALL_DoButton>()(AsRect(rect), text, nullptr); }));
    EXPECT_TRUE(RaisesGetRef([&] { ByName<GUI_INTERNAL_CALL_DoToggle>()(AsRect(rect), 1, 0, text, nullptr); }));

    DestroyIMGUIModule();
    ColorRGBA color;
    const std::function<void()> calls[] = {
        [&] { ByName<GUI_INTERNAL_get_color>()(AsColor(color)); },
        [&] { ByName<GUI_set_enabled>()(1); },
        [&] { ByName<GUI_INTERNAL_CALL_DoButton>()(AsRect(rect), text, &m_Style); },
        [&] { ByName<GUI_FocusControl>()(ScriptingStringNew("a")); },
        [&] { ByName<GUILayoutUtility_INTERNAL_CALL_Internal_GetWindowRect>()(1, AsRect(rect)); },
        [&] { ByName<GUIUtility_GetControlID>()(1, 0); },
        [&] { ByName<GUIUtility_Internal_GetHotControl>()(); },
        [&] { ByName<GUIClip_Pop>()(); },
        [&] { ByName<GUIStyle_Internal_CalcHeight>()(&m_Style, text, 10); },
    };
    for (const std::function<void()>& call : calls)
        EXPECT_TRUE(Raises(call, InvalidOperationException_Class, "The GUI is not running"));
    CreateIMGUIModule();
}
