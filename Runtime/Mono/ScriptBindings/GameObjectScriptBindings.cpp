#include "Runtime/Mono/ScriptBindings/GameObjectScriptBindings.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptBindings/ComponentQuery.h"
#include "Runtime/Mono/ScriptComponents.h"
#include "Runtime/Mono/ScriptSendMessage.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/GameObjects/Behaviour.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectQueries.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Serialization/ObjectLifetime/CloneObject.h"
#include "Runtime/Serialization/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Objects/Transform/Transform.h"

int ScriptingStringToTag(ManagedString* name)
{
    if (name == nullptr)
        ScriptingRaiseNullReferenceException("Tag: tag name is null.");
    const EngineString text = ScriptingStringArgument(name);
    const TagManager* tags = GetTagManager();
    const int tag = tags != nullptr ? tags->StringToTag(text.c_str()) : -1;
    if (tag == -1)
        ScriptingRaiseEngineException("Tag: %s is not defined.", text.c_str());
    return tag;
}

namespace
{
    template<class T>
    T* WrapperOf(Object* object)
    {
        return reinterpret_cast<T*>(GetManagedWrapper(object));
    }

    // The first component of a game object is its Transform.
    VexelEngine::Component_Instance* TransformWrapper(GameObject& gameObject)
    {
        return WrapperOf<VexelEngine::Component_Instance>(gameObject.GetTransformPtr());
    }

    bool GameObjectHasTag(GameObject& gameObject, ManagedString* tag)
    {
        return gameObject.GetTag() == ScriptingStringToTag(tag);
    }

    GameObject& GameObjectOf(VexelEngine::Component_Instance* self)
    {
        GameObject* gameObject = ScriptingObjectToNative<Component>(self).GetGameObjectPtr();
        if (gameObject == nullptr)
            ScriptingRaiseEngineException("The component is not attached to any game object!");
        return *gameObject;
    }

    VexelEngine::Component_Instance* FirstComponent(GameObject& gameObject, ManagedObjectHeader* type, bool recursive, bool includeInactive, bool upward)
    {
        ComponentQuery query;
        query.gameObject = &gameObject;
        query.type = type;
        query.firstOnly = true;
        query.recursive = recursive;
        query.includeInactive = includeInactive;
        query.searchParents = upward;
        query.useSearchTypeAsArrayType = true;
        return reinterpret_cast<VexelEngine::Component_Instance*>(RunComponentQuery(query));
    }

    // An engine type is answered by the class-id search directly; any other by the first-match query.
    VexelEngine::Component_Instance* FastPath(GameObject& gameObject, ManagedObjectHeader* type, void* resultSlotEnd)
    {
        ScriptingObject* slot = static_cast<ScriptingObject*>(resultSlotEnd) - 1;
        *slot = nullptr;
        if (type == nullptr)
            ScriptingRaiseArgumentException("Type cannot be null.");
        const int classID = GetScriptingManager().ScriptingClassToClassID(ScriptingSystemTypeToClass(type));
        if (classID >= 0 && classID < kPseudoClassIDInt32)
            *slot = GetManagedWrapper(gameObject.FindComponentDerivedFrom(classID));
        else
            *slot = reinterpret_cast<ScriptingObject>(FirstComponent(gameObject, type, false, true, false));
        return nullptr;
    }

    const char* MethodName(ManagedString* methodName, EngineString& storage)
    {
        storage = ScriptingStringArgument(ScriptingCheckNotNull(methodName));
        return storage.c_str();
    }
}

void DestroyObjectFromScripting(InstanceID instanceID, float delay)
{
    if (!IsWorldPlaying)
    {
        ErrorString("Destroy may not be called from edit mode! Use DestroyImmediate instead.\nAlso think twice if you really want to destroy "
                    "something in edit mode. Since this will destroy objects permanently.");
        return;
    }
    Object* object = IDToPointer(instanceID);
    if (object == nullptr)
        return;
    if (delay <= 0.0f)
    {
        if (Behaviour* behaviour = dynamic_pptr_cast<Behaviour>(object))
            behaviour->SetEnabled(false);
        else if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(object))
        {
            auto disableBehaviours = [](GameObject& target)
            {
                for (size_t i = 0; i < target.GetComponentCount(); ++i)
                    if (Behaviour* behaviour = dynamic_pptr_cast<Behaviour>(&target.GetComponentAtIndex(i)))
                        behaviour->SetEnabled(false);
            };
            disableBehaviours(*gameObject);
            // One level only: this stops the children's updates in this frame too.
            if (Transform* transform = gameObject->GetTransformPtr())
                for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
                    if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                        disableBehaviours(*child);
        }
    }
    DestroyObjectDelayed(object, delay);
}

