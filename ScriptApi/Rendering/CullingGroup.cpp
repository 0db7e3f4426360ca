#include "ScriptApi/Rendering/CullingGroup.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord CullingGroup_Class;
    ManagedClassRecord CullingGroupStateChanged_Class;
    ManagedClassRecord CullingGroupEvent_Class;

    namespace
    {
        [[noreturn]] void RaiseReferenceFieldMarshaling()
        {
            RaiseManagedException(CreateManagedException(
                &::MarshalDirectiveException_Class,
                "Cannot marshal field 'm_OnStateChanged' of type 'CullingGroup': Reference type field marshaling is not supported."));
        }
    }

    void CullingGroup_Dispose(CullingGroup_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        VEXEL_ICALL(CullingGroup_Dispose)(self);
    }

    void CullingGroup_FinalizerFailure(CullingGroup_Instance* self, const MethodRecord*) { VEXEL_ICALL(CullingGroup_FinalizerFailure)(self); }

    // The runtime cannot withdraw an object from finalisation: a disposed group's finaliser finds
    // no native group and goes straight to the base finaliser.
    void CullingGroup_Finalize(CullingGroup_Instance* self, const MethodRecord*)
    {
        ManagedException* raised = nullptr;
        try
        {
            if (self->m_Ptr != nullptr)
                CullingGroup_FinalizerFailure(self, nullptr);
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            raised = wrapper.exception;
        }
        BaseCall<void>(&::Object_Class, kSlotFinalize, self);
        if (raised != nullptr)
            RaiseManagedException(raised);
    }

    void CullingGroup_SendEvents(void*, CullingGroup_Instance* group, intptr_t events, int32_t count, const MethodRecord*)
    {
        const CullingGroupEvent* records = reinterpret_cast<const CullingGroupEvent*>(events);
        NullCheck(group);
        if (group->m_OnStateChanged == nullptr || count < 1)
            return;
        // A callback may clear the delegate (or dispose the group) while events remain.
        for (int32_t i = 0; i < count; ++i)
            CullingGroupStateChanged_Invoke(group->m_OnStateChanged, records[i], nullptr);
    }

    void CullingGroupStateChanged_Invoke(ManagedDelegate* self, CullingGroupEvent sphere, const MethodRecord*)
    {
        InvokeDelegate<void, CullingGroupEvent>(self, sphere);
    }

    void CullingGroup_MarshalToNative(const CullingGroup_Instance*, void*) { RaiseReferenceFieldMarshaling(); }
    void CullingGroup_MarshalFromNative(const void*, CullingGroup_Instance*) { RaiseReferenceFieldMarshaling(); }
    void CullingGroup_MarshalCleanup(void*) {}

    void CullingGroupEvent_MarshalToNative(const CullingGroupEvent* managed, CullingGroupEvent* native)
    {
        native->m_Index = managed->m_Index;
        native->m_PreviousState = managed->m_PreviousState;
        native->m_CurrentState = managed->m_CurrentState;
    }
    void CullingGroupEvent_MarshalFromNative(const CullingGroupEvent* native, CullingGroupEvent* managed)
    {
        CullingGroupEvent_MarshalToNative(native, managed);
    }
    void CullingGroupEvent_MarshalCleanup(CullingGroupEvent*) {}

    namespace
    {
        ManagedObjectHeader* StateChanged_BeginInvoke(ManagedDelegate* self, CullingGroupEvent sphere, ManagedDelegate* callback,
                                                      ManagedObjectHeader* state, const MethodRecord*)
        {
            void* arguments[1] = {BoxValue(&CullingGroupEvent_Class, &sphere)};
            return DelegateBeginInvoke(self, arguments, callback, state);
        }
        void StateChanged_EndInvoke(ManagedDelegate*, ManagedObjectHeader* result, const MethodRecord*) { DelegateEndInvoke(result, nullptr); }

        ManagedClassRecord* const s_SendEventsParameters[] = {&CullingGroup_Class, &::IntPtr_Class, &::Int32_Class};
        ManagedClassRecord* const s_EventParameter[] = {&CullingGroupEvent_Class};
        MethodRecord s_Finalize = MakeMethod<&CullingGroup_Finalize>("Finalize");
        MethodRecord s_Methods[] = {
            MakeMethod<&CullingGroup_Dispose>("Dispose"),
            WithParameterClasses(MakeMethod<&CullingGroup_SendEvents>("SendEvents", kMethodStatic), s_SendEventsParameters),
            MakeMethod<&CullingGroup_FinalizerFailure>("FinalizerFailure"),
        };
        MethodRecord s_Invoke = WithParameterClasses(MakeMethod<&CullingGroupStateChanged_Invoke>("Invoke", kMethodVirtual), s_EventParameter);
        MethodRecord s_BeginInvoke = MakeMethod<&StateChanged_BeginInvoke>("BeginInvoke", kMethodVirtual);
        MethodRecord s_EndInvoke = MakeMethod<&StateChanged_EndInvoke>("EndInvoke", kMethodVirtual);

        constexpr uint32_t kBoxed = sizeof(ManagedObjectHeader);
    }

    void DefineCullingGroupClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, CullingGroupEvent_Class, "VexelEngine", "CullingGroupEvent", &::ValueType_Class, 0)
            .ValueType(sizeof(CullingGroupEvent), alignof(CullingGroupEvent))
            .Field("m_Index", kBoxed + offsetof(CullingGroupEvent, m_Index), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("m_PreviousState", kBoxed + offsetof(CullingGroupEvent, m_PreviousState), kTypeU1, &::Byte_Class, kFieldAttrPrivate)
            .Field("m_CurrentState", kBoxed + offsetof(CullingGroupEvent, m_CurrentState), kTypeU1, &::Byte_Class, kFieldAttrPrivate);
        ManagedClassBuilder(image, CullingGroupStateChanged_Class, "VexelEngine", "CullingGroup/StateChanged", &::MulticastDelegate_Class,
                            sizeof(ManagedDelegate))
            .Delegate()
            .Sealed()
            .Method(s_Invoke)
            .Method(s_BeginInvoke)
            .Method(s_EndInvoke);
        ManagedClassBuilder group(image, CullingGroup_Class, "VexelEngine", "CullingGroup", &::Object_Class, sizeof(CullingGroup_Instance));
        group.Field("m_Ptr", offsetof(CullingGroup_Instance, m_Ptr), kTypeI, &::IntPtr_Class, kFieldAttrPrivate)
            .Field("m_OnStateChanged", offsetof(CullingGroup_Instance, m_OnStateChanged), kTypeClass, &CullingGroupStateChanged_Class, kFieldAttrPrivate)
            .Virtual(kSlotFinalize, s_Finalize);
        for (MethodRecord& method : s_Methods)
            group.Method(method);
    }
}
