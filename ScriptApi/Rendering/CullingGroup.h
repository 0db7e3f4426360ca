// VexelEngine.CullingGroup: a plain managed class (not an engine object) over the engine's native
// culling group. Its first field is the native group, its second the StateChanged delegate that
// receives the group's visibility and distance-band changes. The engine delivers a batch of changes
// through the static SendEvents; Dispose ends the native group, and a group never disposed is
// reported and ended by its finaliser. CullingGroupEvent is one change, laid out as the engine's
// event record (8 bytes apart in the engine's array).
#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    struct CullingGroupEvent
    {
        int32_t m_Index;        // the sphere's index in the group
        uint8_t m_PreviousState; // bit 7 visible, bits 0 to 6 the distance band
        uint8_t m_CurrentState;
    };
    static_assert(offsetof(CullingGroupEvent, m_PreviousState) == 4 && offsetof(CullingGroupEvent, m_CurrentState) == 5);
    static_assert(sizeof(CullingGroupEvent) == 8);

    struct CullingGroup_Instance : ManagedObjectHeader
    {
        void* m_Ptr;                       // the native group; null when there is none
        ManagedDelegate* m_OnStateChanged; // StateChanged, or null
    };
    static_assert(offsetof(CullingGroup_Instance, m_Ptr) == 16 && offsetof(CullingGroup_Instance, m_OnStateChanged) == 24);

    extern ManagedClassRecord CullingGroup_Class;
    extern ManagedClassRecord CullingGroupStateChanged_Class;
    extern ManagedClassRecord CullingGroupEvent_Class;

    // The engine destroys the native group and clears m_Ptr.
    void CullingGroup_Dispose(CullingGroup_Instance* self, const MethodRecord* method);
    // An undisposed group is reported and ended through FinalizerFailure; the base finaliser runs
    // also when that raised, and the exception is passed on after it.
    void CullingGroup_Finalize(CullingGroup_Instance* self, const MethodRecord* method);
    // Called by the engine with the address of count event records: a null group raises
    // NullReferenceException; without a delegate or events nothing happens; else the delegate,
    // read again before every event, is invoked once per record and raises NullReferenceException
    // when a callback has cleared it.
    void CullingGroup_SendEvents(void* receiver, CullingGroup_Instance* group, intptr_t events, int32_t count, const MethodRecord* method);
    void CullingGroup_FinalizerFailure(CullingGroup_Instance* self, const MethodRecord* method);

    void CullingGroupStateChanged_Invoke(ManagedDelegate* self, CullingGroupEvent sphere, const MethodRecord* method);

    // The class holds a reference (the delegate): both copying stubs raise MarshalDirectiveException
    // naming m_OnStateChanged; clean-up has nothing to free.
    [[noreturn]] void CullingGroup_MarshalToNative(const CullingGroup_Instance* managed, void* native);
    [[noreturn]] void CullingGroup_MarshalFromNative(const void* native, CullingGroup_Instance* managed);
    void CullingGroup_MarshalCleanup(void* native);

    // The native form of an event is the same layout: the three fields are copied.
    void CullingGroupEvent_MarshalToNative(const CullingGroupEvent* managed, CullingGroupEvent* native);
    void CullingGroupEvent_MarshalFromNative(const CullingGroupEvent* native, CullingGroupEvent* managed);
    void CullingGroupEvent_MarshalCleanup(CullingGroupEvent* native);

    void DefineCullingGroupClasses(ManagedImage* image);
}
