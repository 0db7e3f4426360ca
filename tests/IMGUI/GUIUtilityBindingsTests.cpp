// VexelEngine.GUIUtility's and GUIClip's internal calls, reached by their registered names:
// control ids stable across an event's passes, the hot control shared by the displays and the
// keyboard control of each, the copy buffer, the OnGUI depth and flags, and clips pushed with the
// script's scroll offset left as it is.
#include <gtest/gtest.h>
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "tests/IMGUI/IMGUIBindingsTestSupport.h"

using namespace imguitest;
using namespace VexelEngine::InternalCalls;

namespace
{
    class GUIUtilityBindingsTest : public GUITest
    {
    };
}

TEST_F(GUIUtilityBindingsTest, ControlIDsAreStableAcrossTheLayoutAndTheEventPass)
{
    struct Pass
    {
        int64_t type;
        int32_t plain, withRect, depth;
    };
    std::vector<Pass> passes;
    AddGUIBehaviour("Ids", [&](MonoBehaviour&) {
        Rectf rect(0, 0, 10, 10);
        const int32_t plain = ByName<GUIUtility_GetControlID>()(77, kFocusPassive);
        const int32_t withRect = ByName<GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2>()(78, kFocusPassive, AsRect(rect));
        passes.push_back({GetCurrentGUIState().GetEvent().type, plain, withRect, ByName<GUIUtility_Internal_GetGUIDepth>()()});
    });
    GetGUIEventManager().QueueEvent(MakeEvent(InputEvent::kMouseDown, 1, 1));
    GUIManager::ProcessQueuedEvents();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].type, int64_t(InputEvent::kLayout));
    EXPECT_EQ(passes[1].type, int64_t(InputEvent::kMouseDown));
    EXPECT_EQ(passes[0].plain, passes[1].plain);
    EXPECT_EQ(passes[0].withRect, passes[1].withRect);
    EXPECT_NE(passes[0].plain, passes[0].withRect);
    EXPECT_EQ(passes[1].depth, 1);
    // Outside OnGUI: no depth, and each id is a new one.
    EXPECT_EQ(ByName<GUIUtility_Internal_GetGUIDepth>()(), 0);
    const int32_t first = ByName<GUIUtility_GetControlID>()(1, kFocusPassive);
    EXPECT_NE(ByName<GUIUtility_GetControlID>()(1, kFocusPassive), first);
}

TEST_F(GUIUtilityBindingsTest, TheHotControlIsSharedAndTheKeyboardControlIsPerDisplay)
{
    ByName<GUIUtility_Internal_SetHotControl>()(5);
    ByName<GUIUtility_set_keyboardControl>()(9);
    PushCurrentDisplay(3);
    EXPECT_EQ(ByName<GUIUtility_Internal_GetHotControl>()(), 5);
    EXPECT_EQ(ByName<GUIUtility_get_keyboardControl>()(), 0);
    ByName<GUIUtility_set_keyboardControl>()(4);
    GetGUIState(3)->m_PixelsPerPoint = 2.0f;
    EXPECT_EQ(ByName<GUIUtility_Internal_GetPixelsPerPoint>()(), 2.0f);
    PopCurrentDisplay();
    EXPECT_EQ(GetGlobalGUIState()->hotControl, 5);
    EXPECT_EQ(GetGUIState(0)->m_KeyboardControl, 9);
    EXPECT_EQ(GetGUIState(3)->m_KeyboardControl, 4);
    EXPECT_EQ(ByName<GUIUtility_Internal_GetPixelsPerPoint>()(), 1.0f);
    ByName<GUIUtility_Internal_SetHotControl>()(0);
}

TEST_F(GUIUtilityBindingsTest, TheCopyBufferAndTheFlags)
{
    EXPECT_EQ(Utf8(ByName<GUIUtility_get_systemCopyBuffer>()()), "");
    ByName<GUIUtility_set_systemCopyBuffer>()(ScriptingStringNew("Grüße ✓"));
    EXPECT_EQ(Utf8(ByName<GUIUtility_get_systemCopyBuffer>()()), "Grüße ✓");
    // The buffer belongs to the process, not to a display.
    PushCurrentDisplay(6);
    EXPECT_EQ(Utf8(ByName<GUIUtility_get_systemCopyBuffer>()()), "Grüße ✓");
    PopCurrentDisplay();
    ByName<GUIUtility_set_systemCopyBuffer>()(nullptr);
    EXPECT_EQ(Utf8(ByName<GUIUtility_get_systemCopyBuffer>()()), "");

    ByName<GUIUtility_set_mouseUsed>()(1);
    EXPECT_EQ(GetGUIState(0)->m_MouseUsed, 1);
    ByName<GUIUtility_set_mouseUsed>()(0);
    EXPECT_EQ(GetGUIState(0)->m_MouseUsed, 0);
    ByName<GUIUtility_Internal_ExitGUI>()();

    // The text-field flag is the input manager's; without one the call does nothing.
    ByName<GUIUtility_set_textFieldInput>()(1);
    InputManager* input = static_cast<InputManager*>(Object::Produce(InputManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
    input->SetDefaultValues();
    GameManager* previous = GetManagerFromContext(kInputManager);
    SetManagerInContext(kInputManager, input);
    ByName<GUIUtility_set_textFieldInput>()(1);
    EXPECT_TRUE(input->GetTextFieldInput());
    ByName<GUIUtility_set_textFieldInput>()(0);
    EXPECT_FALSE(input->GetTextFieldInput());
    SetManagerInContext(kInputManager, previous);
    Object::DeleteObject(input);
}

TEST_F(GUIUtilityBindingsTest, ClipsArePushedWithACopyOfTheScrollOffsetAndPopped)
{
    GUIState& state = *GetGUIState(0);
    state.m_ClipState.Begin(state, state.GetEvent());
    Rectf parent(10, 10, 100, 100), child(-20, 5, 50, 50);
    Vector2f none(0, 0), scroll(3, 4), render(0, 0);
    ByName<GUIClip_INTERNAL_CALL_Push>()(AsRect(parent), AsVector2(none), AsVector2(render), 0);
    ByName<GUIClip_INTERNAL_CALL_Push>()(AsRect(child), AsVector2(scroll), AsVector2(render), 0);
    ASSERT_EQ(state.m_ClipState.GetCount(), 3u);
    // The part left of the parent (20) went into the clip's own scroll offset only.
    EXPECT_EQ(scroll, Vector2f(3, 4));
    EXPECT_EQ(state.m_ClipState.GetTop().scrollOffset, Vector2f(-17, 4));
    EXPECT_EQ(state.m_ClipState.GetTop().physicalRect, Rectf(10, 15, 30, 50));
    ByName<GUIClip_Pop>()();
    ByName<GUIClip_Pop>()();
    EXPECT_EQ(state.m_ClipState.GetCount(), 1u);
    // Popping the top-level clip is refused and reported.
    ByName<GUIClip_Pop>()();
    EXPECT_EQ(state.m_ClipState.GetCount(), 1u);
    EXPECT_EQ(CountLogged("Invalid GUIClip stack popping"), 1);
}
