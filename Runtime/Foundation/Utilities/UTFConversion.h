// UTF-8 and UTF-16 conversions shared by the engine, its text code and the managed runtime.
#pragma once
#include <cstddef>
#include <cstdint>

// Decodes 1-6 byte sequences; characters above U+FFFF, surrogates and values above U+10FFFF
// become U+FFFD (no surrogate pairs). Ill-formed input (bad lead byte, bad continuation,
// overlong or out-of-range form) fails with count 0. A sequence cut off by the end of the input
// ends the conversion successfully. The output needs room for `length` units.
bool ConvertUTF8toUTF16(const char* utf8, size_t length, uint16_t* out, int32_t* count);

// Writes the UTF-8 form (1-4 bytes) of one code point below 0x110000; returns the byte count.
size_t EncodeUTF8(uint32_t codePoint, char* out);

// Combines surrogate pairs and writes 1-4 bytes per character; an unpaired surrogate is encoded as
// it stands. The output needs room for 4 x count bytes. True, with the number of bytes written.
bool ConvertUTF16toUTF8(const uint16_t* utf16, size_t count, char* out, size_t* length);
