#include "Platform/Darwin/DeviceProfile.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace
{
    DeviceProfile& CurrentProfile()
    {
        static DeviceProfile profile = GetDefaultDeviceProfile();
        return profile;
    }

    std::string Trim(const std::string& text)
    {
        const size_t begin = text.find_first_not_of(" \t\r");
        if (begin == std::string::npos)
            return std::string();
        const size_t end = text.find_last_not_of(" \t\r");
        return text.substr(begin, end - begin + 1);
    }

    std::vector<std::string> Split(const std::string& text, char separator)
    {
        std::vector<std::string> parts;
        size_t start = 0;
        while (true)
        {
            const size_t next = text.find(separator, start);
            parts.push_back(Trim(text.substr(start, next == std::string::npos ? std::string::npos : next - start)));
            if (next == std::string::npos)
                break;
            start = next + 1;
        }
        return parts;
    }

    bool ParseInteger(const std::string& text, long long minimum, long long maximum, long long& out)
    {
        if (text.empty())
            return false;
        errno = 0;
        char* end = nullptr;
        const long long value = strtoll(text.c_str(), &end, 10);
        if (errno != 0 || end == nullptr || *end != 0 || value < minimum || value > maximum)
            return false;
        out = value;
        return true;
    }

    bool ParseFloat(const std::string& text, float minimum, float& out)
    {
        if (text.empty())
            return false;
        char* end = nullptr;
        const float value = strtof(text.c_str(), &end);
        if (end == nullptr || *end != 0 || !(value > minimum) || value > 1.0e6f)
            return false;
        out = value;
        return true;
    }

    bool ParseBool(const std::string& text, bool& out)
    {
        if (text == "true" || text == "1" || text == "yes")
            out = true;
        else if (text == "false" || text == "0" || text == "no")
            out = false;
        else
            return false;
        return true;
    }

    // "375x667@2" or "375 x 667 @ 2, 60".
    bool ParseScreen(const std::string& text, DeviceScreen& screen)
    {
        std::vector<std::string> parts = Split(text, ',');
        if (parts.size() > 2)
            return false;
        const size_t x = parts[0].find('x');
        const size_t at = parts[0].find('@');
        if (x == std::string::npos || at == std::string::npos || at < x)
            return false;
        DeviceScreen result;
        if (!ParseFloat(Trim(parts[0].substr(0, x)), 0.0f, result.widthPoints) ||
            !ParseFloat(Trim(parts[0].substr(x + 1, at - x - 1)), 0.0f, result.heightPoints) ||
            !ParseFloat(Trim(parts[0].substr(at + 1)), 0.0f, result.scale))
            return false;
        if (parts.size() == 2)
        {
            long long fps = 0;
            if (!ParseInteger(parts[1], 1, 1000, fps))
                return false;
            result.maximumFramesPerSecond = int32_t(fps);
        }
        screen = result;
        return true;
    }

    // Applies one "key = value" pair; false for an unknown key or a bad value.
    bool ApplyEntry(const std::string& key, const std::string& value, DeviceProfile& profile, bool& screensSeen)
    {
        long long integer = 0;
        if (key == "model") profile.model = value;
        else if (key == "systemName") profile.systemName = value;
        else if (key == "systemVersion") profile.systemVersion = value;
        else if (key == "bundleIdentifier") profile.bundleIdentifier = value;
        else if (key == "bundleVersion") profile.bundleVersion = value;
        else if (key == "bundleShortVersion") profile.bundleShortVersion = value;
        else if (key == "bundleDisplayName") profile.bundleDisplayName = value;
        else if (key == "vendorIdentifier") profile.vendorIdentifier = value;
        else if (key == "advertisingIdentifier") profile.advertisingIdentifier = value;
        else if (key == "bundlePath") profile.bundlePath = value;
        else if (key == "architecture") profile.architecture = value;
        else if (key == "sandboxPath") profile.sandboxPath = value;
        else if (key == "hasAdSupport") return ParseBool(value, profile.hasAdSupport);
        else if (key == "advertisingTrackingEnabled") return ParseBool(value, profile.advertisingTrackingEnabled);
        else if (key == "installMode")
        {
            if (!ParseInteger(value, 0, 4, integer))
                return false;
            profile.installMode = int32_t(integer);
        }
        else if (key == "processorCount")
        {
            if (!ParseInteger(value, kMinimumProcessorCount, kMaximumProcessorCount, integer))
                return false;
            profile.processorCount = int32_t(integer);
        }
        else if (key == "memoryBytes")
        {
            if (!ParseInteger(value, 0, (1LL << 50), integer))
                return false;
            profile.memoryBytes = uint64_t(integer);
        }
        else if (key == "languages")
        {
            profile.languages.clear();
            if (!value.empty())
                for (const std::string& language : Split(value, ','))
                {
                    if (language.empty())
                        return false;
                    profile.languages.push_back(language);
                }
        }
        else if (key == "graphicsAPIs")
        {
            profile.graphicsAPIs.clear();
            if (!value.empty())
                for (const std::string& api : Split(value, ','))
                {
                    if (!ParseInteger(api, 2, 4, integer))
                        return false;
                    profile.graphicsAPIs.push_back(int32_t(integer));
                }
        }
        else if (key == "npotTextureSupport")
        {
            if (!ParseInteger(value, 0, 2, integer))
                return false;
            profile.npotTextureSupport = int32_t(integer);
        }
        else if (key == "forceTouchCapability")
        {
            if (!ParseInteger(value, 0, 2, integer))
                return false;
            profile.forceTouchCapability = int32_t(integer);
        }
        else if (key == "touchForce")
            return ParseFloat(value, -1.0f, profile.touchForce) && profile.touchForce >= 0.0f;
        else if (key == "maximumTouchForce")
            return ParseFloat(value, -1.0f, profile.maximumTouchForce) && profile.maximumTouchForce >= 0.0f;
        else if (key == "screen")
        {
            DeviceScreen screen;
            if (!ParseScreen(value, screen))
                return false;
            if (!screensSeen)
                profile.screens.clear();
            screensSeen = true;
            profile.screens.push_back(screen);
        }
        else
            return false;
        return true;
    }

    // Copies `text` with its terminator into a sysctl result buffer.
    int AnswerBytes(const void* data, size_t size, void* value, size_t* length)
    {
        if (length == nullptr)
        {
            errno = EINVAL;
            return -1;
        }
        if (value == nullptr)
        {
            *length = size;
            return 0;
        }
        if (*length < size)
        {
            *length = size;
            errno = ENOMEM;
            return -1;
        }
        memcpy(value, data, size);
        *length = size;
        return 0;
    }

    int AnswerString(const std::string& text, void* value, size_t* length)
    {
        return AnswerBytes(text.c_str(), text.size() + 1, value, length);
    }
}

