// Installed fonts for the text module: the font file of a family with bold and italic traits (over
// CoreText font descriptors) and the platform's fallback family names (from the shell), installed
// as the text module's system font services by the no-graphics start.
#pragma once
#include "Runtime/Text/SystemFontServices.h"

// The empty record when the family is not installed.
SystemFontRecord FindSystemFontFile(const char* familyName, bool bold, bool italic);
// Null-terminated list of the platform's 16 fallback family names.
const char** GetPlatformFallbackFontNames();
// Hands both to the text module; with false takes them back.
void InstallSystemFontServices(bool install);
