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

    // AnimationState's time, speed, length and name: internal calls (a state that is gone raises
    // NullReferenceException "GetRef").
    float AnimationState_get_time(TrackedReference_Instance* self, const MethodRecord* method);
    void AnimationState_set_time(TrackedReference_Instance* self, float value, const MethodRecord* method);
    float AnimationState_get_speed(TrackedReference_Instance* self, const MethodRecord* method);
    void AnimationState_set_speed(TrackedReference_Instance* self, float value, const MethodRecord* method);
    float AnimationState_get_length(TrackedReference_Instance* self, const MethodRecord* method);
    ManagedString* AnimationState_get_name(TrackedReference_Instance* self, const MethodRecord* method);

    // TrackedReference, then AnimationState.
    void DefineTrackedReferenceClasses(ManagedImage* image);
}
