// VexelEngine.PlayerPrefs: small named int32, float32 and string values that survive between
// runs, kept by the platform's store behind the engine. The setters turn a refused store into a
// PlayerPrefsException; the getters' short forms supply their defaults. Nothing is cached here.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord PlayerPrefs_Class;

    // Function types of the engine's implementations, by signature text.
    // "VexelEngine.PlayerPrefs::TrySetInt(System.String,System.Int32)": stored?
    using PlayerPrefs_TrySetInt_Fn = ManagedBool (*)(ManagedString* key, int32_t value);
    // "VexelEngine.PlayerPrefs::TrySetFloat(System.String,System.Single)"
    using PlayerPrefs_TrySetFloat_Fn = ManagedBool (*)(ManagedString* key, float value);
    // "VexelEngine.PlayerPrefs::TrySetSetString(System.String,System.String)"
    using PlayerPrefs_TrySetSetString_Fn = ManagedBool (*)(ManagedString* key, ManagedString* value);
    // "VexelEngine.PlayerPrefs::GetInt(System.String,System.Int32)": the value or the default.
    using PlayerPrefs_GetInt_Fn = int32_t (*)(ManagedString* key, int32_t defaultValue);
    // "VexelEngine.PlayerPrefs::GetFloat(System.String,System.Single)"
    using PlayerPrefs_GetFloat_Fn = float (*)(ManagedString* key, float defaultValue);
    // "VexelEngine.PlayerPrefs::GetString(System.String,System.String)"
    using PlayerPrefs_GetString_Fn = ManagedString* (*)(ManagedString* key, ManagedString* defaultValue);
    // "VexelEngine.PlayerPrefs::HasKey(System.String)"
    using PlayerPrefs_HasKey_Fn = ManagedBool (*)(ManagedString* key);
    // "VexelEngine.PlayerPrefs::DeleteKey(System.String)"
    using PlayerPrefs_DeleteKey_Fn = void (*)(ManagedString* key);
    // "VexelEngine.PlayerPrefs::DeleteAll()", "VexelEngine.PlayerPrefs::Save()"
    using PlayerPrefs_Void_Fn = void (*)();

    // Internal-call wrappers (static).
    ManagedBool PlayerPrefs_TrySetInt(void*, ManagedString* key, int32_t value, const MethodRecord* method);
    ManagedBool PlayerPrefs_TrySetFloat(void*, ManagedString* key, float value, const MethodRecord* method);
    ManagedBool PlayerPrefs_TrySetSetString(void*, ManagedString* key, ManagedString* value, const MethodRecord* method);
    int32_t PlayerPrefs_GetInt(void*, ManagedString* key, int32_t defaultValue, const MethodRecord* method);
    float PlayerPrefs_GetFloat(void*, ManagedString* key, float defaultValue, const MethodRecord* method);
    ManagedString* PlayerPrefs_GetString(void*, ManagedString* key, ManagedString* defaultValue, const MethodRecord* method);
    ManagedBool PlayerPrefs_HasKey(void*, ManagedString* key, const MethodRecord* method);
    void PlayerPrefs_DeleteKey(void*, ManagedString* key, const MethodRecord* method);
    void PlayerPrefs_DeleteAll(void*, const MethodRecord* method);
    void PlayerPrefs_Save(void*, const MethodRecord* method);

    // Setters: a refused value raises PlayerPrefsException (one message for all three kinds).
    void PlayerPrefs_SetInt(void*, ManagedString* key, int32_t value, const MethodRecord* method);
    void PlayerPrefs_SetFloat(void*, ManagedString* key, float value, const MethodRecord* method);
    void PlayerPrefs_SetString(void*, ManagedString* key, ManagedString* value, const MethodRecord* method);
    // Getters with their defaults: 0 and the empty string.
    int32_t PlayerPrefs_GetInt_Default(void*, ManagedString* key, const MethodRecord* method);
    ManagedString* PlayerPrefs_GetString_Default(void*, ManagedString* key, const MethodRecord* method);

    void DefinePlayerPrefsClass(ManagedImage* image);
}
