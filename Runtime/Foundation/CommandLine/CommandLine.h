// The process's arguments, stored once at start-up so any part of the engine can ask for a
// switch: a hyphen followed by its name, matched without regard to ASCII case.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Stores the arguments (owned by the caller for the process's life) and caches the
// "batchmode", "automated" and "runNativeTests" flags; "stackTraceLogType" with "None",
// "ScriptOnly" or "Full" (exact case) sets the stack-trace log type.
void ParseCommandLine(int32_t argc, const char* const* argv);

// The stored arguments themselves (the program first), for those that hand them on.
int32_t GetCommandLineArgumentCount();
const char* const* GetCommandLineArguments();

bool HasCommandLineArgument(const char* name);
// The arguments after the first occurrence of the switch, up to the next one starting with a
// hyphen; empty when the switch is absent.
std::vector<std::string> GetCommandLineArgumentValues(const char* name);
// The first of those values, or an empty string.
std::string GetCommandLineArgumentValue(const char* name);

// True unless batch mode or automated was given.
bool IsInteractiveMode();
bool IsRunningNativeTests();
