#include "tests/ScriptApi/Application/ApplicationTestSupport.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Mono/ScriptLogListener.h"
#include "ScriptApi/Application/Application.h"
#include "tests/ScriptApi/ScriptApiTestEnvironment.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace ApplicationTests
{
    namespace
    {
        std::mutex s_Lock;
        std::vector<ReceivedLog> s_Received;
        std::vector<bool> s_DefinedCalls;
        std::vector<std::string> s_ExternalCalls;

        void Record(const char* handler, ManagedString* message, ManagedString* stackTrace, int32_t type)
        {
            std::lock_guard<std::mutex> lock(s_Lock);
            s_Received.push_back({handler, Utf8(message), Utf8(stackTrace), type});
        }

        void HandlerA(void*, ManagedString* m, ManagedString* s, int32_t t, const MethodRecord*) { Record("A", m, s, t); }
        void HandlerB(void*, ManagedString* m, ManagedString* s, int32_t t, const MethodRecord*) { Record("B", m, s, t); }
        void HandlerThreaded(void*, ManagedString* m, ManagedString* s, int32_t t, const MethodRecord*) { Record("Threaded", m, s, t); }
        void HandlerThrowing(void*, ManagedString* m, ManagedString* s, int32_t t, const MethodRecord*)
        {
            Record("Throwing", m, s, t);
            RaiseManagedException(GetInvalidOperationException("handler failed"));
        }

        MethodRecord s_HandlerA = MakeMethod<&HandlerA>("OnLogA", kMethodStatic);
        MethodRecord s_HandlerB = MakeMethod<&HandlerB>("OnLogB", kMethodStatic);
        MethodRecord s_HandlerThreaded = MakeMethod<&HandlerThreaded>("OnLogThreaded", kMethodStatic);
        MethodRecord s_HandlerThrowing = MakeMethod<&HandlerThrowing>("OnLogThrowing", kMethodStatic);
        ManagedClassRecord s_Handlers_Class;

        void DefineTestClasses(ManagedImage* image)
        {
            ManagedClassBuilder(image, s_Handlers_Class, "ApplicationTests", "LogHandlers", &Object_Class, sizeof(ManagedObjectHeader))
                .Method(s_HandlerA)
                .Method(s_HandlerB)
                .Method(s_HandlerThreaded)
                .Method(s_HandlerThrowing);
        }

        ManagedImage s_Image = {"ApplicationTests.dll", &DefineTestClasses, nullptr, nullptr};
        const bool s_Added = AddScriptApiTestImage(&s_Image);

        void SetLogCallbackDefinedDouble(ManagedBool defined)
        {
            {
                std::lock_guard<std::mutex> lock(s_Lock);
                s_DefinedCalls.push_back(defined != 0);
            }
            SetScriptLogCallbackDefined(defined != 0);
        }

        void ExternalCallDouble(ManagedString* script)
        {
            std::lock_guard<std::mutex> lock(s_Lock);
            s_ExternalCalls.push_back(Utf8(script));
        }
    }

    std::vector<ReceivedLog> TakeReceivedLogs()
    {
        std::lock_guard<std::mutex> lock(s_Lock);
        std::vector<ReceivedLog> taken;
        taken.swap(s_Received);
        return taken;
    }

    ManagedDelegate* NewLogHandler(const char* name)
    {
        const std::string n = name;
        const MethodRecord* method = n == "A" ? &s_HandlerA : n == "B" ? &s_HandlerB : n == "Threaded" ? &s_HandlerThreaded : &s_HandlerThrowing;
        return NewDelegate(&VexelEngine::LogCallback_Class, nullptr, method);
    }

    std::vector<bool> TakeLogCallbackDefinedCalls()
    {
        std::lock_guard<std::mutex> lock(s_Lock);
        std::vector<bool> taken;
        taken.swap(s_DefinedCalls);
        return taken;
    }

    std::vector<std::string> TakeExternalCalls()
    {
        std::lock_guard<std::mutex> lock(s_Lock);
        std::vector<std::string> taken;
        taken.swap(s_ExternalCalls);
        return taken;
    }

    void RegisterApplicationDoubles()
    {
        static const bool s_Registered = [] {
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Application_SetLogCallbackDefined>(&SetLogCallbackDefinedDouble);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Application_Internal_ExternalCall>(&ExternalCallDouble);
            return true;
        }();
        (void)s_Registered;
    }

    ManagedObjectHeader* CallByName(ManagedClassRecord* klass, const char* name, int32_t parameterCount, void** arguments,
                                    ManagedException** exception)
    {
        const MethodRecord* method = FindMethod(klass, name, parameterCount);
        if (method == nullptr)
        {
            *exception = GetMissingMethodException(name);
            return nullptr;
        }
        return InvokeMethod(method, nullptr, arguments, exception);
    }
}
