// Starts the runtime, runs a named engine thread, logs through the engine's logging path and shuts
// down again, printing each step.
#include <cstdio>
#include <string>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogMessageCallbacks.h"
#include "Runtime/Foundation/Logging/ShellConsolePrintHook.h"
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Foundation/StaticCallbacks/ApplicationInfo.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"
#include "Runtime/Foundation/Threads/Thread.h"

namespace
{
    int g_ListenedMessages = 0;

    void CountMessages(const std::string&, const std::string&, LogType, bool)
    {
        ++g_ListenedMessages;
    }

    void* DemoThreadMain(void* userData)
    {
        const char* name = static_cast<const char*>(userData);
        char platformName[32] = {};
        pthread_getname_np(pthread_self(), platformName, sizeof(platformName));
        ConsolePrintf("thread '%s' running (platform name '%s', main thread: %s)\n", name, platformName,
                      CurrentThread::IsMainThread() ? "yes" : "no");
        TempString scratch("temporary text built on the thread's own stack");
        ConsolePrintf("thread '%s' built %zu characters of temporary text\n", name, scratch.size());
        return nullptr;
    }
}

int main()
{
    bool systemLog = SetShellConsolePrintHook();
    RuntimeInitialize();
    ConsolePrintf("runtime initialised (console %s)\n", systemLog ? "also goes to the system log" : "goes to standard output");

    if (ApplicationInfo* info = gApplicationInfo.Get())
        ConsolePrintf("application %s version %s\n", GetApplicationBundleIdentifier(*info).c_str(), GetApplicationVersion(*info).c_str());

    static const char kThreadName[] = "FoundationDemo";
    Thread thread;
    thread.SetName(kThreadName);
    thread.Run(&DemoThreadMain, const_cast<char*>(kThreadName));
    thread.WaitForExit(kThreadWaitSignalQuit);
    ConsolePrintf("thread '%s' joined\n", kThreadName);

    GetLogMessageCallbacks().Register(&CountMessages);
    EmitLogMessage("Hello from the Vexel logging path", 0, __FILE__, __LINE__, kLogModeLog, 0, 0, 0);
    GetLogMessageCallbacks().Unregister(&CountMessages);
    ConsolePrintf("log message delivered to %d listener(s)\n", g_ListenedMessages);

    RuntimeCleanup();
    ConsolePrintf("runtime shut down\n");
    return 0;
}
