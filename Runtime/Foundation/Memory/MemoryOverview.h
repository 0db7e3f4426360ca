// Texts of the memory manager: the per-allocator overview and the out-of-memory report.
#pragma once
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Strings/EngineString.h"

// Appends "Memory overview" and one line per registered allocator.
void PrintMemoryOverview(TempString& text);
// The whole out-of-memory report: what failed, where, and the overview.
void BuildOutOfMemoryReport(TempString& text, size_t size, int alignment, MemoryLabel label, int line, const char* file);
