#include "ScriptApi/Web/WWWForm.h"
#include "Platform/ManagedRuntime/ClassLibrary/Streams.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"
#include "ScriptApi/Web/WWW.h"
#include "ScriptApi/Web/WWWEscaping.h"

namespace VexelEngine
{
    ManagedClassRecord WWWForm_Class;

    namespace
    {
        typedef ManagedObjectHeader* Ref;

        std::atomic<uint8_t> s_TextsFlag;

        ManagedString* Literal(ScriptApiMetadataSlot slot)
        {
            MethodMetadataGuard(s_TextsFlag, kUsage_WWWFormTexts);
            return MetadataSlotValue<ManagedString>(slot);
        }

        ManagedList* NewList(ManagedClassRecord* element)
        {
            return reinterpret_cast<ManagedList*>(NewManagedObject(MakeGenericClass(&List_Class, &element, 1)));
        }

        ManagedString* StringAt(ManagedList* list, int32_t index) { return static_cast<ManagedString*>(List_get_Item<Ref>(list, index)); }

        void WriteBytes(ManagedMemoryStream* stream, ManagedArray* bytes)
        {
            NullCheck(bytes);
            MemoryStream_Write(stream, bytes, 0, bytes->GetLength(), nullptr);
        }

        ManagedMemoryStream* NewBodyStream()
        {
            auto* stream = reinterpret_cast<ManagedMemoryStream*>(NewManagedObject(&MemoryStream_Class));
            MemoryStream_ctor(stream, 1024, nullptr);
            return stream;
        }

        // The URL-encoded body: name=value pairs joined by ampersands.
        ManagedArray* UrlEncodedBody(WWWForm_Instance* self)
        {
            ManagedEncoding* ascii = WWW_get_DefaultEncoding(nullptr, nullptr);
            ManagedEncoding* utf8 = Encoding_get_UTF8(nullptr, nullptr);
            ManagedArray* ampersand = Encoding_GetBytes(ascii, Literal(kSlot_WWWFormAmpersand), nullptr);
            ManagedArray* equals = Encoding_GetBytes(ascii, Literal(kSlot_WWWEquals), nullptr);
            ManagedMemoryStream* body = NewBodyStream();
            const int32_t count = List_get_Count(self->fieldNames);
            for (int32_t i = 0; i < count; ++i)
            {
                ManagedArray* name = WWWEscaping_UrlEncode(nullptr, Encoding_GetBytes(utf8, StringAt(self->fieldNames, i), nullptr), nullptr);
                ManagedArray* value =
                    WWWEscaping_UrlEncode(nullptr, static_cast<ManagedArray*>(List_get_Item<Ref>(self->values, i)), nullptr);
                if (i > 0)
                    WriteBytes(body, ampersand);
                WriteBytes(body, name);
                WriteBytes(body, equals);
                WriteBytes(body, value);
            }
            return MemoryStream_ToArray(body, nullptr);
        }

        // The fixed texts of a multipart body, as ASCII bytes once per body.
        struct MultipartTexts
        {
            ManagedArray* lineEnd;
            ManagedArray* dashes;
            ManagedArray* partTypePrefix;
            ManagedArray* dispositionPrefix;
            ManagedArray* fileNamePrefix;
            ManagedArray* quote;
        };

        // A part name or file name: UTF-8, or an RFC 2047 encoded word when it is not plain
        // 7-bit text or could be read as an encoded word itself.
        void WriteName(ManagedMemoryStream* body, ManagedString* name)
        {
            ManagedEncoding* utf8 = Encoding_get_UTF8(nullptr, nullptr);
            ManagedString* written = name;
            if (WWWEscaping_IsSevenBitClean_Text(nullptr, name, utf8, nullptr) == 0 ||
                String_IndexOf_String(name, Literal(kSlot_WWWFormWordOpener), nullptr) != -1)
            {
                ManagedString* word = String_Concat3(nullptr, Literal(kSlot_WWWFormWordOpener), Encoding_get_HeaderName(utf8, nullptr),
                                                     Literal(kSlot_WWWFormWordMiddle), nullptr);
                word = String_Concat3(nullptr, word, WWWEscaping_QEncode(nullptr, name, utf8, nullptr), Literal(kSlot_WWWFormWordCloser), nullptr);
                written = word;
            }
            WriteBytes(body, Encoding_GetBytes(utf8, written, nullptr));
        }

