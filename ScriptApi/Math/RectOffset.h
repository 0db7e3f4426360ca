// VexelEngine.RectOffset: the immediate-mode GUI's four integer offsets (left, right, top, bottom),
// held by a native counterpart that its first field points to. Only its parameterless
// constructor lives here: it asks the engine for the native counterpart.
#pragma once
#include <atomic>
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    struct RectOffset_Instance : ManagedObjectHeader
    {
        void* m_Ptr; // the engine's offsets; zero until Init has run
    };
    static_assert(offsetof(RectOffset_Instance, m_Ptr) == 16);

    extern ManagedClassRecord RectOffset_Class;

    // The root constructor, then Init.
    void RectOffset_ctor(RectOffset_Instance* self, const MethodRecord* method);
    // "VexelEngine.RectOffset::Init()": creates the native counterpart and stores it in m_Ptr.
    void RectOffset_Init(RectOffset_Instance* self, const MethodRecord* method);

    void DefineRectOffsetClass(ManagedImage* image);
}
