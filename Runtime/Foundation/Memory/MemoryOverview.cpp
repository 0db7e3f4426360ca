#include "Runtime/Foundation/Memory/MemoryOverview.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/BaseAllocator.h"

namespace
{
    const size_t kReportCapacity = 30720;
    const size_t kLineCapacity = 10240;

    // A fixed text buffer: the report must be written when the heap may have nothing left.
    struct TextBuffer
    {
        char* data;
        size_t capacity;
        size_t length;
    };

    __attribute__((format(printf, 2, 3)))
    void AppendLine(TextBuffer& text, const char* format, ...)
    {
        char line[kLineCapacity];
        va_list args;
        va_start(args, format);
        int written = vsnprintf(line, sizeof(line), format, args);
        va_end(args);
        if (written < 0)
            return;
        size_t count = size_t(written) < sizeof(line) ? size_t(written) : sizeof(line) - 1;
        if (count > text.capacity - 1 - text.length)
            count = text.capacity - 1 - text.length;
        memcpy(text.data + text.length, line, count);
        text.length += count;
        text.data[text.length] = '\0';
    }

    void AppendOverview(TextBuffer& text)
    {
        MemoryManager& manager = GetMemoryManager();
        AppendLine(text, "Memory overview\n\n");
        for (int i = 0; i < manager.GetRegisteredAllocatorCount(); ++i)
        {
            BaseAllocator* allocator = manager.GetRegisteredAllocator(i);
            AppendLine(text, "[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator->GetName(),
                       allocator->GetAllocatedMemorySize(), allocator->GetPeakAllocatedMemorySize(),
                       allocator->GetReservedMemorySize());
        }
    }

    void AppendReport(TextBuffer& text, size_t size, int alignment, MemoryLabel label, int line, const char* file)
    {
        AppendLine(text, "Could not allocate memory: System out of memory!\n");
        AppendLine(text, "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n", size, alignment, GetMemoryLabelName(label));
        AppendLine(text, "Allocation happend at: Line:%d in %s\n", line, file != nullptr ? file : "");
        AppendOverview(text);
    }

    Mutex& ReportMutex()
    {
        static Mutex mutex;
        return mutex;
    }
}

void PrintMemoryOverview(TempString& text)
{
    static char buffer[kReportCapacity];
    Mutex::AutoLock lock(ReportMutex());
    TextBuffer overview = {buffer, sizeof(buffer), 0};
    buffer[0] = '\0';
    AppendOverview(overview);
    text.append(buffer, overview.length);
}

void BuildOutOfMemoryReport(TempString& text, size_t size, int alignment, MemoryLabel label, int line, const char* file)
{
    static char buffer[kReportCapacity];
    Mutex::AutoLock lock(ReportMutex());
    TextBuffer report = {buffer, sizeof(buffer), 0};
    buffer[0] = '\0';
    AppendReport(report, size, alignment, label, line, file);
    text.append(buffer, report.length);
}

void MemoryManager::ReportOutOfMemory(size_t size, int alignment, MemoryLabel label, int line, const char* file)
{
    // A failure inside the report itself (logging allocates) must not recurse into it.
    thread_local bool t_Reporting = false;
    if (t_Reporting)
        return;
    t_Reporting = true;
    static char buffer[kReportCapacity];
    {
        Mutex::AutoLock lock(ReportMutex());
        TextBuffer report = {buffer, sizeof(buffer), 0};
        buffer[0] = '\0';
        AppendReport(report, size, alignment, label, line, file);
        ConsolePrintf("%s", buffer);
        EmitLogMessage(buffer, 0, "", 0, kLogModeError | kLogModeFatal | kLogModeReportBug, 0, 0, 0);
    }
    t_Reporting = false;
}
