// Scrollbars and scroll views in a script's OnGUI run by the GUI manager: the clamp of the value,
// the end buttons' repeat on the injected clock, which bars a scroll view shows and the position it
// returns, the control ids it takes in every event, and the scroll wheel's stored position.
#include <gtest/gtest.h>
#include <optional>
#include "Platform/ManagedRuntime/ClassLibrary/Collections.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUIScrollView.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "tests/IMGUI/IMGUIBindingsTestSupport.h"
#include "tests/IMGUI/ScopedDefaultSkin.h"

using namespace imguitest;
using namespace VexelEngine;

namespace
{
    int64_t s_Ticks = 0;
    int64_t Clock() { return s_Ticks; }
    constexpr int64_t kTicksPerMillisecond = 10000;

    class ScrollTest : public GUITest
    {
    protected:
        void SetUp() override
        {
            GUITest::SetUp();
            m_Skin.emplace();
            s_Ticks = 637000000000000000;
            SetDateTimeClock(&Clock);
        }
        void TearDown() override
        {
            for (uint32_t root : m_Roots)
                ScriptingGCHandleFree(root);
            SetDateTimeClock(nullptr);
            m_Skin.reset();
            GUITest::TearDown();
        }
        // A style of the test's own, kept alive until the test ends.
        GUIStyle_Instance* Style(float fixedWidth, float fixedHeight)
        {
            GUIStyle* native = nullptr;
            auto* style = static_cast<GUIStyle_Instance*>(NewManagedStyle(native));
            native->m_FixedWidth = fixedWidth;
            native->m_FixedHeight = fixedHeight;
            m_Roots.push_back(ScriptingGCHandleNew(style));
            return style;
        }
        void Send(InputEvent event)
        {
            GetGUIEventManager().QueueEvent(event);
            GUIManager::ProcessQueuedEvents();
            GetGUIEventManager().Clear();
        }
        void Send(int64_t type, float x, float y) { Send(MakeEvent(type, x, y)); }
        void RepaintAfter(int64_t milliseconds)
        {
            s_Ticks += milliseconds * kTicksPerMillisecond;
            GUIManager::RepaintDisplay(0);
        }
        static int32_t EventType() { return Event_get_type(Event_get_current(nullptr, nullptr), nullptr); }

        std::vector<uint32_t> m_Roots;
        std::optional<ScopedDefaultSkin> m_Skin;
    };
}

TEST_F(ScrollTest, AScrollbarKeepsItsThumbInsideTheRangeEitherWay)
{
    GUIStyle_Instance* track = Style(0, 0);
    GUIStyle_Instance* thumb = Style(0, 0);
    GUIStyle_Instance* button = Style(10, 0);
    const struct
    {
        float start, end, value, expected;
    } cases[] = {
        {0, 100, 95, 90},  // the thumb's size is taken from the end
        {0, 100, -5, 0},
        {100, 0, -5, 0},
        {100, 0, 95, 90},
        {0, 100, 40, 40},
    };
    for (const auto& c : cases)
    {
        float result = -1;
        AddGUIBehaviour("Bar", [&](MonoBehaviour&) {
            result = GUI_DoScrollbar(nullptr, Rect{0, 0, 120, 20}, c.value, 10, c.start, c.end, track, thumb, button, button, true, nullptr);
        });
        GUIManager::RepaintDisplay(0);
        EXPECT_FLOAT_EQ(result, c.expected) << c.start << ".." << c.end << " at " << c.value;
        DestroyOnGUIBehaviours(m_Objects);
    }
}

