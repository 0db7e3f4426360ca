// The process's one FreeType library for the text module, made over the engine's allocator (label
// Font) with FreeType's default modules, and the shared bitmap that glyphs not delivered as 8-bit
// grey are converted into. The engine defines no FT_Init_FreeType of its own: that symbol would
// replace FreeType's for every other user of the library in the process.
#pragma once

typedef struct FT_LibraryRec_* FT_Library;
struct FT_Bitmap_;

// Creates the library (once); logs "Could not initialize FreeType" and leaves none on failure.
void CreateFontLibrary();
// Releases the conversion bitmap and the library with its memory record.
void DestroyFontLibrary();
// The library, or null when it could not be made (fonts then find no faces and make no glyphs).
FT_Library GetFontLibrary();
// The conversion bitmap, made on first use.
FT_Bitmap_* GetFontConversionBitmap();
