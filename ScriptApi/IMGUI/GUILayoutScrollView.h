// The automatic-layout forms of the text field and the scroll view (members of VexelEngine.GUILayout):
// the field reserves its rect for its text (and, while it has keyboard focus, the input method's
// composition); the scroll view is a ScrollLayoutGroup whose rect and content size begin the GUI
// scroll view.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/IMGUI/GUIStyle.h"

class ManagedClassBuilder;

namespace VexelEngine
{
    ManagedString* GUILayout_TextField(void*, ManagedString* text, ManagedArray* options, const MethodRecord* method);

    Vector2 GUILayout_BeginScrollView(void*, Vector2 scrollPosition, ManagedArray* options, const MethodRecord* method);
    // The bar styles named after the background style with " vertical scrollbar" and " horizontal
    // scrollbar" when the skin has them, else the skin's bars.
    Vector2 GUILayout_BeginScrollView_Background(void*, Vector2 scrollPosition, GUIStyle_Instance* background, ManagedArray* options,
                                                 const MethodRecord* method);
    Vector2 GUILayout_BeginScrollView_Full(void*, Vector2 scrollPosition, ManagedBool alwaysShowHorizontal, ManagedBool alwaysShowVertical,
                                           GUIStyle_Instance* horizontalScrollbar, GUIStyle_Instance* verticalScrollbar,
                                           GUIStyle_Instance* background, ManagedArray* options, const MethodRecord* method);
    void GUILayout_EndScrollView(void*, const MethodRecord* method);
    void GUILayout_EndScrollView_Wheel(void*, ManagedBool handleScrollWheel, const MethodRecord* method);

    // Added to GUILayout by DefineGUILayoutClass.
    void AddGUILayoutScrollViewMethods(ManagedClassBuilder& builder);
}
