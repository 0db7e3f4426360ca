#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/DelayedCall/DelayedCallManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/GameObjects/VisitedGameObjects.h"
#include "Runtime/Objects/Lifetime/BatchDelete.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
    const char* const kDestroyedTwice = "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
    const char* const kGameObjectActivating = "Cannot destroy GameObject while it is being activated or deactivated.";

    ScriptLifetimeHooks s_ScriptLifetimeHooks = {nullptr, nullptr, nullptr};

    // Refusals are errors without a source file.
    void LogDestroyError(const char* message, InstanceID id) { ErrorStringObjectWithoutFile(message, id); }

    bool IsBeingActivated(GameObject& gameObject) { return gameObject.IsActivating(); }

    bool IsParentBeingActivated(GameObject& gameObject)
    {
        Transform* transform = gameObject.GetTransformPtr();
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        return parent != nullptr && parent->GetGameObjectPtr() != nullptr && parent->GetGameObjectPtr()->IsActivating();
    }

    // The objects of the subtree that will be batched; game objects being activated are left out
    // with everything below them (see CollectHierarchyForDestruction).
    void MarkHierarchyForDestruction(GameObject& gameObject, size_t& count, VisitedGameObjects& visited)
    {
        if (!visited.Visit(gameObject.GetInstanceID()))
            return;
        if (IsBeingActivated(gameObject))
        {
            LogDestroyError(kGameObjectActivating, gameObject.GetInstanceID());
            return;
        }
        gameObject.WillDestroyGameObject();
        count += gameObject.GetComponentCount() + 1;
        if (Transform* transform = gameObject.GetTransformPtr())
            for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
                if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                    MarkHierarchyForDestruction(*child, count, visited);
    }

    // Mirrors the marking pass exactly: a game object being activated is detached and kept with its
    // whole subtree, none of which was marked. Batching its children would free objects that are
    // still linked below a live one.
    void CollectHierarchyForDestruction(GameObject& gameObject, BatchDelete& batch, VisitedGameObjects& visited)
    {
        if (!visited.Visit(gameObject.GetInstanceID()))
            return;
        if (IsBeingActivated(gameObject))
        {
            if (Transform* transform = gameObject.GetTransformPtr())
                transform->DetachForDestruction(true);
            LogDestroyError(kGameObjectActivating, gameObject.GetInstanceID());
            return;
        }
        if (Transform* transform = gameObject.GetTransformPtr())
        {
            // A kept child detaches itself from the list while it is walked.
            for (size_t i = 0; i < transform->GetChildrenCount();)
            {
                Transform* child = &transform->GetChild(i);
                if (GameObject* childObject = child->GetGameObjectPtr())
                    CollectHierarchyForDestruction(*childObject, batch, visited);
                if (i < transform->GetChildrenCount() && &transform->GetChild(i) == child)
                    ++i;
            }
        }
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
            AddToBatchDelete(&gameObject.GetComponentAtIndex(i), batch);
        AddToBatchDelete(&gameObject, batch);
    }

    const char* ComponentKindName(Component& component, EngineString& storage)
    {
        if (component.IsScriptBehaviour() && s_ScriptLifetimeHooks.getScriptClassName != nullptr)
        {
            storage = s_ScriptLifetimeHooks.getScriptClassName(component);
            storage += " (Script)";
            return storage.c_str();
        }
        return Object::GetClassName(component);
    }

    bool IsSameKind(Component& a, Component& b)
    {
        if (a.GetClassID() != b.GetClassID())
            return false;
        if (a.IsScriptBehaviour() && s_ScriptLifetimeHooks.haveSameScript != nullptr)
            return s_ScriptLifetimeHooks.haveSameScript(a, b);
        return true;
    }

    void DestroyComponent(Component& component, int force)
    {
        if (component.IsScriptBehaviour() && s_ScriptLifetimeHooks.isDestructionUnderWay != nullptr && s_ScriptLifetimeHooks.isDestructionUnderWay(component))
        {
            LogDestroyError(kDestroyedTwice, 0);
            return;
        }
        GameObject* gameObject = component.GetGameObjectPtr();
        if (gameObject == nullptr)
        {
            component.WillDestroyComponent();
            Object::DeleteObject(&component);
            return;
        }
        if (IsDestroyImmediateDisallowed())
        {
            LogDestroyError("Destroying components immediately is not permitted during physics trigger/contact, animation event callbacks or OnValidate. You must use Destroy instead.",
                            component.GetInstanceID());
            return;
        }
        if (gameObject->IsDestroying())
        {
            LogDestroyError(kDestroyedTwice, 0);
            return;
        }
        if (gameObject->IsActivating())
        {
            LogDestroyError("Cannot destroy Component while GameObject is being activated or deactivated.", gameObject->GetInstanceID());
            return;
        }
        // The force bit skips the dependency check only: a transform removed on its own would leave
        // its children linked to freed memory, so it is refused either way.
        if (!(force & kDestroyForceRemoval) || component.GetClassID() == Transform::kClassID)
        {
            EngineString error;
            if (!CanRemoveComponent(component, &error))
            {
                if (!error.empty())
                    LogDestroyError(error.c_str(), component.GetInstanceID());
                return;
            }
        }
        if (component.GetClassID() == RectTransform::kClassID)
        {
            EngineString message = FormatString("Can't destroy RectTransform component of '%s'. If you want to destroy the game object, please call 'Destroy' on the game object instead. Destroying the RectTransform component is not allowed.",
                                                gameObject->GetName()).c_str();
            LogDestroyError(message.c_str(), component.GetInstanceID());
            return;
        }

        // Each callback below may destroy the component; its id tells whether it still exists.
        const InstanceID id = component.GetInstanceID();
        if (gameObject->IsActiveInHierarchy())
            component.Deactivate(1);
        if (IDToPointer(id) != &component)
            return;
        component.WillDestroyComponent();
        if (IDToPointer(id) != &component)
            return;
        GameObject* owner = component.GetGameObjectPtr();
        const int index = owner != nullptr ? owner->GetComponentIndex(&component) : -1;
        if (index < 0)
        {
            LogDestroyError("Component Removing internal failure", 0);
            return;
        }
        owner->RemoveComponentAtIndex(size_t(index));
        if (IDToPointer(id) == &component)
            Object::DeleteObject(&component);
    }

    void DestroyGameObject(GameObject& gameObject)
    {
        if (IsDestroyImmediateDisallowed())
        {
            LogDestroyError("Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event callbacks or OnValidate. You must use Destroy instead.",
                            gameObject.GetInstanceID());
            return;
        }
        if (gameObject.IsDestroying())
        {
            LogDestroyError(kDestroyedTwice, 0);
            return;
        }
        if (IsBeingActivated(gameObject) || IsParentBeingActivated(gameObject))
        {
            LogDestroyError(kGameObjectActivating, gameObject.GetInstanceID());
            return;
        }
        DestroyGameObjectHierarchy(gameObject);
    }

    void DestroyObjectDelayedCallback(Object* object, void*)
    {
        DestroyObjectHighLevel(object, 0);
    }
}

