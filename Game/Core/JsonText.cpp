#include "Game/Core/JsonText.h"
#include "Game/Core/JsonReader.h"
#include "Game/Core/JsonWriter.h"

ManagedClassRecord JsonText_Class;

namespace
{
    ManagedClassRecord* const s_String[] = {&::String_Class};
    ManagedClassRecord* const s_Object[] = {&::Object_Class};
    MethodRecord s_Parse = WithParameterClasses(MakeMethod<&JsonText_Parse>("Parse", kMethodStatic, &::Object_Class), s_String);
    MethodRecord s_Write = WithParameterClasses(MakeMethod<&JsonText_Write>("Write", kMethodStatic, &::String_Class), s_Object);
}

ManagedObjectHeader* JsonText_Parse(void*, ManagedString* text, const MethodRecord*)
{
    return text != nullptr ? JsonReader_Parse(nullptr, text, nullptr) : nullptr;
}

ManagedString* JsonText_Write(void*, ManagedObjectHeader* value, const MethodRecord*) { return JsonWriter_Write(nullptr, value, nullptr); }

void DefineJsonTextClass(ManagedImage* image)
{
    ManagedClassBuilder(image, JsonText_Class, "", "JsonText", &::Object_Class, sizeof(ManagedObjectHeader))
        .Abstract()
        .Sealed()
        .Method(s_Parse)
        .Method(s_Write);
}
