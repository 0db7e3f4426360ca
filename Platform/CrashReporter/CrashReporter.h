// The crash-report collector: on a fatal signal its handler (on an alternate stack) writes a live
// report for the crashing process, runs the installed crash callback, and lets the signal end the
// process. On the next start the report is pending until it is loaded and purged.
// The live report lives at <caches>/<kCrashReporterDataFolder>/<bundle id, "/" as "_">/
// <kCrashReporterLiveReportName>.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#define kCrashReporterDataFolder "com.vexel.crashreporter"
#define kCrashReporterLiveReportName "live_report.vxcrash"
#define kCrashReporterFileExtension "vxcrash"

// Runs inside the signal handler: only async-signal-safe calls are allowed.
struct CrashReporterCallbacks
{
    uint32_t version; // 0
    void* context;
    void (*handleSignal)(int signalNumber, void* context);
};

class CrashReporter
{
public:
    static CrashReporter& Shared();

    bool SetCrashCallbacks(const CrashReporterCallbacks* callbacks);
    // Installs the fatal-signal handlers; a second call fails with an error.
    bool EnableCrashReporter(std::string* error);
    bool HasPendingCrashReport() const;
    bool LoadPendingCrashReportData(std::vector<uint8_t>& data, std::string* error) const;
    bool PurgePendingCrashReport(std::string* error);

    // The live report path for the bundle identifier and caches folder of the profile.
    std::string LiveReportPath() const;
    bool IsEnabled() const { return m_Enabled; }

private:
    CrashReporter() = default;
    bool m_Enabled = false;
};
