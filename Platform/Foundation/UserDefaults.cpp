#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Darwin/DeviceProfile.h"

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
}
