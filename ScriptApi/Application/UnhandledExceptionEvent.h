// The application domain's unhandled-exception event: System.AppDomain (CurrentDomain, the
// UnhandledException event), System.UnhandledExceptionEventArgs and
// System.UnhandledExceptionEventHandler. The class library has none of them yet, nor does the
// runtime report exceptions that nothing caught; this is the least of them the engine's catcher
// subscribes to, and moves into the class library (raised by the runtime) when it has them.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord AppDomain_Class;
    extern ManagedClassRecord UnhandledExceptionEventArgs_Class;
    extern ManagedClassRecord UnhandledExceptionEventHandler_Class;

    struct UnhandledExceptionEventArgs_Instance : ManagedObjectHeader
    {
        ManagedObjectHeader* m_ExceptionObject;  // what was thrown; any object
        ManagedBool m_IsTerminating;
    };
    static_assert(offsetof(UnhandledExceptionEventArgs_Instance, m_ExceptionObject) == 16);

    struct AppDomain_Instance : ManagedObjectHeader
    {
        ManagedDelegate* m_UnhandledException;  // UnhandledExceptionEventHandler chain
    };

    ManagedObjectHeader* AppDomain_get_CurrentDomain(void*, const MethodRecord* method);
    void AppDomain_add_UnhandledException(AppDomain_Instance* self, ManagedDelegate* handler, const MethodRecord* method);
    void AppDomain_remove_UnhandledException(AppDomain_Instance* self, ManagedDelegate* handler, const MethodRecord* method);

    void UnhandledExceptionEventArgs_ctor(UnhandledExceptionEventArgs_Instance* self, ManagedObjectHeader* exception,
                                          ManagedBool isTerminating, const MethodRecord* method);
    ManagedObjectHeader* UnhandledExceptionEventArgs_get_ExceptionObject(UnhandledExceptionEventArgs_Instance* self, const MethodRecord* method);
    ManagedBool UnhandledExceptionEventArgs_get_IsTerminating(UnhandledExceptionEventArgs_Instance* self, const MethodRecord* method);

    void UnhandledExceptionEventHandler_Invoke(ManagedDelegate* self, ManagedObjectHeader* sender, UnhandledExceptionEventArgs_Instance* e,
                                               const MethodRecord* method);

    // Runs the current domain's handlers for an exception nothing caught (sender: the domain).
    // False when no handler is subscribed. A handler's own exception is returned through
    // handlerException (the remaining handlers then do not run). For the runtime's thread
    // entries and invocation boundaries, once it reports unhandled exceptions.
    bool RaiseUnhandledExceptionEvent(ManagedObjectHeader* exception, bool isTerminating, ManagedException** handlerException);

    void DefineUnhandledExceptionEventClasses(ManagedImage* image);
}
