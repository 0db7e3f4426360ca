// VexelEngine.GUIStyle as scripts and the controls use it: the rounded line height, the outer size
// of a content, the state and offset views (made once, over the native indices, assigned by
// copy), the copy, the font, the refreshed views after deserialization, the drawing refusals, and
// the cursor blink and the text-selection arguments inside a GUI call.
#include <gtest/gtest.h>
#include "Runtime/IMGUI/GUIStyleScriptBindings.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Text/Font.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUISkin.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "tests/IMGUI/IMGUIBindingsTestSupport.h"

using namespace imguitest;
using namespace VexelEngine;

namespace
{
    float s_LineHeight = 0.0f;
    float s_Now = 0.0f;
    float s_LastInput = 0.0f;
    std::vector<ColorRGBA> s_CursorColors;
    std::vector<Internal_DrawWithTextSelectionArguments> s_Selections;

    class GUIStyleScriptTest : public GUITest
    {
    protected:
        void TearDown() override
        {
            for (InstanceID id : m_Skins)
                if (Object* skin = ::IDToPointer(id))
                    DestroyObjectHighLevel(skin);
            GUITest::TearDown();
        }
        GUISkin_Instance* NewSkin()
        {
            auto* skin = static_cast<GUISkin_Instance*>(ScriptableObject_CreateInstanceFromType(nullptr, TypeFromHandle(&GUISkin_Class), nullptr));
            m_Skins.push_back(skin->m_ObjectInstanceID);
            return skin;
        }
        static GUIStyle& Native(GUIStyle_Instance* style) { return *static_cast<GUIStyle*>(style->m_Handle); }

        std::vector<InstanceID> m_Skins;
    };
}

