// The engine side of the small platform-service calls of the script API: the application's
// identity, install mode, reachability, URL opening and advertising identifier, the device facts
// of SystemInfo, the native ad objects' release by the script classes ADBannerView
// and ADInterstitialAd, Device.generation and CrashReporting.Init. Each forwards to the shell.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

class AdvertisingIdRequest;

namespace ApplicationPlatformScriptBindings
{
    // A null text opens nothing.
    void OpenURL(ManagedString* url);
    // The bundle's version, identifier and install mode, read once by the shell and kept.
    ManagedString* get_version();
    ManagedString* get_bundleIdentifier();
    int32_t get_installMode();
    // Read at each call: 0 not reachable, 1 carrier data network, 2 local network.
    int32_t get_internetReachability();
    // Queues the delegate on the process's advertising-identifier request; the platform answers at
    // once, so the delegate is invoked before this returns. False when the request refuses.
    ManagedBool RequestAdvertisingIdentifierAsync(ManagedDelegate* callback);
}

// VexelEngine.Analytics.VexelAnalyticsManager: each call asks for the analytics manager (slot 21)
// first. The advertising answers come from the shell only while an ads settings manager fills
// slot 17; no class of this system does, so they are "" and false.
namespace VexelAnalyticsManagerScriptBindings
{
    ManagedString* get_vexelAdsId();
    ManagedBool get_vexelAdsTrackingEnabled();
    // The device identifier, "" when the device has none.
    ManagedString* get_deviceUniqueIdentifier();
}

namespace SystemInfoPlatformScriptBindings
{
    // "<system name> <system version>".
    ManagedString* get_operatingSystem();
    ManagedString* get_processorType();
    // Physical memory in megabytes.
    int32_t get_systemMemorySize();
    ManagedString* get_deviceModel();
}

// The platform's answer to the advertising-identifier request (the shell's identifier and
// tracking flag), and the invocation of a queued script delegate: "Invoke" (identifier, tracking
// enabled, error text). The no-graphics start installs both.
bool PlatformAnswerAdvertisingId(AdvertisingIdRequest& request);
void InstallPlatformAdvertisingId();

namespace ADBannerViewScriptBindings
{
    void Native_DestroyBanner(intptr_t banner);
}

namespace ADInterstitialAdScriptBindings
{
    // A null handle is allowed.
    void Native_DestroyInterstitial(intptr_t interstitial);
}

namespace DeviceScriptBindings
{
    int32_t get_generation();
}

namespace CrashReportingScriptBindings
{
    // Null texts pass as empty ones.
    void Init(ManagedString* projectId, ManagedString* version, ManagedString* extra);
}
