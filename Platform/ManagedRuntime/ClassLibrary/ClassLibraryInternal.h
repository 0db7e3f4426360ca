// Definition entry points of the core library's source files, and their shared helpers.
#pragma once
#include <charconv>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/CompiledCode.h"

struct ManagedImage;
void DefineCoreClasses(ManagedImage* image);
void DefineExceptionClasses(ManagedImage* image);
void DefineStringClasses(ManagedImage* image);
void DefineCollectionClasses(ManagedImage* image);
void DefineNonGenericCollectionClasses(ManagedImage* image);
void DefineStringComparerClasses(ManagedImage* image);
void DefineTextEncodingClasses(ManagedImage* image);
void DefineStreamClasses(ManagedImage* image);

template<auto Function>
struct UnboxingEntry;

template<class R, class T, class... A, R (*Function)(T*, A...)>
struct UnboxingEntry<Function>
{
    static R Call(ManagedObjectHeader* box, A... arguments) { return Function(static_cast<T*>(UnboxValue(box)), arguments...); }
};

// A value type's ToString for its virtual slot: the table holds the unboxing entry; reflective
// invocation, which passes the address of the value, calls the method itself.
template<auto Function>
MethodRecord MakeValueToString()
{
    MethodRecord record = MakeMethod<Function>("ToString", 0, &String_Class);
    record.code = reinterpret_cast<void*>(&UnboxingEntry<Function>::Call);
    return record;
}

// Appends the decimal digits of an integer, with leading zeros up to minimumDigits: the one path
// of the library's integer texts outside the number formats (dates, spans, StringBuilder.Append,
// XML values, parse texts), through std::to_chars, so that no locale reaches them.
template<class T>
void AppendDecimalDigits(std::string& text, T value, int minimumDigits = 1)
{
    char digits[24];
    const int count = int(std::to_chars(digits, digits + sizeof(digits), value).ptr - digits);
    if (count < minimumDigits)
        text.append(size_t(minimumDigits - count), '0');
    text.append(digits, size_t(count));
}

// Appends a time of day as "HH:mm:ss" (DateTime's and TimeSpan's texts).
inline void AppendTimeOfDay(std::string& text, int64_t secondOfDay)
{
    AppendDecimalDigits(text, secondOfDay / 3600, 2);
    text += ':';
    AppendDecimalDigits(text, secondOfDay / 60 % 60, 2);
    text += ':';
    AppendDecimalDigits(text, secondOfDay % 60, 2);
}
