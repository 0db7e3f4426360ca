#include "ScriptApi/Logging/Logger.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord LogType_Class;
    ManagedClassRecord ILogger_Class;
    ManagedClassRecord ILogHandler_Class;
    ManagedClassRecord Logger_Class;
    ManagedClassRecord DebugLogHandler_Class;

    namespace
    {
        // First virtual slot of each implemented interface, behind System.Object's slots.
        constexpr int32_t kLoggerILoggerSlot = kObjectVirtualSlotCount;
        constexpr int32_t kDebugLogHandlerILogHandlerSlot = kObjectVirtualSlotCount;

        std::atomic<uint8_t> s_GetMessageTextFlag;
        std::atomic<uint8_t> s_LogFlag;
        std::atomic<uint8_t> s_LogContextFlag;

        void CallHandler(Logger_Instance* self, int32_t logType, ManagedObjectHeader* context, ManagedString* format, ManagedArray* arguments)
        {
            InterfaceCall<void, int32_t, ManagedObjectHeader*, ManagedString*, ManagedArray*>(
                &ILogHandler_Class, kILogHandlerLogFormat, self->logHandler, logType, context, format, arguments);
        }

        // The one-argument form of Log: the fixed format with the message text as its only argument.
        void LogMessage(Logger_Instance* self, int32_t logType, ManagedObjectHeader* message, ManagedObjectHeader* context)
        {
            // Filtering comes first, so a dropped message is never turned into text.
            if (!Logger_IsLogTypeAllowed(self, logType, nullptr))
                return;
            ManagedArray* arguments = NewManagedArray(ArrayClassOf(&::Object_Class), 1);
            ArrayStoreReference(arguments, 0, Logger_GetMessageText(nullptr, message, nullptr));
            CallHandler(self, logType, context, MetadataSlotValue<ManagedString>(kSlot_LoggerLogFormat), arguments);
        }

        ManagedClassRecord* const s_TypeParameter[] = {&LogType_Class};
        ManagedClassRecord* const s_ObjectParameter[] = {&::Object_Class};
        ManagedClassRecord* const s_HandlerParameter[] = {&ILogHandler_Class};
        ManagedClassRecord* const s_BoolParameter[] = {&Boolean_Class};
        ManagedClassRecord* const s_LogParameters[] = {&LogType_Class, &::Object_Class};
        // The engine object class is defined by a later group; stack traces name it System.Object's way.
        ManagedClassRecord* const s_LogContextParameters[] = {&LogType_Class, &::Object_Class, &::Object_Class};
        ManagedClassRecord* const s_LogFormatParameters[] = {&LogType_Class, &::Object_Class, &String_Class, &::Object_Class};

        MethodRecord s_ILoggerLog = MakeMethodWithoutCode("Log", kMethodVirtual | kMethodAbstract, 2);
        MethodRecord s_ILoggerLogContext = MakeMethodWithoutCode("Log", kMethodVirtual | kMethodAbstract, 3);
        MethodRecord s_ILogHandlerLogFormat = MakeMethodWithoutCode("LogFormat", kMethodVirtual | kMethodAbstract, 4);

        MethodRecord s_LoggerCtor = WithParameterClasses(MakeMethod<&Logger_ctor>(".ctor"), s_HandlerParameter);
        MethodRecord s_LoggerGetLogHandler = MakeMethod<&Logger_get_logHandler>("get_logHandler", 0, &ILogHandler_Class);
        MethodRecord s_LoggerSetLogHandler = WithParameterClasses(MakeMethod<&Logger_set_logHandler>("set_logHandler"), s_HandlerParameter);
        MethodRecord s_LoggerGetLogEnabled = MakeMethod<&Logger_get_logEnabled>("get_logEnabled", 0, &Boolean_Class);
        MethodRecord s_LoggerSetLogEnabled = WithParameterClasses(MakeMethod<&Logger_set_logEnabled>("set_logEnabled"), s_BoolParameter);
        MethodRecord s_LoggerGetFilterLogType = MakeMethod<&Logger_get_filterLogType>("get_filterLogType", 0, &LogType_Class);
        MethodRecord s_LoggerSetFilterLogType = WithParameterClasses(MakeMethod<&Logger_set_filterLogType>("set_filterLogType"), s_TypeParameter);
        MethodRecord s_LoggerIsLogTypeAllowed =
            WithParameterClasses(MakeMethod<&Logger_IsLogTypeAllowed>("IsLogTypeAllowed", 0, &Boolean_Class), s_TypeParameter);
        MethodRecord s_LoggerGetMessageText =
            WithParameterClasses(MakeMethod<&Logger_GetMessageText>("GetMessageText", kMethodStatic, &String_Class), s_ObjectParameter);
        MethodRecord s_LoggerLog = WithParameterClasses(MakeMethod<&Logger_Log>("Log"), s_LogParameters);
        MethodRecord s_LoggerLogContext = WithParameterClasses(MakeMethod<&Logger_Log_Context>("Log"), s_LogContextParameters);
        MethodRecord s_LoggerLogFormat = WithParameterClasses(MakeMethod<&Logger_LogFormat>("LogFormat"), s_LogFormatParameters);

        MethodRecord s_HandlerCtor = MakeMethod<&DebugLogHandler_ctor>(".ctor");
        MethodRecord s_HandlerLogFormat = WithParameterClasses(MakeMethod<&DebugLogHandler_LogFormat>("LogFormat"), s_LogFormatParameters);
        ManagedClassRecord* const s_InternalLogParameters[] = {&LogType_Class, &String_Class, &::Object_Class};
        MethodRecord s_HandlerInternalLog =
            WithParameterClasses(MakeMethod<&DebugLogHandler_Internal_Log>("Internal_Log", kMethodStatic), s_InternalLogParameters);
    }

    void Logger_ctor(Logger_Instance* self, ManagedObjectHeader* handler, const MethodRecord*)
    {
        NullCheck(self);
        self->logHandler = handler;
        self->logEnabled = 1;
        self->filterLogType = kLogTypeLog;
    }

    ManagedObjectHeader* Logger_get_logHandler(Logger_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->logHandler;
    }

    void Logger_set_logHandler(Logger_Instance* self, ManagedObjectHeader* value, const MethodRecord*)
    {
        NullCheck(self);
        self->logHandler = value;
    }

    ManagedBool Logger_get_logEnabled(Logger_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->logEnabled;
    }

    void Logger_set_logEnabled(Logger_Instance* self, ManagedBool value, const MethodRecord*)
    {
        NullCheck(self);
        self->logEnabled = value;
    }

    int32_t Logger_get_filterLogType(Logger_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->filterLogType;
    }

    void Logger_set_filterLogType(Logger_Instance* self, int32_t value, const MethodRecord*)
    {
        NullCheck(self);
        self->filterLogType = value;
    }

    ManagedBool Logger_IsLogTypeAllowed(Logger_Instance* self, int32_t logType, const MethodRecord*)
    {
        NullCheck(self);
        // Exceptions pass whatever the filter says, but not past the master switch.
        return self->logEnabled != 0 && (logType <= self->filterLogType || logType == kLogTypeException) ? 1 : 0;
    }

    ManagedString* Logger_GetMessageText(void*, ManagedObjectHeader* message, const MethodRecord*)
    {
        MethodMetadataGuard(s_GetMessageTextFlag, kUsage_LoggerGetMessageText);
        if (message == nullptr)
            return MetadataSlotValue<ManagedString>(kSlot_LoggerNullMessage);
        return VirtualCall<ManagedString*>(kSlotToString, message);
    }

    void Logger_Log(Logger_Instance* self, int32_t logType, ManagedObjectHeader* message, const MethodRecord*)
    {
        NullCheck(self);
        MethodMetadataGuard(s_LogFlag, kUsage_LoggerLog);
        LogMessage(self, logType, message, nullptr);
    }

    void Logger_Log_Context(Logger_Instance* self, int32_t logType, ManagedObjectHeader* message, ManagedObjectHeader* context,
                            const MethodRecord*)
    {
        NullCheck(self);
        MethodMetadataGuard(s_LogContextFlag, kUsage_LoggerLog);
        LogMessage(self, logType, message, context);
    }

    void Logger_LogFormat(Logger_Instance* self, int32_t logType, ManagedObjectHeader* context, ManagedString* format,
                          ManagedArray* arguments, const MethodRecord*)
    {
        NullCheck(self);
        if (Logger_IsLogTypeAllowed(self, logType, nullptr))
            CallHandler(self, logType, context, format, arguments);
    }

    void DebugLogHandler_ctor(DebugLogHandler_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
    }

    void DebugLogHandler_LogFormat(DebugLogHandler_Instance* self, int32_t logType, ManagedObjectHeader* context,
                                   ManagedString* format, ManagedArray* arguments, const MethodRecord*)
    {
        NullCheck(self);
        StaticConstructorGuard(&String_Class);
        ManagedString* text = String_Format(nullptr, format, arguments, nullptr);
        DebugLogHandler_Internal_Log(nullptr, logType, text, context, nullptr);
    }

    void DebugLogHandler_Internal_Log(void*, int32_t logType, ManagedString* text, ManagedObjectHeader* context, const MethodRecord*)
    {
        VEXEL_ICALL(DebugLogHandler_Internal_Log)(logType, text, context);
    }

    void DefineLoggerClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, LogType_Class, "VexelEngine", "LogType", &Enum_Class, 0)
            .Enum(&Int32_Class)
            .Field("value__", sizeof(ManagedObjectHeader), kTypeI4, &Int32_Class, kFieldAttrPublic);
        ManagedClassBuilder(image, ILogHandler_Class, "VexelEngine", "ILogHandler", nullptr, 0)
            .Interface()
            .Method(s_ILogHandlerLogFormat);
        ManagedClassBuilder(image, ILogger_Class, "VexelEngine", "ILogger", nullptr, 0)
            .Interface()
            .Method(s_ILoggerLog)
            .Method(s_ILoggerLogContext);
        ManagedClassBuilder(image, Logger_Class, "VexelEngine", "Logger", &::Object_Class, sizeof(Logger_Instance))
            .Field("logHandler", offsetof(Logger_Instance, logHandler), kTypeClass, &ILogHandler_Class, kFieldAttrPrivate)
            .Field("logEnabled", offsetof(Logger_Instance, logEnabled), kTypeBoolean, &Boolean_Class, kFieldAttrPrivate)
            .Field("filterLogType", offsetof(Logger_Instance, filterLogType), kTypeValueType, &LogType_Class, kFieldAttrPrivate)
            .Implements(&ILogger_Class, kLoggerILoggerSlot)
            .Method(s_LoggerCtor)
            .Method(s_LoggerGetLogHandler)
            .Method(s_LoggerSetLogHandler)
            .Method(s_LoggerGetLogEnabled)
            .Method(s_LoggerSetLogEnabled)
            .Method(s_LoggerGetFilterLogType)
            .Method(s_LoggerSetFilterLogType)
            .Method(s_LoggerIsLogTypeAllowed)
            .Method(s_LoggerGetMessageText)
            .Virtual(kLoggerILoggerSlot + kILoggerLog, s_LoggerLog)
            .Virtual(kLoggerILoggerSlot + kILoggerLogContext, s_LoggerLogContext)
            .Method(s_LoggerLogFormat);
        ManagedClassBuilder(image, DebugLogHandler_Class, "VexelEngine", "DebugLogHandler", &::Object_Class, sizeof(DebugLogHandler_Instance))
            .Implements(&ILogHandler_Class, kDebugLogHandlerILogHandlerSlot)
            .Method(s_HandlerCtor)
            .Virtual(kDebugLogHandlerILogHandlerSlot + kILogHandlerLogFormat, s_HandlerLogFormat)
            .Method(s_HandlerInternalLog);
    }
}
