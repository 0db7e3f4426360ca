#include "Runtime/Mono/ScriptBindings/GameObjectScriptBindings.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/GameObjects/Behaviour.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectQueries.h"
#include "Runtime/Objects/Managers/TagManager.h"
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

    ManagedBool CompareTag(VexelEngine::Component_Instance* self, ManagedString* tag)
    {
        GameObject* gameObject = ScriptingObjectToNative<Component>(self).GetGameObjectPtr();
        if (gameObject == nullptr)
            ScriptingRaiseEngineException("The component is not attached to any game object!");
        return ScriptingBool(GameObjectHasTag(*gameObject, tag));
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
}

namespace BehaviourScriptBindings
{
    ManagedBool get_enabled(VexelEngine::Behaviour_Instance* self) { return ScriptingBool(ScriptingObjectToNative<Behaviour>(self).GetEnabled()); }
    void set_enabled(VexelEngine::Behaviour_Instance* self, ManagedBool value) { ScriptingObjectToNative<Behaviour>(self).SetEnabled(value != 0); }
}
