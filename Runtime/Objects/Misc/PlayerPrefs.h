// PlayerPrefs: the player's small persistent key-value store of 32-bit integers, floats and UTF-8
// strings, with strict reads (a value of another type gives the caller's default). The values live
// in the platform's preferences store, which the shell installs with SetPlayerPrefsStore; without
// one nothing is kept: the setters answer true, the getters the default and no key exists.
// Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Strings/EngineString.h"

// A raw value of the platform store as the type rules see it.
struct PlayerPrefsRawValue
{
    // kInteger covers every integer and boolean number, kFloat the float and double numbers.
    enum Kind { kInteger, kFloat, kString, kOther };
    Kind kind = kOther;
    int64_t integer = 0;
    double real = 0.0;
    std::string text;
};

// The platform's preferences store, keyed by converted keys.
struct PlayerPrefsStore
{
    bool (*get)(const std::string& key, PlayerPrefsRawValue& value);
    void (*set)(const std::string& key, const PlayerPrefsRawValue& value);
    void (*remove)(const std::string& key);
    std::vector<std::string> (*keys)();
    bool (*sync)();
};
// Null removes the store.
void SetPlayerPrefsStore(const PlayerPrefsStore* store);

namespace PlayerPrefs
{
    // Every "@" becomes "_": the two spellings address one entry.
    std::string ConvertKey(const char* key);

    bool SetInt(const char* key, int32_t value);
    bool SetFloat(const char* key, float value);
    // A value that is not valid UTF-8 removes the key; still true.
    bool SetString(const char* key, const EngineString& value);
    int32_t GetInt(const char* key, int32_t defaultValue = 0);
    float GetFloat(const char* key, float defaultValue = 0.0f);
    EngineString GetString(const char* key, const EngineString& defaultValue = EngineString());
    bool HasKey(const char* key);
    void DeleteKey(const char* key);
    // Removes every key of the store's dictionary representation, one at a time.
    void DeleteAll();
    // Writes the store to disk; false when it could not be written.
    bool Sync();
}

// Text and yes/no preferences of the engine's own, over the same store. GetPrefString answers an
// empty string for a missing key (or one holding another type); GetPrefBool answers true for the
// text "yes", false for "no" and the default for anything else; SetPrefBool stores "yes" or "no".
std::string GetPrefString(const char* key);
void SetPrefString(const char* key, const std::string& value);
bool GetPrefBool(const char* key, bool defaultValue);
void SetPrefBool(const char* key, bool value);
