#include "tests/Network/CloudWebServices/CloudTestScripts.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

namespace CloudTests
{
    ManagedClassRecord DownloadListener_Class;

    HeardDownload& LastHeardDownload()
    {
        static HeardDownload heard;
        return heard;
    }

    namespace
    {
        std::string Utf8(ManagedString* text)
        {
            if (text == nullptr)
                return "(null)";
            const EngineString utf8 = ScriptingStringToUtf8(text);
            return std::string(utf8.c_str(), utf8.size());
        }

        void DownloadListener_OnFile(ManagedObjectHeader*, ManagedString* fileName, ManagedString* entityTag, ManagedBool modified, int32_t status,
                                     const MethodRecord*)
        {
            HeardDownload& heard = LastHeardDownload();
            heard = {Utf8(fileName), Utf8(entityTag), modified != 0, status, std::this_thread::get_id(), heard.calls + 1};
        }

        ManagedClassRecord* const s_OnFileParameters[] = {&String_Class, &String_Class, &Boolean_Class, &Int32_Class};
        MethodRecord s_OnFile = WithParameterClasses(MakeMethod<&DownloadListener_OnFile>("OnFile"), s_OnFileParameters);

        void DefineCloudTestScripts(ManagedImage* image)
        {
            ManagedClassBuilder(image, DownloadListener_Class, "CloudTests", "DownloadListener", &Object_Class, sizeof(ManagedObjectHeader)).Method(s_OnFile);
        }
        ManagedImage s_Image = {"CloudTests.dll", &DefineCloudTestScripts, nullptr, nullptr};
    }

    ManagedImage* CloudTestScriptImage() { return &s_Image; }
}
