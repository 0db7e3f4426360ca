// The per-display GUI state: the clip stack's rects and pointer tests, the event-type filters,
// the GUI matrix's refusal of a singular matrix, control ids that stay stable across calls, and
// keyboard-focus cycling.
#include <gtest/gtest.h>
#include "Runtime/IMGUI/GUIState.h"
#include "tests/IMGUI/IMGUITestSupport.h"

using namespace imguitest;

namespace
{
    class GUIStateTest : public ::testing::Test
    {
    protected:
        void SetUp() override { Log().clear(); }
        // Starts a clip pass for an event of the type at the pointer.
        void Begin(int64_t type, float x = 0, float y = 0)
        {
            InputEvent event(0);
            event.type = type;
            event.mousePosition = Vector2f(x, y);
            state.SetEvent(event);
            state.m_ClipState.Begin(state, state.GetEvent());
        }
        void Push(const Rectf& rect, Vector2f scroll = Vector2f(0, 0))
        {
            state.m_ClipState.Push(state, state.GetEvent(), rect, scroll, Vector2f(0, 0), false);
        }

        GlobalGUIState global;
        GUIState state{0, global};
    };
}

TEST_F(GUIStateTest, BeginStartsWithTheTopLevelClip)
{
    Begin(InputEvent::kMouseDown, 5, 7);
    const Rectf& visible = state.m_ClipState.GetVisibleRect();
    EXPECT_EQ(visible.x, -10000.0f);
    EXPECT_EQ(visible.y, -10000.0f);
    EXPECT_EQ(visible.width, 40000.0f);
    EXPECT_EQ(visible.height, 40000.0f);
    // The pointer in the top-level clip's coordinates is the absolute pointer.
    EXPECT_EQ(state.GetEvent().mousePosition, Vector2f(5, 7));
    EXPECT_TRUE(state.m_ClipState.IsPointerInside());
}

TEST_F(GUIStateTest, PushedGroupsTakePhysicalRectsAndAbsorbTheCutIntoTheScroll)
{
    Begin(InputEvent::kMouseDown);
    Push(Rectf(-20, 10, 100, 100));
    EXPECT_EQ(state.m_ClipState.GetTop().physicalRect.x, -20.0f);
    EXPECT_EQ(state.m_ClipState.GetTop().physicalRect.y, 10.0f);
    state.m_ClipState.Pop(state, state.GetEvent());

    Push(Rectf(100, 0, 200, 200));
    ASSERT_EQ(state.m_ClipState.GetTop().physicalRect.x, 100.0f);
    Push(Rectf(-30, 0, 50, 50));
    const GUIClipEntry& child = state.m_ClipState.GetTop();
    EXPECT_EQ(child.physicalRect.x, 100.0f);
    EXPECT_EQ(child.scrollOffset.x, -30.0f);
    EXPECT_EQ(child.physicalRect.width, 20.0f);
}

TEST_F(GUIStateTest, PointerOnTheRightEdgeIsOutsideOnTheLeftEdgeInside)
{
    const struct
    {
        float x;
        bool inside;
    } cases[] = {{10, true}, {59.9f, true}, {60, false}, {9.9f, false}};
    for (const auto& c : cases)
    {
        Begin(InputEvent::kMouseDown, c.x, 15);
        Push(Rectf(10, 10, 50, 20));
        EXPECT_EQ(state.m_ClipState.IsPointerInside(), c.inside) << "x " << c.x;
        // Outside the clip a MouseDown reads as Ignore.
        EXPECT_EQ(state.GetEventType(), c.inside ? int64_t(InputEvent::kMouseDown) : int64_t(InputEvent::kIgnore));
        EXPECT_EQ(state.GetEvent().mousePosition.x, c.x - 10);
    }
}

