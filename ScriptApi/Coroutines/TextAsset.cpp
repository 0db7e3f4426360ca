#include "ScriptApi/Coroutines/TextAsset.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Coroutines/CoroutineClassDefinitions.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord TextAsset_Class;

    namespace
    {
    }

    void TextAsset_ctor(Object_Instance* self, const MethodRecord*)
    {
        Object_ctor(self, nullptr);
    }

    ManagedString* TextAsset_get_text(Object_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(TextAsset_get_text)(self);
    }

    ManagedArray* TextAsset_get_bytes(Object_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(TextAsset_get_bytes)(self);
    }

    namespace
    {
        MethodRecord s_TextAsset_ctor = MakeMethod<&TextAsset_ctor>(".ctor");
        MethodRecord s_TextAsset_get_text = MakeMethod<&TextAsset_get_text>("get_text", 0, &String_Class);
        MethodRecord s_TextAsset_get_bytes = MakeMethod<&TextAsset_get_bytes>("get_bytes");
    }

    void DefineTextAssetClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, TextAsset_Class, "VexelEngine", "TextAsset", &Object_Class, sizeof(Object_Instance))
            .Method(s_TextAsset_ctor)
            .Method(s_TextAsset_get_text)
            .Method(s_TextAsset_get_bytes);
    }
}
