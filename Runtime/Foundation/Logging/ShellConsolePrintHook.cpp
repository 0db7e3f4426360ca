#include "Runtime/Foundation/Logging/ShellConsolePrintHook.h"
#include "Platform/Darwin/SystemLog.h"
#include "Runtime/Foundation/Logging/LogAssert.h"

bool SetShellConsolePrintHook(FILE* standardOutput)
{
    if (standardOutput == nullptr)
        return false;
    fputc('\n', standardOutput);
    fflush(standardOutput);
    if (ftell(standardOutput) >= 0)
        return false;
    SetConsolePrintHook(&SystemLogConsolePrintHook);
    return true;
}

int SystemLogConsolePrintHook(int level, const char* format, va_list args)
{
    SystemLogWriteV(level, format, args);
    return 1;
}
