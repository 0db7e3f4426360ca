#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Coroutines/CoroutineClassDefinitions.h"
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    ManagedClassRecord YieldInstruction_Class;
    ManagedClassRecord WaitForEndOfFrame_Class;
    ManagedClassRecord WaitForFixedUpdate_Class;
    ManagedClassRecord WaitForSeconds_Class;

    void YieldInstruction_ctor(YieldInstruction_Instance*, const MethodRecord*)
    {
    }

    void WaitForEndOfFrame_ctor(YieldInstruction_Instance* self, const MethodRecord*)
    {
        YieldInstruction_ctor(self, nullptr);
    }

    void WaitForFixedUpdate_ctor(YieldInstruction_Instance* self, const MethodRecord*)
    {
        YieldInstruction_ctor(self, nullptr);
    }

    void WaitForSeconds_ctor(WaitForSeconds_Instance* self, float seconds, const MethodRecord*)
    {
        YieldInstruction_ctor(self, nullptr);
        self->m_WaitSeconds = seconds;
    }

    void WaitForSeconds_MarshalToNative(const WaitForSeconds_Instance* managed, WaitForSeconds_Native* native)
    {
        native->m_Seconds = managed->m_WaitSeconds;
    }

    void WaitForSeconds_MarshalFromNative(const WaitForSeconds_Native* native, WaitForSeconds_Instance* managed)
    {
        managed->m_WaitSeconds = native->m_Seconds;
    }

    void WaitForSeconds_MarshalCleanup(WaitForSeconds_Native*) {}

    void FinalizeAfterRelease(ManagedObjectHeader* self, void (*release)(ManagedObjectHeader* self))
    {
        ManagedException* raised = nullptr;
        try
        {
            release(self);
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            raised = wrapper.exception;
        }
        // The base finalizer, called directly as compiled code calls a base method.
        BaseCall<void>(&::Object_Class, kSlotFinalize, self);
        if (raised != nullptr)
            RaiseManagedException(raised);
    }

    namespace
    {
        ManagedClassRecord* const s_SingleParameter[] = {&Single_Class};

        MethodRecord s_YieldInstruction_ctor = MakeMethod<&YieldInstruction_ctor>(".ctor");
        MethodRecord s_WaitForEndOfFrame_ctor = MakeMethod<&WaitForEndOfFrame_ctor>(".ctor");
        MethodRecord s_WaitForFixedUpdate_ctor = MakeMethod<&WaitForFixedUpdate_ctor>(".ctor");
        MethodRecord s_WaitForSeconds_ctor = WithParameterClasses(MakeMethod<&WaitForSeconds_ctor>(".ctor"), s_SingleParameter);
    }

    void DefineYieldInstructionClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, YieldInstruction_Class, "VexelEngine", "YieldInstruction", &::Object_Class, sizeof(YieldInstruction_Instance))
            .Method(s_YieldInstruction_ctor);
        ManagedClassBuilder(image, WaitForEndOfFrame_Class, "VexelEngine", "WaitForEndOfFrame", &YieldInstruction_Class,
                            sizeof(YieldInstruction_Instance))
            .Method(s_WaitForEndOfFrame_ctor);
        ManagedClassBuilder(image, WaitForFixedUpdate_Class, "VexelEngine", "WaitForFixedUpdate", &YieldInstruction_Class,
                            sizeof(YieldInstruction_Instance))
            .Method(s_WaitForFixedUpdate_ctor);
        ManagedClassBuilder(image, WaitForSeconds_Class, "VexelEngine", "WaitForSeconds", &YieldInstruction_Class, sizeof(WaitForSeconds_Instance))
            .Field("m_WaitSeconds", offsetof(WaitForSeconds_Instance, m_WaitSeconds), kTypeR4, &Single_Class, kFieldAttrPrivate)
            .Method(s_WaitForSeconds_ctor);
    }
}
