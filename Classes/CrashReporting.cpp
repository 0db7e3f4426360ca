#include "Classes/CrashReporting.h"
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>
#include "Platform/CrashReporter/CrashReporter.h"
#include "Platform/Darwin/FileReplacing.h"
#include "Platform/Darwin/SystemLog.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Utilities/EngineVersion.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"

namespace
{
    // Captured at installation so that the crash callback neither allocates nor calls the platform.
    struct CrashIdentity
    {
        char* livePath = nullptr;
        char* bundleIdentifier = nullptr;
        char* displayName = nullptr;
        char* bundleVersion = nullptr;
        char* engineVersion = nullptr;
        // Set once by the scripts' CrashReporting.Init; the record's project part is left out before.
        char* projectId = nullptr;
        char* projectVersion = nullptr;
    };
    CrashIdentity gIdentity;
    bool gInstalled = false;
    bool gScriptReportingStarted = false;
    UncaughtExceptionHandler gUncaughtHandler = nullptr;
    UncaughtExceptionHandler gPreviousUncaughtHandler = nullptr;

    char* CopyText(const std::string& text)
    {
        char* copy = new char[text.size() + 1];
        memcpy(copy, text.c_str(), text.size() + 1);
        return copy;
    }

    size_t VarintSize(uint32_t value)
    {
        size_t size = 1;
        while (value >= 0x80)
        {
            value >>= 7;
            ++size;
        }
        return size;
    }

    // A sink that either counts or writes bytes; no allocation.
    struct RecordWriter
    {
        uint8_t* buffer;
        size_t capacity;
        size_t size;
        int file;

        void Bytes(const void* data, size_t length)
        {
            if (buffer != nullptr && size + length <= capacity)
                memcpy(buffer + size, data, length);
            if (file >= 0)
            {
                const char* bytes = static_cast<const char*>(data);
                size_t remaining = length;
                while (remaining > 0)
                {
                    const ssize_t written = write(file, bytes, remaining);
                    if (written < 0 && errno == EINTR)
                        continue;
                    if (written <= 0)
                        break;
                    bytes += written;
                    remaining -= size_t(written);
                }
            }
            size += length;
        }

        void Varint(uint32_t value)
        {
            uint8_t bytes[5];
            size_t count = 0;
            while (value >= 0x80)
            {
                bytes[count++] = uint8_t(value | 0x80);
                value >>= 7;
            }
            bytes[count++] = uint8_t(value);
            Bytes(bytes, count);
        }

        void Field(uint8_t tag, const char* text)
        {
            const size_t length = text != nullptr ? strlen(text) : 0;
            Bytes(&tag, 1);
            Varint(uint32_t(length));
            if (length > 0)
                Bytes(text, length);
        }
    };

    size_t StringFieldSize(const char* text)
    {
        const size_t length = text != nullptr ? strlen(text) : 0;
        return 1 + VarintSize(uint32_t(length)) + length;
    }

    // Field 1000 (wire type 2): { 1: { 1 identifier, 2 display name, 3 version }, 2: { 1 engine },
    // 3: { 1 project id, 2 project version } once the scripts' crash reporting started }.
    void WriteIdentityRecord(RecordWriter& writer)
    {
        const size_t application = StringFieldSize(gIdentity.bundleIdentifier) + StringFieldSize(gIdentity.displayName) + StringFieldSize(gIdentity.bundleVersion);
        const size_t engine = StringFieldSize(gIdentity.engineVersion);
        const bool hasProject = gIdentity.projectId != nullptr;
        const size_t project = hasProject ? StringFieldSize(gIdentity.projectId) + StringFieldSize(gIdentity.projectVersion) : 0;
        size_t body = 1 + VarintSize(uint32_t(application)) + application + 1 + VarintSize(uint32_t(engine)) + engine;
        if (hasProject)
            body += 1 + VarintSize(uint32_t(project)) + project;
        writer.Varint(8002);
        writer.Varint(uint32_t(body));
        const uint8_t applicationTag = 0x0A, engineTag = 0x12, projectTag = 0x1A;
        writer.Bytes(&applicationTag, 1);
        writer.Varint(uint32_t(application));
        writer.Field(0x0A, gIdentity.bundleIdentifier);
        writer.Field(0x12, gIdentity.displayName);
        writer.Field(0x1A, gIdentity.bundleVersion);
        writer.Bytes(&engineTag, 1);
        writer.Varint(uint32_t(engine));
        writer.Field(0x0A, gIdentity.engineVersion);
        if (hasProject)
        {
            writer.Bytes(&projectTag, 1);
            writer.Varint(uint32_t(project));
            writer.Field(0x0A, gIdentity.projectId);
            writer.Field(0x12, gIdentity.projectVersion);
        }
    }

    // Runs in the signal handler of the crashing thread: open, write, fsync and close only.
    void CrashCallback(int signalNumber, void* context)
    {
        (void)signalNumber;
        (void)context;
        if (!gInstalled || gIdentity.livePath == nullptr)
            return;
        const int file = open(gIdentity.livePath, O_WRONLY | O_APPEND);
        if (file < 0)
        {
            static const char message[] = "Could not open the crashlog output file";
            ssize_t ignored = write(STDERR_FILENO, message, sizeof(message) - 1);
            (void)ignored;
            return;
        }
        RecordWriter writer{nullptr, 0, 0, file};
        WriteIdentityRecord(writer);
        fsync(file);
        close(file);
    }

