// The automatic layout's tree: VexelEngine.LayoutEntry (a control's rectangle, with its size
// range, stretch weights and style), LayoutGroup (a row or a column of entries),
// ScrollLayoutGroup (a column whose content scrolls, with room for its bars), WordWrapLayoutEntry
// (an entry whose height follows the width it is given) and LayoutOption (one size or stretch
// option). A layout pass measures widths, arranges horizontally, measures heights and arranges
// vertically, in that order, through the entries' virtual slots.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/RectOffset.h"

namespace VexelEngine
{
    enum LayoutEntrySlot : int32_t
    {
        kSlotLayoutMargin = kObjectVirtualSlotCount,
        kSlotLayoutMeasureWidth,
        kSlotLayoutMeasureHeight,
        kSlotLayoutArrangeHorizontally,
        kSlotLayoutArrangeVertically,
        kSlotLayoutAdoptStyle,
        kSlotLayoutReadOptions,
        kLayoutEntrySlotCount
    };

    enum LayoutOptionKind : int32_t
    {
        kLayoutFixedWidth = 0,
        kLayoutFixedHeight = 1,
        kLayoutMinWidth = 2,
        kLayoutMaxWidth = 3,
        kLayoutMinHeight = 4,
        kLayoutMaxHeight = 5,
        kLayoutStretchWidth = 6,
        kLayoutStretchHeight = 7,
        kLayoutSpacing = 13
    };

    struct LayoutOption_Instance : ManagedObjectHeader
    {
        int32_t kind;
        ManagedObjectHeader* value;  // a boxed float (kinds 0 to 5) or int (6, 7, 13)
    };

    struct LayoutEntry_Instance : ManagedObjectHeader
    {
        float minWidth;
        float maxWidth;
        float minHeight;
        float maxHeight;
        Rect rect;
        int32_t stretchWidth;
        int32_t stretchHeight;
        GUIStyle_Instance* m_Style;  // never null once constructed
    };

    struct LayoutEntry_Statics
    {
        Rect placeholderRect;  // (0, 0, 1, 1)
        int32_t debugIndent;
    };

    struct LayoutGroup_Instance : LayoutEntry_Instance
    {
        ManagedList* children;  // List<GUILayoutEntry>
        ManagedBool vertical;
        ManagedBool localOrigin;
        ManagedBool absorbMarginsX;
        ManagedBool absorbMarginsY;
        float spacing;
        int32_t windowId;
        int32_t cursor;
        int32_t childStretchX;
        int32_t childStretchY;
        float childrenMinWidth;
        float childrenMaxWidth;
        float childrenMinHeight;
        float childrenMaxHeight;
        RectOffset_Instance* margin;
    };

    struct ScrollLayoutGroup_Instance : LayoutGroup_Instance
    {
        float contentMinWidth;
        float contentMaxWidth;
        float contentMinHeight;
        float contentMaxHeight;
        float viewWidth;
        float viewHeight;
        ManagedBool scrollsHorizontally;
        ManagedBool scrollsVertically;
        ManagedBool showsHorizontalBar;
        ManagedBool showsVerticalBar;
        GUIStyle_Instance* horizontalBarStyle;
        GUIStyle_Instance* verticalBarStyle;
    };

    struct WordWrapLayoutEntry_Instance : LayoutEntry_Instance
    {
        GUIContent_Instance* content;  // a copy of the content it was recorded with
        float optionMinHeight;
        float optionMaxHeight;
    };

    extern ManagedClassRecord LayoutOption_Class;
    extern ManagedClassRecord LayoutEntry_Class;
    extern ManagedClassRecord LayoutGroup_Class;
    extern ManagedClassRecord ScrollLayoutGroup_Class;
    extern ManagedClassRecord WordWrapLayoutEntry_Class;

    // A new option of the kind holding the boxed value (the option functions of GUILayout make them).
    LayoutOption_Instance* NewLayoutOption(int32_t kind, ManagedObjectHeader* value);
    LayoutOption_Instance* NewLayoutOptionFloat(int32_t kind, float value);
    LayoutOption_Instance* NewLayoutOptionInt(int32_t kind, int32_t value);

    // The option's value as a float (kinds 0 to 5); another boxed type raises InvalidCastException.
    float LayoutOption_FloatValue(LayoutOption_Instance* option);

    Rect LayoutEntry_PlaceholderRect();

    // The four sizes and the style (the empty style for null), then SetStyle; the options form
    // reads the options last (null reads nothing).
    void LayoutEntry_ctor(LayoutEntry_Instance* self, float minWidth, float maxWidth, float minHeight, float maxHeight,
                          GUIStyle_Instance* style, const MethodRecord* method);
    void LayoutEntry_ctor_Options(LayoutEntry_Instance* self, float minWidth, float maxWidth, float minHeight, float maxHeight,
                                  GUIStyle_Instance* style, ManagedArray* options, const MethodRecord* method);
    LayoutEntry_Instance* NewLayoutEntry(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle_Instance* style,
                                         ManagedArray* options);
    GUIStyle_Instance* LayoutEntry_get_style(LayoutEntry_Instance* self, const MethodRecord* method);
    // Stores the style and adopts it (virtual).
    void LayoutEntry_SetStyle(LayoutEntry_Instance* self, GUIStyle_Instance* style, const MethodRecord* method);
    // Options in array order; a value of the wrong boxed type raises InvalidCastException, a null
    // option NullReferenceException (what was read before keeps its effect).
    void LayoutEntry_ReadOptions(LayoutEntry_Instance* self, ManagedArray* options, const MethodRecord* method);

    // The virtual operations, dispatched on the entry's class.
    RectOffset_Instance* LayoutEntry_Margin(LayoutEntry_Instance* entry);
    void LayoutEntry_MeasureWidth(LayoutEntry_Instance* entry);
    void LayoutEntry_MeasureHeight(LayoutEntry_Instance* entry);
    void LayoutEntry_ArrangeHorizontally(LayoutEntry_Instance* entry, float x, float width);
    void LayoutEntry_ArrangeVertically(LayoutEntry_Instance* entry, float y, float height);

    void LayoutGroup_ctor(LayoutGroup_Instance* self, const MethodRecord* method);
    LayoutGroup_Instance* NewLayoutGroup();
    void LayoutGroup_Append(LayoutGroup_Instance* self, LayoutEntry_Instance* entry, const MethodRecord* method);
    // The next recorded child; past the end an ArgumentException naming the read position, the
    // number of children and the current event's raw type.
    LayoutEntry_Instance* LayoutGroup_NextEntry(LayoutGroup_Instance* self, const MethodRecord* method);
    // The rect of the child handed out last; before any, or past the end, an error is logged and
    // the placeholder rect returned.
    Rect LayoutGroup_LastEntryRect(LayoutGroup_Instance* self, const MethodRecord* method);
    void LayoutGroup_Rewind(LayoutGroup_Instance* self, const MethodRecord* method);

    void ScrollLayoutGroup_ctor(ScrollLayoutGroup_Instance* self, const MethodRecord* method);

    void WordWrapLayoutEntry_ctor(WordWrapLayoutEntry_Instance* self, GUIStyle_Instance* style, GUIContent_Instance* content,
                                  ManagedArray* options, const MethodRecord* method);
    WordWrapLayoutEntry_Instance* NewWordWrapLayoutEntry(GUIStyle_Instance* style, GUIContent_Instance* content, ManagedArray* options);

    void DefineLayoutEntryClasses(ManagedImage* image);
}
