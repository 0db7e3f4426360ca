#include "tests/Player/Host/PlayerTestImage.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "tests/Mono/TestEngineClasses.h"
#include "tests/Player/Host/LifetimeScripts.h"
#include "tests/Player/Host/MessageScripts.h"
#include "tests/Player/Host/PhysicsScripts.h"
#include "tests/Player/Host/ScriptFieldScripts.h"

namespace
{
    ManagedClassRecord s_CraftPilot_Class;

    void OnPluginMessage(ManagedObjectHeader* self, ManagedString* text, const MethodRecord*)
    {
        RecordScriptEvent(self, "OnPluginMessage " + std::string(ScriptingStringToUtf8(text).c_str()));
    }

    MethodRecord s_OnPluginMessage = MakeMethod<&OnPluginMessage>("OnPluginMessage");
    ManagedClassRecord* const s_StringParameter[] = {&String_Class};

    void DefineClasses(ManagedImage* image)
    {
        DefineTestEngineClasses(image);
        s_OnPluginMessage.parameterClasses = s_StringParameter;
        ManagedClassBuilder pilot(image, s_CraftPilot_Class, "PlayerTests", "CraftPilot", &EngineMonoBehaviour_Class, sizeof(ScriptingObjectWrapper));
        AddLifecycleRecorders(pilot).Method(s_OnPluginMessage);
        DefineLifetimeScripts(image);
        DefineMessageScripts(image);
        DefineScriptFieldScripts(image);
        DefinePhysicsScripts(image);
    }

    ManagedImage s_Image = {"VexelEngine.dll", &DefineClasses, nullptr, nullptr};
}

ManagedImage* GetPlayerTestImage() { return &s_Image; }

std::vector<std::string> ScriptCalls() { return ScriptEventTexts(); }