namespace ObjectScriptBindings
{
    ManagedString* get_name(ManagedObjectHeader* self) { return ScriptingStringNew(ScriptingObjectToNative<Object>(self).GetName()); }
    void set_name(ManagedObjectHeader* self, ManagedString* value) { ScriptingObjectToNative<Object>(self).SetName(ScriptingStringArgument(value).c_str()); }
    int32_t get_hideFlags(ManagedObjectHeader* self) { return ScriptingObjectToNative<Object>(self).GetHideFlags(); }
    void set_hideFlags(ManagedObjectHeader* self, int32_t value) { ScriptingObjectToNative<Object>(self).SetHideFlags(value); }

    ManagedString* ToString(ManagedObjectHeader* self)
    {
        Object* object = ScriptingObjectGetCachedPtr(self);
        if (object == nullptr)
            return ScriptingStringNew("null");
        if (MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(object))
        {
            const EngineString className = behaviour->GetScriptClassName();
            if (!className.empty())
                return ScriptingStringNew(FormatString("%s (%s)", object->GetName(), className.c_str()).c_str());
        }
        return ScriptingStringResult(DescribeObjectForScript(object));
    }

    ManagedBool DoesObjectWithInstanceIDExist(int32_t instanceID) { return ScriptingBool(instanceID != 0 && IsObjectAvailable(instanceID)); }

    void Destroy(ManagedObjectHeader* obj, float t) { DestroyObjectFromScripting(ScriptingObjectGetInstanceID(obj), t); }
    void DestroyObject(ManagedObjectHeader* obj, float t) { DestroyObjectFromScripting(ScriptingObjectGetInstanceID(obj), t); }

    void DestroyImmediate(ManagedObjectHeader* obj, ManagedBool)
    {
        if (Object* object = ScriptingObjectGetCachedPtr(obj))
            DestroyObjectHighLevel(object);
    }

    void DontDestroyOnLoad(ManagedObjectHeader* target)
    {
        if (Object* object = ScriptingObjectGetCachedPtr(target))
            GetRuntimeSceneManager().DontDestroyOnLoad(object);
    }

    ManagedObjectHeader* Internal_CloneSingle(ManagedObjectHeader* data)
    {
        return GetManagedWrapper(CloneObject(ScriptingObjectToNative<Object>(data)));
    }

    ManagedObjectHeader* INTERNAL_CALL_Internal_InstantiateSingle(ManagedObjectHeader* data, VexelEngine::Vector3* pos, VexelEngine::Quaternion* rot)
    {
        Object& source = ScriptingObjectToNative<Object>(data);
        return GetManagedWrapper(InstantiateObject(source, ScriptingValue<Vector3f>(pos), ScriptingValue<Quaternionf>(rot)));
    }
}

namespace ComponentScriptBindings
{
    VexelEngine::Component_Instance* get_transform(VexelEngine::Component_Instance* self)
    {
        GameObject* gameObject = ScriptingObjectToNative<Component>(self).GetGameObjectPtr();
        if (gameObject == nullptr)
            ScriptingRaiseEngineException("The component is not attached to any game object!");
        return TransformWrapper(*gameObject);
    }

    VexelEngine::GameObject_Instance* get_gameObject(VexelEngine::Component_Instance* self)
    {
        return WrapperOf<VexelEngine::GameObject_Instance>(ScriptingObjectToNative<Component>(self).GetGameObjectPtr());
    }

    ManagedBool CompareTag(VexelEngine::Component_Instance* self, ManagedString* tag) { return ScriptingBool(GameObjectHasTag(GameObjectOf(self), tag)); }

    VexelEngine::Component_Instance* GetComponent(VexelEngine::Component_Instance* self, ManagedString* type)
    {
        GameObject& gameObject = GameObjectOf(self);
        return WrapperOf<VexelEngine::Component_Instance>(GetComponentByName(gameObject, ScriptingStringArgument(type).c_str()));
    }

