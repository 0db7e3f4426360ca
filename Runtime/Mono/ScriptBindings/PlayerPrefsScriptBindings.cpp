#include "Runtime/Mono/ScriptBindings/PlayerPrefsScriptBindings.h"

namespace PlayerPrefsScriptBindings
{
    ManagedBool TrySetInt(ManagedString*, int32_t) { return 1; }
    ManagedBool TrySetFloat(ManagedString*, float) { return 1; }
    ManagedBool TrySetSetString(ManagedString*, ManagedString*) { return 1; }
    int32_t GetInt(ManagedString*, int32_t defaultValue) { return defaultValue; }
    float GetFloat(ManagedString*, float defaultValue) { return defaultValue; }
    ManagedString* GetString(ManagedString*, ManagedString* defaultValue) { return defaultValue; }
    ManagedBool HasKey(ManagedString*) { return 0; }
    void DeleteKey(ManagedString*) {}
    void DeleteAll() {}
    void Save() {}
}
