#include "Runtime/Text/FontFaceLookup.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include <set>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Text/SystemFontServices.h"

namespace
{
    // A face of an installed font file; an empty path records that no file has the key.
    struct FontFileReference
    {
        EngineString path;
        int32_t faceIndex = 0;
    };

    typedef std::map<FontFaceKey, FontFileReference, std::less<FontFaceKey>, StlLabelAllocator<std::pair<const FontFaceKey, FontFileReference>, kMemFont>>
        SystemFontFileMap;
    typedef std::set<EngineString, std::less<EngineString>, StlLabelAllocator<EngineString, kMemFont>> ScannedFontFiles;

    struct SystemFontFiles
    {
        SystemFontFileMap files;
        ScannedFontFiles scanned;
    };

    // Main thread only; made on the first system lookup, freed by the font class's clean-up.
    SystemFontFiles* s_SystemFonts = nullptr;
    dynamic_array<const char*>* s_FallbackNames = nullptr;

    const char* const kModuleFallbackNames[] = {"Arial", "Arial Unicode MS", "Microsoft Sans Serif", "Microsoft YaHei",
                                                "Gulim", "Malgun Gothic", "MS Gothic", "Nirmala UI"};
    const char kLastFallbackName[] = "LastResort";

    int32_t LookupStyleOfFace(FT_Face face)
    {
        return ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0 ? 1 : 0) | ((face->style_flags & FT_STYLE_FLAG_ITALIC) != 0 ? 2 : 0);
    }

    // An entry, once made, is never replaced.
    const FontFileReference& Enter(const FontFaceKey& key, const FontFileReference& reference)
    {
        return s_SystemFonts->files.emplace(key, reference).first->second;
    }

    // Enters every scalable face of the file under its family and style; of two faces with the
    // same key the first scanned (the lower index) wins.
    void ScanFontFile(const EngineString& path)
    {
        FT_Library library = GetFontLibrary();
        if (library == nullptr)
            return;
        FT_Long count = 1;
        for (FT_Long index = 0; index < count; ++index)
        {
            FT_Face face = nullptr;
            if (FT_New_Face(library, path.c_str(), index, &face) != 0)
                continue;
            count = face->num_faces;
            if (face->family_name != nullptr && (face->face_flags & FT_FACE_FLAG_SCALABLE) != 0)
                Enter(FontFaceKey{EngineString(face->family_name), LookupStyleOfFace(face)}, FontFileReference{path, int32_t(index)});
            FT_Done_Face(face);
        }
    }

    // The key takes the reference of the family and style the platform found under another name.
    FontFileReference MapToFoundFamily(const FontFaceKey& key, const SystemFontRecord& found)
    {
        const FontFaceKey foundKey{found.familyName, (found.bold ? 1 : 0) | (found.italic ? 2 : 0)};
        const SystemFontFileMap::const_iterator it = s_SystemFonts->files.find(foundKey);
        if (it != s_SystemFonts->files.end())
            return Enter(key, it->second);
        Enter(foundKey, FontFileReference());
        return Enter(key, FontFileReference());
    }

    FontFileReference FindSystemFontReference(const FontFaceKey& key)
    {
        if (s_SystemFonts == nullptr)
            s_SystemFonts = VEXEL_NEW(SystemFontFiles, kMemFont);
        const SystemFontFileMap::const_iterator known = s_SystemFonts->files.find(key);
        if (known != s_SystemFonts->files.end())
            return known->second;

        const SystemFontServices& services = GetSystemFontServices();
        const SystemFontRecord found = services.findSystemFontFile != nullptr
                                           ? services.findSystemFontFile(key.name.c_str(), (key.style & 1) != 0, (key.style & 2) != 0)
                                           : SystemFontRecord();
        if (found.filePath.empty())
            return Enter(key, FontFileReference());
        if (s_SystemFonts->scanned.insert(found.filePath).second)
        {
            ScanFontFile(found.filePath);
            if (key.name != found.familyName)
                return MapToFoundFamily(key, found);
            const SystemFontFileMap::const_iterator scanned = s_SystemFonts->files.find(key);
            return scanned != s_SystemFonts->files.end() ? scanned->second : Enter(key, FontFileReference());
        }
        // Scanned before without an entry for this key: the file has no such face.
        if (key.name == found.familyName)
            return Enter(key, FontFileReference());
        return MapToFoundFamily(key, found);
    }

    // Opens the installed face of the key into the font's map (a failed open stays there as null).
    FT_Face LoadSystemFace(FontFaceMap& faces, const FontFaceKey& key)
    {
        const FontFileReference reference = FindSystemFontReference(key);
        FT_Library library = GetFontLibrary();
        if (reference.path.empty() || library == nullptr)
            return nullptr;
        FT_Face face = nullptr;
        if (FT_New_Face(library, reference.path.c_str(), reference.faceIndex, &face) != 0)
            face = nullptr;
        faces[key] = face;
        return face;
    }

    bool HasGlyph(FT_Face face, uint32_t character) { return face != nullptr && FT_Get_Char_Index(face, character) != 0; }
}

