#include "ScriptApi/IMGUI/GUIScrollView.h"
#include <algorithm>
#include <cmath>
#include "Platform/ManagedRuntime/ClassLibrary/Collections.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUIClip.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/GUISkin.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "ScriptApi/Math/RectOffset.h"
#include "ScriptApi/Math/VectorClasses.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

namespace VexelEngine
{
    ManagedClassRecord ScrollViewState_Class;

    namespace
    {
        constexpr double kFirstStepDelayMilliseconds = 250;
        constexpr double kStepRepeatMilliseconds = 30;
        constexpr float kWheelStep = 20;
        constexpr int32_t kPassive = 2;

        std::atomic<uint8_t> s_TextsMetadata{0};
        ManagedString* Literal(ScriptApiMetadataSlot slot)
        {
            MethodMetadataGuard(s_TextsMetadata, kUsage_GUIScrollViewTexts);
            return MetadataSlotValue<ManagedString>(slot);
        }

        Event_Instance* CurrentEvent() { return Event_get_current(nullptr, nullptr); }
        int32_t EventType() { return Event_get_type(CurrentEvent(), nullptr); }
        bool Contains(Rect rect, Vector2 point) { return Rect_Contains(&rect, point, nullptr) != 0; }
        bool IsNone(GUIStyle_Instance* style) { return style == GUIStyle_get_none(nullptr, nullptr); }
        RectOffset_Instance* Margin(GUIStyle_Instance* style) { return GUIStyle_GetOffset(style, kStyleMargin); }
        float FixedWidth(GUIStyle_Instance* style) { return GUIStyle_get_fixedWidth(style, nullptr); }
        float FixedHeight(GUIStyle_Instance* style) { return GUIStyle_get_fixedHeight(style, nullptr); }

        ManagedDateTime Later(ManagedDateTime time, double milliseconds) { return DateTime_AddMilliseconds(&time, milliseconds, nullptr); }

        // A scrollbar part: the bar style's name and the part's suffix, looked up in the current skin.
        GUIStyle_Instance* PartStyle(GUIStyle_Instance* bar, ScriptApiMetadataSlot suffix)
        {
            GUISkin_Instance* skin = GUI_get_skin(nullptr, nullptr);
            NullCheck(skin);
            NullCheck(bar);
            return GUISkin_GetStyle(skin, String_Concat(nullptr, GUIStyle_get_name(bar, nullptr), Literal(suffix), nullptr), nullptr);
        }

        GUIStyle_Instance* SkinStyle(GUISkinStyleIndex index)
        {
            GUISkin_Instance* skin = GUI_get_skin(nullptr, nullptr);
            NullCheck(skin);
            return skin->m_BuiltinStyles[index];
        }

        // The ids a scrollbar takes in every event: its slider and its two end buttons.
        void TakeScrollbarIds()
        {
            GUI_Statics* statics = GUI_GetStatics();
            GUIUtility_GetControlID_Hint(nullptr, statics->s_SliderHint, kPassive, nullptr);
            GUIUtility_GetControlID_Hint(nullptr, statics->s_RepeatButtonHint, kPassive, nullptr);
            GUIUtility_GetControlID_Hint(nullptr, statics->s_RepeatButtonHint, kPassive, nullptr);
        }

        // Without a bar: 0, or with the none style the given value within the overflow.
        float WithoutBar(GUIStyle_Instance* barStyle, float value, float content, float view)
        {
            if (!IsNone(barStyle))
                return 0;
            return std::clamp(value, 0.0f, std::max(content - view, 0.0f));
        }

        float ClampScroll(float value, float limit)
        {
            if (value < 0)
                return 0;
            return value > limit ? limit : value;
        }
    }

    void ScrollViewState_ctor(ScrollViewState_Instance*, const MethodRecord*) {}

    float GUI_HorizontalScrollbar(void*, Rect position, float value, float size, float leftValue, float rightValue, GUIStyle_Instance* style,
                                  const MethodRecord*)
    {
        GUIStyle_Instance* thumb = PartStyle(style, kSlot_GUIScrollbarThumbSuffix);
        GUIStyle_Instance* left = PartStyle(style, kSlot_GUIScrollbarLeftButtonSuffix);
        GUIStyle_Instance* right = PartStyle(style, kSlot_GUIScrollbarRightButtonSuffix);
        return GUI_DoScrollbar(nullptr, position, value, size, leftValue, rightValue, style, thumb, left, right, true, nullptr);
    }