TEST_F(GUIStyleScriptTest, TheLineHeightIsRoundedToTheNearestWholeNumberWithHalvesToTheEvenOne)
{
    ScopedCallDouble<InternalCalls::GUIStyle_Internal_GetLineHeight> lineHeight([](void*) { return s_LineHeight; });
    GUIStyle_Instance* style = NewGUIStyle();
    const struct
    {
        float native, rounded;
    } cases[] = {{12.5f, 12.0f}, {13.5f, 14.0f}, {12.4f, 12.0f}, {12.6f, 13.0f}, {-2.5f, -2.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        s_LineHeight = c.native;
        EXPECT_EQ(GUIStyle_get_lineHeight(style, nullptr), c.rounded) << c.native;
    }
}

TEST_F(GUIStyleScriptTest, TheOuterSizeIsTheFixedSizeOrTheCeilingOfContentAndPadding)
{
    const struct
    {
        float fixedWidth, fixedHeight;
        RectOffset padding;
        Vector2 content, outer;
    } cases[] = {
        {0.0f, 0.0f, RectOffset{3, 4, 0, 0}, {10.2f, 5.0f}, {18.0f, 5.0f}},
        {0.0f, 0.0f, RectOffset{2, 2, 1, 1}, {10.0f, 5.0f}, {14.0f, 7.0f}},
        {25.0f, 0.0f, RectOffset{3, 4, 2, 2}, {10.2f, 5.5f}, {25.0f, 10.0f}},
        {0.0f, 30.0f, RectOffset{-1, 0, 0, 0}, {10.5f, 5.0f}, {10.0f, 30.0f}},
    };
    for (const auto& c : cases)
    {
        GUIStyle_Instance* style = NewGUIStyle();
        Native(style).m_FixedWidth = c.fixedWidth;
        Native(style).m_FixedHeight = c.fixedHeight;
        Native(style).m_Padding = c.padding;
        const Vector2 outer = GUIStyle_CalcOuterSize(style, c.content, nullptr);
        EXPECT_EQ(outer.x, c.outer.x) << c.content.x;
        EXPECT_EQ(outer.y, c.outer.y) << c.content.y;
    }
}

TEST_F(GUIStyleScriptTest, ViewsAreMadeOnceOverTheNativeIndicesAndAssigningAStateCopiesIt)
{
    GUIStyle_Instance* style = NewGUIStyle();
    GUIStyle& native = Native(style);
    for (int32_t state = 0; state < kStyleStateCount; ++state)
    {
        GUIStyleState_Instance* view = GUIStyle_GetState(style, state);
        EXPECT_EQ(view, GUIStyle_GetState(style, state));
        EXPECT_EQ(view->m_Handle, &native.m_States[state]);
        EXPECT_EQ(view->m_SourceStyle, style);
    }
    // The managed fields keep padding before margin; the views use the native order.
    const struct
    {
        int32_t index;
        RectOffset_Instance* GUIStyle_Instance::*field;
        const RectOffset* native;
    } offsets[] = {{kStyleBorder, &GUIStyle_Instance::m_Border, &native.m_Border},
                   {kStyleMargin, &GUIStyle_Instance::m_Margin, &native.m_Margin},
                   {kStylePadding, &GUIStyle_Instance::m_Padding, &native.m_Padding},
                   {kStyleOverflow, &GUIStyle_Instance::m_Overflow, &native.m_Overflow}};
    for (const auto& o : offsets)
    {
        RectOffset_Instance* view = GUIStyle_GetOffset(style, o.index);
        EXPECT_EQ(view, style->*o.field) << o.index;
        EXPECT_EQ(view->m_Ptr, o.native) << o.index;
        EXPECT_EQ(view, GUIStyle_GetOffset(style, o.index)) << o.index;
    }

    GUIStyle_Instance* source = NewGUIStyle();
    Native(source).m_States[GUIStyle::kNormal].textColor = ColorRGBA(0.0f, 1.0f, 0.0f, 1.0f);
    Native(source).m_States[GUIStyle::kNormal].background = 4242;
    GUIStyleState_Instance* ownView = GUIStyle_get_normal(style, nullptr);
    GUIStyle_SetState(style, kStyleNormal, GUIStyle_get_normal(source, nullptr));
    EXPECT_EQ(native.m_States[GUIStyle::kNormal].textColor, ColorRGBA(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(native.m_States[GUIStyle::kNormal].background, 4242);
    EXPECT_EQ(GUIStyle_get_normal(style, nullptr), ownView);  // the style keeps its own view
    Native(source).m_States[GUIStyle::kNormal].textColor = ColorRGBA(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(native.m_States[GUIStyle::kNormal].textColor, ColorRGBA(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(Raises([&] { GUIStyle_SetState(style, kStyleHover, nullptr); }, ::NullReferenceException_Class, ""));

    GUIStyle_set_name(source, ScriptingStringNew("Source"), nullptr);
    auto* copy = static_cast<GUIStyle_Instance*>(NewManagedObject(&GUIStyle_Class));
    GUIStyle_ctor_Copy(copy, source, nullptr);
    EXPECT_NE(copy->m_Handle, source->m_Handle);
    EXPECT_EQ(Utf8(GUIStyle_get_name(copy, nullptr)), "Source");
    EXPECT_EQ(Utf8(GUIStyle_ToString(copy, nullptr)), "GUIStyle 'Source'");
    EXPECT_EQ(Native(copy).m_States[GUIStyle::kNormal].background, 4242);
}

TEST_F(GUIStyleScriptTest, TheFontIsCachedWhenSetAndTheViewsAreMadeAnewAfterDeserialization)
{
    Font* font = static_cast<Font*>(Object::Produce(kClassID_Font, 0, kMemBaseObject, kRegisterLocking));
    ASSERT_NE(font, nullptr);
    font->SetDefaultValues();
    GUIStyle_Instance* style = NewGUIStyle();
    ManagedObjectHeader* wrapper = GetManagedWrapper(font);
    GUIStyle_set_font(style, wrapper, nullptr);
    EXPECT_EQ(style->m_CachedFont, wrapper);
    EXPECT_EQ(GUIStyle_get_font(style, nullptr), wrapper);
    EXPECT_EQ(Native(style).m_Font, font->GetInstanceID());

    GUIStyleState_Instance* before = GUIStyle_get_normal(style, nullptr);
    RectOffset_Instance* padding = GUIStyle_get_padding(style, nullptr);
    style->m_CachedFont = nullptr;
    GUIStyle_InternalOnAfterDeserialize(style, nullptr);
    EXPECT_EQ(style->m_CachedFont, wrapper);  // read from the native style, loaded already
    for (int32_t state = 0; state < kStyleStateCount; ++state)
        ASSERT_NE(style->m_States[state], nullptr);
    EXPECT_NE(GUIStyle_get_normal(style, nullptr), before);
    EXPECT_EQ(GUIStyle_get_normal(style, nullptr)->m_Handle, &Native(style).m_States[GUIStyle::kNormal]);
    EXPECT_EQ(GUIStyle_get_padding(style, nullptr), padding);  // offsets stay
    Object::DeleteObject(font);
}

TEST_F(GUIStyleScriptTest, DrawingWithAControlIdAndNoContentLogsAndDrawsNothing)
{
    GUIStyle_Instance* style = NewGUIStyle();
    Log().clear();
    // Outside a GUI call: drawing anything would raise, so nothing is drawn.
    EXPECT_EQ(RaisedBy([&] { GUIStyle_Draw_ControlID(style, Rect{0, 0, 10, 10}, nullptr, 3, nullptr); }), nullptr);
    EXPECT_EQ(CountLogged("GUIStyle.Draw was given a null GUIContent"), 1);
    EXPECT_EQ(GUIStyle_get_none(nullptr, nullptr), GUIStyle_get_none(nullptr, nullptr));
    EXPECT_NE(GUIStyle_get_none(nullptr, nullptr)->m_Handle, nullptr);
}

TEST_F(GUIStyleScriptTest, TheCursorShowsInTheFirstHalfOfEachBlinkPeriodAndOnlyInARepaint)
{
    ScopedCallDouble<InternalCalls::Time_get_realtimeSinceStartup> now([] { return s_Now; });
    ScopedCallDouble<InternalCalls::GUIStyle_Internal_GetCursorFlashOffset> lastInput([] { return s_LastInput; });
    ScopedCallDouble<InternalCalls::GUIStyle_INTERNAL_CALL_Internal_DrawCursor> drawCursor(
        [](void*, VexelEngine::Rect*, ManagedObjectHeader*, int32_t, VexelEngine::Color* color) {
            s_CursorColors.push_back(*reinterpret_cast<ColorRGBA*>(color));
        });
    GUISkin_Instance* skin = NewSkin();
    skin->m_Settings->m_CursorColor = Color{0.2f, 0.4f, 0.6f, 1.0f};
    const ColorRGBA shown(0.2f, 0.4f, 0.6f, 1.0f), hidden(0.0f, 0.0f, 0.0f, 0.0f);
    const struct
    {
        float speed, elapsed;
        bool visible;
    } cases[] = {
        {2.0f, 0.4f, true}, {2.0f, 1.2f, false}, {2.0f, 2.3f, true},  // a period of 2 seconds from the last input
        {0.0f, 1.2f, true},                                           // never blinks
        {-1.0f, 1.5f, false}, {-1.0f, 0.9f, true},                    // the platform's period, 2 seconds
    };
    GUIStyle_Instance* style = NewGUIStyle();
    GUIContent_Instance* content = static_cast<GUIContent_Instance*>(NewContent("text"));
    std::vector<int32_t> types;
    std::vector<std::vector<ColorRGBA>> colors;
    AddGUIBehaviour("Cursor", [&](MonoBehaviour&) {
        GUISkin_MakeCurrent(skin, nullptr);
        types.push_back(Event_get_type(Event_get_current(nullptr, nullptr), nullptr));
        s_CursorColors.clear();
        for (const auto& c : cases)
        {
            skin->m_Settings->m_CursorFlashSpeed = c.speed;
            s_LastInput = 100.0f;
            s_Now = 100.0f + c.elapsed;
            GUIStyle_DrawCursor(style, Rect{0, 0, 50, 20}, content, 9, 2, nullptr);
        }
        colors.push_back(s_CursorColors);
    });
    GUIManager::RepaintDisplay(0);
    ASSERT_EQ(types, (std::vector<int32_t>{kEventLayout, kEventRepaint}));
    EXPECT_TRUE(colors[0].empty());  // the layout pass draws nothing
    ASSERT_EQ(colors[1].size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(colors[1][i], cases[i].visible ? shown : hidden) << "case " << i;
}

TEST_F(GUIStyleScriptTest, TheTextSelectionArgumentsComeFromTheEventTheControlStateAndTheSkin)
{
    ScopedCallDouble<InternalCalls::GUIStyle_Internal_DrawWithTextSelection> draw(
        [](ManagedObjectHeader*, Internal_DrawWithTextSelectionArguments* arguments) { s_Selections.push_back(*arguments); });
    GUISkin_Instance* skin = NewSkin();
    skin->m_Settings->m_CursorFlashSpeed = 0.0f;  // the cursor colour in every frame
    skin->m_Settings->m_SelectionColor = Color{0.1f, 0.2f, 0.3f, 0.4f};
    GUIStyle_Instance* style = NewGUIStyle();
    GUIContent_Instance* content = static_cast<GUIContent_Instance*>(NewContent("selected"));
    Vector2 mouse{};
    AddGUIBehaviour("Selection", [&](MonoBehaviour&) {
        Event_Instance* current = Event_get_current(nullptr, nullptr);
        if (Event_get_type(current, nullptr) != kEventRepaint)
            return;
        GUISkin_MakeCurrent(skin, nullptr);
        mouse = Event_get_mousePosition(current, nullptr);
        GUIUtility_set_hotControl(nullptr, 7, nullptr);
        GUIUtility_set_keyboardControl(nullptr, 7, nullptr);
        s_Selections.clear();
        // The rect's left and top edges hold the point, its right and bottom ones do not.
        GUIStyle_DrawWithTextSelection(style, Rect{mouse.x, mouse.y, 5, 5}, content, 7, 1, 4, true, nullptr);
        GUIStyle_DrawWithTextSelection_Selection(style, Rect{mouse.x - 5, mouse.y - 5, 5, 5}, content, 8, 2, 0, nullptr);
        GUIStyle_set_showKeyboardFocus(nullptr, false, nullptr);
        GUIStyle_DrawWithTextSelection_Selection(style, Rect{mouse.x - 1, mouse.y - 1, 5, 5}, content, 7, 0, 0, nullptr);
        GUIStyle_set_showKeyboardFocus(nullptr, true, nullptr);
        GUIUtility_set_hotControl(nullptr, 0, nullptr);
        GUIUtility_set_keyboardControl(nullptr, 0, nullptr);
    });
    GUIManager::RepaintDisplay(0);
    ASSERT_EQ(s_Selections.size(), 3u);
    const struct
    {
        int32_t firstPos, lastPos, isHover, isActive, hasKeyboardFocus, composition;
    } expected[] = {{1, 4, 1, 1, 1, 1}, {2, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 0, 0}};
    for (size_t i = 0; i < 3; ++i)
    {
        const Internal_DrawWithTextSelectionArguments& a = s_Selections[i];
        EXPECT_EQ(a.target, style->m_Handle) << i;
        EXPECT_EQ(a.firstPos, expected[i].firstPos) << i;
        EXPECT_EQ(a.lastPos, expected[i].lastPos) << i;
        EXPECT_EQ(a.isHover, expected[i].isHover) << i;
        EXPECT_EQ(a.isActive, expected[i].isActive) << i;
        EXPECT_EQ(a.on, 0) << i;
        EXPECT_EQ(a.hasKeyboardFocus, expected[i].hasKeyboardFocus) << i;
        EXPECT_EQ(a.drawSelectionAsComposition, expected[i].composition) << i;
        EXPECT_EQ(a.cursorColor.r, 1.0f) << i;  // the settings' white cursor
        EXPECT_EQ(a.selectionColor.b, 0.3f) << i;
        EXPECT_EQ(a.selectionColor.a, 0.4f) << i;
    }
}
