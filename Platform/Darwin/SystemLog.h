// Stand-in for the platform's system log: entries are kept in memory (the most recent ones) so that
// what the engine sent there can be read back.
#pragma once
#include <cstdarg>
#include <string>
#include <vector>

enum { kSystemLogMaxEntries = 256 };

void SystemLogWrite(int level, const char* text);
void SystemLogWriteV(int level, const char* format, va_list args);

struct SystemLogEntry
{
    int level;
    std::string text;
};

// Oldest first.
std::vector<SystemLogEntry> SystemLogCopyEntries();
void SystemLogClear();
