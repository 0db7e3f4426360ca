// Shader keywords: the process-wide map of keyword names to indices (at most 128) and the 128-bit
// set of switched-on keywords that variant selection compares.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum { kMaxShaderKeywords = 128 };

struct ShaderKeywordSet
{
    uint64_t words[2] = {0, 0};

    // Indices outside 0..127 (-1: a name beyond the keyword limit) are ignored.
    void Enable(int32_t index)
    {
        if (IsValidIndex(index))
            words[index >> 6] |= uint64_t(1) << (index & 63);
    }
    void Disable(int32_t index)
    {
        if (IsValidIndex(index))
            words[index >> 6] &= ~(uint64_t(1) << (index & 63));
    }
    bool IsEnabled(int32_t index) const { return IsValidIndex(index) && ((words[index >> 6] >> (index & 63)) & 1u) != 0; }
    static bool IsValidIndex(int32_t index) { return index >= 0 && index < 128; }
    void Clear() { words[0] = words[1] = 0; }
    int32_t Count() const { return __builtin_popcountll(words[0]) + __builtin_popcountll(words[1]); }
    bool IsEmpty() const { return (words[0] | words[1]) == 0; }

    ShaderKeywordSet operator|(const ShaderKeywordSet& o) const
    {
        ShaderKeywordSet r;
        r.words[0] = words[0] | o.words[0];
        r.words[1] = words[1] | o.words[1];
        return r;
    }
    bool operator==(const ShaderKeywordSet& o) const { return words[0] == o.words[0] && words[1] == o.words[1]; }
    bool operator!=(const ShaderKeywordSet& o) const { return !(*this == o); }

    // Clears the set, then switches on every space-separated name, registering new names.
    void FromString(const char* text);
    // The names of the set's keywords, sorted as byte strings.
    std::vector<std::string> GetNames() const;
    // GetNames joined by single spaces.
    std::string ToString() const;
};

namespace ShaderKeywordMap
{
// Creates the map with the built-in names in their fixed order ("SPOT" 0 ... "ETC1_EXTERNAL_ALPHA" 31).
void Initialize();
void Cleanup();
// The index of the name, registering it when new. Beyond 128 names the limit is logged once per
// name and the answer is -1, which the set operations ignore.
int32_t Create(const char* name);
// The name of an index, or the empty string; creates the map when missing.
const char* GetName(int32_t index);
}
