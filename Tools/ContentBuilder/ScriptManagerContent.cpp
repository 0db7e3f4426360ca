#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"

Object* MakeScript(const char* namespaze, const char* className, const char* assemblyName, int executionOrder)
{
    MonoScript* script = static_cast<MonoScript*>(Object::Produce(MonoScript::kClassID, 0, kMemBaseObject, kRegisterLocking));
    if (script == nullptr)
        return nullptr;
    script->SetDefaultValues();
    script->SetName(className);
    // The class is bound when the player loads the script; the builder runs no scripts.
    script->Init(EngineString(), EngineString(className), EngineString(namespaze), EngineString(assemblyName), false);
    script->SetExecutionOrder(executionOrder);
    return script;
}

Object* MakeHostScript(const char* className, int executionOrder)
{
    return MakeScript("PlayerTests", className, "VexelEngine.dll", executionOrder);
}

bool FillScriptManager(Object& manager, bool withGameScripts)
{
    return FillScriptManagerAssemblies(manager, withGameScripts ? "Assembly-CSharp.dll" : nullptr);
}

bool FillScriptManagerAssemblies(Object& manager, const char* scriptAssembly)
{
    if (scriptAssembly == nullptr)
        return FillScriptManagerAssemblies(manager, std::initializer_list<const char*>{});
    return FillScriptManagerAssemblies(manager, {scriptAssembly});
}

bool FillScriptManagerAssemblies(Object& manager, std::initializer_list<const char*> scriptAssemblies)
{
    MonoManager* mono = dynamic_pptr_cast<MonoManager>(&manager);
    if (mono == nullptr)
        return false;
    MonoManager::AssemblyNames names;
    names.push_back("VexelEngine.dll");
    for (const char* assembly : scriptAssemblies)
        names.push_back(assembly);
    mono->SetAssemblyNames(names);
    return true;
}

Object* AddScriptComponent(GameObject& gameObject, Object& script)
{
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kRegisterLocking));
    if (behaviour == nullptr)
        return nullptr;
    behaviour->SetScript(PPtr<MonoScript>(script.GetInstanceID()));
    gameObject.AppendComponentPair(behaviour);
    return behaviour;
}

InstanceID GetScriptOfComponent(Object& component)
{
    MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(&component);
    return behaviour != nullptr ? behaviour->GetScriptReference().GetInstanceID() : 0;
}