TEST_F(ScrollTest, AHeldEndButtonStepsAtThePressAfter250MillisecondsThenEvery30)
{
    GUIStyle_Instance* track = Style(0, 0);
    GUIStyle_Instance* thumb = Style(0, 0);
    GUIStyle_Instance* button = Style(10, 0);
    // Reversed: the first (left) button moves toward the start, which is the larger value.
    float value = 50;
    AddGUIBehaviour("Bar", [&](MonoBehaviour&) {
        value = GUI_DoScrollbar(nullptr, Rect{0, 0, 120, 20}, value, 10, 100, 0, track, thumb, button, button, true, nullptr);
    });
    Send(InputEvent::kMouseDown, 5, 10);
    EXPECT_FLOAT_EQ(value, 50);
    const struct
    {
        int64_t after;
        float expected;
    } repaints[] = {{0, 60}, {100, 60}, {149, 60}, {1, 70}, {20, 70}, {10, 80}, {29, 80}, {1, 90}};
    for (const auto& r : repaints)
    {
        RepaintAfter(r.after);
        EXPECT_FLOAT_EQ(value, r.expected) << "after " << r.after << " ms more";
    }
    EXPECT_NE(GUI_GetStatics()->s_ScrollControlId, 0);

    // A release anywhere ends the tracking: the next press steps at once.
    Send(InputEvent::kMouseUp, 300, 10);
    EXPECT_EQ(GUI_GetStatics()->s_ScrollControlId, 0);
    Send(InputEvent::kMouseDown, 115, 10);
    RepaintAfter(1);
    EXPECT_FLOAT_EQ(value, 80);
}

TEST_F(ScrollTest, AScrollViewShowsTheBarsItsContentNeeds)
{
    GUIStyle_Instance* none = GUIStyle_get_none(nullptr, nullptr);
    const Rect view{0, 0, 100, 100};
    const struct
    {
        const char* what;
        float contentWidth, contentHeight;
        bool horizontal, vertical;
    } cases[] = {
        {"fits", 80, 80, false, false},
        {"only wider", 150, 80, true, false},
        {"wider, and taller than the clip the bar leaves", 150, 90, true, true},
        {"only taller", 80, 150, false, true},
        {"taller, and wider than the clip the bar leaves", 90, 150, true, true},
    };
    for (const auto& c : cases)
    {
        GUIStyle_Instance* horizontalBar = Style(0, 15);
        GUIStyle_Instance* verticalBar = Style(15, 0);
        GUIStyle_set_name(horizontalBar, ScriptingStringNew("horizontal scrollbar"), nullptr);
        GUIStyle_set_name(verticalBar, ScriptingStringNew("vertical scrollbar"), nullptr);
        Vector2 result{-1, -1};
        Rect visible{};
        AddGUIBehaviour("View", [&](MonoBehaviour&) {
            result = GUI_BeginScrollView_Styles(nullptr, view, Vector2{30, 30}, Rect{0, 0, c.contentWidth, c.contentHeight}, false, false,
                                                horizontalBar, verticalBar, none, nullptr);
            visible = reinterpret_cast<ScrollViewState_Instance*>(Stack_Peek(GUI_GetStatics()->s_ScrollViewStates, nullptr))->visibleRect;
            GUI_EndScrollView(nullptr, nullptr);
        });
        GUIManager::RepaintDisplay(0);
        EXPECT_EQ(visible.height < 100, c.horizontal) << c.what;
        EXPECT_EQ(visible.width < 100, c.vertical) << c.what;
        if (!c.horizontal && !c.vertical)
        {
            EXPECT_FLOAT_EQ(result.x, 0) << c.what;
            EXPECT_FLOAT_EQ(result.y, 0) << c.what;
        }
        DestroyOnGUIBehaviours(m_Objects);
    }

    // Without bar styles the given position comes back within the overflow.
    Vector2 result{};
    AddGUIBehaviour("Bare", [&](MonoBehaviour&) {
        result = GUI_BeginScrollView_Styles(nullptr, view, Vector2{-5, 80}, Rect{0, 0, 80, 150}, false, false, none, none, none, nullptr);
        GUI_EndScrollView(nullptr, nullptr);
    });
    GUIManager::RepaintDisplay(0);
    EXPECT_FLOAT_EQ(result.x, 0);
    EXPECT_FLOAT_EQ(result.y, 50);
}

