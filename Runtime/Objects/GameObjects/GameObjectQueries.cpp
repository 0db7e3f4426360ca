#include "Runtime/Objects/GameObjects/GameObjectQueries.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/GameObjects/Behaviour.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"

void SendMessageToAllActiveGameObjects(const MessageIdentifier& message, MessageData& data)
{
    dynamic_array<InstanceID> ids(kMemTempAlloc);
    Object::FindAllDerivedObjectIDs(GameObject::kClassID, ids, false);
    for (InstanceID id : ids)
    {
        GameObject* go = dynamic_pptr_cast<GameObject>(IDToPointer(id));
        if (go != nullptr && go->IsActiveInHierarchy())
            go->SendMessageAny(message, data);
    }
}

GameObject* FindGameObjectWithTag(int tag)
{
    GameObjectListNode* head = GetActiveGameObjectLists().tagged;
    if (head->next == nullptr)
        return nullptr;
    for (GameObjectListNode* node = head->next; node != head; node = node->next)
        if (node->owner->GetTag() == tag)
            return node->owner;
    return nullptr;
}

Component* FindMainCamera()
{
    GameObjectListNode* head = GetActiveGameObjectLists().tagged;
    if (head->next == nullptr)
        return nullptr;
    for (GameObjectListNode* node = head->next; node != head; node = node->next)
    {
        if (node->owner->GetTag() != kMainCameraTag)
            continue;
        Component* camera = node->owner->FindComponentByClassID(kClassID_Camera);
        Behaviour* behaviour = dynamic_pptr_cast<Behaviour>(camera);
        if (behaviour != nullptr && behaviour->GetEnabled())
            return camera;
    }
    return nullptr;
}

Component* FindComponentOfClassOrScript(GameObject& gameObject, int classID, ManagedClassRecord* scriptClass)
{
    if (classID != kClassID_MonoBehaviour)
        return gameObject.FindComponentDerivedFrom(classID);
    const ScriptComponentHooks& hooks = GetScriptComponentHooks();
    if (scriptClass == nullptr || hooks.hasScriptClass == nullptr)
        return nullptr;
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        if (IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), kClassID_MonoBehaviour) &&
            hooks.hasScriptClass(gameObject.GetComponentAtIndex(i), scriptClass))
            return &gameObject.GetComponentAtIndex(i);
    return nullptr;
}

void GetComponentsInChildren(GameObject& gameObject, bool includeInactive, int classID, dynamic_array<Component*>& out)
{
    if (includeInactive || gameObject.IsActiveInHierarchy())
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
            if (IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), classID))
                out.push_back(&gameObject.GetComponentAtIndex(i));
    if (Transform* transform = gameObject.GetTransformPtr())
        for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
            if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                GetComponentsInChildren(*child, includeInactive, classID, out);
}

Component* GetComponentInParents(GameObject& gameObject, int classID)
{
    if (Component* found = gameObject.FindComponentByClassID(classID))
        return found;
    Transform* transform = gameObject.GetTransformPtr();
    for (Transform* t = transform != nullptr ? transform->GetParent() : nullptr; t != nullptr; t = t->GetParent())
        if (GameObject* go = t->GetGameObjectPtr())
            if (Component* found = go->FindComponentByClassID(classID))
                return found;
    return nullptr;
}

EngineString DescribeObjectForScript(Object* object)
{
    if (object == nullptr)
        return EngineString("null");
    const ScriptComponentHooks& hooks = GetScriptComponentHooks();
    if (object->GetClassID() == kClassID_MonoBehaviour && hooks.scriptFullClassName != nullptr)
    {
        const std::string className = hooks.scriptFullClassName(*object);
        if (!className.empty())
            return EngineString(FormatString("%s (%s)", object->GetName(), className.c_str()).c_str());
    }
    std::string text = FormatString("%s (VexelEngine.%s)", object->GetName(), Object::GetClassName(*object));
    return EngineString(text.c_str());
}

EngineString GetHierarchyPath(Object* object)
{
    GameObject* go = dynamic_pptr_cast<GameObject>(object);
    if (go == nullptr)
        if (Component* component = dynamic_pptr_cast<Component>(object))
            go = component->GetGameObjectPtr();
    if (go == nullptr || go->GetTransformPtr() == nullptr)
        return EngineString();
    return go->GetTransformPtr()->GetPathFrom(nullptr);
}

EngineString GetSceneHierarchyPathText(Object* object)
{
    EngineString path = GetHierarchyPath(object);
    if (path.empty())
        return path;
    EngineString text("Scene hierarchy path \"");
    text += path;
    text += "\"";
    return text;
}
