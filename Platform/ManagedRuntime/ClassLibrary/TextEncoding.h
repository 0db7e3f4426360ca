// System.Text.Encoding with the three encodings the class library has: UTF-8 (code page 65001),
// ASCII (20127) and Latin-1 (28591). One shared instance each; the base class's members switch on
// the instance's code page.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"

extern ManagedClassRecord Encoding_Class;
extern ManagedClassRecord UTF8Encoding_Class;
extern ManagedClassRecord ASCIIEncoding_Class;
extern ManagedClassRecord Latin1Encoding_Class;

struct ManagedEncoding : ManagedObjectHeader
{
    int32_t codePage;
};
static_assert(offsetof(ManagedEncoding, codePage) == 16);

enum : int32_t
{
    kCodePageUtf8 = 65001,
    kCodePageAscii = 20127,
    kCodePageLatin1 = 28591,
};

ManagedEncoding* Encoding_get_UTF8(void*, const MethodRecord* method);
ManagedEncoding* Encoding_get_ASCII(void*, const MethodRecord* method);
// GetEncoding(name): by its registered name or an alias, letter case ignored. A null name raises
// ArgumentNullException, a name without an encoding ArgumentException.
ManagedEncoding* Encoding_GetEncoding(void*, ManagedString* name, const MethodRecord* method);
// GetBytes(string): a null string raises ArgumentNullException. Characters the encoding lacks
// become "?" (ASCII, Latin-1); a lone surrogate becomes U+FFFD in UTF-8.
ManagedArray* Encoding_GetBytes(ManagedEncoding* self, ManagedString* text, const MethodRecord* method);
// GetString(bytes, index, count): a null array raises ArgumentNullException, a range outside it
// ArgumentOutOfRangeException. Invalid UTF-8 decodes as U+FFFD, bytes above 127 in ASCII as "?".
ManagedString* Encoding_GetString(ManagedEncoding* self, ManagedArray* bytes, int32_t index, int32_t count, const MethodRecord* method);
// The registered charset name for web use and for mail headers ("utf-8", "us-ascii", "iso-8859-1").
ManagedString* Encoding_get_WebName(ManagedEncoding* self, const MethodRecord* method);
ManagedString* Encoding_get_HeaderName(ManagedEncoding* self, const MethodRecord* method);
int32_t Encoding_get_CodePage(ManagedEncoding* self, const MethodRecord* method);
