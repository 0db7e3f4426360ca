#include "tests/Player/Host/PlayerTestImage.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "tests/Scripting/TestEngineClasses.h"

namespace
{
    ManagedClassRecord s_CraftPilot_Class;

    template<const char* Name>
    void Record(ManagedObjectHeader*, const MethodRecord*) { CraftPilotCalls().push_back(Name); }
    constexpr char kAwake[] = "Awake";
    constexpr char kOnEnable[] = "OnEnable";
    constexpr char kStart[] = "Start";
    constexpr char kFixedUpdate[] = "FixedUpdate";
    constexpr char kUpdate[] = "Update";
    constexpr char kLateUpdate[] = "LateUpdate";
    constexpr char kOnDisable[] = "OnDisable";
    constexpr char kOnDestroy[] = "OnDestroy";

    void OnPluginMessage(ManagedObjectHeader*, ManagedString* text, const MethodRecord*)
    {
        CraftPilotCalls().push_back("OnPluginMessage " + std::string(ScriptingStringToUtf8(text).c_str()));
    }

    MethodRecord s_Awake = MakeMethod<&Record<kAwake>>("Awake");
    MethodRecord s_OnEnable = MakeMethod<&Record<kOnEnable>>("OnEnable");
    MethodRecord s_Start = MakeMethod<&Record<kStart>>("Start");
    MethodRecord s_FixedUpdate = MakeMethod<&Record<kFixedUpdate>>("FixedUpdate");
    MethodRecord s_Update = MakeMethod<&Record<kUpdate>>("Update");
    MethodRecord s_LateUpdate = MakeMethod<&Record<kLateUpdate>>("LateUpdate");
    MethodRecord s_OnDisable = MakeMethod<&Record<kOnDisable>>("OnDisable");
    MethodRecord s_OnDestroy = MakeMethod<&Record<kOnDestroy>>("OnDestroy");
    MethodRecord s_OnPluginMessage = MakeMethod<&OnPluginMessage>("OnPluginMessage");
    ManagedClassRecord* const s_StringParameter[] = {&String_Class};

    void DefineClasses(ManagedImage* image)
    {
        DefineTestEngineClasses(image);
        s_OnPluginMessage.parameterClasses = s_StringParameter;
        ManagedClassBuilder(image, s_CraftPilot_Class, "PlayerTests", "CraftPilot", &EngineMonoBehaviour_Class, sizeof(ScriptingObjectWrapper))
            .Method(s_Awake)
            .Method(s_OnEnable)
            .Method(s_Start)
            .Method(s_FixedUpdate)
            .Method(s_Update)
            .Method(s_LateUpdate)
            .Method(s_OnDisable)
            .Method(s_OnDestroy)
            .Method(s_OnPluginMessage);
    }

    ManagedImage s_Image = {"VexelEngine.dll", &DefineClasses, nullptr, nullptr};
}

ManagedImage* GetPlayerTestImage() { return &s_Image; }

std::vector<std::string>& CraftPilotCalls()
{
    static std::vector<std::string> calls;
    return calls;
}