    void LogUncaughtException(const char* name, const char* reason, const char* stack)
    {
        char text[4096];
        snprintf(text, sizeof(text), "Uncaught exception: %s: %s\n%s", name != nullptr ? name : "(null)",
                 reason != nullptr ? reason : "(null)", stack != nullptr ? stack : "");
        SystemLogWrite(3, text);
        if (gPreviousUncaughtHandler != nullptr)
            gPreviousUncaughtHandler(name, reason, stack);
    }

    std::string InfoOrEmpty(const char* key)
    {
        std::string value;
        return Bundle::Main().InfoString(key, value) ? value : std::string();
    }
}

std::string EngineCrashReporterInit()
{
    const std::vector<std::string> caches = SearchPathForDirectoriesInDomains(kCachesDirectory);
    return (caches.empty() ? std::string() : caches.back()) + "/CrashReports";
}

void EngineCrashReporterAddCallback()
{
    if (gInstalled)
    {
        ErrorString("Crash callback already added!");
        return;
    }
    gInstalled = true;
    gIdentity.livePath = CopyText(CrashReporter::Shared().LiveReportPath());
    CrashReporterCallbacks callbacks{0, nullptr, CrashCallback};
    CrashReporter::Shared().SetCrashCallbacks(&callbacks);
    gIdentity.bundleIdentifier = CopyText(InfoOrEmpty("CFBundleIdentifier"));
    gIdentity.displayName = CopyText(InfoOrEmpty("CFBundleDisplayName"));
    gIdentity.bundleVersion = CopyText(InfoOrEmpty("CFBundleVersion"));
    gIdentity.engineVersion = CopyText(GetEngineVersionString());
}

void ShellStartCrashReporter()
{
    EngineCrashReporterAddCallback();
    CrashReporter& reporter = CrashReporter::Shared();
    std::string error;
    if (reporter.EnableCrashReporter(&error))
        printf("CrashReporter: initialized\n");
    else
    {
        const std::string text = "CrashReporter: could not enable crash reporter: " + error;
        SystemLogWrite(3, text.c_str());
    }

    // What a save killed half-way left in the reports' folder.
    const std::string folder = EngineCrashReporterInit();
    RemoveStaleReplacingFiles(folder, "");
    if (reporter.HasPendingCrashReport())
    {
        std::vector<uint8_t> data;
        if (!FileManagerCreateDirectory(folder, true, &error))
            printf("CrashReporter: could not create crash report directory: %s\n", error.c_str());
        else if (!reporter.LoadPendingCrashReportData(data, &error))
            printf("CrashReporter: failed to load crash report data: %s\n", error.c_str());
        else
        {
            char name[64];
            snprintf(name, sizeof(name), "crash-%llu." kCrashReporterFileExtension, (unsigned long long)time(nullptr));
            if (FileManagerWriteAtomically(folder + "/" + name, data.data(), data.size(), &error))
            {
                printf("CrashReporter: saved pending crash report.\n");
                if (!reporter.PurgePendingCrashReport(&error))
                    printf("CrashReporter: couldn't remove pending report: %s\n", error.c_str());
            }
            else
                printf("CrashReporter: couldn't save crash report.\n");
        }
    }
    fflush(stdout);

    gPreviousUncaughtHandler = GetUncaughtExceptionHandler();
    SetUncaughtExceptionHandler(LogUncaughtException);
}

bool ShellStartScriptCrashReporting(const char* projectId, const char* version, const char* extra)
{
    (void)extra;
    if (gScriptReportingStarted)
        return false;
    gScriptReportingStarted = true;
    if (!gInstalled)
        EngineCrashReporterAddCallback();
    CrashReporter& reporter = CrashReporter::Shared();
    std::string error;
    if (!reporter.IsEnabled() && !reporter.EnableCrashReporter(&error))
        SystemLogWrite(3, ("CrashReporting: could not enable crash reporter: " + error).c_str());
    // Written before they are published: the signal handler reads either none or both.
    gIdentity.projectVersion = CopyText(version != nullptr ? version : "");
    std::atomic_signal_fence(std::memory_order_seq_cst);
    gIdentity.projectId = CopyText(projectId != nullptr ? projectId : "");
    printf("CrashReporting: started for project '%s', version '%s'\n", gIdentity.projectId, gIdentity.projectVersion);
    fflush(stdout);
    return true;
}

void ShellForceCrash()
{
    __builtin_trap();
}

UncaughtExceptionHandler GetUncaughtExceptionHandler() { return gUncaughtHandler; }
void SetUncaughtExceptionHandler(UncaughtExceptionHandler handler) { gUncaughtHandler = handler; }

void RaiseUncaughtException(const char* name, const char* reason, const char* stack)
{
    if (gUncaughtHandler != nullptr)
        gUncaughtHandler(name, reason, stack);
}

size_t CrashReporterEncodeIdentityRecord(uint8_t* buffer, size_t capacity)
{
    RecordWriter writer{buffer, capacity, 0, -1};
    WriteIdentityRecord(writer);
    return writer.size;
}

void CrashReporterGlueResetForTests()
{
    gInstalled = false;
    gScriptReportingStarted = false;
    gIdentity.projectId = nullptr;
    gIdentity.projectVersion = nullptr;
}
