#include "Classes/DeviceSettings.h"
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <vector>
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NetworkReachability.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIDevice.h"

ShellFeatures gShellFeatures;

namespace
{
    // One cached text: computed once, kept as a private copy; null while the source had none.
    struct CachedText
    {
        bool computed = false;
        std::string text;
        bool present = false;

        template <typename Compute>
        const char* Get(Compute compute)
        {
            if (!computed)
            {
                computed = true;
                present = compute(text);
            }
            return present ? text.c_str() : nullptr;
        }
    };

    struct Cache
    {
        CachedText systemName, systemVersion, model, vendor, language, identifier, version, advertising;
        int processorCount = -1;
        int generation = -1;
        float dpi = -1.0f;
        std::once_flag installModeOnce;
        int installMode = 0;
    };

    // Never freed: returned texts must stay valid for the life of the process, even across a
    // test's reset.
    Cache*& CacheSlot()
    {
        static Cache* cache = new Cache();
        return cache;
    }

    Cache& TheCache() { return *CacheSlot(); }

    bool StartsWith(const char* text, const char* prefix) { return strncmp(text, prefix, strlen(prefix)) == 0; }

    const char* gFallbackFonts[] = {
        "Hiragino Kaku Gothic ProN", "Heiti TC", "Heiti SC", "AppleSDGothic Neo", "Apple SD Gothic Neo",
        ".Sukhumvit Set UI", "AppleGothic", "Noto Sans Yi", "Helvetica", "Helvetica Neue", "Arial Hebrew",
        "Kohinoor Devanagari", "Kohinoor Bangla", "Kohinoor Telugu", "Lao Sangam MN", ".LastResort", nullptr,
    };

    int ReadProvisioningProfileMode()
    {
        const std::string path = Bundle::Main().PathForResource("embedded", "mobileprovision");
        if (path.empty())
            return 0;
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return 0;
        std::ostringstream text;
        text << file.rdbuf();
        const std::string data = text.str();
        return InstallModeFromProvisioningText(data.data(), data.size());
    }
}

void ShellRegisterFeatures()
{
    gShellFeatures.gyroscopeInput = false;
    gShellFeatures.preciseStylusInput = false;
}

const char** ShellGetFallbackFontNames() { return gFallbackFonts; }

const char* ShellGetPreferredLanguage()
{
    CachedText& cached = TheCache().language;
    const char* language = cached.Get([](std::string& out) {
        std::vector<std::string> languages;
        if (!UserDefaults::Standard().StringArrayForKey("AppleLanguages", languages) || languages.empty())
            return false;
        out = languages[0];
        return true;
    });
    if (language == nullptr)
        cached.computed = false; // an empty list is asked again next time
    return language;
}

const char* ShellGetSystemName()
{
    return TheCache().systemName.Get([](std::string& out) {
        const char* name = UIDeviceSystemName();
        if (name != nullptr) out = name;
        return name != nullptr;
    });
}

const char* ShellGetSystemVersion()
{
    return TheCache().systemVersion.Get([](std::string& out) {
        const char* version = UIDeviceSystemVersion();
        if (version != nullptr) out = version;
        return version != nullptr;
    });
}

const char* ShellGetDeviceModel()
{
    return TheCache().model.Get([](std::string& out) {
        size_t length = 0;
        if (sysctlbyname("hw.machine", nullptr, &length, nullptr, 0) != 0 || length == 0)
            return false;
        std::vector<char> buffer(length);
        if (sysctlbyname("hw.machine", buffer.data(), &length, nullptr, 0) != 0)
            return false;
        out.assign(buffer.data(), strnlen(buffer.data(), length));
        return true;
    });
}

int ShellGetProcessorCount()
{
    Cache& cache = TheCache();
    if (cache.processorCount < 0)
    {
        const int mib[2] = {CTL_HW, HW_NCPU};
        int32_t count = 1;
        size_t length = sizeof(count);
        cache.processorCount = sysctl(mib, 2, &count, &length, nullptr, 0) == 0 ? count : 1;
    }
    return cache.processorCount;
}

int DeviceGenerationFromModel(const char* model)
{
    if (model == nullptr)
        return 0;
    auto number = [model](const char* prefix) { return atoi(model + strlen(prefix)); };
    if (strcmp(model, "iPhone2,1") == 0) return 3;
    if (StartsWith(model, "iPhone3,")) return 8;
    if (StartsWith(model, "iPhone4,")) return 11;
    if (StartsWith(model, "iPhone5,")) return number("iPhone5,") > 2 ? 17 : 13;
    if (StartsWith(model, "iPhone6,")) return 18;
    if (StartsWith(model, "iPhone7,2")) return 21;
    if (StartsWith(model, "iPhone7,1")) return 22;
    if (StartsWith(model, "iPhone8,1")) return 25;
    if (StartsWith(model, "iPhone8,2")) return 26;
    if (StartsWith(model, "iPhone8,4")) return 29;
    if (strcmp(model, "iPod4,1") == 0) return 9;
    if (StartsWith(model, "iPod5,")) return 14;
    if (StartsWith(model, "iPad2,")) return number("iPad2,") > 4 ? 15 : 10;
    if (StartsWith(model, "iPad3,")) return number("iPad3,") > 3 ? 16 : 12;
    if (StartsWith(model, "iPad4,"))
    {
        const int n = number("iPad4,");
        return n < 4 ? 19 : n < 7 ? 20 : 23;
    }
    if (StartsWith(model, "iPad5,"))
    {
        const int n = number("iPad5,");
        if (n == 1 || n == 2) return 28;
        if (n >= 3) return 24;
    }
    if (StartsWith(model, "iPad6,"))
    {
        const int n = number("iPad6,");
        if (n == 7 || n == 8) return 27;
        if (n == 3 || n == 4) return 30;
    }
    if (StartsWith(model, "iPhone")) return 10001;
    if (StartsWith(model, "iPad")) return 10002;
    if (StartsWith(model, "iPod")) return 10003;
    return 0;
}

