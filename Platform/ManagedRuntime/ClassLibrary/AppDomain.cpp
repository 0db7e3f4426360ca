// System.AppDomain (the one domain of the process) with its UnhandledException event, the event's
// arguments and handler delegate, and the runtime's report of exceptions that nothing caught.
#include <atomic>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/RuntimeInternal.h"
#include "Runtime/Foundation/Logging/LogAssert.h"

ManagedClassRecord AppDomain_Class;
ManagedClassRecord UnhandledExceptionEventArgs_Class;
ManagedClassRecord UnhandledExceptionEventHandler_Class;

namespace
{
    struct AppDomain_Statics
    {
        ManagedAppDomain* s_CurrentDomain;
    };

    AppDomain_Statics* Statics() { return static_cast<AppDomain_Statics*>(AppDomain_Class.staticFields); }

    void AppDomain_cctor(void*, const MethodRecord*)
    {
        Statics()->s_CurrentDomain = reinterpret_cast<ManagedAppDomain*>(NewManagedObject(&AppDomain_Class));
    }

    // The handler chain is swapped whole, so a raise on another thread sees the old or the new one.
    std::atomic_ref<ManagedDelegate*> Handlers(ManagedAppDomain* domain) { return std::atomic_ref<ManagedDelegate*>(domain->m_UnhandledException); }

    template<ManagedDelegate* (*Change)(ManagedDelegate*, ManagedDelegate*)>
    void ChangeHandlers(ManagedAppDomain* self, ManagedDelegate* handler)
    {
        NullCheck(self);
        if (handler != nullptr && !IsAssignableFrom(&UnhandledExceptionEventHandler_Class, handler->klass))
            RaiseInvalidCast(handler->klass, &UnhandledExceptionEventHandler_Class);
        std::atomic_ref<ManagedDelegate*> handlers = Handlers(self);
        ManagedDelegate* current = handlers.load(std::memory_order_acquire);
        while (!handlers.compare_exchange_weak(current, Change(current, handler), std::memory_order_acq_rel, std::memory_order_acquire))
        {
        }
    }

    void LogUnhandled(ManagedException* exception)
    {
        char* text = exception != nullptr ? StringToUtf8(exception->message) : nullptr;
        ErrorString(FormatString("Unhandled managed exception: %s", text != nullptr ? text : "").c_str());
        FreeNative(text);
    }

    // Set while this thread runs the handlers: an exception that nothing caught inside a handler
    // is logged, not raised again, so a handler that fails that way cannot recurse without end.
    thread_local bool t_RunningHandlers = false;

    // Runs the handlers; a handler's exception is returned (the remaining handlers then do not run).
    bool RunHandlers(ManagedObjectHeader* exceptionObject, ManagedException** handlerException)
    {
        *handlerException = nullptr;
        if (t_RunningHandlers)
            return false;
        struct Running
        {
            Running() { t_RunningHandlers = true; }
            ~Running() { t_RunningHandlers = false; }
        } running;
        try
        {
            ManagedAppDomain* domain = AppDomain_get_CurrentDomain(nullptr, nullptr);
            ManagedDelegate* handlers = Handlers(domain).load(std::memory_order_acquire);
            if (handlers == nullptr)
                return false;
            auto* arguments = reinterpret_cast<ManagedUnhandledExceptionEventArgs*>(NewManagedObject(&UnhandledExceptionEventArgs_Class));
            UnhandledExceptionEventArgs_ctor(arguments, exceptionObject, 0, nullptr);
            UnhandledExceptionEventHandler_Invoke(handlers, domain, arguments, nullptr);
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            *handlerException = wrapper.exception;
        }
        return true;
    }

    MethodRecord s_AppDomainCctor = MakeMethod<&AppDomain_cctor>(".cctor", kMethodStatic);
    MethodRecord s_GetCurrentDomain = MakeMethod<&AppDomain_get_CurrentDomain>("get_CurrentDomain", kMethodStatic, &AppDomain_Class);
    MethodRecord s_AddUnhandledException = MakeMethod<&AppDomain_add_UnhandledException>("add_UnhandledException");
    MethodRecord s_RemoveUnhandledException = MakeMethod<&AppDomain_remove_UnhandledException>("remove_UnhandledException");
    MethodRecord s_ArgsCtor = MakeMethod<&UnhandledExceptionEventArgs_ctor>(".ctor");
    MethodRecord s_ArgsExceptionObject = MakeMethod<&UnhandledExceptionEventArgs_get_ExceptionObject>("get_ExceptionObject", 0, &Object_Class);
    MethodRecord s_ArgsIsTerminating = MakeMethod<&UnhandledExceptionEventArgs_get_IsTerminating>("get_IsTerminating", 0, &Boolean_Class);
    MethodRecord s_HandlerInvoke = MakeMethod<&UnhandledExceptionEventHandler_Invoke>("Invoke", kMethodVirtual);
}

