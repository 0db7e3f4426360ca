// VexelEngine.YieldInstruction and the waits a coroutine yields: WaitForEndOfFrame,
// WaitForFixedUpdate and WaitForSeconds. The engine's scheduler reads them by class (a subclass
// counts as its base) and reads WaitForSeconds' m_WaitSeconds in place.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    struct YieldInstruction_Instance : ManagedObjectHeader
    {
    };

    struct WaitForSeconds_Instance : YieldInstruction_Instance
    {
        float m_WaitSeconds;
    };
    // The scheduler reads the seconds at byte 16.
    static_assert(offsetof(WaitForSeconds_Instance, m_WaitSeconds) == 16);

    // The native record a WaitForSeconds crosses to native code as, by value.
    struct WaitForSeconds_Native
    {
        float m_Seconds;
    };

    extern ManagedClassRecord YieldInstruction_Class;
    extern ManagedClassRecord WaitForEndOfFrame_Class;
    extern ManagedClassRecord WaitForFixedUpdate_Class;
    extern ManagedClassRecord WaitForSeconds_Class;

    // The constructors only chain to their base (System.Object's constructor does nothing).
    void YieldInstruction_ctor(YieldInstruction_Instance* self, const MethodRecord* method);
    void WaitForEndOfFrame_ctor(YieldInstruction_Instance* self, const MethodRecord* method);
    void WaitForFixedUpdate_ctor(YieldInstruction_Instance* self, const MethodRecord* method);
    void WaitForSeconds_ctor(WaitForSeconds_Instance* self, float seconds, const MethodRecord* method);

    // The marshaling stubs copy the seconds; clean-up has nothing to free.
    void WaitForSeconds_MarshalToNative(const WaitForSeconds_Instance* managed, WaitForSeconds_Native* native);
    void WaitForSeconds_MarshalFromNative(const WaitForSeconds_Native* native, WaitForSeconds_Instance* managed);
    void WaitForSeconds_MarshalCleanup(WaitForSeconds_Native* native);

    // The finalizer shape of the classes that hold an engine record: release(self) runs first,
    // then always System.Object's finalizer (the base of every one of them, none of which has a
    // finalizer of its own in between); an exception of the release is raised again after it.
    void FinalizeAfterRelease(ManagedObjectHeader* self, void (*release)(ManagedObjectHeader* self));
}