void SetScriptLifetimeHooks(const ScriptLifetimeHooks& hooks) { s_ScriptLifetimeHooks = hooks; }
const ScriptLifetimeHooks& GetScriptLifetimeHooks() { return s_ScriptLifetimeHooks; }

void DestroyObjectHighLevel(Object* object, int force)
{
    VEXEL_ASSERT_NOT_BATCH_DELETE_THREAD();
    if (object == nullptr)
        return;
    if (Component* component = dynamic_pptr_cast<Component>(object))
    {
        DestroyComponent(*component, force);
        return;
    }
    if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(object))
    {
        DestroyGameObject(*gameObject);
        return;
    }
    if (object->GetClassID() == kClassID_AssetBundle || IsDerivedFromClassID(object->GetClassID(), kClassID_AssetBundle))
    {
        LogDestroyError("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an AssetBundle.", object->GetInstanceID());
        return;
    }
    Object::DeleteObject(object);
}

bool CanRemoveComponent(Component& component, EngineString* error)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) < 0)
        return false;
    if (component.GetClassID() == Transform::kClassID)
    {
        if (error != nullptr)
            *error = FormatString("Can't destroy Transform component of '%s'. If you want to destroy the game object, please call 'Destroy' on the game object instead. Destroying the transform component is not allowed.",
                                  gameObject->GetName()).c_str();
        return false;
    }

    const int classID = component.GetClassID();
    EngineString dependents;
    int sameKind = 0;
    for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component& other = gameObject->GetComponentAtIndex(i);
        for (int required : GetRequiredComponentClasses(gameObject->GetComponentClassIDAtIndex(i)))
            if (required == classID)
            {
                if (!dependents.empty())
                    dependents += ", ";
                EngineString name;
                dependents += ComponentKindName(other, name);
                break;
            }
        if (IsSameKind(component, other))
            ++sameKind;
    }
    if (sameKind == 1 && !dependents.empty())
    {
        if (error != nullptr)
        {
            EngineString name;
            *error = FormatString("Can't remove %s because %s depends on it", ComponentKindName(component, name), dependents.c_str()).c_str();
        }
        return false;
    }
    if (error != nullptr)
        error->clear();
    return true;
}

void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    gameObject.Deactivate(2);
    size_t count = 0;
    VisitedGameObjects marked;
    MarkHierarchyForDestruction(gameObject, count, marked);
    if (Transform* transform = gameObject.GetTransformPtr())
        transform->DetachForDestruction(true);
    if (count == 0)
        return;
    BatchDelete batch = CreateBatchDelete(count);
    VisitedGameObjects collected;
    CollectHierarchyForDestruction(gameObject, batch, collected);
    CommitBatchDelete(batch);
}

void DestroyObjectDelayed(Object* object, float delay)
{
    DelayedCallManager* manager = GetDelayedCallManagerPtr();
    if (manager == nullptr)
        return;
    manager->CallDelayed(&DestroyObjectDelayedCallback, object != nullptr ? object->GetInstanceID() : 0, nullptr, nullptr,
                         DelayedCallManager::kRunFixedFrameRate | DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kCallOnClearAll,
                         delay, 0.0f);
}
