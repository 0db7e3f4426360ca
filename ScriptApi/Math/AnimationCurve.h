// VexelEngine.AnimationCurve: a managed handle on an engine curve of float keys, and
// VexelEngine.Keyframe, one key by value. The constructor has the engine make the curve; the
// finalizer (on the runtime's finalizer thread) frees it. Script fields of this type are
// serialized through the engine curve's own transfer.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    // The engine curve's key, field for field: time, value, in and out slope (16 bytes).
    struct Keyframe
    {
        float m_Time;
        float m_Value;
        float m_InTangent;
        float m_OutTangent;
    };
    static_assert(sizeof(Keyframe) == 16 && offsetof(Keyframe, m_OutTangent) == 12);

    extern ManagedClassRecord Keyframe_Class;

    // (time, value) with both tangents 0.
    void Keyframe_ctor(Keyframe* self, float time, float value, const MethodRecord* method);
    void Keyframe_ctor_Tangents(Keyframe* self, float time, float value, float inTangent, float outTangent, const MethodRecord* method);
    float Keyframe_get_time(Keyframe* self, const MethodRecord* method);
    void Keyframe_set_time(Keyframe* self, float value, const MethodRecord* method);
    float Keyframe_get_value(Keyframe* self, const MethodRecord* method);
    void Keyframe_set_value(Keyframe* self, float value, const MethodRecord* method);
    float Keyframe_get_inTangent(Keyframe* self, const MethodRecord* method);
    void Keyframe_set_inTangent(Keyframe* self, float value, const MethodRecord* method);
    float Keyframe_get_outTangent(Keyframe* self, const MethodRecord* method);
    void Keyframe_set_outTangent(Keyframe* self, float value, const MethodRecord* method);
    // Always 0; the setter keeps nothing.
    int32_t Keyframe_get_tangentMode(Keyframe* self, const MethodRecord* method);
    void Keyframe_set_tangentMode(Keyframe* self, int32_t value, const MethodRecord* method);

    struct AnimationCurve_Instance : ManagedObjectHeader
    {
        void* m_Ptr; // the engine curve; zero until Init has run and again after Cleanup
    };
    static_assert(offsetof(AnimationCurve_Instance, m_Ptr) == 16);

    extern ManagedClassRecord AnimationCurve_Class;

    // The root constructor, then Init(null): a curve without keys.
    void AnimationCurve_ctor(AnimationCurve_Instance* self, const MethodRecord* method);
    // The root constructor, then Init(keys).
    void AnimationCurve_ctor_Keys(AnimationCurve_Instance* self, ManagedArray* keys, const MethodRecord* method);
    // Cleanup in a protected region, then always the base finalizer; an exception of Cleanup is
    // raised again after it.
    void AnimationCurve_Finalize(AnimationCurve_Instance* self, const MethodRecord* method);
    // The internal calls.
    void AnimationCurve_Init(AnimationCurve_Instance* self, ManagedArray* keys, const MethodRecord* method);
    void AnimationCurve_Cleanup(AnimationCurve_Instance* self, const MethodRecord* method);
    float AnimationCurve_Evaluate(AnimationCurve_Instance* self, float time, const MethodRecord* method);
    int32_t AnimationCurve_get_length(AnimationCurve_Instance* self, const MethodRecord* method);
    ManagedArray* AnimationCurve_GetKeys(AnimationCurve_Instance* self, const MethodRecord* method);
    void AnimationCurve_INTERNAL_CALL_GetKey_Internal(void*, AnimationCurve_Instance* self, int32_t index, Keyframe* value, const MethodRecord* method);
    // keys: GetKeys.
    ManagedArray* AnimationCurve_get_keys(AnimationCurve_Instance* self, const MethodRecord* method);
    // this[index]: a zeroed key filled by INTERNAL_CALL_GetKey_Internal; a bad index raises
    // IndexOutOfRangeException.
    Keyframe AnimationCurve_get_Item(AnimationCurve_Instance* self, int32_t index, const MethodRecord* method);

    void DefineKeyframeClass(ManagedImage* image);
    void DefineAnimationCurveClass(ManagedImage* image);
}
