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
    profile.processorCount = 2; // the dual-core devices the player targets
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

int32_t GetProcessorCount()
{
    const int32_t count = CurrentProfile().processorCount;
    return count > 0 ? count : 1;
}
