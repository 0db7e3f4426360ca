#include "Runtime/Foundation/StaticCallbacks/ApplicationInfo.h"
#include <mutex>
#include "Platform/Darwin/DeviceProfile.h"

RuntimeStatic<ApplicationInfo> gApplicationInfo(kMemManager, 16, nullptr, nullptr, kRuntimeStaticCreateOnInit, 0);

EngineString GetApplicationBundleIdentifier(ApplicationInfo& info)
{
    if (info.bundleIdentifier.empty())
    {
        const std::string& identifier = GetDeviceProfile().bundleIdentifier;
        info.bundleIdentifier.assign(identifier.data(), identifier.size());
    }
    return info.bundleIdentifier;
}

EngineString GetApplicationVersion(ApplicationInfo& info)
{
    if (info.version.empty())
    {
        const DeviceProfile& profile = GetDeviceProfile();
        const std::string& version = profile.bundleVersion.empty() ? profile.bundleShortVersion : profile.bundleVersion;
        info.version.assign(version.data(), version.size());
    }
    return info.version;
}

int32_t GetApplicationInstallMode(ApplicationInfo& info)
{
    static std::once_flag computed;
    std::call_once(computed, [&info] { info.installMode = GetDeviceProfile().installMode; });
    return info.installMode;
}
