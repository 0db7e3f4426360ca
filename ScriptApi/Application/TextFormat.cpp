#include "ScriptApi/Application/TextFormat.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"

namespace VexelEngine
{
    ManagedClassRecord TextFormat_Class;

    namespace
    {
        MethodRecord s_Format = MakeMethod<&TextFormat_Format>("Format", kMethodStatic, &::String_Class);
    }

    ManagedString* TextFormat_Format(void*, ManagedString* format, ManagedArray* arguments, const MethodRecord*)
    {
        StaticConstructorGuard(&::String_Class);
        return String_Format(nullptr, format, arguments, nullptr);
    }

    void DefineTextFormatClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, TextFormat_Class, "VexelEngine", "TextFormat", &::Object_Class, sizeof(ManagedObjectHeader))
            .Sealed()
            .Abstract()
            .Method(s_Format);
    }
}
