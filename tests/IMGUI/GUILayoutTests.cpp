// Automatic layout in a script's OnGUI run by the GUI manager: recording in the Layout event,
// replay in the others, Used events, spaces, flexible spaces, areas, and the errors of a replay
// without a layout event and of a last rect asked for too early.
#include <gtest/gtest.h>
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUILayout.h"
#include "ScriptApi/IMGUI/GUILayoutUtility.h"
#include "tests/IMGUI/IMGUIBindingsTestSupport.h"

using namespace imguitest;
using namespace VexelEngine;

namespace
{
    class GUILayoutTest : public GUITest
    {
    protected:
        void Send(int64_t type, float x, float y)
        {
            GetGUIEventManager().QueueEvent(MakeEvent(type, x, y));
            GUIManager::ProcessQueuedEvents();
            GetGUIEventManager().Clear();
        }
        static int32_t EventType() { return Event_get_type(Event_get_current(nullptr, nullptr), nullptr); }
        static ManagedArray* Options(std::initializer_list<LayoutOption_Instance*> options) { return NewLayoutOptions(options); }
        static LayoutOption_Instance* Width(float w) { return GUILayout_Width(nullptr, w, nullptr); }
        static Rect Last() { return GUILayoutUtility_GetLastRect(nullptr, nullptr); }
    };

    bool Same(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height; }
    std::string Text(const Rect& r)
    {
        return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " + std::to_string(r.height) + ")";
    }
    const Rect kPlaceholder{0, 0, 1, 1};
}

TEST_F(GUILayoutTest, TheLayoutEventGetsPlaceholdersAndTheOthersTheArrangedRects)
{
    std::vector<std::pair<int32_t, Rect>> seen;
    AddGUIBehaviour("Layout", [&](MonoBehaviour&) {
        GUILayout_BeginArea(nullptr, Rect{10, 20, 300, 200}, nullptr);
        const Rect a = GUILayoutUtility_GetRect_SizeOptions(nullptr, 40, 30, Options({Width(40)}), nullptr);
        const Rect last = Last();
        const Rect b = GUILayoutUtility_GetRect_SizeOptions(nullptr, 60, 10, Options({Width(60)}), nullptr);
        GUILayout_EndArea(nullptr, nullptr);
        seen.emplace_back(EventType(), a);
        seen.emplace_back(EventType(), last);
        seen.emplace_back(EventType(), b);
    });
    GUIManager::RepaintDisplay(0);
    ASSERT_EQ(seen.size(), 6u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(seen[i].first, kEventLayout);
        EXPECT_TRUE(Same(seen[i].second, kPlaceholder)) << i << " " << Text(seen[i].second);
    }
    // In the area's own coordinates, one under the other.
    EXPECT_TRUE(Same(seen[3].second, Rect{0, 0, 40, 30})) << Text(seen[3].second);
    EXPECT_TRUE(Same(seen[4].second, seen[3].second));
    EXPECT_TRUE(Same(seen[5].second, Rect{0, 30, 60, 10})) << Text(seen[5].second);
}

TEST_F(GUILayoutTest, AUsedEventConsumesNoEntriesAndGroupsBeginFresh)
{
    std::vector<Rect> afterUse;
    int32_t cursorAfterUse = -1;
    AddGUIBehaviour("Used", [&](MonoBehaviour&) {
        GUILayoutUtility_GetRect_SizeOptions(nullptr, 10, 10, Options({Width(10)}), nullptr);
        if (EventType() == kEventMouseDown)
            Event_Use(Event_get_current(nullptr, nullptr), nullptr);
        const Rect second = GUILayoutUtility_GetRect_SizeOptions(nullptr, 20, 10, Options({Width(20)}), nullptr);
        GUILayout_BeginHorizontal(nullptr, nullptr, nullptr);
        GUILayout_EndHorizontal(nullptr, nullptr);
        if (EventType() == kEventUsed)
        {
            afterUse.push_back(second);
            cursorAfterUse = GUILayoutUtility_Current()->activeGroup->cursor;
        }
    });
    Send(InputEvent::kMouseDown, 5, 5);
    ASSERT_EQ(afterUse.size(), 1u);
    EXPECT_TRUE(Same(afterUse[0], kPlaceholder)) << Text(afterUse[0]);
    EXPECT_EQ(cursorAfterUse, 1) << "only the rect taken before the use was handed out";
}

