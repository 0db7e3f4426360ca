// Font descriptors (CoreText) over the device profile's installed fonts: a request by family and
// symbolic traits, matched with the family as the only mandatory attribute.
#pragma once
#include <cstdint>
#include <string>

const uint32_t kCTFontItalicTrait = 1u << 0;
const uint32_t kCTFontBoldTrait = 1u << 1;

struct CTFontDescriptor
{
    std::string family;
    std::string name;
    std::string style;
    std::string url; // file-system path; empty when the font has none
    bool hasTraits;
    uint32_t symbolicTraits;
};

// The request; false for an empty family name (the descriptor cannot be created).
bool CTFontDescriptorCreateWithAttributes(const char* family, uint32_t symbolicTraits, CTFontDescriptor& request);
// The installed font of the request's family with the same traits, else the family's first font;
// false when the family is not installed.
bool CTFontDescriptorCreateMatchingFontDescriptor(const CTFontDescriptor& request, CTFontDescriptor& match);
