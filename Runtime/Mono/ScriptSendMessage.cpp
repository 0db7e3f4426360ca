#include "Runtime/Mono/ScriptSendMessage.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/VisitedGameObjects.h"
#include "Runtime/Objects/Transform/Transform.h"

bool SendMessageToGameObject(GameObject& gameObject, const char* methodName, ScriptingObject value)
{
    if (methodName == nullptr || !gameObject.IsActiveInHierarchy() || gameObject.GetComponentCount() == 0)
        return false;
    const InstanceID gameObjectID = gameObject.GetInstanceID();
    // Receivers may add or remove components: the list is taken before any call runs.
    dynamic_array<InstanceID> components(kMemTempAlloc);
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        if (gameObject.GetComponentClassIDAtIndex(i) == MonoBehaviour::kClassID)
            components.push_back(gameObject.GetComponentAtIndex(i).GetInstanceID());
    bool found = false;
    for (InstanceID id : components)
    {
        MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(IDToPointer(id));
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
            continue;
        ScriptingMethodPtr method = behaviour->FindMethod(methodName);
        if (method == nullptr)
            continue;
        found = true;
        behaviour->CallMethodHandleCoroutine(method, value);
        if (IDToPointer(gameObjectID) == nullptr)
            return true;
    }
    return found;
}

namespace
{
    bool Broadcast(GameObject& gameObject, const char* methodName, ScriptingObject value, VisitedGameObjects& visited)
    {
        const InstanceID id = gameObject.GetInstanceID();
        if (!visited.Visit(id))
            return false;
        bool found = SendMessageToGameObject(gameObject, methodName, value);
        GameObject* self = dynamic_pptr_cast<GameObject>(IDToPointer(id));
        Transform* transform = self != nullptr ? self->QueryComponent<Transform>() : nullptr;
        if (transform == nullptr)
            return found;
        dynamic_array<InstanceID> children(kMemTempAlloc);
        for (Transform* child : transform->GetChildren())
            if (child->GetGameObjectPtr() != nullptr)
                children.push_back(child->GetGameObjectPtr()->GetInstanceID());
        for (InstanceID childID : children)
            if (GameObject* child = dynamic_pptr_cast<GameObject>(IDToPointer(childID)))
                found |= Broadcast(*child, methodName, value, visited);
        return found;
    }
}

bool SendMessageUpwards(GameObject& gameObject, const char* methodName, ScriptingObject value)
{
    bool found = false;
    VisitedGameObjects visited;
    InstanceID id = gameObject.GetInstanceID();
    while (visited.Visit(id))
    {
        GameObject* current = dynamic_pptr_cast<GameObject>(IDToPointer(id));
        if (current == nullptr)
            break;
        found |= SendMessageToGameObject(*current, methodName, value);
        current = dynamic_pptr_cast<GameObject>(IDToPointer(id));
        Transform* transform = current != nullptr ? current->QueryComponent<Transform>() : nullptr;
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        if (parent == nullptr || parent->GetGameObjectPtr() == nullptr)
            break;
        id = parent->GetGameObjectPtr()->GetInstanceID();
    }
    return found;
}

bool BroadcastMessageFromGameObject(GameObject& gameObject, const char* methodName, ScriptingObject value)
{
    VisitedGameObjects visited;
    return Broadcast(gameObject, methodName, value, visited);
}
