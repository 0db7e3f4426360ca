// The internal calls of VexelEngine.PlayerPrefs. The preferences store belongs to the platform's
// user defaults, which the shell does not hand to the engine yet: until it does, nothing is kept,
// the setters answer true as the store's do, the getters answer the caller's default and no key
// exists.
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

namespace PlayerPrefsScriptBindings
{
    ManagedBool TrySetInt(ManagedString* key, int32_t value);
    ManagedBool TrySetFloat(ManagedString* key, float value);
    ManagedBool TrySetSetString(ManagedString* key, ManagedString* value);
    int32_t GetInt(ManagedString* key, int32_t defaultValue);
    float GetFloat(ManagedString* key, float defaultValue);
    ManagedString* GetString(ManagedString* key, ManagedString* defaultValue);
    ManagedBool HasKey(ManagedString* key);
    void DeleteKey(ManagedString* key);
    void DeleteAll();
    void Save();
}