    VexelEngine::Component_Instance* GetComponentFastPath(VexelEngine::Component_Instance* self, ManagedObjectHeader* type, void* resultSlotEnd)
    {
        GameObject* gameObject = nullptr;
        if (Component* component = dynamic_pptr_cast<Component>(ScriptingObjectGetCachedPtr(reinterpret_cast<ScriptingObject>(self))))
            gameObject = component->GetGameObjectPtr();
        if (gameObject == nullptr)
        {
            // The slot is cleared before the raise, so the caller never reads a stale reference.
            *(static_cast<ScriptingObject*>(resultSlotEnd) - 1) = nullptr;
            GameObjectOf(self);
        }
        return FastPath(*gameObject, type, resultSlotEnd);
    }

    void GetComponentsForListInternal(VexelEngine::Component_Instance* self, ManagedObjectHeader* searchType, ManagedObjectHeader* resultList)
    {
        GameObject& gameObject = GameObjectOf(self);
        if (resultList == nullptr)
            ScriptingRaiseArgumentException("The results list cannot be null");
        ComponentQuery query;
        query.gameObject = &gameObject;
        query.type = searchType;
        query.resultList = resultList;
        query.includeInactive = true;
        RunComponentQuery(query);
    }

    void SendMessageUpwards(VexelEngine::Component_Instance* self, ManagedString* methodName, ManagedObjectHeader* value, VexelEngine::SendMessageOptions)
    {
        EngineString name;
        ::SendMessageUpwards(GameObjectOf(self), MethodName(methodName, name), value);
    }

    void SendMessage(VexelEngine::Component_Instance* self, ManagedString* methodName, ManagedObjectHeader* value, VexelEngine::SendMessageOptions)
    {
        EngineString name;
        SendMessageToGameObject(GameObjectOf(self), MethodName(methodName, name), value);
    }

    void BroadcastMessage(VexelEngine::Component_Instance* self, ManagedString* methodName, ManagedObjectHeader* parameter, VexelEngine::SendMessageOptions)
    {
        EngineString name;
        BroadcastMessageFromGameObject(GameObjectOf(self), MethodName(methodName, name), parameter);
    }
}

namespace GameObjectScriptBindings
{
    namespace
    {
        GameObject& Self(GameObject_Instance* self) { return ScriptingObjectToNative<GameObject>(self); }
    }

    VexelEngine::Component_Instance* get_transform(GameObject_Instance* self) { return TransformWrapper(Self(self)); }
    int32_t get_layer(GameObject_Instance* self) { return static_cast<int32_t>(Self(self).GetLayer()); }
    // The engine refuses layers outside 0 to 31 with its own message (a negative one included).
    void set_layer(GameObject_Instance* self, int32_t value) { Self(self).SetLayer(static_cast<uint32_t>(value)); }
    void SetActive(GameObject_Instance* self, ManagedBool value) { Self(self).SetActive(value != 0); }
    ManagedBool get_activeSelf(GameObject_Instance* self) { return ScriptingBool(Self(self).IsActive()); }
    ManagedBool get_activeInHierarchy(GameObject_Instance* self) { return ScriptingBool(Self(self).IsActiveInHierarchy()); }

    ManagedString* get_tag(GameObject_Instance* self)
    {
        GameObject& gameObject = Self(self);
        const TagManager* tags = GetTagManager();
        const EngineString name = tags != nullptr ? tags->TagToString(gameObject.GetTag()) : EngineString();
        if (name.empty())
            ScriptingRaiseEngineException("GameObject has undefined tag!");
        return ScriptingStringResult(name);
    }

    void set_tag(GameObject_Instance* self, ManagedString* value)
    {
        GameObject& gameObject = Self(self);
        gameObject.SetTag(static_cast<uint16_t>(ScriptingStringToTag(value)));
    }

    ManagedBool CompareTag(GameObject_Instance* self, ManagedString* tag) { return ScriptingBool(GameObjectHasTag(Self(self), tag)); }

    GameObject_Instance* FindGameObjectWithTag(ManagedString* tag)
    {
        return WrapperOf<GameObject_Instance>(::FindGameObjectWithTag(ScriptingStringToTag(tag)));
    }