TEST_F(ScrollTest, AScrollViewTakesItsOwnIdAndSixMoreWhateverBarsItShows)
{
    GUIStyle_Instance* none = GUIStyle_get_none(nullptr, nullptr);
    GUIStyle_Instance* horizontalBar = Style(0, 15);
    GUIStyle_Instance* verticalBar = Style(15, 0);
    GUIStyle_set_name(horizontalBar, ScriptingStringNew("horizontal scrollbar"), nullptr);
    GUIStyle_set_name(verticalBar, ScriptingStringNew("vertical scrollbar"), nullptr);
    Rect content{0, 0, 80, 80};
    bool useFirst = false;
    std::vector<std::pair<int32_t, int32_t>> taken;  // event type, ids between the two probes
    std::vector<Vector2> returned;
    AddGUIBehaviour("View", [&](MonoBehaviour&) {
        if (useFirst && EventType() == kEventMouseDown)
            Event_Use(Event_get_current(nullptr, nullptr), nullptr);
        const int32_t type = EventType();
        const int32_t before = GUIUtility_GetControlID(nullptr, 2, nullptr);
        returned.push_back(GUI_BeginScrollView_Styles(nullptr, Rect{0, 0, 100, 100}, Vector2{30, 30}, content, false, false, horizontalBar,
                                                      verticalBar, none, nullptr));
        GUI_EndScrollView(nullptr, nullptr);
        if (type != kEventUsed)
            taken.emplace_back(type, GUIUtility_GetControlID(nullptr, 2, nullptr) - before - 1);
    });
    GUIManager::RepaintDisplay(0);  // no bars
    content = Rect{0, 0, 300, 300};
    GUIManager::RepaintDisplay(0);  // both bars
    using Taken = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(taken, (Taken{{kEventLayout, 7}, {kEventRepaint, 7}, {kEventLayout, 7}, {kEventRepaint, 7}}));

    // A used event neither shows bars nor touches the position.
    content = Rect{0, 0, 80, 80};
    useFirst = true;
    returned.clear();
    Send(InputEvent::kMouseDown, 500, 500);
    ASSERT_EQ(returned.size(), 2u);
    EXPECT_FLOAT_EQ(returned[1].x, 30);
    EXPECT_FLOAT_EQ(returned[1].y, 30);
}

TEST_F(ScrollTest, TheScrollWheelMovesTheStoredPositionWhichTheNextBeginReturns)
{
    GUIStyle_Instance* none = GUIStyle_get_none(nullptr, nullptr);
    GUIStyle_Instance* verticalBar = Style(15, 0);
    GUIStyle_set_name(verticalBar, ScriptingStringNew("vertical scrollbar"), nullptr);
    Vector2 scroll{0, 0};
    std::vector<int32_t> typesAfterEnd;
    AddGUIBehaviour("View", [&](MonoBehaviour&) {
        scroll = GUI_BeginScrollView_Styles(nullptr, Rect{10, 10, 100, 100}, scroll, Rect{0, 0, 80, 200}, false, false, none, verticalBar,
                                            none, nullptr);
        GUI_EndScrollView(nullptr, nullptr);
        typesAfterEnd.push_back(EventType());
    });
    InputEvent wheel = MakeEvent(InputEvent::kScrollWheel, 50, 50);
    wheel.delta = Vector2f(0, 1);
    Send(wheel);
    EXPECT_EQ(typesAfterEnd.back(), kEventUsed);
    EXPECT_FLOAT_EQ(scroll.y, 0);  // the caller sees the move at the next begin
    GUIManager::RepaintDisplay(0);
    EXPECT_FLOAT_EQ(scroll.y, 20);

    wheel.delta = Vector2f(0, 10);
    Send(wheel);
    GUIManager::RepaintDisplay(0);
    EXPECT_FLOAT_EQ(scroll.y, 100);  // 200 of content, 100 visible

    // Outside the view the wheel is not taken.
    wheel.mousePosition = Vector2f(300, 300);
    wheel.delta = Vector2f(0, -1);
    Send(wheel);
    EXPECT_EQ(typesAfterEnd.back(), kEventScrollWheel);
    GUIManager::RepaintDisplay(0);
    EXPECT_FLOAT_EQ(scroll.y, 100);
}