    float GUI_VerticalScrollbar(void*, Rect position, float value, float size, float topValue, float bottomValue, GUIStyle_Instance* style,
                                const MethodRecord*)
    {
        GUIStyle_Instance* thumb = PartStyle(style, kSlot_GUIScrollbarThumbSuffix);
        GUIStyle_Instance* up = PartStyle(style, kSlot_GUIScrollbarUpButtonSuffix);
        GUIStyle_Instance* down = PartStyle(style, kSlot_GUIScrollbarDownButtonSuffix);
        return GUI_DoScrollbar(nullptr, position, value, size, topValue, bottomValue, style, thumb, up, down, false, nullptr);
    }

    float GUI_DoScrollbar(void*, Rect r, float value, float size, float a, float b, GUIStyle_Instance* track, GUIStyle_Instance* thumb,
                          GUIStyle_Instance* first, GUIStyle_Instance* second, ManagedBool horizontal, const MethodRecord*)
    {
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        GUI_Statics* statics = GUI_GetStatics();
        const int32_t id = GUIUtility_GetControlID_HintRect(nullptr, statics->s_SliderHint, kPassive, r, nullptr);
        NullCheck(first);
        NullCheck(second);
        Rect trackRect, firstRect, secondRect;
        if (horizontal)
        {
            const float p = FixedWidth(first), q = FixedWidth(second);
            trackRect = Rect{r.x + p, r.y, r.width - p - q, r.height};
            firstRect = Rect{r.x, r.y, p, r.height};
            secondRect = Rect{r.x + r.width - q, r.y, q, r.height};
        }
        else
        {
            const float p = FixedHeight(first), q = FixedHeight(second);
            trackRect = Rect{r.x, r.y + p, r.width, r.height - p - q};
            firstRect = Rect{r.x, r.y, r.width, p};
            secondRect = Rect{r.x, r.y + r.height - q, r.width, q};
        }
        value = GUI_Slider(nullptr, trackRect, value, size, a, b, track, thumb, horizontal, id, nullptr);
        const int32_t before = EventType();
        const float direction = a < b ? 1.0f : -1.0f;
        if (GUI_ScrollbarButton(nullptr, id, firstRect, first, nullptr))
            value -= statics->scrollStepSize * direction;
        if (GUI_ScrollbarButton(nullptr, id, secondRect, second, nullptr))
            value += statics->scrollStepSize * direction;
        if (before == kEventMouseUp && EventType() == kEventUsed)
            statics->s_ScrollControlId = 0;
        if (a < b)
            return value < a ? a : (value > b - size ? b - size : value);
        return value < b ? b : (value > a - size ? a - size : value);
    }

    ManagedBool GUI_ScrollbarButton(void*, int32_t scrollbarId, Rect position, GUIStyle_Instance* style, const MethodRecord*)
    {
        if (!GUI_DoRepeatButton(nullptr, position, GUIContent_get_none(nullptr, nullptr), style, kPassive, nullptr))
            return false;
        GUI_Statics* statics = GUI_GetStatics();
        const bool first = statics->s_ScrollControlId != scrollbarId;
        statics->s_ScrollControlId = scrollbarId;
        const ManagedDateTime now = DateTime_get_Now(nullptr, nullptr);
        bool step = false;
        if (first)
        {
            step = true;
            statics->nextScrollStepTime = Later(now, kFirstStepDelayMilliseconds);
        }
        else if (!DateTime_op_LessThan(nullptr, now, statics->nextScrollStepTime, nullptr))
        {
            step = true;
            statics->nextScrollStepTime = Later(now, kStepRepeatMilliseconds);
        }
        if (EventType() == kEventRepaint)
            VEXEL_ICALL(GUI_InternalRepaintEditorWindow)();
        return step;
    }

    Vector2 GUI_BeginScrollView(void*, Rect position, Vector2 scrollPosition, Rect viewRect, ManagedBool alwaysShowHorizontal,
                                ManagedBool alwaysShowVertical, const MethodRecord*)
    {
        return GUI_BeginScrollView_Styles(nullptr, position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                                          SkinStyle(kSkinStyleHorizontalScrollbar), SkinStyle(kSkinStyleVerticalScrollbar),
                                          SkinStyle(kSkinStyleScrollView), nullptr);
    }

