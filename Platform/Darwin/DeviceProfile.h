// The facts of the device and application bundle the player runs with, from one profile instead of
// the host, so results do not depend on the machine. Tests may replace the profile.
#pragma once
#include <cstdint>
#include <string>

struct DeviceProfile
{
    // The main bundle's "CFBundleIdentifier".
    std::string bundleIdentifier;
    // The main bundle's "CFBundleVersion"; empty when the bundle has none.
    std::string bundleVersion;
    // The main bundle's "CFBundleShortVersionString".
    std::string bundleShortVersion;
    // What the embedded provisioning profile says about the install (0-4).
    int32_t installMode;
    // Processors of the device; the job system starts one worker fewer.
    int32_t processorCount;
};

const DeviceProfile& GetDeviceProfile();
void SetDeviceProfile(const DeviceProfile& profile);
// The device's processor count from the profile, at least 1.
int32_t GetProcessorCount();
// The profile the player ships with.
DeviceProfile GetDefaultDeviceProfile();
