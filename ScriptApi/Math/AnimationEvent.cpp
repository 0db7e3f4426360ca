#include "ScriptApi/Math/AnimationEvent.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Math/VectorClasses.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Objects/ReferenceFieldMarshaling.h"

namespace VexelEngine
{
    ManagedClassRecord AnimationEvent_Class;

    namespace
    {
        enum : int32_t
        {
            kSourceLegacy = 1,
            kSourceAnimator = 2
        };

        std::atomic<uint8_t> s_AnimationEventCtorMetadata{0};
        std::atomic<uint8_t> s_AnimationEventMarshalMetadata{0};
        std::atomic<uint8_t> s_AnimationStateMetadata{0};
        std::atomic<uint8_t> s_AnimatorStateInfoMetadata{0};
        std::atomic<uint8_t> s_AnimatorClipInfoMetadata{0};

        // The sender accessors' complaint, from its literal slot, when the event came from elsewhere.
        void ComplainUnless(bool fits, std::atomic<uint8_t>& metadata, uint32_t usage, ScriptApiMetadataSlot message)
        {
            if (fits)
                return;
            MethodMetadataGuard(metadata, usage);
            Debug_LogError(nullptr, MetadataSlotValue<ManagedString>(message), nullptr);
        }
    }

    void AnimationEvent_ctor(AnimationEvent_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        MethodMetadataGuard(s_AnimationEventCtorMetadata, kUsage_AnimationEventCtor);
        self->functionName = MetadataSlotValue<ManagedString>(kSlot_EmptyString);
        self->stringParameter = MetadataSlotValue<ManagedString>(kSlot_EmptyString);
    }

    float AnimationEvent_get_time(AnimationEvent_Instance* self, const MethodRecord*) { NullCheck(self); return self->time; }
    void AnimationEvent_set_time(AnimationEvent_Instance* self, float value, const MethodRecord*) { NullCheck(self); self->time = value; }
    ManagedString* AnimationEvent_get_functionName(AnimationEvent_Instance* self, const MethodRecord*) { NullCheck(self); return self->functionName; }
    void AnimationEvent_set_functionName(AnimationEvent_Instance* self, ManagedString* value, const MethodRecord*)
    {
        NullCheck(self);
        self->functionName = value;
    }
    ManagedString* AnimationEvent_get_stringParameter(AnimationEvent_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->stringParameter;
    }
    void AnimationEvent_set_stringParameter(AnimationEvent_Instance* self, ManagedString* value, const MethodRecord*)
    {
        NullCheck(self);
        self->stringParameter = value;
    }
    ManagedString* AnimationEvent_get_data(AnimationEvent_Instance* self, const MethodRecord*) { return AnimationEvent_get_stringParameter(self, nullptr); }
    void AnimationEvent_set_data(AnimationEvent_Instance* self, ManagedString* value, const MethodRecord*)
    {
        AnimationEvent_set_stringParameter(self, value, nullptr);
    }
    float AnimationEvent_get_floatParameter(AnimationEvent_Instance* self, const MethodRecord*) { NullCheck(self); return self->floatParameter; }
    void AnimationEvent_set_floatParameter(AnimationEvent_Instance* self, float value, const MethodRecord*)
    {
        NullCheck(self);
        self->floatParameter = value;
    }
    int32_t AnimationEvent_get_intParameter(AnimationEvent_Instance* self, const MethodRecord*) { NullCheck(self); return self->intParameter; }
    void AnimationEvent_set_intParameter(AnimationEvent_Instance* self, int32_t value, const MethodRecord*)
    {
        NullCheck(self);
        self->intParameter = value;
    }
    ManagedObjectHeader* AnimationEvent_get_objectReferenceParameter(AnimationEvent_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->m_ObjectReferenceParameter;
    }
    void AnimationEvent_set_objectReferenceParameter(AnimationEvent_Instance* self, ManagedObjectHeader* value, const MethodRecord*)
    {
        NullCheck(self);
        self->m_ObjectReferenceParameter = value;
    }
    int32_t AnimationEvent_get_messageOptions(AnimationEvent_Instance* self, const MethodRecord*) { NullCheck(self); return self->messageOptions; }
    void AnimationEvent_set_messageOptions(AnimationEvent_Instance* self, int32_t value, const MethodRecord*)
    {
        NullCheck(self);
        self->messageOptions = value;
    }
    ManagedBool AnimationEvent_get_isFiredByLegacy(AnimationEvent_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->source == kSourceLegacy;
    }
    ManagedBool AnimationEvent_get_isFiredByAnimator(AnimationEvent_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->source == kSourceAnimator;
    }

    TrackedReference_Instance* AnimationEvent_get_animationState(AnimationEvent_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        ComplainUnless(self->source == kSourceLegacy, s_AnimationStateMetadata, kUsage_AnimationEventAnimationState, kSlot_AnimationEventNoStateMessage);
        return self->stateSender;
    }

    AnimatorStateInfo AnimationEvent_get_animatorStateInfo(AnimationEvent_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        ComplainUnless(self->source == kSourceAnimator, s_AnimatorStateInfoMetadata, kUsage_AnimationEventAnimatorStateInfo,
                       kSlot_AnimationEventNoStateInfoMessage);
        return self->animatorStateInfo;
    }

    AnimatorClipInfo AnimationEvent_get_animatorClipInfo(AnimationEvent_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        ComplainUnless(self->source == kSourceAnimator, s_AnimatorClipInfoMetadata, kUsage_AnimationEventAnimatorClipInfo,
                       kSlot_AnimationEventNoClipInfoMessage);
        return self->animatorClipInfo;
    }

