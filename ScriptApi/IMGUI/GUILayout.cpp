#include "ScriptApi/IMGUI/GUILayout.h"
#include "Platform/ManagedRuntime/ClassLibrary/Collections.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUILayoutScrollView.h"
#include "ScriptApi/IMGUI/GUILayoutUtility.h"
#include "ScriptApi/IMGUI/GUISkin.h"
#include "ScriptApi/IMGUI/GUIUtility.h"

namespace VexelEngine
{
    ManagedClassRecord GUILayout_Class;

    namespace
    {
        constexpr int32_t kFlexibleSpaceWeight = 10000;
        // What a slider's rect is measured for.
        const char* const kSliderSampleText = "slider";

        GUIStyle_Instance* SkinStyle(GUISkinStyleIndex index)
        {
            GUISkin_Instance* skin = GUI_get_skin(nullptr, nullptr);
            NullCheck(skin);
            return skin->m_BuiltinStyles[index];
        }

        GUIContent_Instance* Temp(ManagedString* text) { return GUIContent_Temp_Text(nullptr, text, nullptr); }
        bool IsEventType(int32_t type) { return Event_get_type(Event_get_current(nullptr, nullptr), nullptr) == type; }
        bool ActiveGroupIsVertical()
        {
            LayoutGroup_Instance* active = GUILayoutUtility_Current()->activeGroup;
            NullCheck(active);
            return active->vertical != 0;
        }

        float Slider(float value, float start, float end, ManagedArray* options, bool horizontal)
        {
            GUIStyle_Instance* slider = SkinStyle(horizontal ? kSkinStyleHorizontalSlider : kSkinStyleVerticalSlider);
            GUIStyle_Instance* thumb = SkinStyle(horizontal ? kSkinStyleHorizontalSliderThumb : kSkinStyleVerticalSliderThumb);
            const Rect rect = GUILayoutUtility_GetRect(nullptr, Temp(StringFromUtf8(kSliderSampleText)), slider, options, nullptr);
            return horizontal ? GUI_HorizontalSlider(nullptr, rect, value, start, end, slider, thumb, nullptr)
                              : GUI_VerticalSlider(nullptr, rect, value, start, end, slider, thumb, nullptr);
        }

        void BeginGroup(GUIContent_Instance* content, GUIStyle_Instance* style, ManagedArray* options, bool vertical)
        {
            LayoutGroup_Instance* group =
                GUILayoutUtility_BeginLayoutGroup(nullptr, style, options, TypeFromHandle(&LayoutGroup_Class), nullptr);
            group->vertical = vertical;
            const bool styled = style != GUIStyle_get_none(nullptr, nullptr);
            if (styled || (!vertical && content != GUIContent_get_none(nullptr, nullptr)))
                GUI_Box(nullptr, group->rect, content, style, nullptr);
        }
    }

    ManagedArray* NewLayoutOptions(std::initializer_list<LayoutOption_Instance*> options)
    {
        ManagedArray* array = NewManagedArray(ArrayClassOf(&LayoutOption_Class), int32_t(options.size()));
        int32_t i = 0;
        for (LayoutOption_Instance* option : options)
            ArrayStoreReference(array, i++, option);
        return array;
    }

    void GUILayout_Label(void*, ManagedString* text, ManagedArray* options, const MethodRecord*)
    {
        GUIStyle_Instance* style = SkinStyle(kSkinStyleLabel);
        GUIContent_Instance* content = Temp(text);
        GUI_Label(nullptr, GUILayoutUtility_GetRect(nullptr, content, style, options, nullptr), content, style, nullptr);
    }

    void GUILayout_Box(void*, ManagedString* text, GUIStyle_Instance* style, ManagedArray* options, const MethodRecord*)
    {
        GUIContent_Instance* content = Temp(text);
        GUI_Box(nullptr, GUILayoutUtility_GetRect(nullptr, content, style, options, nullptr), content, style, nullptr);
    }

