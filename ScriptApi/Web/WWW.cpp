#include "ScriptApi/Web/WWW.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringComparer.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Platform/ManagedRuntime/ClassLibrary/Streams.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Logging/VexelException.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"
#include "ScriptApi/Web/WWWForm.h"

namespace VexelEngine
{
    ManagedClassRecord WWW_Class;

    namespace
    {
        std::atomic<uint8_t> s_ResponseFlag;

        ManagedString* Literal(ScriptApiMetadataSlot slot)
        {
            MethodMetadataGuard(s_ResponseFlag, kUsage_WWWResponse);
            return MetadataSlotValue<ManagedString>(slot);
        }

        [[noreturn]] void RaiseNotDone(ScriptApiMetadataSlot message)
        {
            auto* exception = reinterpret_cast<ManagedException*>(NewManagedObject(&VexelException_Class));
            VexelException_ctor_String(exception, Literal(message), nullptr);
            RaiseManagedException(exception);
        }

        ManagedDictionary* NewStringDictionary(ManagedObjectHeader* comparer)
        {
            ManagedClassRecord* const arguments[] = {&String_Class, &String_Class};
            auto* dictionary = reinterpret_cast<ManagedDictionary*>(NewManagedObject(MakeGenericClass(&Dictionary_Class, arguments, 2)));
            dictionary->_comparer = comparer;
            return dictionary;
        }

        void ReleaseForFinalizer(ManagedObjectHeader* self) { WWW_DestroyWWW(static_cast<WWW_Instance*>(self), 0, nullptr); }
    }

    ManagedEncoding* WWW_get_DefaultEncoding(void*, const MethodRecord*) { return Encoding_get_ASCII(nullptr, nullptr); }

    void WWW_ctor(WWW_Instance* self, ManagedString* url, const MethodRecord*)
    {
        // The base constructor is System.Object's, which does nothing.
        WWW_InitWWW(self, url, nullptr, nullptr, nullptr);
    }

    void WWW_ctor_Form(WWW_Instance* self, ManagedString* url, WWWForm_Instance* form, const MethodRecord*)
    {
        NullCheck(form);
        ManagedArray* data = WWWForm_get_data(form, nullptr);
        ManagedArray* headers = WWW_FlattenHeaders(nullptr, WWWForm_get_headers(form, nullptr), nullptr);
        WWW_InitWWW(self, url, data, headers, nullptr);
    }

    void WWW_ctor_Body(WWW_Instance* self, ManagedString* url, ManagedArray* postData, ManagedDictionary* headers, const MethodRecord*)
    {
        WWW_InitWWW(self, url, postData, WWW_FlattenHeaders(nullptr, headers, nullptr), nullptr);
    }

    ManagedArray* WWW_FlattenHeaders(void*, ManagedDictionary* headers, const MethodRecord*)
    {
        if (headers == nullptr)
            return nullptr;
        ManagedArray* flat = NewManagedArray(ArrayClassOf(&String_Class), Dictionary_get_Count(headers) * 2);
        // foreach over the dictionary; its enumerator is a value type whose Dispose does nothing.
        ManagedDictionaryEnumerator entries = Dictionary_GetEnumerator(headers);
        ManagedObjectHeader* key = nullptr;
        ManagedObjectHeader* value = nullptr;
        for (int32_t k = 0; DictionaryEnumerator_MoveNext(entries, &key, &value); ++k)
        {
            ArrayStoreReference(flat, 2 * k, VirtualCall<ManagedString*>(kSlotToString, key));
            ArrayStoreReference(flat, 2 * k + 1, VirtualCall<ManagedString*>(kSlotToString, value));
        }
        return flat;
    }

