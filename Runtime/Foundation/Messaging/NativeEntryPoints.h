// Native entry points that script code calls by name: the plain C functions of the native plugins
// linked into the executable (the library script code names "__Internal"). The shell registers
// them at start-up; script code looks one up on its first call. Any thread.
#pragma once

// Registers (or replaces) the function under the name; a null name is ignored.
void RegisterNativeEntryPoint(const char* name, void* function);
// The function registered under the name, or null.
void* FindNativeEntryPoint(const char* name);
