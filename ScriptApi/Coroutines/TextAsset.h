// VexelEngine.TextAsset: an engine asset of text, read as a string or as its bytes.
#pragma once
#include <atomic>
#include "ScriptApi/Objects/Object.h"

namespace VexelEngine
{
    extern ManagedClassRecord TextAsset_Class;

    // byte[]

    void TextAsset_ctor(Object_Instance* self, const MethodRecord* method);
    ManagedString* TextAsset_get_text(Object_Instance* self, const MethodRecord* method);
    ManagedArray* TextAsset_get_bytes(Object_Instance* self, const MethodRecord* method);
}
