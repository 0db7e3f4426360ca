#include "Runtime/Objects/Misc/PlayerPrefs.h"

namespace
{
    // Main thread only.
    PlayerPrefsStore s_Store{};
    bool s_HasStore = false;

    bool IsValidUTF8(const std::string& text)
    {
        size_t i = 0;
        while (i < text.size())
        {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
            if (extra < 0 || text.size() - i <= size_t(extra))
                return false;
            uint32_t point = extra > 0 ? (c & (0x3Fu >> extra)) : c;
            for (int k = 1; k <= extra; ++k)
            {
                const unsigned char next = static_cast<unsigned char>(text[i + size_t(k)]);
                if ((next & 0xC0) != 0x80)
                    return false;
                point = (point << 6) | (next & 0x3F);
            }
            // Overlong forms, surrogates and values above U+10FFFF are not UTF-8.
            static const uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
            if (point < kSmallest[extra] || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF)
                return false;
            i += size_t(extra) + 1;
        }
        return true;
    }

    bool Get(const char* key, PlayerPrefsRawValue& value) { return s_HasStore && s_Store.get(PlayerPrefs::ConvertKey(key), value); }

    void Set(const char* key, const PlayerPrefsRawValue& value)
    {
        if (s_HasStore)
            s_Store.set(PlayerPrefs::ConvertKey(key), value);
    }
}

void SetPlayerPrefsStore(const PlayerPrefsStore* store)
{
    s_HasStore = store != nullptr;
    s_Store = store != nullptr ? *store : PlayerPrefsStore{};
}

std::string PlayerPrefs::ConvertKey(const char* key)
{
    std::string converted(key != nullptr ? key : "");
    for (char& c : converted)
        if (c == '@')
            c = '_';
    return converted;
}

bool PlayerPrefs::SetInt(const char* key, int32_t value)
{
    PlayerPrefsRawValue raw;
    raw.kind = PlayerPrefsRawValue::kInteger;
    raw.integer = value;
    Set(key, raw);
    return true;
}

bool PlayerPrefs::SetFloat(const char* key, float value)
{
    PlayerPrefsRawValue raw;
    raw.kind = PlayerPrefsRawValue::kFloat;
    raw.real = value;
    Set(key, raw);
    return true;
}

bool PlayerPrefs::SetString(const char* key, const EngineString& value)
{
    const std::string text(value.c_str(), value.size());
    if (!IsValidUTF8(text))
    {
        DeleteKey(key);
        return true;
    }
    PlayerPrefsRawValue raw;
    raw.kind = PlayerPrefsRawValue::kString;
    raw.text = text;
    Set(key, raw);
    return true;
}

int32_t PlayerPrefs::GetInt(const char* key, int32_t defaultValue)
{
    PlayerPrefsRawValue raw;
    if (!Get(key, raw) || raw.kind != PlayerPrefsRawValue::kInteger)
        return defaultValue;
    // A wider number reads back as its 32-bit truncation.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(raw.integer)));
}

float PlayerPrefs::GetFloat(const char* key, float defaultValue)
{
    PlayerPrefsRawValue raw;
    if (!Get(key, raw) || raw.kind != PlayerPrefsRawValue::kFloat)
        return defaultValue;
    return static_cast<float>(raw.real);
}

EngineString PlayerPrefs::GetString(const char* key, const EngineString& defaultValue)
{
    PlayerPrefsRawValue raw;
    if (!Get(key, raw) || raw.kind != PlayerPrefsRawValue::kString)
        return defaultValue;
    return EngineString(raw.text.c_str(), raw.text.size());
}

bool PlayerPrefs::HasKey(const char* key)
{
    PlayerPrefsRawValue raw;
    return Get(key, raw);
}

void PlayerPrefs::DeleteKey(const char* key)
{
    if (s_HasStore)
        s_Store.remove(ConvertKey(key));
}

void PlayerPrefs::DeleteAll()
{
    if (!s_HasStore)
        return;
    for (const std::string& key : s_Store.keys())
        s_Store.remove(key);
}

bool PlayerPrefs::Sync() { return !s_HasStore || s_Store.sync(); }

std::string GetPrefString(const char* key)
{
    const EngineString text = PlayerPrefs::GetString(key);
    return std::string(text.c_str(), text.size());
}

void SetPrefString(const char* key, const std::string& value) { PlayerPrefs::SetString(key, EngineString(value.c_str(), value.size())); }

bool GetPrefBool(const char* key, bool defaultValue)
{
    const std::string text = GetPrefString(key);
    if (text == "yes")
        return true;
    if (text == "no")
        return false;
    return defaultValue;
}

void SetPrefBool(const char* key, bool value) { SetPrefString(key, value ? "yes" : "no"); }
