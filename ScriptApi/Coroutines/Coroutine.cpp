#include "ScriptApi/Coroutines/Coroutine.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Coroutines/CoroutineClassDefinitions.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord Coroutine_Class;

    namespace
    {

        void ReleaseHandle(ManagedObjectHeader* self)
        {
            Coroutine_ReleaseCoroutine(static_cast<Coroutine_Instance*>(self), nullptr);
        }
    }

    void Coroutine_ctor(Coroutine_Instance* self, const MethodRecord*)
    {
        YieldInstruction_ctor(self, nullptr);
    }

    void Coroutine_ReleaseCoroutine(Coroutine_Instance* self, const MethodRecord*)
    {
        VEXEL_ICALL(Coroutine_ReleaseCoroutine)(self);
    }

    void Coroutine_Finalize(Coroutine_Instance* self, const MethodRecord*)
    {
        FinalizeAfterRelease(self, &ReleaseHandle);
    }

    void Coroutine_MarshalToNative(const Coroutine_Instance* managed, Coroutine_Native* native)
    {
        native->m_NativePtr = managed->m_NativePtr;
    }

    void Coroutine_MarshalFromNative(const Coroutine_Native* native, Coroutine_Instance* managed)
    {
        managed->m_NativePtr = native->m_NativePtr;
    }

    void Coroutine_MarshalCleanup(Coroutine_Native*) {}

    namespace
    {
        MethodRecord s_Coroutine_ctor = MakeMethod<&Coroutine_ctor>(".ctor");
        MethodRecord s_Coroutine_ReleaseCoroutine = MakeMethod<&Coroutine_ReleaseCoroutine>("ReleaseCoroutine");
        MethodRecord s_Coroutine_Finalize = MakeMethod<&Coroutine_Finalize>("Finalize");
    }

    // Created only by the engine (which allocates it without a constructor and sets the pointer).
    void DefineCoroutineClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, Coroutine_Class, "VexelEngine", "Coroutine", &YieldInstruction_Class, sizeof(Coroutine_Instance))
            .Sealed()
            .Field("m_NativePtr", offsetof(Coroutine_Instance, m_NativePtr), kTypeI, &IntPtr_Class, kFieldAttrPrivate)
            .Method(s_Coroutine_ctor)
            .Method(s_Coroutine_ReleaseCoroutine)
            .Virtual(kSlotFinalize, s_Coroutine_Finalize);
    }
}
