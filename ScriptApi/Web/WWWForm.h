// VexelEngine.WWWForm: named fields for an HTTP POST, turned into a request body (URL-encoded, or
// multipart once hasFiles is set) and the content-type header that goes with it.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ClassLibrary/TextEncoding.h"
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord WWWForm_Class;

    enum { kWWWFormBoundaryLength = 40 };

    // The four lists always have the same length; entry i of each describes part i.
    struct WWWForm_Instance : ManagedObjectHeader
    {
        ManagedList* values;        // List<byte[]>
        ManagedList* fieldNames;    // List<string>
        ManagedList* fileNames;     // List<string>, null for a plain field
        ManagedList* contentTypes;  // List<string>
        ManagedArray* boundary;     // byte[40] of 0-9, A-Z, a-z
        ManagedBool hasFiles;
    };
    static_assert(offsetof(WWWForm_Instance, values) == 16);
    static_assert(offsetof(WWWForm_Instance, hasFiles) == 56);

    void WWWForm_ctor(WWWForm_Instance* self, const MethodRecord* method);
    // AddField(name, value): with the class library's UTF-8 encoding.
    void WWWForm_AddField(WWWForm_Instance* self, ManagedString* fieldName, ManagedString* value, const MethodRecord* method);
    // A null value fails in the encoding after the name and the null file name were appended.
    void WWWForm_AddField_Encoding(WWWForm_Instance* self, ManagedString* fieldName, ManagedString* value, ManagedEncoding* encoding,
                                   const MethodRecord* method);
    // A new Dictionary<string, string> with the content-type header.
    ManagedDictionary* WWWForm_get_headers(WWWForm_Instance* self, const MethodRecord* method);
    // A new byte array: the URL-encoded or the multipart body.
    ManagedArray* WWWForm_get_data(WWWForm_Instance* self, const MethodRecord* method);

    void DefineWWWFormClass(ManagedImage* image);
}
