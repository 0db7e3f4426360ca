// Sliders and scrollbars through GUI.Slider in a script's OnGUI, driven by queued pointer events
// and repaints through the GUI manager: a press on the track jumps and drags, a press on the thumb
// drags without a jump, a scrollbar's track pages by 0.9 of the thumb toward the pointer and
// repeats on the injected clock (at once, after 250 ms, then every 30 ms), and the clamp of a
// reversed range.
#include <cmath>
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "ScriptApi/IMGUI/SliderHandler.h"
#include "tests/IMGUI/IMGUIBindingsTestSupport.h"

using namespace imguitest;
using namespace VexelEngine;

namespace
{
    int64_t s_Ticks = 0;
    int64_t Clock() { return s_Ticks; }
    constexpr int64_t kTicksPerMillisecond = 10000;

    // A horizontal track of 112 pixels without padding and a 12-pixel thumb: one pixel per value
    // over 0 to 100.
    class SliderTest : public GUITest
    {
    protected:
        void SetUp() override
        {
            GUITest::SetUp();
            s_Ticks = 637000000000000000;  // some day in this century
            SetDateTimeClock(&Clock);
            GUIStyle* native = nullptr;
            m_Track = static_cast<GUIStyle_Instance*>(NewManagedStyle(native));
            m_Thumb = static_cast<GUIStyle_Instance*>(NewManagedStyle(native));
            native->m_FixedWidth = 12;
            m_Roots = ScriptingGCHandleNew(m_Track);
            m_Roots2 = ScriptingGCHandleNew(m_Thumb);
            AddGUIBehaviour("Slider", [this](MonoBehaviour&) {
                const int32_t id = GUIUtility_GetControlID_HintRect(nullptr, 0, 0, m_Rect, nullptr);
                m_Id = id;
                m_Value = GUI_Slider(nullptr, m_Rect, m_Value, m_Size, m_Start, m_End, m_Track, m_Thumb, true, id, nullptr);
                m_Hot = GUIUtility_get_hotControl(nullptr, nullptr);
            });
        }
        void TearDown() override
        {
            ScriptingGCHandleFree(m_Roots);
            ScriptingGCHandleFree(m_Roots2);
            SetDateTimeClock(nullptr);
            GUITest::TearDown();
        }
        void Send(int64_t type, float x, float y = 10)
        {
            GetGUIEventManager().QueueEvent(MakeEvent(type, x, y));
            GUIManager::ProcessQueuedEvents();
            GetGUIEventManager().Clear();
        }
        void RepaintAt(int64_t milliseconds)
        {
            s_Ticks += milliseconds * kTicksPerMillisecond;
            GUIManager::RepaintDisplay(0);
        }
        SliderState_Instance* State()
        {
            return static_cast<SliderState_Instance*>(GUIUtility_GetStateObject(nullptr, TypeFromHandle(&SliderState_Class), m_Id, nullptr));
        }

        Rect m_Rect{0, 0, 112, 20};
        float m_Value = 0, m_Size = 0, m_Start = 0, m_End = 100;
        int32_t m_Id = 0, m_Hot = 0;
        GUIStyle_Instance* m_Track = nullptr;
        GUIStyle_Instance* m_Thumb = nullptr;
        uint32_t m_Roots = 0, m_Roots2 = 0;
    };
}

TEST_F(SliderTest, APressOnTheTrackCentresTheThumbUnderThePointerAndDrags)
{
    Send(InputEvent::kMouseDown, 50);
    EXPECT_FLOAT_EQ(m_Value, 44);  // (50 - 6) pixels at one pixel per value
    EXPECT_EQ(m_Hot, m_Id);
    EXPECT_TRUE(State()->isDragging);
    Send(InputEvent::kMouseDrag, 60);
    EXPECT_FLOAT_EQ(m_Value, 54);
    Send(InputEvent::kMouseDrag, 500);
    EXPECT_FLOAT_EQ(m_Value, 100);  // clamped to the end
    // Moves and keys change nothing.
    Send(InputEvent::kMouseMove, 20);
    Send(InputEvent::kKeyDown, 20);
    EXPECT_FLOAT_EQ(m_Value, 100);
    Send(InputEvent::kMouseUp, 60);
    EXPECT_EQ(m_Hot, 0);
    Send(InputEvent::kMouseDrag, 10);  // no longer the hot control
    EXPECT_FLOAT_EQ(m_Value, 100);
}

