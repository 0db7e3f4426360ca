// GUI windows declared from a behaviour's OnGUI: depth and focus from a press, keyboard input
// reaching the focused window, deletion of windows no longer declared, moved rects, and the
// refusal of a window declared inside a window function.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "tests/IMGUI/IMGUITestSupport.h"

using namespace imguitest;

namespace
{
    class GUIWindowsTest : public GUITest
    {
    protected:
        void SetUp() override
        {
            GUITest::SetUp();
            AddGUIBehaviour("Windows", [this](MonoBehaviour&) {
                GUIState& state = GetCurrentGUIState();
                if (m_DeclareA)
                    m_RectsA.push_back(GUIWindows::DoWindow(state, 1, Rectf(0, 0, 100, 100), FunctionObject(), GUIContent(), nullptr, nullptr, false));
                if (m_DeclareB)
                    GUIWindows::DoWindow(state, 2, Rectf(50, 50, 100, 100), FunctionObject(), GUIContent(), nullptr, nullptr, false);
            });
            SetWindowFunction([this](int id) {
                GUIState& state = GetCurrentGUIState();
                m_Calls.push_back(std::to_string(id) + ":" + std::to_string(state.GetEvent().type));
                if (m_Nest)
                    m_Nested = GUIWindows::DoWindow(state, 9, Rectf(1, 2, 3, 4), FunctionObject(), GUIContent(), nullptr, nullptr, false);
            });
        }
        void Send(int64_t type, float x, float y)
        {
            GetGUIEventManager().Clear();
            GetGUIEventManager().QueueEvent(MakeEvent(type, x, y));
            GUIManager::ProcessQueuedEvents();
        }
        GUIWindowState* Windows() { return GetGUIManager()->GetKeyboardState(0).windows; }

        bool m_DeclareA = true, m_DeclareB = true, m_Nest = false;
        std::vector<Rectf> m_RectsA;
        Rectf m_Nested{-1, -1, -1, -1};
        std::vector<std::string> m_Calls;
    };
}

TEST_F(GUIWindowsTest, APressOnBBringsItToTheFrontAndTheNextKeyReachesIt)
{
    GUIManager::RepaintDisplay(0);
    ASSERT_NE(Windows(), nullptr);
    ASSERT_EQ(Windows()->GetWindowCount(), 2u);
    // Declared A then B, neither clicked: numbered in declaration order.
    EXPECT_EQ(Windows()->GetWindowAt(0)->id, 1);
    EXPECT_EQ(Windows()->GetWindowAt(1)->depth, 1);

    // (120, 120) lies in B only.
    Send(InputEvent::kMouseDown, 120, 120);
    EXPECT_EQ(Windows()->GetFocusedWindowID(), 2);
    EXPECT_EQ(Windows()->GetWindowAt(0)->id, 2);
    EXPECT_EQ(Windows()->GetWindowAt(0)->depth, 0);
    m_Calls.clear();
    Send(InputEvent::kKeyDown, 0, 0);
    // The layout pass calls both; the key itself goes to B alone.
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"2:8", "1:8", "2:4"}));

    // A press where both overlap goes to the front one, B.
    Send(InputEvent::kMouseDown, 75, 75);
    EXPECT_EQ(Windows()->GetFocusedWindowID(), 2);
    // A press on nothing drops the window focus.
    Send(InputEvent::kMouseDown, 400, 400);
    EXPECT_EQ(Windows()->GetFocusedWindowID(), -1);
}

TEST_F(GUIWindowsTest, AWindowNotDeclaredInALayoutPassIsDeleted)
{
    GUIManager::RepaintDisplay(0);
    ASSERT_EQ(Windows()->GetWindowCount(), 2u);
    Send(InputEvent::kMouseDown, 120, 120);
    m_DeclareB = false;
    GUIManager::RepaintDisplay(0);
    ASSERT_EQ(Windows()->GetWindowCount(), 1u);
    EXPECT_EQ(Windows()->GetWindowAt(0)->id, 1);
    // Its focus went with it.
    EXPECT_EQ(Windows()->GetFocusedWindowID(), -1);
    m_DeclareB = true;
    GUIManager::RepaintDisplay(0);
    ASSERT_EQ(Windows()->GetWindowCount(), 2u);
    EXPECT_EQ(Windows()->FindWindow(2)->rect.x, 50.0f);
}

TEST_F(GUIWindowsTest, AMovedRectSurvivesOneDeclaration)
{
    GUIManager::RepaintDisplay(0);
    Windows()->MoveWindow(1, Rectf(10, 10, 100, 100));
    m_RectsA.clear();
    // A repaint declares twice: in its layout pass (the moved rect) and in the repaint itself.
    GUIManager::RepaintDisplay(0);
    ASSERT_EQ(m_RectsA.size(), 2u);
    EXPECT_EQ(m_RectsA[0].x, 10.0f);
    EXPECT_EQ(m_RectsA[1].x, 0.0f);
    EXPECT_EQ(Windows()->GetWindowRect(7).width, 0.0f);
}

TEST_F(GUIWindowsTest, AWindowDeclaredInsideAWindowFunctionIsRefused)
{
    m_Nest = true;
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(m_Nested.x, 0.0f);
    EXPECT_EQ(m_Nested.y, 0.0f);
    EXPECT_EQ(m_Nested.width, 0.0f);
    EXPECT_EQ(m_Nested.height, 0.0f);
    EXPECT_GE(CountLogged("GUI Error: You called GUI.Window inside a another window's function. Ensure to call it in a OnGUI code path."), 1);
    EXPECT_EQ(Windows()->FindWindow(9), nullptr);
}

TEST_F(GUIWindowsTest, ThePointerOverAWindowOnRepaintMarksTheMouseUsed)
{
    GUIManager::RepaintDisplay(0);
    Send(InputEvent::kMouseMove, 20, 20);  // queued, never sent, but the newest event to repaint with
    GUIManager::RepaintDisplay(0);
    EXPECT_TRUE(GetGUIManager()->GetMouseUsed());
    Send(InputEvent::kMouseMove, 500, 500);
    GUIManager::RepaintDisplay(0);
    EXPECT_FALSE(GetGUIManager()->GetMouseUsed());
}
