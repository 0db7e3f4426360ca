#include "Platform/ManagedRuntime/ClassLibrary/TextEncoding.h"
#include <atomic>
#include <cstring>
#include "Platform/ManagedRuntime/ClassLibrary/ClassLibraryInternal.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

ManagedClassRecord Encoding_Class;
ManagedClassRecord UTF8Encoding_Class;
ManagedClassRecord ASCIIEncoding_Class;
ManagedClassRecord Latin1Encoding_Class;

namespace
{
    struct Encoding_Statics
    {
        ManagedEncoding* utf8Encoding;
        ManagedEncoding* asciiEncoding;
        ManagedEncoding* latin1Encoding;
    };

    Encoding_Statics* Statics()
    {
        EnsureClassLayout(&Encoding_Class);
        return static_cast<Encoding_Statics*>(Encoding_Class.staticFields);
    }

    // The shared instance, made on first use; a racing second thread takes the first one's.
    ManagedEncoding* Shared(ManagedEncoding*& slot, ManagedClassRecord* klass, int32_t codePage)
    {
        std::atomic_ref<ManagedEncoding*> shared(slot);
        ManagedEncoding* current = shared.load(std::memory_order_acquire);
        if (current != nullptr)
            return current;
        auto* made = reinterpret_cast<ManagedEncoding*>(NewManagedObject(klass));
        made->codePage = codePage;
        if (shared.compare_exchange_strong(current, made, std::memory_order_acq_rel))
            return made;
        return current;
    }

    struct EncodingName
    {
        const char* name;
        int32_t codePage;
    };
    const EncodingName kNames[] = {
        {"utf-8", kCodePageUtf8},          {"utf8", kCodePageUtf8},          {"unicode-1-1-utf-8", kCodePageUtf8},
        {"us-ascii", kCodePageAscii},      {"ascii", kCodePageAscii},        {"us", kCodePageAscii},
        {"ansi_x3.4-1968", kCodePageAscii}, {"iso646-us", kCodePageAscii},   {"iso-8859-1", kCodePageLatin1},
        {"iso_8859-1", kCodePageLatin1},   {"latin1", kCodePageLatin1},      {"l1", kCodePageLatin1},
        {"cp819", kCodePageLatin1},        {"ibm819", kCodePageLatin1},      {"iso-ir-100", kCodePageLatin1},
    };

    bool NameMatches(ManagedString* name, const char* ascii)
    {
        const int32_t length = static_cast<int32_t>(std::strlen(ascii));
        if (name->length != length)
            return false;
        for (int32_t i = 0; i < length; ++i)
        {
            ManagedChar unit = name->chars[i];
            if (unit >= u'A' && unit <= u'Z')
                unit = ManagedChar(unit + 32);
            if (unit != ManagedChar(static_cast<unsigned char>(ascii[i])))
                return false;
        }
        return true;
    }

    ManagedArray* NewBytes(int32_t length) { return NewManagedArray(ArrayClassOf(&Byte_Class), length); }

