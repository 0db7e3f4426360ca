// The main bundle (NSBundle): its folder, its information dictionary and its resources. The
// identity keys come from the device profile; other keys from the bundle's "Info.plist" if any.
#pragma once
#include <string>
#include "Platform/Foundation/PropertyList.h"

class Bundle
{
public:
    static Bundle& Main();

    std::string BundlePath() const;
    // The information dictionary; read again on each call so that a test's profile applies.
    PlistValue InfoDictionary() const;
    // The string value of an information-dictionary key; false when absent or not a string.
    bool InfoString(const char* key, std::string& value) const;
    // "<bundle>/<name>.<type>" when that file exists, else empty.
    std::string PathForResource(const char* name, const char* type) const;
};
