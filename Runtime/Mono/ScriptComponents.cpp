#include "Runtime/Mono/ScriptComponents.h"
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"

namespace
{
    MonoScript* ScriptOfClass(ScriptingClassPtr klass) { return FindMonoScriptByClass(GetScriptingManager().GetMonoScripts(), klass); }

    // The managed class a component stands for: a script component's instance class, else the
    // wrapper class of its class id.
    ScriptingClassPtr ManagedClassOf(Component& component)
    {
        if (MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(&component))
        {
            ScriptingObject instance = behaviour->GetInstance();
            return instance != nullptr ? ScriptingObjectGetClass(instance) : behaviour->GetScriptClass();
        }
        return GetScriptingManager().ClassIDToScriptingClass(component.GetClassID());
    }

    ScriptingClassPtr ManagedClassOf(const ComponentEntry& entry)
    {
        return entry.scriptClass != nullptr ? entry.scriptClass : GetScriptingManager().ClassIDToScriptingClass(entry.classID);
    }

    // A static helper of the engine's attribute class with the type as its one argument.
    ScriptingObject CallAttributeHelper(ScriptingMethodPtr method, ScriptingClassPtr klass)
    {
        if (method == nullptr)
            return nullptr;
        ScriptingInvocation invocation(method);
        invocation.Arguments().AddObject(ScriptingClassGetSystemType(klass));
        ScriptingExceptionPtr exception = nullptr;
        return invocation.Invoke(&exception);
    }

    const char* StatusText(int status, bool isEditorScript)
    {
        if (status == kScriptTypeClassNotFound)
            return "Can't add script behaviour %s. The scripts file name does not match the name of the class defined in the script!";
        if (isEditorScript)
            return "Can't add script behaviour %s because it is an editor script. To attach a script it needs to be outside the 'Editor' folder.";
        switch (status)
        {
            case kScriptTypeClassIsInterface: return "Can't add script behaviour %s. The script can't be an interface!";
            case kScriptTypeClassIsAbstract: return "Can't add script behaviour %s. The script class can't be abstract!";
            case kScriptTypeNotInitialized:
                return "Script %s has not finished compilation yet. Please wait until compilation of the script has finished and try again.";
            case kScriptTypeClassIsGeneric: return "Can't add script behaviour %s. Generic MonoBehaviours are not supported!";
            default: return "Can't add script behaviour %s. The script needs to derive from MonoBehaviour!";
        }
    }

