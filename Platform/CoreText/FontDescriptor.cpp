#include "Platform/CoreText/FontDescriptor.h"
#include "Platform/Darwin/DeviceProfile.h"

namespace
{
    uint32_t TraitsOf(const DeviceFont& font) { return (font.italic ? kCTFontItalicTrait : 0u) | (font.bold ? kCTFontBoldTrait : 0u); }

    CTFontDescriptor DescriptorOf(const DeviceFont& font)
    {
        return CTFontDescriptor{font.family, font.name, font.style, font.path, true, TraitsOf(font)};
    }
}

bool CTFontDescriptorCreateWithAttributes(const char* family, uint32_t symbolicTraits, CTFontDescriptor& request)
{
    if (family == nullptr || *family == 0)
        return false;
    request = CTFontDescriptor{family, std::string(), std::string(), std::string(), true, symbolicTraits};
    return true;
}

bool CTFontDescriptorCreateMatchingFontDescriptor(const CTFontDescriptor& request, CTFontDescriptor& match)
{
    const DeviceFont* first = nullptr;
    for (const DeviceFont& font : GetDeviceProfile().fonts)
    {
        if (font.family != request.family)
            continue;
        if (TraitsOf(font) == request.symbolicTraits)
        {
            match = DescriptorOf(font);
            return true;
        }
        if (first == nullptr)
            first = &font;
    }
    if (first == nullptr)
        return false;
    match = DescriptorOf(*first);
    return true;
}
