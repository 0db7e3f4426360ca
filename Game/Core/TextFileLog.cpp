#include "Game/Core/TextFileLog.h"
#include "Platform/ManagedRuntime/ClassLibrary/FileSystem.h"
#include "Platform/ManagedRuntime/ClassLibrary/ProcessEnvironment.h"
#include "Platform/ManagedRuntime/ClassLibrary/Streams.h"
#include "ScriptApi/Application/Application.h"

using namespace VexelEngine;

ManagedClassRecord TextFileLog_Class;

namespace
{
    ManagedString* FormatTwo(const char* format, ManagedObjectHeader* first, ManagedObjectHeader* second)
    {
        ManagedArray* arguments = NewManagedArray(ArrayClassOf(&::Object_Class), 2);
        ArrayStoreReference(arguments, 0, first);
        ArrayStoreReference(arguments, 1, second);
        return String_Format(nullptr, Game::Text(format), arguments, nullptr);
    }

    ManagedClassRecord* const s_Text[] = {&::String_Class};
    ManagedClassRecord* const s_Values[] = {&::Object_Class, &::Object_Class};
    MethodRecord s_Methods[] = {
        MakeMethod<&TextFileLog_ctor>(".ctor"),
        WithParameterClasses(MakeMethod<&TextFileLog_WriteLine>("WriteLine"), s_Text),
        WithParameterClasses(MakeMethod<&TextFileLog_WriteInfo>("WriteInfo"), s_Text),
        WithParameterClasses(MakeMethod<&TextFileLog_WriteError>("WriteError"), s_Text),
        WithParameterClasses(MakeMethod<&TextFileLog_WriteValue>("WriteValue"), s_Values),
    };
}

void TextFileLog_ctor(TextFileLog_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    const bool editor = Application_get_isEditor(nullptr, nullptr) != 0;
    ManagedString* folder = editor ? Application_get_dataPath(nullptr, nullptr) : Environment_GetFolderPath(nullptr, SpecialFolder_Personal, nullptr);
    ManagedString* subFolder = Game::Text(kTextLogFolderName);
    if (String_EndsWith(folder, subFolder, nullptr) == 0)
        folder = Path_Combine(nullptr, folder, subFolder, nullptr);
    if (editor && Directory_Exists(nullptr, folder, nullptr) == 0)
        Directory_CreateDirectory(nullptr, folder, nullptr);
    self->filePath = Path_Combine(nullptr, folder, Game::Text(kTextLogFileName), nullptr);
}

void TextFileLog_WriteLine(TextFileLog_Instance* self, ManagedString* text, const MethodRecord*)
{
    NullCheck(self);
    ManagedDateTime now = DateTime_get_Now(nullptr, nullptr);
    ManagedString* line = FormatTwo(kTextLogLineFormat, DateTime_ToString(&now, nullptr), text);
    auto* writer = static_cast<ManagedStreamWriter*>(File_AppendText(nullptr, self->filePath, nullptr));
    try
    {
        StreamWriter_WriteLine(writer, line, nullptr);
    }
    catch (...)
    {
        StreamWriter_Close(writer, nullptr);
        throw;
    }
    StreamWriter_Close(writer, nullptr);
}

void TextFileLog_WriteInfo(TextFileLog_Instance* self, ManagedString* text, const MethodRecord*)
{
    TextFileLog_WriteLine(self, String_Concat(nullptr, Game::Text(kTextLogInfoPrefix), text, nullptr), nullptr);
}

void TextFileLog_WriteError(TextFileLog_Instance* self, ManagedString* text, const MethodRecord*)
{
    TextFileLog_WriteLine(self, String_Concat(nullptr, Game::Text(kTextLogErrorPrefix), text, nullptr), nullptr);
}

void TextFileLog_WriteValue(TextFileLog_Instance* self, ManagedObjectHeader* name, ManagedObjectHeader* value, const MethodRecord*)
{
    TextFileLog_WriteLine(self, FormatTwo(kTextLogValueFormat, name, value), nullptr);
}

void DefineTextFileLogClass(ManagedImage* image)
{
    ManagedClassBuilder builder(image, TextFileLog_Class, "", "TextFileLog", &::Object_Class, sizeof(TextFileLog_Instance));
    builder.Field("filePath", offsetof(TextFileLog_Instance, filePath), kTypeString, &::String_Class, kFieldAttrPrivate);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
