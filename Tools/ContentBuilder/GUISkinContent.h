// The built-in GUI skin of the built-in resources file: "GameSkin/GameSkin.guiskin" (path id 11000),
// a script object of the managed GUISkin (its script "GUISkin" of "VexelEngine.dll" at 12001) with
// the built-in font "Arial" as its font, the twenty styles of the controls, no custom styles and the
// default text-editing settings, and its 26 background textures "GameSkin/*.png" (11001 to 11026),
// small RGBA32 panels of our own drawn here, clamped and without mip levels.
#pragma once
#include <cstdint>
#include <string>

class SerializedFileWriter;
class ContentIdentifiers;

enum : int64_t
{
    kBuiltinSkinPathID = 11000,
    kBuiltinSkinFirstTexturePathID = 11001,
    kBuiltinSkinTextureCount = 26,
    kBuiltinSkinScriptPathID = 12001
};

// Adds the skin, its script and its textures to the built-in resources file (written under
// fileName, after the built-in font, which the skin names). They stay alive until
// ReleaseBuiltinSkin. False when an object cannot be made.
bool AddBuiltinSkin(SerializedFileWriter& writer, ContentIdentifiers& identifiers, const std::string& fileName);
void ReleaseBuiltinSkin();