TEST_F(GUIStateTest, DisabledGUIReadsIgnoreForInputButKeepsRepaint)
{
    const struct
    {
        int64_t type;
        int64_t read;
    } cases[] = {{InputEvent::kMouseDown, InputEvent::kIgnore}, {InputEvent::kKeyDown, InputEvent::kIgnore},
                 {InputEvent::kRepaint, InputEvent::kRepaint}, {InputEvent::kLayout, InputEvent::kLayout},
                 {InputEvent::kUsed, InputEvent::kUsed}};
    state.m_Enabled = 0;
    for (const auto& c : cases)
    {
        Begin(c.type);
        EXPECT_EQ(state.GetEventType(), c.read) << "type " << c.type;
    }
}

TEST_F(GUIStateTest, WithAHotControlPointerEventsOutsideTheClipReachOnlyIt)
{
    global.hotControl = 5;
    Begin(InputEvent::kMouseDrag, 500, 500);
    Push(Rectf(0, 0, 10, 10));
    ASSERT_FALSE(state.m_ClipState.IsPointerInside());
    EXPECT_EQ(state.GetEventTypeForControl(5), int64_t(InputEvent::kMouseDrag));
    EXPECT_EQ(state.GetEventTypeForControl(6), int64_t(InputEvent::kIgnore));
    // Keyboard events outside also reach the keyboard control.
    state.GetEvent().type = InputEvent::kKeyDown;
    state.m_KeyboardControl = 6;
    EXPECT_EQ(state.GetEventTypeForControl(6), int64_t(InputEvent::kKeyDown));
    EXPECT_EQ(state.GetEventTypeForControl(7), int64_t(InputEvent::kIgnore));
}

TEST_F(GUIStateTest, ScrollWheelKeepsItsDeltaThroughPushesAndPops)
{
    InputEvent event(0);
    event.type = InputEvent::kScrollWheel;
    event.mousePosition = Vector2f(50, 50);
    event.delta = Vector2f(0, 3);
    state.SetEvent(event);
    state.m_ClipState.Begin(state, state.GetEvent());
    Push(Rectf(20, 20, 100, 100));
    EXPECT_EQ(state.GetEvent().delta, Vector2f(0, 3));
    state.m_ClipState.Pop(state, state.GetEvent());
    EXPECT_EQ(state.GetEvent().delta, Vector2f(0, 3));
}

TEST_F(GUIStateTest, MisuseIsLoggedAndRefused)
{
    Begin(InputEvent::kMouseDown);
    // A matrix that scales z by 0 has no inverse.
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 2, 0));
    Matrix4x4f translate;
    translate.SetTranslate(Vector3f(5, 0, 0));
    state.m_ClipState.SetMatrix(state, state.GetEvent(), translate);
    state.m_ClipState.SetMatrix(state, state.GetEvent(), scale);
    EXPECT_EQ(CountLogged("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale by 0 on Z-axis?"), 1);
    EXPECT_EQ(state.m_ClipState.GetMatrix().Get(0, 3), 5.0f);
    EXPECT_EQ(state.m_ClipState.GetMatrix().Get(2, 2), 1.0f);

    state.m_ClipState.Pop(state, state.GetEvent());
    EXPECT_EQ(CountLogged("Invalid GUIClip stack popping"), 1);
    Push(Rectf(0, 0, 10, 10));
    state.m_ClipState.End(state, state.GetEvent());
    EXPECT_EQ(CountLogged("You are pushing more GUIClips than you are popping"), 1);
    state.m_ClipState.Clear();
    Push(Rectf(0, 0, 10, 10));
    EXPECT_EQ(CountLogged("GUIClip pushing empty stack not allowed."), 1);
    state.m_ClipState.End(state, state.GetEvent());
    EXPECT_EQ(CountLogged("You are popping more GUIClips than you are pushing"), 1);
}

