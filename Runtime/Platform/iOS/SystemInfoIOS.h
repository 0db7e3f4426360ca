// The engine's system information on this platform: thin calls through the shell's device
// queries (processor count: Platform/Darwin/DeviceProfile.h's GetProcessorCount; physical memory:
// Runtime/Foundation/Utilities/PhysicalMemory.h, shared with the graphics capabilities).
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Foundation/Utilities/PhysicalMemory.h"
#include "Runtime/Objects/Screen/ScreenManager.h"

const char* GetDeviceModel();
const char* GetDeviceUniqueIdentifier();
const char* GetSystemName();
const char* GetSystemVersion();
// "<system name> <system version>".
EngineString GetOperatingSystemString();
// The device's architecture name, or "UNKNOWN".
EngineString GetProcessorTypeString();
int GetProcessorFrequencyMHz();
int32_t GetSystemLanguage();
EngineString GetDocumentsFolder();
// The 16-byte MD5 digest of the bytes; false when the digest could not be computed.
bool ComputeMD5(const void* bytes, size_t length, uint8_t digest[16]);

struct AdvertisingIdentifierRequest
{
    EngineString identifier;
    bool trackingEnabled = false;
};
// Completes at once; true.
bool RequestAdvertisingIdentifier(AdvertisingIdentifierRequest& request);
// Whether the display is the main one: only display 0 is.
bool IsMainDisplayIndex(int displayIndex);
// The record of display 0..7 when it names one of the platform's screens, refreshed with that
// screen's rendering size (which prepares an external display for rendering); null otherwise. The
// engine's display query (SetDisplayRecordQuery).
const DisplayRecord* GetDisplayRecord(int displayIndex);
// Forgets the cached memory size (tests).
void ResetSystemInfoForTests();
