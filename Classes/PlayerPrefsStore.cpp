#include "Classes/PlayerPrefsStore.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Runtime/Objects/Misc/PlayerPrefs.h"

namespace
{
    bool Get(const std::string& key, PlayerPrefsRawValue& value)
    {
        PlistValue stored;
        if (!UserDefaults::Standard().ObjectForKey(key, stored))
            return false;
        value = PlayerPrefsRawValue{};
        switch (stored.type)
        {
            case PlistValue::kInteger: value.kind = PlayerPrefsRawValue::kInteger; value.integer = stored.integer; break;
            case PlistValue::kBoolean: value.kind = PlayerPrefsRawValue::kInteger; value.integer = stored.boolean ? 1 : 0; break;
            case PlistValue::kReal: value.kind = PlayerPrefsRawValue::kFloat; value.real = stored.real; break;
            case PlistValue::kString: value.kind = PlayerPrefsRawValue::kString; value.text = stored.text; break;
            default: value.kind = PlayerPrefsRawValue::kOther; break;
        }
        return true;
    }

    void Set(const std::string& key, const PlayerPrefsRawValue& value)
    {
        PlistValue stored;
        switch (value.kind)
        {
            case PlayerPrefsRawValue::kInteger: stored.type = PlistValue::kInteger; stored.integer = value.integer; break;
            case PlayerPrefsRawValue::kFloat: stored.type = PlistValue::kReal; stored.real = value.real; break;
            case PlayerPrefsRawValue::kString: stored.type = PlistValue::kString; stored.text = value.text; break;
            case PlayerPrefsRawValue::kOther: UserDefaults::Standard().RemoveObject(key); return;
        }
        UserDefaults::Standard().SetObject(key, stored);
    }

    void Remove(const std::string& key) { UserDefaults::Standard().RemoveObject(key); }
    std::vector<std::string> Keys() { return UserDefaults::Standard().DictionaryRepresentationKeys(); }
    bool Sync() { return UserDefaults::Standard().Synchronize(); }

    const PlayerPrefsStore kStore = {&Get, &Set, &Remove, &Keys, &Sync};
}

void InstallPlayerPrefsStore() { SetPlayerPrefsStore(&kStore); }
