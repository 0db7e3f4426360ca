#include "Runtime/Mono/ScriptBackedObjects.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"

namespace
{
    const int kHideFlagDontSave = 4;

    bool IsScriptableObjectBehaviour(const MonoBehaviour& behaviour)
    {
        const int type = behaviour.GetScriptType();
        return type == kScriptTypeScriptableObjectDerived || type == kScriptTypeEditorScriptableObjectDerived;
    }

    bool Retained(Object& object, FindObjectsMode mode)
    {
        if (mode == kFindObjectsAll)
            return true;
        if (object.GetHideFlags() & kHideFlagDontSave)
            return false;
        if (mode == kFindObjectsIncludingAssets)
            return true;
        if (object.IsPersistent())
            return false;
        if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(&object))
            return gameObject->IsActiveInHierarchy();
        if (Component* component = dynamic_pptr_cast<Component>(&object))
        {
            if (MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(component))
                if (IsScriptableObjectBehaviour(*behaviour))
                    return true;
            return component->GetGameObjectPtr() != nullptr && component->GetGameObjectPtr()->IsActiveInHierarchy();
        }
        return true;
    }

    MonoBehaviour* NewBehaviourWithoutGameObject()
    {
        return static_cast<MonoBehaviour*>(Object::Produce(kClassID_MonoBehaviour, 0, kMemBaseObject, kRegisterLocking));
    }

    // The behaviour's instance, or null: a behaviour that got none is not kept.
    ScriptingObject InstanceOrDelete(MonoBehaviour* behaviour)
    {
        ScriptingObject instance = behaviour->GetInstance();
        if (instance == nullptr)
            Object::DeleteObject(behaviour);
        return instance;
    }
}

ScriptingArrayPtr FindAllObjectsOfType(ScriptingObject systemType, FindObjectsMode mode)
{
    if (systemType == nullptr)
    {
        ErrorString("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    ScriptingClassPtr klass = ScriptingSystemTypeToClass(systemType);
    const int classID = GetClassIDForScriptingType(klass);
    if (classID < 0 || Object::FindClassInfo(classID) == nullptr)
    {
        ErrorString(FormatString("FindAllObjectsOfType: The type has to be derived from VexelEngine.Object. Type is %s.",
                                 klass != nullptr ? ScriptingClassGetName(klass) : "")
                        .c_str());
        return nullptr;
    }
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindAllDerivedObjects(classID, objects, true);
    // Managed references may not live in native arrays: the objects are kept, and their wrappers
    // (held by the objects) fetched again for the managed array.
    dynamic_array<Object*> kept(kMemTempAlloc);
    kept.reserve(objects.size());
    for (Object* object : objects)
        if (Retained(*object, mode))
            if (ScriptingObject wrapper = GetManagedWrapper(object))
                if (ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), klass))
                    kept.push_back(object);
    ScriptingArrayPtr array = ScriptingArrayNew(klass, sizeof(ScriptingObject), int32_t(kept.size()));
    for (size_t i = 0; i < kept.size(); ++i)
        ScriptingArraySetRef(array, int32_t(i), GetManagedWrapper(kept[i]));
    return array;
}

ScriptingObject CreateScriptableObjectByName(const char* className)
{
    const char* name = className != nullptr ? className : "";
    MonoScript* script = FindMonoScriptByClassName(GetScriptingManager().GetMonoScripts(), name);
    if (script == nullptr)
    {
        ErrorString(FormatString("Instance of %s couldn't be created because there is no script with that name.", name).c_str());
        return nullptr;
    }
    const int type = script->GetScriptType();
    if (script->GetScriptClass() != nullptr && type != kScriptTypeScriptableObjectDerived && type != kScriptTypeEditorScriptableObjectDerived)
    {
        ErrorString(FormatString("Instance of %s couldn't be created. The the script class needs to derive from ScriptableObject.", name).c_str());
        return nullptr;
    }
    if (script->GetScriptClass() == nullptr)
    {
        ErrorString(FormatString("Instance of %s couldn't be created. All script needs to successfully compile first!", name).c_str());
        return nullptr;
    }
    MonoBehaviour* behaviour = NewBehaviourWithoutGameObject();
    if (behaviour == nullptr)
        return nullptr;
    behaviour->SetScript(PPtr<MonoScript>(script));
    if (behaviour->GetInstance() != nullptr)
        behaviour->FinishCreation(true);
    return InstanceOrDelete(behaviour);
}

ScriptingObject CreateScriptableObjectFromType(ScriptingObject systemType, bool reset)
{
    if (systemType == nullptr)
        return nullptr;
    MonoBehaviour* behaviour = NewBehaviourWithoutGameObject();
    if (behaviour == nullptr)
        return nullptr;
    // Checks the class and logs why no instance could be made.
    behaviour->SetScriptClass(ScriptingSystemTypeToClass(systemType));
    if (reset && behaviour->GetInstance() != nullptr)
        behaviour->FinishCreation(true);
    return InstanceOrDelete(behaviour);
}

void CreateScriptableObjectForManagedObject(ScriptingObject managed)
{
    if (managed == nullptr || ScriptingObjectGetInstanceID(managed) != 0)
        return;
    ScriptingClassPtr klass = ScriptingObjectGetClass(managed);
    const char* nameSpace = ScriptingClassGetNamespace(klass) != nullptr ? ScriptingClassGetNamespace(klass) : "";
    const char* name = ScriptingClassGetName(klass);
    WarningString(FormatString("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead of new %s.", nameSpace,
                               nameSpace[0] != '\0' ? "." : "", name, name)
                      .c_str());
    MonoBehaviour* behaviour = NewBehaviourWithoutGameObject();
    if (behaviour == nullptr)
        return;
    behaviour->SetScriptClass(klass, managed);
    if (behaviour->GetInstance() != nullptr)
        behaviour->FinishCreation(true);
    InstanceOrDelete(behaviour);
}

namespace ScriptBackedObjectBindings
{
    ManagedArray* FindObjectsOfType(ManagedObjectHeader* type) { return FindAllObjectsOfType(type, kFindObjectsInScenes); }
    ManagedArray* FindSceneObjectsOfType(ManagedObjectHeader* type) { return FindAllObjectsOfType(type, kFindObjectsInScenes); }
    ManagedArray* FindObjectsOfTypeIncludingAssets(ManagedObjectHeader* type) { return FindAllObjectsOfType(type, kFindObjectsIncludingAssets); }
    ManagedArray* FindObjectsOfTypeAll(ManagedObjectHeader* type) { return FindAllObjectsOfType(type, kFindObjectsAll); }

    ManagedObjectHeader* CreateInstance(ManagedString* className)
    {
        return CreateScriptableObjectByName(ScriptingStringToUtf8(className).c_str());
    }
    ManagedObjectHeader* CreateInstanceFromType(ManagedObjectHeader* type) { return CreateScriptableObjectFromType(type, true); }
    void InternalCreateScriptableObject(ManagedObjectHeader* self) { CreateScriptableObjectForManagedObject(self); }
}
