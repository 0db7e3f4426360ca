#include "ScriptApi/Web/WWWEscaping.h"
#include "Platform/ManagedRuntime/ClassLibrary/Streams.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"
#include "ScriptApi/Web/WWW.h"

namespace VexelEngine
{
    ManagedClassRecord WWWEscaping_Class;

    namespace
    {
        struct WWWEscaping_Statics
        {
            ManagedArray* upperHexDigits;
            ManagedArray* lowerHexDigits;
            ManagedArray* urlForbidden;
            ManagedArray* qForbidden;
            uint8_t urlEscapeChar;
            uint8_t urlSpace;
            uint8_t qEscapeChar;
            uint8_t qSpace;
        };

        WWWEscaping_Statics* Statics() { return static_cast<WWWEscaping_Statics*>(WWWEscaping_Class.staticFields); }

        std::atomic<uint8_t> s_TablesFlag;

        ManagedArray* AsciiBytes(ScriptApiMetadataSlot slot)
        {
            return Encoding_GetBytes(WWW_get_DefaultEncoding(nullptr, nullptr), MetadataSlotValue<ManagedString>(slot), nullptr);
        }

        void WWWEscaping_cctor(void*, const MethodRecord*)
        {
            MethodMetadataGuard(s_TablesFlag, kUsage_WWWEscapingTables);
            WWWEscaping_Statics* statics = Statics();
            statics->upperHexDigits = AsciiBytes(kSlot_WWWEscapingUpperDigits);
            statics->lowerHexDigits = AsciiBytes(kSlot_WWWEscapingLowerDigits);
            statics->urlEscapeChar = '%';
            statics->urlSpace = '+';
            statics->urlForbidden = AsciiBytes(kSlot_WWWEscapingUrlForbidden);
            statics->qEscapeChar = '=';
            statics->qSpace = '_';
            statics->qForbidden = AsciiBytes(kSlot_WWWEscapingQForbidden);
        }

        ManagedMemoryStream* NewStream(int32_t capacity)
        {
            auto* stream = reinterpret_cast<ManagedMemoryStream*>(NewManagedObject(&MemoryStream_Class));
            MemoryStream_ctor(stream, capacity, nullptr);
            return stream;
        }
    }

    ManagedArray* WWWEscaping_UrlEncode(void*, ManagedArray* input, const MethodRecord*)
    {
        StaticConstructorGuard(&WWWEscaping_Class);
        WWWEscaping_Statics* statics = Statics();
        return WWWEscaping_EscapeBytes(nullptr, input, statics->urlEscapeChar, statics->urlSpace, statics->urlForbidden, 0, nullptr);
    }

    ManagedString* WWWEscaping_QEncode(void*, ManagedString* input, ManagedEncoding* encoding, const MethodRecord*)
    {
        StaticConstructorGuard(&WWWEscaping_Class);
        NullCheck(encoding);
        WWWEscaping_Statics* statics = Statics();
        ManagedArray* bytes = Encoding_GetBytes(encoding, input, nullptr);
        ManagedArray* escaped = WWWEscaping_EscapeBytes(nullptr, bytes, statics->qEscapeChar, statics->qSpace, statics->qForbidden, 1, nullptr);
        return Encoding_GetString(WWW_get_DefaultEncoding(nullptr, nullptr), escaped, 0, escaped->GetLength(), nullptr);
    }

    ManagedBool WWWEscaping_IsSevenBitClean_Text(void*, ManagedString* input, ManagedEncoding* encoding, const MethodRecord*)
    {
        NullCheck(encoding);
        return WWWEscaping_IsSevenBitClean(nullptr, Encoding_GetBytes(encoding, input, nullptr), nullptr);
    }

    ManagedBool WWWEscaping_IsSevenBitClean(void*, ManagedArray* input, const MethodRecord*)
    {
        NullCheck(input);
        for (int32_t i = 0; i < input->GetLength(); ++i)
            if (input->At<uint8_t>(i) < 32 || input->At<uint8_t>(i) > 126)
                return 0;
        return 1;
    }

