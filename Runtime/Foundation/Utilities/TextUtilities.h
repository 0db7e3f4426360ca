// Small string operations used across the engine: ASCII case-insensitive comparison, prefix and
// suffix tests, number conversion, trimming and splitting, hex text and version numbers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Strings/EngineString.h"

inline char ToLowerASCII(char c) { return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c; }

// Difference of the first differing (ASCII-lowered, unsigned) bytes, 0 when equal.
int StrICmp(const char* a, const char* b);
int StrCmp(const char* a, const char* b);

bool BeginsWith(const char* text, const char* prefix);
inline bool BeginsWith(const std::string& text, const char* prefix) { return BeginsWith(text.c_str(), prefix); }
bool EndsWith(const char* text, size_t textLength, const char* suffix, size_t suffixLength);
bool EndsWithCaseInsensitive(const char* text, size_t textLength, const char* suffix, size_t suffixLength);

// Decimal conversion as the C library does it; 0 when nothing converts.
int64_t StringToInt(const char* text);
std::string IntToString(int32_t value);
// [+-]digits[.digits], no exponent; consumed receives the characters used.
float SimpleStringToFloat(const char* text, int32_t* consumed);

// Two hex digits per byte, high nibble first, either case; characters are not validated. Stops
// at the end of the text: bytes with no digits left are set to 0.
void HexToBytes(const char* text, size_t byteCount, uint8_t* out);
// Writes 2 x count lower-case digits (no terminator).
void BytesToHexString(const void* bytes, size_t count, char* out);
std::string BytesToHex(const void* bytes, size_t count);

std::string ConcatCStrings(const char* a, const char* b);
std::string ConcatStringAndCString(const std::string& a, const char* b);
// a, then the separator when both are non-empty, then b.
EngineString JoinWithSeparator(const char* a, const char* separator, const char* b);

// The text without leading and trailing characters of the set.
std::string Trim(const std::string& text, const char* characters);
// Pieces between separator bytes; empty pieces are dropped.
std::vector<std::string> SplitBuffer(const char* bytes, size_t length, char separator);
// Appends the non-empty pieces; with maxPieces n >= 2 the remainder after n - 1 pieces is the
// last piece, with 1 the whole text is one piece, with 0 or less there is no limit.
void Split(const std::string& text, char separator, std::vector<std::string>& out, int32_t maxPieces = 0);

// Packs "major.minor.patch<letter><build>" into nibbles that order versions.
uint32_t VersionTextToNumber(const char* text);

// The process-wide text copy buffer of the GUI (never the system pasteboard).
std::string GetCopyBufferText();
void SetCopyBufferText(const std::string& text);
