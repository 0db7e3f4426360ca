// The shell's early routing of console output to the system log, used when standard output is not
// a file (a pipe or a terminal, where nobody may be reading it).
#pragma once
#include <cstdarg>
#include <cstdio>

// Writes one line feed to the stream, then installs SystemLogConsolePrintHook only when the stream
// cannot report its position. Returns whether the hook was installed.
bool SetShellConsolePrintHook(FILE* standardOutput = stdout);

// Writes the text to the system log and returns 1, so standard output prints it too.
int SystemLogConsolePrintHook(int level, const char* format, va_list args);
