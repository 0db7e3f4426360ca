#include "Platform/Darwin/DeviceProfile.h"

namespace
{
    DeviceProfile& CurrentProfile()
    {
        static DeviceProfile profile = GetDefaultDeviceProfile();
        return profile;
    }
}

DeviceProfile GetDefaultDeviceProfile()
{
    DeviceProfile profile;
    profile.bundleIdentifier = "com.vexel.arcade";
    profile.bundleVersion = "1.0.0";
    profile.bundleShortVersion = "1.0";
    profile.installMode = 0; // no readable provisioning profile
    return profile;
}

const DeviceProfile& GetDeviceProfile()
{
    return CurrentProfile();
}

void SetDeviceProfile(const DeviceProfile& profile)
{
    CurrentProfile() = profile;
}
