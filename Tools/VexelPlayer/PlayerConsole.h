// The player's console: every logged message of level error, assert, exception or warning starts
// with its level's marker on standard output (the message's first line; its stack trace and
// "(Filename: ...)" line follow unmarked), so a reader of the log tells the levels apart without
// reading the text. Ordinary log messages and the player's own lines carry no marker. The console
// also counts the messages of each level, which the exit report prints in one line:
//   player: logged messages: E errors, A asserts, X exceptions, W warnings, L logs
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Logging/LogAssert.h"

constexpr const char* kPlayerConsoleErrorMarker = "[error] ";
constexpr const char* kPlayerConsoleAssertMarker = "[assert] ";
constexpr const char* kPlayerConsoleExceptionMarker = "[exception] ";
constexpr const char* kPlayerConsoleWarningMarker = "[warning] ";
constexpr const char* kPlayerLogCountsLine = "player: logged messages: ";

// The marker a message of the type starts with, null for an ordinary log message.
inline const char* PlayerConsoleMarker(LogType type)
{
    switch (type)
    {
        case kLogTypeError: return kPlayerConsoleErrorMarker;
        case kLogTypeAssert: return kPlayerConsoleAssertMarker;
        case kLogTypeException: return kPlayerConsoleExceptionMarker;
        case kLogTypeWarning: return kPlayerConsoleWarningMarker;
        default: return nullptr;
    }
}

// Installs the markers and the counting; once, before the engine starts.
void InstallPlayerConsole();

// The messages of the type logged so far.
uint64_t PlayerConsoleMessageCount(LogType type);

// Prints the exit report's line of counts.
void PrintPlayerLogCounts();
