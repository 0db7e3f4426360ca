// TEMPORARY minimal logging so that callers link while the logging path is being written.
// Replaced wholesale by the logging implementation.
#include "Runtime/Foundation/Logging/LogAssert.h"
#include <cstdio>

void EmitLogMessage(const char* message, int32_t, const char* file, int32_t line, int32_t, int32_t, int32_t, uint64_t)
{
    ConsolePrintf("%s (Filename: %s Line: %i)\n", message, file, line);
}

int ConsolePrintV(int, const char* format, va_list args)
{
    int n = vfprintf(stdout, format, args);
    fflush(stdout);
    return n;
}

int ConsolePrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = ConsolePrintV(5, format, args);
    va_end(args);
    return n;
}

std::string FormatStringV(const char* format, va_list args)
{
    char buffer[10240];
    vsnprintf(buffer, sizeof(buffer), format, args);
    return buffer;
}

std::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string s = FormatStringV(format, args);
    va_end(args);
    return s;
}
