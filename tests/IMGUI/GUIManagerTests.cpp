// The GUI manager over real script behaviours: the native button through a queued press and
// release, what the queue drain sends and removes, keyboard focus on clicks and Tab, and the
// order in which behaviours and windows see input and repaint.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleScriptBindings.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIControls.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopHooks.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopSteps.h"
#include "tests/IMGUI/IMGUITestSupport.h"

using namespace imguitest;

namespace
{
    const char* TypeName(int64_t type)
    {
        switch (type)
        {
            case InputEvent::kMouseDown: return "MouseDown";
            case InputEvent::kMouseUp: return "MouseUp";
            case InputEvent::kMouseMove: return "MouseMove";
            case InputEvent::kMouseDrag: return "MouseDrag";
            case InputEvent::kKeyDown: return "KeyDown";
            case InputEvent::kRepaint: return "Repaint";
            case InputEvent::kLayout: return "Layout";
            case InputEvent::kUsed: return "Used";
            default: return "Other";
        }
    }

    class GUIManagerTest : public GUITest
    {
    protected:
        void Queue(int64_t type, float x, float y, uint16_t character = 0, int32_t modifiers = 0)
        {
            InputEvent event = MakeEvent(type, x, y);
            event.character = character;
            event.modifiers = modifiers;
            GetGUIEventManager().QueueEvent(event);
        }
        // A behaviour with one native button at (10, 10, 100, 30); counts its true answers.
        MonoBehaviour& AddButton(int& clicks)
        {
            return AddGUIBehaviour("Button", [this, &clicks](MonoBehaviour&) {
                GUIContent content;
                clicks += IMGUI::GUIButton(GetCurrentGUIState(), Rectf(10, 10, 100, 30), content, m_Style) ? 1 : 0;
            });
        }
        GUIStyle m_Style;
        std::vector<std::string> m_Seen;
    };
}

TEST_F(GUIManagerTest, TheModuleFillsItsSlotsAndTheEndOfFrameClear)
{
    EXPECT_NE(GetIIMGUI(), nullptr);
    EXPECT_EQ(GetPlayerLoopHooks().IMGUIProcessInput, &GUIManager::ProcessQueuedEvents);
    EXPECT_EQ(GetPlayerLoopHooks().IMGUIRenderDisplay, &GUIManager::RepaintDisplay);
    ASSERT_NE(GetPlayerLoopSteps().ClearGUIEvents, nullptr);
    Queue(InputEvent::kMouseMove, 1, 1);
    GetPlayerLoopSteps().ClearGUIEvents();
    EXPECT_EQ(GetGUIEventManager().GetEventCount(), 0u);
    for (int d = 0; d < kGUIDisplayCount; ++d)
        EXPECT_NE(GetGUIState(d), nullptr);
}

