// VexelEngine.GUILayout: the controls placed by automatic layout. Each control reserves its rect
// through GUILayoutUtility (recorded in the Layout event, handed out in the others) and passes it
// to the rect-based control of VexelEngine.GUI; also spaces, flexible spaces, horizontal and
// vertical groups, areas and the option functions.
#pragma once
#include <initializer_list>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/IMGUI/LayoutEntry.h"
#include "ScriptApi/Math/Rect.h"

namespace VexelEngine
{
    extern ManagedClassRecord GUILayout_Class;

    void GUILayout_Label(void*, ManagedString* text, ManagedArray* options, const MethodRecord* method);
    void GUILayout_Box(void*, ManagedString* text, GUIStyle_Instance* style, ManagedArray* options, const MethodRecord* method);
    ManagedBool GUILayout_Button(void*, ManagedString* text, ManagedArray* options, const MethodRecord* method);
    ManagedBool GUILayout_Button_Style(void*, ManagedString* text, GUIStyle_Instance* style, ManagedArray* options, const MethodRecord* method);
    ManagedBool GUILayout_RepeatButton(void*, ManagedString* text, ManagedArray* options, const MethodRecord* method);
    ManagedBool GUILayout_Toggle(void*, ManagedBool value, ManagedString* text, ManagedArray* options, const MethodRecord* method);
    ManagedBool GUILayout_Toggle_Style(void*, ManagedBool value, ManagedString* text, GUIStyle_Instance* style, ManagedArray* options,
                                       const MethodRecord* method);
    // The rect is reserved for a fixed sample text in the slider style, not for the value.
    float GUILayout_HorizontalSlider(void*, float value, float leftValue, float rightValue, ManagedArray* options, const MethodRecord* method);
    float GUILayout_VerticalSlider(void*, float value, float topValue, float bottomValue, ManagedArray* options, const MethodRecord* method);

    // Along the active group's axis: pixels by 0, with a fixed-size option.
    void GUILayout_Space(void*, float pixels, const MethodRecord* method);
    // Stretches along the active group's axis with weight 10000.
    void GUILayout_FlexibleSpace(void*, const MethodRecord* method);

    void GUILayout_BeginHorizontal(void*, ManagedArray* options, const MethodRecord* method);
    // A box is drawn over the group when the style or the content is not the empty one.
    void GUILayout_BeginHorizontal_Content(void*, GUIContent_Instance* content, GUIStyle_Instance* style, ManagedArray* options,
                                           const MethodRecord* method);
    void GUILayout_EndHorizontal(void*, const MethodRecord* method);
    void GUILayout_BeginVertical(void*, ManagedArray* options, const MethodRecord* method);
    // A box is drawn over the group only when the style is not the empty one.
    void GUILayout_BeginVertical_Content(void*, GUIContent_Instance* content, GUIStyle_Instance* style, ManagedArray* options,
                                         const MethodRecord* method);
    void GUILayout_EndVertical(void*, const MethodRecord* method);

    // An area is laid out on its own at exactly the screen rect and takes no room in its parent.
    void GUILayout_BeginArea(void*, Rect screenRect, const MethodRecord* method);
    void GUILayout_BeginArea_Content(void*, Rect screenRect, GUIContent_Instance* content, GUIStyle_Instance* style, const MethodRecord* method);
    void GUILayout_EndArea(void*, const MethodRecord* method);

    LayoutOption_Instance* GUILayout_Width(void*, float width, const MethodRecord* method);
    LayoutOption_Instance* GUILayout_Height(void*, float height, const MethodRecord* method);
    LayoutOption_Instance* GUILayout_MinWidth(void*, float minWidth, const MethodRecord* method);
    LayoutOption_Instance* GUILayout_MaxWidth(void*, float maxWidth, const MethodRecord* method);
    LayoutOption_Instance* GUILayout_ExpandWidth(void*, ManagedBool expand, const MethodRecord* method);
    LayoutOption_Instance* GUILayout_ExpandHeight(void*, ManagedBool expand, const MethodRecord* method);

    // A new LayoutOption[] of the given options (a helper of the callers, not a managed method).
    ManagedArray* NewLayoutOptions(std::initializer_list<LayoutOption_Instance*> options);

    void DefineGUILayoutClass(ManagedImage* image);
}
