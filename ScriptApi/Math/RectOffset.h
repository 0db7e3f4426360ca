// VexelEngine.RectOffset: the immediate-mode GUI's four integer offsets (left, right, top, bottom),
// held by a native counterpart that its first field points to. Offsets made by a script own their
// counterpart and free it when finalised; offsets a GUIStyle hands out (m_SourceStyle set) belong
// to the style. The reference field keeps it from crossing to native code by value.
#pragma once
#include <atomic>
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Rect.h"

namespace VexelEngine
{
    struct RectOffset_Instance : ManagedObjectHeader
    {
        void* m_Ptr;                        // the engine's offsets; zero until Init has run
        ManagedObjectHeader* m_SourceStyle;  // the GUIStyle that owns the offsets, or null
    };
    static_assert(offsetof(RectOffset_Instance, m_Ptr) == 16);
    static_assert(offsetof(RectOffset_Instance, m_SourceStyle) == 24);

    extern ManagedClassRecord RectOffset_Class;

    // The root constructor, then Init.
    void RectOffset_ctor(RectOffset_Instance* self, const MethodRecord* method);
    // A borrowed view of a style's offsets: m_Ptr = the record, m_SourceStyle = the style, which
    // the view keeps alive; it frees nothing.
    void RectOffset_ctor_View(RectOffset_Instance* self, ManagedObjectHeader* sourceStyle, void* source, const MethodRecord* method);
    // Each goes to the native record; nothing is cached here, so a view always shows its style's
    // current values.
    int32_t RectOffset_get_left(RectOffset_Instance* self, const MethodRecord* method);
    void RectOffset_set_left(RectOffset_Instance* self, int32_t value, const MethodRecord* method);
    int32_t RectOffset_get_right(RectOffset_Instance* self, const MethodRecord* method);
    void RectOffset_set_right(RectOffset_Instance* self, int32_t value, const MethodRecord* method);
    int32_t RectOffset_get_top(RectOffset_Instance* self, const MethodRecord* method);
    void RectOffset_set_top(RectOffset_Instance* self, int32_t value, const MethodRecord* method);
    int32_t RectOffset_get_bottom(RectOffset_Instance* self, const MethodRecord* method);
    void RectOffset_set_bottom(RectOffset_Instance* self, int32_t value, const MethodRecord* method);
    int32_t RectOffset_get_horizontal(RectOffset_Instance* self, const MethodRecord* method);
    int32_t RectOffset_get_vertical(RectOffset_Instance* self, const MethodRecord* method);
    // (x + left, y + top, width - left - right, height - top - bottom).
    Rect RectOffset_Remove(RectOffset_Instance* self, Rect rect, const MethodRecord* method);
    // "VexelEngine.RectOffset::Init()": creates the native counterpart and stores it in m_Ptr.
    void RectOffset_Init(RectOffset_Instance* self, const MethodRecord* method);
    // "VexelEngine.RectOffset::Cleanup()": frees the native counterpart.
    void RectOffset_Cleanup(RectOffset_Instance* self, const MethodRecord* method);
    // Without a source style, Cleanup; then the base finaliser, also when Cleanup raised, whose
    // exception is passed on afterwards.
    void RectOffset_Finalize(RectOffset_Instance* self, const MethodRecord* method);
    // Left, right, top and bottom, boxed, in a fixed composite format.
    ManagedString* RectOffset_ToString(RectOffset_Instance* self, const MethodRecord* method);

    // The marshaling stubs: to native and from native raise MarshalDirectiveException naming
    // m_SourceStyle; the clean-up has nothing to free.
    [[noreturn]] void RectOffset_MarshalToNative(const RectOffset_Instance* managed, void* native);
    [[noreturn]] void RectOffset_MarshalFromNative(const void* native, RectOffset_Instance* managed);
    void RectOffset_MarshalCleanup(void* native);

    void DefineRectOffsetClass(ManagedImage* image);
}