TEST_F(GUILayoutTest, SpacesReserveAlongTheirGroupsAxisAndTwoFlexibleSpacesCentreAControl)
{
    Rect inRow{}, inColumn{}, centred{};
    AddGUIBehaviour("Spaces", [&](MonoBehaviour&) {
        GUILayout_BeginArea(nullptr, Rect{0, 0, 300, 200}, nullptr);
        GUILayout_BeginHorizontal(nullptr, nullptr, nullptr);
        GUILayout_Space(nullptr, 20, nullptr);
        inRow = Last();
        GUILayout_EndHorizontal(nullptr, nullptr);
        GUILayout_BeginVertical(nullptr, nullptr, nullptr);
        GUILayout_Space(nullptr, 20, nullptr);
        inColumn = Last();
        GUILayout_EndVertical(nullptr, nullptr);
        GUILayout_BeginHorizontal(nullptr, nullptr, nullptr);
        GUILayout_FlexibleSpace(nullptr, nullptr);
        centred = GUILayoutUtility_GetRect_SizeOptions(nullptr, 50, 10, Options({Width(50)}), nullptr);
        GUILayout_FlexibleSpace(nullptr, nullptr);
        GUILayout_EndHorizontal(nullptr, nullptr);
        GUILayout_EndArea(nullptr, nullptr);
    });
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(inRow.width, 20.0f);
    EXPECT_EQ(inRow.height, 0.0f);
    EXPECT_EQ(inColumn.width, 0.0f);
    EXPECT_EQ(inColumn.height, 20.0f);
    EXPECT_EQ(centred.x, 125.0f) << Text(centred);
    EXPECT_EQ(centred.width, 50.0f);
}

TEST_F(GUILayoutTest, AnAreaTakesNoRoomInItsParentAndIsLaidOutAtItsScreenRect)
{
    Rect areaRect{}, inArea{}, afterArea{};
    AddGUIBehaviour("Area", [&](MonoBehaviour&) {
        GUILayout_BeginArea(nullptr, Rect{100, 50, 200, 80}, nullptr);
        areaRect = GUILayoutUtility_Current()->activeGroup->rect;
        inArea = GUILayoutUtility_GetRect_SizeOptions(nullptr, 30, 10, Options({Width(30)}), nullptr);
        GUILayout_EndArea(nullptr, nullptr);
        afterArea = GUILayoutUtility_GetRect_SizeOptions(nullptr, 40, 10, Options({Width(40)}), nullptr);
    });
    GUIManager::RepaintDisplay(0);
    EXPECT_TRUE(Same(areaRect, Rect{100, 50, 200, 80})) << Text(areaRect);
    EXPECT_TRUE(Same(inArea, Rect{0, 0, 30, 10})) << Text(inArea);
    EXPECT_TRUE(Same(afterArea, Rect{0, 0, 40, 10})) << Text(afterArea);
}

