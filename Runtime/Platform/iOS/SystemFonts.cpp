#include "Runtime/Platform/iOS/SystemFonts.h"
#include "Platform/CoreText/FontDescriptor.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellDeviceQueries.h"

namespace
{
    SystemFontRecord GetFontDescriptorInfo(const CTFontDescriptor& descriptor)
    {
        SystemFontRecord record;
        // The platform copies the path into a 256-byte buffer; a longer one does not fit.
        if (!descriptor.url.empty() && descriptor.url.size() < 256)
            record.filePath.assign(descriptor.url.data(), descriptor.url.size());
        record.familyName.assign(descriptor.family.data(), descriptor.family.size());
        record.fontName.assign(descriptor.name.data(), descriptor.name.size());
        record.styleName.assign(descriptor.style.data(), descriptor.style.size());
        if (descriptor.hasTraits)
        {
            record.bold = (descriptor.symbolicTraits & kCTFontBoldTrait) != 0;
            record.italic = (descriptor.symbolicTraits & kCTFontItalicTrait) != 0;
        }
        return record;
    }
}

SystemFontRecord FindSystemFontFile(const char* familyName, bool bold, bool italic)
{
    CTFontDescriptor request, match;
    if (!CTFontDescriptorCreateWithAttributes(familyName, (italic ? kCTFontItalicTrait : 0u) | (bold ? kCTFontBoldTrait : 0u), request))
        return SystemFontRecord();
    if (!CTFontDescriptorCreateMatchingFontDescriptor(request, match))
        return SystemFontRecord();
    return GetFontDescriptorInfo(match);
}

const char** GetPlatformFallbackFontNames()
{
    return ShellGetFallbackFontNames();
}

void InstallSystemFontServices(bool install)
{
    SystemFontServices services;
    if (install)
    {
        services.findSystemFontFile = &FindSystemFontFile;
        services.getPlatformFallbackFontNames = &GetPlatformFallbackFontNames;
    }
    SetSystemFontServices(services);
}