    Vector2 GUI_BeginScrollView_Styles(void*, Rect P, Vector2 S, Rect V, ManagedBool alwaysH, ManagedBool alwaysV, GUIStyle_Instance* hs,
                                       GUIStyle_Instance* vs, GUIStyle_Instance* background, const MethodRecord*)
    {
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        GUI_Statics* statics = GUI_GetStatics();
        const int32_t id = GUIUtility_GetControlID_Hint(nullptr, statics->s_ScrollViewHint, kPassive, nullptr);
        auto* state = reinterpret_cast<ScrollViewState_Instance*>(
            GUIUtility_GetStateObject(nullptr, TypeFromHandle(&ScrollViewState_Class), id, nullptr));
        if (state->apply)
        {
            S = state->scrollPosition;
            state->apply = false;
        }
        state->position = P;
        state->scrollPosition = S;
        state->viewRect = V;
        state->visibleRect = Rect{V.x, V.y, P.width, P.height};
        Stack_Push(statics->s_ScrollViewStates, state, nullptr);
        Rect clip = P;
        const int32_t type = EventType();
        if (type == kEventLayout)
        {
            TakeScrollbarIds();
            TakeScrollbarIds();
        }
        else if (type != kEventUsed)
        {
            NullCheck(hs);
            NullCheck(vs);
            // The margin is added to the visible height and width and taken from the clip's.
            auto addHorizontal = [&] {
                state->visibleRect.height = P.height - FixedHeight(hs) + float(RectOffset_get_top(Margin(hs), nullptr));
                clip.height -= FixedHeight(hs) + float(RectOffset_get_top(Margin(hs), nullptr));
            };
            bool needH = alwaysH || V.width > clip.width;
            if (needH)
                addHorizontal();
            const bool needV = alwaysV || V.height > clip.height;
            if (needV)
            {
                state->visibleRect.width = P.width - FixedWidth(vs) + float(RectOffset_get_left(Margin(vs), nullptr));
                clip.width -= FixedWidth(vs) + float(RectOffset_get_left(Margin(vs), nullptr));
                if (!needH && V.width > clip.width)
                {
                    needH = true;
                    addHorizontal();
                }
            }
            if (type == kEventRepaint && !IsNone(background))
            {
                NullCheck(background);
                GUIStyle_Draw(background, P, Contains(P, Event_get_mousePosition(CurrentEvent(), nullptr)), false, needH && needV, false, nullptr);
            }
            if (needH && !IsNone(hs))
                S.x = GUI_HorizontalScrollbar(nullptr, Rect{P.x, P.y + P.height - FixedHeight(hs), clip.width, FixedHeight(hs)}, S.x,
                                              std::min(clip.width, V.width), 0, V.width, hs, nullptr);
            else
            {
                TakeScrollbarIds();
                S.x = WithoutBar(hs, S.x, V.width, P.width);
            }
            if (needV && !IsNone(vs))
                S.y = GUI_VerticalScrollbar(nullptr,
                                            Rect{clip.x + clip.width + float(RectOffset_get_left(Margin(vs), nullptr)), clip.y, FixedWidth(vs),
                                                 clip.height},
                                            S.y, std::min(clip.height, V.height), 0, V.height, vs, nullptr);
            else
            {
                TakeScrollbarIds();
                S.y = WithoutBar(vs, S.y, V.height, P.height);
            }
        }
        // Whole pixels for the content's offset, halves to the even neighbour.
        const Vector2 offset{std::nearbyint(-S.x - V.x), std::nearbyint(-S.y - V.y)};
        GUIClip_Push(nullptr, clip, offset, Vector2{0, 0}, false, nullptr);
        return S;
    }

    void GUI_EndScrollView(void*, const MethodRecord*) { GUI_EndScrollView_Wheel(nullptr, true, nullptr); }

