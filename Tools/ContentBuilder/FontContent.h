// The built-in font "Arial.ttf" of the built-in resources file: a dynamic Font "Arial" (path id
// 10102, size 16) embedding the DejaVu Sans font file, with its material "Font Material" (10100: the
// shader "Text/Font" of the same file (10101, GUIShaderContent.h), "_Color" white, "_MainTex" the
// font's texture) and its
// 8-bit alpha texture "Font Texture" (10103), which the font fills at run time.
#pragma once
#include <cstdint>
#include <string>

class ContentIdentifiers;
class Font;
class SerializedFileWriter;

enum : int64_t
{
    kBuiltinFontMaterialPathID = 10100,
    kBuiltinFontPathID = 10102,
    kBuiltinFontTexturePathID = 10103
};

// The font file the built-in font embeds (DejaVu Sans, from the Debian package fonts-dejavu-core).
const char* GetBuiltinFontFilePath();
// Reads a whole file; false when it cannot be read.
bool ReadFontFile(const std::string& path, std::string& bytes);

// Adds the three objects to the built-in resources file (written under fileName); false, with a
// message, when the font file cannot be read. They stay alive until ReleaseBuiltinFont.
bool AddBuiltinFont(SerializedFileWriter& writer, ContentIdentifiers& identifiers, const std::string& fileName);
void ReleaseBuiltinFont();
