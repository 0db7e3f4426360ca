// The string dictionaries the engine builds request headers in: the platform's dictionary of
// header fields (URLHeaderFields), keys and values taken as UTF-8.
#include <string>
#include "Platform/Foundation/URLRequest.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"

void* CreateStringDictionary(int capacity)
{
    URLHeaderFields* dictionary = new URLHeaderFields();
    if (capacity > 0)
        dictionary->reserve(size_t(capacity));
    return dictionary;
}

void SetStringDictionaryValue(void* dictionary, const char* key, const char* value)
{
    if (dictionary == nullptr || key == nullptr)
        return;
    URLHeaderFields& fields = *static_cast<URLHeaderFields*>(dictionary);
    const std::string text = value != nullptr ? value : "";
    for (auto& field : fields)
        if (field.first == key)
        {
            field.second = text;
            return;
        }
    fields.emplace_back(key, text);
}

void ShellReleaseStringDictionary(void* dictionary) { delete static_cast<URLHeaderFields*>(dictionary); }
