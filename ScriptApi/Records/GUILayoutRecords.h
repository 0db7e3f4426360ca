// The immediate-mode GUI pieces of the word-wrapping layout entry (its content and style are
// VexelEngine.GUIContent and VexelEngine.GUIStyle, IMGUI/): VexelEngine.LayoutEntry (width and
// height limits, rectangle and style of one entry of a layout group) and
// VexelEngine.WordWrapLayoutEntry, whose content wraps at the entry's width.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/Math/Rect.h"

namespace VexelEngine
{
    struct LayoutEntry_Instance : ManagedObjectHeader
    {
        float minWidth;
        float maxWidth;
        float minHeight;
        float maxHeight;
        Rect rect;
        GUIStyle_Instance* m_Style;
    };

    struct WordWrapLayoutEntry_Instance : LayoutEntry_Instance
    {
        GUIContent_Instance* m_Content;
        float m_ForcedMinHeight;  // 0: not forced
        float m_ForcedMaxHeight;  // 0: not forced
    };
    static_assert(offsetof(LayoutEntry_Instance, rect) == 32);
    static_assert(offsetof(LayoutEntry_Instance, m_Style) == 48);
    static_assert(offsetof(WordWrapLayoutEntry_Instance, m_Content) == 56);

    extern ManagedClassRecord LayoutEntry_Class;
    extern ManagedClassRecord WordWrapLayoutEntry_Class;

    // Keeps both widths when both are already fixed; otherwise fills each one still 0 with the
    // style's minimum or maximum width of the content.
    void WordWrapLayoutEntry_CalcWidth(WordWrapLayoutEntry_Instance* self, const MethodRecord* method);
    // Keeps both heights when both are forced; otherwise each height is its forced value, or the
    // style's height of the content at the entry's width.
    void WordWrapLayoutEntry_CalcHeight(WordWrapLayoutEntry_Instance* self, const MethodRecord* method);

    void DefineGUILayoutRecordClasses(ManagedImage* image);
}