    ManagedDictionary* WWW_ParseResponseHeaders(void*, ManagedString* text, const MethodRecord*)
    {
        if (text == nullptr)
        {
            auto* exception = reinterpret_cast<ManagedException*>(NewManagedObject(&ArgumentException_Class));
            Exception_ctor_String(exception, Literal(kSlot_WWWHeaderTextNull), nullptr);
            RaiseManagedException(exception);
        }
        ManagedDictionary* headers = NewStringDictionary(StringComparer_get_OrdinalIgnoreCase(nullptr, nullptr));
        auto* reader = reinterpret_cast<ManagedStringReader*>(NewManagedObject(&StringReader_Class));
        StringReader_ctor(reader, text, nullptr);
        ManagedString* separator = Literal(kSlot_WWWHeaderSeparator);
        bool first = true;
        for (ManagedString* line = StringReader_ReadLine(reader, nullptr); line != nullptr; line = StringReader_ReadLine(reader, nullptr))
        {
            if (first)
            {
                first = false;
                if (String_StartsWith(line, Literal(kSlot_WWWStatusLinePrefix), nullptr) != 0)
                {
                    Dictionary_set_Item<ManagedObjectHeader*, ManagedObjectHeader*>(headers, Literal(kSlot_WWWStatusKey), line);
                    continue;
                }
            }
            const int32_t at = String_IndexOf_String(line, separator, nullptr);
            if (at == -1)
                continue;
            ManagedString* key = String_ToUpper(String_Substring(line, 0, at, nullptr), nullptr);
            ManagedString* value = String_Substring_Start(line, at + 2, nullptr);
            Dictionary_set_Item<ManagedObjectHeader*, ManagedObjectHeader*>(headers, key, value);
        }
        return headers;
    }

    ManagedDictionary* WWW_get_responseHeaders(WWW_Instance* self, const MethodRecord*)
    {
        if (WWW_get_isDone(self, nullptr) == 0)
            RaiseNotDone(kSlot_WWWHeadersNotDone);
        return WWW_ParseResponseHeaders(nullptr, WWW_get_responseHeadersString(self, nullptr), nullptr);
    }

    ManagedEncoding* WWW_get_TextEncoding(WWW_Instance* self, const MethodRecord*)
    {
        ManagedDictionary* headers = WWW_get_responseHeaders(self, nullptr);
        ManagedObjectHeader* contentType = nullptr;
        if (Dictionary_TryGetValue<ManagedObjectHeader*, ManagedObjectHeader*>(headers, Literal(kSlot_WWWContentTypeKey), &contentType) == 0)
            return Encoding_get_UTF8(nullptr, nullptr);
        auto* value = static_cast<ManagedString*>(contentType);
        const int32_t charset = String_IndexOf_StringComparison(value, Literal(kSlot_WWWCharsetParameter), 5, nullptr);
        if (charset == -1)
            return Encoding_get_UTF8(nullptr, nullptr);
        const int32_t equals = String_IndexOf_StringInt(value, Literal(kSlot_WWWEquals), charset, nullptr);
        if (equals == -1)
            return Encoding_get_UTF8(nullptr, nullptr);
        ManagedString* quotes = Literal(kSlot_WWWTrimQuotes);
        ManagedArray* quoteChars = NewManagedArray(ArrayClassOf(&Char_Class), quotes->length);
        for (int32_t i = 0; i < quotes->length; ++i)
            quoteChars->At<ManagedChar>(i) = quotes->chars[i];
        // The value ends at the next parameter first, so that a quoted value followed by one
        // ("\"ISO-8859-1\"; format=flowed") loses both of its quotes.
        ManagedString* name = String_Substring_Start(value, equals + 1, nullptr);
        const int32_t semicolon = String_IndexOf_String(name, Literal(kSlot_WWWSemicolon), nullptr);
        if (semicolon != -1)
            name = String_Substring(name, 0, semicolon, nullptr);
        name = String_Trim(String_Trim_Chars(String_Trim(name, nullptr), quoteChars, nullptr), nullptr);
        try
        {
            return Encoding_GetEncoding(nullptr, name, nullptr);
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            // Only the class library's "no such encoding" passes into the fallback.
            if (wrapper.exception == nullptr || wrapper.exception->klass != &ArgumentException_Class)
                throw;
        }
        StaticConstructorGuard(&Debug_Class);
        ManagedString* message =
            String_Concat3(nullptr, Literal(kSlot_WWWUnknownCharsetPrefix), name, Literal(kSlot_WWWUnknownCharsetSuffix), nullptr);
        Debug_Log(nullptr, message, nullptr);
        return Encoding_get_UTF8(nullptr, nullptr);
    }

    ManagedString* WWW_get_text(WWW_Instance* self, const MethodRecord*)
    {
        if (WWW_get_isDone(self, nullptr) == 0)
            RaiseNotDone(kSlot_WWWTextNotDone);
        ManagedEncoding* encoding = WWW_get_TextEncoding(self, nullptr);
        ManagedArray* bytes = WWW_get_bytes(self, nullptr);
        NullCheck(bytes);
        return Encoding_GetString(encoding, bytes, 0, bytes->GetLength(), nullptr);
    }

