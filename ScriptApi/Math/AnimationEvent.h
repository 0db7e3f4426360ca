// VexelEngine.AnimationEvent: the record the engine fills when an animation event fires, field by
// field in the order and widths the engine writes, with its accessors. It holds references (an
// engine object among them), so it never crosses to native code by value: both copying marshaling
// stubs raise MarshalDirectiveException naming m_ObjectReferenceParameter.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Animation/TrackedReference.h"

namespace VexelEngine
{
    // The animator's state that fired an event (nine 32-bit fields) and its clip (instance id,
    // weight), as the engine copies them; their script value types come with the animator.
    struct AnimatorStateInfo
    {
        int32_t m_Name;
        int32_t m_Path;
        int32_t m_FullPath;
        float m_NormalizedTime;
        float m_Length;
        float m_Speed;
        float m_SpeedMultiplier;
        int32_t m_Tag;
        int32_t m_Loop;
    };
    static_assert(sizeof(AnimatorStateInfo) == 36);
    struct AnimatorClipInfo
    {
        int32_t m_ClipInstanceID;
        float m_Weight;
    };
    static_assert(sizeof(AnimatorClipInfo) == 8);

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
        TrackedReference_Instance* stateSender;          // the legacy animation state that fired it
        AnimatorStateInfo animatorStateInfo;
        AnimatorClipInfo animatorClipInfo;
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

    // Plain accessors; data is the deprecated name of stringParameter.
    float AnimationEvent_get_time(AnimationEvent_Instance* self, const MethodRecord* method);
    void AnimationEvent_set_time(AnimationEvent_Instance* self, float value, const MethodRecord* method);
    ManagedString* AnimationEvent_get_functionName(AnimationEvent_Instance* self, const MethodRecord* method);
    void AnimationEvent_set_functionName(AnimationEvent_Instance* self, ManagedString* value, const MethodRecord* method);
    ManagedString* AnimationEvent_get_stringParameter(AnimationEvent_Instance* self, const MethodRecord* method);
    void AnimationEvent_set_stringParameter(AnimationEvent_Instance* self, ManagedString* value, const MethodRecord* method);
    ManagedString* AnimationEvent_get_data(AnimationEvent_Instance* self, const MethodRecord* method);
    void AnimationEvent_set_data(AnimationEvent_Instance* self, ManagedString* value, const MethodRecord* method);
    float AnimationEvent_get_floatParameter(AnimationEvent_Instance* self, const MethodRecord* method);
    void AnimationEvent_set_floatParameter(AnimationEvent_Instance* self, float value, const MethodRecord* method);
    int32_t AnimationEvent_get_intParameter(AnimationEvent_Instance* self, const MethodRecord* method);
    void AnimationEvent_set_intParameter(AnimationEvent_Instance* self, int32_t value, const MethodRecord* method);
    ManagedObjectHeader* AnimationEvent_get_objectReferenceParameter(AnimationEvent_Instance* self, const MethodRecord* method);
    void AnimationEvent_set_objectReferenceParameter(AnimationEvent_Instance* self, ManagedObjectHeader* value, const MethodRecord* method);
    int32_t AnimationEvent_get_messageOptions(AnimationEvent_Instance* self, const MethodRecord* method);
    void AnimationEvent_set_messageOptions(AnimationEvent_Instance* self, int32_t value, const MethodRecord* method);
    // source is 1 (legacy) or 2 (animator).
    ManagedBool AnimationEvent_get_isFiredByLegacy(AnimationEvent_Instance* self, const MethodRecord* method);
    ManagedBool AnimationEvent_get_isFiredByAnimator(AnimationEvent_Instance* self, const MethodRecord* method);
    // The senders: each logs an error through Debug.LogError when the event came from the other
    // kind of player, and returns the (then empty) value all the same.
    TrackedReference_Instance* AnimationEvent_get_animationState(AnimationEvent_Instance* self, const MethodRecord* method);
    AnimatorStateInfo AnimationEvent_get_animatorStateInfo(AnimationEvent_Instance* self, const MethodRecord* method);
    AnimatorClipInfo AnimationEvent_get_animatorClipInfo(AnimationEvent_Instance* self, const MethodRecord* method);
    // 33 × the function name's hash + the time's hash; a null name raises NullReferenceException.
    int32_t AnimationEvent_GetHash(AnimationEvent_Instance* self, const MethodRecord* method);

    // The marshaling stubs: to native and from native raise MarshalDirectiveException; clean-up
    // has nothing to free.
    [[noreturn]] void AnimationEvent_MarshalToNative(const AnimationEvent_Instance* managed, void* native);
    [[noreturn]] void AnimationEvent_MarshalFromNative(const void* native, AnimationEvent_Instance* managed);
    void AnimationEvent_MarshalCleanup(void* native);

    void DefineAnimationEventClass(ManagedImage* image);
}