TEST_F(SliderTest, APressInTheThumbsSelectionAreaDragsWithoutAJump)
{
    // A 4-pixel thumb at 50: drawn from 54 to 58, selectable from 50 to 62.
    static_cast<GUIStyle*>(m_Thumb->m_Handle)->m_FixedWidth = 4;
    m_Value = 50;
    Send(InputEvent::kMouseDown, 61);
    EXPECT_FLOAT_EQ(m_Value, 50);
    EXPECT_EQ(m_Hot, m_Id);
    EXPECT_TRUE(State()->isDragging);
    EXPECT_FLOAT_EQ(State()->dragStartValue, 50);
    Send(InputEvent::kMouseDrag, 61 + 10.8f);
    EXPECT_NEAR(m_Value, 60, 1e-3);  // 10.8 pixels at 1.08 pixels per value
}

TEST_F(SliderTest, AScrollbarTrackPressPagesTowardThePointerClamped)
{
    const struct
    {
        const char* what;
        float start, end, value, x, expected;
    } cases[] = {
        {"right of the thumb", 0, 100, 0, 80, 9},
        {"left of the thumb", 0, 100, 50, 20, 41},
        {"past the end", 0, 100, 85, 110, 90},
        {"reversed range", 100, 0, 50, 80, 41},
    };
    for (const auto& c : cases)
    {
        m_Size = 10;
        m_Start = c.start;
        m_End = c.end;
        m_Value = c.value;
        Send(InputEvent::kMouseDown, c.x);
        EXPECT_FLOAT_EQ(m_Value, c.expected) << c.what;
        EXPECT_EQ(m_Hot, m_Id) << c.what;
        EXPECT_FALSE(State()->isDragging) << c.what;
        Send(InputEvent::kMouseUp, c.x);
    }

    // Without page scrollbars the press jumps as on a plain slider: (80 - 11) - 5.
    ScopedCallDouble<InternalCalls::GUI_get_usePageScrollbars> noPaging([] { return ManagedBool(false); });
    m_Start = 0;
    m_End = 100;
    m_Value = 0;
    Send(InputEvent::kMouseDown, 80);
    EXPECT_FLOAT_EQ(m_Value, 64);
    EXPECT_TRUE(State()->isDragging);
}

TEST_F(SliderTest, AHeldPagePressStepsAtOnceThenAfter250MillisecondsThenEvery30)
{
    m_Size = 10;
    Send(InputEvent::kMouseDown, 80);
    EXPECT_FLOAT_EQ(m_Value, 9);
    const struct
    {
        int64_t advance;
        float expected;
    } repaints[] = {{100, 9}, {149, 9}, {1, 18}, {29, 18}, {1, 27}, {30, 36}};
    for (const auto& r : repaints)
    {
        RepaintAt(r.advance);
        EXPECT_FLOAT_EQ(m_Value, r.expected) << "after " << r.advance << " ms more";
    }
    // The steps stop once the thumb (value to value + 22 pixels) reaches the pointer.
    for (int i = 0; i < 3; ++i)
        RepaintAt(30);
    EXPECT_FLOAT_EQ(m_Value, 63);
    EXPECT_EQ(m_Hot, m_Id);
    RepaintAt(30);
    EXPECT_FLOAT_EQ(m_Value, 63);
    EXPECT_EQ(m_Hot, 0);
}

TEST_F(SliderTest, InertAndEmptySlidersIgnorePresses)
{
    m_Start = m_End = 5;
    m_Value = 5;
    Send(InputEvent::kMouseDown, 50);
    EXPECT_FLOAT_EQ(m_Value, 5);
    EXPECT_EQ(m_Hot, 0);

    m_Start = 0;
    m_End = 100;
    GUIStyle_Instance* thumb = m_Thumb;
    m_Thumb = nullptr;
    Send(InputEvent::kMouseDown, 50);
    EXPECT_FLOAT_EQ(m_Value, 5);
    EXPECT_EQ(m_Hot, 0);
    m_Thumb = thumb;

    // A track no longer than its thumb still answers a value within the range.
    m_Rect.width = 12;
    Send(InputEvent::kMouseDown, 3);
    EXPECT_GE(m_Value, 0);
    EXPECT_LE(m_Value, 100);
    Send(InputEvent::kMouseDrag, 9);
    EXPECT_GE(m_Value, 0);
    EXPECT_LE(m_Value, 100);
}

TEST(SliderHandlerClamp, AReversedRangeWithAThumbKeepsValuesFromZeroToEight)
{
    SliderHandler handler{};
    SliderHandler_ctor(&handler, Rect{0, 0, 100, 20}, 0, 2, 10, 0, nullptr, nullptr, true, 1, nullptr);
    const struct
    {
        float in, out;
    } cases[] = {{-5, 0}, {0, 0}, {5, 5}, {8, 8}, {9, 8}, {10, 8}, {NAN, 0}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(SliderHandler_Clamp(&handler, c.in), c.out) << c.in;
}
