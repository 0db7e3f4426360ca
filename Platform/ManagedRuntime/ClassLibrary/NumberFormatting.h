// Text of the primitive values (System.Boolean, Char and the numeric types): their ToString and,
// for the numbers, ToString(format) with the standard formats "G", "F<n>" and "R" (round trip:
// the shortest digits that read back as the same value, laid out as "G"), and ToString(provider)
// and ToString(format, provider), in the invariant culture whatever the provider and the process
// locale. Single keeps 7 significant digits, Double 15; rounding is half away from zero on those
// digits; NaN is "NaN", the infinities "Infinity" and "-Infinity", and a value that shows as zero
// has no sign ("0", "0.0"). Any other format raises FormatException. Also System.Char.IsWhiteSpace.
#pragma once
#include <cstdint>
#include <string>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

class ManagedClassBuilder;

// Value-type instance methods take the address of the value; the virtual table holds entries
// that unbox first, so a boxed value formats through Object.ToString and composite formatting.
ManagedString* Boolean_ToString(ManagedBool* self, const MethodRecord* method);
ManagedString* Char_ToString(ManagedChar* self, const MethodRecord* method);
ManagedString* SByte_ToString(int8_t* self, const MethodRecord* method);
ManagedString* Byte_ToString(uint8_t* self, const MethodRecord* method);
ManagedString* Int16_ToString(int16_t* self, const MethodRecord* method);
ManagedString* UInt16_ToString(uint16_t* self, const MethodRecord* method);
ManagedString* Int32_ToString(int32_t* self, const MethodRecord* method);
ManagedString* UInt32_ToString(uint32_t* self, const MethodRecord* method);
ManagedString* Int64_ToString(int64_t* self, const MethodRecord* method);
ManagedString* UInt64_ToString(uint64_t* self, const MethodRecord* method);
ManagedString* Single_ToString(float* self, const MethodRecord* method);
ManagedString* Double_ToString(double* self, const MethodRecord* method);

// ToString(string format): a null or empty format is "G".
ManagedString* SByte_ToString_Format(int8_t* self, ManagedString* format, const MethodRecord* method);
ManagedString* Byte_ToString_Format(uint8_t* self, ManagedString* format, const MethodRecord* method);
ManagedString* Int16_ToString_Format(int16_t* self, ManagedString* format, const MethodRecord* method);
ManagedString* UInt16_ToString_Format(uint16_t* self, ManagedString* format, const MethodRecord* method);
ManagedString* Int32_ToString_Format(int32_t* self, ManagedString* format, const MethodRecord* method);
ManagedString* UInt32_ToString_Format(uint32_t* self, ManagedString* format, const MethodRecord* method);
ManagedString* Int64_ToString_Format(int64_t* self, ManagedString* format, const MethodRecord* method);
ManagedString* UInt64_ToString_Format(uint64_t* self, ManagedString* format, const MethodRecord* method);
ManagedString* Single_ToString_Format(float* self, ManagedString* format, const MethodRecord* method);
ManagedString* Double_ToString_Format(double* self, ManagedString* format, const MethodRecord* method);

// Static System.Char.IsWhiteSpace(char): the Unicode space separators, the line and paragraph
// separators, U+0009..U+000D, U+0085 and U+00A0.
ManagedBool Char_IsWhiteSpace(void*, ManagedChar c, const MethodRecord* method);

// What composite formatting does with an item format: the boxed number's ToString(format);
// null when the value is not a boxed number (its format is then ignored, as for any value that
// does not format itself).
ManagedString* FormatBoxedNumber(ManagedObjectHeader* value, ManagedString* format);

// The "R" text of a value as UTF-8 ("1.01", "1E+20", "NaN", "-Infinity"), for native writers.
std::string SingleRoundTripText(float value);
std::string DoubleRoundTripText(double value);

// Adds the text members of the primitive klass (called as each primitive is defined); the
// classes without them (IntPtr, UIntPtr) get nothing.
void DefinePrimitiveTextMembers(ManagedClassBuilder& builder, ManagedClassRecord& klass);
