// UTF-8 to UTF-16 conversion of the text and font code: one UTF-16 unit per character.
#pragma once
#include <cstddef>
#include <cstdint>

// Decodes 1-6 byte sequences; characters above U+FFFF, surrogates and values above U+10FFFF
// become U+FFFD (no surrogate pairs). Ill-formed input (bad lead byte, bad continuation,
// overlong or out-of-range form) fails with count 0. A sequence cut off by the end of the input
// ends the conversion successfully. The output needs room for `length` units.
bool ConvertUTF8toUTF16(const char* utf8, size_t length, uint16_t* out, int32_t* count);
