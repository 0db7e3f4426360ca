#include "ScriptApi/Logging/Debug.h"
#include <cstddef>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Logging/Logger.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord Debug_Class;

    namespace
    {

        Debug_Statics* Statics() { return static_cast<Debug_Statics*>(Debug_Class.staticFields); }

        ManagedObjectHeader* EnteredLogger()
        {
            StaticConstructorGuard(&Debug_Class);
            return Statics()->s_Logger;
        }

        void LogThroughLogger(int32_t logType, ManagedObjectHeader* message)
        {
            InterfaceCall<void, int32_t, ManagedObjectHeader*>(&ILogger_Class, kILoggerLog, EnteredLogger(), logType, message);
        }

        void LogThroughLogger(int32_t logType, ManagedObjectHeader* message, ManagedObjectHeader* context)
        {
            InterfaceCall<void, int32_t, ManagedObjectHeader*, ManagedObjectHeader*>(&ILogger_Class, kILoggerLogContext, EnteredLogger(),
                                                                                      logType, message, context);
        }

        void Debug_cctor(void*, const MethodRecord*)
        {
            ManagedObjectHeader* handler = NewManagedObject(&DebugLogHandler_Class);
            DebugLogHandler_ctor(static_cast<DebugLogHandler_Instance*>(handler), nullptr);
            Logger_Instance* logger = static_cast<Logger_Instance*>(NewManagedObject(&Logger_Class));
            Logger_ctor(logger, handler, nullptr);
            Statics()->s_Logger = logger;
        }

        ManagedClassRecord* const s_MessageParameters[] = {&::Object_Class};
        ManagedClassRecord* const s_MessageContextParameters[] = {&::Object_Class, &::Object_Class};
        ManagedClassRecord* const s_LineParameters[] = {&Vector3_Class, &Vector3_Class};

        MethodRecord s_Cctor = MakeMethod<&Debug_cctor>(".cctor", kMethodStatic);
        MethodRecord s_GetLogger = MakeMethod<&Debug_get_logger>("get_logger", kMethodStatic, &ILogger_Class);
        MethodRecord s_Log = WithParameterClasses(MakeMethod<&Debug_Log>("Log", kMethodStatic), s_MessageParameters);
        MethodRecord s_LogContext = WithParameterClasses(MakeMethod<&Debug_Log_Context>("Log", kMethodStatic), s_MessageContextParameters);
        MethodRecord s_LogError = WithParameterClasses(MakeMethod<&Debug_LogError>("LogError", kMethodStatic), s_MessageParameters);
        MethodRecord s_LogErrorContext =
            WithParameterClasses(MakeMethod<&Debug_LogError_Context>("LogError", kMethodStatic), s_MessageContextParameters);
        MethodRecord s_LogWarning = WithParameterClasses(MakeMethod<&Debug_LogWarning>("LogWarning", kMethodStatic), s_MessageParameters);
        MethodRecord s_LogWarningContext =
            WithParameterClasses(MakeMethod<&Debug_LogWarning_Context>("LogWarning", kMethodStatic), s_MessageContextParameters);
        MethodRecord s_DrawLine = MakeMethod<&Debug_DrawLine>("DrawLine", kMethodStatic);
        MethodRecord s_DrawLineWhite = WithParameterClasses(MakeMethod<&Debug_DrawLine_White>("DrawLine", kMethodStatic), s_LineParameters);
        MethodRecord s_InternalDrawLine = MakeMethod<&Debug_INTERNAL_CALL_DrawLine>("INTERNAL_CALL_DrawLine", kMethodStatic);
        MethodRecord s_IsDebugBuild = MakeMethod<&Debug_get_isDebugBuild>("get_isDebugBuild", kMethodStatic, &Boolean_Class);
    }

    ManagedObjectHeader* Debug_get_logger(void*, const MethodRecord*)
    {
        return EnteredLogger();
    }

    void Debug_Log(void*, ManagedObjectHeader* message, const MethodRecord*)
    {
        LogThroughLogger(kLogTypeLog, message);
    }

    void Debug_Log_Context(void*, ManagedObjectHeader* message, ManagedObjectHeader* context, const MethodRecord*)
    {
        LogThroughLogger(kLogTypeLog, message, context);
    }

    void Debug_LogError(void*, ManagedObjectHeader* message, const MethodRecord*)
    {
        LogThroughLogger(kLogTypeError, message);
    }

    void Debug_LogError_Context(void*, ManagedObjectHeader* message, ManagedObjectHeader* context, const MethodRecord*)
    {
        LogThroughLogger(kLogTypeError, message, context);
    }

    void Debug_LogWarning(void*, ManagedObjectHeader* message, const MethodRecord*)
    {
        LogThroughLogger(kLogTypeWarning, message);
    }

    void Debug_LogWarning_Context(void*, ManagedObjectHeader* message, ManagedObjectHeader* context, const MethodRecord*)
    {
        LogThroughLogger(kLogTypeWarning, message, context);
    }

    void Debug_DrawLine(void*, Vector3 start, Vector3 end, DebugColor color, const MethodRecord*)
    {
        StaticConstructorGuard(&Debug_Class);
        Debug_INTERNAL_CALL_DrawLine(nullptr, &start, &end, &color, 0.0f, 1, nullptr);
    }

    void Debug_DrawLine_White(void*, Vector3 start, Vector3 end, const MethodRecord*)
    {
        StaticConstructorGuard(&Debug_Class);
        Debug_DrawLine(nullptr, start, end, DebugColor{1.0f, 1.0f, 1.0f, 1.0f}, nullptr);
    }

    void Debug_INTERNAL_CALL_DrawLine(void*, Vector3* start, Vector3* end, DebugColor* color, float duration, ManagedBool depthTest,
                                      const MethodRecord*)
    {
        StaticConstructorGuard(&Debug_Class);
        VEXEL_ICALL(Debug_INTERNAL_CALL_DrawLine)(start, end, color, duration, depthTest);
    }

    ManagedBool Debug_get_isDebugBuild(void*, const MethodRecord*)
    {
        StaticConstructorGuard(&Debug_Class);
        return VEXEL_ICALL(Debug_get_isDebugBuild)();
    }

    void DefineDebugClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, Debug_Class, "VexelEngine", "Debug", &::Object_Class, sizeof(ManagedObjectHeader))
            .Sealed()
            .Abstract()
            .StaticField("s_Logger", offsetof(Debug_Statics, s_Logger), kTypeClass, &ILogger_Class, kFieldAttrPrivate)
            .StaticSize(sizeof(Debug_Statics))
            .StaticConstructor(s_Cctor)
            .Method(s_GetLogger)
            .Method(s_Log)
            .Method(s_LogContext)
            .Method(s_LogError)
            .Method(s_LogErrorContext)
            .Method(s_LogWarning)
            .Method(s_LogWarningContext)
            .Method(s_DrawLine)
            .Method(s_DrawLineWhite)
            .Method(s_InternalDrawLine)
            .Method(s_IsDebugBuild);
    }
}