DeviceProfile GetDefaultDeviceProfile()
{
    DeviceProfile profile;
    profile.bundleIdentifier = "com.vexel.arcade";
    profile.bundleVersion = "1.0.0";
    profile.bundleShortVersion = "1.0";
    profile.bundleDisplayName = "Vexel Arcade";
    profile.installMode = 0; // no readable provisioning profile
    profile.processorCount = 2; // the dual-core devices the player targets
    profile.model = "iPhone8,1";
    profile.systemName = "iPhone OS";
    profile.systemVersion = "9.3";
    profile.memoryBytes = 2ull << 30;
    profile.architecture = "arm64";
    // 16 KB pages; the counts cover a little less than the physical memory, as on a device.
    profile.vmPageSize = 16384;
    profile.vmFreePages = 24576;
    profile.vmActivePages = 40960;
    profile.vmInactivePages = 32768;
    profile.vmWiredPages = 28672;
    profile.languages = {"en"};
    profile.vendorIdentifier = "6F1D2C64-3B0A-4E58-9C8E-0F7A1B2C3D4E";
    profile.hasAdSupport = true;
    profile.advertisingIdentifier = "00000000-0000-0000-0000-000000000000";
    profile.advertisingTrackingEnabled = false;
    // Metal is left out: its stand-in rasterises nothing, so the player renders with OpenGL ES.
    profile.graphicsAPIs = {3, 2};
    profile.screens = {DeviceScreen{375.0f, 667.0f, 2.0f, 60}};
    // The model's screen senses a finger's force.
    profile.forceTouchCapability = 2;
    profile.touchForce = 1.0f;
    profile.maximumTouchForce = 20.0f / 3.0f;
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

bool ParseDeviceProfile(const std::string& text, DeviceProfile& profile, std::string* error)
{
    DeviceProfile result = profile;
    bool screensSeen = false;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line))
    {
        ++number;
        const std::string content = Trim(line.substr(0, line.find('#')));
        if (content.empty())
            continue;
        const size_t equals = content.find('=');
        const std::string key = equals == std::string::npos ? content : Trim(content.substr(0, equals));
        if (equals == std::string::npos || !ApplyEntry(key, Trim(content.substr(equals + 1)), result, screensSeen))
        {
            if (error != nullptr)
                *error = "device profile line " + std::to_string(number) + ": bad entry \"" + content + "\"";
            return false;
        }
    }
    profile = result;
    return true;
}