    void Internal_CreateGameObject(GameObject_Instance* mono, ManagedString* name)
    {
        const EngineString text = ScriptingStringArgument(name);
        GameObject& gameObject = CreateGameObjectForScript(name != nullptr ? text.c_str() : nullptr);
        BindManagedWrapper(reinterpret_cast<ScriptingObject>(mono), &gameObject);
    }

    VexelEngine::Component_Instance* Internal_AddComponentWithType(GameObject_Instance* self, ManagedObjectHeader* componentType)
    {
        return reinterpret_cast<VexelEngine::Component_Instance*>(AddComponentForScript(Self(self), componentType));
    }

    VexelEngine::Component_Instance* GetComponent(GameObject_Instance* self, ManagedObjectHeader* type) { return FirstComponent(Self(self), type, false, true, false); }

    VexelEngine::Component_Instance* GetComponentByName(GameObject_Instance* self, ManagedString* type)
    {
        GameObject& gameObject = Self(self);
        return WrapperOf<VexelEngine::Component_Instance>(::GetComponentByName(gameObject, ScriptingStringArgument(type).c_str()));
    }

    VexelEngine::Component_Instance* GetComponentFastPath(GameObject_Instance* self, ManagedObjectHeader* type, void* resultSlotEnd)
    {
        GameObject* gameObject = dynamic_pptr_cast<GameObject>(ScriptingObjectGetCachedPtr(reinterpret_cast<ScriptingObject>(self)));
        if (gameObject == nullptr)
        {
            *(static_cast<ScriptingObject*>(resultSlotEnd) - 1) = nullptr;
            ScriptingRaiseNullExceptionForObject();
        }
        return FastPath(*gameObject, type, resultSlotEnd);
    }

    VexelEngine::Component_Instance* GetComponentInChildren(GameObject_Instance* self, ManagedObjectHeader* type, ManagedBool includeInactive)
    {
        return FirstComponent(Self(self), type, true, includeInactive != 0, false);
    }

    VexelEngine::Component_Instance* GetComponentInParent(GameObject_Instance* self, ManagedObjectHeader* type) { return FirstComponent(Self(self), type, true, false, true); }

    ManagedArray* GetComponentsInternal(GameObject_Instance* self, ManagedObjectHeader* type, ManagedBool useSearchTypeAsArrayReturnType, ManagedBool recursive,
                                        ManagedBool includeInactive, ManagedBool reverse, ManagedObjectHeader* resultList)
    {
        ComponentQuery query;
        query.gameObject = &Self(self);
        query.type = type;
        query.resultList = resultList;
        query.recursive = recursive != 0;
        query.includeInactive = includeInactive != 0;
        query.searchParents = reverse != 0;
        query.useSearchTypeAsArrayType = useSearchTypeAsArrayReturnType != 0;
        return static_cast<ManagedArray*>(RunComponentQuery(query));
    }

    GameObject_Instance* Find(ManagedString* name)
    {
        Transform* found = FindTransformByPath(ScriptingStringArgument(name).c_str());
        return WrapperOf<GameObject_Instance>(found != nullptr ? found->GetGameObjectPtr() : nullptr);
    }

    void SendMessage(GameObject_Instance* self, ManagedString* methodName, ManagedObjectHeader* value, VexelEngine::SendMessageOptions)
    {
        EngineString name;
        SendMessageToGameObject(Self(self), MethodName(methodName, name), value);
    }

    void BroadcastMessage(GameObject_Instance* self, ManagedString* methodName, ManagedObjectHeader* parameter, VexelEngine::SendMessageOptions)
    {
        EngineString name;
        BroadcastMessageFromGameObject(Self(self), MethodName(methodName, name), parameter);
    }
}

namespace BehaviourScriptBindings
{
    ManagedBool get_enabled(VexelEngine::Behaviour_Instance* self) { return ScriptingBool(ScriptingObjectToNative<Behaviour>(self).GetEnabled()); }
    void set_enabled(VexelEngine::Behaviour_Instance* self, ManagedBool value) { ScriptingObjectToNative<Behaviour>(self).SetEnabled(value != 0); }
}

namespace LayerMaskScriptBindings
{
    int32_t NameToLayer(ManagedString* layerName)
    {
        const TagManager* tags = GetTagManager();
        return tags != nullptr ? tags->LayerFromName(ScriptingStringArgument(layerName).c_str()) : -1;
    }
}
