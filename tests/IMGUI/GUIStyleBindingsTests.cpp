// VexelEngine.GUIStyle's and GUIStyleState's internal calls, reached by their registered names on
// managed objects: the native style's life cycle and copy, its fields, the state and rect-offset
// slots by index (out of range refused), fonts, drawing and measuring through the raw pointer,
// and the "GetRef" null checks.
#include <gtest/gtest.h>
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/IMGUI/GUIClipState.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/GUIStyleScriptBindings.h"
#include "Runtime/Text/Font.h"
#include "tests/IMGUI/IMGUIBindingsTestSupport.h"

using namespace imguitest;
using namespace VexelEngine::InternalCalls;

namespace
{
    class GUIStyleBindingsTest : public GUITest
    {
    protected:
        void TearDown() override
        {
            for (Object* object : m_Owned)
                Object::DeleteObject(object);
            SetGUIDefaultFont(nullptr);
            GUITest::TearDown();
        }
        static ManagedObjectHeader* NewStyle()
        {
            ManagedObjectHeader* style = NewNativeRecordObject();
            ByName<GUIStyle_Init>()(style);
            return style;
        }
        static GUIStyle& Native(ManagedObjectHeader* style) { return *static_cast<GUIStyle*>(static_cast<ScriptingNativeRecordWrapper*>(style)->nativeRecord); }
        static void* Field(ManagedObjectHeader* object) { return static_cast<ScriptingNativeRecordWrapper*>(object)->nativeRecord; }
        template<class T>
        T* Make(int classID)
        {
            T* object = static_cast<T*>(Object::Produce(classID, 0, kMemBaseObject, kRegisterLocking));
            object->SetDefaultValues();
            m_Owned.push_back(object);
            return object;
        }
        Texture2D* Image(int32_t width, int32_t height)
        {
            Texture2D* texture = Make<Texture2D>(Texture2D::kClassID);
            EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1));
            return texture;
        }
        std::vector<Object*> m_Owned;
    };
}

