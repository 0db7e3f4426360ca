#include "ScriptApi/Application/UnhandledExceptionHandler.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord UnhandledExceptionHandler_Class;

    namespace
    {
        std::atomic<uint8_t> s_HandleFlag;
        std::atomic<uint8_t> s_PrintFlag;

        ManagedClassRecord* const s_HandleParameters[] = {&::Object_Class, &UnhandledExceptionEventArgs_Class};
        ManagedClassRecord* const s_PrintParameters[] = {&::String_Class, &::Exception_Class};

        MethodRecord s_RegisterUECatcher = MakeMethod<&UnhandledExceptionHandler_RegisterUECatcher>("RegisterUECatcher", kMethodStatic);
        MethodRecord s_HandleUnhandledException = WithParameterClasses(
            MakeMethod<&UnhandledExceptionHandler_HandleUnhandledException>("HandleUnhandledException", kMethodStatic), s_HandleParameters);
        MethodRecord s_PrintException =
            WithParameterClasses(MakeMethod<&UnhandledExceptionHandler_PrintException>("PrintException", kMethodStatic), s_PrintParameters);
        MethodRecord s_NativeUnhandledExceptionHandler =
            MakeMethod<&UnhandledExceptionHandler_NativeUnhandledExceptionHandler>("NativeUnhandledExceptionHandler", kMethodStatic);
    }

    void UnhandledExceptionHandler_RegisterUECatcher(void*, const MethodRecord*)
    {
        StaticConstructorGuard(&UnhandledExceptionHandler_Class);
        ManagedAppDomain* domain = AppDomain_get_CurrentDomain(nullptr, nullptr);
        ManagedDelegate* handler = NewDelegate(&UnhandledExceptionEventHandler_Class, nullptr, &s_HandleUnhandledException);
        AppDomain_add_UnhandledException(domain, handler, nullptr);
    }

    void UnhandledExceptionHandler_HandleUnhandledException(void*, ManagedObjectHeader*, ManagedUnhandledExceptionEventArgs* args,
                                                            const MethodRecord*)
    {
        StaticConstructorGuard(&UnhandledExceptionHandler_Class);
        MethodMetadataGuard(s_HandleFlag, kUsage_UnhandledExceptionHandlerHandle);
        ManagedObjectHeader* thrown = UnhandledExceptionEventArgs_get_ExceptionObject(args, nullptr);
        if (ManagedException* exception = IsInstClass<ManagedException>(thrown, &::Exception_Class))
            UnhandledExceptionHandler_PrintException(nullptr, MetadataSlotValue<ManagedString>(kSlot_UnhandledExceptionHandlerTitle), exception,
                                                     nullptr);
        UnhandledExceptionHandler_NativeUnhandledExceptionHandler(nullptr, nullptr);
    }

    void UnhandledExceptionHandler_PrintException(void*, ManagedString* title, ManagedException* exception, const MethodRecord*)
    {
        StaticConstructorGuard(&UnhandledExceptionHandler_Class);
        MethodMetadataGuard(s_PrintFlag, kUsage_UnhandledExceptionHandlerPrint);
        for (;;)
        {
            NullCheck(exception);
            ManagedString* text = VirtualCall<ManagedString*>(kSlotToString, exception);
            Debug_LogError(nullptr, String_Concat(nullptr, title, text, nullptr), nullptr);
            if (exception->innerException == nullptr)
                return;
            title = MetadataSlotValue<ManagedString>(kSlot_UnhandledExceptionHandlerInnerTitle);
            exception = exception->innerException;
        }
    }

    void UnhandledExceptionHandler_NativeUnhandledExceptionHandler(void*, const MethodRecord*)
    {
        StaticConstructorGuard(&UnhandledExceptionHandler_Class);
        VEXEL_ICALL(UnhandledExceptionHandler_NativeUnhandledExceptionHandler)();
    }

    void DefineUnhandledExceptionHandlerClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, UnhandledExceptionHandler_Class, "VexelEngine", "UnhandledExceptionHandler", &::Object_Class,
                            sizeof(ManagedObjectHeader))
            .Sealed()
            .Abstract()
            .Method(s_RegisterUECatcher)
            .Method(s_HandleUnhandledException)
            .Method(s_PrintException)
            .Method(s_NativeUnhandledExceptionHandler);
    }
}
