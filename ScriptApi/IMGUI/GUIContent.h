// VexelEngine.GUIContent: what a control shows (text, image, tooltip). Controls given a plain text
// or image fill one shared temporary content (Temp) instead of allocating one per call; the
// shared empty content `none` stands for no content and is compared by identity.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    struct GUIContent_Instance : ManagedObjectHeader
    {
        ManagedString* m_Text;
        ManagedObjectHeader* m_Image;  // VexelEngine.Texture, or null
        ManagedString* m_Tooltip;
    };
    // The native GUI reads the three fields in this order from the managed object.
    static_assert(offsetof(GUIContent_Instance, m_Text) == 16);
    static_assert(offsetof(GUIContent_Instance, m_Image) == 24);
    static_assert(offsetof(GUIContent_Instance, m_Tooltip) == 32);

    struct GUIContent_Statics
    {
        GUIContent_Instance* s_Text;   // the shared temporary content for a text
        GUIContent_Instance* s_Image;  // the shared temporary content for an image
        GUIContent_Instance* none;     // the shared empty content
    };

    extern ManagedClassRecord GUIContent_Class;

    // Text and tooltip empty, image null; then the text or the image.
    void GUIContent_ctor(GUIContent_Instance* self, const MethodRecord* method);
    void GUIContent_ctor_Text(GUIContent_Instance* self, ManagedString* text, const MethodRecord* method);
    void GUIContent_ctor_Image(GUIContent_Instance* self, ManagedObjectHeader* image, const MethodRecord* method);
    // A copy of the other's three fields; a null source raises NullReferenceException.
    void GUIContent_ctor_Copy(GUIContent_Instance* self, GUIContent_Instance* source, const MethodRecord* method);
    ManagedString* GUIContent_get_text(GUIContent_Instance* self, const MethodRecord* method);
    void GUIContent_set_text(GUIContent_Instance* self, ManagedString* value, const MethodRecord* method);

    // The same object on every call of an overload, holding the given text (image) and an empty
    // tooltip; the next call overwrites it.
    GUIContent_Instance* GUIContent_Temp_Text(void*, ManagedString* text, const MethodRecord* method);
    GUIContent_Instance* GUIContent_Temp_Image(void*, ManagedObjectHeader* image, const MethodRecord* method);
    // The text content's text becomes null, the image content's image null, both tooltips empty.
    void GUIContent_ClearStaticCache(void*, const MethodRecord* method);
    GUIContent_Instance* GUIContent_get_none(void*, const MethodRecord* method);

    void DefineGUIContentClass(ManagedImage* image);
}
