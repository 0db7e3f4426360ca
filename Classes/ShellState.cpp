#include "Runtime/Platform/iOS/ShellInterface/ShellState.h"
#include <cctype>

ShellState gShellState = {};

namespace
{
    // Reads the next numeric component; a missing component counts as 0.
    long NextComponent(const char*& text)
    {
        long value = 0;
        while (*text != '\0' && !std::isdigit(static_cast<unsigned char>(*text)))
            ++text;
        while (std::isdigit(static_cast<unsigned char>(*text)))
        {
            if (value < 100000000)
                value = value * 10 + (*text - '0');
            ++text;
        }
        return value;
    }
}

int CompareSystemVersions(const char* a, const char* b)
{
    if (a == nullptr)
        a = "";
    if (b == nullptr)
        b = "";
    while (*a != '\0' || *b != '\0')
    {
        const long left = NextComponent(a);
        const long right = NextComponent(b);
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}

void SetShellVersionFlags(const char* systemVersion)
{
    gShellState.osAtLeast70 = CompareSystemVersions(systemVersion, "7.0") >= 0;
    gShellState.osAtLeast80 = CompareSystemVersions(systemVersion, "8.0") >= 0;
    gShellState.osAtLeast81 = CompareSystemVersions(systemVersion, "8.1") >= 0;
    gShellState.osAtLeast82 = CompareSystemVersions(systemVersion, "8.2") >= 0;
    gShellState.osAtLeast90 = CompareSystemVersions(systemVersion, "9.0") >= 0;
    gShellState.osAtLeast91 = CompareSystemVersions(systemVersion, "9.1") >= 0;
}
