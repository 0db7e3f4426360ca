// VexelEngine.PlayerPrefs: small named int32, float32 and string values that survive between
// runs, kept by the platform's store behind the engine. The setters turn a refused store into a
// PlayerPrefsException; the getters' short forms supply their defaults. Nothing is cached here.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord PlayerPrefs_Class;

    // The internal calls' contracts (rows of Runtime/Mono/ScriptingAPI/InternalCallList.h):
    // "VexelEngine.PlayerPrefs::TrySetInt(System.String,System.Int32)": stored?
    // "VexelEngine.PlayerPrefs::TrySetFloat(System.String,System.Single)"
    // "VexelEngine.PlayerPrefs::TrySetSetString(System.String,System.String)"
    // "VexelEngine.PlayerPrefs::GetInt(System.String,System.Int32)": the value or the default.
    // "VexelEngine.PlayerPrefs::GetFloat(System.String,System.Single)"
    // "VexelEngine.PlayerPrefs::GetString(System.String,System.String)"
    // "VexelEngine.PlayerPrefs::HasKey(System.String)"
    // "VexelEngine.PlayerPrefs::DeleteKey(System.String)"
    // "VexelEngine.PlayerPrefs::DeleteAll()", "VexelEngine.PlayerPrefs::Save()"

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
