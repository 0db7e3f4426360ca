#include "ScriptApi/Math/AnimationCurve.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Math/VectorClasses.h"

namespace VexelEngine
{
    ManagedClassRecord Keyframe_Class;
    ManagedClassRecord AnimationCurve_Class;

    void Keyframe_ctor(Keyframe* self, float time, float value, const MethodRecord*) { *self = Keyframe{time, value, 0.0f, 0.0f}; }
    void Keyframe_ctor_Tangents(Keyframe* self, float time, float value, float inTangent, float outTangent, const MethodRecord*)
    {
        *self = Keyframe{time, value, inTangent, outTangent};
    }
    float Keyframe_get_time(Keyframe* self, const MethodRecord*) { return self->m_Time; }
    void Keyframe_set_time(Keyframe* self, float value, const MethodRecord*) { self->m_Time = value; }
    float Keyframe_get_value(Keyframe* self, const MethodRecord*) { return self->m_Value; }
    void Keyframe_set_value(Keyframe* self, float value, const MethodRecord*) { self->m_Value = value; }
    float Keyframe_get_inTangent(Keyframe* self, const MethodRecord*) { return self->m_InTangent; }
    void Keyframe_set_inTangent(Keyframe* self, float value, const MethodRecord*) { self->m_InTangent = value; }
    float Keyframe_get_outTangent(Keyframe* self, const MethodRecord*) { return self->m_OutTangent; }
    void Keyframe_set_outTangent(Keyframe* self, float value, const MethodRecord*) { self->m_OutTangent = value; }
    int32_t Keyframe_get_tangentMode(Keyframe*, const MethodRecord*) { return 0; }
    void Keyframe_set_tangentMode(Keyframe*, int32_t, const MethodRecord*) {}

    namespace
    {
        MethodRecord s_KeyCtor = MakeMathMethod<&Keyframe_ctor, &Single_Class, &Single_Class>(".ctor", 0, nullptr);
        MethodRecord s_KeyCtorTangents =
            MakeMathMethod<&Keyframe_ctor_Tangents, &Single_Class, &Single_Class, &Single_Class, &Single_Class>(".ctor", 0, nullptr);
        MethodRecord s_KeyGetTime = MakeMathMethod<&Keyframe_get_time>("get_time", 0, &Single_Class);
        MethodRecord s_KeySetTime = MakeMathMethod<&Keyframe_set_time, &Single_Class>("set_time", 0, nullptr);
        MethodRecord s_KeyGetValue = MakeMathMethod<&Keyframe_get_value>("get_value", 0, &Single_Class);
        MethodRecord s_KeySetValue = MakeMathMethod<&Keyframe_set_value, &Single_Class>("set_value", 0, nullptr);
        MethodRecord s_KeyGetIn = MakeMathMethod<&Keyframe_get_inTangent>("get_inTangent", 0, &Single_Class);
        MethodRecord s_KeySetIn = MakeMathMethod<&Keyframe_set_inTangent, &Single_Class>("set_inTangent", 0, nullptr);
        MethodRecord s_KeyGetOut = MakeMathMethod<&Keyframe_get_outTangent>("get_outTangent", 0, &Single_Class);
        MethodRecord s_KeySetOut = MakeMathMethod<&Keyframe_set_outTangent, &Single_Class>("set_outTangent", 0, nullptr);
        MethodRecord s_KeyGetMode = MakeMathMethod<&Keyframe_get_tangentMode>("get_tangentMode", 0, &Int32_Class);
        MethodRecord s_KeySetMode = MakeMathMethod<&Keyframe_set_tangentMode, &Int32_Class>("set_tangentMode", 0, nullptr);
    }

    void DefineKeyframeClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, Keyframe_Class, "VexelEngine", "Keyframe", &ValueType_Class, 0)
            .ValueType(sizeof(Keyframe), alignof(Keyframe))
            .Sealed()
            .Field("time", BoxedFieldOffset(offsetof(Keyframe, m_Time)), kTypeR4, &Single_Class, kFieldAttrPrivate)
            .Field("value", BoxedFieldOffset(offsetof(Keyframe, m_Value)), kTypeR4, &Single_Class, kFieldAttrPrivate)
            .Field("inTangent", BoxedFieldOffset(offsetof(Keyframe, m_InTangent)), kTypeR4, &Single_Class, kFieldAttrPrivate)
            .Field("outTangent", BoxedFieldOffset(offsetof(Keyframe, m_OutTangent)), kTypeR4, &Single_Class, kFieldAttrPrivate)
            .Method(s_KeyCtor)
            .Method(s_KeyCtorTangents)
            .Method(s_KeyGetTime)
            .Method(s_KeySetTime)
            .Method(s_KeyGetValue)
            .Method(s_KeySetValue)
            .Method(s_KeyGetIn)
            .Method(s_KeySetIn)
            .Method(s_KeyGetOut)
            .Method(s_KeySetOut)
            .Method(s_KeyGetMode)
            .Method(s_KeySetMode);
    }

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

    ManagedArray* AnimationCurve_GetKeys(AnimationCurve_Instance* self, const MethodRecord*) { return VEXEL_ICALL(AnimationCurve_GetKeys)(self); }

    void AnimationCurve_INTERNAL_CALL_GetKey_Internal(void*, AnimationCurve_Instance* self, int32_t index, Keyframe* value, const MethodRecord*)
    {
        VEXEL_ICALL(AnimationCurve_INTERNAL_CALL_GetKey_Internal)(self, index, value);
    }

    ManagedArray* AnimationCurve_get_keys(AnimationCurve_Instance* self, const MethodRecord*) { return AnimationCurve_GetKeys(self, nullptr); }

    Keyframe AnimationCurve_get_Item(AnimationCurve_Instance* self, int32_t index, const MethodRecord*)
    {
        Keyframe key{};
        AnimationCurve_INTERNAL_CALL_GetKey_Internal(nullptr, self, index, &key, nullptr);
        return key;
    }

    namespace
    {
        MethodRecord s_Ctor = MakeMethod<&AnimationCurve_ctor>(".ctor");
        MethodRecord s_CtorKeys = MakeMethod<&AnimationCurve_ctor_Keys>(".ctor");
        MethodRecord s_Finalize = MakeMethod<&AnimationCurve_Finalize>("Finalize");
        MethodRecord s_Init = MakeMethod<&AnimationCurve_Init>("Init");
        MethodRecord s_Cleanup = MakeMethod<&AnimationCurve_Cleanup>("Cleanup");
        MethodRecord s_Evaluate = MakeMethod<&AnimationCurve_Evaluate>("Evaluate", 0, &Single_Class);
        MethodRecord s_GetLength = MakeMethod<&AnimationCurve_get_length>("get_length", 0, &Int32_Class);
        MethodRecord s_GetKeys = MakeMethod<&AnimationCurve_GetKeys>("GetKeys");
        MethodRecord s_GetKeyInternal = MakeMethod<&AnimationCurve_INTERNAL_CALL_GetKey_Internal>("INTERNAL_CALL_GetKey_Internal", kMethodStatic);
        MethodRecord s_GetKeysProperty = MakeMethod<&AnimationCurve_get_keys>("get_keys");
        MethodRecord s_GetItem = MakeMethod<&AnimationCurve_get_Item>("get_Item", 0, &Keyframe_Class);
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
            .Method(s_GetKeys)
            .Method(s_GetKeyInternal)
            .Method(s_GetKeysProperty)
            .Method(s_GetItem)
            .Virtual(kSlotFinalize, s_Finalize);
    }
}