bool LoadDeviceProfile(const char* path, DeviceProfile& profile, std::string* error)
{
    std::ifstream file(path != nullptr ? path : "", std::ios::binary);
    if (!file)
    {
        if (error != nullptr)
            *error = std::string("device profile cannot be read: ") + (path != nullptr ? path : "(null)");
        return false;
    }
    // A profile is a few dozen lines: anything past the bound is not one, and is not read into memory.
    std::string text(kDeviceProfileMaximumBytes + 1, '\0');
    file.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(file.gcount()));
    if (text.size() > kDeviceProfileMaximumBytes)
    {
        if (error != nullptr)
            *error = "device profile is larger than " + std::to_string(kDeviceProfileMaximumBytes) + " bytes";
        return false;
    }
    return ParseDeviceProfile(text, profile, error);
}

int sysctlbyname(const char* name, void* value, size_t* length, const void* newValue, size_t newLength)
{
    (void)newLength;
    if (name == nullptr || newValue != nullptr)
    {
        errno = name == nullptr ? EINVAL : EPERM; // the hardware facts are read-only
        return -1;
    }
    const DeviceProfile& profile = CurrentProfile();
    if (strcmp(name, "hw.machine") == 0 || strcmp(name, "hw.model") == 0)
        return AnswerString(profile.model, value, length);
    if (strcmp(name, "hw.ncpu") == 0)
    {
        const int32_t count = GetProcessorCount();
        return AnswerBytes(&count, sizeof(count), value, length);
    }
    if (strcmp(name, "hw.memsize") == 0 && profile.memoryBytes != 0)
        return AnswerBytes(&profile.memoryBytes, sizeof(profile.memoryBytes), value, length);
    errno = ENOENT;
    return -1;
}

bool GetHostVMStatistics(HostVMStatistics& statistics)
{
    const DeviceProfile& profile = CurrentProfile();
    if (profile.vmPageSize == 0)
        return false;
    statistics = HostVMStatistics{profile.vmPageSize, profile.vmFreePages, profile.vmActivePages, profile.vmInactivePages, profile.vmWiredPages};
    return true;
}

const char* GetLocalArchitectureName()
{
    const DeviceProfile& profile = CurrentProfile();
    return profile.architecture.empty() ? nullptr : profile.architecture.c_str();
}

int sysctl(const int* mib, unsigned count, void* value, size_t* length, const void* newValue, size_t newLength)
{
    if (mib == nullptr || count != 2 || mib[0] != CTL_HW)
    {
        errno = mib == nullptr ? EINVAL : ENOENT;
        return -1;
    }
    switch (mib[1])
    {
        case HW_MACHINE: return sysctlbyname("hw.machine", value, length, newValue, newLength);
        case HW_NCPU: return sysctlbyname("hw.ncpu", value, length, newValue, newLength);
        case HW_MEMSIZE: return sysctlbyname("hw.memsize", value, length, newValue, newLength);
        default: errno = ENOENT; return -1;
    }
}
