// Font descriptors (CoreText) over the stand-in's installed fonts: a request by family and symbolic
// traits, matched with the family as the only mandatory attribute. The installed fonts come from
// fontconfig or a scanned folder (CoreTextStandIn.h); a match reports FreeType's own family and
// style names of the chosen face.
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
// The installed font of exactly the request's family (never a merely similar one) that suits the
// traits best: the same bold and italic traits first, then the normal width, then the weight
// nearest the regular (Book) or bold one. False when the family is not installed.
bool CTFontDescriptorCreateMatchingFontDescriptor(const CTFontDescriptor& request, CTFontDescriptor& match);
