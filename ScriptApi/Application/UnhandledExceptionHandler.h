// VexelEngine.UnhandledExceptionHandler: the script side of the engine's report of exceptions
// that nothing caught. The engine calls RegisterUECatcher once after the assemblies are loaded;
// each unhandled exception is then logged as an error, inner exceptions too, and handed to the
// engine's native handler.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"

namespace VexelEngine
{
    extern ManagedClassRecord UnhandledExceptionHandler_Class;

    // Subscribes HandleUnhandledException to the current domain's unhandled-exception event.
    void UnhandledExceptionHandler_RegisterUECatcher(void*, const MethodRecord* method);
    // Logs the event's exception (when it is one), then calls the native handler in every case.
    void UnhandledExceptionHandler_HandleUnhandledException(void*, ManagedObjectHeader* sender, ManagedUnhandledExceptionEventArgs* args,
                                                            const MethodRecord* method);
    // One error line per exception of the chain: the title, then the inner-exception title.
    void UnhandledExceptionHandler_PrintException(void*, ManagedString* title, ManagedException* exception, const MethodRecord* method);
    // "VexelEngine.UnhandledExceptionHandler::NativeUnhandledExceptionHandler()"
    void UnhandledExceptionHandler_NativeUnhandledExceptionHandler(void*, const MethodRecord* method);

    void DefineUnhandledExceptionHandlerClass(ManagedImage* image);
}
