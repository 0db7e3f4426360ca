// Property lists in their XML form (NSPropertyListSerialization): dictionaries, arrays, strings,
// integers, reals, booleans, data and dates. Used for the bundle's information dictionary, the
// embedded provisioning profile and the user defaults' store.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct PlistValue
{
    enum Type { kNone, kDictionary, kArray, kString, kInteger, kReal, kBoolean, kData, kDate };
    Type type = kNone;
    std::string text; // string, date, or the decoded bytes of data
    int64_t integer = 0;
    double real = 0.0;
    bool boolean = false;
    // A number's type code as the platform's number objects keep it ('i' int, 'q' long long, 'f'
    // float, 'd' double); 0 for what the XML form reads, which counts as 'q' or 'd'.
    char numberType = 0;
    std::vector<PlistValue> array;
    std::vector<std::pair<std::string, PlistValue>> dictionary;

    // Defined where PlistValue is complete: the dictionary's pairs hold one by value.
    PlistValue();
    PlistValue(const PlistValue& other);
    PlistValue(PlistValue&& other) noexcept;
    PlistValue& operator=(const PlistValue& other);
    PlistValue& operator=(PlistValue&& other) noexcept;
    ~PlistValue();

    // The dictionary entry for `key`, or null (also for a value that is not a dictionary).
    const PlistValue* Find(const char* key) const;
    bool IsTrue() const { return type == kBoolean && boolean; }
};

// Parses an XML property list. Nesting is limited to 128 levels; anything malformed fails with
// a message in `error` and leaves `out` unchanged.
bool ParsePropertyList(const char* data, size_t size, PlistValue& out, std::string* error);

// The XML form of a value, ending with the closing plist element and nothing after it, so that
// a copy cut short anywhere no longer parses. Reals keep enough digits to read back exactly.
std::string WritePropertyList(const PlistValue& value);