    // UTF-16 to UTF-8: pairs of surrogates give four bytes, a lone surrogate U+FFFD.
    ManagedArray* EncodeUtf8(ManagedString* text)
    {
        auto codePointAt = [text](int32_t& i) -> uint32_t {
            const uint32_t unit = text->chars[i];
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text->length && text->chars[i + 1] >= 0xDC00 && text->chars[i + 1] <= 0xDFFF)
            {
                const uint32_t low = text->chars[++i];
                return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            }
            return unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFDu : unit;
        };
        auto width = [](uint32_t point) { return point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4; };
        int64_t total = 0;
        for (int32_t i = 0; i < text->length; ++i)
            total += width(codePointAt(i));
        if (total > 0x7FFFFFC7)
            RaiseManagedException(GetArgumentOutOfRangeException("The string is too long to encode."));
        ManagedArray* bytes = NewBytes(static_cast<int32_t>(total));
        uint8_t* out = bytes->Data<uint8_t>();
        for (int32_t i = 0; i < text->length; ++i)
        {
            const uint32_t point = codePointAt(i);
            switch (width(point))
            {
                case 1: *out++ = uint8_t(point); break;
                case 2:
                    *out++ = uint8_t(0xC0 | (point >> 6));
                    *out++ = uint8_t(0x80 | (point & 0x3F));
                    break;
                case 3:
                    *out++ = uint8_t(0xE0 | (point >> 12));
                    *out++ = uint8_t(0x80 | ((point >> 6) & 0x3F));
                    *out++ = uint8_t(0x80 | (point & 0x3F));
                    break;
                default:
                    *out++ = uint8_t(0xF0 | (point >> 18));
                    *out++ = uint8_t(0x80 | ((point >> 12) & 0x3F));
                    *out++ = uint8_t(0x80 | ((point >> 6) & 0x3F));
                    *out++ = uint8_t(0x80 | (point & 0x3F));
                    break;
            }
        }
        return bytes;
    }

    // UTF-8 to UTF-16 units (at most one unit per byte). Overlong forms, surrogates, values above
    // U+10FFFF and broken sequences give U+FFFD per maximal invalid part.
    int32_t DecodeUtf8(const uint8_t* bytes, int32_t count, ManagedChar* out)
    {
        int32_t written = 0;
        int32_t i = 0;
        while (i < count)
        {
            const uint8_t lead = bytes[i];
            if (lead < 0x80)
            {
                out[written++] = lead;
                ++i;
                continue;
            }
            int32_t needed = lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2 : lead >= 0xF0 && lead <= 0xF4 ? 3 : -1;
            if (needed < 0)
            {
                out[written++] = 0xFFFD;
                ++i;
                continue;
            }
            uint32_t point = lead & (0x3F >> needed);
            int32_t taken = 1;
            bool valid = true;
            for (; taken <= needed; ++taken)
            {
                if (i + taken >= count)
                {
                    valid = false;
                    break;
                }
                const uint8_t next = bytes[i + taken];
                // The second byte's range depends on the lead (no overlong forms, no surrogates, no more than U+10FFFF).
                uint8_t low = 0x80, high = 0xBF;
                if (taken == 1)
                {
                    if (lead == 0xE0) low = 0xA0;
                    if (lead == 0xED) high = 0x9F;
                    if (lead == 0xF0) low = 0x90;
                    if (lead == 0xF4) high = 0x8F;
                }
                if (next < low || next > high)
                {
                    valid = false;
                    break;
                }
                point = (point << 6) | (next & 0x3F);
            }
            if (!valid)
            {
                out[written++] = 0xFFFD;
                i += taken;
                continue;
            }
            i += needed + 1;
            if (point >= 0x10000)
            {
                point -= 0x10000;
                out[written++] = ManagedChar(0xD800 + (point >> 10));
                out[written++] = ManagedChar(0xDC00 + (point & 0x3FF));
            }
            else
                out[written++] = ManagedChar(point);
        }
        return written;
    }

    int32_t CodePageOf(ManagedEncoding* self)
    {
        NullCheck(self);
        return self->codePage;
    }

    ManagedString* Literal(const char* text) { return StringFromUtf8(text); }
}

ManagedEncoding* Encoding_get_UTF8(void*, const MethodRecord*) { return Shared(Statics()->utf8Encoding, &UTF8Encoding_Class, kCodePageUtf8); }
ManagedEncoding* Encoding_get_ASCII(void*, const MethodRecord*) { return Shared(Statics()->asciiEncoding, &ASCIIEncoding_Class, kCodePageAscii); }