    ManagedBool GUILayout_Button(void*, ManagedString* text, ManagedArray* options, const MethodRecord*)
    {
        return GUILayout_Button_Style(nullptr, text, SkinStyle(kSkinStyleButton), options, nullptr);
    }
    ManagedBool GUILayout_Button_Style(void*, ManagedString* text, GUIStyle_Instance* style, ManagedArray* options, const MethodRecord*)
    {
        GUIContent_Instance* content = Temp(text);
        return GUI_Button(nullptr, GUILayoutUtility_GetRect(nullptr, content, style, options, nullptr), content, style, nullptr);
    }

    ManagedBool GUILayout_RepeatButton(void*, ManagedString* text, ManagedArray* options, const MethodRecord*)
    {
        GUIStyle_Instance* style = SkinStyle(kSkinStyleButton);
        GUIContent_Instance* content = Temp(text);
        return GUI_RepeatButton(nullptr, GUILayoutUtility_GetRect(nullptr, content, style, options, nullptr), content, style, nullptr);
    }

    ManagedBool GUILayout_Toggle(void*, ManagedBool value, ManagedString* text, ManagedArray* options, const MethodRecord*)
    {
        return GUILayout_Toggle_Style(nullptr, value, text, SkinStyle(kSkinStyleToggle), options, nullptr);
    }
    ManagedBool GUILayout_Toggle_Style(void*, ManagedBool value, ManagedString* text, GUIStyle_Instance* style, ManagedArray* options,
                                       const MethodRecord*)
    {
        GUIContent_Instance* content = Temp(text);
        return GUI_Toggle(nullptr, GUILayoutUtility_GetRect(nullptr, content, style, options, nullptr), value, content, style, nullptr);
    }

    float GUILayout_HorizontalSlider(void*, float value, float leftValue, float rightValue, ManagedArray* options, const MethodRecord*)
    {
        return Slider(value, leftValue, rightValue, options, true);
    }
    float GUILayout_VerticalSlider(void*, float value, float topValue, float bottomValue, ManagedArray* options, const MethodRecord*)
    {
        return Slider(value, topValue, bottomValue, options, false);
    }

    void GUILayout_Space(void*, float pixels, const MethodRecord*)
    {
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        GUIStyle_Instance* space = GUILayoutUtility_SpaceStyle(nullptr, nullptr);
        if (ActiveGroupIsVertical())
            GUILayoutUtility_GetRect_SizeStyle(nullptr, 0, pixels, space, NewLayoutOptions({GUILayout_Height(nullptr, pixels, nullptr)}), nullptr);
        else
            GUILayoutUtility_GetRect_SizeStyle(nullptr, pixels, 0, space, NewLayoutOptions({GUILayout_Width(nullptr, pixels, nullptr)}), nullptr);
    }

    void GUILayout_FlexibleSpace(void*, const MethodRecord*)
    {
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        LayoutOption_Instance* option =
            ActiveGroupIsVertical() ? GUILayout_ExpandHeight(nullptr, true, nullptr) : GUILayout_ExpandWidth(nullptr, true, nullptr);
        const int32_t weight = kFlexibleSpaceWeight;
        option->value = BoxValue(&::Int32_Class, &weight);
        GUILayoutUtility_GetRect_SizeStyle(nullptr, 0, 0, GUILayoutUtility_SpaceStyle(nullptr, nullptr), NewLayoutOptions({option}), nullptr);
    }

    void GUILayout_BeginHorizontal(void*, ManagedArray* options, const MethodRecord*)
    {
        BeginGroup(GUIContent_get_none(nullptr, nullptr), GUIStyle_get_none(nullptr, nullptr), options, false);
    }
    void GUILayout_BeginHorizontal_Content(void*, GUIContent_Instance* content, GUIStyle_Instance* style, ManagedArray* options,
                                           const MethodRecord*)
    {
        BeginGroup(content, style, options, false);
    }
    void GUILayout_EndHorizontal(void*, const MethodRecord*) { GUILayoutUtility_EndLayoutGroup(nullptr, nullptr); }
    void GUILayout_BeginVertical(void*, ManagedArray* options, const MethodRecord*)
    {
        BeginGroup(GUIContent_get_none(nullptr, nullptr), GUIStyle_get_none(nullptr, nullptr), options, true);
    }
    void GUILayout_BeginVertical_Content(void*, GUIContent_Instance* content, GUIStyle_Instance* style, ManagedArray* options,
                                         const MethodRecord*)
    {
        BeginGroup(content, style, options, true);
    }
    void GUILayout_EndVertical(void*, const MethodRecord*) { GUILayoutUtility_EndLayoutGroup(nullptr, nullptr); }

