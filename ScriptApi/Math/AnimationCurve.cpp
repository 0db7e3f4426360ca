#include "ScriptApi/Math/AnimationCurve.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord AnimationCurve_Class;

    namespace
    {
        // System.Object's Finalize, called directly (not through the virtual table).
        void BaseFinalize(AnimationCurve_Instance* self) { BaseCall<void>(&::Object_Class, kSlotFinalize, self); }
    }

    void AnimationCurve_ctor(AnimationCurve_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        AnimationCurve_Init(self, nullptr, nullptr);
    }

    void AnimationCurve_ctor_Keys(AnimationCurve_Instance* self, ManagedArray* keys, const MethodRecord*)
    {
        NullCheck(self);
        AnimationCurve_Init(self, keys, nullptr);
    }

    void AnimationCurve_Finalize(AnimationCurve_Instance* self, const MethodRecord*)
    {
        try
        {
            AnimationCurve_Cleanup(self, nullptr);
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            ManagedException* raised = wrapper.exception;
            BaseFinalize(self);
            RaiseManagedException(raised);
        }
        BaseFinalize(self);
    }

    void AnimationCurve_Init(AnimationCurve_Instance* self, ManagedArray* keys, const MethodRecord*)
    {
        VEXEL_ICALL(AnimationCurve_Init)(self, keys);
    }

    void AnimationCurve_Cleanup(AnimationCurve_Instance* self, const MethodRecord*) { VEXEL_ICALL(AnimationCurve_Cleanup)(self); }

    float AnimationCurve_Evaluate(AnimationCurve_Instance* self, float time, const MethodRecord*)
    {
        return VEXEL_ICALL(AnimationCurve_Evaluate)(self, time);
    }

    int32_t AnimationCurve_get_length(AnimationCurve_Instance* self, const MethodRecord*) { return VEXEL_ICALL(AnimationCurve_get_length)(self); }

    namespace
    {
        MethodRecord s_Ctor = MakeMethod<&AnimationCurve_ctor>(".ctor");
        MethodRecord s_CtorKeys = MakeMethod<&AnimationCurve_ctor_Keys>(".ctor");
        MethodRecord s_Finalize = MakeMethod<&AnimationCurve_Finalize>("Finalize");
        MethodRecord s_Init = MakeMethod<&AnimationCurve_Init>("Init");
        MethodRecord s_Cleanup = MakeMethod<&AnimationCurve_Cleanup>("Cleanup");
        MethodRecord s_Evaluate = MakeMethod<&AnimationCurve_Evaluate>("Evaluate", 0, &Single_Class);
        MethodRecord s_GetLength = MakeMethod<&AnimationCurve_get_length>("get_length", 0, &Int32_Class);
    }

    void DefineAnimationCurveClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, AnimationCurve_Class, "VexelEngine", "AnimationCurve", &::Object_Class, sizeof(AnimationCurve_Instance))
            .Sealed()
            .TypeAttributes(kTypeAttrSerializable)
            .Field("m_Ptr", offsetof(AnimationCurve_Instance, m_Ptr), kTypeI, &IntPtr_Class, kFieldAttrPrivate)
            .Method(s_Ctor)
            .Method(s_CtorKeys)
            .Method(s_Init)
            .Method(s_Cleanup)
            .Method(s_Evaluate)
            .Method(s_GetLength)
            .Virtual(kSlotFinalize, s_Finalize);
    }
}
