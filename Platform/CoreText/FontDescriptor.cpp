#include "Platform/CoreText/FontDescriptor.h"
#include <cstdlib>
#include <tuple>
#include "Platform/CoreText/InstalledFonts.h"

namespace
{
    // Lower is better: traits first, then the normal width, then the weight of the style asked
    // for (Book or Regular for a plain request), then the file and face for a stable choice.
    std::tuple<int32_t, int32_t, int32_t, const std::string&, int32_t> Rank(const InstalledFontFace& face, uint32_t traits)
    {
        const bool bold = (traits & kCTFontBoldTrait) != 0, italic = (traits & kCTFontItalicTrait) != 0;
        const int32_t mismatches = (face.bold != bold ? 1 : 0) + (face.italic != italic ? 1 : 0);
        return {mismatches, std::abs(face.width - 100), std::abs(face.weight - (bold ? 200 : 80)), face.path, face.index};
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
    const std::vector<InstalledFontFace> faces = ListInstalledFontFaces(request.family);
    if (faces.empty())
        return false;
    const InstalledFontFace* best = &faces.front();
    for (const InstalledFontFace& face : faces)
        if (Rank(face, request.symbolicTraits) < Rank(*best, request.symbolicTraits))
            best = &face;

    // The names and traits FreeType gives the face, which is how the engine will see it.
    FaceNames names;
    if (!ReadFaceNames(best->path, best->index, names))
    {
        names.family = request.family;
        names.bold = best->bold;
        names.italic = best->italic;
    }
    const uint32_t traits = (names.italic ? kCTFontItalicTrait : 0u) | (names.bold ? kCTFontBoldTrait : 0u);
    match = CTFontDescriptor{names.family, best->fullName, names.style, best->path, true, traits};
    return true;
}
