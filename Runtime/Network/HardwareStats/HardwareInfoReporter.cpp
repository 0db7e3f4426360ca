#include "Runtime/Network/HardwareStats/HardwareInfoReporter.h"
#include <cmath>
#include <cstdlib>
#include <ctime>
#include "Platform/Darwin/DeviceProfile.h"
#include "Runtime/Foundation/CommandLine/CommandLine.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Utilities/EngineVersion.h"
#include "Runtime/Foundation/Utilities/PhysicalMemory.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Objects/Managers/BuildSettings.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Misc/PlayerPrefs.h"
#include "Runtime/Objects/Misc/SystemLanguage.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Serialization/WWW/WWW.h"

namespace
{
// Main thread only.
HardwareReportSettings s_Settings;
HardwareReportPlatform s_Platform;
HardwareReportClock s_Clock = nullptr;
HardwareInfoReporter* s_Reporter = nullptr;
int64_t s_NextUpdateTime = 0;
bool s_RefusalReported = false;
std::string s_LastReportBody, s_LastUpdateBody, s_LastReportURL, s_LastUpdateURL;

int64_t Now() { return s_Clock != nullptr ? s_Clock() : int64_t(std::time(nullptr)); }

bool SubmitsAnalytics()
{
    const PlayerSettings* player = GetPlayerSettingsPtr();
    return player != nullptr && player->GetSubmitAnalytics();
}

std::string Text(const char* text) { return text != nullptr ? text : ""; }

bool IsNumericLoopbackHost(const std::string& host)
{
    if (host == "[::1]")
        return true;
    // Four decimal parts, the first 127.
    int parts[4];
    int consumed = 0;
    if (std::sscanf(host.c_str(), "%3d.%3d.%3d.%3d%n", &parts[0], &parts[1], &parts[2], &parts[3], &consumed) != 4 || size_t(consumed) != host.size())
        return false;
    for (int part : parts)
        if (part < 0 || part > 255)
            return false;
    return parts[0] == 127 && host.find_first_not_of("0123456789.") == std::string::npos;
}

// The address the post goes to, or "" when none may be made: no server configured (silently), or
// one outside this machine (one warning per process).
std::string PostAddress(const char* path)
{
    const std::string& server = s_Settings.serverAddress;
    if (server.empty())
        return "";
    if (!IsLoopbackReportAddress(server))
    {
        if (!s_RefusalReported)
            WarningString("The hardware statistics server address is not a numeric loopback address; no report is sent.");
        s_RefusalReported = true;
        return "";
    }
    std::string address = server;
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return address + path;
}

WWW* Post(const std::string& address, const std::string& body)
{
    WWWHeaders headers;
    headers["Content-Type"] = "application/x-www-form-urlencoded";
    return WWW::Create(address.c_str(), body.data(), int32_t(body.size()), headers, false, Hash128(), 0);
}

void ReleaseTransfer(WWW*& transfer)
{
    if (transfer != nullptr)
        transfer->Release();
    transfer = nullptr;
}
} // namespace

void SetHardwareReportSettings(const HardwareReportSettings& settings)
{
    s_Settings = settings;
    s_RefusalReported = false;
}

const HardwareReportSettings& GetHardwareReportSettings() { return s_Settings; }
void SetHardwareReportPlatform(const HardwareReportPlatform& platform) { s_Platform = platform; }
void SetHardwareReportClock(HardwareReportClock clock) { s_Clock = clock; }

bool IsLoopbackReportAddress(const std::string& address)
{
    size_t start;
    if (address.rfind("http://", 0) == 0)
        start = 7;
    else if (address.rfind("https://", 0) == 0)
        start = 8;
    else
        return false;
    const size_t end = address.find_first_of("/?#", start);
    const std::string authority = address.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (authority.find('@') != std::string::npos)
        return false;
    std::string host = authority;
    std::string port;
    if (!authority.empty() && authority[0] == '[')
    {
        const size_t close = authority.find(']');
        if (close == std::string::npos)
            return false;
        host = authority.substr(0, close + 1);
        port = authority.substr(close + 1);
    }
    else if (const size_t colon = authority.find(':'); colon != std::string::npos)
    {
        host = authority.substr(0, colon);
        port = authority.substr(colon);
    }
    if (!port.empty() && (port[0] != ':' || port.size() < 2 || port.size() > 6 || port.find_first_not_of("0123456789", 1) != std::string::npos))
        return false;
    return IsNumericLoopbackHost(host);
}

