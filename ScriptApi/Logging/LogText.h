// UTF-16 text operations that the logging classes need and System.String does not offer yet:
// whitespace trim, split at one character, substring search, remove, insert and replace. Each
// returns a new string and leaves its argument unchanged.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

namespace VexelEngine::LogText
{
    // The class library's whitespace (Char.IsWhiteSpace).
    bool IsWhiteSpace(ManagedChar c);
    ManagedString* Trim(ManagedString* text);
    // string[] of the segments between separators, empty segments included (n separators give n + 1).
    ManagedArray* Split(ManagedString* text, ManagedChar separator);
    // Ordinal search from start; -1 when absent. An empty value is found at start.
    int32_t IndexOf(ManagedString* text, ManagedString* value, int32_t start);
    int32_t LastIndexOf(ManagedString* text, ManagedString* value);
    bool StartsWith(ManagedString* text, ManagedString* value);
    bool EndsWith(ManagedString* text, ManagedString* value);
    bool Contains(ManagedString* text, ManagedString* value);
    ManagedString* Substring(ManagedString* text, int32_t start, int32_t length);
    ManagedString* Remove(ManagedString* text, int32_t start, int32_t count);
    ManagedString* Insert(ManagedString* text, int32_t index, ManagedString* value);
    // Every occurrence of oldValue; a null oldValue raises ArgumentNullException, an empty one
    // ArgumentException, as String.Replace does. A null newValue removes the occurrences.
    ManagedString* Replace(ManagedString* text, ManagedString* oldValue, ManagedString* newValue);
    ManagedString* ReplaceChar(ManagedString* text, ManagedChar oldChar, ManagedChar newChar);
    // Whether the string holds exactly the UTF-8 text (ASCII names of class records).
    bool EqualsUtf8(ManagedString* text, const char* utf8);
    // Creates an exception of the class with its default constructor, gives it the message and raises it.
    [[noreturn]] void RaiseWithMessage(ManagedClassRecord* exceptionClass, ManagedString* message);
}
