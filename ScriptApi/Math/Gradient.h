// VexelEngine.Gradient: a managed handle on an engine gradient. The constructor makes the engine
// allocate the native gradient; the finalizer (on the runtime's finalizer thread) has it deleted.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    struct Gradient_Instance : ManagedObjectHeader
    {
        void* m_NativePtr;  // zero until Init has run and again after Cleanup
    };
    static_assert(offsetof(Gradient_Instance, m_NativePtr) == 16);

    extern ManagedClassRecord Gradient_Class;

    // The base constructor, then the internal call Init.
    void Gradient_ctor(Gradient_Instance* self, const MethodRecord* method);
    // Cleanup in a protected region, then always the base finalizer; an exception of Cleanup is
    // raised again after it.
    void Gradient_Finalize(Gradient_Instance* self, const MethodRecord* method);
    // The internal calls themselves (instance calls: the receiver is passed on).
    void Gradient_Init(Gradient_Instance* self, const MethodRecord* method);
    void Gradient_Cleanup(Gradient_Instance* self, const MethodRecord* method);

    // "VexelEngine.Gradient::Init()"
    // "VexelEngine.Gradient::Cleanup()"

    void DefineGradientClass(ManagedImage* image);
}