TEST_F(GUIStyleBindingsTest, ANewStyleHasTheDefaultsAndItsFieldsAreReadAndWritten)
{
    ManagedObjectHeader* style = NewStyle();
    GUIStyle& native = Native(style);
    EXPECT_EQ(Utf8(ByName<GUIStyle_get_name>()(style)), "");
    EXPECT_EQ(ByName<GUIStyle_get_stretchWidth>()(style), 1);
    EXPECT_EQ(ByName<GUIStyle_get_stretchHeight>()(style), 0);
    EXPECT_EQ(ByName<GUIStyle_get_richText>()(style), 1);
    EXPECT_EQ(native.m_States[GUIStyle::kOnFocused].textColor, ColorRGBA(0, 0, 0, 1));

    ByName<GUIStyle_set_name>()(style, ScriptingStringNew("Bücher ✓"));
    EXPECT_EQ(Utf8(ByName<GUIStyle_get_name>()(style)), "Bücher ✓");
    EXPECT_EQ(std::string(native.m_Name.c_str()), "Bücher ✓");

    const struct
    {
        const char* what;
        void (*set)(ManagedObjectHeader*, int32_t);
        int32_t (*get)(ManagedObjectHeader*);
        const int32_t* field;
        int32_t value;
    } ints[] = {
        {"imagePosition", ByName<GUIStyle_set_imagePosition>(), ByName<GUIStyle_get_imagePosition>(), &native.m_ImagePosition, 2},
        {"alignment", ByName<GUIStyle_set_alignment>(), ByName<GUIStyle_get_alignment>(), &native.m_Alignment, 4},
        {"clipping", ByName<GUIStyle_set_clipping>(), ByName<GUIStyle_get_clipping>(), &native.m_Clipping, 1},
        {"fontSize", ByName<GUIStyle_set_fontSize>(), ByName<GUIStyle_get_fontSize>(), &native.m_FontSize, 24},
        {"fontStyle", ByName<GUIStyle_set_fontStyle>(), ByName<GUIStyle_get_fontStyle>(), &native.m_FontStyle, 3},
    };
    for (const auto& c : ints)
    {
        c.set(style, c.value);
        EXPECT_EQ(*c.field, c.value) << c.what;
        EXPECT_EQ(c.get(style), c.value) << c.what;
    }
    const struct
    {
        const char* what;
        void (*set)(ManagedObjectHeader*, ManagedBool);
        ManagedBool (*get)(ManagedObjectHeader*);
        const bool* field;
    } bools[] = {
        {"wordWrap", ByName<GUIStyle_set_wordWrap>(), ByName<GUIStyle_get_wordWrap>(), &native.m_WordWrap},
        {"stretchWidth", ByName<GUIStyle_set_stretchWidth>(), ByName<GUIStyle_get_stretchWidth>(), &native.m_StretchWidth},
        {"stretchHeight", ByName<GUIStyle_set_stretchHeight>(), ByName<GUIStyle_get_stretchHeight>(), &native.m_StretchHeight},
        {"richText", ByName<GUIStyle_set_richText>(), ByName<GUIStyle_get_richText>(), &native.m_RichText},
    };
    for (const auto& c : bools)
    {
        const bool before = *c.field;
        c.set(style, before ? 0 : 2);  // a managed true may be any nonzero byte
        EXPECT_EQ(*c.field, !before) << c.what;
        EXPECT_EQ(c.get(style), before ? 0 : 1) << c.what;
    }
    ByName<GUIStyle_set_fixedWidth>()(style, 100.5f);
    ByName<GUIStyle_set_fixedHeight>()(style, 20.25f);
    EXPECT_EQ(ByName<GUIStyle_get_fixedWidth>()(style), 100.5f);
    EXPECT_EQ(native.m_FixedHeight, 20.25f);

    Vector2f offset(3, -4), clip(-7, 8), read;
    ByName<GUIStyle_INTERNAL_set_contentOffset>()(style, AsVector2(offset));
    ByName<GUIStyle_INTERNAL_set_Internal_clipOffset>()(style, AsVector2(clip));
    EXPECT_EQ(native.m_ContentOffset, offset);
    EXPECT_EQ(native.m_ClipOffset, clip);
    ByName<GUIStyle_INTERNAL_get_contentOffset>()(style, AsVector2(read));
    EXPECT_EQ(read, offset);
    ByName<GUIStyle_INTERNAL_get_Internal_clipOffset>()(style, AsVector2(read));
    EXPECT_EQ(read, clip);

    ByName<GUIStyle_Cleanup>()(style);
    EXPECT_EQ(Field(style), nullptr);
    ByName<GUIStyle_Cleanup>()(style);  // nothing left to free
}

TEST_F(GUIStyleBindingsTest, ACopyTakesEveryFieldAndStaysApart)
{
    ManagedObjectHeader* source = NewStyle();
    GUIStyle& original = Native(source);
    original.m_Name = "Box";
    original.m_States[GUIStyle::kHover].textColor = ColorRGBA(1, 0, 0, 1);
    original.m_States[GUIStyle::kActive].background = 1234;
    original.m_Padding.left = 6;
    original.m_Overflow.bottom = 2;
    original.m_Font = 99;
    original.m_Alignment = 8;
    original.m_WordWrap = true;
    original.m_ClipOffset = Vector2f(1, 2);
    original.m_FixedWidth = 30;
    original.m_StretchHeight = true;

    ManagedObjectHeader* copy = NewNativeRecordObject();
    ByName<GUIStyle_InitCopy>()(copy, source);
    GUIStyle& copied = Native(copy);
    ASSERT_NE(&copied, &original);
    EXPECT_EQ(std::string(copied.m_Name.c_str()), "Box");
    EXPECT_EQ(copied.m_States[GUIStyle::kHover].textColor, ColorRGBA(1, 0, 0, 1));
    EXPECT_EQ(copied.m_States[GUIStyle::kActive].background, 1234);
    EXPECT_EQ(copied.m_Padding.left, 6);
    EXPECT_EQ(copied.m_Overflow.bottom, 2);
    EXPECT_EQ(copied.m_Font, 99);
    EXPECT_EQ(copied.m_Alignment, 8);
    EXPECT_TRUE(copied.m_WordWrap);
    EXPECT_EQ(copied.m_ClipOffset, Vector2f(1, 2));
    EXPECT_EQ(copied.m_FixedWidth, 30.0f);
    EXPECT_TRUE(copied.m_StretchHeight);

    ByName<GUIStyle_set_name>()(copy, ScriptingStringNew("Copy"));
    EXPECT_EQ(std::string(original.m_Name.c_str()), "Box");
    ByName<GUIStyle_Cleanup>()(copy);
    EXPECT_EQ(std::string(original.m_Name.c_str()), "Box");

    // A null style to copy, or one already cleaned up, is refused before anything is made.
    ManagedObjectHeader* target = NewNativeRecordObject();
    EXPECT_TRUE(RaisesGetRef([&] { ByName<GUIStyle_InitCopy>()(target, nullptr); }));
    EXPECT_TRUE(RaisesGetRef([&] { ByName<GUIStyle_InitCopy>()(target, copy); }));
    EXPECT_EQ(Field(target), nullptr);
    ByName<GUIStyle_Cleanup>()(source);
}