        ManagedArray* MultipartBody(WWWForm_Instance* self)
        {
            ManagedEncoding* ascii = WWW_get_DefaultEncoding(nullptr, nullptr);
            ManagedEncoding* utf8 = Encoding_get_UTF8(nullptr, nullptr);
            MultipartTexts texts;
            texts.lineEnd = Encoding_GetBytes(ascii, Literal(kSlot_WWWFormLineEnd), nullptr);
            texts.dashes = Encoding_GetBytes(ascii, Literal(kSlot_WWWFormDashes), nullptr);
            texts.partTypePrefix = Encoding_GetBytes(ascii, Literal(kSlot_WWWFormPartTypePrefix), nullptr);
            texts.dispositionPrefix = Encoding_GetBytes(ascii, Literal(kSlot_WWWFormDispositionPrefix), nullptr);
            texts.fileNamePrefix = Encoding_GetBytes(ascii, Literal(kSlot_WWWFormFileNamePrefix), nullptr);
            texts.quote = Encoding_GetBytes(ascii, Literal(kSlot_WWWFormQuote), nullptr);
            ManagedMemoryStream* body = NewBodyStream();
            const int32_t count = List_get_Count(self->fieldNames);
            for (int32_t i = 0; i < count; ++i)
            {
                WriteBytes(body, texts.lineEnd);
                WriteBytes(body, texts.dashes);
                WriteBytes(body, self->boundary);
                WriteBytes(body, texts.lineEnd);
                WriteBytes(body, texts.partTypePrefix);
                WriteBytes(body, Encoding_GetBytes(utf8, StringAt(self->contentTypes, i), nullptr));
                WriteBytes(body, texts.lineEnd);
                WriteBytes(body, texts.dispositionPrefix);
                WriteName(body, StringAt(self->fieldNames, i));
                WriteBytes(body, texts.quote);
                if (ManagedString* fileName = StringAt(self->fileNames, i))
                {
                    WriteBytes(body, texts.fileNamePrefix);
                    WriteName(body, fileName);
                    WriteBytes(body, texts.quote);
                }
                WriteBytes(body, texts.lineEnd);
                WriteBytes(body, texts.lineEnd);
                WriteBytes(body, static_cast<ManagedArray*>(List_get_Item<Ref>(self->values, i)));
            }
            WriteBytes(body, texts.lineEnd);
            WriteBytes(body, texts.dashes);
            WriteBytes(body, self->boundary);
            WriteBytes(body, texts.dashes);
            WriteBytes(body, texts.lineEnd);
            return MemoryStream_ToArray(body, nullptr);
        }
    }

    void WWWForm_ctor(WWWForm_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->values = NewList(ArrayClassOf(&Byte_Class));
        self->fieldNames = NewList(&String_Class);
        self->fileNames = NewList(&String_Class);
        self->contentTypes = NewList(&String_Class);
        self->boundary = NewManagedArray(ArrayClassOf(&Byte_Class), kWWWFormBoundaryLength);
        StaticConstructorGuard(&Random_Class);
        for (int32_t i = 0; i < kWWWFormBoundaryLength; ++i)
        {
            // 48..109 map one-to-one onto 0-9, A-Z and a-z.
            int32_t c = Random_Range_Int(nullptr, 48, 110, nullptr);
            if (c > 57)
                c += 7;
            if (c > 90)
                c += 6;
            self->boundary->At<uint8_t>(i) = static_cast<uint8_t>(c);
        }
        self->hasFiles = 0;
    }