    void GUILayout_BeginArea(void*, Rect screenRect, const MethodRecord*)
    {
        GUILayout_BeginArea_Content(nullptr, screenRect, GUIContent_get_none(nullptr, nullptr), GUIStyle_get_none(nullptr, nullptr), nullptr);
    }

    void GUILayout_BeginArea_Content(void*, Rect screenRect, GUIContent_Instance* content, GUIStyle_Instance* style, const MethodRecord*)
    {
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        LayoutGroup_Instance* group = GUILayoutUtility_BeginAreaGroup(nullptr, style, TypeFromHandle(&LayoutGroup_Class), nullptr);
        if (IsEventType(kEventLayout))
        {
            group->localOrigin = true;
            group->minWidth = group->maxWidth = screenRect.width;
            group->minHeight = group->maxHeight = screenRect.height;
            // The group is fresh: only the position counts here, the layout pass sets the size.
            group->rect = Rect_MinMaxRect(nullptr, screenRect.x, screenRect.y, group->rect.x + group->rect.width,
                                          group->rect.y + group->rect.height, nullptr);
        }
        GUI_BeginGroup_Content(nullptr, group->rect, content, style, nullptr);
    }

    void GUILayout_EndArea(void*, const MethodRecord*)
    {
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        if (IsEventType(kEventUsed))
            return;
        LayoutState_Instance* current = GUILayoutUtility_Current();
        Stack_Pop(current->openGroups, nullptr);
        current->activeGroup = CastClass<LayoutGroup_Instance>(Stack_Peek(current->openGroups, nullptr), &LayoutGroup_Class);
        GUI_EndGroup(nullptr, nullptr);
    }

    LayoutOption_Instance* GUILayout_Width(void*, float width, const MethodRecord*) { return NewLayoutOptionFloat(kLayoutFixedWidth, width); }
    LayoutOption_Instance* GUILayout_Height(void*, float height, const MethodRecord*) { return NewLayoutOptionFloat(kLayoutFixedHeight, height); }
    LayoutOption_Instance* GUILayout_MinWidth(void*, float minWidth, const MethodRecord*) { return NewLayoutOptionFloat(kLayoutMinWidth, minWidth); }
    LayoutOption_Instance* GUILayout_MaxWidth(void*, float maxWidth, const MethodRecord*) { return NewLayoutOptionFloat(kLayoutMaxWidth, maxWidth); }
    LayoutOption_Instance* GUILayout_ExpandWidth(void*, ManagedBool expand, const MethodRecord*)
    {
        return NewLayoutOptionInt(kLayoutStretchWidth, expand ? 1 : 0);
    }
    LayoutOption_Instance* GUILayout_ExpandHeight(void*, ManagedBool expand, const MethodRecord*)
    {
        return NewLayoutOptionInt(kLayoutStretchHeight, expand ? 1 : 0);
    }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;
        // The option array class exists once the classes are defined: the slots marked nullptr are filled then.
        ManagedClassRecord* s_TextOptions[] = {&::String_Class, nullptr};
        ManagedClassRecord* s_TextStyleOptions[] = {&::String_Class, &GUIStyle_Class, nullptr};
        ManagedClassRecord* s_ToggleOptions[] = {&::Boolean_Class, &::String_Class, nullptr};
        ManagedClassRecord* s_ToggleStyleOptions[] = {&::Boolean_Class, &::String_Class, &GUIStyle_Class, nullptr};
        ManagedClassRecord* s_SliderOptions[] = {&::Single_Class, &::Single_Class, &::Single_Class, nullptr};
        ManagedClassRecord* s_Options[] = {nullptr};
        ManagedClassRecord* s_ContentStyleOptions[] = {&GUIContent_Class, &GUIStyle_Class, nullptr};
        ManagedClassRecord* const s_Float[] = {&::Single_Class};
        ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
        ManagedClassRecord* const s_Rect[] = {&Rect_Class};
        ManagedClassRecord* const s_RectContentStyle[] = {&Rect_Class, &GUIContent_Class, &GUIStyle_Class};