ManagedAppDomain* AppDomain_get_CurrentDomain(void*, const MethodRecord*)
{
    StaticConstructorGuard(&AppDomain_Class);
    return Statics()->s_CurrentDomain;
}

void AppDomain_add_UnhandledException(ManagedAppDomain* self, ManagedDelegate* handler, const MethodRecord*)
{
    ChangeHandlers<&DelegateCombine>(self, handler);
}

void AppDomain_remove_UnhandledException(ManagedAppDomain* self, ManagedDelegate* handler, const MethodRecord*)
{
    ChangeHandlers<&DelegateRemove>(self, handler);
}

void UnhandledExceptionEventArgs_ctor(ManagedUnhandledExceptionEventArgs* self, ManagedObjectHeader* exception, ManagedBool isTerminating,
                                      const MethodRecord*)
{
    NullCheck(self);
    self->m_ExceptionObject = exception;
    self->m_IsTerminating = isTerminating;
}

ManagedObjectHeader* UnhandledExceptionEventArgs_get_ExceptionObject(ManagedUnhandledExceptionEventArgs* self, const MethodRecord*)
{
    NullCheck(self);
    return self->m_ExceptionObject;
}

ManagedBool UnhandledExceptionEventArgs_get_IsTerminating(ManagedUnhandledExceptionEventArgs* self, const MethodRecord*)
{
    NullCheck(self);
    return self->m_IsTerminating;
}

void UnhandledExceptionEventHandler_Invoke(ManagedDelegate* self, ManagedObjectHeader* sender, ManagedUnhandledExceptionEventArgs* e,
                                           const MethodRecord*)
{
    InvokeDelegate<void, ManagedObjectHeader*, ManagedUnhandledExceptionEventArgs*>(self, sender, e);
}

bool RaiseUnhandledExceptionEvent(ManagedObjectHeader* exceptionObject)
{
    ManagedException* handlerException = nullptr;
    bool handled = RunHandlers(exceptionObject, &handlerException);
    // Not handed to the event again: a handler that always raises would never end.
    if (handlerException != nullptr)
        LogUnhandled(handlerException);
    return handled;
}

void ManagedRuntimeInternal::ReportUnhandledException(ManagedException* exception, const char* textWithoutHandler)
{
    if (RaiseUnhandledExceptionEvent(exception))
        return;
    if (textWithoutHandler != nullptr)
        ErrorString(textWithoutHandler);
    else
        LogUnhandled(exception);
}

void DefineAppDomainClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, UnhandledExceptionEventArgs_Class, "System", "UnhandledExceptionEventArgs", &Object_Class,
                        sizeof(ManagedUnhandledExceptionEventArgs))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("_Exception", offsetof(ManagedUnhandledExceptionEventArgs, m_ExceptionObject), kTypeObject, &Object_Class, kFieldAttrPrivate)
        .Field("_IsTerminating", offsetof(ManagedUnhandledExceptionEventArgs, m_IsTerminating), kTypeBoolean, &Boolean_Class, kFieldAttrPrivate)
        .Method(s_ArgsCtor)
        .Method(s_ArgsExceptionObject)
        .Method(s_ArgsIsTerminating);
    ManagedClassBuilder(image, UnhandledExceptionEventHandler_Class, "System", "UnhandledExceptionEventHandler", &MulticastDelegate_Class,
                        sizeof(ManagedDelegate))
        .Delegate()
        .Method(s_HandlerInvoke);
    ManagedClassBuilder(image, AppDomain_Class, "System", "AppDomain", &Object_Class, sizeof(ManagedAppDomain))
        .Sealed()
        .Field("UnhandledException", offsetof(ManagedAppDomain, m_UnhandledException), kTypeClass, &UnhandledExceptionEventHandler_Class,
               kFieldAttrPrivate)
        .StaticField("s_CurrentDomain", offsetof(AppDomain_Statics, s_CurrentDomain), kTypeClass, &AppDomain_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(AppDomain_Statics))
        .StaticConstructor(s_AppDomainCctor)
        .Method(s_GetCurrentDomain)
        .Method(s_AddUnhandledException)
        .Method(s_RemoveUnhandledException);
}
