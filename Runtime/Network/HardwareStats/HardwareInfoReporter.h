// HardwareInfoReporter: posts the device's description to the statistics server once per
// installation, and a short update at most every 1800 seconds when the application resumes.
// Fire-and-forget form posts through the engine's downloads; the answers are never read. One
// process-wide reporter, main thread only.
#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Network/HardwareStats/HardwareReportBody.h"
#include "Runtime/Objects/Misc/AdvertisingIdRequest.h"

class WWW;

// Where the reports go and the integrity text their hash starts with. An empty address builds
// and keeps the bodies but posts nothing; an address that is not a numeric loopback one
// ("http://127.x.x.x[:port]", "https://...", "http://[::1]...") is refused with one warning.
struct HardwareReportSettings
{
    std::string serverAddress;
    std::string integrityText = "vexel-hwstats-integrity-0001";
};
void SetHardwareReportSettings(const HardwareReportSettings& settings);
const HardwareReportSettings& GetHardwareReportSettings();

// The device facts that live in the platform layer (model, system, processor, identifiers,
// language), installed by it at start-up; without one the texts are empty ("UNKNOWN" for the
// processor) and the language is unknown.
struct HardwareReportPlatform
{
    EngineString (*operatingSystem)() = nullptr;
    EngineString (*processorType)() = nullptr;
    const char* (*deviceModel)() = nullptr;
    const char* (*deviceUniqueIdentifier)() = nullptr;
    int32_t (*systemLanguage)() = nullptr;
};
void SetHardwareReportPlatform(const HardwareReportPlatform& platform);

// Seconds since 1970; time(nullptr) unless a test installs another clock (null restores it).
typedef int64_t (*HardwareReportClock)();
void SetHardwareReportClock(HardwareReportClock clock);

// True for an address the reports may reach: a numeric loopback host over http or https.
bool IsLoopbackReportAddress(const std::string& address);

class HardwareInfoReporter : public AdvertisingIdCallback
{
public:
    static constexpr int64_t kUpdateIntervalSeconds = 1800;
    static constexpr const char* kReportPath = "/HWStats.cgi";
    static constexpr const char* kUpdatePath = "/HWStatsUpdate.cgi";
    static constexpr const char* kStatsDoneKey = "StatsDone";

    // Graphics start-up: registers the reporter and its pause callback on the first call, then
    // sends the one-time report unless the session is not interactive, the player settings do not
    // submit analytics, or "StatsDone" is set. "StatsDone" is set only when a post is made.
    static void SendHardwareReport();
    // The pause array's callback (paused true): a resume at or after the next update time sends
    // an update; every call moves the next update time to now + 1800 s.
    static void OnPauseChanged(bool paused);
    static void SendUpdateReport();
    // Releases both transfers and removes the pause callback.
    static void Cleanup();
    static std::string UrlEncode(const std::string& text) { return HardwareReportUrlEncode(text); }

    // The advertising identifier's answer: stored (with an update) when none is yet, and only
    // when the error text is empty.
    void OnAdvertisingId(AdvertisingIdRequest& request, bool trackingEnabled, const EngineString& error) override;

    // The reporter the first SendHardwareReport registered, or null.
    static HardwareInfoReporter* GetRegistered();

    // The facts of this device now: the platform's texts, the graphics capabilities and device,
    // memory, screen, player and build settings.
    static HardwareReportFacts GatherFacts();

    // The last bodies built and the addresses posted to ("" when nothing was posted).
    static const std::string& GetLastReportBody();
    static const std::string& GetLastUpdateBody();
    static const std::string& GetLastReportURL();
    static const std::string& GetLastUpdateURL();
    // Drops the registered reporter, its transfers, the timer and the kept texts (tests).
    static void ResetForTests();

private:
    WWW* m_ReportTransfer = nullptr;
    WWW* m_UpdateTransfer = nullptr;
    EngineString m_AdvertisingId;
    bool m_TrackingEnabled = false;
};