FontFaceKey DeriveStyledFontFaceKey(const EngineString& name, int32_t style)
{
    FontFaceKey key{name, style};
    const size_t bold = key.name.find(" Bold");
    if (bold != EngineString::npos)
    {
        key.name.erase(bold, 5);
        key.style |= 1;
    }
    const size_t italic = key.name.find(" Italic");
    if (italic != EngineString::npos)
    {
        key.name.erase(italic, 7);
        key.style |= 2;
    }
    return key;
}

FT_Face GetFontFace(FontFaceMap& faces, const FontFaceKey& key, const FontFallbackList& fallbacks)
{
    const FontFaceMap::const_iterator own = faces.find(key);
    if (own != faces.end())
        return own->second;
    for (const PPtr<Font>& reference : fallbacks)
        if (Font* fallback = reference.Get())
        {
            const FontFaceMap& theirs = fallback->GetFaceMap();
            const FontFaceMap::const_iterator found = theirs.find(key);
            if (found != theirs.end())
                return found->second;
        }
    return LoadSystemFace(faces, key);
}

FT_Face FindFaceWithCharacter(FontFaceMap& faces, const FontFaceKey& key, const FontFallbackList& fallbacks, uint32_t character)
{
    FT_Face face = GetFontFace(faces, key, fallbacks);
    if (HasGlyph(face, character))
        return face;
    if (key.style != 0)
    {
        // A regular face draws the style synthetically.
        face = GetFontFace(faces, FontFaceKey{key.name, 0}, fallbacks);
        if (HasGlyph(face, character))
            return face;
    }
    return nullptr;
}

FT_Face FindFontFace(FontFaceMap& faces, const FontNameList& names, const FontFallbackList& fallbacks, int32_t style, uint32_t character)
{
    for (const EngineString& name : names)
    {
        if (FT_Face face = FindFaceWithCharacter(faces, FontFaceKey{name, style}, fallbacks, character))
            return face;
        if (FT_Face face = FindFaceWithCharacter(faces, DeriveStyledFontFaceKey(name, style), fallbacks, character))
            return face;
    }
    for (const char* name : GetFallbackFontNames())
        if (FT_Face face = FindFaceWithCharacter(faces, FontFaceKey{EngineString(name), style}, fallbacks, character))
            return face;
    return nullptr;
}

const dynamic_array<const char*>& GetFallbackFontNames()
{
    if (s_FallbackNames == nullptr)
    {
        s_FallbackNames = VEXEL_NEW(dynamic_array<const char*>, kMemFont, kMemFont);
        for (const char* name : kModuleFallbackNames)
            s_FallbackNames->push_back(name);
        const SystemFontServices& services = GetSystemFontServices();
        if (services.getPlatformFallbackFontNames != nullptr)
            if (const char** platform = services.getPlatformFallbackFontNames())
                for (; *platform != nullptr; ++platform)
                    s_FallbackNames->push_back(*platform);
        s_FallbackNames->push_back(kLastFallbackName);
    }
    return *s_FallbackNames;
}

void CloseFontFaces(FontFaceMap& faces)
{
    // Without the library its faces are gone with it.
    if (GetFontLibrary() != nullptr)
        for (const auto& entry : faces)
            if (entry.second != nullptr)
                FT_Done_Face(entry.second);
    faces.clear();
}

void CleanupFontFaceLookup()
{
    VEXEL_DELETE(s_SystemFonts, kMemFont);
    s_SystemFonts = nullptr;
    VEXEL_DELETE(s_FallbackNames, kMemFont);
    s_FallbackNames = nullptr;
}
