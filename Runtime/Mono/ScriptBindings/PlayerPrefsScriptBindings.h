// The internal calls of VexelEngine.PlayerPrefs, over the engine's PlayerPrefs store
// (Runtime/Objects/Misc/PlayerPrefs.h), which keeps its values in the platform's user defaults.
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