TEST_F(GUIStyleBindingsTest, StatesAndRectOffsetsAreReachedByIndexAndOtherIndicesAreRefused)
{
    ManagedObjectHeader* style = NewStyle();
    GUIStyle& native = Native(style);
    for (int32_t i = 0; i < GUIStyle::kStateCount; ++i)
        EXPECT_EQ(ByName<GUIStyle_GetStyleStatePtr>()(style, i), &native.m_States[i]) << i;
    const RectOffset* offsets[] = {&native.m_Border, &native.m_Margin, &native.m_Padding, &native.m_Overflow};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(ByName<GUIStyle_GetRectOffsetPtr>()(style, i), offsets[i]) << i;

    // A managed state of its own, assigned into the on-hover slot.
    ManagedObjectHeader* state = NewNativeRecordObject();
    ByName<GUIStyleState_Init>()(state);
    GUIStyleState& own = *static_cast<GUIStyleState*>(Field(state));
    EXPECT_EQ(own.background, 0);
    EXPECT_EQ(own.textColor, ColorRGBA(0, 0, 0, 1));
    ColorRGBA green(0, 1, 0, 0.5f);
    ByName<GUIStyleState_INTERNAL_set_textColor>()(state, AsColor(green));
    own.background = 55;
    ByName<GUIStyle_AssignStyleState>()(style, GUIStyle::kOnHover, &own);
    EXPECT_EQ(native.m_States[GUIStyle::kOnHover].textColor, green);
    EXPECT_EQ(native.m_States[GUIStyle::kOnHover].background, 55);
    RectOffset margin;
    margin.left = 1, margin.right = 2, margin.top = 3, margin.bottom = 4;
    ByName<GUIStyle_AssignRectOffset>()(style, 1, &margin);
    EXPECT_EQ(native.m_Margin.right, 2);
    EXPECT_EQ(native.m_Margin.bottom, 4);
    ByName<GUIStyleState_Cleanup>()(state);
    EXPECT_EQ(Field(state), nullptr);

    const GUIStyle before = native;
    for (int32_t index : {-1, 8, 1 << 30})
    {
        EXPECT_TRUE(Raises([&] { ByName<GUIStyle_GetStyleStatePtr>()(style, index); }, IndexOutOfRangeException_Class, "Style state index"))
            << index;
        EXPECT_TRUE(Raises([&] { ByName<GUIStyle_AssignStyleState>()(style, index, &margin); }, IndexOutOfRangeException_Class,
                           "outside 0 to 7"))
            << index;
    }
    for (int32_t index : {-1, 4})
    {
        EXPECT_TRUE(Raises([&] { ByName<GUIStyle_GetRectOffsetPtr>()(style, index); }, IndexOutOfRangeException_Class, "outside 0 to 3"))
            << index;
        EXPECT_TRUE(Raises([&] { ByName<GUIStyle_AssignRectOffset>()(style, index, &margin); }, IndexOutOfRangeException_Class,
                           "Rect offset index"))
            << index;
    }
    // A null source is no state or offset to copy.
    EXPECT_TRUE(RaisesGetRef([&] { ByName<GUIStyle_AssignStyleState>()(style, 0, nullptr); }));
    EXPECT_TRUE(RaisesGetRef([&] { ByName<GUIStyle_AssignRectOffset>()(style, 0, nullptr); }));
    EXPECT_EQ(native.m_Margin.left, before.m_Margin.left);
    EXPECT_EQ(native.m_States[0].textColor, before.m_States[0].textColor);
    ByName<GUIStyle_Cleanup>()(style);
}

