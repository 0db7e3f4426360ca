// VexelEngine.GUIStyleState: a managed view of one native style state (background and text
// colour). A state made by a script owns a free-standing native state; a state a GUIStyle hands
// out points into the style's native data and keeps the style alive through m_SourceStyle.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Color.h"

namespace VexelEngine
{
    struct GUIStyle_Instance;

    struct GUIStyleState_Instance : ManagedObjectHeader
    {
        void* m_Handle;                    // the native state
        GUIStyle_Instance* m_SourceStyle;  // the style the state belongs to; null for a free-standing one
        ManagedObjectHeader* m_Background;  // VexelEngine.Texture2D read when the view was made
    };
    // The native bindings read the state from the first field.
    static_assert(offsetof(GUIStyleState_Instance, m_Handle) == sizeof(ManagedObjectHeader));
    static_assert(offsetof(GUIStyleState_Instance, m_SourceStyle) == 24 && offsetof(GUIStyleState_Instance, m_Background) == 32);

    extern ManagedClassRecord GUIStyleState_Class;

    // The root constructor, then Init: a free-standing native state.
    void GUIStyleState_ctor(GUIStyleState_Instance* self, const MethodRecord* method);
    // A view of the style's state at handle; the background is read by the ordinary getter, or
    // with fromDeserialization by the one that loads nothing.
    GUIStyleState_Instance* GUIStyleState_MakeView(GUIStyle_Instance* style, void* handle, bool fromDeserialization);
    // Cleanup only for a free-standing state, then the root finaliser; an exception of the clean-up
    // is passed on afterwards.
    void GUIStyleState_Finalize(GUIStyleState_Instance* self, const MethodRecord* method);
    // The background read when the view was made.
    ManagedObjectHeader* GUIStyleState_get_background(GUIStyleState_Instance* self, const MethodRecord* method);
    void GUIStyleState_set_textColor(GUIStyleState_Instance* self, Color value, const MethodRecord* method);

    void DefineGUIStyleStateClass(ManagedImage* image);
}
