// Managed strings from and to UTF-8. Unlike the text code's converter these keep characters
// above U+FFFF as surrogate pairs; ill-formed bytes and unpaired surrogates become U+FFFD.
#include "Runtime/Foundation/Utilities/UTFConversion.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Platform/ManagedRuntime/RuntimeInternal.h"

namespace
{
    // Decodes one code point; advances past the bytes used (one for an ill-formed sequence).
    uint32_t DecodeUtf8(const uint8_t*& p, const uint8_t* end)
    {
        uint32_t lead = *p++;
        if (lead < 0x80)
            return lead;
        int extra;
        uint32_t value, minimum;
        if ((lead & 0xE0) == 0xC0) { extra = 1; value = lead & 0x1F; minimum = 0x80; }
        else if ((lead & 0xF0) == 0xE0) { extra = 2; value = lead & 0x0F; minimum = 0x800; }
        else if ((lead & 0xF8) == 0xF0) { extra = 3; value = lead & 0x07; minimum = 0x10000; }
        else return 0xFFFD;
        const uint8_t* q = p;
        for (int i = 0; i < extra; ++i)
        {
            if (q == end || (*q & 0xC0) != 0x80)
                return 0xFFFD;
            value = (value << 6) | (*q++ & 0x3F);
        }
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return 0xFFFD;
        p = q;
        return value;
    }

    size_t Utf16Length(const uint8_t* p, const uint8_t* end)
    {
        size_t units = 0;
        while (p < end)
            units += DecodeUtf8(p, end) >= 0x10000 ? 2 : 1;
        return units;
    }
}

ManagedString* AllocateManagedString(int32_t length)
{
    if (length < 0)
        RaiseManagedException(GetOverflowException("Arithmetic operation resulted in an overflow."));
    size_t size = offsetof(ManagedString, chars) + sizeof(ManagedChar) * (static_cast<size_t>(length) + 1);
    // The string class must be laid out (virtual table) before its first instance is used.
    EnsureClassLayout(&String_Class);
    ManagedString* string = static_cast<ManagedString*>(GCAllocate(size, false));
    string->klass = &String_Class;
    string->length = length;
    string->chars[length] = 0;
    return string;
}

ManagedString* StringFromUtf16(const ManagedChar* units, int32_t length)
{
    ManagedString* string = AllocateManagedString(length);
    if (length > 0)
        std::memcpy(string->chars, units, sizeof(ManagedChar) * length);
    return string;
}

ManagedString* StringFromUtf8Length(const char* text, size_t byteCount)
{
    if (text == nullptr)
        return nullptr;
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(text);
    const uint8_t* end = begin + byteCount;
    size_t units = Utf16Length(begin, end);
    if (units > 0x7FFFFFFF)
        RaiseManagedException(GetOverflowException("Arithmetic operation resulted in an overflow."));
    ManagedString* string = AllocateManagedString(static_cast<int32_t>(units));
    ManagedChar* out = string->chars;
    for (const uint8_t* p = begin; p < end;)
    {
        uint32_t c = DecodeUtf8(p, end);
        if (c >= 0x10000)
        {
            c -= 0x10000;
            *out++ = static_cast<ManagedChar>(0xD800 + (c >> 10));
            *out++ = static_cast<ManagedChar>(0xDC00 + (c & 0x3FF));
        }
        else
            *out++ = static_cast<ManagedChar>(c);
    }
    return string;
}

ManagedString* StringFromUtf8(const char* text)
{
    return text != nullptr ? StringFromUtf8Length(text, std::strlen(text)) : nullptr;
}

char* StringToUtf8(ManagedString* string)
{
    if (string == nullptr)
        return nullptr;
    const ManagedChar* units = string->chars;
    int32_t length = string->length;
    char* out = static_cast<char*>(VEXEL_MALLOC(kMemMono, static_cast<size_t>(length) * 3 + 1));
    char* p = out;
    for (int32_t i = 0; i < length; ++i)
    {
        uint32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        p += EncodeUTF8(c, p);
    }
    *p = '\0';
    return out;
}

char** StringArrayToUtf8(ManagedArray* strings)
{
    if (strings == nullptr)
        return nullptr;
    const int32_t length = strings->GetLength();
    char** texts = static_cast<char**>(VEXEL_MALLOC(kMemMono, sizeof(char*) * (static_cast<size_t>(length) + 1)));
    for (int32_t i = 0; i < length; ++i)
    {
        // A null element becomes an empty text: a null slot would end the array early.
        char* text = StringToUtf8(strings->At<ManagedString*>(static_cast<uint32_t>(i)));
        if (text == nullptr)
        {
            text = static_cast<char*>(VEXEL_MALLOC(kMemMono, 1));
            text[0] = '\0';
        }
        texts[i] = text;
    }
    texts[length] = nullptr;
    return texts;
}

ManagedArray* StringArrayFromUtf8(char* const* texts)
{
    if (texts == nullptr)
        return nullptr;
    int32_t count = 0;
    while (texts[count] != nullptr)
        ++count;
    ManagedArray* strings = NewManagedArray(ArrayClassOf(&String_Class), count);
    for (int32_t i = 0; i < count; ++i)
        strings->At<ManagedString*>(static_cast<uint32_t>(i)) = StringFromUtf8(texts[i]);
    return strings;
}

void FreeNativeStringArray(char** texts)
{
    if (texts == nullptr)
        return;
    for (int32_t i = 0; texts[i] != nullptr; ++i)
        FreeNative(texts[i]);
    FreeNative(texts);
}