    ManagedObjectHeader* WWW_get_texture(WWW_Instance* self, const MethodRecord*) { return WWW_GetTexture(self, 0, nullptr); }

    void WWW_Dispose(WWW_Instance* self, const MethodRecord*) { WWW_DestroyWWW(self, 1, nullptr); }

    void WWW_Finalize(WWW_Instance* self, const MethodRecord*) { FinalizeAfterRelease(self, &ReleaseForFinalizer); }

    void WWW_InitWWW(WWW_Instance* self, ManagedString* url, ManagedArray* postData, ManagedArray* headers, const MethodRecord*)
    {
        VEXEL_ICALL(WWW_InitWWW)(self, url, postData, headers);
    }

    void WWW_DestroyWWW(WWW_Instance* self, ManagedBool cancel, const MethodRecord*) { VEXEL_ICALL(WWW_DestroyWWW)(self, cancel); }
    ManagedBool WWW_get_isDone(WWW_Instance* self, const MethodRecord*) { return VEXEL_ICALL(WWW_get_isDone)(self); }
    ManagedString* WWW_get_responseHeadersString(WWW_Instance* self, const MethodRecord*) { return VEXEL_ICALL(WWW_get_responseHeadersString)(self); }
    ManagedArray* WWW_get_bytes(WWW_Instance* self, const MethodRecord*) { return VEXEL_ICALL(WWW_get_bytes)(self); }
    ManagedString* WWW_get_error(WWW_Instance* self, const MethodRecord*) { return VEXEL_ICALL(WWW_get_error)(self); }

    ManagedObjectHeader* WWW_GetTexture(WWW_Instance* self, ManagedBool markNonReadable, const MethodRecord*)
    {
        return reinterpret_cast<ManagedObjectHeader*>(VEXEL_ICALL(WWW_GetTexture)(self, markNonReadable));
    }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;

        MethodRecord s_Methods[] = {
            MakeMethod<&WWW_get_DefaultEncoding>("get_DefaultEncoding", kStatic, &Encoding_Class),
            MakeMethod<&WWW_ctor>(".ctor"),
            MakeMethod<&WWW_ctor_Form>(".ctor"),
            MakeMethod<&WWW_ctor_Body>(".ctor"),
            MakeMethod<&WWW_get_responseHeaders>("get_responseHeaders"),
            MakeMethod<&WWW_get_text>("get_text", 0, &String_Class),
            MakeMethod<&WWW_get_texture>("get_texture", 0, &Texture2D_Class),
            MakeMethod<&WWW_FlattenHeaders>("FlattenHeaders", kStatic),
            MakeMethod<&WWW_ParseResponseHeaders>("ParseResponseHeaders", kStatic),
            MakeMethod<&WWW_get_TextEncoding>("get_TextEncoding", 0, &Encoding_Class),
            MakeMethod<&WWW_InitWWW>("InitWWW"),
            MakeMethod<&WWW_DestroyWWW>("DestroyWWW"),
            MakeMethod<&WWW_get_isDone>("get_isDone", 0, &Boolean_Class),
            MakeMethod<&WWW_get_responseHeadersString>("get_responseHeadersString", 0, &String_Class),
            MakeMethod<&WWW_get_bytes>("get_bytes"),
            MakeMethod<&WWW_get_error>("get_error", 0, &String_Class),
            MakeMethod<&WWW_GetTexture>("GetTexture", 0, &Texture2D_Class),
        };
        MethodRecord s_Dispose = MakeMethod<&WWW_Dispose>("Dispose");
        MethodRecord s_Finalize = MakeMethod<&WWW_Finalize>("Finalize");
    }

    void DefineWWWClass(ManagedImage* image)
    {
        ManagedClassBuilder builder(image, WWW_Class, "VexelEngine", "WWW", &::Object_Class, sizeof(WWW_Instance));
        builder.Sealed().Field("m_NativePtr", offsetof(WWW_Instance, m_NativePtr), kTypeI, &::IntPtr_Class, kFieldAttrPrivate);
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
        builder.Virtual(int32_t(kObjectVirtualSlotCount) + kDisposableDispose, s_Dispose)
            .Implements(&IDisposable_Class, kObjectVirtualSlotCount)
            .Virtual(kSlotFinalize, s_Finalize);
    }
}
