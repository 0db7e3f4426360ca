// VexelEngine.RectOffset: the immediate-mode GUI's four integer offsets (left, right, top, bottom),
// held by a native counterpart that its first field points to. Offsets made by a script own their
// counterpart and free it when finalised; offsets a GUIStyle hands out (m_SourceStyle set) belong
// to the style. The reference field keeps it from crossing to native code by value.
#pragma once
#include <atomic>
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"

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
