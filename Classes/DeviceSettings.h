// The shell's device and application queries for the engine: folders, system identity, the device
// generation and screen density from the hardware model, vendor and advertising identifiers, the
// preferred language and fallback fonts, application identity, install mode, reachability, screen
// sleep and the two shell features. Values are computed on first request and kept for the process.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/ShellPaths/ShellPaths.h" // ShellGetBundlePath, ShellGet*Path, ShellSetNoBackupFlag

struct ShellFeatures
{
    bool gyroscopeInput;
    bool preciseStylusInput;
};
extern ShellFeatures gShellFeatures;
// Both features false; called once by the process entry.
void ShellRegisterFeatures();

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

// The generation code and dots per inch for a hardware model string (the cached queries use these).
int DeviceGenerationFromModel(const char* model);
float ScreenDPIFromGeneration(int generation);

const char* GetApplicationIdentifier();
// "CFBundleVersion", or "CFBundleShortVersionString" when the bundle has no version.
const char* GetApplicationVersion();
// 0-4 from the bundle's embedded provisioning profile.
int GetInstallMode();
// The mode of a provisioning profile's text (0 when it holds no readable property list).
int InstallModeFromProvisioningText(const char* text, size_t length);
// 0 not reachable, 1 cellular, 2 local network.
int GetInternetReachability();
bool GetAllowScreenSleep();
void SetAllowScreenSleep(bool allow);

// Forgets every cached value (tests change the device profile between cases).
void ShellDeviceSettingsResetForTests();
