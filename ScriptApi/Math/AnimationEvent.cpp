#include "ScriptApi/Math/AnimationEvent.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Objects/ReferenceFieldMarshaling.h"

namespace VexelEngine
{
    ManagedClassRecord AnimationEvent_Class;

    namespace
    {
        std::atomic<uint8_t> s_AnimationEventCtorMetadata{0};
        std::atomic<uint8_t> s_AnimationEventMarshalMetadata{0};
    }

    void AnimationEvent_ctor(AnimationEvent_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        MethodMetadataGuard(s_AnimationEventCtorMetadata, kUsage_AnimationEventCtor);
        self->functionName = MetadataSlotValue<ManagedString>(kSlot_EmptyString);
        self->stringParameter = MetadataSlotValue<ManagedString>(kSlot_EmptyString);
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
        MethodRecord s_AnimationEventCtor = MakeMethod<&AnimationEvent_ctor>(".ctor");
    }

    void DefineAnimationEventClass(ManagedImage* image)
    {
        // The legacy animation state has no script class yet: the state field is typed by the
        // root class.
        ManagedClassBuilder(image, AnimationEvent_Class, "VexelEngine", "AnimationEvent", &::Object_Class, sizeof(AnimationEvent_Instance))
            .Field("time", offsetof(AnimationEvent_Instance, time), kTypeR4, &::Single_Class, kFieldAttrPrivate)
            .Field("functionName", offsetof(AnimationEvent_Instance, functionName), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("stringParameter", offsetof(AnimationEvent_Instance, stringParameter), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("m_ObjectReferenceParameter", offsetof(AnimationEvent_Instance, m_ObjectReferenceParameter), kTypeClass, &Object_Class,
                   kFieldAttrPrivate)
            .Field("floatParameter", offsetof(AnimationEvent_Instance, floatParameter), kTypeR4, &::Single_Class, kFieldAttrPrivate)
            .Field("intParameter", offsetof(AnimationEvent_Instance, intParameter), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("messageOptions", offsetof(AnimationEvent_Instance, messageOptions), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("source", offsetof(AnimationEvent_Instance, source), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("stateSender", offsetof(AnimationEvent_Instance, stateSender), kTypeObject, &::Object_Class, kFieldAttrPrivate)
            .Method(s_AnimationEventCtor);
    }
}
