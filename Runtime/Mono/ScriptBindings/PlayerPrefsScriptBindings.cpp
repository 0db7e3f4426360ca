#include "Runtime/Mono/ScriptBindings/PlayerPrefsScriptBindings.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Objects/Misc/PlayerPrefs.h"

namespace PlayerPrefsScriptBindings
{
    namespace
    {
        EngineString Text(ManagedString* string) { return string != nullptr ? ScriptingStringToUtf8(string) : EngineString(); }
    }

    ManagedBool TrySetInt(ManagedString* key, int32_t value) { return PlayerPrefs::SetInt(Text(key).c_str(), value) ? 1 : 0; }
    ManagedBool TrySetFloat(ManagedString* key, float value) { return PlayerPrefs::SetFloat(Text(key).c_str(), value) ? 1 : 0; }
    ManagedBool TrySetSetString(ManagedString* key, ManagedString* value) { return PlayerPrefs::SetString(Text(key).c_str(), Text(value)) ? 1 : 0; }
    int32_t GetInt(ManagedString* key, int32_t defaultValue) { return PlayerPrefs::GetInt(Text(key).c_str(), defaultValue); }
    float GetFloat(ManagedString* key, float defaultValue) { return PlayerPrefs::GetFloat(Text(key).c_str(), defaultValue); }
    ManagedString* GetString(ManagedString* key, ManagedString* defaultValue)
    {
        if (!PlayerPrefs::HasKey(Text(key).c_str()))
            return defaultValue;
        return ScriptingStringNew(PlayerPrefs::GetString(Text(key).c_str(), Text(defaultValue)).c_str());
    }
    ManagedBool HasKey(ManagedString* key) { return PlayerPrefs::HasKey(Text(key).c_str()) ? 1 : 0; }
    void DeleteKey(ManagedString* key) { PlayerPrefs::DeleteKey(Text(key).c_str()); }
    void DeleteAll() { PlayerPrefs::DeleteAll(); }
    void Save() { PlayerPrefs::Sync(); }
}
