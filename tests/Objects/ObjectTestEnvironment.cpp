#include <gtest/gtest.h>
#include <mutex>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Objects/GameObjects/Component.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "tests/Common/ObjectClassRegistration.h"
#include "tests/Objects/GameObjects/TestComponents.h"
#include "tests/Objects/Lifetime/LifetimeTestClasses.h"
#include "tests/Objects/ObjectTestSupport.h"

InstanceID g_FirstRuntimeIDs[2] = {0, 0};

namespace
{
    std::mutex s_LogMutex;
    std::vector<std::string> s_Messages;

    void CaptureMessage(const std::string& message, const std::string&, LogType, bool)
    {
        std::lock_guard<std::mutex> lock(s_LogMutex);
        s_Messages.push_back(message);
    }

    void RegisterStandIns()
    {
        RegisterStandInClasses<kClassID_PreloadData, kClassID_Texture2D, kClassID_MonoScript, kClassID_Material, kClassID_Shader,
                               kClassID_Font, kClassID_GraphicsSettings, kClassID_QualitySettings>();
        RegisterComponentStandIns();
    }

    class ObjectTestEnvironment : public testing::Environment
    {
    public:
        void SetUp() override
        {
            // Runs only the static callbacks the runtime has not run yet.
            StaticCallbackRegistry::RunInitCallbacks();
            RegisterObjectClassesWithTransfers();
            // The stand-ins step aside for linked classes, so they register last: a register
            // callback of a higher id than every class runs after all of them.
            RegisterClassCallbacks(Object::kMaxClassID - 1, &RegisterStandIns, nullptr, nullptr, nullptr);
            RegisterTestComponentClasses();
            RegisterLifetimeTestClasses();
            Object::InitializeAllClasses();
            // Numbers the messages, registers the handlers and builds the dispatch table.
            Object::CallInitializeClassCallbacks();
            Object::CallPostInitializeClassCallbacks();
            ManagerTable::InitializeClassIDs(GetManagerTable());

            for (InstanceID& id : g_FirstRuntimeIDs)
            {
                Object* object = Object::Produce(Component::kClassID, 0, kMemBaseObject, kRegisterLocking);
                id = object->GetInstanceID();
                Object::DeleteObject(object);
            }
        }
    };

    testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ObjectTestEnvironment);
}

LogCapture::LogCapture()
{
    {
        std::lock_guard<std::mutex> lock(s_LogMutex);
        s_Messages.clear();
    }
    GetLogMessageCallbacks().Register(&CaptureMessage);
}

LogCapture::~LogCapture() { GetLogMessageCallbacks().Unregister(&CaptureMessage); }

int LogCapture::Count(const std::string& text) const
{
    std::lock_guard<std::mutex> lock(s_LogMutex);
    int count = 0;
    for (const std::string& message : s_Messages)
        if (message.find(text) != std::string::npos)
            ++count;
    return count;
}

const std::vector<std::string>& LogCapture::Messages() const { return s_Messages; }

namespace
{
std::string s_EnvironmentConsole;
ConsolePrintHook s_PreviousConsoleHook = nullptr;
int32_t s_PreviousStackTraceType = 0;

int CaptureEnvironmentConsole(int, const char* format, va_list args)
{
    std::lock_guard<std::mutex> lock(s_LogMutex);
    s_EnvironmentConsole += FormatStringV(format, args);
    return 0;
}
}

ConsoleCapture::ConsoleCapture()
{
    s_EnvironmentConsole.clear();
    s_PreviousConsoleHook = GetConsolePrintHook();
    s_PreviousStackTraceType = GetStackTraceLogType();
    SetStackTraceLogType(kStackTraceLogScriptOnly);
    SetConsolePrintHook(&CaptureEnvironmentConsole);
}

ConsoleCapture::~ConsoleCapture()
{
    SetConsolePrintHook(s_PreviousConsoleHook);
    SetStackTraceLogType(s_PreviousStackTraceType);
}

std::string ConsoleCapture::Text() const
{
    std::lock_guard<std::mutex> lock(s_LogMutex);
    return s_EnvironmentConsole;
}
