// Feeds arbitrary bytes to the XML property-list parser and touches every parsed value.
#include <cstdint>
#include <string>
#include "Platform/Foundation/PropertyList.h"

namespace
{
    size_t Visit(const PlistValue& value)
    {
        size_t bytes = value.text.size();
        for (const PlistValue& element : value.array)
            bytes += Visit(element);
        for (const auto& entry : value.dictionary)
            bytes += entry.first.size() + Visit(entry.second);
        return bytes;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PlistValue root;
    std::string error;
    if (ParsePropertyList(reinterpret_cast<const char*>(data), size, root, &error))
    {
        Visit(root);
        if (root.type == PlistValue::kDictionary && !root.dictionary.empty())
            root.Find(root.dictionary.front().first.c_str());
    }
    else if (error.empty())
        __builtin_trap(); // a refusal must say why
    return 0;
}