float ScreenDPIFromGeneration(int generation)
{
    switch (generation)
    {
        case 3: case 15: return 163.0f;
        case 10: return 132.0f;
        case 12: case 16: case 19: case 24: case 27: case 30: case 10002: return 264.0f;
        case 8: case 9: case 11: case 13: case 14: case 17: case 18: case 20: case 21: case 23: case 25: case 28:
        case 29: case 10001: case 10003: return 326.0f;
        case 22: case 26: return 401.0f;
        default: return 0.0f;
    }
}

int ShellGetDeviceGeneration()
{
    Cache& cache = TheCache();
    if (cache.generation < 0)
        cache.generation = DeviceGenerationFromModel(ShellGetDeviceModel());
    return cache.generation;
}

bool ShellIsSpecialGeneration()
{
    const int generation = ShellGetDeviceGeneration();
    return generation == 27 || generation == 30;
}

float ShellGetScreenDPI()
{
    Cache& cache = TheCache();
    if (cache.dpi < 0.0f)
        cache.dpi = ScreenDPIFromGeneration(ShellGetDeviceGeneration());
    return cache.dpi;
}

const char* ShellGetVendorIdentifier()
{
    return TheCache().vendor.Get([](std::string& out) {
        out = UIDeviceIdentifierForVendor();
        return !out.empty();
    });
}

const char* ShellGetDeviceID() { return ShellGetVendorIdentifier(); }

const char* ShellGetAdvertisingIdentifier()
{
    CachedText& cached = TheCache().advertising;
    if (!AdSupportIsAvailable())
        return cached.present ? cached.text.c_str() : nullptr;
    const std::string current = AdSupportAdvertisingIdentifier();
    // The kept copy is replaced only when the text changed, so earlier results stay valid.
    if (!current.empty() && (!cached.present || cached.text != current))
    {
        cached.text = current;
        cached.present = true;
    }
    return cached.present ? cached.text.c_str() : nullptr;
}

bool ShellIsAdvertisingTrackingEnabled() { return AdSupportIsAvailable() && AdSupportIsTrackingEnabled(); }

const char* GetApplicationIdentifier()
{
    return TheCache().identifier.Get([](std::string& out) { return Bundle::Main().InfoString("CFBundleIdentifier", out); });
}

const char* GetApplicationVersion()
{
    return TheCache().version.Get([](std::string& out) {
        return Bundle::Main().InfoString("CFBundleVersion", out) || Bundle::Main().InfoString("CFBundleShortVersionString", out);
    });
}

int InstallModeFromProvisioningText(const char* text, size_t length)
{
    if (text == nullptr)
        return 0;
    const std::string data(text, length);
    const size_t begin = data.find("<plist");
    if (begin == std::string::npos)
        return 0;
    const size_t end = data.find("</plist>", begin);
    if (end == std::string::npos)
        return 0;
    const std::string plist = data.substr(begin, end - begin) + "</plist>";
    PlistValue root;
    if (!ParsePropertyList(plist.data(), plist.size(), root, nullptr) || root.type != PlistValue::kDictionary)
        return 0;
    int mode = 1;
    if (!root.dictionary.empty())
    {
        const PlistValue* all = root.Find("ProvisionsAllDevices");
        const PlistValue* devices = root.Find("ProvisionedDevices");
        if (all != nullptr && all->IsTrue())
            mode = 4;
        else if (devices != nullptr && devices->type == PlistValue::kArray && !devices->array.empty())
        {
            const PlistValue* entitlements = root.Find("Entitlements");
            const PlistValue* debuggable = entitlements != nullptr ? entitlements->Find("get-task-allow") : nullptr;
            mode = debuggable != nullptr && debuggable->IsTrue() ? 2 : 3;
        }
    }
    return mode;
}

int GetInstallMode()
{
    Cache& cache = TheCache();
    std::call_once(cache.installModeOnce, [&cache] { cache.installMode = ReadProvisioningProfileMode(); });
    return cache.installMode;
}

int GetInternetReachability()
{
    sockaddr_in zero;
    memset(&zero, 0, sizeof(zero));
    zero.sin_family = AF_INET;
    uint32_t flags = 0;
    if (!SCNetworkReachabilityGetFlagsForAddress(&zero, flags) || (flags & kSCNetworkReachabilityFlagsReachable) == 0)
        return 0;
    if ((flags & kSCNetworkReachabilityFlagsConnectionRequired) != 0 && (flags & kSCNetworkReachabilityFlagsIsWWAN) == 0)
        return 0;
    return (flags & kSCNetworkReachabilityFlagsIsWWAN) != 0 ? 1 : 2;
}

bool GetAllowScreenSleep() { return !UIApplicationIsIdleTimerDisabled(); }
void SetAllowScreenSleep(bool allow) { UIApplicationSetIdleTimerDisabled(!allow); }

void ShellDeviceSettingsResetForTests()
{
    static std::vector<Cache*> retired;
    retired.push_back(CacheSlot());
    CacheSlot() = new Cache();
}