    ManagedArray* WWWEscaping_EscapeBytes(void*, ManagedArray* input, uint8_t escapeChar, uint8_t space, ManagedArray* forbidden,
                                          ManagedBool uppercase, const MethodRecord*)
    {
        StaticConstructorGuard(&WWWEscaping_Class);
        NullCheck(input);
        const int64_t capacity = int64_t(input->GetLength()) * 2;
        ManagedMemoryStream* output = NewStream(capacity > 0x7FFFFFC7 ? 0x7FFFFFC7 : static_cast<int32_t>(capacity));
        ManagedArray* digits = uppercase != 0 ? Statics()->upperHexDigits : Statics()->lowerHexDigits;
        for (int32_t i = 0; i < input->GetLength(); ++i)
        {
            const uint8_t x = input->At<uint8_t>(i);
            if (x == 32)
                MemoryStream_WriteByte(output, space, nullptr);
            else if (x < 32 || x > 126 || WWWEscaping_ContainsByte(nullptr, forbidden, x, nullptr) != 0)
            {
                MemoryStream_WriteByte(output, escapeChar, nullptr);
                ManagedArray* hex = WWWEscaping_ByteToHex(nullptr, x, digits, nullptr);
                MemoryStream_Write(output, hex, 0, hex->GetLength(), nullptr);
            }
            else
                MemoryStream_WriteByte(output, x, nullptr);
        }
        return MemoryStream_ToArray(output, nullptr);
    }

    ManagedArray* WWWEscaping_ByteToHex(void*, uint8_t value, ManagedArray* digits, const MethodRecord*)
    {
        ManagedArray* hex = NewManagedArray(ArrayClassOf(&Byte_Class), 2);
        hex->At<uint8_t>(0) = ArrayElement<uint8_t>(digits, value >> 4);
        hex->At<uint8_t>(1) = ArrayElement<uint8_t>(digits, value & 15);
        return hex;
    }

    ManagedBool WWWEscaping_ContainsByte(void*, ManagedArray* array, uint8_t value, const MethodRecord*)
    {
        NullCheck(array);
        for (int32_t i = 0; i < array->GetLength(); ++i)
            if (array->At<uint8_t>(i) == value)
                return 1;
        return 0;
    }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;
        MethodRecord s_Methods[] = {
            MakeMethod<&WWWEscaping_UrlEncode>("UrlEncode", kStatic),
            MakeMethod<&WWWEscaping_QEncode>("QEncode", kStatic, &String_Class),
            MakeMethod<&WWWEscaping_IsSevenBitClean_Text>("IsSevenBitClean", kStatic, &Boolean_Class),
            MakeMethod<&WWWEscaping_IsSevenBitClean>("IsSevenBitClean", kStatic, &Boolean_Class),
            MakeMethod<&WWWEscaping_EscapeBytes>("EscapeBytes", kStatic),
            MakeMethod<&WWWEscaping_ByteToHex>("ByteToHex", kStatic),
            MakeMethod<&WWWEscaping_ContainsByte>("ContainsByte", kStatic, &Boolean_Class),
        };
        MethodRecord s_Cctor = MakeMethod<&WWWEscaping_cctor>(".cctor", kStatic);
    }

    void DefineWWWEscapingClass(ManagedImage* image)
    {
        using S = WWWEscaping_Statics;
        ManagedClassBuilder builder(image, WWWEscaping_Class, "VexelEngine", "WWWEscaping", &::Object_Class, sizeof(ManagedObjectHeader));
        builder.Sealed()
            .Abstract()
            .StaticField("upperHexDigits", offsetof(S, upperHexDigits), kTypeSzArray, nullptr, kFieldAttrPrivate)
            .StaticField("lowerHexDigits", offsetof(S, lowerHexDigits), kTypeSzArray, nullptr, kFieldAttrPrivate)
            .StaticField("urlForbidden", offsetof(S, urlForbidden), kTypeSzArray, nullptr, kFieldAttrPrivate)
            .StaticField("qForbidden", offsetof(S, qForbidden), kTypeSzArray, nullptr, kFieldAttrPrivate)
            .StaticField("urlEscapeChar", offsetof(S, urlEscapeChar), kTypeU1, &Byte_Class, kFieldAttrPrivate)
            .StaticField("urlSpace", offsetof(S, urlSpace), kTypeU1, &Byte_Class, kFieldAttrPrivate)
            .StaticField("qEscapeChar", offsetof(S, qEscapeChar), kTypeU1, &Byte_Class, kFieldAttrPrivate)
            .StaticField("qSpace", offsetof(S, qSpace), kTypeU1, &Byte_Class, kFieldAttrPrivate)
            .StaticSize(sizeof(S))
            .StaticConstructor(s_Cctor);
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
    }
}
