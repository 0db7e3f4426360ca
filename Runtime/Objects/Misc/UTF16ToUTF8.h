// UTF-16 to UTF-8 conversion (the other direction is in Runtime/Foundation/Utilities/UTFConversion.h).
#pragma once
#include <cstddef>
#include <cstdint>

// Combines surrogate pairs and writes 1-4 bytes per character; an unpaired surrogate is encoded as
// it stands. The output needs room for 4 x count bytes. True, with the number of bytes written.
bool ConvertUTF16toUTF8(const uint16_t* utf16, size_t count, char* out, size_t* length);
