// What drives the CoreText stand-in: where its installed fonts come from, the host's fonts through
// fontconfig (the default) or the font files of one folder, and the family aliases that let the
// iOS family names a game asks for find their DejaVu counterparts on this host (off unless a game
// run turns them on).
#pragma once

// The host's installed fonts, listed by fontconfig.
void CTStandInUseSystemFonts();
// The font files directly inside the folder, scanned now; false (the source unchanged) when the
// folder cannot be read.
bool CTStandInUseFontFolder(const char* path);
void CTStandInSetFamilyAliases(bool enabled);
bool CTStandInFamilyAliasesEnabled();
// The DejaVu family an iOS family name stands for, or null.
const char* CTStandInFamilyAlias(const char* family);
