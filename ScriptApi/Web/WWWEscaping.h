// VexelEngine.WWWEscaping: the byte escaper behind forms: URL escaping for URL-encoded bodies and
// the Q encoding of RFC 2047 for non-ASCII part names of multipart bodies.
#pragma once
#include "Platform/ManagedRuntime/ClassLibrary/TextEncoding.h"
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord WWWEscaping_Class;

    // "%" escapes with lower-case digits, a blank becomes "+".
    ManagedArray* WWWEscaping_UrlEncode(void*, ManagedArray* input, const MethodRecord* method);
    // The text's bytes in the encoding, "=" escapes with upper-case digits, a blank becomes "_";
    // the result as an ASCII string.
    ManagedString* WWWEscaping_QEncode(void*, ManagedString* input, ManagedEncoding* encoding, const MethodRecord* method);
    // Whether every byte is in 32..126 (an empty input is clean).
    ManagedBool WWWEscaping_IsSevenBitClean_Text(void*, ManagedString* input, ManagedEncoding* encoding, const MethodRecord* method);
    ManagedBool WWWEscaping_IsSevenBitClean(void*, ManagedArray* input, const MethodRecord* method);
    // A blank becomes the blank byte; bytes below 32, above 126 or in the forbidden set become the
    // escape byte and two hexadecimal digits; every other byte stays.
    ManagedArray* WWWEscaping_EscapeBytes(void*, ManagedArray* input, uint8_t escapeChar, uint8_t space, ManagedArray* forbidden,
                                          ManagedBool uppercase, const MethodRecord* method);
    ManagedArray* WWWEscaping_ByteToHex(void*, uint8_t value, ManagedArray* digits, const MethodRecord* method);
    ManagedBool WWWEscaping_ContainsByte(void*, ManagedArray* array, uint8_t value, const MethodRecord* method);

    void DefineWWWEscapingClass(ManagedImage* image);
}
