// Which FreeType face draws a character of a dynamic font: the font's own faces, the faces its
// fallback fonts have opened under the same key, or an installed font found through the platform
// layer by family name and style and opened from its file; then a fixed list of widely installed
// families. Faces are cached per font; the mapping from (family, style) to a font file and face
// index is cached for the whole process, negative answers included.
#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

typedef struct FT_FaceRec_* FT_Face;
class Font;

// A family name with FontStyle bits (bit 0 bold, bit 1 italic); names compare byte by byte.
struct FontFaceKey
{
    EngineString name;
    int32_t style = 0;

    bool operator<(const FontFaceKey& other) const
    {
        const int order = name.compare(other.name);
        return order != 0 ? order < 0 : style < other.style;
    }
};

// A font's open faces; a null face records that opening failed. The font closes them.
typedef std::map<FontFaceKey, FT_Face, std::less<FontFaceKey>, StlLabelAllocator<std::pair<const FontFaceKey, FT_Face>, kMemFont>> FontFaceMap;
typedef std::vector<EngineString, StlLabelAllocator<EngineString, kMemFont>> FontNameList;
typedef dynamic_array<PPtr<Font>> FontFallbackList;

// The face that draws the character: each of the names with the style, then the name with " Bold"
// and " Italic" taken out into the style, then the fallback name list; null when none has it.
FT_Face FindFontFace(FontFaceMap& faces, const FontNameList& names, const FontFallbackList& fallbacks, int32_t style, uint32_t character);
// The face of the key, or of the key's name with style 0, that has a glyph for the character.
FT_Face FindFaceWithCharacter(FontFaceMap& faces, const FontFaceKey& key, const FontFallbackList& fallbacks, uint32_t character);
// The face of a key: the font's own, a fallback font's already open one, else an installed font's.
FT_Face GetFontFace(FontFaceMap& faces, const FontFaceKey& key, const FontFallbackList& fallbacks);
// The process's fallback family names: the text module's eight, the platform's, then "LastResort".
const dynamic_array<const char*>& GetFallbackFontNames();
// Closes every face of the map and empties it.
void CloseFontFaces(FontFaceMap& faces);
// Frees the system font-file map, the scanned files and the fallback name list (class clean-up).
void CleanupFontFaceLookup();

// The family name with " Bold" and then " Italic" (first occurrences) removed into the style.
FontFaceKey DeriveStyledFontFaceKey(const EngineString& name, int32_t style);
