// The user defaults (NSUserDefaults standardUserDefaults) as far as the shell reads them: string
// lists such as "AppleLanguages", whose value follows the device profile until a test sets it.
#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

class UserDefaults
{
public:
    static UserDefaults& Standard();

    // False when the key has no value.
    bool StringArrayForKey(const std::string& key, std::vector<std::string>& value) const;
    void SetStringArray(const std::string& key, const std::vector<std::string>& value);
    void RemoveObject(const std::string& key);

private:
    mutable std::mutex m_Mutex;
    std::map<std::string, std::vector<std::string>> m_Values;
};
