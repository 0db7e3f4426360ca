#include "Platform/Foundation/Bundle.h"
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/ShellPaths/ShellPaths.h"

namespace
{
    void SetString(PlistValue& dictionary, const char* key, const std::string& text)
    {
        for (auto& entry : dictionary.dictionary)
            if (entry.first == key)
            {
                if (text.empty())
                    entry.second = PlistValue();
                else
                {
                    entry.second = PlistValue();
                    entry.second.type = PlistValue::kString;
                    entry.second.text = text;
                }
                return;
            }
        if (text.empty())
            return;
        PlistValue value;
        value.type = PlistValue::kString;
        value.text = text;
        dictionary.dictionary.emplace_back(key, value);
    }
}

Bundle& Bundle::Main()
{
    static Bundle bundle;
    return bundle;
}

std::string Bundle::BundlePath() const
{
    return ShellGetBundlePath();
}

PlistValue Bundle::InfoDictionary() const
{
    PlistValue info;
    info.type = PlistValue::kDictionary;
    std::ifstream file(BundlePath() + "/Info.plist", std::ios::binary);
    if (file)
    {
        std::ostringstream text;
        text << file.rdbuf();
        const std::string data = text.str();
        PlistValue parsed;
        if (ParsePropertyList(data.data(), data.size(), parsed, nullptr) && parsed.type == PlistValue::kDictionary)
            info = parsed;
    }
    const DeviceProfile& profile = GetDeviceProfile();
    SetString(info, "CFBundleIdentifier", profile.bundleIdentifier);
    SetString(info, "CFBundleVersion", profile.bundleVersion);
    SetString(info, "CFBundleShortVersionString", profile.bundleShortVersion);
    SetString(info, "CFBundleDisplayName", profile.bundleDisplayName);
    return info;
}

bool Bundle::InfoString(const char* key, std::string& value) const
{
    const PlistValue info = InfoDictionary();
    const PlistValue* entry = info.Find(key);
    if (entry == nullptr || entry->type != PlistValue::kString)
        return false;
    value = entry->text;
    return true;
}

std::string Bundle::PathForResource(const char* name, const char* type) const
{
    if (name == nullptr || *name == 0 || strchr(name, '/') != nullptr)
        return std::string();
    std::string path = BundlePath() + "/" + name;
    if (type != nullptr && *type != 0)
        path += std::string(".") + type;
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::string();
    return path;
}
