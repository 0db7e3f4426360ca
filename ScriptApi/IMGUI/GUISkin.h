// VexelEngine.GUISkin: a scriptable object bundling a font, the twenty built-in styles of the GUI
// controls, custom styles and the text-editing settings, and finding styles by name through a
// case-insensitive cache. Also the delegate GUISkin/SkinChangedDelegate, invoked when a skin is
// made current.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/IMGUI/GUISettings.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/Objects/ScriptableObject.h"

namespace VexelEngine
{
    // The built-in styles in field (and serialized) order: property name, field suffix.
#define VEXEL_GUISKIN_BUILTIN_STYLES(X)                                                              \
    X(box, Box) X(button, Button) X(toggle, Toggle) X(label, Label) X(textField, TextField)          \
    X(textArea, TextArea) X(window, Window) X(horizontalSlider, HorizontalSlider)                    \
    X(horizontalSliderThumb, HorizontalSliderThumb) X(verticalSlider, VerticalSlider)                \
    X(verticalSliderThumb, VerticalSliderThumb) X(horizontalScrollbar, HorizontalScrollbar)          \
    X(horizontalScrollbarThumb, HorizontalScrollbarThumb)                                            \
    X(horizontalScrollbarLeftButton, HorizontalScrollbarLeftButton)                                  \
    X(horizontalScrollbarRightButton, HorizontalScrollbarRightButton) X(verticalScrollbar, VerticalScrollbar) \
    X(verticalScrollbarThumb, VerticalScrollbarThumb) X(verticalScrollbarUpButton, VerticalScrollbarUpButton) \
    X(verticalScrollbarDownButton, VerticalScrollbarDownButton) X(scrollView, ScrollView)

    enum GUISkinStyleIndex : int32_t
    {
#define VEXEL_GUISKIN_STYLE_INDEX(property, Suffix) kSkinStyle##Suffix,
        VEXEL_GUISKIN_BUILTIN_STYLES(VEXEL_GUISKIN_STYLE_INDEX)
#undef VEXEL_GUISKIN_STYLE_INDEX
        kSkinBuiltinStyleCount
    };
    static_assert(kSkinBuiltinStyleCount == 20);

    struct GUISkin_Instance : ScriptableObject_Instance
    {
        ManagedObjectHeader* m_Font;  // VexelEngine.Font, or null
        GUIStyle_Instance* m_BuiltinStyles[kSkinBuiltinStyleCount];  // m_Box ... m_ScrollView
        ManagedArray* m_CustomStyles;  // GUIStyle[], or null
        GUISettings_Instance* m_Settings;
        ManagedDictionary* m_Styles;  // Dictionary<string, GUIStyle>, null until built; not serialized
    };
    static_assert(offsetof(GUISkin_Instance, m_Font) == 32 && offsetof(GUISkin_Instance, m_CustomStyles) == 200 &&
                  offsetof(GUISkin_Instance, m_Styles) == 216);

    struct GUISkin_Statics
    {
        GUISkin_Instance* current;     // made current last, or null
        GUIStyle_Instance* s_Error;    // made on first read
        ManagedDelegate* m_SkinChanged;  // GUISkin/SkinChangedDelegate, or null
    };

    extern ManagedClassRecord GUISkin_Class;
    extern ManagedClassRecord SkinChangedDelegate_Class;

    // Settings, the scriptable object's construction, then a custom-style array of one null.
    void GUISkin_ctor(GUISkin_Instance* self, const MethodRecord* method);
    // The OnEnable message: Apply.
    void GUISkin_OnEnable(GUISkin_Instance* self, const MethodRecord* method);
    // Logs a message when there is no custom-style array, then BuildStyleCache.
    void GUISkin_Apply(GUISkin_Instance* self, const MethodRecord* method);
    // Fills null built-in styles, enters the built-in styles under their fixed names (renaming
    // them) and then the custom ones under their own names, and marks the error style.
    void GUISkin_BuildStyleCache(GUISkin_Instance* self, const MethodRecord* method);

    ManagedObjectHeader* GUISkin_get_font(GUISkin_Instance* self, const MethodRecord* method);
    // Also the default font when this skin is current; then Apply.
    void GUISkin_set_font(GUISkin_Instance* self, ManagedObjectHeader* value, const MethodRecord* method);
    GUIStyle_Instance* GUISkin_GetBuiltinStyle(GUISkin_Instance* self, GUISkinStyleIndex index);
    // Stores the style, then Apply.
    void GUISkin_SetBuiltinStyle(GUISkin_Instance* self, GUISkinStyleIndex index, GUIStyle_Instance* value);
    ManagedArray* GUISkin_get_customStyles(GUISkin_Instance* self, const MethodRecord* method);
    void GUISkin_set_customStyles(GUISkin_Instance* self, ManagedArray* value, const MethodRecord* method);
    GUISettings_Instance* GUISkin_get_settings(GUISkin_Instance* self, const MethodRecord* method);

    // The cached style of that name (any case), or null; a null or destroyed skin logs an error.
    GUIStyle_Instance* GUISkin_FindStyle(GUISkin_Instance* self, ManagedString* name, const MethodRecord* method);
    // FindStyle, or a warning naming the style, the skin and the current event's type and the
    // error style.
    GUIStyle_Instance* GUISkin_GetStyle(GUISkin_Instance* self, ManagedString* name, const MethodRecord* method);
    // current = this skin, its font the default font, then skinChanged.
    void GUISkin_MakeCurrent(GUISkin_Instance* self, const MethodRecord* method);
    // An IEnumerator over the cached styles (built first when absent), in the cache's order.
    ManagedObjectHeader* GUISkin_GetEnumerator(GUISkin_Instance* self, const MethodRecord* method);
    // The one error style of every skin: a new style made on first read.
    GUIStyle_Instance* GUISkin_get_error(void*, const MethodRecord* method);
    GUISkin_Instance* GUISkin_get_current(void*, const MethodRecord* method);
    // What the GUI's skin setter does with a skin: one that is not a live engine object is replaced
    // by the default skin (GUIUtility.GetDefaultSkin), which is made current; the installed skin
    // is returned. Without a built-in skin (no built-in resources) nothing is made current and
    // null is returned.
    GUISkin_Instance* GUISkin_Install(void*, GUISkin_Instance* skin, const MethodRecord* method);
    // The skin the running GUI call draws with: ArgumentException outside a GUI call, else current.
    GUISkin_Instance* GUISkin_GetCurrentInGUI(void*, const MethodRecord* method);

    void DefineGUISkinClasses(ManagedImage* image);
}