        MethodRecord s_Methods[] = {
            WithParameterClasses(MakeMethod<&GUILayout_Label>("Label", kStatic), s_TextOptions),
            WithParameterClasses(MakeMethod<&GUILayout_Box>("Box", kStatic), s_TextStyleOptions),
            WithParameterClasses(MakeMethod<&GUILayout_Button>("Button", kStatic, &::Boolean_Class), s_TextOptions),
            WithParameterClasses(MakeMethod<&GUILayout_Button_Style>("Button", kStatic, &::Boolean_Class), s_TextStyleOptions),
            WithParameterClasses(MakeMethod<&GUILayout_RepeatButton>("RepeatButton", kStatic, &::Boolean_Class), s_TextOptions),
            WithParameterClasses(MakeMethod<&GUILayout_Toggle>("Toggle", kStatic, &::Boolean_Class), s_ToggleOptions),
            WithParameterClasses(MakeMethod<&GUILayout_Toggle_Style>("Toggle", kStatic, &::Boolean_Class), s_ToggleStyleOptions),
            WithParameterClasses(MakeMethod<&GUILayout_HorizontalSlider>("HorizontalSlider", kStatic, &::Single_Class), s_SliderOptions),
            WithParameterClasses(MakeMethod<&GUILayout_VerticalSlider>("VerticalSlider", kStatic, &::Single_Class), s_SliderOptions),
            WithParameterClasses(MakeMethod<&GUILayout_Space>("Space", kStatic), s_Float),
            MakeMethod<&GUILayout_FlexibleSpace>("FlexibleSpace", kStatic),
            WithParameterClasses(MakeMethod<&GUILayout_BeginHorizontal>("BeginHorizontal", kStatic), s_Options),
            WithParameterClasses(MakeMethod<&GUILayout_BeginHorizontal_Content>("BeginHorizontal", kStatic), s_ContentStyleOptions),
            MakeMethod<&GUILayout_EndHorizontal>("EndHorizontal", kStatic),
            WithParameterClasses(MakeMethod<&GUILayout_BeginVertical>("BeginVertical", kStatic), s_Options),
            WithParameterClasses(MakeMethod<&GUILayout_BeginVertical_Content>("BeginVertical", kStatic), s_ContentStyleOptions),
            MakeMethod<&GUILayout_EndVertical>("EndVertical", kStatic),
            WithParameterClasses(MakeMethod<&GUILayout_BeginArea>("BeginArea", kStatic), s_Rect),
            WithParameterClasses(MakeMethod<&GUILayout_BeginArea_Content>("BeginArea", kStatic), s_RectContentStyle),
            MakeMethod<&GUILayout_EndArea>("EndArea", kStatic),
            WithParameterClasses(MakeMethod<&GUILayout_Width>("Width", kStatic, &LayoutOption_Class), s_Float),
            WithParameterClasses(MakeMethod<&GUILayout_Height>("Height", kStatic, &LayoutOption_Class), s_Float),
            WithParameterClasses(MakeMethod<&GUILayout_MinWidth>("MinWidth", kStatic, &LayoutOption_Class), s_Float),
            WithParameterClasses(MakeMethod<&GUILayout_MaxWidth>("MaxWidth", kStatic, &LayoutOption_Class), s_Float),
            WithParameterClasses(MakeMethod<&GUILayout_ExpandWidth>("ExpandWidth", kStatic, &LayoutOption_Class), s_Bool),
            WithParameterClasses(MakeMethod<&GUILayout_ExpandHeight>("ExpandHeight", kStatic, &LayoutOption_Class), s_Bool),
        };
    }

    void DefineGUILayoutClass(ManagedImage* image)
    {
        ManagedClassRecord* optionArray = ArrayClassOf(&LayoutOption_Class);
        s_TextOptions[1] = s_TextStyleOptions[2] = s_ToggleOptions[2] = s_ToggleStyleOptions[3] = optionArray;
        s_SliderOptions[3] = s_Options[0] = s_ContentStyleOptions[2] = optionArray;
        ManagedClassBuilder builder(image, GUILayout_Class, "VexelEngine", "GUILayout", &::Object_Class, sizeof(ManagedObjectHeader));
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
        AddGUILayoutScrollViewMethods(builder);
    }
}
