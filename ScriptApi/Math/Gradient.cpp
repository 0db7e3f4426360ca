#include "ScriptApi/Math/Gradient.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/VectorClasses.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord Gradient_Class;

    namespace
    {


        // System.Object's Finalize, called directly (not through the virtual table).
        void BaseFinalize(Gradient_Instance* self) { BaseCall<void>(&::Object_Class, kSlotFinalize, self); }

        MethodRecord s_Ctor = MakeMathMethod<&Gradient_ctor>(".ctor", 0, nullptr);
        MethodRecord s_Finalize = MakeMathMethod<&Gradient_Finalize>("Finalize", 0, nullptr);
        MethodRecord s_Init = MakeMathMethod<&Gradient_Init>("Init", 0, nullptr);
        MethodRecord s_Cleanup = MakeMathMethod<&Gradient_Cleanup>("Cleanup", 0, nullptr);
    }

    void Gradient_ctor(Gradient_Instance* self, const MethodRecord*)
    {
        // The base constructor is System.Object's, which does nothing.
        Gradient_Init(self, nullptr);
    }

    void Gradient_Finalize(Gradient_Instance* self, const MethodRecord*)
    {
        try
        {
            Gradient_Cleanup(self, nullptr);
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            ManagedException* raised = wrapper.exception;
            BaseFinalize(self);
            RaiseManagedException(raised);
        }
        BaseFinalize(self);
    }

    void Gradient_Init(Gradient_Instance* self, const MethodRecord*) { VEXEL_ICALL(Gradient_Init)(self); }

    void Gradient_Cleanup(Gradient_Instance* self, const MethodRecord*) { VEXEL_ICALL(Gradient_Cleanup)(self); }

    void DefineGradientClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, Gradient_Class, "VexelEngine", "Gradient", &::Object_Class, sizeof(Gradient_Instance))
            .Sealed()
            .Field("m_NativePtr", offsetof(Gradient_Instance, m_NativePtr), kTypeI, &IntPtr_Class, kFieldAttrPrivate)
            .Method(s_Ctor)
            .Method(s_Init)
            .Method(s_Cleanup)
            .Virtual(kSlotFinalize, s_Finalize);
    }
}
