#include "Platform/CoreText/InstalledFonts.h"
#include <dirent.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <algorithm>
#include <cstring>
#include <mutex>
#include "Platform/CoreText/CoreTextStandIn.h"

namespace
{
    struct StandInState
    {
        std::mutex mutex;
        bool useFolder = false;
        std::vector<std::pair<std::string, InstalledFontFace>> folderFaces;  // (FreeType family, face)
        bool aliases = false;
        FT_Library library = nullptr;
    };

    StandInState& State()
    {
        static StandInState* state = new StandInState();
        return *state;
    }

    // Made on first use and kept for the process, like the system's font service.
    FT_Library Library(StandInState& state)
    {
        if (state.library == nullptr && FT_Init_FreeType(&state.library) != 0)
            state.library = nullptr;
        return state.library;
    }

    // The iOS families a game names, by the DejaVu family that looks most like each.
    const char* const kFamilyAliases[][2] = {
        {"Helvetica", "DejaVu Sans"},       {"Helvetica Neue", "DejaVu Sans"},      {"Arial", "DejaVu Sans"},
        {".SF UI Text", "DejaVu Sans"},     {"Verdana", "DejaVu Sans"},             {"Courier", "DejaVu Sans Mono"},
        {"Courier New", "DejaVu Sans Mono"}, {"Menlo", "DejaVu Sans Mono"},         {"Times New Roman", "DejaVu Serif"},
        {"Georgia", "DejaVu Serif"},
    };

    // OS/2 width classes 1 to 9 on fontconfig's scale.
    int32_t WidthOfClass(int32_t widthClass)
    {
        static const int32_t kWidths[9] = {50, 62, 75, 87, 100, 112, 125, 150, 200};
        return widthClass >= 1 && widthClass <= 9 ? kWidths[widthClass - 1] : 100;
    }

    void ScanFolder(FT_Library library, const std::string& folder, std::vector<std::pair<std::string, InstalledFontFace>>& out)
    {
        DIR* directory = opendir(folder.c_str());
        if (directory == nullptr)
            return;
        std::vector<std::string> files;
        while (dirent* entry = readdir(directory))
            if (entry->d_name[0] != '.')
                files.push_back(folder + "/" + entry->d_name);
        closedir(directory);
        std::sort(files.begin(), files.end());
        for (const std::string& file : files)
        {
            FT_Long count = 1;
            for (FT_Long index = 0; index < count; ++index)
            {
                FT_Face face = nullptr;
                if (FT_New_Face(library, file.c_str(), index, &face) != 0)
                    break;
                count = face->num_faces;
                if (face->family_name != nullptr)
                {
                    InstalledFontFace found;
                    found.path = file;
                    found.index = int32_t(index);
                    found.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
                    found.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
                    found.fullName = std::string(face->family_name) + (face->style_name != nullptr ? std::string(" ") + face->style_name : "");
                    found.weight = found.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
                    if (const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)))
                    {
                        found.weight = FcWeightFromOpenType(os2->usWeightClass);
                        found.width = WidthOfClass(os2->usWidthClass);
                    }
                    out.emplace_back(face->family_name, found);
                }
                FT_Done_Face(face);
            }
        }
    }

    std::vector<InstalledFontFace> ListFromFontconfig(const std::string& family)
    {
        std::vector<InstalledFontFace> faces;
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FULLNAME, FC_WEIGHT, FC_WIDTH, FC_SLANT, nullptr);
        if (pattern != nullptr && objects != nullptr &&
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str())))
        {
            // A list, unlike a match, names only the fonts of that family.
            if (FcFontSet* set = FcFontList(nullptr, pattern, objects))
            {
                for (int i = 0; i < set->nfont; ++i)
                {
                    FcPattern* font = set->fonts[i];
                    FcChar8* file = nullptr;
                    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
                        continue;
                    InstalledFontFace found;
                    found.path = reinterpret_cast<const char*>(file);
                    int value = 0;
                    if (FcPatternGetInteger(font, FC_INDEX, 0, &value) == FcResultMatch)
                        found.index = value & 0xFFFF;
                    if (FcPatternGetInteger(font, FC_WEIGHT, 0, &value) == FcResultMatch)
                        found.weight = value;
                    if (FcPatternGetInteger(font, FC_WIDTH, 0, &value) == FcResultMatch)
                        found.width = value;
                    if (FcPatternGetInteger(font, FC_SLANT, 0, &value) == FcResultMatch)
                        found.italic = value != FC_SLANT_ROMAN;
                    found.bold = found.weight >= FC_WEIGHT_DEMIBOLD;
                    FcChar8* fullName = nullptr;
                    if (FcPatternGetString(font, FC_FULLNAME, 0, &fullName) == FcResultMatch && fullName != nullptr)
                        found.fullName = reinterpret_cast<const char*>(fullName);
                    faces.push_back(found);
                }
                FcFontSetDestroy(set);
            }
        }
        if (objects != nullptr)
            FcObjectSetDestroy(objects);
        if (pattern != nullptr)
            FcPatternDestroy(pattern);
        return faces;
    }

    std::vector<InstalledFontFace> ListFamily(StandInState& state, const std::string& family)
    {
        if (!state.useFolder)
            return ListFromFontconfig(family);
        std::vector<InstalledFontFace> faces;
        for (const auto& entry : state.folderFaces)
            if (entry.first == family)
                faces.push_back(entry.second);
        return faces;
    }
}

void CTStandInUseSystemFonts()
{
    StandInState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.useFolder = false;
    state.folderFaces.clear();
}

bool CTStandInUseFontFolder(const char* path)
{
    StandInState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (path == nullptr)
        return false;
    DIR* directory = opendir(path);
    if (directory == nullptr)
        return false;
    closedir(directory);
    FT_Library library = Library(state);
    if (library == nullptr)
        return false;
    std::vector<std::pair<std::string, InstalledFontFace>> faces;
    ScanFolder(library, path, faces);
    state.folderFaces.swap(faces);
    state.useFolder = true;
    return true;
}

void CTStandInSetFamilyAliases(bool enabled)
{
    StandInState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.aliases = enabled;
}

bool CTStandInFamilyAliasesEnabled()
{
    StandInState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.aliases;
}

const char* CTStandInFamilyAlias(const char* family)
{
    if (family == nullptr)
        return nullptr;
    for (const auto& alias : kFamilyAliases)
        if (std::strcmp(alias[0], family) == 0)
            return alias[1];
    return nullptr;
}

std::vector<InstalledFontFace> ListInstalledFontFaces(const std::string& family)
{
    StandInState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    std::vector<InstalledFontFace> faces = ListFamily(state, family);
    if (faces.empty() && state.aliases)
        if (const char* alias = CTStandInFamilyAlias(family.c_str()))
            faces = ListFamily(state, alias);
    return faces;
}

bool ReadFaceNames(const std::string& path, int32_t index, FaceNames& names)
{
    StandInState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    FT_Library library = Library(state);
    FT_Face face = nullptr;
    if (library == nullptr || FT_New_Face(library, path.c_str(), index, &face) != 0)
        return false;
    names.family = face->family_name != nullptr ? face->family_name : "";
    names.style = face->style_name != nullptr ? face->style_name : "";
    names.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    names.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    FT_Done_Face(face);
    return true;
}