TEST_F(GUIStyleBindingsTest, FontsAndBackgroundsAreHandedOverAsWrappers)
{
    Font* font = Make<Font>(Font::kClassID);
    ScriptingObject fontWrapper = GetManagedWrapper(font);
    ASSERT_NE(fontWrapper, nullptr);
    ManagedObjectHeader* style = NewStyle();
    ByName<GUIStyle_SetFontInternal>()(style, fontWrapper);
    EXPECT_EQ(Native(style).m_Font, font->GetInstanceID());
    EXPECT_EQ(ByName<GUIStyle_GetFontInternal>()(style), fontWrapper);
    EXPECT_EQ(ByName<GUIStyle_GetFontInternalDuringLoadingThread>()(style), fontWrapper);
    ByName<GUIStyle_SetFontInternal>()(style, nullptr);
    EXPECT_EQ(Native(style).m_Font, 0);
    EXPECT_EQ(ByName<GUIStyle_GetFontInternal>()(style), nullptr);
    EXPECT_EQ(ByName<GUIStyle_GetFontInternalDuringLoadingThread>()(style), nullptr);

    // The GUI default font serves every style without a font of its own; null clears it.
    ByName<GUIStyle_SetDefaultFont>()(fontWrapper);
    EXPECT_EQ(Native(style).GetCurrentFont(), font);
    ByName<GUIStyle_SetDefaultFont>()(nullptr);
    EXPECT_NE(Native(style).GetCurrentFont(), font);

    Texture2D* background = Image(4, 4);
    ManagedObjectHeader* state = NewNativeRecordObject();
    ByName<GUIStyleState_Init>()(state);
    EXPECT_EQ(ByName<GUIStyleState_GetBackgroundInternal>()(state), nullptr);
    static_cast<GUIStyleState*>(Field(state))->background = background->GetInstanceID();
    EXPECT_EQ(ByName<GUIStyleState_GetBackgroundInternal>()(state), GetManagedWrapper(background));
    EXPECT_EQ(ByName<GUIStyleState_GetBackgroundInternalFromDeserialization>()(state), GetManagedWrapper(background));
    // An id nothing in memory carries: no object, and nothing is loaded.
    static_cast<GUIStyleState*>(Field(state))->background = 2000000002;
    EXPECT_EQ(ByName<GUIStyleState_GetBackgroundInternalFromDeserialization>()(state), nullptr);
    ByName<GUIStyleState_Cleanup>()(state);
    ByName<GUIStyle_Cleanup>()(style);
}

TEST_F(GUIStyleBindingsTest, MeasuringThroughTheRawPointerUsesThePaddingAndTheLimits)
{
    GUIStyle style;
    style.m_Padding.left = 2, style.m_Padding.right = 3, style.m_Padding.top = 4, style.m_Padding.bottom = 5;
    ManagedObjectHeader* content = NewContent(nullptr, Image(40, 20));
    Vector2f size;
    ByName<GUIStyle_Internal_CalcSize>()(&style, content, AsVector2(size));
    EXPECT_EQ(size, Vector2f(45, 29));
    // Only 10 high: the image shrinks to 20 x 10.
    Vector2f limits(0, 10);
    ByName<GUIStyle_INTERNAL_CALL_Internal_CalcSizeWithConstraints>()(&style, content, AsVector2(limits), AsVector2(size));
    EXPECT_EQ(size, Vector2f(25, 19));
    EXPECT_EQ(ByName<GUIStyle_Internal_CalcHeight>()(&style, content, 100), 29.0f);
    float minWidth = 0, maxWidth = 0;
    style.m_FixedWidth = 70;
    ByName<GUIStyle_Internal_CalcMinMaxWidth>()(&style, content, &minWidth, &maxWidth);
    EXPECT_EQ(minWidth, 70.0f);
    EXPECT_EQ(maxWidth, 70.0f);
    style.m_FixedHeight = 15;
    ByName<GUIStyle_Internal_CalcSize>()(&style, content, AsVector2(size));
    EXPECT_EQ(size, Vector2f(70, 15));
    // No text module in these tests: no text fits, and a null string is an empty one.
    EXPECT_EQ(ByName<GUIStyle_Internal_GetNumCharactersThatFitWithinWidth>()(&style, nullptr, 100), 0);
    EXPECT_EQ(ByName<GUIStyle_Internal_GetLineHeight>()(&style), style.GetLineHeight());
}

