// What the text module asks of the platform layer about installed fonts, installed by the platform
// layer at start-up: the font file matching a family name (bold and italic only guide the choice)
// and the platform's fallback family names. Without them no system font is found and the
// platform's fallback list is empty.
#pragma once
#include "Runtime/Foundation/Strings/EngineString.h"

// One installed font as the platform describes it; an empty file path when nothing matches.
struct SystemFontRecord
{
    EngineString fontName;  // the font's full name
    EngineString familyName;
    EngineString styleName;
    EngineString filePath;
    bool bold = false;
    bool italic = false;
};

struct SystemFontServices
{
    SystemFontRecord (*findSystemFontFile)(const char* familyName, bool bold, bool italic) = nullptr;
    // A null-terminated list of family names.
    const char** (*getPlatformFallbackFontNames)() = nullptr;
};

void SetSystemFontServices(const SystemFontServices& services);
const SystemFontServices& GetSystemFontServices();
