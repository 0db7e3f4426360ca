// VexelEngine.Coroutine: the handle of a running engine coroutine that StartCoroutine returns and
// a coroutine may yield to wait for it. The engine creates it with m_NativePtr set to its record
// and keeps the record alive until the handle's finalizer releases it.
#pragma once
#include <atomic>
#include "ScriptApi/Coroutines/YieldInstruction.h"

namespace VexelEngine
{
    struct Coroutine_Instance : YieldInstruction_Instance
    {
        void* m_NativePtr;
    };
    // The engine's native-record wrapper view.
    static_assert(offsetof(Coroutine_Instance, m_NativePtr) == 16);

    // The native record a coroutine handle crosses to native code as, by value.
    struct Coroutine_Native
    {
        void* m_NativePtr;
    };

    extern ManagedClassRecord Coroutine_Class;


    void Coroutine_ctor(Coroutine_Instance* self, const MethodRecord* method);
    // Internal call "VexelEngine.Coroutine::ReleaseCoroutine()".
    void Coroutine_ReleaseCoroutine(Coroutine_Instance* self, const MethodRecord* method);
    // ReleaseCoroutine, then always the base finalizer (see FinalizeAfterRelease).
    void Coroutine_Finalize(Coroutine_Instance* self, const MethodRecord* method);

    // The marshaling stubs copy the native pointer; clean-up has nothing to free.
    void Coroutine_MarshalToNative(const Coroutine_Instance* managed, Coroutine_Native* native);
    void Coroutine_MarshalFromNative(const Coroutine_Native* native, Coroutine_Instance* managed);
    void Coroutine_MarshalCleanup(Coroutine_Native* native);
}
