// The user defaults (NSUserDefaults standardUserDefaults): the system domain's string lists such
// as "AppleLanguages", whose value follows the device profile until a test sets it, and the
// application's own domain, a property list in the sandbox's "Library/Preferences" folder named
// after the bundle identifier. The application domain is read on first use; a store that cannot be
// read is set aside (renamed with ".unreadable") with a warning in the system log, and the domain
// starts empty. `Synchronize` writes it atomically: a temporary file, then a rename.
#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>
#include "Platform/Foundation/PropertyList.h"

class UserDefaults
{
public:
    static UserDefaults& Standard();

    // False when the key has no value.
    bool StringArrayForKey(const std::string& key, std::vector<std::string>& value) const;
    void SetStringArray(const std::string& key, const std::vector<std::string>& value);
    // Removes the key from the application domain and the in-memory system values.
    void RemoveObject(const std::string& key);

    // The application domain's value under the key; false when there is none.
    bool ObjectForKey(const std::string& key, PlistValue& value);
    void SetObject(const std::string& key, const PlistValue& value);
    // The keys of the dictionary representation: the application domain's, then the system
    // domain's that it does not hold.
    std::vector<std::string> DictionaryRepresentationKeys();
    // Writes the application domain when it changed; false (logged) when it could not be written.
    bool Synchronize();
    // The store's file; empty when the sandbox is unknown.
    std::string StorePath() const;
    // Forgets the application domain without writing it, as a new process would start.
    void ForgetLoadedDomain();

private:
    void LoadLocked();

    mutable std::mutex m_Mutex;
    std::map<std::string, std::vector<std::string>> m_Values;
    std::map<std::string, PlistValue> m_Domain;
    bool m_Loaded = false;
    bool m_Dirty = false;
};