TEST_F(GUIStateTest, ControlIdsStayStableAndSkippedHintsKeepTheirEntries)
{
    ObjectGUIState object;
    const int32_t A = 1, B = 2, C = 3;
    Begin(InputEvent::kMouseDown);
    state.BeginOnGUI(object);
    const int32_t a = state.GetControlID(A, kFocusNative), b = state.GetControlID(B, kFocusNative), c = state.GetControlID(C, kFocusNative);
    state.EndOnGUI();
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);

    state.BeginOnGUI(object);
    EXPECT_EQ(state.GetControlID(A, kFocusNative), a);
    EXPECT_EQ(state.GetControlID(B, kFocusNative), b);
    EXPECT_EQ(state.GetControlID(C, kFocusNative), c);
    state.EndOnGUI();

    state.BeginOnGUI(object);
    EXPECT_EQ(state.GetControlID(A, kFocusNative), a);
    EXPECT_EQ(state.GetControlID(C, kFocusNative), c);
    state.EndOnGUI();
    ASSERT_EQ(object.idList.GetEntries().size(), 3u);
    EXPECT_EQ(object.idList.GetEntries()[1].hint, B);
    EXPECT_EQ(state.m_OnGUINesting, 0);
    // Outside OnGUI ids come straight from the shared counter.
    const int32_t next = global.nextControlID;
    EXPECT_EQ(state.GetControlID(A, kFocusNative), next);
    EXPECT_EQ(global.nextControlID, next + 1);
}

TEST_F(GUIStateTest, NamedControlsTakeFocusByName)
{
    ObjectGUIState object;
    Begin(InputEvent::kLayout);
    state.BeginOnGUI(object);
    state.SetNameOfNextControl("name");
    const int32_t id = state.GetControlID(7, kFocusKeyboard);
    state.EndOnGUI();
    state.FocusKeyboardControl("name");
    EXPECT_EQ(state.m_KeyboardControl, id);
    state.FocusKeyboardControl("other");
    EXPECT_EQ(state.m_KeyboardControl, 0);
}

TEST_F(GUIStateTest, KeyboardCyclingWrapsForwardAndBackward)
{
    ObjectGUIState object;
    int32_t ids[3];
    // One OnGUI pass of a KeyDown records the focusable controls around the keyboard control.
    auto pass = [&]() {
        Begin(InputEvent::kKeyDown);
        state.BeginOnGUI(object);
        for (int32_t& id : ids)
            id = state.GetControlID(11, kFocusKeyboard);
        state.GetControlID(12, kFocusPassive);
        state.EndOnGUI();
    };
    pass();
    IDList* lists[] = {&object.idList};
    state.m_KeyboardControl = ids[2];
    pass();
    state.CycleKeyboardFocus(lists, 1, true);
    EXPECT_EQ(state.m_KeyboardControl, ids[0]);
    pass();
    state.CycleKeyboardFocus(lists, 1, true);
    EXPECT_EQ(state.m_KeyboardControl, ids[1]);
    pass();
    state.CycleKeyboardFocus(lists, 1, false);
    EXPECT_EQ(state.m_KeyboardControl, ids[0]);
    pass();
    state.CycleKeyboardFocus(lists, 1, false);
    EXPECT_EQ(state.m_KeyboardControl, ids[2]);
}

TEST(GUIClipTextureMatrix, MapsTheVisibleRectIntoTheOpaqueMiddle)
{
    const Matrix4x4f m = MakeGUIClipTextureMatrix(Rectf(10, 20, 100, 50));
    const Vector3f topLeft = m.MultiplyPoint3(Vector3f(10, 20, 0));
    const Vector3f bottomRight = m.MultiplyPoint3(Vector3f(110, 70, 0));
    EXPECT_FLOAT_EQ(topLeft.x, 0.0625f);
    EXPECT_FLOAT_EQ(topLeft.y, 0.0625f);
    EXPECT_FLOAT_EQ(bottomRight.x, 0.9375f);
    EXPECT_FLOAT_EQ(bottomRight.y, 0.9375f);
    EXPECT_TRUE(std::isinf(MakeGUIClipTextureMatrix(Rectf(0, 0, 0, 5)).Get(0, 0)));
}