TEST_F(GUILayoutTest, ReplayWithoutALayoutEventRaisesAndAnEarlyLastRectLogsAndGivesThePlaceholder)
{
    std::string message;
    Rect early{};
    AddGUIBehaviour("Replay", [&](MonoBehaviour& behaviour) {
        if (EventType() == kEventRepaint)
            early = Last();
        GUILayoutUtility_GetRect_SizeOptions(nullptr, 10, 10, Options({Width(10)}), nullptr);
        if (EventType() != kEventRepaint)
            return;
        // A second replay of the same recording, with no layout event in between.
        GUILayoutUtility_BeginLayout(nullptr, behaviour.GetInstanceID(), nullptr);
        EXPECT_TRUE(Raises([] { GUILayoutUtility_GetRect_SizeOptions(nullptr, 10, 10, nullptr, nullptr); }, ::ArgumentException_Class,
                           "read position 1"));
        message = MessageOf(RaisedBy([] { GUILayoutUtility_GetRect_Size(nullptr, 10, 10, nullptr); }));
    });
    GUIManager::RepaintDisplay(0);
    EXPECT_NE(message.find("recorded 1 entries"), std::string::npos) << message;
    EXPECT_NE(message.find("event type 7"), std::string::npos) << message;
    EXPECT_TRUE(Same(early, kPlaceholder)) << Text(early);
    EXPECT_EQ(CountLogged("no entry of this group has been taken yet"), 1);
}

TEST_F(GUILayoutTest, AWindowFunctionLaysOutInsideItsForcedSize)
{
    Rect inWindow{};
    SetWindowFunction([&](int) { inWindow = GUILayoutUtility_GetRect_SizeOptions(nullptr, 30, 10, nullptr, nullptr); });
    AddGUIBehaviour("Window", [&](MonoBehaviour&) {
        GUI_Window_Style(nullptr, 3, Rect{10, 10, 120, 90}, static_cast<ManagedDelegate*>(FunctionObject()), nullptr,
                         GUIStyle_get_none(nullptr, nullptr), nullptr);
    });
    GUIManager::RepaintDisplay(0);
    // The entry stretches across the window's root column, which is exactly the window's width.
    EXPECT_TRUE(Same(inWindow, Rect{0, 0, 120, 10})) << Text(inWindow);
}

TEST_F(GUILayoutTest, AHorizontalGroupDrawsABoxForContentOrAStyleAVerticalOneOnlyForAStyle)
{
    static int s_Draws = 0;
    ScopedCallDouble<InternalCalls::GUIStyle_INTERNAL_CALL_Internal_Draw2> draw([](void*, Rect*, ManagedObjectHeader*, int32_t, ManagedBool) { ++s_Draws; });
    GUIStyle* native = nullptr;
    auto* styled = static_cast<GUIStyle_Instance*>(NewManagedStyle(native));
    const uint32_t styleRoot = ScriptingGCHandleNew(styled);
    auto* content = static_cast<GUIContent_Instance*>(NewManagedObject(&GUIContent_Class));
    GUIContent_ctor_Text(content, ScriptingStringNew("title"), nullptr);
    const uint32_t contentRoot = ScriptingGCHandleNew(content);
    GUIContent_Instance* noContent = GUIContent_get_none(nullptr, nullptr);
    GUIStyle_Instance* noStyle = GUIStyle_get_none(nullptr, nullptr);

    const struct
    {
        bool vertical;
        GUIContent_Instance* content;
        GUIStyle_Instance* style;
        int draws;
    } cases[] = {
        {false, content, noStyle, 1}, {true, content, noStyle, 0}, {false, noContent, noStyle, 0}, {true, noContent, styled, 1}, {false, noContent, styled, 1},
    };
    for (const auto& c : cases)
    {
        AddGUIBehaviour("Box", [&](MonoBehaviour&) {
            if (c.vertical)
            {
                GUILayout_BeginVertical_Content(nullptr, c.content, c.style, nullptr, nullptr);
                GUILayout_EndVertical(nullptr, nullptr);
            }
            else
            {
                GUILayout_BeginHorizontal_Content(nullptr, c.content, c.style, nullptr, nullptr);
                GUILayout_EndHorizontal(nullptr, nullptr);
            }
        });
        s_Draws = 0;
        GUIManager::RepaintDisplay(0);
        EXPECT_EQ(s_Draws, c.draws) << (c.vertical ? "vertical" : "horizontal") << " " << (c.content == content) << " " << (c.style == styled);
        DestroyOnGUIBehaviours(m_Objects);
    }
    ScriptingGCHandleFree(contentRoot);
    ScriptingGCHandleFree(styleRoot);
}
