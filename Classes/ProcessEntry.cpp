#include "Classes/ProcessEntry.h"
#include <csignal>
#include <cstdio>
#include "Classes/CrashReporting.h"
#include "Classes/Plugins/PluginEntryPoints.h"
#include "Classes/DeviceSettings.h"
#include "Classes/VexelAppController.h"
#include "Platform/Darwin/SystemLog.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIDevice.h"
#include "Runtime/Foundation/Logging/ShellConsolePrintHook.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellState.h"

namespace
{
    // Its address is what the module-registration line prints: a constant in read-only data.
    const int kRegisteredModules = 0;
}

int ShellSystemLogPrintHook(int level, const char* format, va_list args) { return SystemLogConsolePrintHook(level, format, args); }

void ShellInitialize()
{
    // First, so that a crash during start-up is recorded.
    ShellStartCrashReporter();
    SetShellVersionFlags(UIDeviceSystemVersion());
    // A newline, then standard output's position: a terminal, pipe or closed stream has none, and
    // console text then also goes to the system log.
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (std::ftell(stdout) < 0)
        SetShellConsolePrintHook(&ShellSystemLogPrintHook);
}

int ShellProcessMain(int argc, char** argv)
{
    // The autorelease pool of the whole run has no counterpart here: objects are owned.
    ShellInitialize();
    EngineParseCommandLine(argc, argv);
    RegisterNativePluginEntryPoints();
    char line[64];
    std::snprintf(line, sizeof(line), "-> registered mono modules %p\n", static_cast<const void*>(&kRegisteredModules));
    SystemLogWrite(5, line);
    ShellRegisterFeatures();
    // A write to a closed socket or pipe then fails with an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    RegisterVexelAppControllerClass();
    UIApplicationMain(argc, argv, nullptr, "VexelAppController");
    return 0;
}
