#include "ScriptApi/IMGUI/GUILayoutScrollView.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUILayoutUtility.h"
#include "ScriptApi/IMGUI/GUIScrollView.h"
#include "ScriptApi/IMGUI/GUISkin.h"
#include "ScriptApi/IMGUI/GUITextField.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "ScriptApi/IMGUI/LayoutEntry.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Input/TouchScreenKeyboard.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

namespace VexelEngine
{
    namespace
    {
        std::atomic<uint8_t> s_TextsMetadata{0};
        ManagedString* Literal(ScriptApiMetadataSlot slot)
        {
            MethodMetadataGuard(s_TextsMetadata, kUsage_GUILayoutScrollViewTexts);
            return MetadataSlotValue<ManagedString>(slot);
        }

        GUISkin_Instance* Skin()
        {
            GUISkin_Instance* skin = GUI_get_skin(nullptr, nullptr);
            NullCheck(skin);
            return skin;
        }
        GUIContent_Instance* Temp(ManagedString* text) { return GUIContent_Temp_Text(nullptr, text, nullptr); }

        // The skin's style named after the background with the suffix, or the fallback.
        GUIStyle_Instance* BarStyle(GUIStyle_Instance* background, ScriptApiMetadataSlot suffix, GUIStyle_Instance* fallback)
        {
            NullCheck(background);
            ManagedString* name = String_Concat(nullptr, GUIStyle_get_name(background, nullptr), Literal(suffix), nullptr);
            GUIStyle_Instance* found = GUISkin_FindStyle(Skin(), name, nullptr);
            return found != nullptr ? found : fallback;
        }
    }

    ManagedString* GUILayout_TextField(void*, ManagedString* text, ManagedArray* options, const MethodRecord*)
    {
        const int32_t id = GUIUtility_GetControlID_Hint(nullptr, 0, 1, nullptr);
        GUIStyle_Instance* style = Skin()->m_BuiltinStyles[kSkinStyleTextField];
        const bool focused = GUIUtility_get_keyboardControl(nullptr, nullptr) == id;
        GUIContent_Instance* content = Temp(text);
        // With an on-screen keyboard the typed text is the keyboard's: there is no composition to fit.
        const bool composes = focused && !TouchScreenKeyboard_get_isSupported(nullptr, nullptr);
        if (composes)
        {
            // The rect also fits the characters being composed.
            ManagedString* composition = Input_get_compositionString(nullptr, nullptr);
            content = Temp(String_Concat(nullptr, text, composition, nullptr));
        }
        const Rect rect = GUILayoutUtility_GetRect(nullptr, content, style, options, nullptr);
        if (composes)
            content = Temp(text);
        GUI_DoTextField(nullptr, rect, id, content, false, -1, style, nullptr);
        return content->m_Text;
    }

    Vector2 GUILayout_BeginScrollView(void*, Vector2 scrollPosition, ManagedArray* options, const MethodRecord*)
    {
        GUISkin_Instance* skin = Skin();
        return GUILayout_BeginScrollView_Full(nullptr, scrollPosition, false, false, skin->m_BuiltinStyles[kSkinStyleHorizontalScrollbar],
                                              skin->m_BuiltinStyles[kSkinStyleVerticalScrollbar], skin->m_BuiltinStyles[kSkinStyleScrollView],
                                              options, nullptr);
    }

    Vector2 GUILayout_BeginScrollView_Background(void*, Vector2 scrollPosition, GUIStyle_Instance* background, ManagedArray* options,
                                                 const MethodRecord*)
    {
        GUISkin_Instance* skin = Skin();
        GUIStyle_Instance* vertical = BarStyle(background, kSlot_GUILayoutVerticalBarSuffix, skin->m_BuiltinStyles[kSkinStyleVerticalScrollbar]);
        GUIStyle_Instance* horizontal =
            BarStyle(background, kSlot_GUILayoutHorizontalBarSuffix, skin->m_BuiltinStyles[kSkinStyleHorizontalScrollbar]);
        return GUILayout_BeginScrollView_Full(nullptr, scrollPosition, false, false, horizontal, vertical, background, options, nullptr);
    }

