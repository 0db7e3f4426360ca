// VexelEngine.WWW: the script handle of one HTTP transfer. The engine starts the transfer at
// construction (InitWWW); the script side flattens the request headers, parses the response
// header block into a case-insensitive dictionary and picks the charset the body's text decodes with.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ClassLibrary/TextEncoding.h"
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord WWW_Class;

    struct WWW_Instance : ManagedObjectHeader
    {
        void* m_NativePtr;  // the engine's download, set by InitWWW and cleared by DestroyWWW
    };
    static_assert(offsetof(WWW_Instance, m_NativePtr) == 16);

    struct WWWForm_Instance;

    // The class library's ASCII encoding, the encoding of every fixed text a form body carries.
    ManagedEncoding* WWW_get_DefaultEncoding(void*, const MethodRecord* method);

    // (url): no body, no headers.
    void WWW_ctor(WWW_Instance* self, ManagedString* url, const MethodRecord* method);
    // (url, form): the form's data and headers; a null form raises NullReferenceException.
    void WWW_ctor_Form(WWW_Instance* self, ManagedString* url, WWWForm_Instance* form, const MethodRecord* method);
    // (url, body, headers): both may be null; a header with a null value raises NullReferenceException
    // before any request starts.
    void WWW_ctor_Body(WWW_Instance* self, ManagedString* url, ManagedArray* postData, ManagedDictionary* headers, const MethodRecord* method);

    // Not done: VexelException. Done: a new dictionary on each read.
    ManagedDictionary* WWW_get_responseHeaders(WWW_Instance* self, const MethodRecord* method);
    // Not done: VexelException. Done: the whole body decoded with TextEncoding.
    ManagedString* WWW_get_text(WWW_Instance* self, const MethodRecord* method);
    // Dispose: DestroyWWW with cancel; the finalizer releases without cancelling.
    void WWW_Dispose(WWW_Instance* self, const MethodRecord* method);
    void WWW_Finalize(WWW_Instance* self, const MethodRecord* method);

    // string[] of name, value pairs in the dictionary's order; null for a null dictionary.
    ManagedArray* WWW_FlattenHeaders(void*, ManagedDictionary* headers, const MethodRecord* method);
    // The response-header dictionary of a raw header block (a null text raises ArgumentException).
    ManagedDictionary* WWW_ParseResponseHeaders(void*, ManagedString* text, const MethodRecord* method);
    // The encoding the content-type header's charset names, UTF-8 without one or for an unknown name.
    ManagedEncoding* WWW_get_TextEncoding(WWW_Instance* self, const MethodRecord* method);

    // Internal-call wrappers.
    void WWW_InitWWW(WWW_Instance* self, ManagedString* url, ManagedArray* postData, ManagedArray* headers, const MethodRecord* method);
    void WWW_DestroyWWW(WWW_Instance* self, ManagedBool cancel, const MethodRecord* method);
    ManagedBool WWW_get_isDone(WWW_Instance* self, const MethodRecord* method);
    ManagedString* WWW_get_responseHeadersString(WWW_Instance* self, const MethodRecord* method);
    ManagedArray* WWW_get_bytes(WWW_Instance* self, const MethodRecord* method);
    ManagedString* WWW_get_error(WWW_Instance* self, const MethodRecord* method);
    ManagedObjectHeader* WWW_GetTexture(WWW_Instance* self, ManagedBool markNonReadable, const MethodRecord* method);
    ManagedObjectHeader* WWW_get_texture(WWW_Instance* self, const MethodRecord* method);

    void DefineWWWClass(ManagedImage* image);
}