    void WWWForm_AddField(WWWForm_Instance* self, ManagedString* fieldName, ManagedString* value, const MethodRecord*)
    {
        WWWForm_AddField_Encoding(self, fieldName, value, Encoding_get_UTF8(nullptr, nullptr), nullptr);
    }

    void WWWForm_AddField_Encoding(WWWForm_Instance* self, ManagedString* fieldName, ManagedString* value, ManagedEncoding* encoding,
                                   const MethodRecord*)
    {
        NullCheck(self);
        List_Add<Ref>(self->fieldNames, fieldName);
        List_Add<Ref>(self->fileNames, nullptr);
        NullCheck(encoding);
        List_Add<Ref>(self->values, Encoding_GetBytes(encoding, value, nullptr));
        ManagedString* type = String_Concat3(nullptr, Literal(kSlot_WWWFormTextTypePrefix), Encoding_get_WebName(encoding, nullptr),
                                             Literal(kSlot_WWWFormQuote), nullptr);
        List_Add<Ref>(self->contentTypes, type);
    }

    ManagedDictionary* WWWForm_get_headers(WWWForm_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        ManagedClassRecord* const arguments[] = {&String_Class, &String_Class};
        auto* headers = reinterpret_cast<ManagedDictionary*>(NewManagedObject(MakeGenericClass(&Dictionary_Class, arguments, 2)));
        ManagedString* value;
        if (self->hasFiles != 0)
        {
            ManagedArray* boundary = self->boundary;
            NullCheck(boundary);
            ManagedString* text = Encoding_GetString(Encoding_get_UTF8(nullptr, nullptr), boundary, 0, boundary->GetLength(), nullptr);
            value = String_Concat3(nullptr, Literal(kSlot_WWWFormMultipartTypePrefix), text, Literal(kSlot_WWWFormQuote), nullptr);
        }
        else
            value = Literal(kSlot_WWWFormUrlEncodedType);
        Dictionary_Add<Ref, Ref>(headers, Literal(kSlot_WWWFormContentTypeHeader), value);
        return headers;
    }

    ManagedArray* WWWForm_get_data(WWWForm_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->hasFiles != 0 ? MultipartBody(self) : UrlEncodedBody(self);
    }

    namespace
    {
        MethodRecord s_Methods[] = {
            MakeMethod<&WWWForm_ctor>(".ctor"),
            MakeMethod<&WWWForm_AddField>("AddField"),
            MakeMethod<&WWWForm_AddField_Encoding>("AddField"),
            MakeMethod<&WWWForm_get_headers>("get_headers"),
            MakeMethod<&WWWForm_get_data>("get_data"),
        };
    }

    void DefineWWWFormClass(ManagedImage* image)
    {
        ManagedClassRecord* bytes = ArrayClassOf(&Byte_Class);
        ManagedClassRecord* bytesList = MakeGenericClass(&List_Class, &bytes, 1);
        ManagedClassRecord* string = &String_Class;
        ManagedClassRecord* stringList = MakeGenericClass(&List_Class, &string, 1);
        ManagedClassBuilder builder(image, WWWForm_Class, "VexelEngine", "WWWForm", &::Object_Class, sizeof(WWWForm_Instance));
        builder.Sealed()
            .Field("values", offsetof(WWWForm_Instance, values), kTypeGenericInst, bytesList, kFieldAttrPrivate)
            .Field("fieldNames", offsetof(WWWForm_Instance, fieldNames), kTypeGenericInst, stringList, kFieldAttrPrivate)
            .Field("fileNames", offsetof(WWWForm_Instance, fileNames), kTypeGenericInst, stringList, kFieldAttrPrivate)
            .Field("contentTypes", offsetof(WWWForm_Instance, contentTypes), kTypeGenericInst, stringList, kFieldAttrPrivate)
            .Field("boundary", offsetof(WWWForm_Instance, boundary), kTypeSzArray, bytes, kFieldAttrPrivate)
            .Field("hasFiles", offsetof(WWWForm_Instance, hasFiles), kTypeBoolean, &Boolean_Class, kFieldAttrPrivate);
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
    }
}
