#include "Runtime/Mono/ScriptBindings/ComponentQuery.h"
#include <cstring>
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
    enum TypeKind { kEngineType, kNothing, kScriptType, kInterfaceType };

    struct ClassifiedType
    {
        TypeKind kind;
        int classID;
        ScriptingClassPtr klass;
    };

    ClassifiedType Classify(ScriptingClassPtr klass)
    {
        if (ScriptingClassIsInterfaceOrGenericParameter(klass))
            return ClassifiedType{kInterfaceType, -1, klass};
        const int classID = GetScriptingManager().ScriptingClassToClassID(klass);
        if (classID >= kPseudoClassIDInt32)
            return ClassifiedType{kNothing, classID, klass};
        if (classID >= 0)
            return ClassifiedType{kEngineType, classID, klass};
        return ClassifiedType{kScriptType, -1, klass};
    }

    ScriptingClassPtr InstanceClassOf(Component& component)
    {
        if (MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(&component))
        {
            ScriptingObject instance = behaviour->GetInstance();
            return instance != nullptr ? ScriptingObjectGetClass(instance) : nullptr;
        }
        return GetScriptingManager().ClassIDToScriptingClass(component.GetClassID());
    }

    bool Matches(Component& component, int componentClassID, const ClassifiedType& type)
    {
        switch (type.kind)
        {
            case kEngineType: return IsDerivedFromClassID(componentClassID, type.classID);
            case kNothing: return false;
            case kScriptType:
                if (componentClassID != kClassID_MonoBehaviour)
                    return false;
                [[fallthrough]];
            case kInterfaceType:
            {
                ScriptingClassPtr klass = InstanceClassOf(component);
                return klass != nullptr && ScriptingClassIsSubclassOf(klass, type.klass);
            }
        }
        return false;
    }

    // One game object: false once the first match ends the search.
    bool LookAt(GameObject& gameObject, bool includeInactive, const ClassifiedType& type, bool firstOnly, dynamic_array<Component*>& out)
    {
        if (!includeInactive && !gameObject.IsActiveInHierarchy())
            return true;
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Component& component = gameObject.GetComponentAtIndex(i);
            if (!Matches(component, gameObject.GetComponentClassIDAtIndex(i), type))
                continue;
            out.push_back(&component);
            if (firstOnly)
                return false;
        }
        return true;
    }

    bool Descend(GameObject& gameObject, bool includeInactive, const ClassifiedType& type, bool firstOnly, dynamic_array<Component*>& out)
    {
        if (!LookAt(gameObject, true, type, firstOnly, out))
            return false;
        Transform* transform = gameObject.GetTransformPtr();
        if (transform == nullptr)
            return true;
        for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
        {
            GameObject* child = transform->GetChild(i).GetGameObjectPtr();
            // A child with its own active flag is searched (and itself looked at as the start
            // object is) even below an inactive start object.
            if (child == nullptr || !(includeInactive || child->IsActive()))
                continue;
            if (!Descend(*child, includeInactive, type, firstOnly, out))
                return false;
        }
        return true;
    }

    void FillList(ScriptingObject list, const dynamic_array<Component*>& found)
    {
        ManagedList* target = static_cast<ManagedList*>(list);
        const int32_t count = static_cast<int32_t>(found.size());
        ManagedArray* items = target->_items;
        if (items == nullptr || GetScriptingArrayLength(items) < count)
        {
            ScriptingClassPtr itemsClass = items != nullptr ? ScriptingObjectGetClass(items) : nullptr;
            items = itemsClass != nullptr ? NewManagedArray(itemsClass, count)
                                          : ScriptingArrayNew(GetCommonScriptingClasses().component, sizeof(void*), count);
            target->_items = items;
        }
        for (int32_t i = 0; i < count; ++i)
            ScriptingArraySetRef(items, i, GetManagedWrapper(found[static_cast<size_t>(i)]));
        for (int32_t i = count; i < GetScriptingArrayLength(items); ++i)
            ScriptingArraySetRef(items, i, nullptr);
        target->_size = count;
        ++target->_version;
    }
}

bool ComponentMatchesScriptingClass(Component& component, ScriptingClassPtr klass)
{
    return klass != nullptr && Matches(component, component.GetClassID(), Classify(klass));
}

void CollectComponents(const ComponentQuery& query, ScriptingClassPtr klass, dynamic_array<Component*>& out)
{
    const ClassifiedType type = Classify(klass);
    GameObject& start = *query.gameObject;
    if (!query.recursive)
        LookAt(start, true, type, query.firstOnly, out);
    else if (!query.searchParents)
        Descend(start, query.includeInactive, type, query.firstOnly, out);
    else
        for (Transform* walk = start.GetTransformPtr(); walk != nullptr; walk = walk->GetParent())
        {
            GameObject* gameObject = walk->GetGameObjectPtr();
            if (gameObject != nullptr && !LookAt(*gameObject, query.includeInactive, type, query.firstOnly, out))
                break;
        }
}

ScriptingObject RunComponentQuery(const ComponentQuery& query)
{
    if (query.type == nullptr)
        ScriptingRaiseArgumentException("Type cannot be null.");
    ScriptingClassPtr klass = ScriptingSystemTypeToClass(query.type);
    dynamic_array<Component*> found(kMemTempAlloc);
    found.reserve(10);
    CollectComponents(query, klass, found);
    if (query.firstOnly)
        return found.empty() ? nullptr : GetManagedWrapper(found[0]);
    if (query.resultList != nullptr)
    {
        FillList(query.resultList, found);
        return nullptr;
    }
    ScriptingClassPtr elementClass = query.useSearchTypeAsArrayType ? klass : GetCommonScriptingClasses().component;
    ScriptingArrayPtr array = ScriptingArrayNew(elementClass, sizeof(void*), static_cast<int32_t>(found.size()));
    for (size_t i = 0; i < found.size(); ++i)
        ScriptingArraySetRef(array, static_cast<int32_t>(i), GetManagedWrapper(found[i]));
    return array;
}

Component* GetComponentByName(GameObject& gameObject, const char* name)
{
    const int classID = StringToClassID(name);
    if (classID >= 0 && IsDerivedFromClassID(classID, kClassID_Component))
        return gameObject.FindComponentDerivedFrom(classID);

    ScriptingClassPtr klass = nullptr;
    if (MonoScript* script = FindMonoScriptByClassName(GetScriptingManager().GetMonoScripts(), name))
        klass = script->GetScriptClass();
    else if (name[0] == '\0')
        return nullptr;
    else
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
            if (MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(&gameObject.GetComponentAtIndex(i)))
                if (ScriptingObject instance = behaviour->GetInstance())
                    if (std::strcmp(ScriptingClassGetName(ScriptingObjectGetClass(instance)), name) == 0)
                        klass = ScriptingObjectGetClass(instance);
    if (klass == nullptr)
        return nullptr;
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        if (MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(&gameObject.GetComponentAtIndex(i)))
            if (ScriptingObject instance = behaviour->GetInstance())
                if (ScriptingClassIsSubclassOf(ScriptingObjectGetClass(instance), klass))
                    return behaviour;
    return nullptr;
}
