#include "Platform/CrashReporter/CrashReporter.h"
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/ShellPaths/ShellPaths.h"

namespace
{
    const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};
    const size_t kAlternateStackSize = 64 * 1024;

    // Everything the handler touches is prepared before a crash: no allocation inside it.
    char gLivePath[4096];
    CrashReporterCallbacks gCallbacks;
    bool gHasCallbacks = false;
    struct sigaction gPrevious[sizeof(kFatalSignals) / sizeof(kFatalSignals[0])];
    alignas(16) char gAlternateStack[kAlternateStackSize];

    void WriteAll(int file, const char* text, size_t length)
    {
        while (length > 0)
        {
            const ssize_t written = write(file, text, length);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return;
            text += written;
            length -= size_t(written);
        }
    }

    void WriteText(int file, const char* text) { WriteAll(file, text, strlen(text)); }

    void WriteNumber(int file, uint64_t value, unsigned base)
    {
        char digits[32];
        size_t count = 0;
        do
        {
            digits[count++] = "0123456789abcdef"[value % base];
            value /= base;
        } while (value != 0);
        char text[32];
        for (size_t i = 0; i < count; ++i)
            text[i] = digits[count - 1 - i];
        WriteAll(file, text, count);
    }

    void HandleFatalSignal(int signalNumber, siginfo_t* info, void* context)
    {
        (void)context;
        const int file = open(gLivePath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (file >= 0)
        {
            WriteText(file, "Vexel crash report 1\nprocess: ");
            WriteNumber(file, uint64_t(getpid()), 10);
            WriteText(file, "\nsignal: ");
            WriteNumber(file, uint64_t(signalNumber), 10);
            WriteText(file, "\ncode: ");
            WriteNumber(file, uint64_t(uint32_t(info != nullptr ? info->si_code : 0)), 10);
            WriteText(file, "\naddress: 0x");
            WriteNumber(file, uint64_t(uintptr_t(info != nullptr ? info->si_addr : nullptr)), 16);
            WriteText(file, "\n");
            fsync(file);
            close(file);
        }
        if (gHasCallbacks && gCallbacks.handleSignal != nullptr)
            gCallbacks.handleSignal(signalNumber, gCallbacks.context);

        // Put back what was there and let the signal end the process as it would have.
        for (size_t i = 0; i < sizeof(kFatalSignals) / sizeof(kFatalSignals[0]); ++i)
            sigaction(kFatalSignals[i], &gPrevious[i], nullptr);
        signal(signalNumber, SIG_DFL);
        raise(signalNumber);
    }
}

CrashReporter& CrashReporter::Shared()
{
    static CrashReporter reporter;
    return reporter;
}

std::string CrashReporter::LiveReportPath() const
{
    std::string identifier = GetDeviceProfile().bundleIdentifier;
    for (char& c : identifier)
        if (c == '/')
            c = '_';
    return std::string(ShellGetCachesPath()) + "/" kCrashReporterDataFolder "/" + identifier + "/" kCrashReporterLiveReportName;
}

bool CrashReporter::SetCrashCallbacks(const CrashReporterCallbacks* callbacks)
{
    if (callbacks == nullptr || callbacks->version != 0)
        return false;
    gCallbacks = *callbacks;
    gHasCallbacks = true;
    return true;
}

bool CrashReporter::EnableCrashReporter(std::string* error)
{
    if (m_Enabled)
    {
        if (error != nullptr)
            *error = "The crash reporter is already enabled";
        return false;
    }
    const std::string path = LiveReportPath();
    if (path.size() >= sizeof(gLivePath))
    {
        if (error != nullptr)
            *error = "The crash report path is too long";
        return false;
    }
    const std::string folder = path.substr(0, path.rfind('/'));
    if (!FileManagerCreateDirectory(folder, true, error))
        return false;
    memcpy(gLivePath, path.c_str(), path.size() + 1);

    stack_t stack;
    memset(&stack, 0, sizeof(stack));
    stack.ss_sp = gAlternateStack;
    stack.ss_size = sizeof(gAlternateStack);
    if (sigaltstack(&stack, nullptr) != 0)
    {
        if (error != nullptr)
            *error = std::string("The signal stack could not be installed: ") + strerror(errno);
        return false;
    }
    for (size_t i = 0; i < sizeof(kFatalSignals) / sizeof(kFatalSignals[0]); ++i)
    {
        struct sigaction action;
        memset(&action, 0, sizeof(action));
        action.sa_sigaction = HandleFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        sigaction(kFatalSignals[i], &action, &gPrevious[i]);
    }
    m_Enabled = true;
    return true;
}

bool CrashReporter::HasPendingCrashReport() const
{
    return access(LiveReportPath().c_str(), F_OK) == 0;
}

bool CrashReporter::LoadPendingCrashReportData(std::vector<uint8_t>& data, std::string* error) const
{
    std::ifstream file(LiveReportPath(), std::ios::binary);
    if (!file)
    {
        if (error != nullptr)
            *error = "There is no pending crash report";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    const std::string bytes = text.str();
    data.assign(bytes.begin(), bytes.end());
    return true;
}

bool CrashReporter::PurgePendingCrashReport(std::string* error)
{
    if (unlink(LiveReportPath().c_str()) != 0 && errno != ENOENT)
    {
        if (error != nullptr)
            *error = std::string("The pending crash report could not be removed: ") + strerror(errno);
        return false;
    }
    return true;
}
