// VexelEngine.AnimationCurve: a managed handle on an engine curve of float keys. The constructor
// has the engine make the curve; the finalizer (on the runtime's finalizer thread) frees it.
// Script fields of this type are serialized through the engine curve's own transfer.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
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

    void DefineAnimationCurveClass(ManagedImage* image);
}
