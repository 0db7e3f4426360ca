// VexelEngine.TrackedReference: a script object over an engine record that is not an engine object
// (an animation state), holding its pointer, which the engine clears when the record goes; and
// VexelEngine.AnimationState, the tracked reference to a legacy animation state.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    struct TrackedReference_Instance : ManagedObjectHeader
    {
        void* m_Ptr; // the engine record; zero once it is gone
    };
    static_assert(offsetof(TrackedReference_Instance, m_Ptr) == 16);

    extern ManagedClassRecord TrackedReference_Class;
    extern ManagedClassRecord AnimationState_Class;

    // A reference whose record is gone equals null; two references are equal over the same record.
    ManagedBool TrackedReference_op_Equality(void*, TrackedReference_Instance* x, TrackedReference_Instance* y, const MethodRecord* method);
    ManagedBool TrackedReference_op_Inequality(void*, TrackedReference_Instance* x, TrackedReference_Instance* y, const MethodRecord* method);
    // The other object as a tracked reference (null when of another class), then the equality.
    ManagedBool TrackedReference_Equals(TrackedReference_Instance* self, ManagedObjectHeader* other, const MethodRecord* method);
    // The pointer's low 32 bits.
    int32_t TrackedReference_GetHashCode(TrackedReference_Instance* self, const MethodRecord* method);
    // The copying marshaling stubs: the pointer.
    void TrackedReference_MarshalToNative(const TrackedReference_Instance* managed, void* native);
    void TrackedReference_MarshalFromNative(const void* native, TrackedReference_Instance* managed);
    void TrackedReference_MarshalCleanup(void* native);

    // TrackedReference, then AnimationState.
    void DefineTrackedReferenceClasses(ManagedImage* image);
}