TEST_F(GUIStyleBindingsTest, DrawingCallsReachTheStyleOnTheCurrentState)
{
    GUIStyle style;
    GUIState& state = *GetGUIState(0);
    state.m_ClipState.Begin(state, state.GetEvent());
    const Rectf visible = state.m_ClipState.GetVisibleRect();

    // Internal_Draw takes the style and rect from its argument record: a rect in view draws (the
    // background pass sets the clip-texture rect to the visible rect), one far below is culled.
    SetGUIClipTextureMatrix(Rectf(1, 2, 3, 4));
    GUIStyleDrawArguments below = {&style, Rectf(0, 100000, 10, 10), 0, 0, 0, 0};
    ByName<GUIStyle_Internal_Draw>()(NewContent("x"), reinterpret_cast<VexelEngine::Internal_DrawArguments*>(&below));
    EXPECT_EQ(GetGUIClipTextureRect(), Rectf(1, 2, 3, 4));
    GUIStyleDrawArguments inView = {&style, Rectf(0, 0, 10, 10), 1, 0, 0, 0};
    ByName<GUIStyle_Internal_Draw>()(NewContent("x"), reinterpret_cast<VexelEngine::Internal_DrawArguments*>(&inView));
    EXPECT_EQ(GetGUIClipTextureRect(), visible);
    GUIStyleDrawArguments none = {nullptr, Rectf(0, 0, 10, 10), 0, 0, 0, 0};
    EXPECT_TRUE(RaisesGetRef([&] { ByName<GUIStyle_Internal_Draw>()(nullptr, reinterpret_cast<VexelEngine::Internal_DrawArguments*>(&none)); }));

    // Drawing with a control id under the pointer marks the mouse as used, whichever content
    // temporary it converts into.
    const auto drawCalls = {ByName<GUIStyle_INTERNAL_CALL_Internal_Draw2>(), ByName<GUIStyle_INTERNAL_CALL_Internal_DrawPrefixLabel>()};
    for (auto draw : drawCalls)
    {
        state.m_MouseUsed = 0;
        state.GetEvent().mousePosition = Vector2f(5, 5);
        state.m_ClipState.Begin(state, state.GetEvent());
        Rectf away(50, 50, 10, 10), under(0, 0, 10, 10);
        draw(&style, AsRect(away), NewContent("x"), 3, 0);
        EXPECT_EQ(state.m_MouseUsed, 0);
        draw(&style, AsRect(under), NewContent("x"), 3, 1);
        EXPECT_EQ(state.m_MouseUsed, 1);
        EXPECT_TRUE(RaisesGetRef([&] { draw(nullptr, AsRect(under), NewContent("x"), 3, 0); }));
    }

    // The cursor's flash phase is the current display's last input time.
    GetGUIManager()->RecordInputTime(MakeEvent(InputEvent::kMouseDown, 0, 0));
    EXPECT_EQ(ByName<GUIStyle_Internal_GetCursorFlashOffset>()(), GetGUIManager()->GetLastInputTime(0));
}

