#include "tests/Mono/ScriptBackedTestClasses.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "tests/Mono/TestEngineClasses.h"

ManagedClassRecord GameSettings_Class;

namespace
{
    using namespace ScriptMessageName;
    MethodRecord s_Awake = MakeMethod<&RecordScriptMessage<kAwake>>("Awake");
    MethodRecord s_OnEnable = MakeMethod<&RecordScriptMessage<kOnEnable>>("OnEnable");
    MethodRecord s_OnDisable = MakeMethod<&RecordScriptMessage<kOnDisable>>("OnDisable");
}

void DefineScriptBackedTestClasses(ManagedImage* image)
{
    ManagedClassRecord* scriptableObject = ClassFromName(image, "VexelEngine", "ScriptableObject");
    ManagedClassBuilder(image, GameSettings_Class, "ScriptTests", "GameSettings", scriptableObject, sizeof(ScriptingObjectWrapper))
        .Method(s_Awake)
        .Method(s_OnEnable)
        .Method(s_OnDisable);
}
