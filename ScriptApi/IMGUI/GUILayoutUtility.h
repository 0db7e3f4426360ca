// VexelEngine.GUILayoutUtility: the recorded layouts (one LayoutState per GUI caller and one per
// window), the selection of the current one when a GUI call or a window function starts, rect
// reservation (appending entries in the Layout event, handing out their arranged rects in the
// others), layout groups and area groups, and the layout pass run when a Layout event ends. Also
// the class GUILayoutUtility/LayoutState and the wrappers of the window list's two rect calls.
#pragma once
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/IMGUI/LayoutEntry.h"
#include "ScriptApi/Math/Rect.h"

namespace VexelEngine
{
    struct LayoutState_Instance : ManagedObjectHeader
    {
        LayoutGroup_Instance* activeGroup;  // the root in a stored state, the innermost open group in the current one
        ManagedList* openGroups;            // System.Collections.Stack of LayoutGroup, the root at the bottom
        LayoutGroup_Instance* freeGroups;   // the groups of layout areas, laid out one by one
    };

    struct GUILayoutUtility_Statics
    {
        ManagedDictionary* storedLayouts;        // Dictionary<int, LayoutState> by GUI caller id
        ManagedDictionary* storedWindowLayouts;  // Dictionary<int, LayoutState> by window id
        LayoutState_Instance* current;
        Rect placeholderRect;
        GUIStyle_Instance* spaceStyle;  // null until first asked for
    };

    extern ManagedClassRecord GUILayoutUtility_Class;
    extern ManagedClassRecord LayoutState_Class;

    // The current state (its three fields point at those of the selected stored state).
    LayoutState_Instance* GUILayoutUtility_Current();
    // The style of space entries, made on first use; every read clears its stretch-width flag.
    GUIStyle_Instance* GUILayoutUtility_SpaceStyle(void*, const MethodRecord* method);
    // The same object without touching it, or null before its first use (how the layout engine
    // tells space entries apart).
    GUIStyle_Instance* GUILayoutUtility_SpaceStyleObject();

    LayoutState_Instance* GUILayoutUtility_SelectCache(void*, int32_t id, ManagedBool isWindow, const MethodRecord* method);
    void GUILayoutUtility_BeginLayout(void*, int32_t callerID, const MethodRecord* method);
    void GUILayoutUtility_BeginWindowLayout(void*, int32_t windowID, GUIStyle_Instance* style, ManagedArray* options, const MethodRecord* method);
    void GUILayoutUtility_RunLayout(void*, const MethodRecord* method);
    void GUILayoutUtility_RunFullScreenLayout(void*, const MethodRecord* method);
    void GUILayoutUtility_LayoutDetachedGroups(void*, LayoutGroup_Instance* freeGroup, const MethodRecord* method);
    void GUILayoutUtility_LayoutDetachedGroup(void*, LayoutGroup_Instance* group, const MethodRecord* method);

    // groupType is a System.Type assignable to LayoutGroup.
    LayoutGroup_Instance* GUILayoutUtility_BeginLayoutGroup(void*, GUIStyle_Instance* style, ManagedArray* options, ManagedObjectHeader* groupType,
                                                            const MethodRecord* method);
    void GUILayoutUtility_EndLayoutGroup(void*, const MethodRecord* method);
    LayoutGroup_Instance* GUILayoutUtility_BeginAreaGroup(void*, GUIStyle_Instance* style, ManagedObjectHeader* groupType, const MethodRecord* method);
    LayoutGroup_Instance* GUILayoutUtility_CreateGroupOfType(void*, ManagedObjectHeader* type, const MethodRecord* method);

    Rect GUILayoutUtility_GetRect(void*, GUIContent_Instance* content, GUIStyle_Instance* style, ManagedArray* options, const MethodRecord* method);
    Rect GUILayoutUtility_GetRect_Size(void*, float width, float height, const MethodRecord* method);
    Rect GUILayoutUtility_GetRect_SizeOptions(void*, float width, float height, ManagedArray* options, const MethodRecord* method);
    Rect GUILayoutUtility_GetRect_SizeStyle(void*, float width, float height, GUIStyle_Instance* style, ManagedArray* options,
                                            const MethodRecord* method);
    Rect GUILayoutUtility_GetLastRect(void*, const MethodRecord* method);
    // Content-sized: checks the GUI call; Used gives the placeholder, Layout appends an entry (a
    // word-wrapped one when the style's height follows its width) and gives the placeholder, any
    // other event the next recorded entry's rect.
    Rect GUILayoutUtility_ReserveRect(void*, GUIContent_Instance* content, GUIStyle_Instance* style, ManagedArray* options,
                                      const MethodRecord* method);
    Rect GUILayoutUtility_ReserveRect_Sizes(void*, float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle_Instance* style,
                                            ManagedArray* options, const MethodRecord* method);

    Rect GUILayoutUtility_Internal_GetWindowRect(void*, int32_t windowID, const MethodRecord* method);
    void GUILayoutUtility_Internal_MoveWindow(void*, int32_t windowID, Rect rect, const MethodRecord* method);

    void DefineGUILayoutUtilityClasses(ManagedImage* image);
}
