#include "Platform/Foundation/Log.h"
#include <cstdarg>
#include <cstdio>
#include <string>
#include "Platform/Darwin/SystemLog.h"

void NSLog(const char* format, ...)
{
    if (format == nullptr)
        return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? size_t(length) : 0, '\0');
    if (length > 0)
        vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    SystemLogWrite(5, text.c_str());
    std::fprintf(stderr, "%s\n", text.c_str());
}
