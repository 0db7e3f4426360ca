// VexelEngine.LogType, the logger interfaces ILogger and ILogHandler, VexelEngine.Logger (filters
// messages by type and hands them to its handler) and VexelEngine.DebugLogHandler (formats them
// and passes them to the engine's log).
#pragma once
#include <atomic>
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"
// VexelEngine.LogType has the values of the engine's LogType (kLogTypeError 0 ... kLogTypeException 4),
// onto which the engine maps its log mode flags.
#include "Runtime/Foundation/Logging/LogAssert.h"

namespace VexelEngine
{

    // Method indices within the interfaces (the interface call's index).
    enum LoggerInterfaceMethods
    {
        kILoggerLog = 0,         // Log(LogType, Object)
        kILoggerLogContext = 1,  // Log(LogType, Object, VexelEngine.Object)
        kILogHandlerLogFormat = 0 // LogFormat(LogType, VexelEngine.Object, String, Object[])
    };

    struct Logger_Instance : ManagedObjectHeader
    {
        ManagedObjectHeader* logHandler;  // ILogHandler
        ManagedBool logEnabled;
        int32_t filterLogType;            // LogType
    };
    static_assert(offsetof(Logger_Instance, logHandler) == 16);
    static_assert(offsetof(Logger_Instance, logEnabled) == 24);
    static_assert(offsetof(Logger_Instance, filterLogType) == 28);

    struct DebugLogHandler_Instance : ManagedObjectHeader
    {
    };

    extern ManagedClassRecord LogType_Class;
    extern ManagedClassRecord ILogger_Class;
    extern ManagedClassRecord ILogHandler_Class;
    extern ManagedClassRecord Logger_Class;
    extern ManagedClassRecord DebugLogHandler_Class;

    void Logger_ctor(Logger_Instance* self, ManagedObjectHeader* handler, const MethodRecord* method);
    ManagedObjectHeader* Logger_get_logHandler(Logger_Instance* self, const MethodRecord* method);
    void Logger_set_logHandler(Logger_Instance* self, ManagedObjectHeader* value, const MethodRecord* method);
    ManagedBool Logger_get_logEnabled(Logger_Instance* self, const MethodRecord* method);
    void Logger_set_logEnabled(Logger_Instance* self, ManagedBool value, const MethodRecord* method);
    int32_t Logger_get_filterLogType(Logger_Instance* self, const MethodRecord* method);
    void Logger_set_filterLogType(Logger_Instance* self, int32_t value, const MethodRecord* method);
    ManagedBool Logger_IsLogTypeAllowed(Logger_Instance* self, int32_t logType, const MethodRecord* method);
    ManagedString* Logger_GetMessageText(void*, ManagedObjectHeader* message, const MethodRecord* method);
    void Logger_Log(Logger_Instance* self, int32_t logType, ManagedObjectHeader* message, const MethodRecord* method);
    void Logger_Log_Context(Logger_Instance* self, int32_t logType, ManagedObjectHeader* message, ManagedObjectHeader* context,
                            const MethodRecord* method);
    void Logger_LogFormat(Logger_Instance* self, int32_t logType, ManagedObjectHeader* context, ManagedString* format,
                          ManagedArray* arguments, const MethodRecord* method);

    void DebugLogHandler_ctor(DebugLogHandler_Instance* self, const MethodRecord* method);
    void DebugLogHandler_LogFormat(DebugLogHandler_Instance* self, int32_t logType, ManagedObjectHeader* context,
                                   ManagedString* format, ManagedArray* arguments, const MethodRecord* method);

    // "VexelEngine.DebugLogHandler::Internal_Log(VexelEngine.LogType,System.String,VexelEngine.Object)":
    // static; (log type, text, context engine object or null).
    void DebugLogHandler_Internal_Log(void*, int32_t logType, ManagedString* text, ManagedObjectHeader* context,
                                      const MethodRecord* method);

    void DefineLoggerClasses(ManagedImage* image);
}
