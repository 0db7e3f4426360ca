#include "ScriptApi/Application/UnhandledExceptionEvent.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Application/DelegateChain.h"

namespace VexelEngine
{
    ManagedClassRecord AppDomain_Class;
    ManagedClassRecord UnhandledExceptionEventArgs_Class;
    ManagedClassRecord UnhandledExceptionEventHandler_Class;

    namespace
    {
        struct AppDomain_Statics
        {
            AppDomain_Instance* s_CurrentDomain;
        };

        AppDomain_Statics* Statics() { return static_cast<AppDomain_Statics*>(AppDomain_Class.staticFields); }

        void AppDomain_cctor(void*, const MethodRecord*)
        {
            Statics()->s_CurrentDomain = static_cast<AppDomain_Instance*>(NewManagedObject(&AppDomain_Class));
        }

        MethodRecord s_AppDomainCctor = MakeMethod<&AppDomain_cctor>(".cctor", kMethodStatic);
        MethodRecord s_GetCurrentDomain = MakeMethod<&AppDomain_get_CurrentDomain>("get_CurrentDomain", kMethodStatic, &AppDomain_Class);
        MethodRecord s_AddUnhandledException = MakeMethod<&AppDomain_add_UnhandledException>("add_UnhandledException");
        MethodRecord s_RemoveUnhandledException = MakeMethod<&AppDomain_remove_UnhandledException>("remove_UnhandledException");
        MethodRecord s_ArgsCtor = MakeMethod<&UnhandledExceptionEventArgs_ctor>(".ctor");
        MethodRecord s_ArgsExceptionObject =
            MakeMethod<&UnhandledExceptionEventArgs_get_ExceptionObject>("get_ExceptionObject", 0, &::Object_Class);
        MethodRecord s_ArgsIsTerminating = MakeMethod<&UnhandledExceptionEventArgs_get_IsTerminating>("get_IsTerminating", 0, &::Boolean_Class);
        MethodRecord s_HandlerInvoke = MakeMethod<&UnhandledExceptionEventHandler_Invoke>("Invoke", kMethodVirtual);
    }

    ManagedObjectHeader* AppDomain_get_CurrentDomain(void*, const MethodRecord*)
    {
        StaticConstructorGuard(&AppDomain_Class);
        return Statics()->s_CurrentDomain;
    }

    void AppDomain_add_UnhandledException(AppDomain_Instance* self, ManagedDelegate* handler, const MethodRecord*)
    {
        NullCheck(self);
        self->m_UnhandledException =
            CastClass<ManagedDelegate>(DelegateCombine(self->m_UnhandledException, handler), &UnhandledExceptionEventHandler_Class);
    }

    void AppDomain_remove_UnhandledException(AppDomain_Instance* self, ManagedDelegate* handler, const MethodRecord*)
    {
        NullCheck(self);
        self->m_UnhandledException =
            CastClass<ManagedDelegate>(RemoveDelegate(self->m_UnhandledException, handler), &UnhandledExceptionEventHandler_Class);
    }

    void UnhandledExceptionEventArgs_ctor(UnhandledExceptionEventArgs_Instance* self, ManagedObjectHeader* exception,
                                          ManagedBool isTerminating, const MethodRecord*)
    {
        NullCheck(self);
        self->m_ExceptionObject = exception;
        self->m_IsTerminating = isTerminating;
    }

    ManagedObjectHeader* UnhandledExceptionEventArgs_get_ExceptionObject(UnhandledExceptionEventArgs_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->m_ExceptionObject;
    }

    ManagedBool UnhandledExceptionEventArgs_get_IsTerminating(UnhandledExceptionEventArgs_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->m_IsTerminating;
    }

    void UnhandledExceptionEventHandler_Invoke(ManagedDelegate* self, ManagedObjectHeader* sender, UnhandledExceptionEventArgs_Instance* e,
                                               const MethodRecord*)
    {
        InvokeDelegate<void, ManagedObjectHeader*, UnhandledExceptionEventArgs_Instance*>(self, sender, e);
    }

    bool RaiseUnhandledExceptionEvent(ManagedObjectHeader* exception, bool isTerminating, ManagedException** handlerException)
    {
        if (handlerException != nullptr)
            *handlerException = nullptr;
        try
        {
            AppDomain_Instance* domain = static_cast<AppDomain_Instance*>(AppDomain_get_CurrentDomain(nullptr, nullptr));
            ManagedDelegate* handlers = domain->m_UnhandledException;
            if (handlers == nullptr)
                return false;
            auto* arguments = static_cast<UnhandledExceptionEventArgs_Instance*>(NewManagedObject(&UnhandledExceptionEventArgs_Class));
            UnhandledExceptionEventArgs_ctor(arguments, exception, isTerminating ? 1 : 0, nullptr);
            UnhandledExceptionEventHandler_Invoke(handlers, domain, arguments, nullptr);
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            if (handlerException != nullptr)
                *handlerException = wrapper.exception;
        }
        return true;
    }

    void DefineUnhandledExceptionEventClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, UnhandledExceptionEventArgs_Class, "System", "UnhandledExceptionEventArgs", &::Object_Class,
                            sizeof(UnhandledExceptionEventArgs_Instance))
            .Field("_Exception", offsetof(UnhandledExceptionEventArgs_Instance, m_ExceptionObject), kTypeObject, &::Object_Class,
                   kFieldAttrPrivate)
            .Field("_IsTerminating", offsetof(UnhandledExceptionEventArgs_Instance, m_IsTerminating), kTypeBoolean, &::Boolean_Class,
                   kFieldAttrPrivate)
            .Method(s_ArgsCtor)
            .Method(s_ArgsExceptionObject)
            .Method(s_ArgsIsTerminating);
        ManagedClassBuilder(image, UnhandledExceptionEventHandler_Class, "System", "UnhandledExceptionEventHandler",
                            &::MulticastDelegate_Class, sizeof(ManagedDelegate))
            .Delegate()
            .Sealed()
            .Method(s_HandlerInvoke);
        ManagedClassBuilder(image, AppDomain_Class, "System", "AppDomain", &::Object_Class, sizeof(AppDomain_Instance))
            .Sealed()
            .Field("UnhandledException", offsetof(AppDomain_Instance, m_UnhandledException), kTypeClass,
                   &UnhandledExceptionEventHandler_Class, kFieldAttrPrivate)
            .StaticField("s_CurrentDomain", offsetof(AppDomain_Statics, s_CurrentDomain), kTypeClass, &AppDomain_Class, kFieldAttrPrivate)
            .StaticSize(sizeof(AppDomain_Statics))
            .StaticConstructor(s_AppDomainCctor)
            .Method(s_GetCurrentDomain)
            .Method(s_AddUnhandledException)
            .Method(s_RemoveUnhandledException);
    }
}
