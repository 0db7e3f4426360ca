#include "Runtime/Platform/iOS/SystemInfoIOS.h"
#include <cstring>
#include <string>
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/UIKit/UIScreen.h"
#include "Runtime/Foundation/Hash/Digest.h"
#include "Runtime/Foundation/Utilities/PhysicalMemory.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"
#include "Runtime/Platform/iOS/SystemLanguage.h"

namespace
{
    // The platform's displays the engine can address.
    const int kMaxDisplayRecords = 8;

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

bool ComputeMD5(const void* bytes, size_t length, uint8_t digest[16]) { return MD5Digest(bytes, length, digest); }

bool RequestAdvertisingIdentifier(AdvertisingIdentifierRequest& request)
{
    request.identifier = OrEmpty(ShellGetAdvertisingIdentifier());
    request.trackingEnabled = ShellIsAdvertisingTrackingEnabled();
    return true;
}

bool IsMainDisplayIndex(int displayIndex) { return displayIndex == 0; }

const DisplayRecord* GetDisplayRecord(int displayIndex)
{
    static DisplayRecord s_Records[kMaxDisplayRecords];
    const std::vector<UIScreen*> screens = UIScreen::Screens();
    if (displayIndex < 0 || displayIndex >= kMaxDisplayRecords || size_t(displayIndex) >= screens.size())
        return nullptr;
    DisplayRecord& record = s_Records[displayIndex];
    ShellGetDisplayRenderingSize(screens[size_t(displayIndex)], &record.renderingWidth, &record.renderingHeight);
    return &record;
}

void ResetSystemInfoForTests() { ResetPhysicalMemoryCache(); }