    Vector2 GUILayout_BeginScrollView_Full(void*, Vector2 scrollPosition, ManagedBool alwaysShowHorizontal, ManagedBool alwaysShowVertical,
                                           GUIStyle_Instance* horizontalScrollbar, GUIStyle_Instance* verticalScrollbar,
                                           GUIStyle_Instance* background, ManagedArray* options, const MethodRecord*)
    {
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        auto* group = reinterpret_cast<ScrollLayoutGroup_Instance*>(
            GUILayoutUtility_BeginLayoutGroup(nullptr, background, nullptr, TypeFromHandle(&ScrollLayoutGroup_Class), nullptr));
        if (Event_get_type(Event_get_current(nullptr, nullptr), nullptr) == kEventLayout)
        {
            group->localOrigin = true;
            group->vertical = true;
            group->stretchWidth = 1;
            group->stretchHeight = 1;
            group->verticalBarStyle = verticalScrollbar;
            group->horizontalBarStyle = horizontalScrollbar;
            group->showsVerticalBar = alwaysShowVertical;
            group->showsHorizontalBar = alwaysShowHorizontal;
            LayoutEntry_ReadOptions(group, options, nullptr);
        }
        return GUI_BeginScrollView_Styles(nullptr, group->rect, scrollPosition, Rect{0, 0, group->viewWidth, group->viewHeight},
                                          alwaysShowHorizontal, alwaysShowVertical, horizontalScrollbar, verticalScrollbar, background,
                                          nullptr);
    }

    void GUILayout_EndScrollView(void*, const MethodRecord*) { GUILayout_EndScrollView_Wheel(nullptr, true, nullptr); }

    void GUILayout_EndScrollView_Wheel(void*, ManagedBool handleScrollWheel, const MethodRecord*)
    {
        GUILayoutUtility_EndLayoutGroup(nullptr, nullptr);
        GUI_EndScrollView_Wheel(nullptr, handleScrollWheel, nullptr);
    }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;
        // The option array slots (nullptr) are filled when the methods are added.
        ManagedClassRecord* s_TextOptions[] = {&::String_Class, nullptr};
        ManagedClassRecord* s_ScrollOptions[] = {&Vector2_Class, nullptr};
        ManagedClassRecord* s_ScrollBackgroundOptions[] = {&Vector2_Class, &GUIStyle_Class, nullptr};
        ManagedClassRecord* s_ScrollFullOptions[] = {&Vector2_Class,  &::Boolean_Class, &::Boolean_Class, &GUIStyle_Class,
                                                     &GUIStyle_Class, &GUIStyle_Class,  nullptr};
        ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};

        MethodRecord s_Methods[] = {
            WithParameterClasses(MakeMethod<&GUILayout_TextField>("TextField", kStatic, &::String_Class), s_TextOptions),
            WithParameterClasses(MakeMethod<&GUILayout_BeginScrollView>("BeginScrollView", kStatic, &Vector2_Class), s_ScrollOptions),
            WithParameterClasses(MakeMethod<&GUILayout_BeginScrollView_Background>("BeginScrollView", kStatic, &Vector2_Class),
                                 s_ScrollBackgroundOptions),
            WithParameterClasses(MakeMethod<&GUILayout_BeginScrollView_Full>("BeginScrollView", kStatic, &Vector2_Class), s_ScrollFullOptions),
            MakeMethod<&GUILayout_EndScrollView>("EndScrollView", kStatic),
            WithParameterClasses(MakeMethod<&GUILayout_EndScrollView_Wheel>("EndScrollView", kStatic), s_Bool),
        };
    }

    void AddGUILayoutScrollViewMethods(ManagedClassBuilder& builder)
    {
        ManagedClassRecord* optionArray = ArrayClassOf(&LayoutOption_Class);
        s_TextOptions[1] = s_ScrollOptions[1] = s_ScrollBackgroundOptions[2] = s_ScrollFullOptions[6] = optionArray;
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
    }
}