HardwareReportFacts HardwareInfoReporter::GatherFacts()
{
    HardwareReportFacts facts;
    facts.operatingSystem = s_Platform.operatingSystem != nullptr ? s_Platform.operatingSystem().c_str() : "";
    facts.processor = s_Platform.processorType != nullptr ? s_Platform.processorType().c_str() : "UNKNOWN";
    if (facts.processor.empty())
        facts.processor = "UNKNOWN";
    facts.model = Text(s_Platform.deviceModel != nullptr ? s_Platform.deviceModel() : nullptr);
    facts.deviceIdentifier = Text(s_Platform.deviceUniqueIdentifier != nullptr ? s_Platform.deviceUniqueIdentifier() : nullptr);
    facts.languageCode = SystemLanguageToISOCode(s_Platform.systemLanguage != nullptr ? s_Platform.systemLanguage() : -1);

    const GraphicsCaps& caps = GetGraphicsCaps();
    facts.renderer = caps.rendererString;
    facts.vendor = caps.vendorString;
    facts.version = caps.deviceVersionString;
    facts.driver = caps.driverString;
    facts.shaderLevel = caps.shaderLevel;
    facts.hasDevice = IsGfxDeviceCreated();
    facts.deviceRenderer = facts.hasDevice ? int32_t(GetGfxDevice()->GetRenderer()) : 0;
    facts.textureBits = HardwareReportTextureBits(caps);
    facts.renderTextureBits = HardwareReportRenderTextureBits(caps);
    facts.capabilityBits = HardwareReportCapabilityBits(caps);
    facts.flags = HardwareReportFlagsWord(caps);
    facts.videoMemoryMB = int32_t(caps.videoMemoryMB);

    facts.processorCount = GetProcessorCount();
    facts.memoryMB = GetPhysicalMemoryMB();
    if (const ScreenManager* screen = GetScreenManager())
    {
        facts.screenWidth = uint32_t(screen->GetWidth());
        facts.screenHeight = uint32_t(screen->GetHeight());
        facts.dpi = int32_t(screen->GetDPI());
    }
    if (const PlayerSettings* player = GetPlayerSettingsPtr())
    {
        facts.bundleIdentifier = player->GetBundleIdentifier().c_str();
        facts.projectId = player->GetCloudProjectId().c_str();
    }
    if (const BuildSettings* build = GetBuildSettingsPtr())
        facts.buildVersion = build->m_Version.c_str();
    facts.engineVersion = GetEngineVersionString();
    if (s_Reporter != nullptr)
    {
        facts.advertisingId = s_Reporter->m_AdvertisingId.c_str();
        facts.trackingEnabled = s_Reporter->m_TrackingEnabled;
    }
    return facts;
}

void HardwareInfoReporter::SendHardwareReport()
{
    if (s_Reporter == nullptr)
    {
        s_Reporter = new HardwareInfoReporter();
        // A full array logs "Callback registration failed. Increase kMaxCallback." and stays as it was.
        GetEngineEventCallbacks().playerPauseChanged.Register(&HardwareInfoReporter::OnPauseChanged);
    }
    if (!IsInteractiveMode() || !SubmitsAnalytics() || GetPrefBool(kStatsDoneKey, false))
        return;
    s_LastReportBody = BuildHardwareReportBody(GatherFacts(), s_Settings.integrityText);
    const std::string address = PostAddress(kReportPath);
    if (address.empty())
        return;
    // Set before the post: a failed post is not repeated.
    SetPrefBool(kStatsDoneKey, true);
    ReleaseTransfer(s_Reporter->m_ReportTransfer);
    s_Reporter->m_ReportTransfer = Post(address, s_LastReportBody);
    s_LastReportURL = address;
}

void HardwareInfoReporter::OnPauseChanged(bool paused)
{
    if (!SubmitsAnalytics())
        return;
    const int64_t now = Now();
    if (s_Reporter != nullptr && !paused && now >= s_NextUpdateTime)
        SendUpdateReport();
    s_NextUpdateTime = now + kUpdateIntervalSeconds;
}

void HardwareInfoReporter::SendUpdateReport()
{
    if (s_Reporter == nullptr)
        return;
    s_LastUpdateBody = BuildHardwareUpdateBody(GatherFacts());
    const std::string address = PostAddress(kUpdatePath);
    if (address.empty())
        return;
    ReleaseTransfer(s_Reporter->m_UpdateTransfer);
    s_Reporter->m_UpdateTransfer = Post(address, s_LastUpdateBody);
    s_LastUpdateURL = address;
}

void HardwareInfoReporter::Cleanup()
{
    GetEngineEventCallbacks().playerPauseChanged.Unregister(&HardwareInfoReporter::OnPauseChanged);
    if (s_Reporter == nullptr)
        return;
    ReleaseTransfer(s_Reporter->m_ReportTransfer);
    ReleaseTransfer(s_Reporter->m_UpdateTransfer);
}

void HardwareInfoReporter::OnAdvertisingId(AdvertisingIdRequest& request, bool trackingEnabled, const EngineString& error)
{
    if (!error.empty())
        return;
    if (m_AdvertisingId.empty())
    {
        m_AdvertisingId = request.GetAdvertisingIdentifier();
        OnPauseChanged(false);
    }
    m_TrackingEnabled = trackingEnabled;
}

HardwareInfoReporter* HardwareInfoReporter::GetRegistered() { return s_Reporter; }

const std::string& HardwareInfoReporter::GetLastReportBody() { return s_LastReportBody; }
const std::string& HardwareInfoReporter::GetLastUpdateBody() { return s_LastUpdateBody; }
const std::string& HardwareInfoReporter::GetLastReportURL() { return s_LastReportURL; }
const std::string& HardwareInfoReporter::GetLastUpdateURL() { return s_LastUpdateURL; }

void HardwareInfoReporter::ResetForTests()
{
    Cleanup();
    delete s_Reporter;
    s_Reporter = nullptr;
    s_NextUpdateTime = 0;
    s_RefusalReported = false;
    s_LastReportBody.clear();
    s_LastUpdateBody.clear();
    s_LastReportURL.clear();
    s_LastUpdateURL.clear();
}
