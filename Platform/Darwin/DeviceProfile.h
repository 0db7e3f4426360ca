// The facts of the device and application bundle the player runs with, from one profile instead of
// the host, so results do not depend on the machine. Tests may replace the profile; the player may
// read it from a file. Every device query of the platform stand-ins reads it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One display: its size in points, its scale (pixels per point) and its refresh rate.
struct DeviceScreen
{
    float widthPoints = 0.0f;
    float heightPoints = 0.0f;
    float scale = 1.0f;
    int32_t maximumFramesPerSecond = 60;
};

// The processor counts a profile or the player's switch may name.
constexpr int32_t kMinimumProcessorCount = 1;
constexpr int32_t kMaximumProcessorCount = 1024;

struct DeviceProfile
{
    // The main bundle's "CFBundleIdentifier".
    std::string bundleIdentifier;
    // The main bundle's "CFBundleVersion"; empty when the bundle has none.
    std::string bundleVersion;
    // The main bundle's "CFBundleShortVersionString".
    std::string bundleShortVersion;
    // The main bundle's "CFBundleDisplayName"; empty when the bundle has none.
    std::string bundleDisplayName;
    // What the embedded provisioning profile says about the install (0-4).
    int32_t installMode = 0;
    // Processors of the device (kMinimumProcessorCount..kMaximumProcessorCount); the job system
    // starts one worker fewer.
    int32_t processorCount = 1;

    // The hardware model ("hw.machine"), e.g. "iPhone8,1"; a simulator has "x86_64".
    std::string model;
    // `UIDevice` names; empty means the device class does not answer.
    std::string systemName;
    std::string systemVersion;
    // Physical memory in bytes ("hw.memsize"); 0: the kernel does not answer the query.
    uint64_t memoryBytes = 0;
    // The local architecture's name as the system reports it; empty: not known.
    std::string architecture;
    // The host's virtual-memory statistics: page size (0: the query fails) and page counts.
    uint64_t vmPageSize = 0;
    uint64_t vmFreePages = 0;
    uint64_t vmActivePages = 0;
    uint64_t vmInactivePages = 0;
    uint64_t vmWiredPages = 0;
    // The user's preferred languages ("AppleLanguages"), most preferred first.
    std::vector<std::string> languages;
    // `identifierForVendor` as UUID text.
    std::string vendorIdentifier;
    // Whether the AdSupport framework is present, and what it answers.
    bool hasAdSupport = false;
    std::string advertisingIdentifier;
    bool advertisingTrackingEnabled = false;
    // Rendering APIs the device offers, by the shell's numbers (2 GLES2, 3 GLES3, 4 Metal).
    std::vector<int32_t> graphicsAPIs;
    // The most non-power-of-two texture support the OpenGL ES driver is credited with, whatever it
    // reports (0 none, 1 restricted: no mip levels and no repeat, 2 full): the detected level is
    // lowered to it, so that a restricting device can be stood in for on any driver.
    int32_t npotTextureSupport = 2;
    // Displays; the first is the main screen.
    std::vector<DeviceScreen> screens;
    // Whether the main screen senses a finger's force, as views' trait collections report it
    // (forceTouchCapability: 0 unknown, 1 unavailable, 2 available), and what a finger's touch
    // reports there: its force and the most force the screen can report (0 and 0 elsewhere).
    int32_t forceTouchCapability = 1;
    float touchForce = 1.0f;
    float maximumTouchForce = 20.0f / 3.0f;
    // The application bundle folder; empty means the folder of the running executable.
    std::string bundlePath;
    // The application sandbox (holds Documents and Library); empty means HOME.
    std::string sandboxPath;
};

const DeviceProfile& GetDeviceProfile();
void SetDeviceProfile(const DeviceProfile& profile);
// The device's processor count from the profile, at least 1.
int32_t GetProcessorCount();
// The profile the player ships with.
DeviceProfile GetDefaultDeviceProfile();

// Reads a profile file of "key = value" lines ('#' starts a comment) over the default profile.
// Lists are comma-separated; each "screen = W x H @ S [, fps]" line adds one screen (the first such
// line replaces the defaults). On any bad line the
// profile is left unchanged, false is returned and `error` names the line. A file larger than
// kDeviceProfileMaximumBytes is refused unread.
constexpr size_t kDeviceProfileMaximumBytes = 64u << 10;
bool LoadDeviceProfile(const char* path, DeviceProfile& profile, std::string* error);
bool ParseDeviceProfile(const std::string& text, DeviceProfile& profile, std::string* error);

// The system's hardware queries, answered from the profile: "hw.machine", "hw.model", "hw.ncpu",
// "hw.memsize" by name, and CTL_HW with HW_NCPU, HW_MACHINE or HW_MEMSIZE by number. Results follow
// sysctl: 0 on success, -1 with errno ENOENT for an unknown name and ENOMEM when the buffer is too
// small (`*length` then holds the size needed).
// The virtual-memory statistics of the host, answered from the profile: false when it has none.
struct HostVMStatistics
{
    uint64_t pageSize;
    uint64_t freeCount;
    uint64_t activeCount;
    uint64_t inactiveCount;
    uint64_t wireCount;
};
bool GetHostVMStatistics(HostVMStatistics& statistics);
// The local architecture's name ("arm64"), or null when the system does not know it.
const char* GetLocalArchitectureName();

enum { CTL_HW = 6, HW_MACHINE = 1, HW_NCPU = 3, HW_MEMSIZE = 24 };
int sysctlbyname(const char* name, void* value, size_t* length, const void* newValue, size_t newLength);
int sysctl(const int* mib, unsigned count, void* value, size_t* length, const void* newValue, size_t newLength);