    void GUI_EndScrollView_Wheel(void*, ManagedBool handleScrollWheel, const MethodRecord*)
    {
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        ManagedList* states = GUI_GetStatics()->s_ScrollViewStates;
        auto* state = Stack_get_Count(states, nullptr) > 0 ? reinterpret_cast<ScrollViewState_Instance*>(Stack_Peek(states, nullptr)) : nullptr;
        GUIClip_Pop(nullptr, nullptr);
        // Raises for a scroll view that was never begun, after the clip was popped.
        Stack_Pop(states, nullptr);
        Event_Instance* current = CurrentEvent();
        if (!handleScrollWheel || Event_get_type(current, nullptr) != kEventScrollWheel ||
            !Contains(state->position, Event_get_mousePosition(current, nullptr)))
            return;
        const Vector2 delta = Event_get_delta(current, nullptr);
        Vector2& scroll = state->scrollPosition;
        scroll.x = ClampScroll(scroll.x + delta.x * kWheelStep, state->viewRect.width - state->visibleRect.width);
        scroll.y = ClampScroll(scroll.y + delta.y * kWheelStep, state->viewRect.height - state->visibleRect.height);
        state->apply = true;
        Event_Use(current, nullptr);
    }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;
        ManagedClassRecord* const s_Scrollbar[] = {&Rect_Class, &::Single_Class, &::Single_Class, &::Single_Class, &::Single_Class, &GUIStyle_Class};
        ManagedClassRecord* const s_DoScrollbar[] = {&Rect_Class,     &::Single_Class,  &::Single_Class, &::Single_Class,
                                                     &::Single_Class, &GUIStyle_Class,  &GUIStyle_Class, &GUIStyle_Class,
                                                     &GUIStyle_Class, &::Boolean_Class};
        ManagedClassRecord* const s_ScrollbarButton[] = {&::Int32_Class, &Rect_Class, &GUIStyle_Class};
        ManagedClassRecord* const s_Begin[] = {&Rect_Class, &Vector2_Class, &Rect_Class, &::Boolean_Class, &::Boolean_Class};
        ManagedClassRecord* const s_BeginStyles[] = {&Rect_Class,      &Vector2_Class,  &Rect_Class,     &::Boolean_Class,
                                                     &::Boolean_Class, &GUIStyle_Class, &GUIStyle_Class, &GUIStyle_Class};
        ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};

        MethodRecord s_Methods[] = {
            WithParameterClasses(MakeMethod<&GUI_HorizontalScrollbar>("HorizontalScrollbar", kStatic, &::Single_Class), s_Scrollbar),
            WithParameterClasses(MakeMethod<&GUI_VerticalScrollbar>("VerticalScrollbar", kStatic, &::Single_Class), s_Scrollbar),
            WithParameterClasses(MakeMethod<&GUI_DoScrollbar>("DoScrollbar", kStatic, &::Single_Class), s_DoScrollbar),
            WithParameterClasses(MakeMethod<&GUI_ScrollbarButton>("ScrollbarButton", kStatic, &::Boolean_Class), s_ScrollbarButton),
            WithParameterClasses(MakeMethod<&GUI_BeginScrollView>("BeginScrollView", kStatic, &Vector2_Class), s_Begin),
            WithParameterClasses(MakeMethod<&GUI_BeginScrollView_Styles>("BeginScrollView", kStatic, &Vector2_Class), s_BeginStyles),
            MakeMethod<&GUI_EndScrollView>("EndScrollView", kStatic),
            WithParameterClasses(MakeMethod<&GUI_EndScrollView_Wheel>("EndScrollView", kStatic), s_Bool),
        };
        MethodRecord s_StateCtor = MakeMethod<&ScrollViewState_ctor>(".ctor");
    }

    void AddGUIScrollViewMethods(ManagedClassBuilder& builder)
    {
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
    }

    void DefineScrollViewStateClass(ManagedImage* image)
    {
        using S = ScrollViewState_Instance;
        const uint16_t kPublic = kFieldAttrPublic;
        ManagedClassBuilder(image, ScrollViewState_Class, "VexelEngine", "ScrollViewState", &::Object_Class, sizeof(S))
            .Field("position", offsetof(S, position), kTypeValueType, &Rect_Class, kPublic)
            .Field("visibleRect", offsetof(S, visibleRect), kTypeValueType, &Rect_Class, kPublic)
            .Field("viewRect", offsetof(S, viewRect), kTypeValueType, &Rect_Class, kPublic)
            .Field("scrollPosition", offsetof(S, scrollPosition), kTypeValueType, &Vector2_Class, kPublic)
            .Field("apply", offsetof(S, apply), kTypeBoolean, &::Boolean_Class, kPublic)
            .Method(s_StateCtor);
    }
}