    bool CheckScriptClass(GameObject& gameObject, ScriptingClassPtr scriptClass, EngineString* error)
    {
        ScriptingClassPtr klass = scriptClass;
        if (MonoScript* script = ScriptOfClass(klass))
        {
            const int status = script->GetScriptType();
            if (status != kScriptTypeMonoBehaviourDerived)
            {
                // Named as its asset is, or by its class when the asset has no name.
                const char* name = script->GetName()[0] != '\0' ? script->GetName() : script->GetScriptClassName();
                if (error != nullptr)
                    error->append(FormatString(StatusText(status, script->IsEditorScript()), name).c_str());
                return false;
            }
        }
        // The single-instance rule: the ancestor marked to occur once per game object.
        ScriptingObject markedType = CallAttributeHelper(GetCommonScriptingClasses().attributeHelperEngine_GetParentTypeDisallowingMultipleInclusion, klass);
        ScriptingClassPtr marked = ScriptingSystemTypeToClass(markedType);
        if (marked == nullptr)
            return true;
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(&gameObject.GetComponentAtIndex(i));
            ScriptingClassPtr existing = behaviour != nullptr ? ManagedClassOf(*behaviour) : nullptr;
            if (existing == nullptr || !ScriptingClassIsSubclassOf(existing, marked))
                continue;
            if (error != nullptr)
            {
                if (existing == marked)
                    error->append(FormatString("Can't add '%s' to %s because a '%s' is already added to the game object!", ScriptingClassGetName(klass),
                                               gameObject.GetName(), ScriptingClassGetName(existing))
                                      .c_str());
                else
                    error->append(FormatString("Can't add '%s' to %s because a '%s' is already added to the game object!\nA GameObject can only "
                                               "contain one '%s' component.",
                                               ScriptingClassGetName(klass), gameObject.GetName(), ScriptingClassGetName(existing),
                                               ScriptingClassGetName(marked))
                                      .c_str());
            }
            return false;
        }
        return true;
    }

    void GetRequiredTypes(ScriptingClassPtr scriptClass, std::vector<ScriptingClassPtr>& out)
    {
        ScriptingObject types = CallAttributeHelper(GetCommonScriptingClasses().attributeHelperEngine_GetRequiredComponents, scriptClass);
        ScriptingArrayPtr array = static_cast<ScriptingArrayPtr>(types);
        for (int32_t i = 0; i < GetScriptingArrayLength(array); ++i)
            if (ScriptingClassPtr klass = ScriptingSystemTypeToClass(ScriptingArrayGetRef(array, i)))
                out.push_back(klass);
    }

    bool RequiredTypeIsMet(GameObject& gameObject, ScriptingClassPtr type, const std::vector<ComponentEntry>& accepted)
    {
        ScriptingClassPtr required = type;
        for (const ComponentEntry& entry : accepted)
            if (ScriptingClassPtr klass = ManagedClassOf(entry))
                if (ScriptingClassIsSubclassOf(klass, required))
                    return true;
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
            if (ScriptingClassPtr klass = ManagedClassOf(gameObject.GetComponentAtIndex(i)))
                if (ScriptingClassIsSubclassOf(klass, required))
                    return true;
        return false;
    }

    bool ResolveRequiredType(ScriptingClassPtr type, ComponentEntry& out)
    {
        ScriptingClassPtr klass = type;
        if (std::strcmp(ScriptingClassGetNamespace(klass), "VexelEngine") == 0)
        {
            const int classID = StringToClassID(ScriptingClassGetName(klass));
            if (classID >= 0 && IsDerivedFromClassID(classID, kClassID_Component))
            {
                out = ComponentEntry{classID, nullptr};
                return true;
            }
        }
        if (ScriptOfClass(klass) == nullptr)
            return false;
        out = ComponentEntry{kClassID_MonoBehaviour, klass};
        return true;
    }

    ScriptingClassPtr FindScriptClassByName(const char* className)
    {
        MonoScript* script = FindMonoScriptByClassName(GetScriptingManager().GetMonoScripts(), className);
        return script != nullptr ? script->GetScriptClass() : nullptr;
    }

    void BindScript(Component& component, ScriptingClassPtr scriptClass)
    {
        MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(&component);
        if (behaviour == nullptr)
            return;
        ScriptingClassPtr klass = scriptClass;
        MonoScript* script = ScriptOfClass(klass);
        if (script == nullptr)
            script = CreateMonoScriptForClass(klass);
        if (script != nullptr)
            behaviour->SetScript(PPtr<MonoScript>(script->GetInstanceID()));
    }

    bool HasScriptClass(Component& component, ScriptingClassPtr scriptClass)
    {
        MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(&component);
        ScriptingObject instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
        return instance != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(instance), scriptClass);
    }

    std::string ScriptFullClassName(Object& object)
    {
        MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(&object);
        if (behaviour == nullptr)
            return std::string();
        if (MonoScript* script = behaviour->GetScript())
            return std::string(script->GetFullClassName().c_str());
        ScriptingClassPtr klass = behaviour->GetScriptClass();
        if (klass == nullptr)
            return std::string();
        const char* namespaze = ScriptingClassGetNamespace(klass);
        return namespaze != nullptr && namespaze[0] != '\0' ? std::string(namespaze) + "." + ScriptingClassGetName(klass) : ScriptingClassGetName(klass);
    }
}

void InstallScriptComponentHooks()
{
    ScriptComponentHooks hooks{};
    hooks.checkScriptClass = &CheckScriptClass;
    hooks.getRequiredTypes = &GetRequiredTypes;
    hooks.requiredTypeIsMet = &RequiredTypeIsMet;
    hooks.resolveRequiredType = &ResolveRequiredType;
    hooks.findScriptClassByName = &FindScriptClassByName;
    hooks.bindScript = &BindScript;
    hooks.hasScriptClass = &HasScriptClass;
    hooks.scriptFullClassName = &ScriptFullClassName;
    SetScriptComponentHooks(hooks);
}

ScriptingObject AddComponentForScript(GameObject& gameObject, ScriptingObject type)
{
    ScriptingClassPtr klass = ScriptingSystemTypeToClass(type);
    if (klass == nullptr)
    {
        WarningString("AddComponent asking for invalid type");
        return nullptr;
    }
    const InstanceID gameObjectID = gameObject.GetInstanceID();
    EngineString error;
    Component* added = nullptr;
    ScriptingClassPtr monoBehaviour = GetCommonScriptingClasses().monoBehaviour;
    if (monoBehaviour != nullptr && ScriptingClassIsSubclassOf(klass, monoBehaviour))
    {
        if (ScriptOfClass(klass) == nullptr)
            CreateMonoScriptForClass(klass);
        added = AddComponent(gameObject, kClassID_MonoBehaviour, klass, &error);
    }
    else
    {
        const int classID = StringToClassID(ScriptingClassGetName(klass));
        if (classID == -1)
        {
            WarningString(FormatString("AddComponent asking for \"%s\" which is not a Vexel engine type.", ScriptingClassGetName(klass)).c_str());
            return nullptr;
        }
        added = AddComponent(gameObject, classID, nullptr, &error);
    }
    if (added != nullptr)
        return GetManagedWrapper(added);
    VEXEL_LOG_AT(error.c_str(), kLogModeLog, IDToPointer(gameObjectID) != nullptr ? gameObjectID : 0);
    return nullptr;
}