ManagedEncoding* Encoding_GetEncoding(void*, ManagedString* name, const MethodRecord* method)
{
    if (name == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: name"));
    for (const EncodingName& entry : kNames)
        if (NameMatches(name, entry.name))
        {
            if (entry.codePage == kCodePageUtf8)
                return Encoding_get_UTF8(nullptr, method);
            if (entry.codePage == kCodePageAscii)
                return Encoding_get_ASCII(nullptr, method);
            return Shared(Statics()->latin1Encoding, &Latin1Encoding_Class, kCodePageLatin1);
        }
    char* utf8 = StringToUtf8(name);
    std::string message = std::string("'") + (utf8 != nullptr ? utf8 : "") + "' is not a supported encoding name.\nParameter name: name";
    FreeNative(utf8);
    RaiseManagedException(GetArgumentException(message.c_str()));
}

ManagedArray* Encoding_GetBytes(ManagedEncoding* self, ManagedString* text, const MethodRecord*)
{
    const int32_t codePage = CodePageOf(self);
    if (text == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: s"));
    if (codePage == kCodePageUtf8)
        return EncodeUtf8(text);
    const uint32_t highest = codePage == kCodePageAscii ? 0x7Fu : 0xFFu;
    ManagedArray* bytes = NewBytes(text->length);
    for (int32_t i = 0; i < text->length; ++i)
        bytes->At<uint8_t>(i) = text->chars[i] <= highest ? uint8_t(text->chars[i]) : uint8_t('?');
    return bytes;
}

ManagedString* Encoding_GetString(ManagedEncoding* self, ManagedArray* bytes, int32_t index, int32_t count, const MethodRecord*)
{
    const int32_t codePage = CodePageOf(self);
    if (bytes == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: bytes"));
    if (index < 0 || count < 0 || index > bytes->GetLength() - count)
        RaiseManagedException(GetArgumentOutOfRangeException("Index and count must refer to a location within the buffer."));
    const uint8_t* data = bytes->Data<uint8_t>() + index;
    ManagedString* text = AllocateManagedString(count);
    int32_t length = count;
    if (codePage == kCodePageUtf8)
        length = DecodeUtf8(data, count, text->chars);
    else
        for (int32_t i = 0; i < count; ++i)
            text->chars[i] = codePage == kCodePageAscii && data[i] > 0x7F ? ManagedChar(u'?') : ManagedChar(data[i]);
    return length == count ? text : StringFromUtf16(text->chars, length);
}

ManagedString* Encoding_get_WebName(ManagedEncoding* self, const MethodRecord*)
{
    const int32_t codePage = CodePageOf(self);
    return Literal(codePage == kCodePageUtf8 ? "utf-8" : codePage == kCodePageAscii ? "us-ascii" : "iso-8859-1");
}

ManagedString* Encoding_get_HeaderName(ManagedEncoding* self, const MethodRecord* method) { return Encoding_get_WebName(self, method); }

int32_t Encoding_get_CodePage(ManagedEncoding* self, const MethodRecord*) { return CodePageOf(self); }

namespace
{
    MethodRecord s_GetUtf8 = MakeMethod<&Encoding_get_UTF8>("get_UTF8", kMethodStatic, &Encoding_Class);
    MethodRecord s_GetAscii = MakeMethod<&Encoding_get_ASCII>("get_ASCII", kMethodStatic, &Encoding_Class);
    MethodRecord s_GetEncoding = MakeMethod<&Encoding_GetEncoding>("GetEncoding", kMethodStatic, &Encoding_Class);
    MethodRecord s_GetBytes = MakeMethod<&Encoding_GetBytes>("GetBytes");
    MethodRecord s_GetString = MakeMethod<&Encoding_GetString>("GetString", 0, &String_Class);
    MethodRecord s_GetWebName = MakeMethod<&Encoding_get_WebName>("get_WebName", 0, &String_Class);
    MethodRecord s_GetHeaderName = MakeMethod<&Encoding_get_HeaderName>("get_HeaderName", 0, &String_Class);
    MethodRecord s_GetCodePage = MakeMethod<&Encoding_get_CodePage>("get_CodePage", 0, &Int32_Class);
}

void DefineTextEncodingClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, Encoding_Class, "System.Text", "Encoding", &Object_Class, sizeof(ManagedEncoding))
        .Abstract()
        .TypeAttributes(kTypeAttrSerializable)
        .Field("codePage", offsetof(ManagedEncoding, codePage), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .StaticField("utf8Encoding", offsetof(Encoding_Statics, utf8Encoding), kTypeClass, &Encoding_Class, kFieldAttrPrivate)
        .StaticField("asciiEncoding", offsetof(Encoding_Statics, asciiEncoding), kTypeClass, &Encoding_Class, kFieldAttrPrivate)
        .StaticField("latin1Encoding", offsetof(Encoding_Statics, latin1Encoding), kTypeClass, &Encoding_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(Encoding_Statics))
        .Method(s_GetUtf8)
        .Method(s_GetAscii)
        .Method(s_GetEncoding)
        .Method(s_GetBytes)
        .Method(s_GetString)
        .Method(s_GetWebName)
        .Method(s_GetHeaderName)
        .Method(s_GetCodePage);
    ManagedClassBuilder(image, UTF8Encoding_Class, "System.Text", "UTF8Encoding", &Encoding_Class, sizeof(ManagedEncoding))
        .TypeAttributes(kTypeAttrSerializable);
    ManagedClassBuilder(image, ASCIIEncoding_Class, "System.Text", "ASCIIEncoding", &Encoding_Class, sizeof(ManagedEncoding))
        .TypeAttributes(kTypeAttrSerializable);
    ManagedClassBuilder(image, Latin1Encoding_Class, "System.Text", "Latin1Encoding", &Encoding_Class, sizeof(ManagedEncoding))
        .Sealed()
        .TypeAttributes(kTypeAttrSerializable);
}
