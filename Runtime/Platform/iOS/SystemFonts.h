// Installed fonts for the text module: lookup by family and style, and the shell's fallback list.
#pragma once
#include "Runtime/Foundation/Strings/EngineString.h"

struct SystemFontRecord
{
    EngineString fontName;
    EngineString familyName;
    EngineString styleName;
    EngineString filePath;
    bool bold = false;
    bool italic = false;
};

// The empty record when the family is not installed.
SystemFontRecord FindSystemFont(const char* familyName, bool bold, bool italic);
// Null-terminated list of fallback family names.
const char** GetFallbackFontNames();
