// The scrollbars and scroll views of VexelEngine.GUI. A scrollbar is a slider between two end
// buttons that step by GUI.scrollStepSize when pressed, again 250 ms later and then at most every
// 30 ms while held (on DateTime.Now). A scroll view clips its content to its rectangle, shows a
// scrollbar for each direction the content overflows (or always, when asked) and turns scroll-wheel
// events over it into a stored position that the next begin of the same view hands back. Also the
// class VexelEngine.ScrollViewState, one per scroll view's control id.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/Math/Rect.h"

class ManagedClassBuilder;

namespace VexelEngine
{
    struct ScrollViewState_Instance : ManagedObjectHeader
    {
        Rect position;  // the view's rectangle on screen, as last begun
        Rect visibleRect;
        Rect viewRect;  // the whole scrolled content, as last begun
        Vector2 scrollPosition;
        ManagedBool apply;  // the wheel moved scrollPosition: the next begin takes it
    };

    extern ManagedClassRecord ScrollViewState_Class;

    void ScrollViewState_ctor(ScrollViewState_Instance* self, const MethodRecord* method);

    float GUI_HorizontalScrollbar(void*, Rect position, float value, float size, float leftValue, float rightValue, GUIStyle_Instance* style,
                                  const MethodRecord* method);
    float GUI_VerticalScrollbar(void*, Rect position, float value, float size, float topValue, float bottomValue, GUIStyle_Instance* style,
                                const MethodRecord* method);
    // The value after the event, clamped so that the thumb stays within the range.
    float GUI_DoScrollbar(void*, Rect position, float value, float size, float leftValue, float rightValue, GUIStyle_Instance* track,
                          GUIStyle_Instance* thumb, GUIStyle_Instance* firstButton, GUIStyle_Instance* secondButton, ManagedBool horizontal,
                          const MethodRecord* method);
    // True when the held end button steps the scrollbar in this event.
    ManagedBool GUI_ScrollbarButton(void*, int32_t scrollbarId, Rect position, GUIStyle_Instance* style, const MethodRecord* method);

    Vector2 GUI_BeginScrollView(void*, Rect position, Vector2 scrollPosition, Rect viewRect, ManagedBool alwaysShowHorizontal,
                                ManagedBool alwaysShowVertical, const MethodRecord* method);
    Vector2 GUI_BeginScrollView_Styles(void*, Rect position, Vector2 scrollPosition, Rect viewRect, ManagedBool alwaysShowHorizontal,
                                       ManagedBool alwaysShowVertical, GUIStyle_Instance* horizontalScrollbar,
                                       GUIStyle_Instance* verticalScrollbar, GUIStyle_Instance* background, const MethodRecord* method);
    void GUI_EndScrollView(void*, const MethodRecord* method);
    void GUI_EndScrollView_Wheel(void*, ManagedBool handleScrollWheel, const MethodRecord* method);

    // The GUI class's scrollbar and scroll-view methods, added by DefineGUIClass.
    void AddGUIScrollViewMethods(ManagedClassBuilder& builder);
    void DefineScrollViewStateClass(ManagedImage* image);
}
