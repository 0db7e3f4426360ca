// The first code of the process: the shell's early initialisation, the engine's early
// initialisation with the command line, and the hand-over to the application main with the
// application controller.
#pragma once
#include <cstdarg>

// The process entry's body: returns 0 once the application main returns.
int ShellProcessMain(int argc, char** argv);
// Starts the crash reporter, sets the system-version flags and routes console output to the
// system log when standard output is not a file.
void ShellInitialize();
// Writes the text to the system log and returns 1, so standard output prints it too.
int ShellSystemLogPrintHook(int level, const char* format, va_list args);
