#include "ScriptApi/EngineScriptImage.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "ScriptApi/EngineScriptClasses.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

namespace
{
    void DefineEngineClasses(ManagedImage* image)
    {
        DefineLoggingClasses(image);
        DefineObjectClasses(image);
        DefineCoroutineClasses(image);
        DefineGameObjectClasses(image);
        DefineTransformClasses(image);
        DefineApplicationClasses(image);
        DefineSerializationAttributeClasses(image);
        DefineEventClasses(image);
        DefineInputClasses(image);
        DefinePreferencesClasses(image);
        DefineRenderingClasses(image);
        DefineRecordClasses(image);
        DefinePhysicsClasses(image);
        DefineAudioClasses(image);
        DefineDirectorClasses(image);
        DefineTextClasses(image);
        DefineGUIElementClasses(image);
        DefineIMGUIClasses(image);
        DefineIOSClasses(image);
        DefineWebClasses(image);
        DefineSocialClasses(image);
    }

    ManagedImage s_EngineImage = {"VexelEngine.dll", &DefineEngineClasses, nullptr, nullptr};
    bool s_Registered = false;
}

ManagedImage* GetEngineScriptImage() { return &s_EngineImage; }

void RegisterEngineScriptImage()
{
    if (s_Registered)
        return;
    s_Registered = true;
    RegisterManagedImage(&s_EngineImage);
    RegisterScriptApiMetadata();
}