    int32_t AnimationEvent_GetHash(AnimationEvent_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        NullCheck(self->functionName);
        const uint32_t name = uint32_t(String_GetHashCode(self->functionName, nullptr));
        return int32_t(33u * name + uint32_t(FloatHash(self->time)));
    }

    void AnimationEvent_MarshalToNative(const AnimationEvent_Instance*, void*)
    {
        RaiseReferenceFieldMarshaling(s_AnimationEventMarshalMetadata, kUsage_AnimationEventMarshal, kSlot_AnimationEventMarshalMessage);
    }

    void AnimationEvent_MarshalFromNative(const void*, AnimationEvent_Instance*)
    {
        RaiseReferenceFieldMarshaling(s_AnimationEventMarshalMetadata, kUsage_AnimationEventMarshal, kSlot_AnimationEventMarshalMessage);
    }

    void AnimationEvent_MarshalCleanup(void*) {}

    namespace
    {
        ManagedClassRecord* const s_Float[] = {&::Single_Class};
        ManagedClassRecord* const s_Int[] = {&::Int32_Class};
        ManagedClassRecord* const s_String[] = {&::String_Class};
        ManagedClassRecord* const s_EngineObject[] = {&Object_Class};
        MethodRecord s_AnimationEventCtor = MakeMethod<&AnimationEvent_ctor>(".ctor");
        MethodRecord s_AnimationEventMethods[] = {
            MakeMethod<&AnimationEvent_get_time>("get_time", 0, &::Single_Class),
            WithParameterClasses(MakeMethod<&AnimationEvent_set_time>("set_time"), s_Float),
            MakeMethod<&AnimationEvent_get_functionName>("get_functionName", 0, &::String_Class),
            WithParameterClasses(MakeMethod<&AnimationEvent_set_functionName>("set_functionName"), s_String),
            MakeMethod<&AnimationEvent_get_stringParameter>("get_stringParameter", 0, &::String_Class),
            WithParameterClasses(MakeMethod<&AnimationEvent_set_stringParameter>("set_stringParameter"), s_String),
            MakeMethod<&AnimationEvent_get_data>("get_data", 0, &::String_Class),
            WithParameterClasses(MakeMethod<&AnimationEvent_set_data>("set_data"), s_String),
            MakeMethod<&AnimationEvent_get_floatParameter>("get_floatParameter", 0, &::Single_Class),
            WithParameterClasses(MakeMethod<&AnimationEvent_set_floatParameter>("set_floatParameter"), s_Float),
            MakeMethod<&AnimationEvent_get_intParameter>("get_intParameter", 0, &::Int32_Class),
            WithParameterClasses(MakeMethod<&AnimationEvent_set_intParameter>("set_intParameter"), s_Int),
            MakeMethod<&AnimationEvent_get_objectReferenceParameter>("get_objectReferenceParameter", 0, &Object_Class),
            WithParameterClasses(MakeMethod<&AnimationEvent_set_objectReferenceParameter>("set_objectReferenceParameter"), s_EngineObject),
            MakeMethod<&AnimationEvent_get_messageOptions>("get_messageOptions", 0, &::Int32_Class),
            WithParameterClasses(MakeMethod<&AnimationEvent_set_messageOptions>("set_messageOptions"), s_Int),
            MakeMethod<&AnimationEvent_get_isFiredByLegacy>("get_isFiredByLegacy", 0, &::Boolean_Class),
            MakeMethod<&AnimationEvent_get_isFiredByAnimator>("get_isFiredByAnimator", 0, &::Boolean_Class),
            MakeMethod<&AnimationEvent_get_animationState>("get_animationState", 0, &AnimationState_Class),
            MakeMethod<&AnimationEvent_get_animatorStateInfo>("get_animatorStateInfo"),
            MakeMethod<&AnimationEvent_get_animatorClipInfo>("get_animatorClipInfo"),
            MakeMethod<&AnimationEvent_GetHash>("GetHash", 0, &::Int32_Class),
        };
    }

    void DefineAnimationEventClass(ManagedImage* image)
    {
        ManagedClassBuilder builder(image, AnimationEvent_Class, "VexelEngine", "AnimationEvent", &::Object_Class, sizeof(AnimationEvent_Instance));
        builder.Field("time", offsetof(AnimationEvent_Instance, time), kTypeR4, &::Single_Class, kFieldAttrPrivate)
            .Field("functionName", offsetof(AnimationEvent_Instance, functionName), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("stringParameter", offsetof(AnimationEvent_Instance, stringParameter), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("m_ObjectReferenceParameter", offsetof(AnimationEvent_Instance, m_ObjectReferenceParameter), kTypeClass, &Object_Class,
                   kFieldAttrPrivate)
            .Field("floatParameter", offsetof(AnimationEvent_Instance, floatParameter), kTypeR4, &::Single_Class, kFieldAttrPrivate)
            .Field("intParameter", offsetof(AnimationEvent_Instance, intParameter), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("messageOptions", offsetof(AnimationEvent_Instance, messageOptions), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("source", offsetof(AnimationEvent_Instance, source), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("stateSender", offsetof(AnimationEvent_Instance, stateSender), kTypeClass, &AnimationState_Class, kFieldAttrPrivate)
            .Method(s_AnimationEventCtor);
        for (MethodRecord& method : s_AnimationEventMethods)
            builder.Method(method);
    }
}
