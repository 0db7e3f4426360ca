// VexelEngine.AnimationEvent: the record the engine fills when an animation event fires, field by
// field in the order and widths the engine writes. It holds references (an engine object among
// them), so it never crosses to native code by value: both copying marshaling stubs raise
// MarshalDirectiveException naming m_ObjectReferenceParameter.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    struct AnimationEvent_Instance : ManagedObjectHeader
    {
        float time;                                      // event time in the clip
        ManagedString* functionName;                     // the script method to call
        ManagedString* stringParameter;
        ManagedObjectHeader* m_ObjectReferenceParameter; // an engine object, or null
        float floatParameter;
        int32_t intParameter;
        int32_t messageOptions;                          // send-message options
        int32_t source;                                  // 0 none, 1 the legacy Animation, 2 an Animator
        ManagedObjectHeader* stateSender;                // the legacy animation state that fired it
        // The animator's state info (nine 32-bit fields) and clip info (clip instance id, weight)
        // that fired it, zero otherwise; stored for the engine, without script fields until the
        // animator's value types exist.
        int32_t animatorStateInfo[9];
        int32_t animatorClipInfo[2];
    };
    static_assert(offsetof(AnimationEvent_Instance, time) == 16);
    static_assert(offsetof(AnimationEvent_Instance, functionName) == 24);
    static_assert(offsetof(AnimationEvent_Instance, m_ObjectReferenceParameter) == 40);
    static_assert(offsetof(AnimationEvent_Instance, floatParameter) == 48);
    static_assert(offsetof(AnimationEvent_Instance, source) == 60);
    static_assert(offsetof(AnimationEvent_Instance, stateSender) == 64);
    static_assert(offsetof(AnimationEvent_Instance, animatorStateInfo) == 72);
    static_assert(offsetof(AnimationEvent_Instance, animatorClipInfo) == 108);
    static_assert(sizeof(AnimationEvent_Instance) == 120);

    extern ManagedClassRecord AnimationEvent_Class;

    // Empty function name and string parameter; everything else zero or null.
    void AnimationEvent_ctor(AnimationEvent_Instance* self, const MethodRecord* method);

    // The marshaling stubs: to native and from native raise MarshalDirectiveException; clean-up
    // has nothing to free.
    [[noreturn]] void AnimationEvent_MarshalToNative(const AnimationEvent_Instance* managed, void* native);
    [[noreturn]] void AnimationEvent_MarshalFromNative(const void* native, AnimationEvent_Instance* managed);
    void AnimationEvent_MarshalCleanup(void* native);

    void DefineAnimationEventClass(ManagedImage* image);
}