TEST_F(GUIManagerTest, ANativeButtonAnswersTrueOnceForAPressAndReleaseInsideIt)
{
    int clicks = 0;
    MonoBehaviour& button = AddButton(clicks);
    EXPECT_EQ(GetGUIManager()->GetBehaviourCount(), 1u);
    EXPECT_EQ(button.GetGUIDisplayMask(), 1);
    Queue(InputEvent::kMouseDown, 20, 20);
    Queue(InputEvent::kMouseUp, 20, 20);
    GUIManager::ProcessQueuedEvents();
    EXPECT_EQ(clicks, 1);
    // Both events were used by the button and left the queue.
    EXPECT_EQ(GetGUIEventManager().GetEventCount(), 0u);
    EXPECT_EQ(GetGlobalGUIState()->hotControl, 0);
    EXPECT_TRUE(GetGUIManager()->GetMouseUsed());

    // A repaint never clicks.
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(GUIManagerTest, AReleaseOutsideAnswersFalseButFreesTheHotControl)
{
    int clicks = 0;
    AddButton(clicks);
    Queue(InputEvent::kMouseDown, 20, 20);
    GUIManager::ProcessQueuedEvents();
    EXPECT_NE(GetGlobalGUIState()->hotControl, 0);
    GetGUIEventManager().Clear();
    Queue(InputEvent::kMouseUp, 500, 500);
    Queue(InputEvent::kMouseUp, 3.4028235e38f, 3.4028235e38f);
    GUIManager::ProcessQueuedEvents();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(GetGlobalGUIState()->hotControl, 0);
    // The first release was used; the one far away reached nobody and stays until the clear.
    ASSERT_EQ(GetGUIEventManager().GetEventCount(), 1u);
    EXPECT_EQ(GetGUIEventManager().GetEventAt(0).mousePosition.x, 3.4028235e38f);
}

TEST_F(GUIManagerTest, AMouseMoveIsNeverSentAndStaysQueued)
{
    AddGUIBehaviour("Watcher", [this](MonoBehaviour&) { m_Seen.push_back(TypeName(GetCurrentGUIState().GetEvent().type)); });
    Queue(InputEvent::kMouseMove, 5, 5);
    Queue(InputEvent::kMouseDrag, 6, 6);
    GUIManager::ProcessQueuedEvents();
    EXPECT_EQ(m_Seen, (std::vector<std::string>{"Layout", "MouseDrag"}));
    ASSERT_EQ(GetGUIEventManager().GetEventCount(), 2u);
    EXPECT_EQ(GetGUIEventManager().GetEventAt(0).type, InputEvent::kMouseMove);
    // The newest event of the display is what the next repaint uses.
    EXPECT_EQ(GetGUIManager()->GetLastEvent(0).type, InputEvent::kMouseDrag);
}

TEST_F(GUIManagerTest, AnUnusedMouseDownDropsKeyboardFocusAUsedOneKeepsIt)
{
    int clicks = 0;
    AddButton(clicks);
    const struct
    {
        float x;
        int32_t focusAfter;
    } cases[] = {{300, 0}, {20, 42}};
    for (const auto& c : cases)
    {
        GetGUIManager()->GetKeyboardState(0).keyboardControl = 42;
        GetGUIEventManager().Clear();
        Queue(InputEvent::kMouseDown, c.x, 20);
        GUIManager::ProcessQueuedEvents();
        EXPECT_EQ(GetGUIManager()->GetKeyboardState(0).keyboardControl, c.focusAfter) << "x " << c.x;
        GetGlobalGUIState()->hotControl = 0;
    }
}

TEST_F(GUIManagerTest, TabMovesFocusForwardShiftTabBackOtherKeysLeaveIt)
{
    int32_t ids[3] = {};
    AddGUIBehaviour("Fields", [&ids](MonoBehaviour&) {
        for (int32_t& id : ids)
            id = GetCurrentGUIState().GetControlID(77, kFocusKeyboard);
    });
    GUIManager::RepaintDisplay(0);
    GUIKeyboardState& keyboard = GetGUIManager()->GetKeyboardState(0);
    keyboard.keyboardControl = ids[0];
    const struct
    {
        uint16_t character;
        int32_t modifiers;
        int expected;  // index into ids
    } steps[] = {{9, 0, 1}, {9, 0, 2}, {25, 0, 0}, {9, InputEvent::kShift, 2}, {'a', 0, 2}};
    for (const auto& step : steps)
    {
        GetGUIEventManager().Clear();
        Queue(InputEvent::kKeyDown, 0, 0, step.character, step.modifiers);
        GUIManager::ProcessQueuedEvents();
        EXPECT_EQ(keyboard.keyboardControl, ids[step.expected]) << "character " << step.character << " modifiers " << step.modifiers;
    }
}

TEST_F(GUIManagerTest, InputRunsFrontToBackRepaintBackToFrontThenWindows)
{
    auto record = [this](const char* name) {
        return [this, name](MonoBehaviour&) {
            GUIState& state = GetCurrentGUIState();
            m_Seen.push_back(std::string(name) + ":" + TypeName(state.GetEvent().type));
            if (std::string(name) == "A")
                GUIWindows::DoWindow(state, 1, Rectf(200, 200, 50, 50), FunctionObject(), GUIContent(), nullptr, nullptr, false);
        };
    };
    AddGUIBehaviour("A", record("A"));
    AddGUIBehaviour("B", record("B"));
    SetWindowFunction([this](int id) { m_Seen.push_back("W" + std::to_string(id) + ":" + TypeName(GetCurrentGUIState().GetEvent().type)); });

    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(m_Seen, (std::vector<std::string>{"A:Layout", "B:Layout", "W1:Layout", "B:Repaint", "A:Repaint", "W1:Repaint"}));
    m_Seen.clear();

    // A press on the window reaches it before the behaviours; nobody uses it.
    Queue(InputEvent::kMouseDown, 210, 210);
    GUIManager::ProcessQueuedEvents();
    EXPECT_EQ(m_Seen, (std::vector<std::string>{"A:Layout", "B:Layout", "W1:Layout", "W1:MouseDown", "A:MouseDown", "B:MouseDown"}));
}

TEST_F(GUIManagerTest, InputStopsAtTheFirstBehaviourThatUsesIt)
{
    int clicks = 0;
    AddButton(clicks);
    AddGUIBehaviour("Behind", [this](MonoBehaviour&) { m_Seen.push_back(TypeName(GetCurrentGUIState().GetEvent().type)); });
    Queue(InputEvent::kMouseDown, 20, 20);
    GUIManager::ProcessQueuedEvents();
    EXPECT_EQ(m_Seen, (std::vector<std::string>{"Layout"}));
}

TEST_F(GUIManagerTest, BehavioursWithoutLayoutAreCalledOnceAndNeverSeeLayout)
{
    AddGUIBehaviour("Plain", [this](MonoBehaviour&) { m_Seen.push_back(TypeName(GetCurrentGUIState().GetEvent().type)); }, false);
    Queue(InputEvent::kMouseDown, 1, 1);
    GUIManager::ProcessQueuedEvents();
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(m_Seen, (std::vector<std::string>{"MouseDown", "Repaint"}));
}

TEST_F(GUIManagerTest, EventsOfAnotherDisplayDoNotReachABehaviourOfDisplayZero)
{
    AddGUIBehaviour("Watcher", [this](MonoBehaviour&) { m_Seen.push_back(TypeName(GetCurrentGUIState().GetEvent().type)); });
    GetGUIEventManager().QueueEvent(MakeEvent(InputEvent::kMouseDown, 1, 1, 1));
    GUIManager::ProcessQueuedEvents();
    GUIManager::RepaintDisplay(1);
    EXPECT_TRUE(m_Seen.empty());
}

TEST_F(GUIManagerTest, WithoutBehavioursAnEventKeepsItsTypeAndClearsMouseUsed)
{
    InputEvent event = MakeEvent(InputEvent::kMouseDown, 1, 1);
    GetGUIManager()->DoGUIEvent(event, true);
    EXPECT_EQ(event.type, InputEvent::kMouseDown);
    EXPECT_FALSE(GetGUIManager()->GetMouseUsed());
}

TEST_F(GUIManagerTest, TheStyleMeasuringCallsTreatANullContentAsEmpty)
{
    m_Style.m_Padding.top = 3;
    m_Style.m_Padding.bottom = 4;
    m_Style.m_ImagePosition = GUIStyle::kTextOnly;
    EXPECT_EQ(GUIStyleScriptBindings::Internal_CalcHeight(&m_Style, nullptr, 50), 7.0f);
    EXPECT_EQ(CountLogged("GUIContent is null. Use GUIContent.none."), 1);
    m_Style.m_FixedWidth = 40;
    float minWidth = 0, maxWidth = 0;
    GUIStyleScriptBindings::Internal_CalcMinMaxWidth(&m_Style, nullptr, &minWidth, &maxWidth);
    EXPECT_EQ(minWidth, 40.0f);
    EXPECT_EQ(maxWidth, 40.0f);
}

TEST_F(GUIManagerTest, AThrowingOnGUIIsLoggedAndTheNextCallStartsWithTheTopLevelClip)
{
    AddGUIBehaviour("Thrower", [](MonoBehaviour&) {
        GUIState& state = GetCurrentGUIState();
        state.m_ClipState.Push(state, state.GetEvent(), Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
        RaiseIndexOutOfRange();
    });
    std::vector<size_t> depths;
    AddGUIBehaviour("After", [&depths](MonoBehaviour&) { depths.push_back(GetCurrentGUIState().m_ClipState.GetCount()); });
    Log().clear();
    GUIManager::RepaintDisplay(0);
    // Logged once per call (layout and repaint); the other behaviour still runs with a clean stack.
    EXPECT_EQ(CountLogged("IndexOutOfRangeException"), 2);
    EXPECT_EQ(depths, (std::vector<size_t>{1, 1}));
    EXPECT_EQ(CountLogged("You are pushing more GUIClips"), 0);
    EXPECT_EQ(GetCurrentGUIState().m_OnGUINesting, 0);
}

TEST_F(GUIManagerTest, AnEventForADisplayOutsideZeroToSevenIsDropped)
{
    int clicks = 0;
    AddButton(clicks);
    for (int display : {-1, 8, 1000})
    {
        InputEvent event = MakeEvent(InputEvent::kMouseDown, 20, 20, display);
        GetGUIManager()->DoGUIEvent(event, true);
        EXPECT_EQ(event.type, InputEvent::kMouseDown) << "display " << display;
        GetGUIEventManager().QueueEvent(event);
    }
    GUIManager::ProcessQueuedEvents();
    GUIManager::RepaintDisplay(8);
    EXPECT_EQ(GetGlobalGUIState()->hotControl, 0);
    EXPECT_EQ(GetGUIEventManager().GetEventCount(), 3u);
}
