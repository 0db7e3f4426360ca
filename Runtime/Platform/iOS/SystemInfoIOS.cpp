#include "Runtime/Platform/iOS/SystemInfoIOS.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include "Platform/Darwin/DeviceProfile.h"
#include "Runtime/Foundation/Hash/Digest.h"
#include "Runtime/Foundation/Utilities/PhysicalMemory.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"
#include "Runtime/Platform/iOS/SystemLanguage.h"

namespace
{
    const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }
}

const char* GetDeviceModel() { return OrEmpty(ShellGetDeviceModel()); }
const char* GetDeviceUniqueIdentifier() { return OrEmpty(ShellGetDeviceID()); }
const char* GetSystemName() { return OrEmpty(ShellGetSystemName()); }
const char* GetSystemVersion() { return OrEmpty(ShellGetSystemVersion()); }

EngineString GetOperatingSystemString()
{
    EngineString text(GetSystemName());
    text += " ";
    text += GetSystemVersion();
    return text;
}

EngineString GetProcessorTypeString()
{
    const char* name = GetLocalArchitectureName();
    return EngineString(name != nullptr ? name : "UNKNOWN");
}

int GetProcessorFrequencyMHz() { return 0; }
int32_t GetSystemLanguage() { return LookupSystemLanguage(); }
EngineString GetDocumentsFolder() { return EngineString(OrEmpty(ShellGetDocumentsPath())); }

bool ComputeMD5(const void* bytes, size_t length, uint8_t digest[16])
{
    const std::string hex = MD5HexDigest(bytes, length);
    if (hex.size() != 32)
        return false;
    for (int i = 0; i < 16; ++i)
    {
        const char pair[3] = {hex[size_t(2 * i)], hex[size_t(2 * i + 1)], '\0'};
        digest[i] = uint8_t(std::strtoul(pair, nullptr, 16));
    }
    return true;
}

bool RequestAdvertisingIdentifier(AdvertisingIdentifierRequest& request)
{
    request.identifier = OrEmpty(ShellGetAdvertisingIdentifier());
    request.trackingEnabled = ShellIsAdvertisingTrackingEnabled();
    return true;
}

bool IsMainDisplayIndex(int displayIndex) { return displayIndex == 0; }

void ResetSystemInfoForTests() { ResetPhysicalMemoryCache(); }