TEST_F(GUIStyleBindingsTest, ANullStyleOrRecordRaisesGetRef)
{
    const std::vector<RecordCall> styleCalls = {
        {"get_name", [](ManagedObjectHeader* s) { ByName<GUIStyle_get_name>()(s); }},
        {"set_name", [](ManagedObjectHeader* s) { ByName<GUIStyle_set_name>()(s, nullptr); }},
        {"GetStyleStatePtr", [](ManagedObjectHeader* s) { ByName<GUIStyle_GetStyleStatePtr>()(s, 0); }},
        {"GetRectOffsetPtr", [](ManagedObjectHeader* s) { ByName<GUIStyle_GetRectOffsetPtr>()(s, 0); }},
        {"get_alignment", [](ManagedObjectHeader* s) { ByName<GUIStyle_get_alignment>()(s); }},
        {"set_wordWrap", [](ManagedObjectHeader* s) { ByName<GUIStyle_set_wordWrap>()(s, 1); }},
        {"get_fixedHeight", [](ManagedObjectHeader* s) { ByName<GUIStyle_get_fixedHeight>()(s); }},
        {"set_fontSize", [](ManagedObjectHeader* s) { ByName<GUIStyle_set_fontSize>()(s, 1); }},
        {"INTERNAL_get_contentOffset", [](ManagedObjectHeader* s) { Vector2f v; ByName<GUIStyle_INTERNAL_get_contentOffset>()(s, AsVector2(v)); }},
        {"INTERNAL_set_Internal_clipOffset", [](ManagedObjectHeader* s) { Vector2f v; ByName<GUIStyle_INTERNAL_set_Internal_clipOffset>()(s, AsVector2(v)); }},
        {"SetFontInternal", [](ManagedObjectHeader* s) { ByName<GUIStyle_SetFontInternal>()(s, nullptr); }},
        {"GetFontInternal", [](ManagedObjectHeader* s) { ByName<GUIStyle_GetFontInternal>()(s); }},
        {"GetFontInternalDuringLoadingThread", [](ManagedObjectHeader* s) { ByName<GUIStyle_GetFontInternalDuringLoadingThread>()(s); }},
    };
    ManagedObjectHeader* cleaned = NewStyle();
    ByName<GUIStyle_Cleanup>()(cleaned);
    ExpectGetRefWithoutRecord(styleCalls, cleaned);
    EXPECT_TRUE(RaisesGetRef([] { ByName<GUIStyle_Init>()(nullptr); }));
    EXPECT_TRUE(RaisesGetRef([] { ByName<GUIStyle_Cleanup>()(nullptr); }));

    ColorRGBA color;
    ExpectGetRefWithoutRecord(
        {
            {"GetBackgroundInternal", [](ManagedObjectHeader* s) { ByName<GUIStyleState_GetBackgroundInternal>()(s); }},
            {"GetBackgroundInternalFromDeserialization",
             [](ManagedObjectHeader* s) { ByName<GUIStyleState_GetBackgroundInternalFromDeserialization>()(s); }},
            {"INTERNAL_set_textColor", [&](ManagedObjectHeader* s) { ByName<GUIStyleState_INTERNAL_set_textColor>()(s, AsColor(color)); }},
        },
        NewNativeRecordObject());
    EXPECT_TRUE(RaisesGetRef([] { ByName<GUIStyleState_Init>()(nullptr); }));

    // The raw-pointer calls refuse a null pointer.
    Vector2f v;
    Rectf r;
    ManagedObjectHeader* content = NewContent("x");
    const std::function<void()> pointerCalls[] = {
        [&] { ByName<GUIStyle_Internal_GetLineHeight>()(nullptr); },
        [&] { ByName<GUIStyle_Internal_CalcSize>()(nullptr, content, AsVector2(v)); },
        [&] { ByName<GUIStyle_INTERNAL_CALL_Internal_CalcSizeWithConstraints>()(nullptr, content, AsVector2(v), AsVector2(v)); },
        [&] { ByName<GUIStyle_Internal_CalcHeight>()(nullptr, content, 1); },
        [&] { float a, b; ByName<GUIStyle_Internal_CalcMinMaxWidth>()(nullptr, content, &a, &b); },
        [&] { ByName<GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition>()(nullptr, AsRect(r), content, 0, AsVector2(v)); },
        [&] { ByName<GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex>()(nullptr, AsRect(r), content, AsVector2(v)); },
        [&] { ByName<GUIStyle_Internal_GetNumCharactersThatFitWithinWidth>()(nullptr, nullptr, 1); },
    };
    for (const std::function<void()>& call : pointerCalls)
        EXPECT_TRUE(RaisesGetRef(call));
}
