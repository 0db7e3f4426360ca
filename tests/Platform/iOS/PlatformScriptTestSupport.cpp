#include "tests/Platform/iOS/PlatformScriptTestSupport.h"
#include <gtest/gtest.h>
#include "Runtime/Platform/iOS/PlatformInternalCalls.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"

namespace
{
    bool s_Started = false;

    class PlatformScriptEnvironment : public testing::Environment
    {
    public:
        void TearDown() override
        {
            if (s_Started)
                ManagedRuntimeShutdown();
        }
    };

    testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new PlatformScriptEnvironment);
}

bool StartPlatformScriptRuntime()
{
    static const bool s_Ready = [] {
        RegisterPlayerClasses();
        if (!StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE))
            return false;
        RegisterPlatformInternalCalls();
        s_Started = true;
        return true;
    }();
    return s_Ready;
}

namespace PlatformScriptTests
{
    std::string Describe(ManagedException* exception)
    {
        if (exception == nullptr)
            return "<none>";
        char* name = ClassGetFullName(exception->klass);
        std::string text = std::string(name) + ": " + Utf8(exception->message);
        FreeNative(name);
        return text;
    }
}
