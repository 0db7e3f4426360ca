// The shell's device queries that the engine reads: folders, system identity, the device
// generation and screen density, vendor and advertising identifiers, the application's identifier,
// version and install mode, internet reachability, the preferred language and fallback fonts,
// screen sleep and the two shell features. The shell computes each value on first
// request and keeps it for the process.
#pragma once
#include "Platform/ShellPaths/ShellPaths.h" // ShellGetBundlePath, ShellGet*Path, ShellSetNoBackupFlag

struct ShellFeatures
{
    bool gyroscopeInput;
    bool preciseStylusInput;
};
extern ShellFeatures gShellFeatures;

// Null-terminated list of 16 fallback font family names.
const char** ShellGetFallbackFontNames();
// First entry of "AppleLanguages", or null while the list is empty (then not cached).
const char* ShellGetPreferredLanguage();
const char* ShellGetSystemName();
const char* ShellGetSystemVersion();
// The "hw.machine" string.
const char* ShellGetDeviceModel();
int ShellGetProcessorCount();
int ShellGetDeviceGeneration();
bool ShellIsSpecialGeneration();
float ShellGetScreenDPI();
const char* ShellGetVendorIdentifier();
const char* ShellGetDeviceID();
// Re-read on every call; null without AdSupport.
const char* ShellGetAdvertisingIdentifier();
bool ShellIsAdvertisingTrackingEnabled();

// The bundle identifier.
const char* GetApplicationIdentifier();
// "CFBundleVersion", or "CFBundleShortVersionString" when the bundle has no version.
const char* GetApplicationVersion();
// 0-4 from the bundle's embedded provisioning profile.
int GetInstallMode();
// Read at each call: 0 not reachable, 1 cellular, 2 local network.
int GetInternetReachability();

bool GetAllowScreenSleep();
void SetAllowScreenSleep(bool allow);
