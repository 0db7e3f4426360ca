// System.String and System.Text.StringBuilder methods for compiled code.
#pragma once
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"

int32_t String_get_Length(ManagedString* self, const MethodRecord* method);
ManagedChar String_get_Chars(ManagedString* self, int32_t index, const MethodRecord* method);
ManagedBool String_Equals(ManagedString* self, ManagedObjectHeader* other, const MethodRecord* method);
int32_t String_GetHashCode(ManagedString* self, const MethodRecord* method);
ManagedString* String_ToString(ManagedString* self, const MethodRecord* method);
ManagedBool String_op_Equality(void*, ManagedString* a, ManagedString* b, const MethodRecord* method);
ManagedBool String_op_Inequality(void*, ManagedString* a, ManagedString* b, const MethodRecord* method);
ManagedBool String_IsNullOrEmpty(void*, ManagedString* value, const MethodRecord* method);
ManagedString* String_Concat(void*, ManagedString* a, ManagedString* b, const MethodRecord* method);
ManagedString* String_Concat3(void*, ManagedString* a, ManagedString* b, ManagedString* c, const MethodRecord* method);
// Substring(start, length); out-of-range arguments raise ArgumentOutOfRangeException.
ManagedString* String_Substring(ManagedString* self, int32_t start, int32_t length, const MethodRecord* method);
// Substring(start): from start to the end.
ManagedString* String_Substring_Start(ManagedString* self, int32_t start, const MethodRecord* method);
int32_t String_IndexOf(ManagedString* self, ManagedChar value, const MethodRecord* method);
// IndexOf(string) and IndexOf(string, startIndex): ordinal search, -1 when absent; an empty value
// is found at the start. LastIndexOf(string): an empty value is found at the last index.
int32_t String_IndexOf_String(ManagedString* self, ManagedString* value, const MethodRecord* method);
int32_t String_IndexOf_StringInt(ManagedString* self, ManagedString* value, int32_t startIndex, const MethodRecord* method);
// IndexOf(string, StringComparison): the ignore-case comparisons (1, 3, 5) compare upper-cased
// units (CharToUpper), the others units as they are.
int32_t String_IndexOf_StringComparison(ManagedString* self, ManagedString* value, int32_t comparisonType, const MethodRecord* method);
int32_t String_LastIndexOf_String(ManagedString* self, ManagedString* value, const MethodRecord* method);
// Trim(): without the leading and trailing Char.IsWhiteSpace characters (the same string when none).
ManagedString* String_Trim(ManagedString* self, const MethodRecord* method);
// Trim(params char[] trimChars): without the leading and trailing characters of the set; a null or
// empty set trims white space.
ManagedString* String_Trim_Chars(ManagedString* self, ManagedArray* trimChars, const MethodRecord* method);
// ToUpper(): each unit through CharToUpper (the same string when nothing changes).
ManagedString* String_ToUpper(ManagedString* self, const MethodRecord* method);
// The upper case of one UTF-16 unit: ASCII, Latin-1, Latin Extended-A pairs, Greek and Cyrillic;
// every other unit is its own upper case.
ManagedChar CharToUpper(ManagedChar unit);
// Split(params char[] separator): string[] of the segments between separators, empty ones
// included; a null or empty separator list splits at white space.
ManagedArray* String_Split(ManagedString* self, ManagedArray* separator, const MethodRecord* method);
ManagedString* String_Remove(ManagedString* self, int32_t startIndex, int32_t count, const MethodRecord* method);
ManagedString* String_Insert(ManagedString* self, int32_t startIndex, ManagedString* value, const MethodRecord* method);
// Replace(string, string): every ordinal occurrence; a null newValue removes them. The same
// string when there is none.
ManagedString* String_Replace(ManagedString* self, ManagedString* oldValue, ManagedString* newValue, const MethodRecord* method);
ManagedString* String_Replace_Char(ManagedString* self, ManagedChar oldChar, ManagedChar newChar, const MethodRecord* method);
ManagedBool String_StartsWith(ManagedString* self, ManagedString* value, const MethodRecord* method);
ManagedBool String_EndsWith(ManagedString* self, ManagedString* value, const MethodRecord* method);
ManagedBool String_Contains(ManagedString* self, ManagedString* value, const MethodRecord* method);
int32_t String_CompareOrdinal(void*, ManagedString* a, ManagedString* b, const MethodRecord* method);
ManagedString* String_get_Empty(void*, const MethodRecord* method);
// Format(string format, object[] args): composite formatting ("{0}", "{1,-8}", "{2:F1}", "{{",
// "}}"). Each item's argument is written through its ToString, a number's through its
// ToString(format) when the item has a format (other values ignore it); null arguments and null
// texts write nothing. Alignment pads with spaces (right-aligned, or left for a negative width).
// A null format or args raises ArgumentNullException, a malformed item or an index beyond args
// FormatException.
ManagedString* String_Format(void*, ManagedString* format, ManagedArray* args, const MethodRecord* method);

// Whether the string holds exactly the UTF-8 text (for comparing with class-record names).
bool StringEqualsUtf8(ManagedString* text, const char* utf8);

void StringBuilder_ctor(ManagedStringBuilder* self, const MethodRecord* method);
ManagedStringBuilder* StringBuilder_Append(ManagedStringBuilder* self, ManagedString* value, const MethodRecord* method);
ManagedStringBuilder* StringBuilder_AppendChar(ManagedStringBuilder* self, ManagedChar value, const MethodRecord* method);
ManagedStringBuilder* StringBuilder_AppendInt32(ManagedStringBuilder* self, int32_t value, const MethodRecord* method);
int32_t StringBuilder_get_Length(ManagedStringBuilder* self, const MethodRecord* method);
void StringBuilder_Clear(ManagedStringBuilder* self, const MethodRecord* method);
ManagedString* StringBuilder_ToString(ManagedStringBuilder* self, const MethodRecord* method);
