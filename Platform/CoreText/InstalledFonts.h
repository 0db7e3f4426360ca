// The stand-in's installed fonts: the faces of one family, from fontconfig or the scanned folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct InstalledFontFace
{
    std::string path;
    int32_t index = 0;
    std::string fullName;
    bool bold = false;
    bool italic = false;
    int32_t weight = 80;  // fontconfig's scale: 80 regular (Book), 200 bold
    int32_t width = 100;  // fontconfig's scale: 100 normal
};

// The faces whose family is the given one (fontconfig compares names as it does, ignoring case and
// spaces; the folder's faces compare FreeType's family name byte by byte).
std::vector<InstalledFontFace> ListInstalledFontFaces(const std::string& family);

// FreeType's view of one face: family and style names and its style flags; false when it cannot
// be opened.
struct FaceNames
{
    std::string family, style;
    bool bold = false, italic = false;
};
bool ReadFaceNames(const std::string& path, int32_t index, FaceNames& names);
