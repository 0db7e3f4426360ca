#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Darwin/FileReplacing.h"
#include <cstdio>
#include <fstream>
#include <sstream>
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/Darwin/SystemLog.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/Log.h"

namespace
{
    const char* const kSystemDomainKeys[] = {"AppleLanguages"};

    std::string PreferencesFolder()
    {
        const std::vector<std::string> library = SearchPathForDirectoriesInDomains(kLibraryDirectory);
        return library.empty() || library[0].empty() ? std::string() : library[0] + "/Preferences";
    }
}

UserDefaults& UserDefaults::Standard()
{
    static UserDefaults defaults;
    return defaults;
}

bool UserDefaults::StringArrayForKey(const std::string& key, std::vector<std::string>& value) const
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto found = m_Values.find(key);
        if (found != m_Values.end())
        {
            value = found->second;
            return true;
        }
    }
    // The system domain: the languages chosen in the device's settings.
    if (key == "AppleLanguages")
    {
        value = GetDeviceProfile().languages;
        return true;
    }
    return false;
}

void UserDefaults::SetStringArray(const std::string& key, const std::vector<std::string>& value)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Values[key] = value;
}

void UserDefaults::RemoveObject(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Values.erase(key);
    LoadLocked();
    if (m_Domain.erase(key) != 0)
        m_Dirty = true;
}

std::string UserDefaults::StorePath() const
{
    const std::string folder = PreferencesFolder();
    const std::string& identifier = GetDeviceProfile().bundleIdentifier;
    if (folder.empty())
        return std::string();
    // The identifier names a file: one without a usable name falls back to a fixed one.
    const bool usable = !identifier.empty() && identifier.find('/') == std::string::npos && identifier != "." && identifier != "..";
    return folder + "/" + (usable ? identifier : std::string("application")) + ".plist";
}

void UserDefaults::LoadLocked()
{
    if (m_Loaded)
        return;
    m_Loaded = true;
    m_Domain.clear();
    m_Dirty = false;
    const std::string path = StorePath();
    if (path.empty())
        return;
    // A run killed while it wrote the store leaves its temporary file beside it.
    const size_t slash = path.find_last_of('/');
    RemoveStaleReplacingFiles(path.substr(0, slash), path.substr(slash + 1) + ".");
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return;  // nothing stored yet
    std::ostringstream bytes;
    bytes << file.rdbuf();
    const std::string text = bytes.str();
    PlistValue root;
    std::string error;
    if (!ParsePropertyList(text.data(), text.size(), root, &error) || root.type != PlistValue::kDictionary)
    {
        if (error.empty())
            error = "not a dictionary";
        // A name of its own, so a store set aside earlier is never replaced; the console says so
        // once, for the store is read once per run.
        std::string aside, reason;
        const bool moved = MoveFileAside(path, ".unreadable", &aside, &reason);
        NSLog("%s", ("UserDefaults: the preferences store \"" + path + "\" cannot be read (" + error + "); " +
                     (moved ? "it was set aside as \"" + aside + "\"" : "it could not be set aside (" + reason + ")") + " and the defaults are used")
                        .c_str());
        return;
    }
    for (auto& entry : root.dictionary)
        m_Domain[entry.first] = std::move(entry.second);
}

bool UserDefaults::ObjectForKey(const std::string& key, PlistValue& value)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    LoadLocked();
    auto found = m_Domain.find(key);
    if (found == m_Domain.end())
        return false;
    value = found->second;
    return true;
}

void UserDefaults::SetObject(const std::string& key, const PlistValue& value)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    LoadLocked();
    m_Domain[key] = value;
    m_Dirty = true;
}

std::vector<std::string> UserDefaults::DictionaryRepresentationKeys()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    LoadLocked();
    std::vector<std::string> keys;
    for (const auto& entry : m_Domain)
        keys.push_back(entry.first);
    for (const char* key : kSystemDomainKeys)
        if (m_Domain.find(key) == m_Domain.end())
            keys.push_back(key);
    return keys;
}

bool UserDefaults::Synchronize()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Loaded || !m_Dirty)
        return true;
    const std::string path = StorePath();
    if (path.empty())
        return false;
    PlistValue root;
    root.type = PlistValue::kDictionary;
    for (const auto& entry : m_Domain)
        root.dictionary.emplace_back(entry.first, entry.second);
    const std::string text = WritePropertyList(root);
    std::string error;
    if (!FileManagerCreateDirectory(PreferencesFolder(), true, &error) || !FileManagerWriteAtomically(path, text.data(), text.size(), &error))
    {
        SystemLogWrite(3, ("UserDefaults: " + error).c_str());
        return false;
    }
    m_Dirty = false;
    return true;
}

void UserDefaults::ForgetLoadedDomain()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Domain.clear();
    m_Loaded = false;
    m_Dirty = false;
}
