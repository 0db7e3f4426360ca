#include "Platform/UIKit/DataAsset.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include "Platform/Darwin/DeviceProfile.h"

namespace
{
bool IsCatalogName(const std::string& name)
{
    if (name.empty() || name.front() == '/')
        return false;
    size_t start = 0;
    while (start <= name.size())
    {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string component = name.substr(start, end - start);
        if (component.empty() || component == "." || component == "..")
            return false;
        start = end + 1;
    }
    return name.find('\0') == std::string::npos;
}
}

bool DataAsset::IsClassAvailable()
{
    const std::string& version = GetDeviceProfile().systemVersion;
    return version.empty() || std::atoi(version.c_str()) >= 9;
}

std::shared_ptr<const DataAsset> DataAsset::Named(const std::string& name)
{
    if (!IsCatalogName(name))
        return nullptr;
    const std::string path = GetDeviceProfile().bundlePath + "/DataAssets/" + name;
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return nullptr;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    std::vector<uint8_t> data;
    uint8_t buffer[65536];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        data.insert(data.end(), buffer, buffer + count);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return nullptr;
    return std::make_shared<const DataAsset>(name, std::move(data));
}
