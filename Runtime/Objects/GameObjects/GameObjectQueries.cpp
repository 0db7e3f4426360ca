#include "Runtime/Objects/GameObjects/GameObjectQueries.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/GameObjects/Behaviour.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
    const int kMainCameraTag = 5;
}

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

// Script classes (114) are matched by the scripting bridge; here every class goes by derivation.
Component* FindComponentOfClassOrScript(GameObject& gameObject, int classID) { return gameObject.FindComponentDerivedFrom(classID); }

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
